// The hero page: the team of the active preset, the owned heroes outside it and the heroes not
// owned yet, each as a card; the action popup of a tapped card, "use" mode (the selected hero
// takes the team slot tapped next), the three team presets and the element chart.

#include <algorithm>
#include <cmath>

#include "core/Singleton.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/heroes/HeroCell.h"
#include "lobby/shell/heroes/HeroPageData.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using namespace page;

namespace {

const char* const kPortrait = "1Character/Image_2d/CharacterImage";

void Portrait(GameObject* card, int heroId) {
    SetSprite(Find(card, "HeroImage/Portrait"), kPortrait + std::to_string(heroId));
}

HeroCell* CellOf(GameObject* card) { return card ? card->getComponent<HeroCell>() : nullptr; }

int TierIndexOf(const Singleton& s, int heroId) {
    if (heroId <= 0 || size_t(heroId) >= s.HeroDataList.size()) return 0;
    return std::clamp(s.HeroDataList[size_t(heroId)].Tier - 1, 0, 4);
}

// Where a card of a list sits, by its place in the list.
void PlaceCard(GameObject* card, size_t index) {
    const float col = float(index % hero_layout::kColumns), row = float(index / hero_layout::kColumns);
    card->setLocalPosition({-1.5f * hero_layout::kColumnWidth + hero_layout::kColumnWidth * col,
                            hero_layout::kFirstCellY - hero_layout::kRowHeight * row, 0});
}

// A card's y in the page's content: its own, its list's and its list root's.
float ContentY(GameObject* card) {
    float y = card->localPosition().y;
    if (GameObject* p = card->parent()) {
        y += p->localPosition().y;
        if (GameObject* g = p->parent()) y += g->localPosition().y;
    }
    return y;
}

int Ceil4(int n) { return std::max(0, (n + 3) / 4); }

}  // namespace

HeroDataSave* MainScene::HeroSaveOf(int heroId) {
    Singleton* s = Singleton::instance;
    if (!s || heroId <= 0 || size_t(heroId) >= s->HeroData_Save.size()) return nullptr;
    return &s->HeroData_Save[size_t(heroId)];
}

int MainScene::HeroNeedOf(int level) {
    Singleton* s = Singleton::instance;
    if (!s || level < 0 || size_t(level) >= s->HeroUpgradeNeedNum.size()) return 0;
    return s->HeroUpgradeNeedNum[size_t(level)];
}

int MainScene::HeroPriceOf(int level) const {
    if (HeroUpgradePrice.empty()) return 0;
    return HeroUpgradePrice[size_t(std::clamp(level - 1, 0, int(HeroUpgradePrice.size()) - 1))];
}

