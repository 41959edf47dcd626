// The artifact page: the four equip slots of the active preset, the owned artifacts not equipped
// and those not owned yet; the action popup, equipping into the first free slot or, with all four
// full, onto the slot tapped next (replace mode), removing, and the three presets.

#include <algorithm>

#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "lobby/shell/CollectionPage.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/artifacts/ArtifactCellScript.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using collection::kArtifactPage;
using namespace page;

namespace {

// Null for a null card or one without the record, so every use tests the result before writing.
ArtifactCellScript* CellOf(GameObject* card) { return card ? card->getComponent<ArtifactCellScript>() : nullptr; }

// Returns the active preset inside Singleton, not a copy: writing through it changes the player's
// data at once, and SaveEquip must follow to store it. The index is clamped, so with three presets
// a saved 5 gives the last one and -1 the first. Null means there are no presets at all.
std::vector<int>* PresetOf(Singleton& s) {
    if (s.ArtifactSelectNumber.empty()) return nullptr;
    const int preset = std::clamp(s.ArtifactEquipNum, 0, int(s.ArtifactSelectNumber.size()) - 1);
    return &s.ArtifactSelectNumber[size_t(preset)];
}

void SaveEquip(Singleton& s) {
    // Equip changes reach the server row with the next full save.
    s.SaveKeys({s.ArtifactSelectNumber_Key, s.ArtifactHaveCheck_Key});
}

// Collects the page's objects for the shared collection code. The values are matched by position,
// so their order must follow the fields of collection::PageObjects.
collection::PageObjects Objects(MainScene& m) {
    return {m.ArtifactSelectBack,        m.ArtifactScrollView,        m.ArtifactUseRoot,
            m.ArtifactAllContent,        m.ArtifactSelectContentRoot, m.ArtifactSelectContent,
            m.HaveArtifactContentRoot,   m.HaveArtifactContent,       m.AllArtifactContentRoot,
            m.AllArtifactContent,        m.ArtifactUseInfoRoot,       m.ArtifactSelectImageRoot,
            m.ArtifactInfoViewRoot,      m.ArtifactUpgradeAndUseRoot, m.ArtifactUpgradeEffectImageRoot};
}

}  // namespace

void MainScene::ArtifactPicture(GameObject* card, int artifactId) {
    SetSprite(Find(card, "ArtifactImage/Picture"), "1Character/ArtifactImage_2d/ArtifactImage" + std::to_string(artifactId));
}

// The tables are indexed by the artifact id itself and ids start at 1, so entry 0 is never read
// here. An unknown id counts as level 1.
int MainScene::ArtifactLevelOf(int artifactId) {
    Singleton* s = Singleton::instance;
    if (!s || artifactId <= 0 || size_t(artifactId) >= s->ArtifactData_Save_Level.size()) return 1;
    return s->ArtifactData_Save_Level[size_t(artifactId)];
}

int MainScene::ArtifactCopiesOf(int artifactId) {
    Singleton* s = Singleton::instance;
    if (!s || artifactId <= 0 || size_t(artifactId) >= s->ArtifactData_Save_HaveNumber.size()) return 0;
    return s->ArtifactData_Save_HaveNumber[size_t(artifactId)];
}

// Indexed by the current level, not by artifact. A level beyond the table gives 0, so callers must
// not take 0 for a real requirement.
int MainScene::ArtifactNeedOf(int level) {
    Singleton* s = Singleton::instance;
    if (!s || level < 0 || size_t(level) >= s->ArtifactUpgradeNeedNum.size()) return 0;
    return s->ArtifactUpgradeNeedNum[size_t(level)];
}

// Turns the data's grade, counted from 1, into an index from 0 to 4: grade 3 gives 2. The clamp
// keeps a grade outside 1 to 5 within the looks that exist, and unknown ids get the lowest.
int MainScene::ArtifactGradeIndexOf(int artifactId) {
    Singleton* s = Singleton::instance;
    if (!s || artifactId <= 0 || size_t(artifactId) >= s->ArtifactDataList.size()) return 0;
    return std::clamp(s->ArtifactDataList[size_t(artifactId)].등급 - 1, 0, 4);
}

