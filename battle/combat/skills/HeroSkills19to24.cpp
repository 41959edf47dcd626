// Skills of heroes 19 to 24: a volley of free shots in random directions, a fan of free shots,
// a shot that may chain into a blast, a slowing strike zone, hero 23's piercing basic shot and a
// critical-chance buff on the heroes close by.

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/combat/skills/SkillSupport.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/GameScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kGroundHeight = 0.05f;
// The physics query and the distance test after it both use this reach, so a new value keeps the
// two in step.
constexpr float kHero24Reach = 1;
// Shared by the aura's removal and the bonus's expiry, so the aura shows for as long as the bonus
// counts.
constexpr float kHero24Time = 5;

// A free shot's flags: it flies straight ahead and the first monster it touches takes it back.
void LoadFreeShot(CharacterWeapon* w) {
    // WeaponDataSend's result is passed in unchecked by both callers, so a null ends here.
    if (!w) return;
    w->MoveWeaponCheck = true;
    w->NonTargetWeapon_NonPass = true;
}

}  // namespace

// Unlike the neighbouring skills it does not insist on a target, because the shots are aimed at
// random. The cue is played here, once for the volley, and not in the step that repeats.
void HeroPattern::SkillMake_19(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject) return;
    GameSceneObject->SoundSFX_Hero19_Skill1();
    SkillMake_19_1(hero, targetMonster, weaponName, 0, hero_grades::Hero19Shots.Count(hero->HeroMergeGrade));
}

// Fires one shot, then starts SkillMake_19_Con, which calls back here until the count runs out.
// repeatNum includes the shot about to be fired: a count of 3 comes through with 3, 2 and 1, and
// the routine then stops at 0.
void HeroPattern::SkillMake_19_1(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName, float angle,
                                 int repeatNum) {
    if (!hero || !GameSceneObject || repeatNum <= 0) return;
    // When no shot object is to be had, this turn is lost but the routine below still starts, so
    // the rest of the volley goes on.
    if (GameObject* shot = SkillObject(hero, targetMonster, weaponName)) {
        GameObject* root = hero->gameObject();
        hero_skills::PlaceAbove(shot, root, hero->WeaponHPos);
        engine::Random& random = world().random();
        const float u = random.range(-2.0f, 2.0f);
        const float w = random.range(-2.0f, 2.0f);
        const Vector3 at = root->position();
        // The aim is a random point in a 4 by 4 square around the hero, at the root's height plus
        // WeaponHPos, which keeps the flight level. With u = 2 and w = 0 the shot goes along x;
        // with u = 1 and w = 1 it goes halfway between x and z.
        hero_skills::Face(shot, {at.x + u, at.y + hero->WeaponHPos, at.z + w});
        hero_skills::SetCollider(shot, true);
        LoadFreeShot(WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false));
    }
    // A wait shorter than a frame ends in the next one: the volley leaves one shot per frame.
    startRoutine(SkillMake_19_Con(0.01f, hero, engine::Weak<GameObject>(targetMonster), weaponName, angle, repeatNum));
}

// The name is taken by value and the target as a weak handle, because the routine goes on after
// its caller has returned: a reference to the caller's string could dangle during the wait.
engine::Routine HeroPattern::SkillMake_19_Con(float time, HeroInfo* hero, engine::Weak<GameObject> targetMonster,
                                              std::string weaponName, float angle, int repeatNum) {
    co_await engine::wait::seconds(time);
    // Takes off the shot fired before the wait, so the count again stands for the shots still to
    // come.
    repeatNum -= 1;
    // The shots fly free: the cast's target may be gone by now without ending the volley.
    if (repeatNum > 0) SkillMake_19_1(hero, targetMonster.get(), weaponName, angle + 10, repeatNum);
}

// The hero is turned and the cue played once here; the whole fan then leaves within this call, as
// SkillMake_20_1 and SkillMake_20_2 call each other without a wait. The first shot has angle 0 and
// flies straight at the target.
void HeroPattern::SkillMake_20(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero20_Skill1();
    LookAtCode(hero->gameObject(), targetMonster);
    SkillMake_20_1(hero, targetMonster, weaponName, hero_grades::Hero20Shots.Count(hero->HeroMergeGrade), 0);
}

void HeroPattern::SkillMake_20_1(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName,
                                 int repeatNum, float angle) {
    if (!hero || !GameSceneObject || !targetMonster || repeatNum <= 0) return;
    if (GameObject* shot = SkillObject(hero, targetMonster, weaponName)) {
        GameObject* root = hero->gameObject();
        hero_skills::PlaceAbove(shot, root, hero->WeaponHPos);
        hero_skills::Face(shot,
                          hero_skills::AtHeight(targetMonster->position(), root->position().y + hero->WeaponHPos));
        // Has to come after Face, so that the angle is counted from the line to the target.
        hero_skills::TurnAboutVertical(shot, -angle);
        hero_skills::SetCollider(shot, true);
        LoadFreeShot(WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false));
    }
    // Stands outside the block above, so a shot that could not be made leaves a gap in the fan and
    // does not end it.
    SkillMake_20_2(hero, targetMonster, weaponName, repeatNum, angle);
}