void MainScene::HeroSelectMenuMake() {
    engine::World& w = world();
    HeroMaxLevel = 10;
    HeroUpgradePrice = {100, 200, 400, 700, 1200, 2000, 3000, 4500, 7000, 10000};
    UpgradeRedColor = engine::Color(1, 0.2f, 0.2f, 1);
    HeroSelectBack = w.find("HeroSelectBack");
    HeroScrollView = Find(HeroSelectBack, "HeroScrollView");
    GameObject* port = Child(HeroScrollView, 0);
    HeroUseRoot = Find(port, "HeroUseRoot");
    HeroAllContent = Find(port, "HeroAllContent");
    HeroSelectContentRoot = Find(HeroAllContent, "HeroSelectContentRoot");
    HeroSelectContent = Find(HeroSelectContentRoot, "HeroSelectContent");
    HaveHeroContentRoot = Find(HeroAllContent, "HaveHeroContentRoot");
    HaveHeroContent = Find(HaveHeroContentRoot, "HaveHeroContent");
    AllHeroContentRoot = Find(HeroAllContent, "AllHeroContentRoot");
    AllHeroContent = Find(AllHeroContentRoot, "AllHeroContent");
    HeroUseInfoRoot = Find(HeroAllContent, "HeroUseInfoRoot");
    HeroSelectImageRoot = Find(HeroAllContent, "HeroSelectImageRoot");
    HeroInfoViewRoot = w.find("HeroInfoViewRoot");
    GameObject* window = Child(Child(HeroInfoViewRoot, 0), 0);
    HeroUpgradeAndUseRoot = Find(window, "UpgradeAndUseRoot");
    HeroUpgradeEffectImageRoot = Find(window, "UpgradeEffectImageRoot");
    ElementInfoViewRoot = Find(HeroInfoViewRoot, "ElementInfoViewRoot");

    OnClick(Find(HeroSelectImageRoot, "HeroCell_A"), [this] { ScrollTouch(); });
    OnClick(Find(HeroUseRoot, "UseXButton"), [this] { HeroUseRootTouch(); });
    OnClick(Find(window, "HeroInfoCloseButton"), [this] { HeroInfoCloseButtonTouch(); });
    OnClick(Child(HeroUpgradeAndUseRoot, 0), [this] { HeroUpgradeButtonTouch(); });
    OnClick(Child(HeroUpgradeAndUseRoot, 1), [this] { HeroUseButtonTouch(); });
    OnClick(Find(HeroAllContent, "ElementInfoViewButton"), [this] { ElementInfoViewButtonTouch(); });
    OnClick(Find(ElementInfoViewRoot, "Back/CloseButton"), [this] { ElementInfoView_CloseButtonTouch(); });
    OnClick(Find(HeroUpgradeEffectImageRoot, "OKButton"), [this] { UpgradeEffectImageRoot_OKButtonTouch(); });
    OnClick(Child(HeroUseInfoRoot, 0), [this] { HeroInfoButtonTouch(); });
    OnClick(Child(HeroUseInfoRoot, 1), [this] { HeroUseButtonTouch(); });
    OnClick(Child(HeroUseInfoRoot, 2), [this] { HeroInfoButtonTouch(); });

    // The rays behind a level-up keep turning, a twelfth of a turn every 3 s.
    if (GameObject* rays = Find(HeroUpgradeEffectImageRoot, "RImage"))
        w.service<engine::TweenRunner>()
            .localRotate(rays, {0, 0, -30}, 3, engine::RotateMode::FastBeyond360)
            ->setRelative()
            .setEase(engine::Ease::Linear)
            .setLoops(-1, engine::LoopType::Incremental);

    // Scrolling or letting go of the list closes the action popup.
    if (auto* trigger = HeroScrollView ? HeroScrollView->getComponent<engine::EventTrigger>() : nullptr) {
        trigger->endDrag.add([this](const engine::PointerEvent&) { ScrollTouch(); });
        trigger->pointerUp.add([this](const engine::PointerEvent&) { ScrollTouch(); });
    }

    for (size_t k = 0; HeroSelectContent && k < 8; ++k) {
        GameObject* card = engine::Resources::instantiate(w, "ETC/HeroCell_A", HeroSelectContent);
        if (!card) break;
        PlaceCard(card, k);
        OnClick(card, [this, card] { HeroSelectButton(card, 1); });
    }

    GameObject* tabs = Child(Find(HeroSelectContentRoot, "TapMenu_1"), 0);
    for (int i = 0; i < 3; ++i) OnClick(Child(tabs, size_t(i)), [this, i] { HeroSelectSaveTapBarTouch(i); });
    HeroPresetTabsView();
    Show(HeroSelectBack, false);
}

void MainScene::HeroPresetTabsView() {
    Singleton* s = Singleton::instance;
    GameObject* tabs = Child(Find(HeroSelectContentRoot, "TapMenu_1"), 0);
    for (int i = 0; s && i < 3; ++i) {
        GameObject* tab = Child(tabs, size_t(i));
        const bool active = i == s->HeroEquipNum;
        SetText(Find(tab, "NText"),
                std::string(active ? "<color=#FFFFFF>" : "<color=#4AACF7>") + std::to_string(i + 1) + "</color>");
        Show(Find(tab, "Focus"), active);
    }
}

