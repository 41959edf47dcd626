// The artifact page: the four equip slots of the active preset, the owned artifacts not equipped
// and those not owned yet; the action popup, equipping into the first free slot or, with all four
// full, onto the slot tapped next (replace mode), removing, and the three presets.

#include <algorithm>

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
#include "lobby/shell/artifacts/ArtifactCellScript.h"
#include "lobby/shell/artifacts/ArtifactPageData.h"
#include "lobby/shell/heroes/PageWidgets.h"

using engine::GameObject;
using namespace page;

namespace {

ArtifactCellScript* CellOf(GameObject* card) { return card ? card->getComponent<ArtifactCellScript>() : nullptr; }

void PlaceCard(GameObject* card, size_t index) {
    const float col = float(index % artifact_layout::kColumns), row = float(index / artifact_layout::kColumns);
    card->setLocalPosition({-1.5f * artifact_layout::kColumnWidth + artifact_layout::kColumnWidth * col,
                            artifact_layout::kFirstCellY - artifact_layout::kRowHeight * row, 0});
}

float ContentY(GameObject* card) {
    float y = card->localPosition().y;
    if (GameObject* p = card->parent()) {
        y += p->localPosition().y;
        if (GameObject* g = p->parent()) y += g->localPosition().y;
    }
    return y;
}

int Ceil4(int n) { return std::max(0, (n + 3) / 4); }

std::vector<int>* PresetOf(Singleton& s) {
    if (s.ArtifactSelectNumber.empty()) return nullptr;
    const int preset = std::clamp(s.ArtifactEquipNum, 0, int(s.ArtifactSelectNumber.size()) - 1);
    return &s.ArtifactSelectNumber[size_t(preset)];
}

void SaveEquip(Singleton& s) {
    // Equip changes reach the server row with the next full save.
    s.SaveKeys({s.ArtifactSelectNumber_Key, s.ArtifactHaveCheck_Key});
}

}  // namespace

void MainScene::ArtifactPicture(GameObject* card, int artifactId) {
    SetSprite(Find(card, "ArtifactImage/Picture"), "1Character/ArtifactImage_2d/ArtifactImage" + std::to_string(artifactId));
}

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

int MainScene::ArtifactNeedOf(int level) {
    Singleton* s = Singleton::instance;
    if (!s || level < 0 || size_t(level) >= s->ArtifactUpgradeNeedNum.size()) return 0;
    return s->ArtifactUpgradeNeedNum[size_t(level)];
}

int MainScene::ArtifactGradeIndexOf(int artifactId) {
    Singleton* s = Singleton::instance;
    if (!s || artifactId <= 0 || size_t(artifactId) >= s->ArtifactDataList.size()) return 0;
    return std::clamp(s->ArtifactDataList[size_t(artifactId)].등급 - 1, 0, 4);
}

