// The hero page: the team of the active preset, the owned heroes outside it and the heroes not
// owned yet, each as a card; the action popup of a tapped card, "use" mode (the selected hero
// takes the team slot tapped next), the three team presets and the element chart.

#include <algorithm>

#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "lobby/shell/CollectionPage.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/heroes/HeroCell.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using collection::kHeroPage;
using namespace page;

namespace {

const char* const kPortrait = "1Character/Image_2d/CharacterImage";

// The hero id is appended to the path as it stands, so hero 12 loads
// "1Character/Image_2d/CharacterImage12".
void Portrait(GameObject* card, int heroId) {
    SetSprite(Find(card, "HeroImage/Portrait"), kPortrait + std::to_string(heroId));
}

HeroCell* CellOf(GameObject* card) { return card ? card->getComponent<HeroCell>() : nullptr; }

// Turns the table's tier, which counts from 1, into an index from 0 to 4: tier 3 gives 2, and a
// tier above 5 is held at 4. An id that is zero, negative or past the table gives 0, so callers
// may pass the id of an empty slot.
int TierIndexOf(const Singleton& s, int heroId) {
    if (heroId <= 0 || size_t(heroId) >= s.HeroDataList.size()) return 0;
    return std::clamp(s.HeroDataList[size_t(heroId)].Tier - 1, 0, 4);
}

// The list is positional, so its order must follow the fields of PageObjects. It copies the
// pointers as they are at the time of the call, which is why each user calls it afresh instead of
// keeping the result.
collection::PageObjects Objects(MainScene& m) {
    return {m.HeroSelectBack,     m.HeroScrollView,        m.HeroUseRoot,         m.HeroAllContent,
            m.HeroSelectContentRoot, m.HeroSelectContent,  m.HaveHeroContentRoot, m.HaveHeroContent,
            m.AllHeroContentRoot, m.AllHeroContent,        m.HeroUseInfoRoot,     m.HeroSelectImageRoot,
            m.HeroInfoViewRoot,   m.HeroUpgradeAndUseRoot, m.HeroUpgradeEffectImageRoot};
}

}  // namespace

// Null means there is no save entry for this id, and the card code then draws level 1 with no
// copies. A non-null result points at the live entry, so a write through it changes the save data.
HeroDataSave* MainScene::HeroSaveOf(int heroId) {
    Singleton* s = Singleton::instance;
    if (!s || heroId <= 0 || size_t(heroId) >= s->HeroData_Save.size()) return nullptr;
    return &s->HeroData_Save[size_t(heroId)];
}

// The level itself is the index, without the minus one that HeroPriceOf uses. A result of 0 means
// there is no entry, so callers must test for it before they divide by it.
int MainScene::HeroNeedOf(int level) {
    Singleton* s = Singleton::instance;
    if (!s || level < 0 || size_t(level) >= s->HeroUpgradeNeedNum.size()) return 0;
    return s->HeroUpgradeNeedNum[size_t(level)];
}

// Level 1 reads the first price. With the table from HeroSelectMenuMake, level 1 costs 100, level
// 3 costs 400, and level 10 or above stays at 10000. Before that table is filled the price is 0.
int MainScene::HeroPriceOf(int level) const {
    if (HeroUpgradePrice.empty()) return 0;
    return HeroUpgradePrice[size_t(std::clamp(level - 1, 0, int(HeroUpgradePrice.size()) - 1))];
}

