// Steps of the artifact, tutorial and damage-list features that the heroes' code calls.
// Each keeps its call in place and does nothing until its feature arrives (which moves it out).

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "engine/scene/GameObject.h"

void GameScene::TutorialNext(int) {}
void GameScene::TutorialHeroMove() {}
void GameScene::HeroDamageViewMerge(HeroInfo*) {}
void GameScene::HeroDamageViewSetting(int, HeroInfo*) {}
void GameScene::HeroDamageViewDel(HeroInfo*) {}
void GameScene::AllDetailInfoReset(HeroInfo*, int) {}
void GameScene::AllDetailInfoReset_Base(const CharacterInfoData&, int) {}
void GameScene::DamageButtonViewReset() {}
void GameScene::ArtifactApply_HeroRotationWeapon(HeroInfo*) {}
void GameScene::ArtifactApply_MpGet_SkillUseAfter(HeroInfo*, int) {}