// Picks the next shot's angle from the count alone. The angle just used is ignored, since each one
// is measured from the target line and not from the shot before.
void HeroPattern::SkillMake_20_2(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName,
                                 int repeatNum, float) {
    // repeatNum still includes the shot just fired, so at 1 the fan is complete.
    if (repeatNum - 1 <= 0) return;
    // The fan opens outwards from the middle, alternating sides: 0, 36, -36, 18, -18 for five.
    const float step = 18.0f * static_cast<float>(repeatNum / 2);
    // The integer halving above gives 5 and 4 the same step of 36, and 3 and 2 the same step of
    // 18; odd or even then picks the side. A fan of four starts at 0 and goes on with -36, 18 and
    // -18.
    SkillMake_20_1(hero, targetMonster, weaponName, repeatNum - 1, repeatNum % 2 == 1 ? step : -step);
}

void HeroPattern::SkillMake_21(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero21_Skill1();
    LookAtCode(hero->gameObject(), targetMonster);
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    // The shot's height is an absolute one, whatever the hero stands on.
    shot->setPosition(hero_skills::AtHeight(hero->gameObject()->position(), hero->WeaponHPos));
    WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false);
}

// The zone is laid where the target stands at the cast and gets a speed of 0, so it does not
// follow a monster that walks on.
void HeroPattern::SkillMake_22(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero22_Skill1();
    LookAtCode(hero->gameObject(), targetMonster);
    GameObject* zone = SkillObject(hero, targetMonster, weaponName);
    if (!zone) return;
    zone->setPosition(hero_skills::AtHeight(targetMonster->position(), kGroundHeight));
    // Switched on anew at each cast, because CollRemove below is given a far shorter time than the
    // object's own.
    hero_skills::SetCollider(zone, true);
    if (CharacterWeapon* w = WeaponDataSend(zone, hero, targetMonster, hero->HeroSkillATK, 0, true, true))
        w->MoveWeaponCheck = true;
    EffectRemove* remove = EffectRemove::On(zone);
    remove->RemoveObjectTime(3);
    // The collider gets 0.1 s against 3 s for the whole object: the strike is over while the
    // effect still shows.
    remove->CollRemove(0.1f);
}

void HeroPattern::SkillMake_23(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    // The basic attack: the shot is the hero's basic weapon, with its attack as the damage.
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    GameObject* root = hero->gameObject();
    hero_skills::PlaceAbove(shot, root, hero->WeaponHPos);
    hero_skills::Face(shot, hero_skills::AtHeight(targetMonster->position(), root->position().y + hero->WeaponHPos));
    // Needs the Face above: until the shot is turned, forward() does not point at the target.
    shot->translate(shot->forward() * hero->WeaponTrans);
    hero_skills::SetCollider(shot, true);
    if (CharacterWeapon* w =
            WeaponDataSend(shot, hero, targetMonster, hero->HeroATK, hero->WeaponMoveSpeed, true, true)) {
        w->WeaponPass = true;
        // Starts from 0 for each shot, so a reused weapon does not carry on an earlier count.
        w->Hero23Skill_PassNum = 0;
    }
    // A piercing shot is not used up by its first hit, so this time limit bounds its flight.
    EffectRemove::On(shot)->RemoveObjectTime(3);
}

// The target serves only to place and turn the cast's own effect; the bonus goes to heroes around
// the caster. The caster's own distance is 0, so it gets the bonus too if its collider is in the
// mask.
void HeroPattern::SkillMake_24(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero24_Skill1();
    GameObject* root = hero->gameObject();
    if (GameObject* shown = SkillObject(hero, targetMonster, weaponName)) {
        hero_skills::PlaceAbove(shown, root, kGroundHeight);
        hero_skills::Face(shown, hero_skills::AtHeight(targetMonster->position(), root->position().y + kGroundHeight));
        EffectRemove::On(shown)->RemoveObjectTime(3);
    }
    // Read once per cast, so the amount added to a hero and the amount handed to its expiry are
    // the same.
    const float v = hero_grades::Hero24CriticalBonus.At(hero->HeroMergeGrade);
    const Vector3 centre = root->position();
    ObjectPool* pool = ObjectPool::Instance(world());
    auto& physics = world().service<engine::Physics>();
    for (engine::Collider* c : physics.overlapSphere(centre, kHero24Reach, static_cast<uint32_t>(Character_m_Mask))) {
        GameObject* o = c ? c->gameObject() : nullptr;
        HeroInfo* buffed = o ? o->getComponent<HeroInfo>() : nullptr;
        if (!buffed || !o->activeInHierarchy()) continue;
        // The query finds colliders that reach into the sphere, while this measures to the
        // object's position: a hero whose edge alone is inside gets nothing, nor does one at
        // exactly the reach.
        if (!(Vector3::distance(o->position(), centre) < kHero24Reach)) continue;
        // The aura is for show: without a pool or a free object the hero still gets the bonus
        // below.
        if (GameObject* aura = pool ? pool->PopFromPool("SkillEffect_24_1", EffectPool) : nullptr) {
            if (GameObject* at = o->findChild("EffectRoot")) aura->setParent(at, false);
            aura->setLocalPosition({0, 0.3f, 0});
            aura->setLocalScale(Vector3::one());
            aura->setActive(true);
            EffectRemove::On(aura)->RemoveObjectTime(kHero24Time);
        }
        // Added, not set, so bonuses from several casts stack: two casts of v within the 5 s give
        // 2v, and each expiry is told of its own v.
        buffed->Hero24Skill_CriChanceV += v;
        // The expiry belongs to the buffed hero: selling the caster must not keep the bonus on.
        buffed->startRoutine(buffed->Hero24SkillCode_CriDel(kHero24Time, v));
    }
}
