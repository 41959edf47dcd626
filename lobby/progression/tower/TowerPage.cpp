// The endless tower page: its lock, the page with one cell per owned artifact, and the editor of
// the three tower artifact sets (16 artifacts each, one in use).

#include <algorithm>

#include "core/Singleton.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "lobby/progression/tower/TowerArtifactCellScript.h"
#include "lobby/shell/MainScene.h"

using engine::GameObject;
using ui::FirstChild;
using ui::OnClick;
using ui::SetText;
using ui::Show;

namespace {

// Gives null for a null parent or an index past the end, so lookups can be chained without a check
// at each step.
GameObject* Child(GameObject* o, size_t i) { return o && i < o->childCount() ? o->child(i) : nullptr; }
// Passes a null parent through as null, so a missing branch of the page ends as a null result.
GameObject* Find(GameObject* o, const char* path) { return o ? o->find(path) : nullptr; }

void SetTerm(GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

// Text is tried before Image, so an object carrying both has only its text coloured.
void SetColor(GameObject* o, engine::Color c) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::Text>()) t->setColor(c);
    else if (auto* i = o->getComponent<engine::Image>()) i->setColor(c);
}

// Reads a table without trusting the index: a negative or too large one gives T{}, which is 0 for
// int and an empty string for std::string. An artifact with no saved level thus reads as level 0.
template <class T>
T ValueAt(const std::vector<T>& v, int i) {
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : T{};
}

const engine::Color kDim(1, 1, 1, 0.5f);
const engine::Color kFull(1, 1, 1, 1);

}  // namespace

// Finds the row of the set chosen by M_ArtifactEquipNum. Slot 0 of a row is not used, so sixteen
// artifacts sit in slots 1 to 16 and a row needs at least 17 entries; a shorter row or a bad set
// number gives null. The pointer leads into the Singleton's own table, so writes through it change
// the set itself, and resizing that table would invalidate it.
std::vector<int>* MainScene::TowerSetInUse() const {
    Singleton* s = Singleton::instance;
    if (!s || s->M_ArtifactEquipNum < 0 || size_t(s->M_ArtifactEquipNum) >= s->M_ArtifactSelectNumber.size()) return nullptr;
    std::vector<int>& row = s->M_ArtifactSelectNumber[size_t(s->M_ArtifactEquipNum)];
    return row.size() > size_t(kTowerSetSize) ? &row : nullptr;
}

// An empty slot holds 0, so id 0 is refused before the search; otherwise every set with a gap
// would seem to hold it. The range starts at begin() + 1 to pass over the unused slot 0.
bool MainScene::TowerSetHolds(int id) const {
    const std::vector<int>* set = TowerSetInUse();
    return set && id != 0 && std::find(set->begin() + 1, set->begin() + 1 + kTowerSetSize, id) != set->begin() + 1 + kTowerSetSize;
}

// The page is the root's first child. Opening and closing toggles this child and leaves the root
// active.
GameObject* MainScene::TowerPage() const { return FirstChild(InfiniteTowerStageBackRoot); }

