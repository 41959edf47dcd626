#include "core/server/ServerNotices.h"

#include "core/notices/NoticePopup_Script.h"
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
    // The notice's own script shows the code's text and makes closing code 2 return to sign-in.
    if (auto* notice = popup->getComponent<NoticePopup_Script>()) notice->NoticePopup(code);
    else popup->setActive(true);
}

void SetLoading(const engine::Weak<engine::GameObject>& loading, bool shown) {
    if (engine::GameObject* o = loading.get()) o->setActive(shown);
}

}  // namespace server_ui
