// Steps the hits call that belong to features still to come: the artifact effects and the item
// bag. Each does nothing (or keeps the damage as it is) until its feature fills it in.

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/GameScene.h"

float GameScene::ArtifactApply_Damage(HeroInfo*, float damage, engine::GameObject*) { return damage; }
void GameScene::ArtifactApply1(HeroInfo*, int, engine::GameObject*, bool, bool, bool) {}
void GameScene::ArtifactApply_MonsterBomb(float, engine::GameObject*) {}
bool GameScene::ArtifactApply_Mp_NextWave() { return false; }
void GameScene::ArtifactSelectPopup() {}
void GameScene::ItemMoveAction(engine::GameObject*) {}
void GameScene::BagAniAction() {}
void GameScene::ItemGetMake(int) {}
