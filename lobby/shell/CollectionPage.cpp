// The steps the hero page and the artifact page share (see CollectionPage.h).

#include "lobby/shell/CollectionPage.h"

#include <algorithm>

#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using namespace page;

namespace collection {

namespace {

// PageMake binds the taps and PresetTabsView draws the looks through this one lookup, so both
// count the same three children.
GameObject* PresetTabs(GameObject* topContentRoot) { return Child(Find(topContentRoot, "TapMenu_1"), 0); }

engine::ScrollRect* ScrollOf(GameObject* scrollView) {
    return scrollView ? scrollView->getComponent<engine::ScrollRect>() : nullptr;
}

// Rounds up to whole rows: with 4 columns, 9 cards take 3 rows and 0 cards take none. The column
// count must not be 0.
int Rows(int cards, int columns) { return std::max(0, (cards + columns - 1) / columns); }

}  // namespace

// Finds the page's objects by names built from the kind's noun, wires their buttons and creates
// the top cards. The pointers reach the caller through p, and the info view's window is returned.
// Most lookups start from an object found just before, so their order matters, and the names must
// match those in the scene.
GameObject* PageMake(MainScene& m, const PageKind& kind, const PageObjects& p, const PageCalls& calls) {
    engine::World& w = m.world();
    const std::string noun = kind.noun;
    p.back = w.find(noun + "SelectBack");
    p.scrollView = Find(p.back, noun + "ScrollView");
    GameObject* port = Child(p.scrollView, 0);
    p.useRoot = Find(port, noun + "UseRoot");
    p.allContent = Find(port, noun + "AllContent");
    p.topContentRoot = Find(p.allContent, noun + "SelectContentRoot");
    p.topContent = Find(p.topContentRoot, noun + "SelectContent");
    p.haveContentRoot = Find(p.allContent, "Have" + noun + "ContentRoot");
    p.haveContent = Find(p.haveContentRoot, "Have" + noun + "Content");
    p.notOwnedContentRoot = Find(p.allContent, "All" + noun + "ContentRoot");
    p.notOwnedContent = Find(p.notOwnedContentRoot, "All" + noun + "Content");
    p.popup = Find(p.allContent, noun + "UseInfoRoot");
    p.highlight = Find(p.allContent, noun + "SelectImageRoot");
    p.infoViewRoot = w.find(noun + "InfoViewRoot");
    GameObject* window = Child(Child(p.infoViewRoot, 0), 0);
    p.upgradeAndUseRoot = Find(window, "UpgradeAndUseRoot");
    p.upgradeEffectImageRoot = Find(window, "UpgradeEffectImageRoot");

    // A step left null leaves its button without a handler. The list's drag events, the top cards
    // and the tabs below do not go through this check, so closePopup, select and presetTap must be
    // given. The handlers keep a reference to the scene, which has to outlive the buttons.
    auto bind = [&m](GameObject* button, PageCalls::Step step) {
        if (step) OnClick(button, [&m, step] { (m.*step)(); });
    };
    bind(Find(p.highlight, kind.cardName), calls.closePopup);
    bind(Find(p.useRoot, "UseXButton"), calls.leaveUse);
    bind(Find(window, noun + "InfoCloseButton"), calls.closeInfo);
    bind(Child(p.upgradeAndUseRoot, 0), calls.upgrade);
    bind(Child(p.upgradeAndUseRoot, 1), calls.use);
    bind(Find(p.upgradeEffectImageRoot, "OKButton"), calls.closeUpgrade);
    // The popup's children are known by position: 0 and 2 both open the info view and ShowPopup
    // shows one or the other, 1 uses the card and 3 removes it. Reordering them in the scene would
    // swap the actions.
    bind(Child(p.popup, 0), calls.info);
    bind(Child(p.popup, 1), calls.use);
    bind(Child(p.popup, 2), calls.info);
    bind(Child(p.popup, 3), calls.remove);

    // The rays behind a level-up keep turning, a twelfth of a turn every 3 s.
    if (GameObject* rays = Find(p.upgradeEffectImageRoot, "RImage"))
        w.service<engine::TweenRunner>()
            .localRotate(rays, {0, 0, -30}, 3, engine::RotateMode::FastBeyond360)
            ->setRelative()
            .setEase(engine::Ease::Linear)
            .setLoops(-1, engine::LoopType::Incremental);

    // Scrolling or letting go of the list closes the action popup.
    if (auto* trigger = p.scrollView ? p.scrollView->getComponent<engine::EventTrigger>() : nullptr) {
        // Copied out so that the handlers hold the step itself and not a reference to calls, which
        // may be gone when an event arrives.
        const PageCalls::Step close = calls.closePopup;
        trigger->endDrag.add([&m, close](const engine::PointerEvent&) { (m.*close)(); });
        trigger->pointerUp.add([&m, close](const engine::PointerEvent&) { (m.*close)(); });
    }

    // The top cards are made once, here; ListCard later hands them out again by index. Their
    // select call passes 1, the number that stands for a top card.
    for (size_t k = 0; p.topContent && k < kind.topSlots; ++k) {
        GameObject* card = engine::Resources::instantiate(w, kind.cardTemplate, p.topContent);
        // After a failed card the loop stops, so the top list can hold fewer cards than topSlots.
        if (!card) break;
        PlaceCard(card, k, kind.grid);
        const auto select = calls.select;
        OnClick(card, [&m, select, card] { (m.*select)(card, 1); });
    }

    GameObject* tabs = PresetTabs(p.topContentRoot);
    for (int i = 0; i < 3; ++i) {
        const auto tap = calls.presetTap;
        OnClick(Child(tabs, size_t(i)), [&m, tap, i] { (m.*tap)(i); });
    }
    return window;
}

// An active index outside 0 to 2 leaves all three tabs idle. The idle colour must be a complete
// opening tag, because the closing tag is added here.
void PresetTabsView(GameObject* topContentRoot, int active, const char* idleColour) {
    GameObject* tabs = PresetTabs(topContentRoot);
    for (int i = 0; i < 3; ++i) {
        GameObject* tab = Child(tabs, size_t(i));
        const bool on = i == active;
        SetText(Find(tab, "NText"), std::string(on ? "<color=#FFFFFF>" : idleColour) + std::to_string(i + 1) + "</color>");
        Show(Find(tab, "Focus"), on);
    }
}

// Fills rows from left to right. The first column sits 1.5 widths left of the middle, which
// centres a grid of four: with a width of 200 the columns are at -300, -100, 100 and 300. Index 5
// in such a grid is the second card of the second row.
void PlaceCard(GameObject* card, size_t index, const CardGrid& grid) {
    const size_t columns = size_t(grid.columns);
    const float col = float(index % columns), row = float(index / columns);
    card->setLocalPosition(
        {-1.5f * grid.columnWidth + grid.columnWidth * col, grid.firstCellY - grid.rowHeight * row, 0});
}

// Adds the heights of the card, its list and the list's root, which gives the card's height inside
// the scrolled content, where the highlight and the popup are placed. A card at -120 in a list at
// -40 under a root at -500 comes to -660. One more level between card and content would make the
// sum wrong.
float ContentY(GameObject* card) {
    float y = card->localPosition().y;
    if (GameObject* p = card->parent()) {
        y += p->localPosition().y;
        if (GameObject* g = p->parent()) y += g->localPosition().y;
    }
    return y;
}

// Slots count from 1 and entry 0 is never looked at. A preset shorter than the slot count is
// searched only as far as it goes.
bool InSlots(const std::vector<int>& preset, size_t slots, int id) {
    for (size_t slot = 1; slot <= slots && slot < preset.size(); ++slot)
        if (preset[slot] == id) return true;
    return false;
}

// Only the first match changes, and a preset without the value stays as it was.
void ReplaceInSlots(std::vector<int>& preset, size_t slots, int from, int to) {
    for (size_t slot = 1; slot <= slots && slot < preset.size(); ++slot)
        if (preset[slot] == from) {
            preset[slot] = to;
            return;
        }
}

int RebuildLists(engine::World& w, const PageObjects& p, int lastId, const std::function<int(int)>& gradeOf,
                 const std::function<bool(int)>& owned, const std::function<bool(int)>& onTop,
                 const std::function<void(GameObject*, int, int, int)>& make) {
    // Both lists must be empty before new cards are made, since ListCard places a card by its
    // list's child count. The loop needs destroy to take the child out of the list at once, or it
    // would never end.
    for (GameObject* list : {p.haveContent, p.notOwnedContent})
        while (list && list->childCount() > 0) w.destroy(list->child(list->childCount() - 1));
    int notOwned = 0;
    // Running through the grades outside and the ids inside orders the cards by grade, then by id.
    // A grade outside 1 to 5 appears in neither list. Owned cards already on top are skipped, and
    // make receives the grade counted from 0.
    for (int grade = 1; grade <= 5; ++grade)
        for (int id = 1; id <= lastId; ++id)
            if (gradeOf(id) == grade && owned(id) && !onTop(id)) make(p.haveContent, id, grade - 1, 2);
    for (int grade = 1; grade <= 5; ++grade)
        for (int id = 1; id <= lastId; ++id)
            if (gradeOf(id) == grade && !owned(id)) {
                make(p.notOwnedContent, id, grade - 1, 3);
                ++notOwned;
            }
    // Only the cards not owned are counted; LayoutLists needs the number of owned cards from its
    // caller.
    return notOwned;
}

// Call it once both card counts are known, as everything here follows from the rows they fill.
// With a row height of 250, 9 owned cards in 4 columns take 3 rows, so the second list's root goes
// 950 below the first one's.
void LayoutLists(const PageObjects& p, const PageKind& kind, int ownedCards, int notOwnedCards) {
    const int k = Rows(ownedCards, kind.grid.columns);
    const int m = Rows(notOwnedCards, kind.grid.columns);
    const float row = kind.grid.rowHeight;
    if (p.notOwnedContentRoot && p.haveContentRoot)
        p.notOwnedContentRoot->setLocalPosition({0, p.haveContentRoot->localPosition().y - (row * float(k) + 200), 0});
    if (p.allContent)
        engine::ensureRectTransform(*p.allContent).setSizeY(row * float(m) + row * float(k) + 200 + kind.topHeight + 30);
    if (GameObject* bar = Find(p.scrollView, "Scrollbar Vertical"))
        if (auto* sb = bar->getComponent<engine::Scrollbar>()) sb->setValue(1);
    auto back = [](GameObject* root, float height, float y) {
        GameObject* b = Find(root, "BackImage");
        if (!b) return;
        engine::ensureRectTransform(*b).setSizeY(height);
        SetLocalY(b, y);
    };
    // Each row adds a full row to the height and moves the image down by half a row. With a
    // centred pivot the top edge therefore stays 65 above its root however many rows there are, in
    // both lists.
    back(p.haveContentRoot, row * float(k) + 90, -(row / 2) * float(k) + 20);
    back(p.notOwnedContentRoot, row * float(m) + 60, -(row / 2) * float(m) + 35);
}

GameObject* ListCard(MainScene& m, const PageKind& kind, GameObject* content, int i, int buttonNum,
                     void (MainScene::*select)(GameObject*, int)) {
    if (!content) return nullptr;
    // A top card already exists and is only looked up, with a negative index read as 0. The other
    // numbers create a new card on each call.
    if (buttonNum == 1) return Child(content, size_t(std::max(0, i)));
    GameObject* card = engine::Resources::instantiate(m.world(), kind.cardTemplate, content);
    if (card) {
        // The new card is already a child of the list, so its own index is the count minus one.
        PlaceCard(card, content->childCount() - 1, kind.grid);
        OnClick(card, [&m, select, card, buttonNum] { (m.*select)(card, buttonNum); });
    }
    return card;
}

// Number 3 is a card not owned, which loses its count, level and arrow; number 2 is an owned one.
// Any other number changes nothing. The list of new ids is a member pointer, so each page can pass
// its own.
void ListMarks(GameObject* card, int buttonNum, std::vector<int> Singleton::*freshList, int id) {
    if (buttonNum == 3) {
        Show(Find(card, "HaveNumberBack"), false);
        Show(Find(card, "HaveNumberBack/LevelBack"), false);
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Find(card, "HaveNot"), true);
    } else if (buttonNum == 2) {
        Show(Find(card, "NewBack"), false);
        Singleton* s = Singleton::instance;
        if (!s) return;
        std::vector<int>& fresh = s->*freshList;
        if (auto it = std::find(fresh.begin(), fresh.end(), id); it != fresh.end()) {
            Show(Find(card, "NewBack"), true);
            // Taking the id out makes the mark last for one build of the list; the next rebuild
            // shows the card without it.
            fresh.erase(it);
        }
    }
}

