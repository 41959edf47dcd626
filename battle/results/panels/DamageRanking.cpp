// The damage ranking: a list that slides in from the right with one cell per hero on the board,
// each showing the hero's damage of this battle. The cells are made once; a bought hero shows
// the next hidden one, a hero that leaves hides its cell and sends it to the end, so the live
// heroes' cells always fill the first places. Every second of game time the cells are sorted by
// damage, and a pressed cell selects its hero.

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "battle/results/panels/DamageViewCellScript.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// Keeps two orders in step: the heroes in HeroList and the cells under DamageViewContent. The link
// is each hero's DamageViewNum, the sibling index of its cell, so whatever moves cells must also
// rewrite these numbers. HeroDamageViewSetting hands out the number, HeroDamageViewDel closes the
// gap a hero leaves, and HeroDamageViewDesc renumbers after sorting. In the other direction a cell
// reaches its hero through the weak reference in its script. A press goes from the cell's sibling
// index to the hero with the same number.
template <class T>
T* ComponentAt(GameObject* root, const std::string& path) {
    GameObject* o = root ? root->find(path) : nullptr;
    return o ? o->getComponent<T>() : nullptr;
}

// Gives null for a missing cell, a cell without the script or a cell with no hero set, so callers
// have a single case to check.
HeroInfo* CellHero(GameObject* cell) {
    auto* script = cell ? cell->getComponent<DamageViewCellScript>() : nullptr;
    return script ? script->Hero.get() : nullptr;
}

GameObject* ScrollViewOf(GameObject* root) {
    GameObject* holder = root ? root->child(0) : nullptr;
    return holder ? holder->findChild("DamageScrollView") : nullptr;
}

}  // namespace

void GameScene::HeroDamageViewMake() {
    engine::World& w = world();
    HeroDamageViewCheck = false;
    HeroDamageViewButtonCheck = false;
    DamageViewRoot = w.find("DamageViewRoot");
    GameObject* list = ScrollViewOf(DamageViewRoot);
    // Without the list nothing is hooked up and the repeating sort is not started.
    // DamageViewContent is not looked up either, and the methods that use it test it first.
    if (!list) {
        engine::logWarning("battle", "데미지 순위가 없음: DamageViewRoot/#0/DamageScrollView");
        return;
    }
    if (auto* b = ComponentAt<engine::Button>(list, "DamageViewButton")) b->onClick.add([this] { HeroDamageViewButtonTouch(); });
    DamageViewContent = list->find("Viewport/DamageViewContent");
    for (int k = 0; DamageViewContent && k < GoundHeroSpaceNum; ++k) {
        GameObject* cell = engine::Resources::instantiate(w, "ETC/damageViewCell", DamageViewContent);
        // Stops at the first cell that cannot be made. The list is then shorter than the board,
        // which is why later code checks the child count or the cell it gets.
        if (!cell) break;
        // The handler holds the cell weakly, so a press that arrives after the cell is gone finds
        // null and does nothing.
        engine::Weak<GameObject> ref(cell);
        if (auto* b = cell->getComponent<engine::Button>())
            b->onClick.add([this, ref] {
                if (GameObject* c = ref.get()) DamageViewCellButtonTouch(c);
            });
        cell->setActive(false);
    }
    // Scrolling the list is a touch on the list, not on the board under it.
    GameObject* holder = list;
    // An event trigger already on the list is used again, and one is added only when there is
    // none.
    auto* drag = holder->getComponent<engine::EventTrigger>();
    if (!drag) drag = holder->addComponent<engine::EventTrigger>();
    drag->drag.add([this](const engine::PointerEvent&) { DamageScrollViewTouch(); });
    bindMethod("HeroDamageViewDesc", [this] { HeroDamageViewDesc(); });
    // The method is bound under this name just above, and the timer calls it by that name. The
    // first sort comes after 3 seconds, then one each second.
    invokeRepeating("HeroDamageViewDesc", 3, 1);
}

