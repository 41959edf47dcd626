// The artifact info panel: the main effect at the artifact's level, the three level effects that
// open at levels 3, 6 and 10, and the level-up for gold and spare copies with its display.

#include <algorithm>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "lobby/shell/CollectionPage.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using engine::text::formatGeneral;
using collection::kArtifactPage;
using namespace page;

namespace {

// Adds to whatever the text holds at the call, so the term and its parameters have to be set
// first. A null object or one without a Text is passed over.
void Append(GameObject* o, const std::string& tail) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(t->text() + tail);
}

}  // namespace

// Measures the copies held against the need of the current level; callers read 1 or more as enough
// copies for a level-up. Gold is not part of it.
float MainScene::ArtifactUpgradeFillCal(int artifactId) {
    return collection::WholeLevelUps(ArtifactCopiesOf(artifactId), ArtifactNeedOf(ArtifactLevelOf(artifactId)));
}

// Opens the panel and also serves as its redraw after a level-up. Each call sets BackButtonState
// to the info panel, so a caller that wants another state has to set it afterwards.
void MainScene::ArtifactInfoButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_ArtifactPage_ArtifactSelect_Info;
    s->ButtonSoundSFX();
    Show(Child(ArtifactInfoViewRoot, 0), true);
    GameObject* window = Child(Child(ArtifactInfoViewRoot, 0), 0);
    const int a = SelectArtifactNum;
    if (GameObject* card = Find(window, "ArtifactCellPos/ArtifactCell")) {
        ArtifactPicture(card, a);
        ArtifactCellMake_2(card, a, ArtifactGradeIndexOf(a));
    }
    const float q = ArtifactUpgradeFillCal(a);
    const int level = ArtifactLevelOf(a);
    collection::InfoButtons(ArtifactUpgradeAndUseRoot, SelectArtifact_ButtonCheck, q >= 1, level >= ArtifactMaxLevel);
    ArtifactEffectExpView(q);
    ArtifactUpgradePriceColor(a);
    // Artifacts take their gold price from HeroPriceOf, by level; the charge in
    // ArtifactUpgradeButtonTouch uses the same function, so the price shown is the price paid.
    collection::ShowPrice(Child(ArtifactUpgradeAndUseRoot, 0), HeroPriceOf(level));
}

void MainScene::ArtifactInfoCloseButtonTouch() {
    collection::Close(eMain_ArtifactPage_ArtifactSelect, Child(ArtifactInfoViewRoot, 0));
}

// An index of 0 or less, or one past the data list, leaves the rows as they were. The argument q
// is the result of ArtifactUpgradeFillCal and decides whether the gain is previewed.
void MainScene::ArtifactEffectExpView(float q) {
    Singleton* s = Singleton::instance;
    const int a = SelectArtifactNum;
    if (!s || a <= 0 || size_t(a) >= s->ArtifactDataList.size()) return;
    const ArtifactInfoData& row = s->ArtifactDataList[size_t(a)];
    const int level = ArtifactLevelOf(a);
    GameObject* main = Find(Child(ArtifactExpGrid, 0), "ExpText");
    // Level 1 gives the base value alone and each further level adds the growth once: base 10 and
    // growth 2 at level 4 give 10 + 2 * 3 = 16.
    if (engine::LocalizedText* label = SetTerm(main, "ArtifactEffect" + std::to_string(row.번역키)))
        label->setParameter("TAG1", formatGeneral(row.기본값 + row.성장값 * float(level - 1)));
    // Enough copies for a level-up show what it would add, at the last level too.
    if (q >= 1) Append(main, "<color=#00FF00> (+" + formatGeneral(row.성장값) + row.퍼센트 + ")</color>");
    // Counts from 1 because child 0 is the main effect; the term and value arrays of the data row
    // are read with the same index.
    for (int i = 1; i <= 3; ++i) {
        SetColor(Find(Child(ArtifactExpGrid, size_t(i)), "ExpText"), LevelEffectColor_Black);
        ArtifactLevelEffectViewCode(i, row.레벨번역키[size_t(i)], row.LevelValue[size_t(i)]);
    }
    SetColor(main, LevelEffectColor_White);
}