// Looks up the page's objects once, keeps the ones needed later in members and wires the buttons.
// The objects must exist by then, since the lookups go by name and path. Renaming or moving one in
// the page data breaks its lookup here.
void MainScene::InfiniteTowerMake() {
    engine::World& w = world();
    Singleton* s = Singleton::instance;
    TowerAritfactTextCountColor_Red = "<color=#FA7A72>";
    TowerAritfactTextCountColor_Blue = "<color=#AEF2FF>";
    // The button is sought under the home page first, and in the whole world only if that gives
    // nothing.
    InfiniteTowerStageButton = StageSelectBack ? StageSelectBack->findChild("InfiniteTowerStageButton") : nullptr;
    if (!InfiniteTowerStageButton) InfiniteTowerStageButton = w.find("InfiniteTowerStageButton");
    OnClick(InfiniteTowerStageButton, [this] { InfiniteTowerButtonTouch(); });
    InfiniteTowerStageBackRoot = w.find("InfiniteTowerStageBackRoot");
    GameObject* page = TowerPage();
    OnClick(Find(page, "BackButton/BackButton"), [this] { InfiniteTowerBackButtonTouch(); });
    TowerPlayButton = page ? page->findChild("PlayButton") : nullptr;
    OnClick(TowerPlayButton, [this] { InfiniteTowerPlayButtonTouch(); });
    GameObject* editor = page ? page->findChild("TowerArtifactSelectBack") : nullptr;
    TowerCellContent = Find(editor, "Scroll View/Viewport/TowerCellContent");
    TowerArtifactInfoVeiwBack = Find(editor, "TowerArtifactInfoVeiwBack");
    OnClick(Find(TowerArtifactInfoVeiwBack, "InfoViewBackImage/ArtifactInfoCloseButton"),
            [this] { TowerArtifactInfoVeiwCloseButtonTouch(); });
    // Pictures are stored by id - 1: artifact 7 is at index 6 and loads "ArtifactImage7". The
    // table stops at 40 entries; for a higher id or an empty entry, TowerArtifactViewCode sets the
    // picture by its path instead.
    ArtifactImageSprite.assign(40, nullptr);
    for (int id = 1; s && id <= s->AllArtifactNumber && id <= int(ArtifactImageSprite.size()); ++id)
        ArtifactImageSprite[size_t(id - 1)] = engine::Resources::sprite("1Character/ArtifactImage_2d/ArtifactImage" + std::to_string(id));
    // This path holds only until the first cell tap, which moves the object under the tapped cell.
    // Later code must use the member and not repeat the lookup.
    TowerArtifactUseInfoRoot = Find(editor, "Scroll View/TowerArtifactUseInfoRoot");
    OnClick(Find(TowerArtifactUseInfoRoot, "ArtifactUseButton"), [this] { TowerArtifactUseButtonTouch(TowerArtifactUseInfoRoot); });
    OnClick(Find(TowerArtifactUseInfoRoot, "ArtifactDelButton"), [this] { TowerArtifactDelButtonTouch(TowerArtifactUseInfoRoot); });
    SelectCountText = page ? page->findChild("SelectCountText") : nullptr;
    SetText(SelectCountText, "0/" + std::to_string(kTowerSetSize));
    TowerTabs = FirstChild(page ? page->findChild("TapMenu_1") : nullptr);
    // The index is captured by value, so each tab keeps its own set number, 0 to 2.
    for (int i = 0; i < 3; ++i) OnClick(Child(TowerTabs, size_t(i)), [this, i] { TowerArtifactSelectSaveTapBarTouch(i); });
    GameObject* stamina = page ? page->findChild("InfiniteTowerStaminaViewRoot") : nullptr;
    TowerStText = stamina ? stamina->findChild("StText") : nullptr;
    TowerStTimeText = stamina ? stamina->findChild("StTimeText") : nullptr;
    SetText(TowerStText, "");
    SetText(TowerStTimeText, "");
    OnClick(Find(stamina, "StPlusButton"), [this] { TowerStaminaPlusButtonTouch(); });
    if (GameObject* floor = Find(page, "TopBack/CText"); floor && s)
        engine::LocalizedText::ensure(*floor).setParameter("TAG", std::to_string(s->M_TowerStageCount));
    OnClick(Find(page, "TowerRewardViewButton"), [this] { TowerRewardViewButtonTouch(); });
    TowerRewardRoot = w.find("TowerRewardRoot");
    OnClick(Find(FirstChild(TowerRewardRoot), "CloseButton"), [this] { TowerRewardViewCloseTouch(); });
    // Comes after the home button has been looked up, because the lock is drawn on that button.
    TowerStagePlayLimitViewCode();
}