void GameScene::HeroDamageViewButtonTouch() {
    S().ButtonSoundSFX();
    GameObject* list = ScrollViewOf(DamageViewRoot);
    auto& tweens = world().service<engine::TweenRunner>();
    // HeroDamageViewCheck holds whether the list is out. Closing slides it back to x 0 and also
    // hides the detail button and the ground mark, which a pressed cell had shown; opening slides
    // it to -173 and touches neither.
    if (HeroDamageViewCheck) {
        HeroDamageViewCheck = false;
        if (list) tweens.localMoveX(list, 0, 0.5f);
        if (HeroDetailViewButton) HeroDetailViewButton->setActive(false);
        if (HeroSelectGroundImage) HeroSelectGroundImage->setActive(false);
    } else {
        HeroDamageViewCheck = true;
        if (list) tweens.localMoveX(list, -173, 0.5f);
    }
}

void GameScene::HeroDamageViewSetting(int num, HeroInfo* hero) {
    if (!hero || !DamageViewContent || HeroList.empty()) return;
    // The hero must already stand at the end of HeroList when this is called. With four heroes in
    // the list, the new one gets cell 3, the first place after the three live cells.
    const size_t index = HeroList.size() - 1;
    GameObject* cell = DamageViewContent->child(index);
    if (!cell) {
        engine::logWarning("battle", "데미지 순위 칸이 모자람: ", index);
        return;
    }
    cell->setActive(true);
    if (auto* image = ComponentAt<engine::Image>(cell, "HeroCell_A/HeroImage"))
        image->setSprite("1Character/Image_2d/CharacterImage" + std::to_string(num));
    // The tier comes from the data row of the hero id. It is clamped to 1 to 5 before 1 is taken
    // off, so the picture index stays within 0 to 4 even for an odd row.
    if (num >= 0 && num < static_cast<int>(HeroDataList.size()))
        if (auto* back = ComponentAt<engine::Image>(cell, "HeroCell_A/CellBackImageN"))
            back->setSprite(TierImage[static_cast<size_t>(std::clamp(HeroDataList[static_cast<size_t>(num)].Tier, 1, 5) - 1)]);
    if (GameObject* icons = cell->find("HeroCell_A/ElementIcon")) {
        const int e = Singleton::HeroElementSetting(hero->Element);
        // Every icon is set, not just the matching one, because the cell may have shown another
        // hero before.
        for (size_t i = 0; i < icons->childCount(); ++i) icons->child(i)->setActive(static_cast<int>(i) == e);
    }
    if (auto* cls = ComponentAt<engine::Image>(cell, "HeroCell_A/ClassBack/ClassImage")) ClassImageSetting(hero->ClassType, cls);
    if (auto* t = ComponentAt<engine::Text>(cell, "DamageText")) t->setText("0");
    if (auto* script = cell->getComponent<DamageViewCellScript>()) script->Hero = engine::Weak<HeroInfo>(hero);
    DamageCellGrade(cell, hero);
    // Set last, once the cell is filled. From here on the other methods find the cell through this
    // number.
    hero->DamageViewNum = static_cast<int>(index);
}

// Shared by a new cell and a merge. Grades start at 1 and marks at 0, so grade 2 lights mark 1 and
// turns the others off. From HeroMaxGrade on, the text is M instead of the number.
void GameScene::DamageCellGrade(GameObject* cell, HeroInfo* hero) {
    if (!cell || !hero) return;
    if (auto* t = ComponentAt<engine::Text>(cell, "HeroCell_A/GradeNumberText"))
        t->setText(hero->HeroMergeGrade >= HeroMaxGrade ? "M" : std::to_string(hero->HeroMergeGrade));
    GameObject* rank = cell->find("HeroCell_A/Rank");
    if (GameObject* marks = rank ? rank->child(2) : nullptr)
        for (size_t g = 0; g < marks->childCount(); ++g)
            marks->child(g)->setActive(static_cast<int>(g) == hero->HeroMergeGrade - 1);
}

