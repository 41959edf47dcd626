/*
 * Works out a hero's battle values and clears what an earlier use of a pooled hero left behind.
 * HeroMakeInfo is the full recompute: it reads the hero's row, stat levels, class upgrades and
 * held items, and calls HeroATKSetting and HeroATKSpeedAniMake on the way. Its order matters,
 * since skill attack is built from the finished attack and the speed step needs the clip lengths.
 * Values are worked out from the table rows, not from earlier results, so repeating it does not
 * pile up bonuses. Silence begins here as a flag and a time that HeroPattern counts down.
 */
#include "battle/combat/heroes/HeroInfo.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroConstants.h"
#include "battle/field/BattleNames.h"
#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

namespace {

// UpValue x Level of stat row `id`; the rows may not be built yet (or be fewer), which adds nothing.
float StatTerm(const std::vector<StatData>& stats, int id) {
    // UpValue 0.02 at level 5 gives 0.1, which attack, speed and range use as +10 % inside a
    // factor of 1 + term.
    if (id < 0 || id >= static_cast<int>(stats.size())) return 0;
    return stats[id].UpValue * static_cast<float>(stats[id].Level);
}

// Sums one field over the held items; ids outside the item list are skipped.
template <class F>
float ItemSum(const HeroInfo& h, const std::vector<ItemData>& items, F field) {
    // Only the first ItemHaveNumber slots count, held to the size of the array, so ids left in
    // later slots add nothing. The same item held twice counts twice.
    float sum = 0;
    const int held = std::clamp(h.ItemHaveNumber, 0, static_cast<int>(h.ItemHaveID.size()));
    for (int i = 0; i < held; ++i) {
        int id = h.ItemHaveID[i];
        if (id >= 0 && id < static_cast<int>(items.size())) sum += field(items[id]);
    }
    return sum;
}

// The number is the index itself here, with no one taken off as in HeroConstantsOf. The pointer
// leads into the caller's vector and is good only while that vector is unchanged.
const CharacterInfoData* RowOf(const std::vector<CharacterInfoData>& table, int num) {
    if (num < 0 || num >= static_cast<int>(table.size())) return nullptr;
    return &table[num];
}

}  // namespace

void HeroInfo::start() { MonsterTarget_Prev = nullptr; }

// Leaves the merge grade and the computed values alone; those are for the caller and HeroMakeInfo
// to set. The items must be emptied before the next recompute, which would otherwise add the
// bonuses of the earlier hero's items.
void HeroInfo::ResetForPurchase() {
    ItemHaveNumber = 0;
    ItemHaveID = {};
    HeroAttackCheck = false;
    animatorState = eIdle;
    SelectTouchCheck = false;
    MpNotGetCheck = false;
    Option_RangeAttackCheck = false;
    Option_SkillDoubleCheck = false;
    Hero34Skill_MCheck = false;
    Hero5SkillCheck = false;
    Hero7SkillConNum = 0;
    Hero17SkillConNum = 0;
    Hero30Skill_CriChanceV = 0;
    MonsterTarget_Prev = nullptr;
    StunCheck = false;
    StunTime = 0;
    SilenceCheck = false;
    SilenceTime = 0;
    AttackSkillAddPer = 1;
    Hero24Skill_CriChanceV = 0;
    AllDamageNum = 0;
    UnableMoveCheck = false;
    // While this is set HeroPattern::update returns early, so the hero neither looks for monsters
    // nor counts down silence and stun.
    WaitingHeroCheck = true;
    Artifact_DoubleAttackCheck = false;
    Mp = 0;
    // A buff shown on the hero when it left the battle never got its timed return (that ended
    // with the hero object); it goes back to the pool now instead of showing on the new hero.
    if (engine::GameObject* effects = gameObject()->findChild("EffectRoot"))
        while (effects->childCount() > 0) {
            // The loop ends only if each pass takes a child out of EffectRoot, which is why one
            // the pool does not accept is moved to the parking object.
            engine::GameObject* fx = effects->child(effects->childCount() - 1);
            if (!ReturnToEffectPool(world(), fx)) fx->setParent(EffectPoolParking(world()), true);
            fx->setActive(false);
        }
}