void MainScene::ArtifactMake() {
    engine::World& w = world();
    ArtifactMaxLevel = 10;
    LevelEffectColor_Black = engine::Color(1, 1, 1, 0.5f);
    LevelEffectColor_White = engine::Color(1, 1, 1, 1);
    ArtifactSelectBack = w.find("ArtifactSelectBack");
    ArtifactScrollView = Find(ArtifactSelectBack, "ArtifactScrollView");
    GameObject* port = Child(ArtifactScrollView, 0);
    ArtifactUseRoot = Find(port, "ArtifactUseRoot");
    ArtifactAllContent = Find(port, "ArtifactAllContent");
    ArtifactSelectContentRoot = Find(ArtifactAllContent, "ArtifactSelectContentRoot");
    ArtifactSelectContent = Find(ArtifactSelectContentRoot, "ArtifactSelectContent");
    HaveArtifactContentRoot = Find(ArtifactAllContent, "HaveArtifactContentRoot");
    HaveArtifactContent = Find(HaveArtifactContentRoot, "HaveArtifactContent");
    AllArtifactContentRoot = Find(ArtifactAllContent, "AllArtifactContentRoot");
    AllArtifactContent = Find(AllArtifactContentRoot, "AllArtifactContent");
    ArtifactUseInfoRoot = Find(ArtifactAllContent, "ArtifactUseInfoRoot");
    ArtifactSelectImageRoot = Find(ArtifactAllContent, "ArtifactSelectImageRoot");
    ArtifactInfoViewRoot = w.find("ArtifactInfoViewRoot");
    GameObject* window = Child(Child(ArtifactInfoViewRoot, 0), 0);
    ArtifactUpgradeAndUseRoot = Find(window, "UpgradeAndUseRoot");
    ArtifactExpGrid = Find(window, "ArtifactStatRoot/ExpBack/ArtifactExpGrid");
    ArtifactUpgradeEffectImageRoot = Find(window, "UpgradeEffectImageRoot");

    OnClick(Find(ArtifactSelectImageRoot, "ArtifactCell"), [this] { ScrollTouch_Artifact(); });
    OnClick(Find(ArtifactUseRoot, "UseXButton"), [this] { ArtifactUseRootTouch(); });
    OnClick(Find(window, "ArtifactInfoCloseButton"), [this] { ArtifactInfoCloseButtonTouch(); });
    OnClick(Child(ArtifactUpgradeAndUseRoot, 0), [this] { ArtifactUpgradeButtonTouch(); });
    OnClick(Child(ArtifactUpgradeAndUseRoot, 1), [this] { ArtifactUseButtonTouch(); });
    OnClick(Child(ArtifactUseInfoRoot, 0), [this] { ArtifactInfoButtonTouch(); });
    OnClick(Child(ArtifactUseInfoRoot, 1), [this] { ArtifactUseButtonTouch(); });
    OnClick(Child(ArtifactUseInfoRoot, 2), [this] { ArtifactInfoButtonTouch(); });
    OnClick(Child(ArtifactUseInfoRoot, 3), [this] { ArtifactDelButtonTouch(); });
    OnClick(Find(ArtifactUpgradeEffectImageRoot, "OKButton"), [this] { ArtifactUpgradeEffectImageRoot_OKButtonTouch(); });

    if (auto* trigger = ArtifactScrollView ? ArtifactScrollView->getComponent<engine::EventTrigger>() : nullptr) {
        trigger->endDrag.add([this](const engine::PointerEvent&) { ScrollTouch_Artifact(); });
        trigger->pointerUp.add([this](const engine::PointerEvent&) { ScrollTouch_Artifact(); });
    }
    for (size_t k = 0; ArtifactSelectContent && k < 4; ++k) {
        GameObject* card = engine::Resources::instantiate(w, "ETC/ArtifactCell", ArtifactSelectContent);
        if (!card) break;
        PlaceCard(card, k);
        OnClick(card, [this, card] { ArtifactSelectButton(card, 1); });
    }
    GameObject* tabs = Child(Find(ArtifactSelectContentRoot, "TapMenu_1"), 0);
    for (int i = 0; i < 3; ++i) OnClick(Child(tabs, size_t(i)), [this, i] { ArtifactSelectSaveTapBarTouch(i); });
    ArtifactSelectSaveTapBarColorCode();

    if (GameObject* rays = Find(ArtifactUpgradeEffectImageRoot, "RImage"))
        w.service<engine::TweenRunner>()
            .localRotate(rays, {0, 0, -30}, 3, engine::RotateMode::FastBeyond360)
            ->setRelative()
            .setEase(engine::Ease::Linear)
            .setLoops(-1, engine::LoopType::Incremental);
    Show(ArtifactSelectBack, false);
}

void MainScene::ArtifactSelectSaveTapBarColorCode() {
    Singleton* s = Singleton::instance;
    GameObject* tabs = Child(Find(ArtifactSelectContentRoot, "TapMenu_1"), 0);
    for (int i = 0; s && i < 3; ++i) {
        GameObject* tab = Child(tabs, size_t(i));
        const bool active = i == s->ArtifactEquipNum;
        SetText(Find(tab, "NText"),
                std::string(active ? "<color=#FFFFFF>" : "<color=#6CCB6D>") + std::to_string(i + 1) + "</color>");
        Show(Find(tab, "Focus"), active);
    }
}

