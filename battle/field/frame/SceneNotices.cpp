// The battle's share of the shared scene services: its fade-in and its modal notice.

#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "engine/core/Log.h"

void GameScene::SceneFadeIn() { S().SceneFadeInOutMake(0); }

void GameScene::ShowNoticePopup(int code) {
    if (NoticePopup_Script* notice = NoticePopup_Script::Find(world())) notice->NoticePopup(code);
    else engine::logWarning("battle", "no NoticeRoot in this scene for notice ", code);
}
