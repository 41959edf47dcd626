/*
 * Passes notices and overlay changes from server code to the scene, tolerating a target that is no
 * longer there.
 */
#include "core/server/ServerNotices.h"

#include "core/notices/NoticePopup_Script.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace server_ui {

void NoticePopup(engine::World& world, int code) {
    if (NoticePopup_Script* notice = NoticePopup_Script::Find(world)) {
        notice->NoticePopup(code);
        return;
    }
    engine::logWarning("server", "알림창이 없는 장면 (", world.activeSceneName(), "), 알림 ", code);
}

void SetLoading(const engine::Weak<engine::GameObject>& loading, bool shown) {
    // The weak handle gives null once the object is gone, so a late reply changes nothing.
    if (engine::GameObject* o = loading.get()) o->setActive(shown);
}

}  // namespace server_ui
