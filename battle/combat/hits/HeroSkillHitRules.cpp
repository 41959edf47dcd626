// The per-hero rules of skill hits: the attacker's hero number may change the running damage, put
// a status or a debuff on the monster, hand out mana, or end the hit (hero 6 putting its burn on).
// Whether the hit still counts as a skill hit afterwards is the hit routine's business.

#include <algorithm>
#include <string>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/hits/EffectParts.h"
#include "battle/combat/hits/MonsterSlow.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/GameScene.h"
#include "core/sound/SoundSlots.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Hero 17's hits grow by 0.6 for each of the cast's first twelve, then stay at x7. The counter
// is compared as an integer, so the answer does not depend on how a float is widened.
constexpr int kHero17GrowingHits = 10;
constexpr float kHero17Step = 0.6f;
constexpr float kHero17After = 7;

// The debuffs' parts under "EffectRoot" and their effects' pool keys, made once: most keys are
// too long to be kept inside a string, so a key made per hit would be a heap copy.
const std::string kBurnPart = "Hero6Skill", kBurnEffect = "SkillEffect_6_1";
const std::string kCriticalMarkPart = "Cri100PerSkill", kCriticalMarkEffect = "SkillEffect_14_1";
const std::string kStackPart = "Hero26Skill", kStackEffect = "SkillEffect_26_1";
const std::string kStackHitEffect = "SkillEffect_26", kStackMissEffect = "SkillEffect_26_2";
const std::string kMarkPart = "Hero34Skill", kMarkEffect = "SkillEffect_34_1";

// A debuff's effect, shown on the monster's named part under "EffectRoot".
void AttachUnder(engine::World& w, GameObject* monster, const std::string& part, const std::string& key,
                 Vector3 local) {
    ObjectPool* pool = ObjectPool::Instance(w);
    GameObject* fx = pool ? pool->PopFromPool(key, EffectPoolParking(w)) : nullptr;
    if (!fx) return;
    fx->setLocalScale(Vector3::one());
    fx->setActive(true);
    if (GameObject* at = MonsterEffectPart(monster, part)) {
        fx->setParent(at, true);
        fx->setLocalPosition(local);
    }
}

CharacterWeapon* WeaponOf(GameObject* weaponObj) {
    return weaponObj ? weaponObj->getComponent<CharacterWeapon>() : nullptr;
}

GameObject* BadgeOf(const GameScene& scene, const HeroInfo* hero) {
    for (size_t i = 0; i < scene.HeroList.size() && i < scene.HeroGradeList.size(); ++i)
        if (scene.HeroList[i] == hero) return scene.HeroGradeList[i];
    return nullptr;
}

}  // namespace