void MainScene::ArtifactInfoSetting() {
    Singleton* s = Singleton::instance;
    std::vector<int>* preset = s ? PresetOf(*s) : nullptr;
    if (!preset) return;
    int filled = 0;
    for (int slot = 1; slot <= 4 && size_t(slot) < preset->size(); ++slot) {
        const int id = (*preset)[size_t(slot)];
        GameObject* card = Child(ArtifactSelectContent, size_t(slot - 1));
        const bool on = id != 0;
        Show(Find(card, "ArtifactEmptyCell"), !on);
        Show(Find(card, "HaveNumberBack"), on);
        Show(Find(card, "UpgradeArrowImage"), on);
        if (on) {
            ++filled;
            ArtifactCellMake(ArtifactSelectContent, slot - 1, id, ArtifactGradeIndexOf(id), 1);
        }
    }
    auto equipped = [&](int id) {
        for (size_t slot = 1; slot <= 4 && slot < preset->size(); ++slot)
            if ((*preset)[slot] == id) return true;
        return false;
    };
    auto owned = [&](int id) { return size_t(id) < s->ArtifactHaveCheck.size() && s->ArtifactHaveCheck[size_t(id)]; };

    engine::World& w = world();
    for (GameObject* list : {HaveArtifactContent, AllArtifactContent})
        while (list && list->childCount() > 0) w.destroy(list->child(list->childCount() - 1));
    const int all = std::min(s->AllArtifactNumber, int(s->ArtifactDataList.size()) - 1);
    int notOwned = 0;
    for (int grade = 1; grade <= 5; ++grade)
        for (int id = 1; id <= all; ++id)
            if (s->ArtifactDataList[size_t(id)].등급 == grade && owned(id) && !equipped(id))
                ArtifactCellMake(HaveArtifactContent, id - 1, id, grade - 1, 2);
    for (int grade = 1; grade <= 5; ++grade)
        for (int id = 1; id <= all; ++id)
            if (s->ArtifactDataList[size_t(id)].등급 == grade && !owned(id)) {
                ArtifactCellMake(AllArtifactContent, id - 1, id, grade - 1, 3);
                ++notOwned;
            }

    // Fewer owned artifacts than filled slots gives no owned rows, not negative ones.
    const int k = Ceil4(s->HaveArtifactNumber - filled);
    const int m = Ceil4(notOwned);
    const float row = artifact_layout::kRowHeight;
    if (AllArtifactContentRoot && HaveArtifactContentRoot)
        AllArtifactContentRoot->setLocalPosition(
            {0, HaveArtifactContentRoot->localPosition().y - (row * float(k) + 200), 0});
    if (ArtifactAllContent)
        engine::ensureRectTransform(*ArtifactAllContent).setSizeY(row * float(m) + row * float(k) + 200 + 750 + 30);
    if (GameObject* bar = Find(ArtifactScrollView, "Scrollbar Vertical"))
        if (auto* sb = bar->getComponent<engine::Scrollbar>()) sb->setValue(1);
    auto back = [](GameObject* root, float height, float y) {
        GameObject* b = Find(root, "BackImage");
        if (!b) return;
        engine::ensureRectTransform(*b).setSizeY(height);
        SetLocalY(b, y);
    };
    back(HaveArtifactContentRoot, row * float(k) + 90, -(row / 2) * float(k) + 20);
    back(AllArtifactContentRoot, row * float(m) + 60, -(row / 2) * float(m) + 35);
}

void MainScene::ArtifactCellMake(GameObject* content, int i, int a, int b, int buttonNum) {
    if (!content) return;
    GameObject* card = nullptr;
    int id = a;
    if (buttonNum == 1) {
        card = Child(content, size_t(std::max(0, i)));
    } else {
        card = engine::Resources::instantiate(world(), "ETC/ArtifactCell", content);
        if (card) {
            PlaceCard(card, content->childCount() - 1);
            OnClick(card, [this, card, buttonNum] { ArtifactSelectButton(card, buttonNum); });
        }
        id = i + 1;
    }
    if (!card) return;
    ArtifactPicture(card, id);
    ArtifactCellMake_1(card, id, b, buttonNum);
}