// Sets the level cap and colours, then lets the shared page builder wire the buttons to the
// methods named below. The page ends up hidden because the lobby opens on its home page;
// BottomMenuTapTouch shows it later.
void MainScene::ArtifactMake() {
    ArtifactMaxLevel = 10;
    LevelEffectColor_Black = engine::Color(1, 1, 1, 0.5f);
    LevelEffectColor_White = engine::Color(1, 1, 1, 1);
    using M = MainScene;
    // The returned window is needed just below to find the experience grid. The named fields tie
    // each shared button to this page's method, so a new button needs its entry here.
    GameObject* window = collection::PageMake(
        *this, kArtifactPage, Objects(*this),
        {.closePopup = &M::ScrollTouch_Artifact, .leaveUse = &M::ArtifactUseRootTouch, .info = &M::ArtifactInfoButtonTouch,
         .closeInfo = &M::ArtifactInfoCloseButtonTouch, .upgrade = &M::ArtifactUpgradeButtonTouch,
         .use = &M::ArtifactUseButtonTouch, .closeUpgrade = &M::ArtifactUpgradeEffectImageRoot_OKButtonTouch,
         .remove = &M::ArtifactDelButtonTouch, .select = &M::ArtifactSelectButton,
         .presetTap = &M::ArtifactSelectSaveTapBarTouch});
    ArtifactExpGrid = Find(window, "ArtifactStatRoot/ExpBack/ArtifactExpGrid");
    ArtifactSelectSaveTapBarColorCode();
    Show(ArtifactSelectBack, false);
}

void MainScene::ArtifactSelectSaveTapBarColorCode() {
    if (Singleton* s = Singleton::instance)
        collection::PresetTabsView(ArtifactSelectContentRoot, s->ArtifactEquipNum, kArtifactPage.idleTabColour);
}

// Redraws the whole page from the active preset: first the four equip slots, then the owned and
// not-owned lists. Every change to a preset must be followed by this call, as the cards do not
// follow the data by themselves.
void MainScene::ArtifactInfoSetting() {
    Singleton* s = Singleton::instance;
    std::vector<int>* preset = s ? PresetOf(*s) : nullptr;
    if (!preset) return;
    int filled = 0;
    // Slots count from 1 and the cards from 0: slot 1 is drawn on child 0, slot 4 on child 3.
    // Entry 0 of a preset is not shown.
    for (int slot = 1; slot <= 4 && size_t(slot) < preset->size(); ++slot) {
        const int id = (*preset)[size_t(slot)];
        GameObject* card = Child(ArtifactSelectContent, size_t(slot - 1));
        const bool on = id != 0;
        // An empty slot only changes its looks here. The number on its card is left alone, so the
        // code that empties a slot has to set it to 0 itself.
        Show(Find(card, "ArtifactEmptyCell"), !on);
        Show(Find(card, "HaveNumberBack"), on);
        Show(Find(card, "UpgradeArrowImage"), on);
        if (on) {
            ++filled;
            ArtifactCellMake(ArtifactSelectContent, slot - 1, id, ArtifactGradeIndexOf(id), 1);
        }
    }
    // Entry 0 of the data is not an artifact, so the last id is the size minus one: 31 rows allow
    // ids up to 30, even if AllArtifactNumber says 40. The grade lambda indexes without a check
    // and relies on this limit.
    const int notOwned = collection::RebuildLists(
        world(), Objects(*this), std::min(s->AllArtifactNumber, int(s->ArtifactDataList.size()) - 1),
        [s](int id) { return s->ArtifactDataList[size_t(id)].등급; },
        [s](int id) { return size_t(id) < s->ArtifactHaveCheck.size() && s->ArtifactHaveCheck[size_t(id)]; },
        [preset](int id) { return collection::InSlots(*preset, kArtifactPage.topSlots, id); },
        [this](GameObject* list, int id, int gradeIndex, int buttonNum) {
            // The list position is id - 1, because ArtifactCellMake gets the id back as i + 1.
            ArtifactCellMake(list, id - 1, id, gradeIndex, buttonNum);
        });
    // Fewer owned artifacts than filled slots gives no owned rows, not negative ones.
    collection::LayoutLists(Objects(*this), kArtifactPage, s->HaveArtifactNumber - filled, notOwned);
}

