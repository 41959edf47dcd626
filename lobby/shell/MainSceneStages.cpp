// Stage starts from the lobby. Every start clears the six stage-kind flags, sets its own and
// fades to "GameScene"; the damage test needs no stamina and no selection.

#include "core/Singleton.h"
#include "lobby/shell/MainScene.h"

void MainScene::StageCheckResetCode() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BasicStageCheck = false;
    s->FightStageCheck = false;
    s->RankingStageCheck = false;
    s->WorldBossStageCheck = false;
    s->DamageCheckStageCheck = false;
    s->SpecialStageCheck = false;
}

void MainScene::DamageCheckMapButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    StageCheckResetCode();
    s->DamageCheckStageCheck = true;
    s->SceneFadeMake("GameScene", true);
}