void MainScene::HeroInfoSetting() {
    Singleton* s = Singleton::instance;
    if (!s || s->HeroSelectNumber.empty()) return;
    const int preset = std::clamp(s->HeroEquipNum, 0, int(s->HeroSelectNumber.size()) - 1);
    const std::vector<int>& team = s->HeroSelectNumber[size_t(preset)];
    auto inTeam = [&](int h) {
        for (size_t slot = 1; slot <= 8 && slot < team.size(); ++slot)
            if (team[slot] == h) return true;
        return false;
    };
    for (int slot = 1; slot <= 8 && size_t(slot) < team.size(); ++slot) {
        const int h = team[size_t(slot)];
        HeroCellMake(HeroSelectContent, slot - 1, h, TierIndexOf(*s, h), 1);
    }

    engine::World& w = world();
    for (GameObject* list : {HaveHeroContent, AllHeroContent})
        while (list && list->childCount() > 0) w.destroy(list->child(list->childCount() - 1));
    const int all = std::min(s->AllHeroNumber, int(s->HeroDataList.size()) - 1);
    auto owned = [&](int h) { return size_t(h) < s->HeroHaveCheck.size() && s->HeroHaveCheck[size_t(h)]; };
    int notOwned = 0;
    for (int tier = 1; tier <= 5; ++tier)
        for (int h = 1; h <= all; ++h)
            if (s->HeroDataList[size_t(h)].Tier == tier && owned(h) && !inTeam(h))
                HeroCellMake(HaveHeroContent, h - 1, h, tier - 1, 2);
    for (int tier = 1; tier <= 5; ++tier)
        for (int h = 1; h <= all; ++h)
            if (s->HeroDataList[size_t(h)].Tier == tier && !owned(h)) {
                HeroCellMake(AllHeroContent, h - 1, h, tier - 1, 3);
                ++notOwned;
            }

    // A collection with fewer owned heroes than team slots has no owned rows, not negative ones.
    const int k = Ceil4(s->HaveHeroNumber - 8);
    const int m = Ceil4(notOwned);
    const float row = hero_layout::kRowHeight;
    if (AllHeroContentRoot && HaveHeroContentRoot)
        AllHeroContentRoot->setLocalPosition({0, HaveHeroContentRoot->localPosition().y - (row * float(k) + 200), 0});
    if (HeroAllContent)
        engine::ensureRectTransform(*HeroAllContent).setSizeY(row * float(m) + row * float(k) + 200 + 1030 + 30);
    if (GameObject* bar = Find(HeroScrollView, "Scrollbar Vertical"))
        if (auto* sb = bar->getComponent<engine::Scrollbar>()) sb->setValue(1);
    auto back = [](GameObject* root, float height, float y) {
        GameObject* b = Find(root, "BackImage");
        if (!b) return;
        engine::ensureRectTransform(*b).setSizeY(height);
        SetLocalY(b, y);
    };
    back(HaveHeroContentRoot, row * float(k) + 90, -(row / 2) * float(k) + 20);
    back(AllHeroContentRoot, row * float(m) + 60, -(row / 2) * float(m) + 35);
}

void MainScene::HeroCellMake(GameObject* content, int i, int a, int b, int buttonNum) {
    if (!content) return;
    GameObject* card = nullptr;
    int heroId = a;
    if (buttonNum == 1) {
        card = Child(content, size_t(std::max(0, i)));
    } else {
        card = engine::Resources::instantiate(world(), "ETC/HeroCell_A", content);
        if (card) {
            PlaceCard(card, content->childCount() - 1);
            OnClick(card, [this, card, buttonNum] { HeroSelectButton(card, buttonNum); });
        }
        heroId = i + 1;
    }
    if (!card) return;
    Portrait(card, heroId);
    HeroCellMake_1(card, heroId, b, buttonNum);
}

void MainScene::HeroCellMake_1(GameObject* card, int a, int b, int buttonNum) {
    if (HeroCell* cell = CellOf(card)) cell->HeroNumber = a;
    HeroCellMake_2(card, a, b);
    if (buttonNum == 3) {
        Show(Find(card, "HaveNumberBack"), false);
        Show(Find(card, "HaveNumberBack/LevelBack"), false);
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Find(card, "HaveNot"), true);
    } else if (buttonNum == 2) {
        Show(Find(card, "NewBack"), false);
        // The mark shows once: the first drawing after the hero was first obtained takes it.
        Singleton* s = Singleton::instance;
        if (!s) return;
        auto& fresh = s->HeroNewOpenViewNum;
        if (auto it = std::find(fresh.begin(), fresh.end(), a); it != fresh.end()) {
            Show(Find(card, "NewBack"), true);
            fresh.erase(it);
        }
    }
}

