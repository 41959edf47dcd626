// The tower's artifact pick. The tower ignores the equipped preset: after each of waves 1 to 8
// the countdown stops and three artifacts of the tower set not picked yet are offered; the one
// taken joins the run's picks, the effect table is built anew from all of them, and every hero
// takes the new values. The picks show as a row of pictures and, on demand, as a list of cards.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "core/tables/ArtifactEffectState.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// BuildOffer makes three cells and M_StageMake binds three buttons, both with a literal 3, so a
// change here has to be made there too. The value also bounds the index into M_ArtifactRandNumber
// and M_ArtifactRandID.
constexpr int kOfferCells = 3;
// The same length as the 0.5 s that ArtifactSelectButtonTouch gives its delay routine, so the
// fade-out has about finished when that routine hides the panels. Change the two together.
constexpr float kOfferFade = 0.5f;

void Show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void SetTerm(GameObject* o, const std::string& term, const std::map<std::string, std::string>& params = {}) {
    if (!o) return;
    auto& l = engine::LocalizedText::ensure(*o);
    l.setParameters(params);
    l.setTerm(term);
}

void SetColor(GameObject* o, engine::Color c) {
    if (auto* g = o ? o->getComponent<engine::Graphic>() : nullptr) g->setColor(c);
}

// Gives null for a missing grid or an index outside its children; Show accepts that null, and the
// other callers test for it before they use the cell.
GameObject* Cell(GameObject* grid, int c) {
    return grid && c >= 0 && static_cast<size_t>(c) < grid->childCount() ? grid->child(static_cast<size_t>(c)) : nullptr;
}

// Ends a fade still running on the same group before starting the next. Otherwise a fade-in and a
// fade-out could both write the alpha in the same frames.
void FadeGroup(engine::World& w, GameObject* group, float to) {
    auto* cg = group ? group->getComponent<engine::CanvasGroup>() : nullptr;
    if (!cg) return;
    auto& tweens = w.service<engine::TweenRunner>();
    tweens.killTarget(cg);
    tweens.tweenFloat(cg, [cg] { return cg->alpha(); }, [cg](float a) { cg->setAlpha(a); }, to, kOfferFade);
}

}  // namespace

// Looks the part up afresh at each call, under child 0 of MStageRoot. The result is null when the
// root, the panel or the path is missing, so callers check it or hand it to a helper that does.
GameObject* GameScene::TowerPickPart(const char* path) const {
    GameObject* panel = MStageRoot && MStageRoot->childCount() > 0 ? MStageRoot->child(0) : nullptr;
    return panel ? panel->find(path) : nullptr;
}

// Returns positions in the equipped set, not artifact ids. A set holding 5, 5, 0, 8 in positions 1
// to 4 gives 1 and 4: the second 5 is a repeat and 0 is no artifact. Repeats have to go because
// the taken mark is kept per slot; with both 5s listed, taking one would leave the other on offer.
// An equip row outside the table gives an empty list.
std::vector<int> GameScene::TowerArtifactSlots() const {
    const Singleton& s = S();
    std::vector<int> slots;
    const int row = s.M_ArtifactEquipNum;
    if (row < 0 || static_cast<size_t>(row) >= s.M_ArtifactSelectNumber.size()) return slots;
    const auto& set = s.M_ArtifactSelectNumber[static_cast<size_t>(row)];
    std::vector<int> seen;
    // Slots count from 1. The loop stops at the shortest of the three limits, so a slot it returns
    // can index both the set and M_SelectArtifactCheck without another check.
    for (int k = 1; k <= M_AllArtifactCount && static_cast<size_t>(k) < set.size() &&
                    static_cast<size_t>(k) < M_SelectArtifactCheck.size();
         ++k) {
        const int id = set[static_cast<size_t>(k)];
        if (id <= 0 || static_cast<size_t>(id) >= s.ArtifactDataList.size()) continue;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        slots.push_back(k);
    }
    return slots;
}

