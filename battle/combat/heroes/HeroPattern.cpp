/*
 * Drives a hero's attacks: it finds a monster, plays the attack or skill clip and deals the hit or
 * casts the skill. update starts the first cycle through AttackTargetUpdate; after that
 * AttackAction and the AttackSpeedCheck routine call each other until no target is left or
 * something blocks the hero. Attack_Base and Attack_Skill are bound by name and act on the monster
 * saved when the cycle began. HeroInfo::HeroAttackCheck is the shared lock that keeps a second
 * cycle from starting, so whatever ends a cycle has to release it. start must have run first, as
 * it fetches the scene, the hero record and the layer masks.
 */
#include "battle/combat/heroes/HeroPattern.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "battle/combat/DistinctRandom.h"
#include "battle/combat/ObjectPool.h"
#include "battle/combat/heroes/HeroCombatLinks.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "battle/combat/effects/EffectRemove.h"
#include "core/Singleton.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

// Pool keys made of a hero number, built once per number: attacks and skills ask for them many
// times a second.
const std::string& NumberedKey(std::unordered_map<int, std::string>& keys, const char* head, int number,
                               const char* tail) {
    // The map is keyed by number alone, so each head and tail pair needs a map of its own.
    // References to elements of an unordered_map survive its growth, so a returned key stays valid
    // when others are added later.
    auto it = keys.find(number);
    if (it == keys.end()) it = keys.emplace(number, head + std::to_string(number) + tail).first;
    return it->second;
}

// Hero 13 gives "Character13_Weapon", which has to match the pool's key exactly.
const std::string& WeaponKey(int heroNumber) {
    static std::unordered_map<int, std::string> keys;
    return NumberedKey(keys, "Character", heroNumber, "_Weapon");
}

const std::string& SkillKey(int heroNumber) {
    static std::unordered_map<int, std::string> keys;
    return NumberedKey(keys, "SkillEffect_", heroNumber, "");
}

engine::Animator* AnimatorOf(GameObject* model) { return model ? model->getComponent<engine::Animator>() : nullptr; }

// The record and the animator are set together so that they do not drift apart; a missing model or
// animator still gets the record right.
void Idle(HeroInfo& hero, GameObject* model) {
    hero.animatorState = eIdle;
    if (engine::Animator* a = AnimatorOf(model)) a->setInteger("AnimatorState", eIdle);
}

// Gives a child of the hero's root back to the pool under its own name.
void ReturnChild(engine::World& w, GameObject* root, const std::string& name) {
    GameObject* child = root ? root->findChild(name) : nullptr;
    ObjectPool* pool = ObjectPool::Instance(w);
    if (child && pool) pool->PushToPool(child->name(), child, w.find(battle_names::EffectPool));
}

}  // namespace

// The names are plain strings, so renaming a method without its binding breaks the call with no
// compile error.
HeroPattern::HeroPattern() {
    bindMethod("Attack_Base", [this] { Attack_Base(); });
    bindMethod("Attack_Skill", [this] { Attack_Skill(); });
    bindMethod("SkillMake_5_2", [this] { SkillMake_5_2(); });
}

// This component sits on the model, a child of the hero's root, while HeroInfo sits on the root
// itself. Without a parent CharacterRoot stays null and update does nothing.
void HeroPattern::start() {
    engine::World& w = world();
    GameSceneObject = GameScene::Of(w);
    GameObject* root = gameObject()->parent();
    CharacterRoot = root ? root->getComponent<HeroInfo>() : nullptr;
    CharacterRootTranform = gameObject();
    physics_ = &w.service<engine::Physics>();
    auto& layers = physics_->layers();
    // Layer names become bit masks once here, so that each target search can pass the mask
    // straight to the physics query.
    Monster_m_Mask = static_cast<int>(engine::LayerTable::maskOf(layers.layerOf("Monster")));
    Character_m_Mask = static_cast<int>(engine::LayerTable::maskOf(layers.layerOf("Character")));
    if (GameObject* castle = w.find("Castle")) CastlePos = castle->position();
    TargetMonsterCheck = false;
    AttackSpeedSkillAdd = 0;
    AttackSpeedSkillAddPer = 0;
    AttackSpeedSkillAdd_time = {};
    EffectRoot = root ? root->findChild("EffectRoot") : nullptr;
    EffectPool = w.find(battle_names::EffectPool);
}

