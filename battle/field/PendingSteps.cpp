// Steps of the battle that later features fill in. Each keeps its call in the start order and in
// the per-frame step, so the order stays the same as they arrive.

#include "battle/field/GameScene.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

void GameScene::ArtifactMake() {}
void GameScene::HeroDamageViewMake() {}
void GameScene::TutorialMake() {}
void GameScene::DetailViewMake() {}
void GameScene::StageEndMake() {}
void GameScene::PollServer() {}
void GameScene::HeroGradeColorSetting(HeroInfo*) {}