// The tower opens once sixteen artifacts are owned. Until then the button does not react, and the
// shade, lock and note lie over it.
void MainScene::TowerStagePlayLimitViewCode() {
    Singleton* s = Singleton::instance;
    if (!s || !InfiniteTowerStageButton) return;
    const bool open = s->HaveArtifactNumber >= kTowerSetSize;
    if (auto* b = InfiniteTowerStageButton->getComponent<engine::Button>()) b->setInteractable(open);
    for (const char* name : {"Lock", "AText", "backImage"}) Show(InfiniteTowerStageButton->findChild(name), !open);
    // The note's numbers are filled in only while it is visible: with 9 artifacts owned, TAG1 is
    // "9" and TAG2 is "16".
    if (!open)
        if (GameObject* note = InfiniteTowerStageButton->findChild("AText"))
            engine::LocalizedText::ensure(*note).setParameters(
                {{"TAG1", std::to_string(s->HaveArtifactNumber)}, {"TAG2", std::to_string(kTowerSetSize)}});
}

void MainScene::InfiniteTowerButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_InfiniteTower;
    s->ButtonSoundSFX();
    InfiniteTowerButtonTouchCode();
    StaminaTimeCode();
}

void MainScene::InfiniteTowerBackButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Home;
    s->ButtonSoundSFX();
    Show(TowerPage(), false);
}

// Shows the page and rebuilds it from the saved data. It runs when the page opens and again when
// another set is chosen, so everything it draws has to be reset first.
void MainScene::InfiniteTowerButtonTouchCode() {
    Singleton* s = Singleton::instance;
    GameObject* page = TowerPage();
    if (!s || !page) return;
    Show(page, true);
    // One cell per owned artifact; cells are made as the collection grows and never removed.
    while (TowerCellContent && int(TowerCellContent->childCount()) < s->HaveArtifactNumber) {
        GameObject* cell = engine::Resources::instantiate(world(), "ETC/TowerAritfactCell", TowerCellContent);
        if (!cell) break;
        // The handler holds a weak reference, so a tap does nothing if the cell no longer exists.
        const engine::Weak<GameObject> ref(cell);
        OnClick(Find(cell, "ArtifactCellBack/ArtifactCell"), [this, ref] {
            if (GameObject* c = ref.get()) TowerArtifactCellButtonTouch(c);
        });
    }
    // The info view and the buttons on the last tapped cell are closed before the cells are dealt
    // out again, since a cell may show another artifact afterwards.
    TowerArtifactInfoVeiwCloseButtonTouch();
    // The loop below only switches set marks on, so marks left from the previous set must be
    // cleared first.
    for (size_t i = 0; TowerCellContent && i < TowerCellContent->childCount(); ++i)
        Show(Find(TowerCellContent->child(i), "SelectView/SelectedImage1"), false);
    // The count is not stored with the set; it starts from zero and grows with each cell marked
    // below.
    TowerArtifactSelectCount = 0;

    // Best grades first, then by id.
    size_t c = 0;
    // One pass over the ids per grade gives the order without sorting. With ids 1, 2 and 3 of
    // grades 4, 5 and 5, the cells show 2, 3, 1. A grade outside 1 to 5 gets no cell.
    for (int grade = 5; grade >= 1; --grade) {
        for (int id = 1; id <= s->AllArtifactNumber; ++id) {
            if (!ValueAt(s->ArtifactHaveCheck, id) || size_t(id) >= s->ArtifactDataList.size()) continue;
            if (s->ArtifactDataList[size_t(id)].등급 != grade) continue;
            // The index moves on for each owned artifact that matches, even when there is no cell
            // for it.
            GameObject* cell = Child(TowerCellContent, c++);
            if (!cell) continue;
            TowerArtifactViewCode(cell->findChild("ArtifactCellBack"), id, id - 1);
            // The tap handler reads the artifact from this script, so it must be rewritten
            // whenever the cell changes its artifact.
            if (auto* script = cell->getComponent<TowerArtifactCellScript>()) {
                script->ID = id;
                script->iNum = id - 1;
            }
            if (TowerSetHolds(id)) {
                Show(Find(cell, "SelectView/SelectedImage1"), true);
                ++TowerArtifactSelectCount;
            }
        }
    }
    TowerArtifactSelectSaveTapBarColorCode(3, s->M_ArtifactEquipNum, TowerTabs);
    TowerCountView();
}