// Draws one card, with two meanings for i. For an equip slot (buttonNum 1) i is the slot's
// position and a is the artifact; in the lists a is ignored and the id is i + 1. Artifact 15 in
// the third slot comes as i = 2, a = 15, and in a list as i = 14.
void MainScene::ArtifactCellMake(GameObject* content, int i, int a, int b, int buttonNum) {
    GameObject* card =
        collection::ListCard(*this, kArtifactPage, content, i, buttonNum, &MainScene::ArtifactSelectButton);
    if (!card) return;
    const int id = buttonNum == 1 ? a : i + 1;
    ArtifactPicture(card, id);
    ArtifactCellMake_1(card, id, b, buttonNum);
}

// Stores the id on the card before drawing it. ArtifactSelectButton later reads that number to
// learn what was tapped.
void MainScene::ArtifactCellMake_1(GameObject* card, int a, int b, int buttonNum) {
    if (ArtifactCellScript* cell = CellOf(card)) cell->ArtifactNumber = a;
    ArtifactCellMake_2(card, a, b);
    collection::ListMarks(card, buttonNum, &Singleton::ArtifactNewOpenViewNum, a);
}

// Draws only the looks: grade, name and level gauge. It leaves the card's record alone, which lets
// the enlarged picture and the replace-mode card use it too.
void MainScene::ArtifactCellMake_2(GameObject* card, int artifactId, int gradeIndex) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    collection::TierLooks(*s, card, size_t(std::clamp(gradeIndex, 0, 4)));
    // The name is looked up by the row's own ID, which need not equal its index; an id outside the
    // data falls back to itself.
    const int rowId = artifactId > 0 && size_t(artifactId) < s->ArtifactDataList.size()
                          ? s->ArtifactDataList[size_t(artifactId)].ID
                          : artifactId;
    SetTerm(Find(card, "NameText"), "ArtifactName" + std::to_string(rowId));
    const int level = ArtifactLevelOf(artifactId);
    collection::LevelGauge(card, level, ArtifactMaxLevel, ArtifactCopiesOf(artifactId), ArtifactNeedOf(level));
}

// Handles a tap on a card in two ways. In replace mode the tapped artifact gives its slot to the
// one chosen earlier; otherwise the tapped one becomes the selection and gets its highlight and
// either the action popup or the info window.
void MainScene::ArtifactSelectButton(GameObject* card, int selectnum) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    s->BackButtonState = eMain_ArtifactPage_ArtifactSelect;
    engine::logInfo("lobby", "선택버튼");
    ArtifactCellScript* cell = CellOf(card);
    const int id = cell ? cell->ArtifactNumber : 0;
    if (id == 0) return;
    SelectArtifactCell = card;

    // Has to come before SelectArtifactNum is overwritten below: here it still holds the artifact
    // waiting to be equipped, while id is the one that leaves.
    if (ArtifactSelectUseCheck) {
        s->PlaySFX(s->SoundName_SFX[eSound_카드장착], s->SFXVolume * eSound_카드장착_Value, false, 1);
        if (std::vector<int>* preset = PresetOf(*s))
            collection::ReplaceInSlots(*preset, kArtifactPage.topSlots, id, SelectArtifactNum);
        if (cell) cell->ArtifactNumber = SelectArtifactNum;
        // Leaves replace mode first, which also moves the equip row back, then redraws from the
        // changed preset and stores it.
        ArtifactUseRootTouch();
        ArtifactInfoSetting();
        SaveEquip(*s);
        return;
    }

    SelectArtifactNum = id;
    collection::Highlight(world(), kArtifactPage, ArtifactSelectImageRoot, card, [this, id](GameObject* big) {
        ArtifactPicture(big, id);
        ArtifactCellMake_2(big, id, ArtifactGradeIndexOf(id));
        Show(Find(big, "UpgradeArrowImage"), false);
    });
    const int level = ArtifactLevelOf(id);
    // Kind 3 skips the action popup and goes straight to the info window; the highlight is parked
    // off to the side and the popup hidden.
    if (selectnum == 3) {
        SelectArtifact_ButtonCheck = 3;
        ArtifactInfoButtonTouch();
        SetLocalX(ArtifactSelectImageRoot, -1000);
        collection::HidePopup(ArtifactUseInfoRoot, kArtifactPage.popupButtons);
    } else {
        s->ButtonSoundSFX();
        SelectArtifact_ButtonCheck = selectnum;
        collection::ShowPopup(ArtifactUseInfoRoot, card, selectnum, ArtifactUpgradeFillCal(id) >= 1, level);
        Show(Child(ArtifactUseInfoRoot, 3), selectnum == 1);
        Show(Find(ArtifactSelectImageRoot, "back2"), true);
        Show(Find(ArtifactSelectImageRoot, "back1"), false);
    }
    ArtifactUpgradePriceColor(id);
    // Artifacts have no price lookup of their own here: the price comes from the hero one, by
    // level.
    collection::ShowPrice(Child(ArtifactUseInfoRoot, 2), HeroPriceOf(level));
}