// Opens an offer unless one is open already or the stage has ended. It draws from the slots not
// yet taken, stores the drawn slots and ids per cell for the later touch, and leaves the offer
// open until ArtifactSelectButtonTouch_Delay closes it.
void GameScene::ArtifactSelectPopup() {
    if (ArtifactSelectTimeCheck || StageEndCheck || GameOverCheck) return;
    const Singleton& s = S();
    std::vector<int> open;
    for (int k : TowerArtifactSlots())
        if (!M_SelectArtifactCheck[static_cast<size_t>(k)]) open.push_back(k);
    const int remaining = static_cast<int>(open.size());
    // Has to come before anything is hidden or flagged: with no card to take, nothing would clear
    // ArtifactSelectTimeCheck or bring the wave button back.
    if (remaining == 0) {
        engine::logInfo("artifact", "고를 아티팩트가 남지 않아 선택 창을 열지 않음");
        return;
    }
    engine::World& w = world();
    // The cover stays up for the first second. ArtifactSelectButtonTouch also reads its active
    // state, so a touch that gets through in that second is still refused.
    Show(TowerPickPart("TouchX"), true);
    startRoutine(ArtifactSelectPopupTouchDelay(1));
    // Stays true until the pick has been recorded, half a second after the touch. While it is set,
    // a further call to this method returns at once, which keeps the stored offer from being
    // overwritten.
    ArtifactSelectTimeCheck = true;
    Show(WaveStartButton, false);
    for (GameObject* badge : HeroGradeList) Show(badge, false);
    Show(DamageViewRoot, false);
    SoundSFX_Make(0, eSound_아티팩트증강, 0.8f, false, 1);

    GameObject* grid = TowerPickPart("CanvasGroup/ArtifactSelectBack/Grid");
    Show(TowerPickPart("CanvasGroup/ArtifactSelectBack"), true);
    Show(TowerPickPart("CanvasGroup/ArtifactViewBack"), true);
    for (int c = 0; c < kOfferCells; ++c)
        if (GameObject* cell = Cell(grid, c)) Show(cell->find("Effect/ViewEffect"), true);
    // The alpha is set to 0 first, so the offer fades in from nothing whatever value the last fade
    // left.
    if (GameObject* group = TowerPickPart("CanvasGroup")) {
        if (auto* cg = group->getComponent<engine::CanvasGroup>()) cg->setAlpha(0);
        FadeGroup(w, group, 1);
    }

    // Numbers 1..remaining stand for the open slots in set order; the cells show the drawn ones
    // in that order too, not in the order drawn.
    const std::vector<int> drawn = GetRandomInt(kOfferCells, 1, remaining);
    // Holds the drawn numbers, which are 1-based places in the open list and not slots or ids.
    // Clearing it first leaves 0 in the places a short draw does not fill.
    ArtifactRandSelect.fill(0);
    for (size_t i = 0; i < drawn.size() && i < ArtifactRandSelect.size(); ++i) ArtifactRandSelect[i] = drawn[i];
    int c = 0;
    // With open slots 2, 5, 7, 9 and a draw of 4, 1, 3, the loop meets places 1, 3 and 4 in turn,
    // so the cells show slots 2, 7 and 9.
    for (int j = 1; j <= remaining && c < kOfferCells; ++j) {
        if (std::find(drawn.begin(), drawn.end(), j) == drawn.end()) continue;
        const int slot = open[static_cast<size_t>(j - 1)];
        // Needs no bounds check: a slot in the open list came from TowerArtifactSlots, which has
        // already checked the equip row, the slot and the id.
        const int id = s.M_ArtifactSelectNumber[static_cast<size_t>(s.M_ArtifactEquipNum)][static_cast<size_t>(slot)];
        M_ArtifactRandNumber[static_cast<size_t>(c)] = slot;
        M_ArtifactRandID[static_cast<size_t>(c)] = id;
        if (GameObject* cell = Cell(grid, c)) {
            Show(cell, true);
            ArtifactViewCode(cell, id);
        }
        ++c;
    }
    // Fewer than three left: the empty cells stay out of sight and cannot be taken.
    for (; c < kOfferCells; ++c) {
        M_ArtifactRandNumber[static_cast<size_t>(c)] = 0;
        // An id of 0 is what makes ArtifactSelectButtonTouch turn the cell away.
        M_ArtifactRandID[static_cast<size_t>(c)] = 0;
        Show(Cell(grid, c), false);
    }
}

// Lowers the cover once the opening second is over. A pick is refused while the cover is up, so
// this routine has finished before a pick raises the cover again.
engine::Routine GameScene::ArtifactSelectPopupTouchDelay(float time) {
    co_await engine::wait::seconds(time);
    Show(TowerPickPart("TouchX"), false);
}