// Sets the level cap and price table that the cards and popups read later, then hands the page's
// handlers to the shared collection code. It must run before the first card is drawn, because
// HeroCellMake_2 passes HeroMaxLevel to the level gauge.
void MainScene::HeroSelectMenuMake() {
    HeroMaxLevel = 10;
    HeroUpgradePrice = {100, 200, 400, 700, 1200, 2000, 3000, 4500, 7000, 10000};
    UpgradeRedColor = engine::Color(1, 0.2f, 0.2f, 1);
    using M = MainScene;
    // The remove handler stays null: a hero leaves a team slot when another takes its place in
    // HeroSelectButton.
    collection::PageMake(*this, kHeroPage, Objects(*this),
                         {.closePopup = &M::ScrollTouch, .leaveUse = &M::HeroUseRootTouch, .info = &M::HeroInfoButtonTouch,
                          .closeInfo = &M::HeroInfoCloseButtonTouch, .upgrade = &M::HeroUpgradeButtonTouch,
                          .use = &M::HeroUseButtonTouch, .closeUpgrade = &M::UpgradeEffectImageRoot_OKButtonTouch,
                          .remove = nullptr, .select = &M::HeroSelectButton, .presetTap = &M::HeroSelectSaveTapBarTouch});

    // The chart lives on the info canvas, while the button that opens it sits in the page's scroll
    // content, so the two are looked up under different roots.
    ElementInfoViewRoot = Find(HeroInfoViewRoot, "ElementInfoViewRoot");
    OnClick(Find(HeroAllContent, "ElementInfoViewButton"), [this] { ElementInfoViewButtonTouch(); });
    OnClick(Find(ElementInfoViewRoot, "Back/CloseButton"), [this] { ElementInfoView_CloseButtonTouch(); });
    HeroPresetTabsView();
    Show(HeroSelectBack, false);
}

// Takes the active preset from HeroEquipNum, so it has to be called again after that number
// changes, as HeroSelectSaveTapBarTouch does.
void MainScene::HeroPresetTabsView() {
    if (Singleton* s = Singleton::instance)
        collection::PresetTabsView(HeroSelectContentRoot, s->HeroEquipNum, kHeroPage.idleTabColour);
}

// Redraws the page from the saved team: first the cards of the active preset, then the lists
// below. Call it after the team or the active preset has changed, since it reads both anew. The
// preset index is clamped, so a stale number still picks an existing team.
void MainScene::HeroInfoSetting() {
    Singleton* s = Singleton::instance;
    if (!s || s->HeroSelectNumber.empty()) return;
    const int preset = std::clamp(s->HeroEquipNum, 0, int(s->HeroSelectNumber.size()) - 1);
    const std::vector<int>& team = s->HeroSelectNumber[size_t(preset)];
    // Entry 0 of a team is not used. Slot 1 is drawn at position 0 and slot 8 at position 7, and a
    // shorter team simply ends the loop early.
    for (int slot = 1; slot <= 8 && size_t(slot) < team.size(); ++slot) {
        const int h = team[size_t(slot)];
        HeroCellMake(HeroSelectContent, slot - 1, h, TierIndexOf(*s, h), 1);
    }

    // The last id is the smaller of the hero count and the table's last index, so the tier
    // callback stays inside the table: a count of 40 with 31 rows stops at 30. The card callback
    // passes h - 1 because HeroCellMake adds the one back for list cards.
    const int notOwned = collection::RebuildLists(
        world(), Objects(*this), std::min(s->AllHeroNumber, int(s->HeroDataList.size()) - 1),
        [s](int h) { return s->HeroDataList[size_t(h)].Tier; },
        [s](int h) { return size_t(h) < s->HeroHaveCheck.size() && s->HeroHaveCheck[size_t(h)]; },
        [&team](int h) { return collection::InSlots(team, kHeroPage.topSlots, h); },
        [this](GameObject* list, int h, int tierIndex, int buttonNum) { HeroCellMake(list, h - 1, h, tierIndex, buttonNum); });
    // A collection with fewer owned heroes than team slots has no owned rows, not negative ones.
    collection::LayoutLists(Objects(*this), kHeroPage, s->HaveHeroNumber - 8, notOwned);
}

// The meaning of i depends on buttonNum. For a team card (1) it is the slot position and a holds
// the hero; for a list card the hero is i + 1, so hero 7 arrives as i = 6. The tier index comes in
// b.
void MainScene::HeroCellMake(GameObject* content, int i, int a, int b, int buttonNum) {
    GameObject* card = collection::ListCard(*this, kHeroPage, content, i, buttonNum, &MainScene::HeroSelectButton);
    if (!card) return;
    const int heroId = buttonNum == 1 ? a : i + 1;
    Portrait(card, heroId);
    HeroCellMake_1(card, heroId, b, buttonNum);
}

