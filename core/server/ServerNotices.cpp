#include "core/server/ServerNotices.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace server_ui {

void NoticePopup(engine::World& world, int code) {
    engine::logInfo("server", "알림 ", code);
    engine::GameObject* root = world.find("NoticeRoot");
    engine::GameObject* popup = root ? root->findChild("NoticePopup") : nullptr;
    if (!popup) {
        engine::logWarning("server", "알림창이 없는 장면: ", world.activeSceneName());
        return;
    }
    popup->setActive(true);
}

void SetLoading(const engine::Weak<engine::GameObject>& loading, bool shown) {
    if (engine::GameObject* o = loading.get()) o->setActive(shown);
}

}  // namespace server_ui
