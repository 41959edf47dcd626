// Two operations the scene may bind to try a world boss on any stage: the stage becomes one
// wave long, and once the waves have begun the next wave is that boss alone.

#include "battle/field/GameScene.h"

namespace {

void StartBossWave(GameScene& g, int bossNumber) {
    g.WaveNumberAll = 1;
    if (!g.StageFCheck) return;
    g.StageValueSetting();
    if (g.WaveNumber == 1) g.StagePlanAdd(1, bossNumber, 1);
    g.StageEffectMake();
}

}  // namespace

void GameScene::Stage_WorldBoss_0_1() { StartBossWave(*this, 10000); }

void GameScene::Stage_WorldBoss_1_1() { StartBossWave(*this, 10010); }