// Stores the id on the card, where HeroSelectButton reads it back on a tap. HeroCellMake_2 only
// changes the looks, so code that calls it directly leaves the stored id as it was.
void MainScene::HeroCellMake_1(GameObject* card, int a, int b, int buttonNum) {
    if (HeroCell* cell = CellOf(card)) cell->HeroNumber = a;
    HeroCellMake_2(card, a, b);
    collection::ListMarks(card, buttonNum, &Singleton::HeroNewOpenViewNum, a);
}

void MainScene::HeroCellMake_2(GameObject* card, int heroId, int tierIndex) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    // Keeps the index within the five tiers, as the file name below is built from it: index 2
    // loads "TierImage3_Back".
    const size_t b = size_t(std::clamp(tierIndex, 0, 4));
    collection::TierLooks(*s, card, b);
    SetSprite(Find(card, "CellBackImage/CellBackImageN"),
              "1Character/Image_2d/TierImage" + std::to_string(b + 1) + "_Back");
    const HeroDataSave* save = HeroSaveOf(heroId);
    const int level = save ? save->Level : 1;
    collection::LevelGauge(card, level, HeroMaxLevel, save ? save->HaveNumber : 0, HeroNeedOf(level));

    if (heroId > 0 && size_t(heroId) < s->HeroDataList.size()) {
        const CharacterInfoData& row = s->HeroDataList[size_t(heroId)];
        if (auto* icon = Find(card, "ClassType/TypeImage") ? Find(card, "ClassType/TypeImage")->getComponent<engine::Image>()
                                                            : nullptr)
            s->ClassImageSetting(row.ClassType, *icon);
        SetTerm(Find(card, "ClassType/TypeText"), row.ClassType);
        GameObject* icons = Find(card, "ElementIcon");
        // A card can be redrawn for another hero, so the old icon has to go before the new one is
        // shown. The matching icon is then picked by child position, not by name.
        for (size_t e = 0; icons && e < icons->childCount(); ++e) Show(icons->child(e), false);
        Show(Child(icons, size_t(Singleton::HeroElementSetting(row.Element))), true);
    }
    SetTerm(Find(card, "ClassType/NameText"), "캐릭터이름" + std::to_string(heroId));
}

// Handles a card tap in both modes. In use mode the tapped card names the hero to be replaced by
// SelectHeroNum; otherwise the tapped hero becomes SelectHeroNum and gets the highlight with
// either the popup or the info panel.
void MainScene::HeroSelectButton(GameObject* card, int selectnum) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    s->BackButtonState = eMain_HeroPage_HeroSelect;
    SelectHeroCell = card;
    HeroCell* cell = CellOf(card);
    const int h = cell ? cell->HeroNumber : 0;

    if (HeroSelectUseCheck) {
        s->PlaySFX(s->SoundName_SFX[eSound_카드장착], s->SFXVolume * eSound_카드장착_Value, false, 1);
        const int preset = std::clamp(s->HeroEquipNum, 0, int(s->HeroSelectNumber.size()) - 1);
        // Here h is the hero that leaves and SelectHeroNum the one that comes in. This has to
        // happen before HeroInfoSetting, which draws the team from this list.
        collection::ReplaceInSlots(s->HeroSelectNumber[size_t(preset)], kHeroPage.topSlots, h, SelectHeroNum);
        if (cell) cell->HeroNumber = SelectHeroNum;
        // Ends use mode and sets the back button state to the plain page again, replacing the
        // value set at the top of this method.
        HeroUseRootTouch();
        HeroInfoSetting();
        s->HeroClassUpgradeSettingCode();
        // The team reaches the server row with the next full save.
        s->SaveKeys({s->HeroSelectNumber_Key, s->HeroHaveCheck_Key});
        return;
    }

    // Set before the highlight, the popup and the info panel, because the later steps and the stat
    // view work on SelectHeroNum.
    SelectHeroNum = h;
    collection::Highlight(world(), kHeroPage, HeroSelectImageRoot, card, [this, s, h](GameObject* big) {
        Portrait(big, h);
        HeroCellMake_2(big, h, TierIndexOf(*s, h));
    });
    const HeroDataSave* save = HeroSaveOf(h);
    const int level = save ? save->Level : 1;
    // A card of kind 3 skips the popup and goes straight to the info panel, so the highlight is
    // moved out of view and the popup hidden.
    if (selectnum == 3) {
        SelectHero_ButtonCheck = 3;
        HeroInfoButtonTouch();
        SetLocalX(HeroSelectImageRoot, -1000);
        collection::HidePopup(HeroUseInfoRoot, kHeroPage.popupButtons);
    } else {
        s->ButtonSoundSFX();
        SelectHero_ButtonCheck = selectnum;
        const int need = HeroNeedOf(level);
        // Whole-number division: with a need of 10, 9 copies give 0 and 10 give 1. The test for a
        // positive need comes first and keeps the division from running on zero.
        const bool enough = need > 0 && save && save->HaveNumber / need >= 1;
        collection::ShowPopup(HeroUseInfoRoot, card, selectnum, enough, level);
        Show(Find(HeroSelectImageRoot, "back1"), selectnum == 1);
        Show(Find(HeroSelectImageRoot, "back2"), selectnum == 2);
    }
    HeroUpgradePriceColor(h);
    collection::ShowPrice(Child(HeroUseInfoRoot, 2), HeroPriceOf(level));
}

