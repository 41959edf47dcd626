#pragma once
// The sign-in scene's notices: the modal notice with extra text after its own, and the
// blocked-account notice.

#include <string>

namespace engine {
class World;
}

namespace login_ui {

// Shows the modal notice `code` and adds `extra` after its text (for example the server's reason).
void NoticeWithDetail(engine::World& world, int code, const std::string& extra);
// The blocked-account notice; closing it only hides it (the sign-in stays on its panel).
void BlockedNotice(engine::World& world);

}  // namespace login_ui