void MainScene::ArtifactCellMake_1(GameObject* card, int a, int b, int buttonNum) {
    if (ArtifactCellScript* cell = CellOf(card)) cell->ArtifactNumber = a;
    ArtifactCellMake_2(card, a, b);
    if (buttonNum == 3) {
        Show(Find(card, "HaveNumberBack"), false);
        Show(Find(card, "HaveNumberBack/LevelBack"), false);
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Find(card, "HaveNot"), true);
    } else if (buttonNum == 2) {
        Show(Find(card, "NewBack"), false);
        Singleton* s = Singleton::instance;
        if (!s) return;
        auto& fresh = s->ArtifactNewOpenViewNum;
        if (auto it = std::find(fresh.begin(), fresh.end(), a); it != fresh.end()) {
            Show(Find(card, "NewBack"), true);
            fresh.erase(it);
        }
    }
}

void MainScene::ArtifactCellMake_2(GameObject* card, int artifactId, int gradeIndex) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    const size_t b = size_t(std::clamp(gradeIndex, 0, 4));
    if (b < s->HeroTierColor.size()) SetColor(Find(card, "CellBackImage"), s->HeroTierColor[b]);
    if (b < s->HeroTierColor_H.size()) SetColor(Find(card, "TierBack"), s->HeroTierColor_H[b]);
    if (b < s->LocalizationKey_Tier.size()) SetTerm(Find(card, "TierBack/TierText"), s->LocalizationKey_Tier[b]);
    const int level = ArtifactLevelOf(artifactId);
    const int copies = ArtifactCopiesOf(artifactId);
    const int need = ArtifactNeedOf(level);
    GameObject* gauge = Find(card, "HaveNumberBack/FillAmount");
    SetText(Find(card, "HaveNumberBack/LevelBack/LevelText"), std::to_string(level));
    const int rowId = artifactId > 0 && size_t(artifactId) < s->ArtifactDataList.size()
                          ? s->ArtifactDataList[size_t(artifactId)].ID
                          : artifactId;
    SetTerm(Find(card, "NameText"), "ArtifactName" + std::to_string(rowId));
    if (level >= ArtifactMaxLevel) {
        SetTerm(Find(card, "HaveNumberBack/HaveNumberText"), "MaxLevel");
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Child(gauge, 1), false);
        SetFill(gauge, 1);
        return;
    }
    SetText(Find(card, "HaveNumberBack/HaveNumberText"), std::to_string(copies) + "/" + std::to_string(need));
    const float fill = need > 0 ? float(copies) / float(need) : 0.0f;
    SetFill(gauge, fill);
    Show(Find(card, "UpgradeArrowImage"), fill >= 1);
    Show(Child(gauge, 1), fill >= 1);
}

