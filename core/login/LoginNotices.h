#pragma once
// The sign-in notices: the modal notice with extra text after its own, the blocked-account
// notice, and the Google token read that says when it failed.

#include <string>

namespace engine {
class World;
}

namespace login_ui {

// Shows the modal notice `code` and adds `extra` after its text (for example the server's reason).
void NoticeWithDetail(engine::World& world, int code, const std::string& extra);
// The identity token of the Google account signed in on the device; empty, after the sign-in
// failure notice, when nobody is signed in or the device gave no token.
std::string GoogleIdTokenOrNotice(engine::World& world);
// The blocked-account notice; closing it only hides it (the sign-in stays on its panel).
void BlockedNotice(engine::World& world);

}  // namespace login_ui