void TierLooks(const Singleton& s, GameObject* card, size_t b) {
    // Each table is checked on its own, so one that is too short leaves only its own part of the
    // card unchanged.
    if (b < s.HeroTierColor.size()) SetColor(Find(card, "CellBackImage"), s.HeroTierColor[b]);
    if (b < s.HeroTierColor_H.size()) SetColor(Find(card, "TierBack"), s.HeroTierColor_H[b]);
    if (b < s.LocalizationKey_Tier.size()) SetTerm(Find(card, "TierBack/TierText"), s.LocalizationKey_Tier[b]);
}

void LevelGauge(GameObject* card, int level, int maxLevel, int copies, int need) {
    GameObject* gauge = Find(card, "HaveNumberBack/FillAmount");
    SetText(Find(card, "HaveNumberBack/LevelBack/LevelText"), std::to_string(level));
    // At the top level the copies no longer count: the bar is full, the text is the fixed term and
    // the arrow is hidden.
    if (level >= maxLevel) {
        SetTerm(Find(card, "HaveNumberBack/HaveNumberText"), "MaxLevel");
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Child(gauge, 1), false);
        SetFill(gauge, 1);
        return;
    }
    SetText(Find(card, "HaveNumberBack/HaveNumberText"), std::to_string(copies) + "/" + std::to_string(need));
    // A need of 0 gives an empty bar and no arrow, and avoids the division. With 15 copies of 10
    // the fill is 1.5 and the arrow shows; exactly enough copies give 1 and show it too.
    const float fill = need > 0 ? float(copies) / float(need) : 0.0f;
    SetFill(gauge, fill);
    Show(Find(card, "UpgradeArrowImage"), fill >= 1);
    Show(Child(gauge, 1), fill >= 1);
}