// Fills one card, either an offer cell or an entry of the chosen list; both are built by
// BuildArtifactCard and so have the same child names. An id outside the artifact table leaves the
// card as it was.
void GameScene::ArtifactViewCode(GameObject* cell, int idcount) {
    Singleton& s = S();
    if (!cell || idcount <= 0 || static_cast<size_t>(idcount) >= s.ArtifactDataList.size()) return;
    const ArtifactInfoData& a = s.ArtifactDataList[static_cast<size_t>(idcount)];
    // Grades 1 to 5 become indexes 0 to 4, and a grade outside that range takes the nearest end: 0
    // gives index 0, 7 gives index 4. Each colour or name list is still checked for length before
    // use.
    const size_t grade = static_cast<size_t>(std::clamp(a.등급, 1, 5) - 1);
    GameObject* card = cell->findChild("ArtifactCell");
    if (card) {
        SetTerm(card->findChild("NameText"), "ArtifactName" + std::to_string(idcount));
        if (grade < s.LocalizationKey_Tier.size()) SetTerm(card->find("TierBack/TierText"), s.LocalizationKey_Tier[grade]);
        if (grade < s.HeroTierColor.size()) SetColor(card->findChild("CellBackImage"), s.HeroTierColor[grade]);
        if (grade < s.HeroTierColor_H.size()) SetColor(card->findChild("TierBack"), s.HeroTierColor_H[grade]);
        GameObject* picture = card->findChild("ArtifactImage");
        // The sprite goes on the first child of ArtifactImage, which itself is only the holder.
        if (auto* image = picture && picture->childCount() > 0 ? picture->child(0)->getComponent<engine::Image>() : nullptr)
            if (static_cast<size_t>(idcount) < ArtifactImageSprite.size())
                image->setSprite(ArtifactImageSprite[static_cast<size_t>(idcount)]);
    }
    GameObject* stats = cell->findChild("ArtifactStatRoot");
    GameObject* grid = stats && stats->childCount() > 0 ? stats->child(0)->findChild("ArtifactExpGrid") : nullptr;
    // Row 0 is the main effect and rows 1 to 3 are the level effects, so fewer than four rows
    // cannot be filled. The name, grade and picture have been set by this point and stay.
    if (!grid || grid->childCount() < 4) return;
    GameObject* main = grid->child(0)->findChild("ExpText");
    // The main effect's number is worked out by ArtifactValueCal, while the level rows below show
    // LevelValue straight from the table.
    SetTerm(main, "ArtifactEffect" + std::to_string(a.레벨번역키[0]),
            {{"TAG1", engine::text::formatGeneral(ArtifactValueCal(idcount))}});
    for (int row = 1; row <= 3; ++row) {
        SetColor(grid->child(static_cast<size_t>(row))->findChild("ExpText"), LevelEffectColor_Black);
        ArtifactLevelEffectViewCode(row, a.레벨번역키[static_cast<size_t>(row)], a.LevelValue[static_cast<size_t>(row)], grid,
                                    idcount);
    }
    SetColor(main, LevelEffectColor_White);
}

// Shows one level effect as active or still locked, by comparing the artifact's saved level with
// the level that opens row i. The row is switched on here because BuildArtifactCard creates the
// level rows hidden.
void GameScene::ArtifactLevelEffectViewCode(int i, int levelLocalNum, float lvValue, GameObject* grid,
                                            int selectArtifactNum) {
    Singleton& s = S();
    GameObject* row = grid && i >= 0 && static_cast<size_t>(i) < grid->childCount() ? grid->child(static_cast<size_t>(i)) : nullptr;
    if (!row) return;
    row->setActive(true);
    GameObject* text = row->findChild("ExpText");
    const std::string term = "ArtifactEffect" + std::to_string(levelLocalNum);
    const std::map<std::string, std::string> value = {{"TAG1", engine::text::formatGeneral(lvValue)}};
    SetTerm(text, term, value);
    // An artifact with no saved level counts as level 1.
    const int level = selectArtifactNum >= 0 && static_cast<size_t>(selectArtifactNum) < s.ArtifactData_Save_Level.size()
                          ? s.ArtifactData_Save_Level[static_cast<size_t>(selectArtifactNum)]
                          : 1;
    // A row with no entry in the list gets 0, so it shows as active for any level from 0 up.
    const int unlock = static_cast<size_t>(i) < s.ArtifactLevelEffectNum.size() ? s.ArtifactLevelEffectNum[static_cast<size_t>(i)] : 0;
    GameObject* active = row->findChild("ActiveImage");
    GameObject* mark = active && active->childCount() > 0 ? active->child(0) : nullptr;
    // Reaching the level is enough: if a row opens at 20, level 19 is locked and level 20 is
    // active.
    if (level < unlock) {
        Show(mark, false);
        SetColor(text, LevelEffectColor_Black);
        // This label is built hidden and is not shown here; what the player reads is the joined
        // line written into ExpText below.
        GameObject* openText = row->findChild("ExpOpenText");
        SetTerm(openText, "ArtifactLevelEffectOpen", {{"TAG1", std::to_string(unlock)}});
        // The row reads "effect  (opens at level N)" as one line; it keeps that text as it is,
        // so the term is taken off the label.
        auto& loc = world().service<engine::Localization>();
        const std::string line = engine::formatTerm(loc.translate(term), value) + " " +
                                 engine::formatTerm(loc.translate("ArtifactLevelEffectOpen"), {{"TAG1", std::to_string(unlock)}});
        if (text) {
            engine::LocalizedText::ensure(*text).setTerm("");
            if (auto* t = text->getComponent<engine::Text>()) t->setText(line);
        }
    } else {
        Show(mark, true);
        SetColor(text, LevelEffectColor_White);
    }
}