// A hero being dragged or waiting is frozen whole, its silence and stun times included. Silence
// runs beside the attacks, because it blocks only the skill; stun takes the place of the target
// search.
void HeroPattern::update() {
    HeroInfo* hero = CharacterRoot;
    if (!hero || !GameSceneObject) return;
    if (hero->SelectTouchCheck || hero->WaitingHeroCheck) return;
    const float dt = world().time().deltaTime;
    if (hero->SilenceCheck) {
        hero->SilenceTime -= dt;
        if (hero->SilenceTime <= 0) {
            hero->SilenceCheck = false;
            hero->SilenceTime = 0;
            ReturnChild(world(), hero->gameObject(), "MonsterSkillEffect_Silence");
        }
    }
    if (!hero->StunCheck) {
        AttackTargetUpdate();
        return;
    }
    // The frame that ends the stun does not search for a target yet; the next update does.
    hero->StunTime -= dt;
    if (hero->StunTime <= 0) {
        hero->StunCheck = false;
        hero->StunTime = 0;
        ReturnChild(world(), hero->gameObject(), "SkillEffect_Stun");
    }
}

void HeroPattern::onDisable() {
    // Hero 8's buff ends with the hero; its effects go back to the pool.
    if (!CharacterRoot || CharacterRoot->HeroNumber != 8) return;
    CharacterRoot->MpNotGetCheck = false;
    AttackSpeedSkillAddPer = 0;
    if (!EffectRoot) return;
    engine::logInfo("hero", "자식개수:", EffectRoot->childCount());
    ObjectPool* pool = ObjectPool::Instance(world());
    // Taking children from the end works while the list shrinks. Each pass must remove one or the
    // loop would not end, hence the move to EffectPool when the push is refused.
    while (pool && EffectRoot->childCount() > 0) {
        GameObject* child = EffectRoot->child(EffectRoot->childCount() - 1);
        engine::logInfo("hero", EffectRoot->childCount() - 1);
        if (!pool->PushToPool(child->name(), child, EffectPool)) child->setParent(EffectPool, true);
    }
}

// While a cycle runs, its own AttackSpeedCheck picks the next target, so no search is made each
// frame.
void HeroPattern::AttackTargetUpdate() {
    if (!CharacterRoot || CharacterRoot->HeroAttackCheck) return;
    MonsterTargetCal();
    if (TargetMonsterCheck && !CharacterRoot->HeroAttackCheck) AttackAction(false);
}

// Picks the monster with the fewest path points left. TargetMonster keeps its old value when
// nothing is found, so TargetMonsterCheck has to be read before it.
void HeroPattern::MonsterTargetCal() {
    TargetMonsterCheck = false;
    if (!CharacterRoot) return;
    const float r = CharacterRoot->HeroATKRange;
    const engine::Vector3 centre = CharacterRoot->gameObject()->position();
    const engine::Vector3 model = gameObject()->position();
    engine::Physics& physics = physics_ ? *physics_ : world().service<engine::Physics>();
    // The fewest path points left wins; among equals, the first in the query's order (nearest
    // first, ties by creation), so the hits need no sorting: their order keys decide.
    int best = 100;
    float bestDistance = 0;
    uint64_t bestSequence = 0;
    // The sphere is only a first choice: it is centred on the root and can touch the collider of a
    // monster whose position lies at r or beyond, which the distance test from the model then
    // drops.
    physics.overlapSphereUnordered(centre, r, inRange_, {static_cast<uint32_t>(Monster_m_Mask), true});
    for (const engine::OverlapHit& hit : inRange_) {
        GameObject* monster = hit.collider->gameObject();
        if (!monster->activeInHierarchy()) continue;
        // The cheap tests first: none of them changes anything, so their order is free.
        const int left = hero_links::MonsterPathPointsLeft(*monster);
        if (left > best) continue;
        // With 12, 8 and 8 points left, the first 8 replaces the 12 and the second 8 replaces the
        // first only if it is nearer, or equally near with a lower sequence. A monster at 100 ends
        // here while no target is held, so it is never chosen.
        if (left == best) {
            if (!TargetMonsterCheck) continue;
            const bool earlier = hit.sqrDistance != bestDistance ? hit.sqrDistance < bestDistance
                                                                 : hit.sequence < bestSequence;
            if (!earlier) continue;
        }
        // Strictly inside the range, measured from the model.
        if (!(engine::Vector3::distance(model, monster->position()) < r)) continue;
        TargetMonster = monster;
        TargetMonsterCheck = true;
        best = left;
        bestDistance = hit.sqrDistance;
        bestSequence = hit.sequence;
    }
}

