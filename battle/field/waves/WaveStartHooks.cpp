// A step of a later feature that every wave start runs: the artifacts' wave-start mana. Empty
// until that feature arrives.

#include "battle/field/GameScene.h"

void GameScene::ArtifactApply_MpGet_WaveStart() {}