void Highlight(engine::World& w, const PageKind& kind, GameObject* highlight, GameObject* card,
               const std::function<void(GameObject*)>& fill) {
    if (!highlight) return;
    highlight->setLocalPosition({card->localPosition().x, ContentY(card), 0});
    GameObject* big = highlight->findChild(kind.cardName);
    if (!big) return;
    auto& tweens = w.service<engine::TweenRunner>();
    // An earlier pulse is stopped and the size reset before the new one starts, so quick taps do
    // not leave the card at a size in between. Making the card the sequence's target is what lets
    // the next call find and stop it.
    tweens.killTarget(big);
    big->setLocalScale({1, 1, 1});
    auto seq = tweens.sequence();
    seq->setTarget(big);
    seq->append(tweens.scale(big, 1.1f, 0.1f)).append(tweens.scale(big, 1.0f, 0.1f));
    fill(big);
}

void ShowPopup(GameObject* popup, GameObject* card, int selectnum, bool enough, int level) {
    Show(Child(popup, 0), !enough);
    Show(Child(popup, 2), enough);
    Show(Child(popup, 1), selectnum == 2);
    if (popup) popup->setLocalPosition({card->localPosition().x, ContentY(card) - 140, 0});
    // Has to follow the lines above, because from level 10 on it overrides them: the plain info
    // button shows even when there are enough copies.
    if (level >= 10) {
        Show(Child(popup, 0), true);
        Show(Child(popup, 2), false);
    }
}

