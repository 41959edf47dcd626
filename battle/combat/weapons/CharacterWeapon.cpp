/*
 * Carries a hero's shot or zone from launch until it is back in the pool. Load aims it at one life
 * of a pooled monster, update moves it or lets it stand, and Arrive deals the hit and then parks
 * it, bounces it on or spawns the hero's arrival effect. Objects are reused with their old flags,
 * so a launcher calls Load first and then sets the flags that Load leaves alone. Arrival effects
 * that carry this component get SkillCheck and MoveWeaponCheck together, which keeps them from
 * homing and arriving.
 */
#include "battle/combat/weapons/CharacterWeapon.h"

#include <array>

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/effects/SkillETCInfo.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kArriveDistance = 0.05f;

float ByGrade(const std::array<float, 5>& table, int grade) {
    return grade >= 1 && grade <= 5 ? table[grade - 1] : 0.0f;
}

void SetCollider(GameObject* obj, bool on) {
    if (auto* c = obj ? obj->getComponent<engine::Collider>() : nullptr) c->setEnabled(on);
}

}  // namespace

// This is a formula and not a table: grade 1 gives 0.7 and grade 5 gives 0.9, and a grade outside
// 1 to 5 continues the line instead of giving 0.
float CharacterWeapon::Hero3BounceFactor(int grade) { return 0.7f + 0.05f * static_cast<float>(grade - 1); }
float CharacterWeapon::Hero16FieldScale(int g) { return ByGrade({1.0f, 1.2f, 1.4f, 1.6f, 2.0f}, g); }
float CharacterWeapon::Hero16FieldLifetime(int g) { return ByGrade({3, 4, 5, 7, 10}, g); }
float CharacterWeapon::Hero18FieldBonus(int g) { return ByGrade({0.3f, 0.6f, 0.9f, 1.3f, 2.0f}, g); }
float CharacterWeapon::Hero21ChainChance(int g) { return ByGrade({50, 60, 70, 80, 100}, g); }
float CharacterWeapon::Hero21ChainFactor(int g) { return ByGrade({1, 1.5f, 2, 2.5f, 3}, g); }
float CharacterWeapon::Hero25BlastFactor(int g) { return ByGrade({1, 1.1f, 1.2f, 1.3f, 1.5f}, g); }
float CharacterWeapon::Hero25BlastScale(int g) { return ByGrade({1.0f, 1.1f, 1.2f, 1.3f, 1.5f}, g); }

CharacterWeapon::CharacterWeapon() {
    // Makes the method reachable by name for the delayed invoke in ArrivalEffect; both strings
    // must stay the same.
    bindMethod("SoundDelay", [this] { SoundDelay(); });
}

CharacterWeapon* CharacterWeapon::On(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* w = obj->getComponent<CharacterWeapon>()) return w;
    return obj->addComponent<CharacterWeapon>();
}

GameScene* CharacterWeapon::Scene() {
    if (GameSceneObject) return GameSceneObject;
    // Many weapons start in one battle; the controller is looked up by name once per battle.
    static engine::Weak<GameScene> cached;
    GameScene* scene = cached.get();
    // The weak handle empties when the scene is destroyed, so the first weapon of the next battle
    // looks it up anew.
    if (!scene) cached = scene = GameScene::Of(world());
    GameSceneObject = scene;
    return scene;
}

void CharacterWeapon::start() { Scene(); }

// A pooled object is switched on again for each use, and this re-arms the one collider cut-off of
// heroes 14 and 17. Without it the second use would never start its cut-off.
void CharacterWeapon::onEnable() { colliderCutStarted_ = false; }

// Stores which life of the monster is followed. A target without a MonsterInfo counts as lost from
// the start, so the object flies to its saved point and deals no hit on arrival.
void CharacterWeapon::Follow(GameObject* target) {
    TargetMonster = target;
    MonsterInfo* info = target ? target->getComponent<MonsterInfo>() : nullptr;
    followedInfo_ = info;
    TargetGeneration = info ? info->DeathGeneration : 0;
    targetLost_ = !info;
}

void CharacterWeapon::Load(HeroInfo* hero, GameObject* targetMonster, float damage, float weaponSpeed, bool skillCheck,
                           bool removeCheck) {
    ATK = damage;
    CharacterRoot = hero;
    // Matches no physics step, so a reused object can hit at once, even in the step of its
    // previous hit.
    singleHitStep_ = -1;
    Follow(targetMonster);
    MonsterInfo* info = followedInfo_.get();
    TargetMonsterInfo = info;
    WeaponSpeed = weaponSpeed;
    SkillCheck = skillCheck;
    RemoveCheck = removeCheck;
    if (info) {
        TargetChangeCheck = info->TargetChangeCheck;
        WeaponHpos = info->WeaponHpos;
    }
    // Saved at launch so that a target that dies before the first update still leaves a point to
    // fly to.
    if (targetMonster) SavePosition = targetMonster->position() + Vector3{0, WeaponHpos, 0};
}

