// Every step of the battle whose feature is not built yet, in one place. Each keeps its call in
// the start order, the per-frame step, the hits or the heroes' code, so the order stays the same
// as features arrive; a feature that builds one moves it out of here into its own folder (and its
// declaration into that folder's section of GameScene.h). Each does nothing, or hands back the
// value it was given.

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

// ---- start order and frame

void GameScene::ArtifactMake() {}

// ---- the stage end's artifact score effect and the first clear's idle settlement

void GameScene::ArtifactApply_ScoreAdd() {}
void GameScene::StageClearTimeRewardGet() {}

// ---- artifacts, called by the heroes

void GameScene::ArtifactApply_HeroRotationWeapon(HeroInfo*) {}
void GameScene::ArtifactApply_MpGet_SkillUseAfter(HeroInfo*, int) {}

// ---- artifacts of the waves and the castle (the castle's run in a fixed order on every castle
// hit; each returns the damage it was given)

void GameScene::ArtifactApply_MpGet_WaveStart() {}
void GameScene::ArtifactApply_MpGet_TowerGethit() {}
int GameScene::ArtifactApply_TowerGethit_Defense(int damage) { return damage; }
int GameScene::ArtifactApply_TowerGethit_FirstDefense(int damage) { return damage; }
void GameScene::ArtifactApply_TowerGethit_MonsterGetDamage(engine::GameObject*) {}
void GameScene::ArtifactApply_TowerHpZeroDefense() {}
void GameScene::ArtifactApply_TowerGethit_Knockback(engine::GameObject*) {}
void GameScene::ArtifactApply_Tower10_AddStat() {}

// ---- artifacts, called by the hits (each keeps the damage as it is)

float GameScene::ArtifactApply_Damage(HeroInfo*, float damage, engine::GameObject*) { return damage; }
void GameScene::ArtifactApply1(HeroInfo*, int, engine::GameObject*, bool, bool, bool) {}
void GameScene::ArtifactApply_MonsterBomb(float, engine::GameObject*) {}
bool GameScene::ArtifactApply_Mp_NextWave() { return false; }
void GameScene::ArtifactSelectPopup() {}
void GameScene::ArtifactSelectButtonTouch(int) {}
void GameScene::ArtifactSelectedViewButtonTouch() {}
void GameScene::ArtifactSelectedCloseButtonTouch() {}