// Redraws what depends on the set's size. Below sixteen the play button keeps its "not" shade; a
// set of 12 reads "12/16" in the colour starting with #FA7A72, a full one in the other. Those
// strings only open the colour tag, so it is closed here.
void MainScene::TowerCountView() {
    const std::string count = std::to_string(TowerArtifactSelectCount) + "/" + std::to_string(kTowerSetSize);
    const bool full = TowerArtifactSelectCount >= kTowerSetSize;
    Show(TowerPlayButton ? TowerPlayButton->findChild("not") : nullptr, !full);
    SetText(SelectCountText, (full ? TowerAritfactTextCountColor_Blue : TowerAritfactTextCountColor_Red) + count + "</color>");
}

// Fills one artifact card. The list cells and the info view share the same child names, so both
// are drawn through here. An id outside the artifact table leaves the card as it was.
void MainScene::TowerArtifactViewCode(GameObject* card, int id, int iNum) {
    Singleton* s = Singleton::instance;
    if (!s || !card || id < 1 || size_t(id) >= s->ArtifactDataList.size()) return;
    const ArtifactInfoData& row = s->ArtifactDataList[size_t(id)];
    // Grades count from 1 and the colour tables from 0, so grade 5 reads index 4. Clamping sends a
    // grade of 0 to index 0 and one of 7 to index 4.
    const size_t g = size_t(std::clamp(row.등급, 1, 5) - 1);
    SetTerm(Find(card, "ArtifactCell/NameText"), "ArtifactName" + std::to_string(id));
    SetTerm(Find(card, "TierBack/TierText"), ValueAt(s->LocalizationKey_Tier, int(g)));
    SetColor(card->findChild("CellBackImage"), ValueAt(s->HeroTierColor, int(g)));
    SetColor(card->findChild("TierBack"), ValueAt(s->HeroTierColor_H, int(g)));
    if (GameObject* picture = FirstChild(card->findChild("ArtifactImage")))
        if (auto* image = picture->getComponent<engine::Image>()) {
            if (iNum >= 0 && size_t(iNum) < ArtifactImageSprite.size() && ArtifactImageSprite[size_t(iNum)])
                image->setSprite(ArtifactImageSprite[size_t(iNum)]);
            else
                image->setSprite("1Character/ArtifactImage_2d/ArtifactImage" + std::to_string(id));
        }
    const int level = ValueAt(s->ArtifactData_Save_Level, id);
    const int have = ValueAt(s->ArtifactData_Save_HaveNumber, id);
    // The number needed is looked up by the current level, so it changes with each upgrade.
    const int need = ValueAt(s->ArtifactUpgradeNeedNum, level);
    GameObject* counts = card->findChild("HaveNumberBack");
    SetText(Find(counts, "LevelBack/LevelText"), std::to_string(level));
    GameObject* fill = Find(counts, "FillAmount");
    auto setFill = [fill](float f) {
        if (auto* image = fill ? fill->getComponent<engine::Image>() : nullptr) image->setFillAmount(f);
    };
    // At the top level there is no next upgrade to count towards: the label says so, the bar is
    // full, and the return skips the have/need text below.
    if (level >= kArtifactMaxLevel) {
        SetTerm(Find(counts, "HaveNumberText"), "MaxLevel");
        Show(Find(counts, "UpgradeArrowImage"), false);
        Show(Child(fill, 1), false);
        setFill(1);
        return;
    }
    if (GameObject* t = Find(counts, "HaveNumberText")) {
        // A label that showed "MaxLevel" on another artifact gets its number back.
        if (auto* term = t->getComponent<engine::LocalizedText>()) term->setTerm("");
        SetText(t, std::to_string(have) + "/" + std::to_string(need));
    }
    // Undoes the hiding done for a top-level artifact, since the info view's card is reused for
    // whichever artifact is tapped.
    Show(Child(fill, 1), true);
    // The check avoids dividing by zero when the table has no number for this level. Having 3 of 4
    // fills 0.75 of the bar; more copies than needed give a value above 1, passed on as it is.
    setFill(need > 0 ? float(have) / float(need) : 0);
}