void HidePopup(GameObject* popup, size_t buttons) {
    for (size_t i = 0; i < buttons; ++i) Show(Child(popup, i), false);
}

void EnterUseMode(const PageObjects& p, const PageKind& kind, const std::function<void(GameObject*)>& fill) {
    Show(p.haveContentRoot, false);
    Show(p.notOwnedContentRoot, false);
    Show(p.useRoot, true);
    if (GameObject* card = Find(p.useRoot, kind.cardName)) {
        // The card is filled first and its arrow and count are hidden afterwards, as filling it
        // may switch them on again.
        fill(card);
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Find(card, "HaveNumberBack"), false);
    }
    if (auto* scroll = ScrollOf(p.scrollView)) {
        scroll->vertical = false;
        scroll->setVerticalNormalizedPosition(1);
    }
}

// Brings back the lists and the scrolling that EnterUseMode turned off. The scroll position from
// before is not restored.
void LeaveUseMode(const PageObjects& p) {
    Show(p.haveContentRoot, true);
    Show(p.notOwnedContentRoot, true);
    if (auto* scroll = ScrollOf(p.scrollView)) scroll->vertical = true;
    Show(p.useRoot, false);
}

// The division is done in whole numbers before the conversion, so 25 copies at 10 each give 2 and
// not 2.5.
float WholeLevelUps(int copies, int need) { return need == 0 ? 0.0f : float(copies / need); }

