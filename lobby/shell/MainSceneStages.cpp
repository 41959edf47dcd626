// The developer's damage-test stage: no stamina and no selection; like every stage start it
// clears the six stage-kind flags, sets its own and fades to "GameScene".

#include "core/Singleton.h"
#include "core/singleton/StageKind.h"
#include "lobby/shell/MainScene.h"

void MainScene::DamageCheckMapButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    SelectStageKind(*s, StageKind::DamageCheck);
    s->SceneFadeMake("GameScene", true);
}