// Starts the taking of cell `num`, the index M_StageMake bound to the button. Only the sound, the
// highlight and the fade happen now; the pick is recorded half a second later by
// ArtifactSelectButtonTouch_Delay.
void GameScene::ArtifactSelectButtonTouch(int num) {
    // Only a shown card of an open offer, once its first second is over and nothing is on its way.
    GameObject* touchX = TowerPickPart("TouchX");
    if (!ArtifactSelectTimeCheck || ArtifactPickTaking || (touchX && touchX->activeSelf())) return;
    if (num < 0 || num >= kOfferCells || M_ArtifactRandID[static_cast<size_t>(num)] <= 0) return;
    // Blocks a second touch during that half second, even if the panel has no TouchX to cover it;
    // without it two routines could each record a pick from one offer.
    ArtifactPickTaking = true;
    startRoutine(ArtifactSelectButtonTouch_Delay(0.5f, num));
    Show(touchX, true);
    SoundSFX_Make(0, eSound_카드업그레이드, 0.25f, false, 1);
    GameObject* grid = TowerPickPart("CanvasGroup/ArtifactSelectBack/Grid");
    for (int c = 0; c < kOfferCells; ++c)
        if (GameObject* cell = Cell(grid, c)) Show(cell->find("Effect/ViewEffect"), false);
    if (GameObject* cell = Cell(grid, num)) Show(cell->find("Effect/SelectEffect"), true);
    FadeGroup(world(), TowerPickPart("CanvasGroup"), 0);
}

