// The purchase panel: three cards drawn from the team, the random hero, the redraw, the battle's
// copy of the hero table with the player's options applied, and the timed one-shot effects.

#include <algorithm>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;

namespace {

// Gives null for a null root, a missing path or an object without the component, so callers can
// test the result once and skip a label that a layout does not have.
engine::Text* TextAt(GameObject* root, const std::string& path) {
    GameObject* o = root ? root->find(path) : nullptr;
    return o ? o->getComponent<engine::Text>() : nullptr;
}

engine::Image* ImageAt(GameObject* root, const std::string& path) {
    GameObject* o = root ? root->find(path) : nullptr;
    return o ? o->getComponent<engine::Image>() : nullptr;
}

// Adds a handler beside those already on the button. Wiring the same button twice would make one
// click act twice, so a panel is wired once.
void OnClick(GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

// Gold equal to the price counts as enough, matching the purchase and the redraw, which refuse
// when gold is below the price.
void SetPriceColor(engine::Text* label, int gold, int price) {
    if (label) label->setColor(gold >= price ? Color(1, 1, 1, 1) : Color(1, 0.3f, 0.3f, 1));
}

// The default width of -1 leaves the size as it is and changes the position alone.
void MoveRect(GameObject* o, engine::Vector3 local, float width = -1) {
    if (!o) return;
    o->setLocalPosition(local);
    if (width > 0)
        if (auto* rt = o->getComponent<engine::RectTransform>()) rt->setSizeX(width);
}

const Color kGradeColor[5] = {{0.3867925f, 0.2198147f, 0.02006942f, 0.8f},
                              {0.8431373f, 0.8431373f, 0.8431373f, 0.8f},
                              {0.8196079f, 0.6862745f, 0.2156863f, 0.8f},
                              {1, 0.3796171f, 0, 0.8f},
                              {1, 0, 0, 0.8f}};
const Color kGradeColorBar[5] = {{0.68f, 0.54f, 0.34f, 1}, {0.84f, 0.84f, 0.84f, 1}, {0.94f, 0.83f, 0.21f, 1},
                                 {1, 0.6f, 0, 1},          {1, 0.2f, 0.2f, 1}};

}  // namespace

// Prepares the purchase panel and the battle's hero data. The order matters: the team, prices,
// colours and hero table must be ready before the cards are drawn, because HeroBuyAfterInfoChange
// reads them. The click handlers hold this scene's pointer, so the scene has to outlive the
// buttons.
void GameScene::HeroBuyMake() {
    engine::World& w = world();
    Singleton& s = S();
    // 1. The active team.
    const int team = std::clamp(s.HeroEquipNum, 0, static_cast<int>(s.HeroSelectNumber.size()) - 1);
    for (int i = 0; i <= 8; ++i)
        HeroSelectNumber[i] = i < static_cast<int>(s.HeroSelectNumber[team].size()) ? s.HeroSelectNumber[team][i] : 0;

    // 2. Prices.
    for (int t = 1; t <= 5; ++t) HeroPriceA[t] = t < static_cast<int>(s.HeroPriceA.size()) ? s.HeroPriceA[t] : 0;
    ReRollPrice = 50;
    RandomHeroPrice = 80;
    // Draws run over slots 1 to this number, so the clamp leaves at least one slot to draw and
    // keeps the draw within the nine entries filled above.
    HeroRandMaxNumber = std::clamp(s.HeroSelectAllNumer, 1, 8);
    HeroMaxGrade = 5;
    // A world boss battle doubles the prices: the redraw goes from 50 to 100, the random hero from
    // 80 to 160, and a tier price of 40 would become 80. The battle's copy is doubled, not the
    // shared table.
    if (s.WorldBossStageCheck) {
        ReRollPrice = 100;
        RandomHeroPrice = 160;
        for (int t = 1; t <= 5; ++t) HeroPriceA[t] *= 2;
    }

    // 3. Constants, colours and icons.
    HeroItemHaveMax = 2;
    HeroSNumber = 3;
    for (int g = 0; g < 5; ++g) {
        HeroGradeColor[g] = kGradeColor[g];
        HeroGradeColor_bar[g] = kGradeColorBar[g];
    }
    for (int k = 0; k <= 6 && k < static_cast<int>(s.HeroClassSprite.size()); ++k) HeroClassSprite[k] = s.HeroClassSprite[k];
    for (int k = 0; k < 5 && k < static_cast<int>(s.HeroTierColor.size()); ++k) HeroTierColor[k] = s.HeroTierColor[k];

    // 4. The panel, its buttons and labels.
    HeroBuyPanelMake();
    HeroSelectBack = w.find("HeroSelectBack");
    if (GameObject* tab = w.find("HeroButton")) OnClick(tab, [this] { HeroButtonTouch(); });
    OnClick(w.find("HeroBuyBackXButton"), [this] { heroBuyBackXButtonTouch(); });
    GameObject* reRoll = w.find("ReRollButton");
    // The handler reads ReRollPrice when clicked, so a later change of the price takes effect
    // without wiring the button again.
    OnClick(reRoll, [this] { ReRollButtonTouch(ReRollPrice); });
    ReRollPriceText = TextAt(reRoll, "ReRollPriceText");
    RandomHeroBuyButton = w.find("RandomHeroBuyButton");
    // The null card is what tells HeroBuyButtonTouch that this is the random hero; the 0 is then
    // not used to choose a slot.
    OnClick(RandomHeroBuyButton, [this] { HeroBuyButtonTouch(0, nullptr); });
    RandomHeroPriceText = TextAt(RandomHeroBuyButton, "PriceText");
    if (ReRollPriceText) ReRollPriceText->setText(std::to_string(ReRollPrice));
    if (RandomHeroPriceText) RandomHeroPriceText->setText(std::to_string(RandomHeroPrice));
    if (s.LanguageSelect == eEnglish) {
        if (RandomHeroBuyButton) {
            MoveRect(RandomHeroBuyButton->findChild("RandomSummonText"), {0, 16, 0}, 100);
            MoveRect(RandomHeroBuyButton->findChild("RImage"), {0, 60, 0});
        }
        if (reRoll) {
            MoveRect(reRoll->findChild("ReRollText"), {0, 5, 0}, 100);
            MoveRect(reRoll->findChild("RImage"), {0, 40, 0});
        }
    }

    // 5. No merge markers yet.
    MergeViewEffectList.clear();

    // 6. The battle's own hero table; every battle change touches only this copy.
    HeroDataList.clear();
    for (const CharacterInfoData& row : s.HeroDataList) {
        CharacterInfoData copy = row;
        // The _First fields keep the table's values from before the player's options, so they have
        // to be filled before HeroOptionValueMake changes the row.
        copy.ATK_First = row.ATK;
        copy.ATKRange_First = row.ATKRange;
        copy.ATKSpeed_First = row.ATKSpeed;
        copy.CriticalChance_First = row.CriticalChance;
        copy.CriticalATK_First = row.CriticalATK;
        copy.MaxMp_First = row.MaxMp;
        HeroDataList.push_back(copy);
    }
    // 7. The player's hero options.
    HeroOptionValueMake();
    // The artifacts' bonuses are always laid anew on the rows as they are now.
    HeroDataListBase = HeroDataList;

    // 8. The three cards.
    for (int k = 0; k < HeroSNumber && HeroSelectBack && k < static_cast<int>(HeroSelectBack->childCount()); ++k) {
        GameObject* card = HeroSelectBack->child(k);
        // The handler outlives this loop and the card may be destroyed first; the weak reference
        // then turns the click into nothing.
        engine::Weak<GameObject> ref(card);
        OnClick(card, [this, k, ref] {
            if (GameObject* c = ref.get()) HeroBuyButtonTouch(k, c);
        });
        GameObject* info = card->findChild("HeroInfoButton");
        OnClick(info, [this, k] { HeroImageButtonTouch(k); });
        if (info) info->setActive(s.TutorialCount >= 1);
        // The first draw plays no effect, unlike a redraw or the refill after a purchase.
        HeroBuyAfterInfoChange(k, card, false);
    }
    GameObject* detailRoot = w.find("DetailViewRoot");
    HeroDetailViewButton = detailRoot ? detailRoot->findChild("HeroDetailViewButton") : nullptr;
    OnClick(HeroDetailViewButton, [this] { HeroDetailViewButtonTouch(); });

    // 9. Portraits and skill icons of the team.
    for (int k = 1; k <= 8; ++k) {
        const std::string id = std::to_string(HeroSelectNumber[k]);
        HeroSprite[k] = engine::Resources::sprite("1Character/Image_2d/CharacterImage" + id);
        HeroSkillSprite[k] = engine::Resources::sprite("1Character/Skill/IconImage/Skill_Icon" + id);
    }

    // 10. The objects the placement uses; the panel is open when the battle begins.
    HeroSelectGroundImage = w.find("HeroSelectGroundImage");
    HeroSellGoldViewRoot = w.find("HeroSellGoldViewRoot");
    HeroMakeViewEffect = w.find("HeroMakeViewEffect");
    if (HeroMakeViewEffect) HeroMakeViewEffect->setActive(false);
    SelectHeroImageViewRoot = w.find("SelectHeroImageViewRoot");
    if (SelectHeroImageViewRoot && SelectHeroImageViewRoot->child(0))
        SelectHeroImageView = SelectHeroImageViewRoot->child(0)->child(0);
    if (HeroBuyRoot && HeroBuyRoot->child(0)) HeroBuyRoot->child(0)->setActive(true);
}

// Applies the saved hero options to the battle's rows. It multiplies the rows in place, so a
// second call on the same rows would compound the bonuses; the values written to
// HeroOptionValueList are assigned and would not pile up.
void GameScene::HeroOptionValueMake() {
    Singleton& s = S();
    for (int i = 0; i < static_cast<int>(HeroDataList.size()); ++i) {
        // Values are summed by option before they are applied, so equal options add up instead of
        // compounding: 10 and 5 percent attack on a row with ATK 200 give 200 x 1.15 = 230. A hero
        // without a save keeps zeros, which leaves its row unchanged.
        std::array<float, eHeroOption_Count> col{};
        if (i < static_cast<int>(s.HeroData_Save.size())) {
            const HeroDataSave& save = s.HeroData_Save[i];
            const int slots = std::min<int>(s.HeroOptionAllnum, static_cast<int>(save.OptionID.size()));
            for (int j = 0; j < slots; ++j) {
                const int id = save.OptionID[j];
                // An option number outside the known range is ignored rather than written past the
                // array.
                if (id >= 0 && id < eHeroOption_Count) col[id] += save.OptionValue[j];
            }
        }
        CharacterInfoData& row = HeroDataList[i];
        row.ATK *= 1 + col[eHeroOption_ATK] / 100;
        row.ATKSpeed *= 1 + col[eHeroOption_ATKSpeed] / 100;
        row.ATKRange *= 1 + col[eHeroOption_ATKRange] / 100;
        // The critical values are added, not scaled: an option of 30 raises CriticalChance by 30
        // as it stands, and CriticalATK by 0.3.
        row.CriticalChance += col[eHeroOption_CriticalChance];
        row.CriticalATK += col[eHeroOption_CriticalATK] / 100;
        row.AttackGetMp *= 1 + col[eHeroOption_MpGet] / 100;
        if (i < static_cast<int>(s.HeroOptionValueList.size())) {
            HeroOptionValue& v = s.HeroOptionValueList[i];
            // HeroBuyButtonTouch reads this one as the percent chance of an extra starting grade.
            v.높은등급소환 = col[eHeroOption_HighGradeSummon];
            v.즉사 = col[eHeroOption_InstantKill];
            v.스턴 = col[eHeroOption_Stun];
            v.넉백 = col[eHeroOption_Knockback];
            v.보스공격력 = col[eHeroOption_BossATK];
            v.범위공격확률 = col[eHeroOption_RangeAttack];
            v.스킬추가발동확률 = col[eHeroOption_SkillDouble];
        }
    }
}

// Draws a new hero for card num and shows it. The draws are independent, so two cards may offer
// the same hero. The card's buyer later gets the slot stored here, which keeps the purchase in
// step with what the card shows.
void GameScene::HeroBuyAfterInfoChange(int num, GameObject* card, bool effectPlayCheck) {
    if (num < 0 || num >= static_cast<int>(HeroBuySelectNumber.size())) return;
    Singleton& s = S();
    int slot = world().random().range(1, HeroRandMaxNumber + 1);
    // In the first tutorial stage the middle card is fixed to the team's first slot once. When
    // that card is drawn again in the same stage, the tutorial moves on through TutorialNext(2).
    if (num == 1 && s.TutorialCount <= 0) {
        if (!tutorialHeroSelectCheck) {
            slot = 1;
            tutorialHeroSelectCheck = true;
        } else {
            TutorialNext(2);
        }
    }
    // Stored before the card and the table are tested, so the slot changes even if there is
    // nothing to draw on.
    HeroBuySelectNumber[num] = slot;
    const int id = HeroSelectNumber[slot];
    if (!card || id < 0 || id >= static_cast<int>(HeroDataList.size())) return;
    const CharacterInfoData& row = HeroDataList[id];
    const int tier = std::clamp(row.Tier, 1, 5);

    if (engine::Image* image = ImageAt(card, "HeroImage/#0")) image->setSprite("1Character/Image_2d/CharacterImage" + std::to_string(id));
    if (engine::Text* price = TextAt(card, "HeroBuyButton/HeroPriceNumberText")) price->setText(std::to_string(HeroPriceA[tier]));
    if (engine::Image* back = ImageAt(card, "CellBackImage")) back->setColor(HeroTierColor[tier - 1]);
    if (engine::Image* backN = ImageAt(card, "CellBackImage/CellBackImageN")) backN->setSprite(TierImage[tier - 1]);
    if (engine::Image* type = ImageAt(card, "ClassType/TypeImage")) ClassImageSetting(row.ClassType, type);
    if (GameObject* typeText = card->find("ClassType/TypeText")) {
        if (auto* t = typeText->getComponent<engine::Text>()) t->setText(row.ClassType);
        engine::LocalizedText::ensure(*typeText).setTerm(row.ClassType);
    }
    if (GameObject* name = card->find("ClassType/NameText"))
        engine::LocalizedText::ensure(*name).setTerm("캐릭터이름" + std::to_string(id));
    if (GameObject* icons = card->findChild("ElementIcon")) {
        for (size_t i = 0; i < icons->childCount(); ++i) icons->child(i)->setActive(false);
        // A negative element number falls back to the first icon, where the card in
        // HeroTouchViewImageCard shows none.
        if (GameObject* shown = icons->child(static_cast<size_t>(std::max(0, Singleton::HeroElementSetting(row.Element)))))
            shown->setActive(true);
    }
    if (effectPlayCheck)
        if (GameObject* effect = card->findChild("HeroBuyEffect")) {
            effect->setActive(true);
            if (auto* p = effect->getComponent<engine::ParticleEffect>()) p->play();
        }
}

// Buys a hero onto the first free bench tile. Slot, tile and gold are settled before anything
// changes; then the gold is taken, a pooled hero is set up, and the tile record, HeroList and
// HeroGradeList get their entries. A null card means the random hero, which leaves the three cards
// as they are; a card purchase redraws its own card at the end.
void GameScene::HeroBuyButtonTouch(int num, GameObject* card) {
    S().ButtonSoundSFX();
    Singleton& s = S();
    const bool random = card == nullptr;
    int slot = num >= 0 && num < static_cast<int>(HeroBuySelectNumber.size()) ? HeroBuySelectNumber[num] : 1;
    // The tutorial's first random heroes are the team's first slots, in order.
    const bool tutorialDraw = random && s.TutorialCount <= 0 && TutorialHeroRandMakeCount <= HeroRandMaxNumber;
    if (random) slot = tutorialDraw ? TutorialHeroRandMakeCount : world().random().range(1, HeroRandMaxNumber + 1);
    slot = std::clamp(slot, 1, 8);
    const int id = HeroSelectNumber[slot];
    if (id < 0 || id >= static_cast<int>(HeroDataList.size())) {
        engine::logWarning("battle", "영웅 표에 없는 팀 영웅: ", id);
        return;
    }

    // Bench tiles are searched from the lowest number up, and the search stops before tile
    // GroundAllNum - 1. A tile must exist, be empty and be open in GoundHeroSpaceCheck.
    int t = HeroWaitingGroundLNum;
    bool found = false;
    for (; t < GroundAllNum - 1; ++t)
        if (GroundObject[t] && !GroundObject[t]->HeroCheck && GoundHeroSpaceCheck[t]) {
            found = true;
            break;
        }
    const int tier = std::clamp(HeroDataList[id].Tier, 1, 5);
    const int price = random ? RandomHeroPrice : HeroPriceA[tier];
    // A full bench or too little gold: nothing happens (and the tutorial does not count it).
    if (!found || GoldPoint < price) return;

    if (tutorialDraw) {
        // The counter names the next slot, so the text shows one less: going from 1 to 2 shows
        // 1/3, and going from 3 to 4 shows 3/3 and calls TutorialNext(1).
        ++TutorialHeroRandMakeCount;
        if (GameObject* text = TutorialPage(1) ? TutorialPage(1)->findChild("TutorialText") : nullptr)
            engine::LocalizedText::ensure(*text).setParameter("TAG", std::to_string(TutorialHeroRandMakeCount - 1) + "/3");
        if (TutorialHeroRandMakeCount > 3) TutorialNext(1);
    }

    SoundSFX_Make(0, 12, 0.65f, false, 1.2f);
    GoldPoint -= price;
    GoldPointView();

    ObjectPool* pool = ObjectPool::Instance(world());
    GameObject* heroObj = pool ? pool->PopFromPool("CharacterRoot" + std::to_string(id), world().find(battle_names::CharacterPool)) : nullptr;
    HeroInfo* hero = heroObj ? heroObj->getComponent<HeroInfo>() : nullptr;
    // The gold was already taken, so it is given back when the pool has no usable object for this
    // hero.
    if (!hero) {
        engine::logError("battle", "영웅 오브젝트가 없음: CharacterRoot", id);
        GoldPoint += price;
        GoldPointView();
        return;
    }
    heroObj->setActive(true);
    hero->GameSceneObject = this;
    // A re-used pooled hero carries nothing from its earlier life.
    hero->ResetForPurchase();

    // A hero starts at grade 1 and can reach 3: one more in a world boss battle and one more by
    // the high grade option. The roll begins at 0.001, so an option of 0 cannot win; an option of
    // 5 wins about 5 times in 100.
    int grade = 1;
    if (s.WorldBossStageCheck) ++grade;
    const float highGrade = id < static_cast<int>(s.HeroOptionValueList.size()) ? s.HeroOptionValueList[id].높은등급소환 : 0;
    if (world().random().range(0.001f, 100.0f) <= highGrade) ++grade;
    hero->HeroMergeGrade = grade;
    hero->HeroMakeInfo(id, heroObj, HeroDataList, StatDataList, ClassUpgradeDataList, ItemDataList);
    HeroList.push_back(hero);
    // The hero's name, in the current language, on its placeholder figure.
    if (GameObject* model = heroObj->childCount() > 0 ? heroObj->child(0) : nullptr)
        if (auto* look = model->getComponent<engine::SpriteRenderer>())
            look->setLabel(world().service<engine::Localization>().translate("캐릭터이름" + std::to_string(id)));

    heroObj->setPosition(GroundPoint[t]);
    GameObject* model = heroObj->child(0);
    if (engine::Animator* anim = model ? model->getComponent<engine::Animator>() : nullptr) anim->setInteger("AnimatorState", 0);
    if (GameObject* ground = heroObj->findChild("CharacterGroundEffect"))
        if (ground->child(0)) ground->child(0)->setActive(true);
    // The hero's tile number and the tile's record describe the same fact from two sides.
    // DropCaseOf compares the records and HeroListNumber searches the heroes, so both must be
    // written.
    hero->GroundPoint = t;
    GroundObject[t]->HeroCheck = true;
    GroundObject[t]->HeroNumber = id;
    GroundObject[t]->HeroMergeGrade = grade;

    // The badge.
    GameObject* badge = pool->PopFromPool("HeroGradeRoot", world().find(battle_names::CharacterGradeCanvas));
    if (badge) {
        badge->setActive(true);
        badge->setLocalScale(engine::Vector3::one());
        if (GameObject* full = badge->find("MpBar/bar2")) full->setActive(false);
        if (engine::Image* bar = ImageAt(badge, "MpBar/bar"))
            bar->setColor(hero->SpecialSkillCheck ? Color(1, 0.9395851f, 0.2877358f, 1) : Color(0.3820755f, 0.6547084f, 1, 1));
        hero->UnableMoveCheck = false;
        if (GameObject* move = badge->findChild("MoveImage")) move->setActive(false);
        if (engine::Image* cls = ImageAt(badge, "ClassBack/ClassImage")) ClassImageSetting(hero->ClassType, cls);
        if (engine::Image* el = ImageAt(badge, "ClassBack/Element")) el->setColor(HeroElementColorSetting(hero->Element));
        if (GameObject* icons = badge->find("ElementBack/ElementIcon")) {
            const int e = Singleton::HeroElementSetting(hero->Element);
            for (size_t i = 0; i < icons->childCount(); ++i) icons->child(i)->setActive(static_cast<int>(i) == e);
        }
    }
    // Pushed even when it is null, because HeroList has just grown and both lists must keep the
    // same indexes.
    HeroGradeList.push_back(badge);
    HeroGradeImageUpdate();
    HeroGradeImageView(hero, grade, badge);

    hero->Mp = 0;
    HeroMpGetView(hero, badge, 0);
    hero->ItemHaveNumber = 0;
    Singleton::HeroATKRangeViewReset(*heroObj, hero->HeroATKRange);
    if (GameObject* range = heroObj->findChild("AttackRangeRoot"); range && range->child(0)) {
        // The circle starts invisible; RangeCircleAlpha shows it while the hero is held.
        if (auto* r = range->child(0)->getComponent<engine::SpriteRenderer>()) r->setColor(Color(1, 1, 1, 0));
        range->child(0)->setLocalPosition({0, 0.03f, 0});
    }
    if (model) {
        HeroPattern* pattern = model->getComponent<HeroPattern>();
        // A pooled model may still have the component from an earlier purchase, so it is added
        // just when missing.
        if (!pattern) pattern = model->addComponent<HeroPattern>();
        pattern->AttackSpeedSkillAddPer = 0;
    }

    HeroDamageViewSetting(id, hero);
    EffectMake(4, "HeroMakeEffect", heroObj, 0);
    ArtifactApply_HeroRotationWeapon(hero);
    if (!random) HeroBuyAfterInfoChange(num, card, true);
    HeroBuyTextColorSetting();
    HeroMergeViewCode();
    // Only the first purchase writes these two values; the flag keeps later heroes from replacing
    // them.
    if (!LogSaveDataCheck) {
        LogSaveData[0] = hero->HeroATK;
        LogSaveData[1] = hero->CriticalATK;
        LogSaveDataCheck = true;
    }
}

// Gold equal to the price is enough. The cards are redrawn after payment, and the price colours
// are set last because they depend on both the remaining gold and the new heroes.
void GameScene::ReRollButtonTouch(int reRollPrice) {
    S().ButtonSoundSFX();
    if (GoldPoint < reRollPrice) return;
    GoldPoint -= reRollPrice;
    GoldPointView();
    for (int k = 0; k < HeroSNumber && HeroSelectBack && k < static_cast<int>(HeroSelectBack->childCount()); ++k)
        HeroBuyAfterInfoChange(k, HeroSelectBack->child(k), true);
    HeroBuyTextColorSetting();
}

void GameScene::heroBuyBackXButtonTouch() {
    S().ButtonSoundSFX();
    if (HeroBuyRoot && HeroBuyRoot->child(0)) HeroBuyRoot->child(0)->setActive(false);
}

// Recolours the prices against the current gold, so it has to run after a change of gold or of the
// cards.
void GameScene::HeroBuyTextColorSetting() {
    for (int k = 0; k < HeroSNumber && HeroSelectBack && k < static_cast<int>(HeroSelectBack->childCount()); ++k) {
        const int id = HeroSelectNumber[std::clamp(HeroBuySelectNumber[k], 0, 8)];
        // A hero number outside the table is priced as tier 1, which keeps the index into
        // HeroPriceA valid.
        const int tier = id >= 0 && id < static_cast<int>(HeroDataList.size()) ? std::clamp(HeroDataList[id].Tier, 1, 5) : 1;
        SetPriceColor(TextAt(HeroSelectBack->child(k), "HeroBuyButton/HeroPriceNumberText"), GoldPoint, HeroPriceA[tier]);
    }
    SetPriceColor(RandomHeroPriceText, GoldPoint, RandomHeroPrice);
    SetPriceColor(ReRollPriceText, GoldPoint, ReRollPrice);
    // The upgrade cells cost 100 + 100 x their level.
    auto cells = [&](GameObject*& list, const char* content, auto levelOf) {
        // list is a reference to the scene's member, so an object found once is kept for later
        // calls, and one not found is looked for again next time. By the formula below, a cell at
        // level 0 costs 100 and one at level 3 costs 400.
        if (!list) list = world().find(content);
        GameObject* root = list;
        for (size_t k = 0; root && k < root->childCount(); ++k)
            SetPriceColor(TextAt(root->child(k), "PriceRoot/PriceNumberText"), GoldPoint, 100 + 100 * levelOf(k));
    };
    cells(UpgradeContentList, "UpgradeContent",
          [&](size_t k) { return k < ClassUpgradeDataList.size() ? ClassUpgradeDataList[k].Level : 0; });
    cells(StatContentList, "StatContent", [&](size_t k) { return k < StatDataList.size() ? StatDataList[k].Level : 0; });
}

// Places a pooled effect hpos above the target and returns it to the pool after time seconds. The
// position is taken once, so the effect does not follow a target that moves. A null target takes
// nothing from the pool.
void GameScene::EffectMake(float time, const std::string& name, GameObject* target, float hpos) {
    ObjectPool* pool = ObjectPool::Instance(world());
    GameObject* effect = pool && target ? pool->PopFromPool(name, world().find(battle_names::EffectPool)) : nullptr;
    if (!effect) return;
    effect->setLocalScale(engine::Vector3::one());
    effect->setPosition(target->position() + engine::Vector3{0, hpos, 0});
    effect->setActive(true);
    EffectReturnAfter(time, effect);
}

// The effect goes back under its own name as the pool key. The weak reference covers an effect
// destroyed during the wait.
engine::Routine GameScene::EffectMakeRemove(float time, engine::Weak<GameObject> effect) {
    co_await engine::wait::seconds(time);
    GameObject* e = effect.get();
    ObjectPool* pool = ObjectPool::Instance(world());
    if (e && pool) pool->PushToPool(e->name(), e, world().find(battle_names::EffectPool));
}

void GameScene::EffectReturnAfter(float time, GameObject* effect) {
    if (effect) startRoutine(EffectMakeRemove(time, engine::Weak<GameObject>(effect)));
}

// Finds a hero's index by the tile it stands on. The answer is also 0 when no hero stands there,
// so 0 alone proves no match: callers check the tile's HeroCheck or the list's size themselves. An
// index holds until HeroRemove next shortens the list.
int GameScene::HeroListNumber(int groundnumber) const {
    for (size_t i = 0; i < HeroList.size(); ++i)
        if (HeroList[i] && HeroList[i]->GroundPoint == groundnumber) return static_cast<int>(i);
    return 0;
}