void InfoButtons(GameObject* upgradeAndUseRoot, int buttonCheck, bool enough, bool atMaxLevel) {
    GameObject* upgrade = Child(upgradeAndUseRoot, 0);
    Show(upgrade, (buttonCheck == 1 || buttonCheck == 2) && enough);
    Show(Child(upgradeAndUseRoot, 1), buttonCheck == 2);
    // Comes last so that the top level hides the upgrade button whatever the copies allow. A
    // buttonCheck other than 1 or 2 shows neither button.
    if (atMaxLevel) Show(upgrade, false);
}

void PriceColour(GameObject* upgradeAndUseRoot, GameObject* popup, bool goldShort, engine::Color shortColour) {
    GameObject* upgrade = Child(upgradeAndUseRoot, 0);
    const engine::Color color = goldShort ? shortColour : engine::Color(1, 1, 1, 1);
    SetColor(Find(upgrade, "PriceText"), color);
    SetColor(Find(Child(popup, 2), "PriceText"), color);
    // Only the window's button is locked. The popup's button just opens the info view, so it
    // changes colour but still works when gold is short.
    SetInteractable(upgrade, !goldShort);
}

void ShowPrice(GameObject* button, int price) { SetText(Find(button, "PriceText"), std::to_string(price)); }

// Swaps the two info buttons and leaves the popup's place and its use button as ShowPopup set
// them.
void PopupAfterLevelUp(GameObject* popup, bool enough) {
    Show(Child(popup, 0), !enough);
    Show(Child(popup, 2), enough);
}

engine::TweenPtr PlayLevelUpDisplay(engine::World& w, const PageKind& kind, GameObject* root, float volume,
                                    const std::function<void(GameObject*)>& fill, const std::function<int()>& levelNow) {
    Singleton* s = Singleton::instance;
    // Without the singleton or the root nothing is played and the result is null, so callers must
    // test it before adding steps.
    if (!s || !root) return nullptr;
    s->PlaySFX(s->SoundName_SFX[eSound_카드업그레이드], s->SFXVolume * volume, false, 1);
    Show(root, true);
    GameObject* banner = Child(Find(root, "Grid"), 0);
    Show(banner, false);
    // The banner is left hidden and flat at width 0. The sequence below does not touch it; a
    // caller can append its opening to the sequence returned.
    if (banner) banner->setLocalScale({0, 1, 1});
    GameObject* levelBack = Find(root, "LevelBack");
    GameObject* levelText = Find(levelBack, "LevelText");
    SetText(levelText, std::to_string(levelNow()));
    if (GameObject* card = Find(root, kind.cardName)) {
        fill(card);
        Show(Find(card, "UpgradeArrowImage"), false);
    }
    auto& tweens = w.service<engine::TweenRunner>();
    tweens.killTarget(root);
    auto seq = tweens.sequence();
    seq->setTarget(root);
    // The level plate closes, changes its number while it has no width, and opens again to 0.7.
    // The level is asked for a second time 0.4 s in, so a level raised by then shows as a change
    // from old to new. The callback keeps its own copy of levelNow, and whatever that refers to
    // must live until then. The whole sequence takes 0.8 s.
    seq->appendInterval(0.2f)
        .append(tweens.scaleX(levelBack, 0, 0.2f))
        .appendCallback([levelText, levelNow] { SetText(levelText, std::to_string(levelNow())); })
        .append(tweens.scaleX(levelBack, 0.7f, 0.2f))
        .appendInterval(0.2f);
    return seq;
}

void Close(int backState, GameObject* panel) {
    Singleton* s = Singleton::instance;
    // Without the singleton the panel stays open, since the back button's state could not be set
    // to match a closed one.
    if (!s) return;
    s->BackButtonState = backState;
    s->ButtonSoundSFX();
    Show(panel, false);
}

}  // namespace collection
