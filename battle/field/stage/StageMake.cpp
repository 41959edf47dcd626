// Stage set-up by stage kind: which map the battle plays on.

#include "battle/field/GameScene.h"
#include "core/Singleton.h"

int GameScene::StageMapId() const {
    const Singleton& s = S();
    if (s.BasicStageCheck) return StageMap;
    if (s.RankingStageCheck) return 1001;
    if (s.FightStageCheck) return 1003;  // not in the map table: the default map
    if (s.WorldBossStageCheck) return 1002;
    if (s.DamageCheckStageCheck) return 2000;
    if (s.SpecialStageCheck) return 3001;
    return StageMap;
}

void GameScene::StageMake() { StageGroundSetting(StageMapId()); }