// `use` counts from 0 while the tab shows the number from 1, so set 0 is the tab labelled "1".
// Every tab is redrawn, which also removes the focus from the one used before.
void MainScene::TowerArtifactSelectSaveTapBarColorCode(int count, int use, GameObject* tabs) {
    for (int i = 0; i < count; ++i) {
        GameObject* tab = Child(tabs, size_t(i));
        if (!tab) continue;
        SetText(tab->findChild("NText"), std::string(i == use ? "<color=#FFFFFF>" : "<color=#4AACF7>") + std::to_string(i + 1) + "</color>");
        Show(tab->findChild("Focus"), i == use);
    }
}

// Hides the same child, given by its path, in every cell, including cells that have no artifact
// yet.
void MainScene::TowerCellsHide(const char* path) {
    for (size_t i = 0; TowerCellContent && i < TowerCellContent->childCount(); ++i) Show(Find(TowerCellContent->child(i), path), false);
}

// Opens the info view for the tapped cell and offers the one action that fits it. The id is kept
// in TowerAritfactSelectID, which the use and remove buttons read afterwards.
void MainScene::TowerArtifactCellButtonTouch(GameObject* cell) {
    Singleton* s = Singleton::instance;
    auto* script = cell ? cell->getComponent<TowerArtifactCellScript>() : nullptr;
    if (!s || !script) return;
    s->ButtonSoundSFX();
    TowerAritfactSelectID = script->ID;
    TowerAritfactSelectiNum = script->iNum;
    GameObject* view = Find(TowerArtifactInfoVeiwBack, "InfoViewBackImage");
    Show(view, true);
    Show(Find(TowerPage(), "TowerEffect_SoftPortalPurple"), false);
    TowerArtifactViewCode(Find(view, "ArtifactCellPos"), script->ID, script->iNum);
    TowerArtifactEffectsView(Find(view, "ArtifactStatRoot"), script->ID);

    // All highlights go off before this cell's goes on, so at most one cell is highlighted.
    TowerCellsHide("SelectImage");
    // One set of buttons serves the whole list and moves under the tapped cell, slightly above its
    // middle. The use and remove handlers rely on this parent to find the cell again. Cells are
    // never removed by this page, so the buttons are not lost with one.
    if (TowerArtifactUseInfoRoot) {
        TowerArtifactUseInfoRoot->setParent(cell, false);
        TowerArtifactUseInfoRoot->setLocalPosition({0, 50, 0});
    }
    Show(cell->findChild("SelectImage"), true);
    // Exactly one of the three buttons shows: remove if the artifact is in the set, the "full"
    // notice if it is not and sixteen are chosen, use otherwise.
    const bool held = TowerSetHolds(script->ID);
    const bool full = !held && TowerArtifactSelectCount >= kTowerSetSize;
    Show(Find(TowerArtifactUseInfoRoot, "ArtifactDelButton"), held);
    Show(Find(TowerArtifactUseInfoRoot, "ArtifactFullButton"), full);
    Show(Find(TowerArtifactUseInfoRoot, "ArtifactUseButton"), !held && !full);
}