void GameScene::HeroDamageViewMerge(HeroInfo* hero) {
    // A negative number means the hero has no cell, so there is nothing to redraw.
    if (!hero || !DamageViewContent || hero->DamageViewNum < 0) return;
    DamageCellGrade(DamageViewContent->child(static_cast<size_t>(hero->DamageViewNum)), hero);
}

void GameScene::HeroGradeColorSetting(HeroInfo* hero) { HeroDamageViewMerge(hero); }

void GameScene::HeroDamageViewDel(HeroInfo* hero) {
    if (!hero || !DamageViewContent) return;
    const int removed = hero->DamageViewNum;
    // Closes the gap in the numbers just as moving the cell to the end closes it among the cells.
    // If cell 1 of 0 to 3 goes, numbers 2 and 3 become 1 and 2. The leaving hero may still be in
    // HeroList here, since its own number is not above the removed one.
    for (HeroInfo* other : HeroList)
        if (other && other->DamageViewNum > removed) --other->DamageViewNum;
    if (removed < 0) return;
    if (GameObject* cell = DamageViewContent->child(static_cast<size_t>(removed))) {
        cell->setActive(false);
        cell->setAsLastSibling();
    }
}

void GameScene::HeroDamageViewDesc() {
    if (!DamageViewContent) return;
    // Only the first places hold live heroes; the hidden cells behind them must stay out of the
    // sort, or a bought hero would no longer find the next free cell at the end.
    const size_t n = std::min(HeroList.size(), DamageViewContent->childCount());
    auto damageAt = [&](size_t i) {
        // A cell whose hero is gone counts as 0 damage, so it sinks below the heroes that have
        // done some.
        HeroInfo* h = CellHero(DamageViewContent->child(i));
        return h ? h->AllDamageNum : 0.0f;
    };
    // An exchange sort on the cells themselves; equal totals never change places.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (damageAt(i) < damageAt(j)) {
                GameObject* a = DamageViewContent->child(i);
                GameObject* b = DamageViewContent->child(j);
                // Both moves are needed for a swap. With cells A B C, i = 0 and j = 2, moving C to
                // 0 gives C A B, and moving A to 2 then gives C B A, with B back in its place.
                b->setSiblingIndex(static_cast<int>(i));
                a->setSiblingIndex(static_cast<int>(j));
            }
    // The cells have moved, so the numbers are written again from their new places. Without this a
    // press or a removal would hit the cell of another hero.
    for (size_t i = 0; i < n; ++i)
        if (HeroInfo* h = CellHero(DamageViewContent->child(i))) h->DamageViewNum = static_cast<int>(i);
}

void GameScene::DamageViewCellButtonTouch(GameObject* cell) {
    S().ButtonSoundSFX();
    HeroDamageViewButtonCheck = true;
    if (!cell) return;
    const int position = cell->siblingIndex();
    for (size_t i = 0; i < HeroList.size(); ++i) {
        HeroInfo* hero = HeroList[i];
        // The cell's place changes with each sort, so it is matched against the current numbers.
        // The index stored next is the place in HeroList, not the place in the ranking.
        if (!hero || hero->DamageViewNum != position) continue;
        GroundSelectHeroListNum = static_cast<int>(i);
        if (HeroSelectGroundImage) HeroSelectGroundImage->setActive(true);
        if (HeroDetailViewButton) HeroDetailViewButton->setActive(true);
        // The old mark is cleared before the new one is shown, so at most one live cell is marked.
        DamageButtonViewReset();
        if (GameObject* mark = cell->findChild("SelectImageView")) mark->setActive(true);
        SelectHeroObj = hero->gameObject();
        break;
    }
}

void GameScene::DamageButtonViewReset() {
    for (size_t i = 0; DamageViewContent && i < HeroList.size() && i < DamageViewContent->childCount(); ++i)
        if (GameObject* mark = DamageViewContent->child(i)->findChild("SelectImageView")) mark->setActive(false);
}

// Raises the same flag as a pressed cell, so a drag and a press both count as a touch on the
// ranking.
void GameScene::DamageScrollViewTouch() { HeroDamageViewButtonCheck = true; }