// Closes the popup and parks the highlight at x -1000 instead of hiding it. The use mode state is
// kept, so a scroll while choosing a slot does not change what the back button does.
void MainScene::ScrollTouch() {
    Singleton* s = Singleton::instance;
    if (s && s->BackButtonState != eMain_HeroPage_HeroUse) s->BackButtonState = eMain_HeroPage;
    collection::HidePopup(HeroUseInfoRoot, kHeroPage.popupButtons);
    if (HeroSelectImageRoot) HeroSelectImageRoot->setLocalPosition({-1000, 0, 0});
}

void MainScene::HeroUseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    engine::logInfo("lobby", "영웅사용하기");
    HeroSelectUseCheck = true;
    collection::EnterUseMode(Objects(*this), kHeroPage, [this, s](GameObject* card) {
        Portrait(card, SelectHeroNum);
        HeroCellMake_2(card, SelectHeroNum, TierIndexOf(*s, SelectHeroNum));
    });
    // ScrollTouch may set the state to the plain page, so the use mode state is written after it.
    // The info window is closed too, as it would cover the team slots.
    ScrollTouch();
    Show(Child(HeroInfoViewRoot, 0), false);
    s->BackButtonState = eMain_HeroPage_HeroUse;
}

// Serves both as the cancel action and as the last step of a swap. It adds the sound and the back
// button state to HeroUseModeLeave.
void MainScene::HeroUseRootTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::logInfo("lobby", "영웅사용 취소");
    s->BackButtonState = eMain_HeroPage;
    s->ButtonSoundSFX();
    HeroUseModeLeave();
}

// The silent part of leaving use mode, for callers such as the preset tabs that have already
// played their sound.
void MainScene::HeroUseModeLeave() {
    HeroSelectUseCheck = false;
    collection::LeaveUseMode(Objects(*this));
}

void MainScene::HeroSelectSaveTapBarTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // The tap sounds even when the preset does not exist, but nothing is changed or saved.
    if (num < 0 || size_t(num) >= s->HeroSelectNumber.size()) return;
    s->HeroEquipNum = num;
    s->SaveKey(s->HeroEquipNum_Key);
    HeroPresetTabsView();
    SetLocalX(HeroSelectImageRoot, -1000);
    collection::HidePopup(HeroUseInfoRoot, kHeroPage.popupButtons);
    // Leaving use mode drops the pending swap; otherwise the next tap would put the selected hero
    // into the newly opened preset. The redraw follows once HeroEquipNum is set.
    HeroUseModeLeave();
    HeroInfoSetting();
    s->HeroClassUpgradeSettingCode();
}

// The back button state is set along with the panel, and ElementInfoView_CloseButtonTouch returns
// it to the plain page.
void MainScene::ElementInfoViewButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_Element;
    s->ButtonSoundSFX();
    Show(ElementInfoViewRoot, true);
}

void MainScene::ElementInfoView_CloseButtonTouch() { collection::Close(eMain_HeroPage, ElementInfoViewRoot); }