void MainScene::ArtifactSelectButton(GameObject* card, int selectnum) {
    Singleton* s = Singleton::instance;
    if (!s || !card) return;
    s->BackButtonState = eMain_ArtifactPage_ArtifactSelect;
    engine::logInfo("lobby", "선택버튼");
    ArtifactCellScript* cell = CellOf(card);
    const int id = cell ? cell->ArtifactNumber : 0;
    if (id == 0) return;
    SelectArtifactCell = card;

    if (ArtifactSelectUseCheck) {
        s->PlaySFX(s->SoundName_SFX[eSound_카드장착], s->SFXVolume * eSound_카드장착_Value, false, 1);
        if (std::vector<int>* preset = PresetOf(*s))
            for (size_t slot = 1; slot <= 4 && slot < preset->size(); ++slot)
                if ((*preset)[slot] == id) {
                    (*preset)[slot] = SelectArtifactNum;
                    break;
                }
        if (cell) cell->ArtifactNumber = SelectArtifactNum;
        ArtifactUseRootTouch();
        ArtifactInfoSetting();
        SaveEquip(*s);
        return;
    }

    SelectArtifactNum = id;
    if (ArtifactSelectImageRoot) {
        ArtifactSelectImageRoot->setLocalPosition({card->localPosition().x, ContentY(card), 0});
        if (GameObject* big = ArtifactSelectImageRoot->findChild("ArtifactCell")) {
            auto& tweens = world().service<engine::TweenRunner>();
            tweens.killTarget(big);
            big->setLocalScale({1, 1, 1});
            auto seq = tweens.sequence();
            seq->setTarget(big);
            seq->append(tweens.scale(big, 1.1f, 0.1f)).append(tweens.scale(big, 1.0f, 0.1f));
            ArtifactPicture(big, id);
            ArtifactCellMake_2(big, id, ArtifactGradeIndexOf(id));
            Show(Find(big, "UpgradeArrowImage"), false);
        }
    }
    const int level = ArtifactLevelOf(id);
    if (selectnum == 3) {
        SelectArtifact_ButtonCheck = 3;
        ArtifactInfoButtonTouch();
        SetLocalX(ArtifactSelectImageRoot, -1000);
        for (size_t i = 0; i < 4; ++i) Show(Child(ArtifactUseInfoRoot, i), false);
    } else {
        s->ButtonSoundSFX();
        SelectArtifact_ButtonCheck = selectnum;
        const bool enough = ArtifactUpgradeFillCal(id) >= 1;
        Show(Child(ArtifactUseInfoRoot, 0), !enough);
        Show(Child(ArtifactUseInfoRoot, 2), enough);
        Show(Child(ArtifactUseInfoRoot, 1), selectnum == 2);
        Show(Child(ArtifactUseInfoRoot, 3), selectnum == 1);
        if (ArtifactUseInfoRoot)
            ArtifactUseInfoRoot->setLocalPosition({card->localPosition().x, ContentY(card) - 140, 0});
        Show(Find(ArtifactSelectImageRoot, "back2"), true);
        Show(Find(ArtifactSelectImageRoot, "back1"), false);
        if (level >= 10) {
            Show(Child(ArtifactUseInfoRoot, 0), true);
            Show(Child(ArtifactUseInfoRoot, 2), false);
        }
    }
    ArtifactUpgradePriceColor(id);
    SetText(Find(Child(ArtifactUseInfoRoot, 2), "PriceText"), std::to_string(HeroPriceOf(level)));
}

void MainScene::ScrollTouch_Artifact() {
    Singleton* s = Singleton::instance;
    if (s && s->BackButtonState != eMain_ArtifactPage_ArtifactSelect_Use) s->BackButtonState = eMain_ArtifactPage;
    for (size_t i = 0; i < 4; ++i) Show(Child(ArtifactUseInfoRoot, i), false);
    if (ArtifactSelectImageRoot) ArtifactSelectImageRoot->setLocalPosition({-1000, 0, 0});
}

void MainScene::ArtifactUseButtonTouch() {
    Singleton* s = Singleton::instance;
    std::vector<int>* preset = s ? PresetOf(*s) : nullptr;
    if (!preset) return;
    s->ButtonSoundSFX();
    engine::logInfo("lobby", "아티팩트사용하기");
    for (int slot = 1; slot <= 4 && size_t(slot) < preset->size(); ++slot) {
        if ((*preset)[size_t(slot)] != 0) continue;
        ArtifactStraightUseCode(Child(ArtifactSelectContent, size_t(slot - 1)), 0);
        engine::logInfo("lobby", slot, "번에 바로장착");
        s->BackButtonState = eMain_ArtifactPage;
        return;
    }
    engine::logInfo("lobby", "장착중..");
    ArtifactSelectUseCheck = true;
    Show(HaveArtifactContentRoot, false);
    Show(AllArtifactContentRoot, false);
    Show(ArtifactUseRoot, true);
    if (GameObject* card = Find(ArtifactUseRoot, "ArtifactCell")) {
        ArtifactPicture(card, SelectArtifactNum);
        ArtifactCellMake_2(card, SelectArtifactNum, ArtifactGradeIndexOf(SelectArtifactNum));
        Show(Find(card, "UpgradeArrowImage"), false);
        Show(Find(card, "HaveNumberBack"), false);
    }
    if (auto* scroll = ArtifactScrollView ? ArtifactScrollView->getComponent<engine::ScrollRect>() : nullptr) {
        scroll->vertical = false;
        scroll->setVerticalNormalizedPosition(1);
    }
    ScrollTouch_Artifact();
    Show(Child(ArtifactInfoViewRoot, 0), false);
    if (ArtifactSelectContentRoot) SetLocalY(ArtifactSelectContentRoot, ArtifactSelectContentRoot->localPosition().y - 150);
    s->BackButtonState = eMain_ArtifactPage_ArtifactSelect_Use;
}