// Begins one cycle: picks basic attack or skill, starts the clip and schedules the cycle's end. It
// expects TargetMonster to be fresh from MonsterTargetCal.
void HeroPattern::AttackAction(bool specialSkillCheck) {
    HeroInfo* hero = CharacterRoot;
    if (!hero || !GameSceneObject || GameSceneObject->StageEndCheck) return;
    GameObject* model = gameObject();
    engine::Animator* anim = AnimatorOf(model);
    const int tile = hero->GroundPoint;
    GroundInfo* ground = tile >= 0 && tile < 65 ? GameSceneObject->GroundObject[tile] : nullptr;
    // The lock is not taken on this path, so update tries again once the stun is over or the tile
    // is free. A tile number outside 0 to 64 counts as not blocked.
    if ((ground && ground->Gound_Attack_X_Check) || hero->StunCheck) {
        Idle(*hero, model);
        return;
    }
    if (anim) anim->setSpeed(1);
    hero->HeroAttackCheck = true;
    // The hit comes later in the clip and reads this saved copy, so it goes to the monster the
    // cycle started on.
    TargetMonsterSave = TargetMonster;

    // Hero 7 casts on every third cycle in a row on the same monster.
    if (hero->HeroNumber == 7) {
        GameObject* target = TargetMonsterSave.get();
        if (target && hero->MonsterTarget_Prev.get() == target) {
            // On one monster the count goes 1, 2 and then back to 0 with the special flag raised,
            // so cycles 3, 6 and 9 ask for the skill. A new monster starts again at 1. The cast
            // still needs full mana, or the extra-cast flag, and no silence.
            const int n = hero->Hero7SkillConNum;
            hero->Hero7SkillConNum = n < 2 ? n + 1 : 0;
            if (n >= 2) specialSkillCheck = true;
        } else {
            hero->MonsterTarget_Prev = target;
            hero->Hero7SkillConNum = 1;
        }
    }

    // Full mana is enough only when both flags agree. The constants table sets SpecialSkillCheck
    // for heroes 7, 23, 25 and 30, so a call with false does not cast for them on mana alone; hero
    // 7 raises the flag itself just above. Option_SkillDoubleCheck skips the mana test but not the
    // silence.
    const bool skill = ((hero->Mp >= hero->MaxMp && hero->SpecialSkillCheck == specialSkillCheck) ||
                        hero->Option_SkillDoubleCheck) &&
                       !hero->SilenceCheck;
    // The index picks the basic (0) or skill (1) entry in both AnimationLength and
    // AniSpeed_Attack.
    int k = 0;
    if (skill) {
        k = 1;
        hero->Hero7SkillConNum = 0;
    }
    const float length = hero->AnimationLength[k];
    // The flat bonus is multiplied by the clip length to match AniSpeed_Attack, which already
    // contains it. For a clip of 1.0, a speed of 1.02, a flat bonus of 0.5 and 0.2 more in percent
    // form, a is 1.52 x 1.2 = 1.824 and the cycle lasts about 0.548 seconds. Clip and cycle use
    // the same a, so they end together.
    const float a = (hero->AniSpeed_Attack[k] + AttackSpeedSkillAdd * length) * (1 + AttackSpeedSkillAddPer);
    if (anim) {
        anim->setFloat("AttackSpeed", a);
        if (skill) {
            anim->setInteger("AnimatorState", eSkill);
            anim->setInteger("SkillState", 0);
            anim->play("skill", 0);
        } else {
            anim->setInteger("AnimatorState", eAttack);
            anim->setFloat("AttackState", 0);
            anim->play("Attack_State4", 0);
        }
    }
    LookAtCode(hero->gameObject(), TargetMonsterSave.get());
    // The record holds eAttack for a skill as well; only the animator is told eSkill.
    hero->animatorState = eAttack;
    // A hero without speed or clip would wait for ever; it tries again a second later instead.
    const float cycle = a > 0 && length > 0 ? length / a : 1.0f;
    // The handle is kept so that AttackCycleStop can cancel the wait.
    cycle_ = startRoutine(AttackSpeedCheck(cycle));
}