void MainScene::HeroCellMake_2(GameObject* card, int heroId, int tierIndex) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    const size_t b = size_t(std::clamp(tierIndex, 0, 4));
    if (b < s->HeroTierColor.size()) SetColor(Find(card, "CellBackImage"), s->HeroTierColor[b]);
    if (b < s->HeroTierColor_H.size()) SetColor(Find(card, "TierBack"), s->HeroTierColor_H[b]);
    SetSprite(Find(card, "CellBackImage/CellBackImageN"),
              "1Character/Image_2d/TierImage" + std::to_string(b + 1) + "_Back");
    if (b < s->LocalizationKey_Tier.size()) SetTerm(Find(card, "TierBack/TierText"), s->LocalizationKey_Tier[b]);

    const HeroDataSave* save = HeroSaveOf(heroId);
    const int level = save ? save->Level : 1;
    const int have = save ? save->HaveNumber : 0;
    const int need = HeroNeedOf(level);
    GameObject* gauge = Find(card, "HaveNumberBack/FillAmount");
    SetText(Find(card, "HaveNumberBack/LevelBack/LevelText"), std::to_string(level));
    if (level >= HeroMaxLevel) {
        SetTerm(Find(card, "HaveNumberBack/HaveNumberText"), "MaxLevel");
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Child(gauge, 1), false);
        SetFill(gauge, 1);
    } else {
        SetText(Find(card, "HaveNumberBack/HaveNumberText"), std::to_string(have) + "/" + std::to_string(need));
        const float fill = need > 0 ? float(have) / float(need) : 0.0f;
        SetFill(gauge, fill);
        Show(Find(card, "UpgradeArrowImage"), fill >= 1);
        Show(Child(gauge, 1), fill >= 1);
    }

    if (heroId > 0 && size_t(heroId) < s->HeroDataList.size()) {
        const CharacterInfoData& row = s->HeroDataList[size_t(heroId)];
        if (auto* icon = Find(card, "ClassType/TypeImage") ? Find(card, "ClassType/TypeImage")->getComponent<engine::Image>()
                                                            : nullptr)
            s->ClassImageSetting(row.ClassType, *icon);
        SetTerm(Find(card, "ClassType/TypeText"), row.ClassType);
        GameObject* icons = Find(card, "ElementIcon");
        for (size_t e = 0; icons && e < icons->childCount(); ++e) Show(icons->child(e), false);
        Show(Child(icons, size_t(Singleton::HeroElementSetting(row.Element))), true);
    }
    SetTerm(Find(card, "ClassType/NameText"), "캐릭터이름" + std::to_string(heroId));
}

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
        std::vector<int>& team = s->HeroSelectNumber[size_t(preset)];
        for (size_t slot = 1; slot <= 8 && slot < team.size(); ++slot)
            if (team[slot] == h) {
                team[slot] = SelectHeroNum;
                break;
            }
        if (cell) cell->HeroNumber = SelectHeroNum;
        HeroUseRootTouch();
        HeroInfoSetting();
        s->HeroClassUpgradeSettingCode();
        // The team reaches the server row with the next full save.
        s->SaveKeys({s->HeroSelectNumber_Key, s->HeroHaveCheck_Key});
        return;
    }

    SelectHeroNum = h;
    if (HeroSelectImageRoot) {
        const float y = ContentY(card);
        HeroSelectImageRoot->setLocalPosition({card->localPosition().x, y, 0});
        if (GameObject* big = HeroSelectImageRoot->findChild("HeroCell_A")) {
            auto& tweens = world().service<engine::TweenRunner>();
            tweens.killTarget(big);
            big->setLocalScale({1, 1, 1});
            auto seq = tweens.sequence();
            seq->setTarget(big);
            seq->append(tweens.scale(big, 1.1f, 0.1f)).append(tweens.scale(big, 1.0f, 0.1f));
            Portrait(big, h);
            HeroCellMake_2(big, h, TierIndexOf(*s, h));
        }
    }
    const HeroDataSave* save = HeroSaveOf(h);
    const int level = save ? save->Level : 1;
    if (selectnum == 3) {
        SelectHero_ButtonCheck = 3;
        HeroInfoButtonTouch();
        SetLocalX(HeroSelectImageRoot, -1000);
        for (size_t i = 0; i < 3; ++i) Show(Child(HeroUseInfoRoot, i), false);
    } else {
        s->ButtonSoundSFX();
        SelectHero_ButtonCheck = selectnum;
        const int need = HeroNeedOf(level);
        const bool enough = need > 0 && save && save->HaveNumber / need >= 1;
        Show(Child(HeroUseInfoRoot, 0), !enough);
        Show(Child(HeroUseInfoRoot, 2), enough);
        Show(Child(HeroUseInfoRoot, 1), selectnum == 2);
        if (HeroUseInfoRoot)
            HeroUseInfoRoot->setLocalPosition({card->localPosition().x, ContentY(card) - 140, 0});
        Show(Find(HeroSelectImageRoot, "back1"), selectnum == 1);
        Show(Find(HeroSelectImageRoot, "back2"), selectnum == 2);
        if (level >= 10) {
            Show(Child(HeroUseInfoRoot, 0), true);
            Show(Child(HeroUseInfoRoot, 2), false);
        }
    }
    HeroUpgradePriceColor(h);
    SetText(Find(Child(HeroUseInfoRoot, 2), "PriceText"), std::to_string(HeroPriceOf(level)));
}

