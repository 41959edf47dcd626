// Merging: a hero dropped on its equal (same kind, same grade below the top) is taken off the
// board and the hero it was dropped on rises one grade where it stands. The standing hints mark
// every hero that has a partner on the board.

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

// Child 0 of the hero's "MergeViewEffectRoot": the hint that it has a partner.
GameObject* MergeHint(HeroInfo* hero) {
    GameObject* root = hero ? hero->gameObject()->findChild("MergeViewEffectRoot") : nullptr;
    return root ? root->child(0) : nullptr;
}

}  // namespace

void GameScene::HeroMergeAction(int s, int r) {
    if (S().TutorialCount <= 0) TutorialNext(3);
    const int held = HeroListNumber(s);
    const int target = HeroListNumber(r);
    const int count = static_cast<int>(HeroList.size());
    // The release only asks for a merge of two tile records that agree; heroes that do not match
    // them (a stale tile) are left where they were rather than merged by guess.
    if (held == target || held >= count || target >= count || !HeroList[held] || !HeroList[target] ||
        HeroList[held]->GroundPoint != s || HeroList[target]->GroundPoint != r) {
        engine::logWarning("battle", "합체할 영웅이 타일과 맞지 않음: ", s, " -> ", r);
        if (held < count && HeroList[held]) HeroList[held]->gameObject()->setPosition(GroundPoint[s]);
        return;
    }
    HeroInfo* heldHero = HeroList[held];
    HeroInfo* targetHero = HeroList[target];
    GameObject* heldBadge = held < static_cast<int>(HeroGradeList.size()) ? HeroGradeList[held] : nullptr;
    GameObject* targetBadge = target < static_cast<int>(HeroGradeList.size()) ? HeroGradeList[target] : nullptr;

    // The held hero glides onto the target's tile, which keeps recording the same kind and grade.
    HeroMoveAction(r, held, true);

    const int grade = targetHero->HeroMergeGrade + 1;
    targetHero->HeroMergeGrade = grade;
    HeroDamageViewMerge(targetHero);
    MergeEffectMake(target);
    SoundSFX_Merge(grade);
    GroundObject[r]->HeroMergeGrade = grade;
    targetHero->HeroMakeInfo(targetHero->HeroNumber, targetHero->gameObject(), HeroDataList, StatDataList,
                             ClassUpgradeDataList, ItemDataList);
    HeroGradeImageView(targetHero, grade, targetBadge);

    // Nothing of the held hero passes on: its items, mana and damage total leave with it.
    heldHero->SelectTouchCheck = false;
    HeroRemove(heldHero, heldBadge);

    TutorialHeroMove();
    HeroMergeViewCode();
    if (HeroSellGoldViewRoot) HeroSellGoldViewRoot->setActive(false);
}

void GameScene::MergeEffectMake(int index) {
    if (index < 0 || index >= static_cast<int>(HeroList.size()) || !HeroList[index]) return;
    const int grade = HeroList[index]->HeroMergeGrade;
    const char* key = grade == 2 || grade == 3 ? "HeroMergeEffect1"
                      : grade == 4             ? "HeroMergeEffect2"
                      : grade == 5             ? "HeroMergeEffect3"
                                               : nullptr;
    if (!key) return;
    if (GameObject* effect = SkillObject(HeroList[index]->gameObject(), key))
        startRoutine(RemoveEffect(3, engine::Weak<GameObject>(effect)));
}

void GameScene::HeroMergeViewCode() {
    for (HeroInfo* hero : HeroList)
        if (GameObject* hint = MergeHint(hero)) hint->setActive(false);
    for (HeroInfo* a : HeroList) {
        if (!a || a->HeroMergeGrade >= HeroMaxGrade) continue;
        for (HeroInfo* b : HeroList)
            if (b && b != a && b->HeroNumber == a->HeroNumber && b->HeroMergeGrade == a->HeroMergeGrade) {
                if (GameObject* hint = MergeHint(a)) hint->setActive(true);
                break;
            }
    }
}