// Ends a cycle and, with a target still in range, begins the next at once without waiting for
// update. The lock is released before the search, so a hero that AttackAction turns away is picked
// up by update again.
engine::Routine HeroPattern::AttackSpeedCheck(float time) {
    co_await engine::wait::seconds(time);
    HeroInfo* hero = CharacterRoot;
    if (!hero) co_return;
    hero->HeroAttackCheck = false;
    MonsterTargetCal();
    if (!TargetMonsterCheck || hero->SelectTouchCheck) {
        Idle(*hero, gameObject());
        hero->HeroAttackCheck = false;
        co_return;
    }
    AttackAction(false);
}

// The routine has to be stopped first, or it would start another attack after its wait. The lock
// must then be released by hand, since the stopped routine no longer does it and update would
// never search again.
void HeroPattern::AttackCycleStop() {
    stopRoutine(cycle_);
    if (!CharacterRoot) return;
    CharacterRoot->HeroAttackCheck = false;
    Idle(*CharacterRoot, gameObject());
}

// Two points in the same place give no direction to turn to, so the model keeps its facing.
void HeroPattern::LookAtCode(GameObject* obj, GameObject* target) {
    GameObject* model = obj ? obj->child(0) : nullptr;
    if (!model || !target) return;
    if (engine::Vector3::distance(model->position(), target->position()) <= 0) return;
    model->lookAt(target->position());
}

// Deals the basic attack. A melee hit lands at once through BasicHit, while a ranged hero sends
// out a projectile that carries the damage. If the target died in the meantime there is neither
// sound nor hit.
void HeroPattern::Attack_Base() {
    HeroInfo* hero = CharacterRoot;
    GameObject* target = TargetMonsterSave.get();
    if (!hero || !GameSceneObject || hero_links::MonsterIsDead(target)) return;
    GameScene& scene = *GameSceneObject;
    const int n = hero->HeroNumber;
    if (hero->Attacktype != 0) {
        if (n == 7 || n == 8 || n == 23) scene.SoundSFX_Attack_Archer();
        else if (n == 13) scene.SoundSFX_Attack_Sword();
        else if (n == 18 || n == 20 || n == 24 || n == 28 || n == 34) scene.SoundSFX_Attack_Gun();
        else scene.SoundSFX_Attack_Wizard();
        // Number 100 plays its sound but deals nothing.
        if (n == 100) return;
        const std::string& weapon = WeaponKey(n);
        // Heroes 25 and 23, like melee hero 30 below, have their skill built into the basic
        // attack, which is why DispatchSkill has no case for them.
        if (n == 25) SkillMake_25(hero, target, weapon);
        else if (n == 23) SkillMake_23(hero, target, weapon);
        else WeaponEffectMake(hero, target, hero->WeaponHPos, weapon, hero->WeaponTrans);
        return;
    }
    if (n == 4 || n == 5 || n == 12 || n == 22 || n == 29) scene.SoundSFX_Attack_Punch();
    else scene.SoundSFX_Attack_Sword();
    if (n == 100) return;
    if (n == 30) SkillMake_30(hero, target, "SkillEffect_30");
    else hero_links::BasicHit(scene, *hero, target, hero->HeroATK);
}