void MainScene::ArtifactStraightUseCode(GameObject* card, int num) {
    Singleton* s = Singleton::instance;
    std::vector<int>* preset = s ? PresetOf(*s) : nullptr;
    if (!preset) return;
    s->PlaySFX(s->SoundName_SFX[eSound_카드장착], s->SFXVolume * eSound_카드장착_Value, false, 1);
    for (size_t slot = 1; slot <= 4 && slot < preset->size(); ++slot)
        if ((*preset)[slot] == num) {
            (*preset)[slot] = SelectArtifactNum;
            break;
        }
    if (ArtifactCellScript* cell = CellOf(card)) cell->ArtifactNumber = SelectArtifactNum;
    for (size_t i = 0; i < 4; ++i) Show(Child(ArtifactUseInfoRoot, i), false);
    SetLocalX(ArtifactSelectImageRoot, -1000);
    Show(Child(ArtifactInfoViewRoot, 0), false);
    ArtifactInfoSetting();
    SaveEquip(*s);
}

void MainScene::ArtifactUseRootTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_ArtifactPage;
    s->ButtonSoundSFX();
    // The equip row moved down when replace mode began; only then does it move back.
    const bool wasOn = ArtifactSelectUseCheck;
    ArtifactSelectUseCheck = false;
    Show(HaveArtifactContentRoot, true);
    Show(AllArtifactContentRoot, true);
    if (auto* scroll = ArtifactScrollView ? ArtifactScrollView->getComponent<engine::ScrollRect>() : nullptr)
        scroll->vertical = true;
    Show(ArtifactUseRoot, false);
    if (wasOn && ArtifactSelectContentRoot)
        SetLocalY(ArtifactSelectContentRoot, ArtifactSelectContentRoot->localPosition().y + 150);
}

void MainScene::ArtifactDelButtonTouch() {
    Singleton* s = Singleton::instance;
    std::vector<int>* preset = s ? PresetOf(*s) : nullptr;
    if (!preset) return;
    s->BackButtonState = eMain_ArtifactPage;
    s->PlaySFX(s->SoundName_SFX[eSound_카드장착], s->SFXVolume * eSound_카드장착_Value, false, 1);
    GameObject* card = SelectArtifactCell.get();
    for (size_t pos = 0; card && pos < 4; ++pos) {
        if (Child(ArtifactSelectContent, pos) != card) continue;
        if (pos + 1 < preset->size()) (*preset)[pos + 1] = 0;
        if (ArtifactCellScript* cell = CellOf(card)) cell->ArtifactNumber = 0;
        engine::logInfo("lobby", pos, "번 해제");
        break;
    }
    for (size_t i = 0; i < 4; ++i) Show(Child(ArtifactUseInfoRoot, i), false);
    SetLocalX(ArtifactSelectImageRoot, -1000);
    ArtifactInfoSetting();
    SaveEquip(*s);
}

void MainScene::ArtifactSelectSaveTapBarTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (ArtifactSelectUseCheck || num < 0 || size_t(num) >= s->ArtifactSelectNumber.size()) return;
    s->ArtifactEquipNum = num;
    s->SaveKey(s->ArtifactEquipNum_Key);
    SetLocalX(ArtifactSelectImageRoot, -1000);
    for (size_t i = 0; i < 4; ++i) Show(Child(ArtifactUseInfoRoot, i), false);
    const std::vector<int>& preset = s->ArtifactSelectNumber[size_t(num)];
    for (size_t slot = 1; slot <= 4 && slot < preset.size(); ++slot)
        if (ArtifactCellScript* cell = CellOf(Child(ArtifactSelectContent, slot - 1))) cell->ArtifactNumber = preset[slot];
    ArtifactSelectSaveTapBarColorCode();
    ArtifactInfoSetting();
}