// Closes the action popup and parks the highlight off to the side. The replace-mode back state is
// kept, so closing the popup does not make the back key forget that mode.
void MainScene::ScrollTouch_Artifact() {
    Singleton* s = Singleton::instance;
    if (s && s->BackButtonState != eMain_ArtifactPage_ArtifactSelect_Use) s->BackButtonState = eMain_ArtifactPage;
    collection::HidePopup(ArtifactUseInfoRoot, kArtifactPage.popupButtons);
    if (ArtifactSelectImageRoot) ArtifactSelectImageRoot->setLocalPosition({-1000, 0, 0});
}

// Equips the selected artifact. The first slot holding 0 takes it at once; with all four filled,
// the page enters replace mode and waits for a tap on the card to give up.
void MainScene::ArtifactUseButtonTouch() {
    Singleton* s = Singleton::instance;
    std::vector<int>* preset = s ? PresetOf(*s) : nullptr;
    if (!preset) return;
    s->ButtonSoundSFX();
    engine::logInfo("lobby", "아티팩트사용하기");
    for (int slot = 1; slot <= 4 && size_t(slot) < preset->size(); ++slot) {
        if ((*preset)[size_t(slot)] != 0) continue;
        // The 0 is the id to be replaced, which is what an empty slot holds.
        ArtifactStraightUseCode(Child(ArtifactSelectContent, size_t(slot - 1)), 0);
        engine::logInfo("lobby", slot, "번에 바로장착");
        s->BackButtonState = eMain_ArtifactPage;
        return;
    }
    engine::logInfo("lobby", "장착중..");
    // From here on ArtifactSelectButton treats a tap as the replacement, and the preset tabs
    // refuse to switch.
    ArtifactSelectUseCheck = true;
    collection::EnterUseMode(Objects(*this), kArtifactPage, [this](GameObject* card) {
        ArtifactPicture(card, SelectArtifactNum);
        ArtifactCellMake_2(card, SelectArtifactNum, ArtifactGradeIndexOf(SelectArtifactNum));
    });
    ScrollTouch_Artifact();
    Show(Child(ArtifactInfoViewRoot, 0), false);
    // Lowers the equip row by 150; ArtifactUseRootTouch adds the same 150 back, so the two numbers
    // must change together.
    if (ArtifactSelectContentRoot) SetLocalY(ArtifactSelectContentRoot, ArtifactSelectContentRoot->localPosition().y - 150);
    // Must stay after ScrollTouch_Artifact, which would set the state back to the plain page,
    // since the replace state is not in place when it runs.
    s->BackButtonState = eMain_ArtifactPage_ArtifactSelect_Use;
}

