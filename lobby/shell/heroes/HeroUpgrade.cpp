// The hero info panel and the level-up: gold and spare copies buy the next level; the display
// turns the old level into the new one and announces an option slot at even levels.

#include <algorithm>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "lobby/shell/CollectionPage.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/heroes/HeroCell.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using collection::kHeroPage;
using namespace page;

namespace {

// The window is the first child of the root's first child. Child returns null for a missing link,
// so a root built without its parts gives null here instead of a crash.
GameObject* InfoWindow(GameObject* root) { return Child(Child(root, 0), 0); }

// Turns the 1-based Tier of the hero table into an index from 0 to 4: Tier 3 gives 2 and Tier 9 is
// held at 4. An id of 0 or below, or one past the table, gives 0, so the table is never read out
// of range.
int TierIndexOf(const Singleton& s, int heroId) {
    if (heroId <= 0 || size_t(heroId) >= s.HeroDataList.size()) return 0;
    return std::clamp(s.HeroDataList[size_t(heroId)].Tier - 1, 0, 4);
}

// Fills one hero card, for the info window and, through a callback, for the level-up display. The
// tier comes from the hero table, not from the player's save, so a hero without a save can be
// drawn too.
void ShowHero(MainScene& m, GameObject* card, int heroId) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    SetSprite(Find(card, "HeroImage/Portrait"), "1Character/Image_2d/CharacterImage" + std::to_string(heroId));
    m.HeroCellMake_2(card, heroId, TierIndexOf(*s, heroId));
}

}  // namespace

// Callers compare the result with 1 to decide whether a level-up can be offered. A hero without a
// save gives 0 and so is not offered one.
float MainScene::HeroUpgradeFillCal(int heroId) {
    const HeroDataSave* save = HeroSaveOf(heroId);
    return save ? collection::WholeLevelUps(save->HaveNumber, HeroNeedOf(save->Level)) : 0.0f;
}

// Fills the whole info panel for SelectHeroNum. HeroUpgradeButtonTouch calls it again after a
// purchase, so it has to stay repeatable, and it resets BackButtonState each time.
void MainScene::HeroInfoButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_HeroInfo;
    Show(Child(HeroInfoViewRoot, 0), true);
    GameObject* window = InfoWindow(HeroInfoViewRoot);
    ShowHero(*this, Find(window, "HeroCellPos/HeroCell_A"), SelectHeroNum);

    const HeroDataSave* save = HeroSaveOf(SelectHeroNum);
    const int level = save ? save->Level : 1;
    collection::InfoButtons(HeroUpgradeAndUseRoot, SelectHero_ButtonCheck, HeroUpgradeFillCal(SelectHeroNum) >= 1,
                            level >= HeroMaxLevel);
    // Grades count from 1 and the grade buttons from 0. A selected grade of 3 presses child 2, and
    // an unset grade of 0 is raised to 1 and presses child 0.
    const int grade = std::clamp(HeroSelectGradeNum, 1, 5);
    HeroGradeStatButtonTouch(Child(GradeButtonRoot, size_t(grade - 1)), grade - 1);
    HeroUpgradeValueView(HeroSelectGradeNum);
    HeroSkillExpView();
    HeroOptionSetting();

    HeroUpgradePriceColor(SelectHeroNum);
    collection::ShowPrice(Child(HeroUpgradeAndUseRoot, 0), HeroPriceOf(level));
}

void MainScene::HeroInfoCloseButtonTouch() { collection::Close(eMain_HeroPage_HeroSelect, Child(HeroInfoViewRoot, 0)); }

// The flag passed on is true when gold is below the price; gold equal to the price counts as
// enough. A hero without a save is priced as level 1.
void MainScene::HeroUpgradePriceColor(int heroId) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const HeroDataSave* save = HeroSaveOf(heroId);
    collection::PriceColour(HeroUpgradeAndUseRoot, HeroUseInfoRoot, s->GoldNumber < HeroPriceOf(save ? save->Level : 1),
                            UpgradeRedColor);
}