// Writes the effect lines of one artifact. Child 0 of the grid is the main effect, and children 1
// to 3 are the effects that open at certain levels.
void MainScene::TowerArtifactEffectsView(GameObject* stats, int id) {
    Singleton* s = Singleton::instance;
    GameObject* grid = Find(FirstChild(stats), "ArtifactExpGrid");
    if (!s || !grid || id < 1 || size_t(id) >= s->ArtifactDataList.size()) return;
    const ArtifactInfoData& row = s->ArtifactDataList[size_t(id)];
    const int level = ValueAt(s->ArtifactData_Save_Level, id);
    if (GameObject* main = Child(grid, 0)) {
        if (GameObject* t = main->findChild("ExpText")) {
            auto& term = engine::LocalizedText::ensure(*t);
            term.setTerm("ArtifactEffect" + std::to_string(row.번역키));
            // Level 1 gives 기본값 alone and each further level adds 성장값: with 10 and 2, level 5
            // shows 10 + 2 * 4 = 18.
            term.setParameter("TAG1", engine::text::formatGeneral(row.기본값 + row.성장값 * float(level - 1)));
        }
    }
    for (int r = 1; r <= s->ArtifactLevelEffectAllCount && r < 4; ++r) {
        GameObject* line = Child(grid, size_t(r));
        if (!line) continue;
        Show(line, true);
        GameObject* t = line->findChild("ExpText");
        // Each line starts dimmed and gets full colour only if the level has been reached.
        SetColor(t, kDim);
        if (t) {
            auto& term = engine::LocalizedText::ensure(*t);
            term.setTerm("ArtifactEffect" + std::to_string(row.레벨번역키[size_t(r)]));
            term.setParameter("TAG1", engine::text::formatGeneral(row.LevelValue[size_t(r)]));
        }
        // An effect with no entry in the table reads 0 and so counts as open for any level from 0
        // up.
        const int opens = ValueAt(s->ArtifactLevelEffectNum, r);
        if (level < opens) {
            Show(FirstChild(line->findChild("ActiveImage")), false);
            // The note is read into the effect's own line.
            GameObject* open = line->findChild("ExpOpenText");
            if (open) {
                auto& term = engine::LocalizedText::ensure(*open);
                term.setTerm("ArtifactLevelEffectOpen");
                term.setParameter("TAG1", std::to_string(opens));
            }
            auto* text = t ? t->getComponent<engine::Text>() : nullptr;
            auto* openText = open ? open->getComponent<engine::Text>() : nullptr;
            // The note's own object serves only as a source: its term and number are set first,
            // then its text is read and joined to the effect with a space.
            if (text && openText) text->setText(text->text() + " " + openText->text());
        } else {
            Show(FirstChild(line->findChild("ActiveImage")), true);
            SetColor(t, kFull);
        }
    }
    SetColor(Find(Child(grid, 0), "ExpText"), kFull);
}

// Puts the chosen artifact into the first free slot of the set in use. A full set, a missing one
// or an artifact already in it changes nothing and saves nothing, but the editor still closes.
void MainScene::TowerArtifactUseButtonTouch(GameObject* parent) {
    Singleton* s = Singleton::instance;
    std::vector<int>* set = TowerSetInUse();
    if (!s) return;
    s->PlaySFX(s->SoundName_SFX.size() > 88 ? s->SoundName_SFX[88] : "", s->SFXVolume * eSound_카드장착_Value, false, 1);
    // Searching for 0 finds the first empty slot. Without a set the iterator stays unassigned, so
    // the condition below has to test `set` before comparing it.
    auto slot = set ? std::find(set->begin() + 1, set->begin() + 1 + kTowerSetSize, 0) : std::vector<int>::iterator();
    if (set && slot != set->begin() + 1 + kTowerSetSize && !TowerSetHolds(TowerAritfactSelectID)) {
        *slot = TowerAritfactSelectID;
        // `parent` is the shared button root, which was moved under the tapped cell, so its own
        // parent is that cell.
        GameObject* cell = parent ? parent->parent() : nullptr;
        Show(cell ? cell->findChild("SelectImage") : nullptr, false);
        Show(Find(cell, "SelectView/SelectedImage1"), true);
        Show(Find(parent, "ArtifactUseButton"), false);
        // Kept in step with the slot just filled; the counter text and the play button's shade are
        // drawn from it.
        ++TowerArtifactSelectCount;
        s->SaveKey(s->M_ArtifactSelectNumber_Key);
    }
    TowerEditorClose();
}