void MainScene::ScrollTouch() {
    Singleton* s = Singleton::instance;
    if (s && s->BackButtonState != eMain_HeroPage_HeroUse) s->BackButtonState = eMain_HeroPage;
    for (size_t i = 0; i < 3; ++i) Show(Child(HeroUseInfoRoot, i), false);
    if (HeroSelectImageRoot) HeroSelectImageRoot->setLocalPosition({-1000, 0, 0});
}

void MainScene::HeroUseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    engine::logInfo("lobby", "영웅사용하기");
    HeroSelectUseCheck = true;
    Show(HaveHeroContentRoot, false);
    Show(AllHeroContentRoot, false);
    Show(HeroUseRoot, true);
    if (GameObject* card = Find(HeroUseRoot, "HeroCell_A")) {
        Portrait(card, SelectHeroNum);
        HeroCellMake_2(card, SelectHeroNum, TierIndexOf(*s, SelectHeroNum));
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Find(card, "HaveNumberBack"), false);
    }
    HeroListScrolling(false);
    ScrollTouch();
    Show(Child(HeroInfoViewRoot, 0), false);
    s->BackButtonState = eMain_HeroPage_HeroUse;
}

void MainScene::HeroUseRootTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::logInfo("lobby", "영웅사용 취소");
    s->BackButtonState = eMain_HeroPage;
    s->ButtonSoundSFX();
    HeroUseModeLeave();
}

void MainScene::HeroUseModeLeave() {
    HeroSelectUseCheck = false;
    Show(HaveHeroContentRoot, true);
    Show(AllHeroContentRoot, true);
    HeroListScrolling(true);
    Show(HeroUseRoot, false);
}

void MainScene::HeroListScrolling(bool on) {
    if (auto* scroll = HeroScrollView ? HeroScrollView->getComponent<engine::ScrollRect>() : nullptr) {
        scroll->vertical = on;
        // The team is at the top, in view while a slot is chosen.
        if (!on) scroll->setVerticalNormalizedPosition(1);
    }
}

void MainScene::HeroSelectSaveTapBarTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (num < 0 || size_t(num) >= s->HeroSelectNumber.size()) return;
    s->HeroEquipNum = num;
    s->SaveKey(s->HeroEquipNum_Key);
    HeroPresetTabsView();
    SetLocalX(HeroSelectImageRoot, -1000);
    for (size_t i = 0; i < 3; ++i) Show(Child(HeroUseInfoRoot, i), false);
    HeroUseModeLeave();
    HeroInfoSetting();
    s->HeroClassUpgradeSettingCode();
}

void MainScene::ElementInfoViewButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage_Element;
    s->ButtonSoundSFX();
    Show(ElementInfoViewRoot, true);
}

void MainScene::ElementInfoView_CloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_HeroPage;
    s->ButtonSoundSFX();
    Show(ElementInfoViewRoot, false);
}