bool GameScene::HeroSkillHitRule(GameObject* weaponObj, HeroInfo* hero, GameObject* monster, MonsterInfo* info,
                                 float& damage, bool dotSkillCheck) {
    if (!hero || !monster || !info) return true;
    engine::World& w = world();
    const int g = hero->HeroMergeGrade;
    switch (hero->HeroNumber) {
        case 4: {
            MonsterStunAttack(1.5f, monster, info);
            // The last monster the query returns close by is stunned as well.
            const Vector3 centre = monster->position();
            GameObject* last = nullptr;
            for (engine::Collider* c :
                 w.service<engine::Physics>().overlapSphere(centre, 0.5f, static_cast<uint32_t>(Monster_m_Mask))) {
                GameObject* o = c ? c->gameObject() : nullptr;
                if (!o || o == monster || !o->activeInHierarchy()) continue;
                if (Vector3::distance(o->position(), centre) < 0.5f) last = o;
            }
            if (last) MonsterStunAttack(1.5f, last, last->getComponent<MonsterInfo>());
            return true;
        }
        case 6: {
            if (!dotSkillCheck) {
                // A burn tick: the chain goes on with the burn time that is left.
                startRoutine(Hero6_SkillGethit(0.5f, info->Hero6Skill_Time, info->Hero6Skill_Hero,
                                               engine::Weak<GameObject>(monster), hero->HeroSkillATK, true, false));
                return true;
            }
            // The field's touch puts the burn on and deals nothing itself; a burning monster only
            // gets its time refreshed, so there is never a second chain.
            info->Hero6Skill_TimeValue = hero_grades::Hero6BurnTime.At(g, info->Hero6Skill_TimeValue);
            info->Hero6Skill_Hero = hero;
            info->Hero6Skill_Time = info->Hero6Skill_TimeValue;
            if (!info->Hero6Skill_GethitCheck) {
                info->Hero6Skill_GethitCheck = true;
                startRoutine(Hero6_SkillGethit(0.5f, info->Hero6Skill_Time, engine::Weak<HeroInfo>(hero),
                                               engine::Weak<GameObject>(monster), hero->HeroSkillATK, true, false));
                AttachUnder(w, monster, kBurnPart, kBurnEffect, {0, 0.08f, 0});
            }
            return false;
        }
        case 14:
            info->Cri100PerSkill_TimeValue = hero_grades::Hero14DebuffTime.At(g, info->Cri100PerSkill_TimeValue);
            if (!info->Cri100PerSkill_GethitCheck) {
                info->Cri100PerSkill_GethitCheck = true;
                AttachUnder(w, monster, kCriticalMarkPart, kCriticalMarkEffect, {0, 0.09f, 0});
            }
            info->Cri100PerSkill_Time = info->Cri100PerSkill_TimeValue;
            return true;
        case 17:
            if (hero->Hero17SkillConNum <= kHero17GrowingHits) {
                ++hero->Hero17SkillConNum;
                damage *= 1 + kHero17Step * static_cast<float>(hero->Hero17SkillConNum);
            } else {
                damage *= kHero17After;
            }
            return true;
        case 21:
            if (CharacterWeapon* weapon = WeaponOf(weaponObj); weapon && weapon->Hero21Skill_Check)
                if (hero_grades::Hero21StunChance.At(g) >= w.random().range(0.0f, 100.0f))
                    MonsterStunAttack(1.0f, monster, info);
            return true;
        case 22:
            ApplyMonsterSlow(*this, monster, *info, hero_grades::Hero22SlowTime.At(g));
            return true;
        case 23:
            if (CharacterWeapon* weapon = WeaponOf(weaponObj)) {
                weapon->Hero23Skill_PassNum += 1;
                const float bonus =
                    hero_grades::Hero23PassBonus.At(g) * static_cast<float>(weapon->Hero23Skill_PassNum - 1);
                damage *= 1 + std::min(bonus, hero_grades::Hero23BonusCap.At(g));
            }
            return true;
        case 26: {
            info->Hero26Skill_TimeValue = 5;
            const bool success = hero_grades::Hero26Chance.At(g) >= w.random().range(0.01f, 100.0f);
            if (success) {
                SoundSFX_Make(1, eSound_영웅26_스킬1, 0.16f, false, 1);
                if (!info->Hero26Skill_GethitCheck) {
                    info->Hero26Skill_GethitCheck = true;
                    AttachUnder(w, monster, kStackPart, kStackEffect, {0, 0.09f, 0});
                }
                info->Hero26Skill_Time = info->Hero26Skill_TimeValue;
                // Each success stacks on its own and comes off on its own timer.
                const float stack = hero_grades::Hero26Stack.At(g);
                info->Hero26Skill_AddATKValue += stack;
                info->startRoutine(info->Hero26SkillCode_ValueDel(5, stack));
            } else {
                SoundSFX_Make(1, eSound_영웅26_스킬1, 0.16f, false, 1.2f);
            }
            ObjectPool* pool = ObjectPool::Instance(w);
            const std::string& key = success ? kStackHitEffect : kStackMissEffect;
            if (GameObject* fx = pool ? pool->PopFromPool(key, EffectPoolParking(w)) : nullptr) {
                fx->setLocalScale(Vector3::one());
                fx->setPosition(monster->position() + Vector3{0, 0.05f, 0});
                fx->setActive(true);
                EffectRemove::On(fx)->RemoveObjectTime(3);
            }
            return true;
        }
        case 28:
            if (info->Hero28Skill_StopCheck) damage *= hero_grades::Hero28StandFactor.At(g);
            return true;
        case 30:
            // The bonus its hits build up on one target counts from this hit's critical roll on.
            hero->CriticalChance = hero->CriticalChance_Value + hero->Hero30Skill_CriChanceV;
            return true;
        case 31: {
            const float mana = hero_grades::Hero31Mana.At(g);
            for (size_t i = 0; i < HeroList.size(); ++i)
                HeroMpGetView(HeroList[i], i < HeroGradeList.size() ? HeroGradeList[i] : nullptr, mana);
            return true;
        }
        case 32:
            damage *= 1 + hero_grades::Hero32DistanceFactor.At(g) *
                              Vector3::distance(hero->HeroPosSave, monster->position());
            return true;
        case 33:
            MonsterBackMoveAttack(info, monster, 0.05f);
            ApplyMonsterSlow(*this, monster, *info, hero_grades::Hero33SlowTime.At(g));
            return true;
        case 34:
            // Hitting a marked monster cashes the old mark in, then marks it anew; the next skill
            // hit of another hero consumes the new one.
            if (info->Hero34Skill_Check)
                damage *= 1 + info->Hero34Skill_AddATK;
            else
                AttachUnder(w, monster, kMarkPart, kMarkEffect, {0, 0.2f, 0});
            hero->Hero34Skill_MCheck = true;
            info->Hero34Skill_AddATK = hero_grades::Hero34Mark.At(g);
            info->Hero34Skill_Check = true;
            return true;
        case 36:
            if (info->MaxHp > 0 && info->Hp / info->MaxHp <= 0.5f) damage *= hero_grades::Hero36LowHpFactor.At(g);
            HeroMpGetView(hero, BadgeOf(*this, hero), hero_grades::Hero36Mana.At(g));
            return true;
        default:
            // Hero 35's mana comes with the kill; heroes without a rule keep the hit as it is.
            return true;
    }
}
