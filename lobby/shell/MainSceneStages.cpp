// The developer's damage-test stage: no stamina and no selection; like every stage start it
// clears the six stage-kind flags, sets its own and fades to "GameScene".

#include "core/Singleton.h"
#include "lobby/shell/MainScene.h"

void MainScene::DamageCheckMapButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    StageCheckResetCode();
    s->DamageCheckStageCheck = true;
    s->SceneFadeMake("GameScene", true);
}