void HeroPattern::Attack_Skill() {
    HeroInfo* hero = CharacterRoot;
    GameObject* target = TargetMonsterSave.get();
    if (!hero || !GameSceneObject) return;
    // A dead target keeps the mana full: the next cycle is the skill again.
    if (GameSceneObject->StageEndCheck || hero_links::MonsterIsDead(target)) return;
    // The mana is spent before the skill runs, so any mana the skill itself gives is not wiped out
    // by the reset.
    HeroMpResetView(hero, 0);

    engine::World& w = world();
    if (ObjectPool* pool = ObjectPool::Instance(w)) {
        if (GameObject* effect = pool->PopFromPool("SkillUseEffect", EffectPool)) {
            effect->setLocalScale(engine::Vector3::one());
            // The effect sits higher with each grade: 0.4 at grade 1 and 1.3 x 0.4 = 0.52 at grade
            // 3.
            const float h = (1 + 0.15f * static_cast<float>(hero->HeroMergeGrade - 1)) * 0.4f;
            effect->setPosition(hero->gameObject()->position() + engine::Vector3{0, h, 0});
            effect->setActive(true);
            EffectRemove::On(effect)->RemoveObjectTime(1);
        }
    }

    // An extra cast uses up the flag without a new roll, so it cannot bring another extra cast.
    // AttackAction reads the flag in the next cycle and casts without full mana.
    if (hero->Option_SkillDoubleCheck) {
        hero->Option_SkillDoubleCheck = false;
    } else if (Singleton* s = Singleton::instance) {
        const int id = hero->HeroNumber;
        float chance = id >= 0 && id < static_cast<int>(s->HeroOptionValueList.size())
                           ? s->HeroOptionValueList[id].스킬추가발동확률
                           : 0;
        // The chance is in percent: 25 wins about one roll in four and 100 wins each one. The roll
        // starts above 0 and a chance of 0 skips it.
        if (chance != 0 && w.random().range(0.001f, 100.0f) <= chance) hero->Option_SkillDoubleCheck = true;
    }
    DispatchSkill(hero->HeroNumber);
}

void HeroPattern::DispatchSkill(int n) {
    HeroInfo* hero = CharacterRoot;
    GameObject* t = TargetMonsterSave.get();
    const std::string& key = SkillKey(n);
    switch (n) {
        // This skill is a routine and must go through startRoutine. Its key stays valid over the
        // waits because SkillKey's static map drops no entry.
        case 1: startRoutine(SkillMake_1(0, hero, t, key)); break;
        case 2: SkillMake_2(hero, t, key); break;
        case 3: SkillMake_3(hero, t, key); break;
        case 4: SkillMake_4(hero, t, key); break;
        case 5: SkillMake_5(hero, t, key); break;
        case 6: SkillMake_6(hero, t, key); break;
        case 7: SkillMake_7(hero, t, key); break;
        case 8: SkillMake_8(hero, t, key); break;
        case 9: SkillMake_9(hero, t, key); break;
        case 10: SkillMake_10(hero, t, key); break;
        case 11: SkillMake_11(hero, t, key); break;
        case 12: SkillMake_12(hero, t, key); break;
        case 13: SkillMake_13(hero, t, key); break;
        case 14: SkillMake_14(hero, t, key); break;
        case 15: SkillMake_15(hero, t, key); break;
        case 16: SkillMake_16(hero, t, key); break;
        case 17: SkillMake_17(hero, t, key); break;
        case 18: SkillMake_18(hero, t, key); break;
        case 19: SkillMake_19(hero, t, key); break;
        case 20: SkillMake_20(hero, t, key); break;
        case 21: SkillMake_21(hero, t, key); break;
        case 22: SkillMake_22(hero, t, key); break;
        case 24: SkillMake_24(hero, t, key); break;
        case 26: SkillMake_26(hero, t, key); break;
        case 27: SkillMake_27(hero, t, key); break;
        case 28: SkillMake_28(hero, t, key); break;
        case 29: SkillMake_29(hero, t, key); break;
        case 31: SkillMake_31(hero, t, key); break;
        case 32: SkillMake_32(hero, t, key); break;
        case 33: SkillMake_33(hero, t, key); break;
        case 34: SkillMake_34(hero, t, key); break;
        case 35: SkillMake_35(hero, t, key); break;
        case 36: SkillMake_36(hero, t, key); break;
        default: break;  // 23, 25 and 30 attack with their skill; other numbers have none
    }
}