bool CharacterWeapon::TakeSingleHit() {
    const double step = world().time().fixedTime;
    // Exact comparison works because calls within one physics step read the same stored time: the
    // first claims the step, and later ones fail until the time advances.
    if (singleHitStep_ == step) return false;
    singleHitStep_ = step;
    return true;
}

GameObject* CharacterWeapon::LiveTarget() const {
    // Latched by update when it first finds the life over, and it holds until a new target is
    // followed.
    if (targetLost_) return nullptr;
    GameObject* target = TargetMonster.get();
    MonsterInfo* info = followedInfo_.get();
    // Being active is not enough, since the object may already be another monster: a shot loaded
    // at generation 3 gets null once the record reads 4.
    if (!target || !info || !target->activeInHierarchy() || info->DeathGeneration != TargetGeneration) return nullptr;
    return target;
}

void CharacterWeapon::MoveForward(float dt) { gameObject()->translate(gameObject()->forward() * (WeaponSpeed * dt)); }

void CharacterWeapon::update() {
    const float dt = world().time().deltaTime;
    // This branch ignores the target and never reaches Arrive, so parking such an object is up to
    // other code.
    if (WeaponPass) {
        MoveForward(dt);
        return;
    }
    // Once the life it was aimed at is over, the object keeps the last aim point.
    if (GameObject* target = LiveTarget()) SavePosition = target->position() + Vector3{0, WeaponHpos, 0};
    else targetLost_ = true;

    GameObject* self = gameObject();
    // Both flags are needed to leave the homing branch. With MoveWeaponCheck alone the object
    // would still fly to SavePosition, but never arrive there.
    if (SkillCheck && MoveWeaponCheck) {
        HeroInfo* hero = CharacterRoot.get();
        // If the hero is gone the number is 0, and the object simply stands.
        switch (hero ? hero->HeroNumber : 0) {
            case 14:
            case 17:
                // One cut-off per use is enough: the collider goes off 0.1 s after the first frame.
                if (!colliderCutStarted_) {
                    colliderCutStarted_ = true;
                    startRoutine(Hero6Skill_ColliderSetting(0.1f));
                }
                break;
            case 19:
            case 20: MoveForward(dt); break;
            case 6:
                // Each pulse ends when the routine clears this flag and switches the collider off;
                // the next update switches it on again, so monsters still inside are touched anew.
                if (!HeroSkill_ColliderCheck) {
                    HeroSkill_ColliderCheck = true;
                    SetCollider(self, true);
                    startRoutine(Hero6Skill_ColliderSetting(1));
                }
                // Starts the removal countdown once per use. The launcher must clear the flag, or
                // a reused field would never be given its end.
                if (!TimerSkillRemove) {
                    TimerSkillRemove = true;
                    startRoutine(RemoveEffect(TimerSkillRemove_time, engine::Weak<GameObject>(self)));
                }
                break;
            default: break;
        }
    } else {
        // The step cannot overshoot: at speed 10 and a frame of 0.02 s it is 0.2, so from 0.15
        // away the shot ends exactly on the point and arrives in the same frame.
        self->setPosition(Vector3::moveTowards(self->position(), SavePosition, WeaponSpeed * dt));
        // Turning to the aim point leaves the position where it is, so one distance serves both.
        const float left = Vector3::distance(self->position(), SavePosition);
        if (left > 0) self->lookAt(SavePosition);
        if (!MoveWeaponCheck && left <= kArriveDistance) Arrive();
        return;
    }
    // Objects that move by themselves (and zones) never arrive.
}

void CharacterWeapon::Arrive() {
    HeroInfo* hero = CharacterRoot.get();
    // A target that died on the way (or whose object lives on as another monster) takes no hit,
    // but the shot still lands where it was aimed: its fields, blasts and bounces happen there.
    GameObject* target = LiveTarget();
    GameScene* scene = Scene();
    if (target && !DamageNoCheck && scene) {
        if (SkillCheck) scene->HeroSkillHit(gameObject(), hero, target, ATK);
        else scene->HeroBasicHit(gameObject(), hero, target, ATK);
    }
    // The hit may have parked this object (a blast of the hit routine) or ended the battle scene.
    if (!gameObject()->activeInHierarchy()) return;
    // Such an object neither parks here nor runs an arrival effect. Hero 3's shot goes on to its
    // next bounce, which parks it when none is left.
    if (RemoveCheck) {
        if (hero && hero->HeroNumber == 3) NextTargetMove();
        return;
    }
    // Must come before WeaponRemove: the effects are placed at this object's position, and
    // WeaponRemove moves it to the far parking spot.
    if (SkillCheck && hero) ArrivalEffect(*hero);
    WeaponRemove();
}

