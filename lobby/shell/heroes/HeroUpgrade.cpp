// The hero info panel and the level-up: gold and spare copies buy the next level; the display
// turns the old level into the new one and announces an option slot at even levels.

#include <algorithm>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/heroes/HeroCell.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using namespace page;

namespace {

GameObject* InfoWindow(GameObject* root) { return Child(Child(root, 0), 0); }

int TierIndexOf(const Singleton& s, int heroId) {
    if (heroId <= 0 || size_t(heroId) >= s.HeroDataList.size()) return 0;
    return std::clamp(s.HeroDataList[size_t(heroId)].Tier - 1, 0, 4);
}

void ShowHero(MainScene& m, GameObject* card, int heroId) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    SetSprite(Find(card, "HeroImage/Portrait"), "1Character/Image_2d/CharacterImage" + std::to_string(heroId));
    m.HeroCellMake_2(card, heroId, TierIndexOf(*s, heroId));
}

}  // namespace

float MainScene::HeroUpgradeFillCal(int heroId) {
    const HeroDataSave* save = HeroSaveOf(heroId);
    const int need = save ? HeroNeedOf(save->Level) : 0;
    return need == 0 ? 0.0f : float(save->HaveNumber / need);
}

void MainScene::HeroInfoButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_HeroInfo;
    Show(Child(HeroInfoViewRoot, 0), true);
    GameObject* window = InfoWindow(HeroInfoViewRoot);
    ShowHero(*this, Find(window, "HeroCellPos/HeroCell_A"), SelectHeroNum);

    const HeroDataSave* save = HeroSaveOf(SelectHeroNum);
    const int level = save ? save->Level : 1;
    const bool enough = HeroUpgradeFillCal(SelectHeroNum) >= 1;
    GameObject* upgrade = Child(HeroUpgradeAndUseRoot, 0);
    Show(upgrade, (SelectHero_ButtonCheck == 1 || SelectHero_ButtonCheck == 2) && enough);
    Show(Child(HeroUpgradeAndUseRoot, 1), SelectHero_ButtonCheck == 2);

    const int grade = std::clamp(HeroSelectGradeNum, 1, 5);
    HeroGradeStatButtonTouch(Child(GradeButtonRoot, size_t(grade - 1)), grade - 1);
    HeroUpgradeValueView(HeroSelectGradeNum);
    HeroSkillExpView();
    HeroOptionSetting();

    if (level >= HeroMaxLevel) Show(upgrade, false);
    HeroUpgradePriceColor(SelectHeroNum);
    SetText(Find(upgrade, "PriceText"), std::to_string(HeroPriceOf(level)));
}

void MainScene::HeroInfoCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_HeroSelect;
    s->ButtonSoundSFX();
    Show(Child(HeroInfoViewRoot, 0), false);
}

void MainScene::HeroUpgradePriceColor(int heroId) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const HeroDataSave* save = HeroSaveOf(heroId);
    const int price = HeroPriceOf(save ? save->Level : 1);
    const bool short_ = s->GoldNumber < price;
    GameObject* upgrade = Child(HeroUpgradeAndUseRoot, 0);
    const engine::Color color = short_ ? UpgradeRedColor : engine::Color(1, 1, 1, 1);
    SetColor(Find(upgrade, "PriceText"), color);
    SetColor(Find(Child(HeroUseInfoRoot, 2), "PriceText"), color);
    SetInteractable(upgrade, !short_);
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
    HeroUpgradeEffectImageView();
    s->GoldNumber -= HeroPriceOf(level);
    if (GoldText) GoldText->setText(Singleton::GetThousandCommaText(s->GoldNumber));
    save->HaveNumber -= HeroNeedOf(level);
    save->Level = level + 1;

    HeroInfoButtonTouch();
    HeroCellMake_2(SelectHeroCell.get(), h, TierIndexOf(*s, h));
    const bool enough = HeroUpgradeFillCal(h) >= 1;
    Show(Child(HeroUseInfoRoot, 0), !enough);
    Show(Child(HeroUseInfoRoot, 2), enough);
    s->HeroStatCalMake_Select(h);
    HeroSelectStat(HeroSelectGradeNum);
    s->SaveKeys({s->HeroData_Save_Key, s->GoldNumber_Key});

    const std::string price = std::to_string(HeroUpgradePrice[size_t(std::min(level, int(HeroUpgradePrice.size()) - 1))]);
    SetText(Find(Child(HeroUpgradeAndUseRoot, 0), "PriceText"), price);
    SetText(Find(Child(HeroUseInfoRoot, 2), "PriceText"), price);

    nlohmann::json param = nlohmann::json::object();
    param[s->GoldNumber_Key] = s->GoldNumber;
    param[s->HeroData_Save_Key] = SavedFields::getJson(*s, s->HeroData_Save_Key).value_or(nlohmann::json::array());
    ServerDataSave(param, "HeroUpgradeSave", false);
    s->BackButtonState = eMain_HeroPage_HeroInfo_Upgrade;
}

void MainScene::HeroUpgradeEffectImageView() {
    Singleton* s = Singleton::instance;
    GameObject* root = HeroUpgradeEffectImageRoot;
    if (!s || !root) return;
    const int h = SelectHeroNum;
    s->PlaySFX(s->SoundName_SFX[eSound_카드업그레이드], s->SFXVolume * eSound_UpgradeValue, false, 1);
    Show(root, true);
    GameObject* banner = Child(Find(root, "Grid"), 0);
    Show(banner, false);
    if (banner) banner->setLocalScale({0, 1, 1});
    GameObject* levelBack = Find(root, "LevelBack");
    GameObject* levelText = Find(levelBack, "LevelText");
    const HeroDataSave* save = HeroSaveOf(h);
    SetText(levelText, std::to_string(save ? save->Level : 1));
    GameObject* card = Find(root, "HeroCell_A");
    ShowHero(*this, card, h);
    Show(Find(card, "UpgradeArrowImage"), false);

    auto& tweens = world().service<engine::TweenRunner>();
    tweens.killTarget(root);
    auto seq = tweens.sequence();
    seq->setTarget(root);
    seq->appendInterval(0.2f)
        .append(tweens.scaleX(levelBack, 0, 0.2f))
        .appendCallback([this, levelText, h] {
            const HeroDataSave* now = HeroSaveOf(h);
            SetText(levelText, std::to_string(now ? now->Level : 1));
        })
        .append(tweens.scaleX(levelBack, 0.7f, 0.2f))
        .appendInterval(0.2f)
        .appendCallback([this, banner, h] {
            Singleton* s = Singleton::instance;
            const HeroDataSave* now = HeroSaveOf(h);
            const int level = now ? now->Level : 1;
            // Every second level opens an option slot.
            if (!s || level < 2 || level > 10 || level % 2 != 0) return;
            s->PlaySFX(s->SoundName_SFX[eSound_카드업그레이드_옵션추가], s->SFXVolume * 0.3f, false, 1);
            engine::logInfo("lobby", "옵션");
            Show(banner, true);
            if (banner) world().service<engine::TweenRunner>().scaleX(banner, 1, 0.2f);
        });
}

void MainScene::UpgradeEffectImageRoot_OKButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_HeroInfo;
    s->ButtonSoundSFX();
    Show(HeroUpgradeEffectImageRoot, false);
}