// Takes the chosen artifact out by writing 0 into its slot without moving the others. Slots 5, 9,
// 7 become 5, 0, 7 when 9 is removed, and the next artifact added goes into that gap.
void MainScene::TowerArtifactDelButtonTouch(GameObject* parent) {
    Singleton* s = Singleton::instance;
    std::vector<int>* set = TowerSetInUse();
    if (!s) return;
    s->PlaySFX(s->SoundName_SFX.size() > 88 ? s->SoundName_SFX[88] : "", s->SFXVolume * eSound_카드장착_Value, false, 1);
    // Id 0 is excluded because a search for it would stop at an empty slot and count as a removal.
    auto slot = set && TowerAritfactSelectID != 0
                    ? std::find(set->begin() + 1, set->begin() + 1 + kTowerSetSize, TowerAritfactSelectID)
                    : std::vector<int>::iterator();
    if (set && TowerAritfactSelectID != 0 && slot != set->begin() + 1 + kTowerSetSize) {
        *slot = 0;
        GameObject* cell = parent ? parent->parent() : nullptr;
        Show(cell ? cell->findChild("SelectImage") : nullptr, false);
        Show(Find(cell, "SelectView/SelectedImage1"), false);
        Show(Find(parent, "ArtifactDelButton"), false);
        --TowerArtifactSelectCount;
        s->SaveKey(s->M_ArtifactSelectNumber_Key);
    }
    TowerEditorClose();
}

// Ends an edit. The count is redrawn first, then the info view gives its place back to the portal
// and the highlight goes. The set marks stay, since the caller has already updated the one that
// changed.
void MainScene::TowerEditorClose() {
    TowerCountView();
    Show(Find(TowerArtifactInfoVeiwBack, "InfoViewBackImage"), false);
    Show(Find(TowerPage(), "TowerEffect_SoftPortalPurple"), true);
    TowerCellsHide("SelectImage");
}

// Closes the info view without an edit, so the count is left alone. All three buttons are hidden
// here, because it is not known which one was showing.
void MainScene::TowerArtifactInfoVeiwCloseButtonTouch() {
    Show(Find(TowerArtifactInfoVeiwBack, "InfoViewBackImage"), false);
    for (const char* name : {"ArtifactUseButton", "ArtifactDelButton", "ArtifactFullButton"})
        Show(Find(TowerArtifactUseInfoRoot, name), false);
    Show(Find(TowerPage(), "TowerEffect_SoftPortalPurple"), true);
    TowerCellsHide("SelectImage");
}

// Switches to another saved set. The number must be stored before the page is rebuilt, because
// TowerSetInUse reads it to decide which cells to mark and count.
void MainScene::TowerArtifactSelectSaveTapBarTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s || num < 0 || num > 2) return;
    s->ButtonSoundSFX();
    s->M_ArtifactEquipNum = num;
    s->SaveKey(s->M_ArtifactEquipNum_Key);
    for (const char* name : {"ArtifactUseButton", "ArtifactDelButton", "ArtifactFullButton"})
        Show(Find(TowerArtifactUseInfoRoot, name), false);
    Show(Find(TowerArtifactInfoVeiwBack, "InfoViewBackImage"), false);
    Show(Find(TowerPage(), "TowerEffect_SoftPortalPurple"), true);
    TowerCellsHide("SelectView/SelectedImage1");
    TowerCellsHide("SelectImage");
    InfiniteTowerButtonTouchCode();
}
