// Skills of heroes 5 to 8: a double strike whose second blow grows after a critical first, a
// burning field, a heavy homing shot and an attack-speed buff on the caster.

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/combat/skills/SkillSupport.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/GameScene.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

void HeroPattern::SkillMake_5(HeroInfo* hero, GameObject* targetMonster, const std::string&) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero5_Skill1();
    // The hit routine sets the flag when this first strike is critical.
    hero->Hero5SkillCheck = false;
    hero_skills::SkillHit(*GameSceneObject, *hero, targetMonster, hero->HeroSkillATK);
}

void HeroPattern::SkillMake_5_2() {
    HeroInfo* hero = CharacterRoot;
    GameObject* target = TargetMonsterSave.get();
    if (!hero || !GameSceneObject || !target) return;
    GameScene& scene = *GameSceneObject;
    const bool crushing = hero->Hero5SkillCheck;
    if (crushing)
        scene.SoundSFX_Hero5_Skill2();
    else
        scene.SoundSFX_Hero5_Skill1();
    EffectMakeAndRemove(2, crushing ? "SkillEffect_5_2" : "SkillEffect_5_1", target, 0.8f);
    hero_skills::SkillHit(scene, *hero, target, hero->HeroSkillATK * (crushing ? 4.0f : 1.0f));
}

void HeroPattern::SkillMake_6(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero6_Skill1();
    GameObject* field = SkillObject(hero, targetMonster, weaponName);
    if (!field) return;
    const Vector3 t = targetMonster->position();
    field->setPosition({t.x, 0.05f, t.z});
    if (auto* c = field->getComponent<engine::Collider>()) c->setEnabled(true);
    CharacterWeapon* w = WeaponDataSend(field, hero, targetMonster, hero->HeroSkillATK, 1.5f, true, true);
    if (!w) return;
    // The field pulses its collider once a second and leaves after 5 s (its weapon's own step);
    // every touch puts hero 6's burn on the monster.
    w->HeroSkill_ColliderCheck = false;
    w->TimerSkillRemove = false;
    w->TimerSkillRemove_time = 5;
    w->MoveWeaponCheck = true;
}

void HeroPattern::SkillMake_7(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero7_Skill1();
    const float h = hero->WeaponHPos;
    if (GameObject* shot = SkillObject(hero, targetMonster, weaponName)) {
        hero_skills::PlaceAbove(shot, hero->gameObject(), h);
        WeaponDataSend(shot, hero, targetMonster, hero->HeroATK * hero_grades::Hero7ShotFactor.At(hero->HeroMergeGrade),
                       hero->WeaponMoveSpeed, true, false);
    }
    if (GameObject* flash = SkillObject(hero, targetMonster, "SkillEffect_7_1")) {
        hero_skills::PlaceAbove(flash, hero->gameObject(), h);
        hero_skills::Face(flash, targetMonster->position() + Vector3{0, h, 0});
        EffectRemove::On(flash)->RemoveObjectTime(0.5f);
    }
}

void HeroPattern::SkillMake_8(HeroInfo* hero, GameObject*, const std::string& weaponName) {
    if (!hero || !GameSceneObject) return;
    GameSceneObject->SoundSFX_Hero8_Skill1();
    const float v = hero_grades::Hero8SpeedBonus.At(hero->HeroMergeGrade);
    AttackSpeedSkillAddPer += v;
    // Basic hits give no mana while any of the hero's buffs runs.
    hero->MpNotGetCheck = true;
    ObjectPool* pool = ObjectPool::Instance(world());
    GameObject* aura = pool ? pool->PopFromPool(weaponName, EffectPool) : nullptr;
    if (aura && EffectRoot) {
        aura->setParent(EffectRoot, false);
        aura->setLocalPosition({0, 0, 0});
        aura->setLocalScale(Vector3::one());
        aura->setActive(true);
    }
    startRoutine(SkillMake_8_A(5, hero, aura, v));
}

engine::Routine HeroPattern::SkillMake_8_A(float time, HeroInfo* hero, GameObject* startObj, float speedAddPer) {
    engine::Weak<GameObject> aura(startObj);
    co_await engine::wait::seconds(time);
    // Casts overlap: each takes its own bonus off, and mana comes back with the last one.
    AttackSpeedSkillAddPer -= speedAddPer;
    if (hero && AttackSpeedSkillAddPer <= 0.01f) hero->MpNotGetCheck = false;
    AttackSpeedSkillAdd_time = {};
    if (GameObject* a = aura.get()) ReturnToEffectPool(world(), a);
}