// Completes the pick: closes the offer, records the artifact, redraws the row of pictures, adds a
// list card, then rebuilds the effects and the heroes. The cell's id and slot are still those of
// this offer after the wait, because ArtifactSelectPopup refuses to run while
// ArtifactSelectTimeCheck is set.
engine::Routine GameScene::ArtifactSelectButtonTouch_Delay(float time, int num) {
    co_await engine::wait::seconds(time);
    engine::World& w = world();
    if (GameObject* cell = Cell(TowerPickPart("CanvasGroup/ArtifactSelectBack/Grid"), num))
        Show(cell->find("Effect/SelectEffect"), false);
    Show(WaveStartButton, true);
    for (GameObject* badge : HeroGradeList) Show(badge, true);
    Show(DamageViewRoot, true);
    Show(TowerPickPart("CanvasGroup/ArtifactSelectBack"), false);
    Show(TowerPickPart("CanvasGroup/ArtifactViewBack"), false);

    const int id = M_ArtifactRandID[static_cast<size_t>(num)];
    // Picks are stored from index 1, so the first goes to place 1 and the count becomes 1. When
    // the array is full the id is not stored and the count stays.
    if (M_SelectArtifactCount + 1 < static_cast<int>(M_SelectArtifact.size())) {
        M_SelectArtifact[static_cast<size_t>(M_SelectArtifactCount + 1)] = id;
        ++M_SelectArtifactCount;
    }
    const int slot = M_ArtifactRandNumber[static_cast<size_t>(num)];
    if (slot > 0 && static_cast<size_t>(slot) < M_SelectArtifactCheck.size())
        M_SelectArtifactCheck[static_cast<size_t>(slot)] = true;
    // Both flags fall only after the pick is stored and its slot marked, so the next offer already
    // leaves this artifact out.
    ArtifactSelectTimeCheck = false;
    ArtifactPickTaking = false;

    GameObject* picked = TowerPickPart("CanvasGroup/ArtifactViewBack/SelectedArtifactBack");
    GameObject* slots = picked && picked->childCount() > 0 ? picked->child(0) : nullptr;
    // Place p shows pick p + 1, since places count from 0 and picks from 1. The whole row is
    // redrawn each time, and a pick without a place is skipped.
    for (int p = 0; p < M_SelectArtifactCount; ++p) {
        GameObject* place = slots && static_cast<size_t>(p) < slots->childCount() ? slots->child(static_cast<size_t>(p)) : nullptr;
        GameObject* card = place ? place->findChild("ArtifactCell") : nullptr;
        if (!card) continue;
        card->setActive(true);
        const int pid = M_SelectArtifact[static_cast<size_t>(p + 1)];
        GameObject* picture = card->findChild("ArtifactImage");
        if (auto* image = picture && picture->childCount() > 0 ? picture->child(0)->getComponent<engine::Image>() : nullptr)
            if (pid >= 0 && static_cast<size_t>(pid) < ArtifactImageSprite.size())
                image->setSprite(ArtifactImageSprite[static_cast<size_t>(pid)]);
    }
    GameObject* scroll = TowerPickPart("CanvasGroup/ArtifactViewBack/SelectedArtifactViewBack/Scroll View");
    GameObject* content = scroll && scroll->childCount() > 0 && scroll->child(0)->childCount() > 0
                              ? scroll->child(0)->child(0)
                              : nullptr;
    // Only the new pick gets an entry; the cards of earlier picks are still in the list from their
    // own turns.
    if (content && !SelectedArtifactViewTemplate.empty())
        if (GameObject* entry = engine::Resources::instantiate(w, SelectedArtifactViewTemplate, content))
            ArtifactViewCode(entry, id);

    // Has to run before the hero loop, or the heroes would be remade from a table that lacks the
    // new pick.
    ArtifactSelectCode();
    for (HeroInfo* hero : HeroList) {
        if (!hero || !hero->gameObject()) continue;
        hero->HeroMakeInfo(hero->HeroNumber, hero->gameObject(), HeroDataList, StatDataList, ClassUpgradeDataList,
                           ItemDataList);
        // Reads HeroATKRange after HeroMakeInfo, so the range view follows the value the remake
        // left.
        Singleton::HeroATKRangeViewReset(*hero->gameObject(), hero->HeroATKRange);
        ArtifactApply_HeroRotationWeapon(hero);
    }
    Show(TowerPickPart("TouchX"), false);
}

// Builds the table from the whole list of picks instead of adding the last one, so calling it
// again does not count an artifact twice. The table comes first, as the steps after it work from
// the new effects.
void GameScene::ArtifactSelectCode() {
    std::vector<int> ids;
    for (int p = 1; p <= M_SelectArtifactCount && static_cast<size_t>(p) < M_SelectArtifact.size(); ++p)
        ids.push_back(M_SelectArtifact[static_cast<size_t>(p)]);
    ArtifactTableBuild(ids);
    ArtifactHeroRowsRebuild();
    ArtifactTimersStart();
    // Without the effect the counter is hidden. With it, the first call makes the grant and later
    // calls skip both branches, so further picks do not refill relocations already spent.
    if (!ArtifactOn(e영웅위치변경횟수)) {
        Show(Artifact_HeroMove, false);
    } else if (!Artifact_HeroMoveNumFirstCheck) {
        // The relocations come once a run, with the first pick that brings them.
        Artifact_HeroMoveNumFirstCheck = true;
        ArtifactHeroMoveGrant();
    }
    ArtifactApply_Tower10_AddStat();
}

// Restarts a named repeating call. The running one is cancelled first, so a rebuild after a later
// pick does not leave two timers calling the same method.
void GameScene::ArtifactInvokeRepeatCode(const std::string& str, float time1, float time2) {
    if (isInvoking(str)) cancelInvoke(str);
    invokeRepeating(str, time1, time2);
}

// The list and its close button are siblings in the panel, so showing one does not bring the
// other; both have to be switched here and in ArtifactSelectedCloseButtonTouch.
void GameScene::ArtifactSelectedViewButtonTouch() {
    ButtonSound();
    Show(TowerPickPart("CanvasGroup/ArtifactViewBack/SelectedArtifactViewBack"), true);
    Show(TowerPickPart("CanvasGroup/ArtifactViewBack/SelectedArtifactViewButton2"), true);
}

// Only hides the list. Its cards are kept and are there when it is opened again.
void GameScene::ArtifactSelectedCloseButtonTouch() {
    ButtonSound();
    Show(TowerPickPart("CanvasGroup/ArtifactViewBack/SelectedArtifactViewBack"), false);
    Show(TowerPickPart("CanvasGroup/ArtifactViewBack/SelectedArtifactViewButton2"), false);
}