GameObject* CharacterWeapon::TakeEffect(const std::string& key) {
    ObjectPool* pool = ObjectPool::Instance(world());
    GameObject* obj = pool ? pool->PopFromPool(key, EffectPoolParking(world())) : nullptr;
    if (!obj) return nullptr;
    // Heroes 16 and 25 scale their effects by grade, so a pooled one may still have the size of
    // its last use.
    obj->setLocalScale(Vector3::one());
    obj->setActive(true);
    obj->setPosition(gameObject()->position() + Vector3{0, 0.05f, 0});
    return obj;
}

void CharacterWeapon::ArrivalEffect(HeroInfo& hero) {
    const int g = hero.HeroMergeGrade;
    GameScene* scene = Scene();
    switch (hero.HeroNumber) {
        case 16: {
            GameObject* field = TakeEffect("SkillEffect_16_1");
            if (!field) return;
            field->setLocalScale(Vector3::one() * Hero16FieldScale(g));
            CharacterWeapon* w = On(field);
            // The target is copied field by field because Load would read the current death
            // generation. If the monster had died and come back, the field would then follow the
            // new one; this way it keeps the shot's generation and lost state.
            w->CharacterRoot = CharacterRoot;
            w->TargetMonster = TargetMonster;
            w->TargetMonsterInfo = TargetMonsterInfo;
            w->followedInfo_ = followedInfo_;
            w->TargetGeneration = TargetGeneration;
            w->targetLost_ = targetLost_;
            w->ATK = hero.HeroSkillATK;
            w->WeaponSpeed = hero.WeaponMoveSpeed;
            w->SkillCheck = w->RemoveCheck = w->MoveWeaponCheck = true;
            w->HeroSkill_ColliderCheck = false;
            if (MonsterInfo* info = TargetMonsterInfo.get()) {
                w->TargetChangeCheck = info->TargetChangeCheck;
                w->WeaponHpos = info->WeaponHpos;
            }
            EffectRemove::On(field)->RemoveObjectTime(Hero16FieldLifetime(g));
            return;
        }
        case 18: {
            GameObject* field = TakeEffect("SkillEffect_18_1");
            if (!field) return;
            if (auto* etc = field->getComponent<SkillETCInfo>()) etc->Hero18Skill_AddATK = Hero18FieldBonus(g);
            // The far move sends every monster in the field its leave, so no bonus outlives it.
            EffectRemove::On(field)->RemoveObjectTime_Coll(5);
            const Vector3 at = field->position();
            // Damage and look are separate objects because they last differently: the blast goes
            // after 0.1 s, the look after 2 s, and the bonus field stays for 5 s.
            if (GameObject* blast = TakeEffect("SkillEffect_18_2")) {
                blast->setPosition(at);
                CharacterWeapon* w = On(blast);
                w->Load(&hero, TargetMonster.get(), hero.HeroSkillATK, 0, true, true);
                w->MoveWeaponCheck = true;
                EffectRemove::On(blast)->RemoveObjectTime(0.1f);
            }
            if (GameObject* look = TakeEffect("SkillEffect_18_3")) {
                look->setPosition(at);
                EffectRemove::On(look)->RemoveObjectTime(2);
            }
            return;
        }
        case 21: {
            const float roll = world().random().range(0.0f, 100.0f);
            // At grade 3 the chance is 70, so a roll of 69 makes the blast and 71 does not. At
            // grade 5 the chance is 100, which no roll exceeds.
            if (Hero21ChainChance(g) < roll) return;
            GameObject* blast =
                RangeSkillMakeCode("SkillEffect_21_1", hero.HeroSkillATK * Hero21ChainFactor(g), false, 0.2f);
            if (!blast) return;
            // Not null, because RangeSkillMakeCode adds the component to any blast that lacks one.
            CharacterWeapon* w = blast->getComponent<CharacterWeapon>();
            w->Hero21Skill_Check = true;
            // The delayed sound runs on the blast: this shot is parked right after and would drop it.
            w->invoke("SoundDelay", 0.2f);
            return;
        }
        case 25:
            // Based on HeroATK, not HeroSkillATK: with HeroATK 100 at grade 3 the blast carries
            // 120 damage and is 1.2 times its normal size.
            if (GameObject* blast = RangeSkillMakeCode("SkillEffect_25", hero.HeroATK * Hero25BlastFactor(g), true, 0))
                blast->setLocalScale(Vector3::one() * Hero25BlastScale(g));
            return;
        case 27:
            if (scene) scene->SoundSFX_Hero27_Skill2();
            RangeSkillMakeCode("SkillEffect_27_1", hero.HeroSkillATK, true, 0);
            return;
        default: return;
    }
}