void MainScene::ArtifactLevelEffectViewCode(int i, int termNumber, float value) {
    Singleton* s = Singleton::instance;
    // The clamp keeps a stray index off row 0, the main effect.
    GameObject* row = Child(ArtifactExpGrid, size_t(std::clamp(i, 1, 3)));
    if (!s || !row) return;
    Show(row, true);
    GameObject* text = Find(row, "ExpText");
    if (engine::LocalizedText* label = SetTerm(text, "ArtifactEffect" + std::to_string(termNumber)))
        label->setParameter("TAG1", formatGeneral(value));
    // A threshold missing from the list counts as 0, so its effect is shown as open.
    const int opens = size_t(i) < s->ArtifactLevelEffectNum.size() ? s->ArtifactLevelEffectNum[size_t(i)] : 0;
    GameObject* mark = Child(Find(row, "ActiveImage"), 0);
    // Reaching the threshold is enough: at level 6 an effect that opens at 6 is lit, while one
    // that opens at 10 stays dark.
    if (ArtifactLevelOf(SelectArtifactNum) < opens) {
        Show(mark, false);
        SetColor(text, LevelEffectColor_Black);
        // ExpOpenText serves to translate the notice. Its parameter has to be filled in before the
        // finished text is read and appended to the effect.
        GameObject* open = Find(row, "ExpOpenText");
        if (engine::LocalizedText* label = SetTerm(open, "ArtifactLevelEffectOpen"))
            label->setParameter("TAG1", std::to_string(opens));
        Append(text, " " + TextOf(open));
    } else {
        Show(mark, true);
        SetColor(text, LevelEffectColor_White);
    }
}

void MainScene::ArtifactUpgradePriceColor(int artifactId) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // Gold equal to the price counts as enough, as it does in ArtifactUpgradeButtonTouch.
    collection::PriceColour(ArtifactUpgradeAndUseRoot, ArtifactUseInfoRoot,
                            s->GoldNumber < HeroPriceOf(ArtifactLevelOf(artifactId)), UpgradeRedColor);
}

void MainScene::ArtifactUpgradeButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    engine::logInfo("lobby", "아티팩트업그레이드");
    const int a = SelectArtifactNum;
    // Both saved lists are indexed directly further down, so the number has to fit each of them.
    if (a <= 0 || size_t(a) >= s->ArtifactData_Save_Level.size() || size_t(a) >= s->ArtifactData_Save_HaveNumber.size())
        return;
    const int level = ArtifactLevelOf(a);
    // The copies are tested as well as the gold and the cap: a press must never drive them negative.
    if (level > 9 || level < 1 || s->GoldNumber < HeroPriceOf(level) || ArtifactCopiesOf(a) < ArtifactNeedOf(level))
        return;
    // Started while gold, copies and level still hold their old values.
    ArtifactUpgradeEffectImageView();
    s->GoldNumber -= HeroPriceOf(level);
    if (GoldText) GoldText->setText(Singleton::GetThousandCommaText(s->GoldNumber));
    // Price and need both belong to the level being left: going from 3 to 4 costs what level 3
    // asks. The local copy of the level keeps that true after the stored one changes.
    s->ArtifactData_Save_HaveNumber[size_t(a)] -= ArtifactNeedOf(level);
    s->ArtifactData_Save_Level[size_t(a)] = level + 1;
    // Redraws the panel from the new level and sets the back state to the info panel, which the
    // last line of this method then replaces.
    ArtifactInfoButtonTouch();
    ArtifactCellMake_2(SelectArtifactCell.get(), a, ArtifactGradeIndexOf(a));
    // Judged by the copies left and the need of the new level, so it has to follow both changes.
    collection::PopupAfterLevelUp(ArtifactUseInfoRoot, ArtifactUpgradeFillCal(a) >= 1);
    s->SaveKeys({s->ArtifactData_Save_Level_Key, s->ArtifactData_Save_HaveNumber_Key, s->GoldNumber_Key});
    collection::ShowPrice(Child(ArtifactUseInfoRoot, 2), HeroPriceOf(level + 1));
    collection::ShowPrice(Child(ArtifactUpgradeAndUseRoot, 0), HeroPriceOf(level + 1));

    // The server gets the same three values that were just saved locally, taken after the change.
    nlohmann::json param = nlohmann::json::object();
    param[s->GoldNumber_Key] = s->GoldNumber;
    param[s->ArtifactData_Save_Level_Key] = s->ArtifactData_Save_Level;
    param[s->ArtifactData_Save_HaveNumber_Key] = s->ArtifactData_Save_HaveNumber;
    ServerDataSave(param, "ArtifactUpgradeSave", false);
    // Has to come last, because ArtifactInfoButtonTouch above set the state of the panel beneath
    // the display.
    s->BackButtonState = eMain_ArtifactPage_ArtifactSelect_Info_Upgrade;
}

void MainScene::ArtifactUpgradeEffectImageView() {
    const int a = SelectArtifactNum;
    // The number is captured by value, so the callbacks keep to this artifact if the selection
    // changes. The level is handed over as a function and read when called, not fixed here.
    collection::PlayLevelUpDisplay(
        world(), kArtifactPage, ArtifactUpgradeEffectImageRoot, eSound_UpgradeValue,
        [this, a](GameObject* card) {
            ArtifactPicture(card, a);
            ArtifactCellMake_2(card, a, ArtifactGradeIndexOf(a));
        },
        [a] { return ArtifactLevelOf(a); });
}

void MainScene::ArtifactUpgradeEffectImageRoot_OKButtonTouch() {
    collection::Close(eMain_ArtifactPage_ArtifactSelect_Info, ArtifactUpgradeEffectImageRoot);
}
