// Steps of the merge, artifact, tutorial and damage-list features that the heroes' code calls.
// Each keeps its call in place and does nothing until its feature arrives (which moves it out).

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "engine/scene/GameObject.h"

void GameScene::HeroMergeViewCode() {}
void GameScene::HeroMergeAction(int s, int) {
    // Until merging arrives the held hero goes back to its tile.
    int i = HeroListNumber(s);
    if (i < static_cast<int>(HeroList.size()) && HeroList[i]) HeroList[i]->gameObject()->setPosition(GroundPoint[s]);
}
void GameScene::TutorialNext(int) {}
void GameScene::TutorialHeroMove() {}
void GameScene::HeroDamageViewSetting(int, HeroInfo*) {}
void GameScene::HeroDamageViewDel(HeroInfo*) {}
void GameScene::AllDetailInfoReset(HeroInfo*, int) {}
void GameScene::AllDetailInfoReset_Base(const CharacterInfoData&, int) {}
void GameScene::DamageButtonViewReset() {}
void GameScene::ArtifactApply_HeroRotationWeapon(HeroInfo*) {}
void GameScene::ArtifactApply_MpGet_SkillUseAfter(HeroInfo*, int) {}
