// Stage starts from the lobby. Every start clears the six stage-kind flags, sets its own and
// fades to "GameScene"; the damage test needs no stamina and no selection.

#include "core/Singleton.h"
#include "core/singleton/StageKind.h"
#include "lobby/shell/MainScene.h"

void MainScene::StageCheckResetCode() {
    Singleton* s = Singleton::instance;
    if (s) ClearStageKind(*s);
}

void MainScene::DamageCheckMapButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    SelectStageKind(*s, StageKind::DamageCheck);
    s->SceneFadeMake("GameScene", true);
}