GameObject* CharacterWeapon::RangeSkillMakeCode(const std::string& skillname, float skilldamage, bool collEnabled,
                                                float delayTime) {
    GameObject* blast = TakeEffect(skillname);
    if (!blast) return nullptr;
    // Set explicitly, because a pooled blast comes back with the collider state its last use left.
    SetCollider(blast, collEnabled);
    CharacterWeapon* w = On(blast);
    w->Load(CharacterRoot.get(), TargetMonster.get(), skilldamage, 0, true, true);
    w->MoveWeaponCheck = true;
    EffectRemove* remove = EffectRemove::On(blast);
    remove->RemoveObjectTime(3);
    // The collider is open for 0.1 s: at once, or for hero 21 from 0.2 s to 0.3 s after the spawn.
    // The delay is ignored when the collider starts on. The routine runs on the blast's own
    // component, since this shot is parked right after.
    if (collEnabled) remove->CollRemove(0.1f);
    else w->startRoutine(w->CollActive(delayTime, 0.1f, engine::Weak<GameObject>(blast)));
    return blast;
}

void CharacterWeapon::WeaponRemove() {
    GameObject* self = gameObject();
    ReturnToEffectPool(world(), self);
    self->setPosition(kParkedFarPosition);
}

// Called on each arrival of hero 3's shot, even one that hit nothing. The counter is the total of
// arrivals, not of extra bounces: with 3, ATK 100 and grade 1 the hits are 100, 70 and 49, and
// then the shot is parked.
void CharacterWeapon::NextTargetMove() {
    HeroInfo* hero = CharacterRoot.get();
    ATK *= Hero3BounceFactor(hero ? hero->HeroMergeGrade : 1);
    RemoveCheck_GethitNumber -= 1;
    if (RemoveCheck_GethitNumber <= 0) {
        WeaponRemove();
        return;
    }
    engine::Physics& physics = world().service<engine::Physics>();
    const Vector3 here = gameObject()->position();
    GameObject* current = TargetMonster.get();
    GameObject* next = nullptr;
    // Equal to the query radius. The sphere also finds a monster that only its collider's edge
    // brings inside, but one whose own position is 2 or more away is not chosen.
    float best = 2;
    for (engine::Collider* c : physics.overlapSphere(here, 2, physics.layers().mask({"Monster"}))) {
        GameObject* o = c->gameObject();
        // Only the monster just struck is left out, so the shot may bounce from one monster to a
        // second and back to the first.
        if (!o || !o->activeInHierarchy() || o == current) continue;
        const float d = Vector3::distance(here, o->position());
        if (d < best) {
            best = d;
            next = o;
        }
    }
    if (!next) {
        WeaponRemove();
        return;
    }
    // The new target's record and aim height are those of the launch; only the life it follows
    // is the new monster's.
    const engine::Weak<MonsterInfo> launchInfo = TargetMonsterInfo;
    // SavePosition still holds the old point here; the next update replaces it with the new
    // target's position before moving, so the shot does not arrive twice at the same place.
    Follow(next);
    TargetMonsterInfo = launchInfo;
}

void CharacterWeapon::SoundDelay() {
    if (GameScene* scene = Scene()) scene->SoundSFX_Hero21_Skill2();
}

// Shared by two uses. For hero 6 the cleared flag lets update start the next pulse; for heroes 14
// and 17 colliderCutStarted_ stays set, so the collider remains off.
engine::Routine CharacterWeapon::Hero6Skill_ColliderSetting(float time) {
    co_await engine::wait::seconds(time);
    HeroSkill_ColliderCheck = false;
    SetCollider(gameObject(), false);
}

engine::Routine CharacterWeapon::RemoveEffect(float time, engine::Weak<GameObject> startObj) {
    co_await engine::wait::seconds(time);
    ReturnToEffectPool(world(), startObj.get());
}

engine::Routine CharacterWeapon::CollActive(float time, float removeTime, engine::Weak<GameObject> skillEffectObj_coll) {
    co_await engine::wait::seconds(time);
    // The blast may have been destroyed during the wait, so it is fetched from the weak handle
    // only now.
    GameObject* obj = skillEffectObj_coll.get();
    if (!obj) co_return;
    SetCollider(obj, true);
    EffectRemove::On(obj)->CollRemove(removeTime);
}
