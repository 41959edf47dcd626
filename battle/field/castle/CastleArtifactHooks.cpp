// The castle's artifact hooks, called in a fixed order on every castle hit. They do nothing
// until the artifact effects are built; each returns the damage it was given.

#include "battle/field/GameScene.h"

void GameScene::ArtifactApply_MpGet_TowerGethit() {}
int GameScene::ArtifactApply_TowerGethit_Defense(int damage) { return damage; }
int GameScene::ArtifactApply_TowerGethit_FirstDefense(int damage) { return damage; }
void GameScene::ArtifactApply_TowerGethit_MonsterGetDamage(engine::GameObject*) {}
void GameScene::ArtifactApply_TowerHpZeroDefense() {}
void GameScene::ArtifactApply_TowerGethit_Knockback(engine::GameObject*) {}
void GameScene::ArtifactApply_Tower10_AddStat() {}