// Fires a pooled projectile from hPos above the hero's root. Without a hero, target, pool or free
// object nothing is fired.
void HeroPattern::WeaponEffectMake(HeroInfo* hero, GameObject* targetMonster, float hPos, const std::string& weaponName,
                                   float weaponTrans) {
    engine::World& w = world();
    ObjectPool* pool = ObjectPool::Instance(w);
    if (!hero || !targetMonster || !pool) return;
    GameObject* weapon = pool->PopFromPool(weaponName, EffectPool);
    if (!weapon) return;
    weapon->setLocalScale(engine::Vector3::one());
    const engine::Vector3 from = hero->gameObject()->position() + engine::Vector3{0, hPos, 0};
    weapon->setPosition(from);
    const engine::Vector3 t = targetMonster->position();
    // The aim point takes the height of the launch point, so the projectile faces level however
    // tall the target is.
    const engine::Vector3 aim{t.x, from.y, t.z};
    if (engine::Vector3::distance(aim, from) > 0) weapon->lookAt(aim);
    // The offset uses the forward direction, so it must come after the turn towards the target.
    weapon->translate(weapon->forward() * weaponTrans);
    weapon->setActive(true);
    // The damage passed is the hero's attack at the moment of firing.
    hero_links::LoadWeapon(weapon, *hero, targetMonster, hero->HeroATK, hero->WeaponMoveSpeed, false, false);
}

// Hands back the component it loaded, or nullptr when the object yields none, so callers have to
// test it before use.
CharacterWeapon* HeroPattern::WeaponDataSend(GameObject* skillEffectObj, HeroInfo* hero, GameObject* targetMonster,
                                             float damage, float weaponSpeed, bool skillCheck, bool removeCheck) {
    CharacterWeapon* w = CharacterWeapon::On(skillEffectObj);
    if (w) w->Load(hero, targetMonster, damage, weaponSpeed, skillCheck, removeCheck);
    return w;
}

// Sets the mana in any case, but the display and the artifact step follow only for a hero found in
// the scene's HeroList. The same index is used for HeroGradeList, so the two lists must keep the
// same order.
void HeroPattern::HeroMpResetView(HeroInfo* heroRoot, float mp) {
    if (!heroRoot || !GameSceneObject) return;
    heroRoot->Mp = mp;
    GameScene& scene = *GameSceneObject;
    const auto& list = scene.HeroList;
    auto it = std::find(list.begin(), list.end(), heroRoot);
    if (it == list.end()) return;
    const int index = static_cast<int>(it - list.begin());
    if (index < static_cast<int>(scene.HeroGradeList.size())) scene.HeroMpGetView(heroRoot, scene.HeroGradeList[index], 0);
    // Runs after the mana was set, so a change it makes to the mana is kept.
    scene.ArtifactApply_MpGet_SkillUseAfter(heroRoot, index);
}

// The object comes back active but unplaced: position, load and return to the pool are left to the
// caller. The result is nullptr when there is no pool or nothing to pop.
GameObject* HeroPattern::SkillObject(HeroInfo*, GameObject*, const std::string& weaponName) {
    ObjectPool* pool = ObjectPool::Instance(world());
    GameObject* obj = pool ? pool->PopFromPool(weaponName, EffectPool) : nullptr;
    if (!obj) return nullptr;
    obj->setLocalScale(engine::Vector3::one());
    obj->setActive(true);
    return obj;
}

// The target's position is read once and the effect is not attached to it, so the effect stays
// behind when the target walks on. Without a target nothing is taken from the pool.
void HeroPattern::EffectMakeAndRemove(float time, const std::string& name, GameObject* target, float hpos) {
    ObjectPool* pool = ObjectPool::Instance(world());
    GameObject* effect = pool && target ? pool->PopFromPool(name, EffectPool) : nullptr;
    if (!effect || !GameSceneObject) return;
    effect->setLocalScale(engine::Vector3::one());
    effect->setPosition(target->position() + engine::Vector3{0, hpos, 0});
    effect->setActive(true);
    EffectRemove::On(effect)->RemoveObjectTime(time);
}

// Draws from the world's generator, the same one the extra-cast roll uses.
std::vector<int> HeroPattern::GetRandomInt(int count, int min, int max) {
    return DistinctRandomInts(world().random(), count, min, max);
}
