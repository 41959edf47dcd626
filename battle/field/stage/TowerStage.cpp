// The tower floor's own set-up, plan and many-entrance spawner come with the tower feature. Until
// then a floor lays out its map and runs empty waves.

#include "battle/field/GameScene.h"

void GameScene::M_StageMake() {}
void GameScene::M_StageMonsterSetting() {}

engine::Routine GameScene::Stage_MakeRound_Multi(std::vector<StageSpawnEntry>, int, int, int) { co_return; }