// Grade multiplies as a power, stat and class bonuses share one factor, flat item attack is added
// after that, and item percentages raise the whole sum. Row attack 100 with factor 1.5 at grade 3
// is 225; a stat term of 0.1 and a class bonus of 0.2 make 292.5; an item of +20 makes 312.5 and
// one of 10 % makes 343.75. HeroSkillATK is not touched here.
void HeroInfo::HeroATKSetting(int num, engine::GameObject*, const std::vector<CharacterInfoData>& characterdata,
                              const std::vector<StatData>& statData,
                              const std::vector<ClassUpgradeData>& classUpgradeDataList,
                              const std::vector<ItemData>& itemDataList) {
    const CharacterInfoData* row = RowOf(characterdata, num);
    if (!row) return;
    const int g = HeroMergeGrade;
    HeroATKBase = row->ATK;
    // The first upgrade row of the hero's class decides and later ones are not read; without a
    // match the bonus stays 0.
    float classBonus = 0;
    for (const ClassUpgradeData& c : classUpgradeDataList)
        if (c.Class == row->ClassType) {
            classBonus = c.UpgradeValue * static_cast<float>(c.Level);
            break;
        }
    HeroATK = row->ATK * std::pow(row->ATK_UpValue, static_cast<float>(g - 1)) *
                  (1 + StatTerm(statData, eStat_ATK) + classBonus) +
              ItemSum(*this, itemDataList, [](const ItemData& i) { return i.ATK; });
    HeroATK *= 1 + ItemSum(*this, itemDataList, [](const ItemData& i) { return i.ATK_Per; }) / 100;
}

// Each grade above 1 adds ATKSpeed_UpValue once: speed 1.0 with a step of 0.1 is 1.2 at grade 3.
// Stats and items then apply in the same order as for attack.
void HeroInfo::HeroATKSpeedAniMake(float animationiControlPer1, float animationiControlPer2, int num,
                                   engine::GameObject*, const std::vector<CharacterInfoData>& characterdata,
                                   const std::vector<StatData>& statData, const std::vector<ClassUpgradeData>&,
                                   const std::vector<ItemData>& itemDataList) {
    const CharacterInfoData* row = RowOf(characterdata, num);
    if (!row) return;
    const int g = HeroMergeGrade;
    CharacterATKSpeedBase = row->ATKSpeed;
    float s = (row->ATKSpeed + row->ATKSpeed_UpValue * static_cast<float>(g - 1)) *
                  (1 + StatTerm(statData, eStat_ATKSpeed)) +
              ItemSum(*this, itemDataList, [](const ItemData& i) { return i.ATKSpeed; });
    s *= 1 + ItemSum(*this, itemDataList, [](const ItemData& i) { return i.ATKSpeed_Per; }) / 100;
    CharacterATKSpeed_num = s;
    const float lengths[2] = {animationiControlPer1, animationiControlPer2};
    for (int k = 0; k < 2; ++k) {
        // The clip length cancels out of the cycle time, so both clips take 1 / (s x 1.02)
        // seconds. With s = 1.2 and a clip of 0.933 the playback speed is about 1.142 and the time
        // about 0.817, the same as 1 / 1.224.
        AniSpeed_Attack[k] = s * lengths[k] * 1.02f;
        // A hero without clip lengths or speed has no rhythm; 0 rather than a division by zero.
        CharacterATKSpeedTime[k] = AniSpeed_Attack[k] > 0 ? lengths[k] / AniSpeed_Attack[k] : 0;
    }
}

