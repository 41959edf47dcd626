// Steps of later features that every wave start runs: the heroes' per-wave damage meters and
// the artifacts' wave-start mana. Empty until those features arrive.

#include "battle/field/GameScene.h"

void GameScene::HeroDamageAddReset() {}
void GameScene::ArtifactApply_MpGet_WaveStart() {}