// Swaps num for the selected artifact in the active preset, closes the popup, the highlight and
// the info window, and then redraws and saves. The redraw needs the preset already changed.
void MainScene::ArtifactStraightUseCode(GameObject* card, int num) {
    Singleton* s = Singleton::instance;
    std::vector<int>* preset = s ? PresetOf(*s) : nullptr;
    if (!preset) return;
    s->PlaySFX(s->SoundName_SFX[eSound_카드장착], s->SFXVolume * eSound_카드장착_Value, false, 1);
    collection::ReplaceInSlots(*preset, kArtifactPage.topSlots, num, SelectArtifactNum);
    if (ArtifactCellScript* cell = CellOf(card)) cell->ArtifactNumber = SelectArtifactNum;
    collection::HidePopup(ArtifactUseInfoRoot, kArtifactPage.popupButtons);
    SetLocalX(ArtifactSelectImageRoot, -1000);
    Show(Child(ArtifactInfoViewRoot, 0), false);
    ArtifactInfoSetting();
    SaveEquip(*s);
}

// Ends replace mode, whether the player backs out or ArtifactSelectButton has just made the swap.
// The preset is not touched here.
void MainScene::ArtifactUseRootTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_ArtifactPage;
    s->ButtonSoundSFX();
    // The equip row moved down when replace mode began; only then does it move back.
    const bool wasOn = ArtifactSelectUseCheck;
    ArtifactSelectUseCheck = false;
    collection::LeaveUseMode(Objects(*this));
    if (wasOn && ArtifactSelectContentRoot)
        SetLocalY(ArtifactSelectContentRoot, ArtifactSelectContentRoot->localPosition().y + 150);
}

// Takes the selected artifact out of its slot. The slot is found by comparing the selected card
// with the four in the equip row; if it is none of them, or is gone, nothing is emptied, though
// the page is still redrawn and saved.
void MainScene::ArtifactDelButtonTouch() {
    Singleton* s = Singleton::instance;
    std::vector<int>* preset = s ? PresetOf(*s) : nullptr;
    if (!preset) return;
    s->BackButtonState = eMain_ArtifactPage;
    s->PlaySFX(s->SoundName_SFX[eSound_카드장착], s->SFXVolume * eSound_카드장착_Value, false, 1);
    GameObject* card = SelectArtifactCell.get();
    for (size_t pos = 0; card && pos < 4; ++pos) {
        if (Child(ArtifactSelectContent, pos) != card) continue;
        // The card's position is one less than its slot: the second card, position 1, clears slot
        // 2.
        if (pos + 1 < preset->size()) (*preset)[pos + 1] = 0;
        if (ArtifactCellScript* cell = CellOf(card)) cell->ArtifactNumber = 0;
        engine::logInfo("lobby", pos, "번 해제");
        break;
    }
    collection::HidePopup(ArtifactUseInfoRoot, kArtifactPage.popupButtons);
    SetLocalX(ArtifactSelectImageRoot, -1000);
    ArtifactInfoSetting();
    SaveEquip(*s);
}

void MainScene::ArtifactSelectSaveTapBarTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // Switching is refused in replace mode, because the pending swap belongs to the preset on
    // screen. The range check also protects the index used below.
    if (ArtifactSelectUseCheck || num < 0 || size_t(num) >= s->ArtifactSelectNumber.size()) return;
    s->ArtifactEquipNum = num;
    s->SaveKey(s->ArtifactEquipNum_Key);
    SetLocalX(ArtifactSelectImageRoot, -1000);
    collection::HidePopup(ArtifactUseInfoRoot, kArtifactPage.popupButtons);
    const std::vector<int>& preset = s->ArtifactSelectNumber[size_t(num)];
    // Zeros are copied as well. ArtifactInfoSetting does not clear the number of an empty slot, so
    // a card would otherwise keep the artifact of the previous preset and open it on a tap.
    for (size_t slot = 1; slot <= 4 && slot < preset.size(); ++slot)
        if (ArtifactCellScript* cell = CellOf(Child(ArtifactSelectContent, slot - 1))) cell->ArtifactNumber = preset[slot];
    // Both calls read ArtifactEquipNum, so the new index has to be set before them.
    ArtifactSelectSaveTapBarColorCode();
    ArtifactInfoSetting();
}