void HeroInfo::HeroMakeInfo(int num, engine::GameObject* hero, const std::vector<CharacterInfoData>& characterdata,
                            const std::vector<StatData>& statData,
                            const std::vector<ClassUpgradeData>& classUpgradeDataList,
                            const std::vector<ItemData>& itemDataList) {
    const CharacterInfoData* row = RowOf(characterdata, num);
    // An unknown number leaves the whole record as it was, HeroNumber included.
    if (!row) {
        engine::logWarning("hero", "영웅 표에 없는 번호: ", num);
        return;
    }
    const int g = HeroMergeGrade;
    // 1-2. Identity and price.
    HeroNumber = num;
    ClassType = row->ClassType;
    HeroTier = row->Tier;
    // Slots 1 to 5 are copied and slot 0 is left alone; without a Singleton the prices already
    // held are used.
    if (Singleton* s = Singleton::instance)
        for (int t = 1; t <= 5 && t < static_cast<int>(s->HeroPriceA.size()); ++t) HeroPriceA[t] = s->HeroPriceA[t];
    HeroPrice = HeroTier >= 0 && HeroTier < static_cast<int>(HeroPriceA.size()) ? HeroPriceA[HeroTier] : 0;

    // 3. Attack.
    HeroATKSetting(num, hero, characterdata, statData, classUpgradeDataList, itemDataList);

    // 4. Range, and the circle that shows it.
    HeroATKRangeBase = row->ATKRange;
    // The merge grade has no part in the range: 2 with a stat term of 0.1 and an item of 0.5 gives
    // 2 x 1.1 + 0.5 = 2.7.
    HeroATKRange = row->ATKRange * (1 + StatTerm(statData, eStat_ATKRange)) +
                   ItemSum(*this, itemDataList, [](const ItemData& i) { return i.ATKRange; });
    if (hero) Singleton::HeroATKRangeViewReset(*hero, HeroATKRange);

    // 5-6. Criticals; the grade is a power of the row's factor.
    CriticalChanceBase = row->CriticalChance;
    // The stat term is scaled by 100 here but not for CriticalATK below. Base 10 with factor 1.2
    // at grade 2 is 12, and a term of 0.05 adds 5, for 17.
    CriticalChance = row->CriticalChance * std::pow(row->CriticalChance_UpValue, static_cast<float>(g - 1)) +
                     StatTerm(statData, eStat_CriticalChance) * 100 +
                     ItemSum(*this, itemDataList, [](const ItemData& i) { return i.CriticalChance; });
    CriticalChance_Value = CriticalChance;
    CriticalATKBase = row->CriticalATK;
    CriticalATK = row->CriticalATK * std::pow(row->CriticalATK_UpValue, static_cast<float>(g - 1)) +
                  StatTerm(statData, eStat_CriticalATK) +
                  ItemSum(*this, itemDataList, [](const ItemData& i) { return i.CriticalATK; });

    // 7. Mana; the current mana survives a recompute.
    MaxMp = row->MaxMp + ItemSum(*this, itemDataList, [](const ItemData& i) { return i.MaxMp; });
    AttackGetMp = row->AttackGetMp;

    // 8. Kind and the per-hero constants.
    SpecialSkillCheck = false;
    MpNotGetCheck = false;
    WeaponTrans = 0;
    HeroScale = 0.5f;
    Attacktype = row->ATKType;
    WeaponMoveSpeed = 5;
    WeaponHPos = 0.5f;
    Element = row->Element;
    // The fallbacks above come first so that a number without a constants row, such as 100, still
    // has a projectile height, speed and scale.
    if (const HeroConstants* c = HeroConstantsOf(num)) {
        if (c->skillMultiplier >= 0) {
            HeroSkillATK_PerSave = c->skillMultiplier;
            // Hero 6 with attack 200 gets 200 x 0.3 = 60.
            HeroSkillATK = HeroATK * c->skillMultiplier;
        }
        AnimationLength[0] = c->basicClip;
        AnimationLength[1] = c->skillClip;
        WeaponHPos = c->weaponHPos;
        WeaponMoveSpeed = c->weaponMoveSpeed;
        SpecialSkillCheck = c->specialSkill;
        WeaponTrans = c->weaponTrans;
        HeroScale = c->heroScale;
    }

    // 9. Speed; the grade is a linear step here.
    HeroATKSpeedAniMake(AnimationLength[0], AnimationLength[1], num, hero, characterdata, statData,
                        classUpgradeDataList, itemDataList);
}

// Bonuses may overlap, so each routine takes off only its own share: with 20 held and criV 10, 10
// remain. The floor at 0 covers a ResetForPurchase that cleared the bonus during the wait.
engine::Routine HeroInfo::Hero24SkillCode_CriDel(float time, float criV) {
    co_await engine::wait::seconds(time);
    Hero24Skill_CriChanceV = std::max(0.0f, Hero24Skill_CriChanceV - criV);
}

// Touching a collider tagged MonsterSkill16 silences the hero for 5 seconds. A hero already
// silenced is left alone, so further touches neither lengthen the time nor add a second effect.
void HeroInfo::onTriggerEnter(engine::Collider& other) {
    engine::GameObject* self = gameObject();
    if (!self->compareTag("Character") || !other.gameObject()->compareTag("MonsterSkill16")) return;
    engine::logInfo("hero", "충돌  !!");
    if (SilenceCheck) return;
    engine::World& w = world();
    if (ObjectPool* pool = ObjectPool::Instance(w)) {
        // The effect hangs on the hero's root because HeroPattern::update looks for it there by
        // this name when the silence ends. The silence applies even when no effect could be had.
        engine::GameObject* effect = pool->PopFromPool("MonsterSkillEffect_Silence", w.find(battle_names::EffectPool));
        if (effect) {
            effect->setLocalScale(engine::Vector3::one());
            effect->setPosition(self->position() + engine::Vector3{0.1f, 1.1f, 0});
            effect->setActive(true);
            effect->setParent(self, true);
        }
    }
    SilenceTime += 5;
    SilenceCheck = true;
}
