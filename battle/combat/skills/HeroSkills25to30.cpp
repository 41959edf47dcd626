// Skills of heroes 25 to 30: hero 25's bursting basic shot, a strike, meteors on random monsters,
// a low shot, a knock-back strike, and hero 30's basic strike whose critical chance builds up on
// one target.

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/combat/skills/SkillSupport.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/GameScene.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kMeteorHeight = 2.5f;
constexpr float kMeteorSpeed = 3;
constexpr float kMeteorGap = 0.4f;

}  // namespace

void HeroPattern::SkillMake_25(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    // The basic attack: a shot from the basic weapon that deals nothing itself and bursts on
    // arrival into a blast of the hero's attack.
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    shot->setPosition(hero_skills::AtHeight(hero->gameObject()->position(), hero->WeaponHPos));
    if (CharacterWeapon* w =
            WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false))
        w->DamageNoCheck = true;
}

void HeroPattern::SkillMake_26(HeroInfo* hero, GameObject* targetMonster, const std::string&) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    // Its cue and effects are the hit rule's.
    hero_skills::SkillHit(*GameSceneObject, *hero, targetMonster, hero->HeroSkillATK);
}

void HeroPattern::SkillMake_27(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject) return;
    GameSceneObject->SoundSFX_Hero27_Skill1();
    SkillMake_27_1(hero, targetMonster, weaponName, hero_grades::Hero27Meteors.Count(hero->HeroMergeGrade));
}

void HeroPattern::SkillMake_27_1(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName,
                                 int repeatNum) {
    if (!hero || !GameSceneObject || repeatNum <= 0) return;
    // Each meteor draws its own monster among all the list holds, the dead of the last seconds
    // included (it bursts where the body lies); with nobody left the meteors end.
    const auto& list = GameSceneObject->MonsterList;
    if (list.empty()) return;
    const int pick = world().random().range(0, static_cast<int>(list.size()));
    GameObject* aim = list[static_cast<size_t>(pick)].get();
    if (!aim) return;
    if (GameObject* meteor = SkillObject(hero, aim, weaponName)) {
        meteor->setPosition(hero_skills::AtHeight(hero->gameObject()->position(), kMeteorHeight));
        if (CharacterWeapon* w = WeaponDataSend(meteor, hero, aim, hero->HeroSkillATK, kMeteorSpeed, true, false))
            w->DamageNoCheck = true;
    }
    startRoutine(SkillMake_27_Con(kMeteorGap, hero, engine::Weak<GameObject>(targetMonster), weaponName, repeatNum));
}

engine::Routine HeroPattern::SkillMake_27_Con(float time, HeroInfo* hero, engine::Weak<GameObject> targetMonster,
                                              std::string weaponName, int repeatNum) {
    co_await engine::wait::seconds(time);
    repeatNum -= 1;
    if (repeatNum > 0) SkillMake_27_1(hero, targetMonster.get(), weaponName, repeatNum);
}

void HeroPattern::SkillMake_28(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero28_Skill1();
    LookAtCode(hero->gameObject(), targetMonster);
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    shot->setPosition(hero_skills::AtHeight(hero->gameObject()->position(), 0.1f));
    WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false);
}

void HeroPattern::SkillMake_29(HeroInfo* hero, GameObject* targetMonster, const std::string&) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameScene& scene = *GameSceneObject;
    scene.SoundSFX_Hero29_Skill1();
    // The whole hero turns to the target, not only its model.
    hero_skills::Face(hero->gameObject(), targetMonster->position());
    hero_skills::SkillHit(scene, *hero, targetMonster, hero->HeroSkillATK);
    // A monster the strike killed is not pushed any more.
    if (targetMonster->activeInHierarchy())
        scene.MonsterBackMoveAttack(targetMonster->getComponent<MonsterInfo>(), targetMonster,
                                    hero_grades::Hero29KnockBack.At(hero->HeroMergeGrade));
}

void HeroPattern::SkillMake_30(HeroInfo* hero, GameObject* targetMonster, const std::string&) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    // The basic attack: each hit in a row on one monster adds to the critical chance of the next.
    if (hero->MonsterTarget_Prev.get() == targetMonster) {
        hero->Hero30Skill_CriChanceV += hero_grades::Hero30CriticalStep.At(hero->HeroMergeGrade);
    } else {
        hero->MonsterTarget_Prev = targetMonster;
        hero->Hero30Skill_CriChanceV = 0;
    }
    hero_skills::SkillHit(*GameSceneObject, *hero, targetMonster, hero->HeroATK);
}