void MainScene::HeroUpgradeButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const int h = SelectHeroNum;
    HeroDataSave* save = HeroSaveOf(h);
    if (!save) {
        s->ButtonSoundSFX();
        return;
    }
    const int level = save->Level;
    // Every condition is tested before anything is charged: the screen offers the button only
    // with the copies and below the last level, but a press must never drive copies negative.
    if (level >= HeroMaxLevel || level < 1 || s->GoldNumber < HeroPriceOf(level) || save->HaveNumber < HeroNeedOf(level)) {
        engine::logInfo("lobby", "골드가 부족함");
        s->ButtonSoundSFX();
        return;
    }
    // The display is started while the save still holds the old level, so this call has to stay
    // above the changes to gold, copies and level.
    HeroUpgradeEffectImageView();
    s->GoldNumber -= HeroPriceOf(level);
    if (GoldText) GoldText->setText(Singleton::GetThousandCommaText(s->GoldNumber));
    save->HaveNumber -= HeroNeedOf(level);
    save->Level = level + 1;

    HeroInfoButtonTouch();
    HeroCellMake_2(SelectHeroCell.get(), h, TierIndexOf(*s, h));
    collection::PopupAfterLevelUp(HeroUseInfoRoot, HeroUpgradeFillCal(h) >= 1);
    s->HeroStatCalMake_Select(h);
    HeroSelectStat(HeroSelectGradeNum);
    s->SaveKeys({s->HeroData_Save_Key, s->GoldNumber_Key});

    // The local level is still the one before the purchase: after going from 4 to 5, entry 4 is
    // read. The min holds the index at the last entry, and the table must have at least one.
    const int price = HeroUpgradePrice[size_t(std::min(level, int(HeroUpgradePrice.size()) - 1))];
    collection::ShowPrice(Child(HeroUpgradeAndUseRoot, 0), price);
    collection::ShowPrice(Child(HeroUseInfoRoot, 2), price);

    nlohmann::json param = nlohmann::json::object();
    param[s->GoldNumber_Key] = s->GoldNumber;
    param[s->HeroData_Save_Key] = SavedFields::getJson(*s, s->HeroData_Save_Key).value_or(nlohmann::json::array());
    ServerDataSave(param, "HeroUpgradeSave", false);
    // Set last, because HeroInfoButtonTouch above has put the state back to the plain info panel
    // while the level-up display is what the player sees.
    s->BackButtonState = eMain_HeroPage_HeroInfo_Upgrade;
}

void MainScene::HeroUpgradeEffectImageView() {
    const int h = SelectHeroNum;
    // Looks the save up at each call instead of capturing a number, so a step that runs after the
    // purchase sees the raised level. The hero id is captured, so a later change of selection does
    // not alter what is shown.
    auto levelNow = [h] {
        const HeroDataSave* now = HeroSaveOf(h);
        return now ? now->Level : 1;
    };
    GameObject* root = HeroUpgradeEffectImageRoot;
    auto seq = collection::PlayLevelUpDisplay(
        world(), kHeroPage, root, eSound_UpgradeValue, [this, h](GameObject* card) { ShowHero(*this, card, h); }, levelNow);
    if (!seq) return;
    GameObject* banner = Child(Find(root, "Grid"), 0);
    // Appended to the returned sequence, so it follows the steps already in it. Levels 2, 4, 6, 8
    // and 10 bring the sound and the banner; 7 or 12 ends here with neither.
    seq->appendCallback([this, banner, levelNow] {
        Singleton* s = Singleton::instance;
        const int level = levelNow();
        // Every second level opens an option slot.
        if (!s || level < 2 || level > 10 || level % 2 != 0) return;
        s->PlaySFX(s->SoundName_SFX[eSound_카드업그레이드_옵션추가], s->SFXVolume * 0.3f, false, 1);
        engine::logInfo("lobby", "옵션");
        Show(banner, true);
        if (banner) world().service<engine::TweenRunner>().scaleX(banner, 1, 0.2f);
    });
}

void MainScene::UpgradeEffectImageRoot_OKButtonTouch() {
    collection::Close(eMain_HeroPage_HeroInfo, HeroUpgradeEffectImageRoot);
}
