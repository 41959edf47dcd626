#pragma once
// What the server code shows while it talks to the server: the current scene's modal notice and
// the scene's loading overlay. A reply may arrive after its scene has gone, so the notice is looked
// up in whatever scene is current and an overlay that went with its scene is left alone.

#include "engine/core/Object.h"

namespace engine {
class GameObject;
class World;
}

namespace server_ui {

// Shows the modal notice of the current scene ("NoticeRoot/NoticePopup") with a notice code:
// 2 the server connection was lost, 5 saved. A scene without one only logs it.
void NoticePopup(engine::World& world, int code);

// Shows or hides the overlay when it still exists.
void SetLoading(const engine::Weak<engine::GameObject>& loading, bool shown);

}  // namespace server_ui
