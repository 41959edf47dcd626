// Skills of heroes 13 to 18: shots spread over the monsters in range, a short-lived ground wave,
// a piercing shot, a shot that leaves a burning field, a beam whose hits grow, and a shot that
// leaves a strengthening field (the fields and blasts are the shots' arrival effects).

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/combat/skills/HeroSkillGrades.h"
#include "battle/combat/skills/SkillSupport.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/GameScene.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kGroundHeight = 0.05f;

}  // namespace

void HeroPattern::SkillMake_13(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero13_Skill1();
    GameObject* root = hero->gameObject();
    auto shoot = [&](GameObject* at) {
        GameObject* shot = SkillObject(hero, at, weaponName);
        if (!shot) return;
        hero_skills::PlaceAbove(shot, root, hero->WeaponHPos);
        WeaponDataSend(shot, hero, at, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false);
    };
    shoot(targetMonster);
    // The other shots go to other monsters in range, one each, nearest first.
    int n = hero_grades::Hero13Shots.Count(hero->HeroMergeGrade);
    const float range = hero->HeroATKRange;
    const Vector3 model = gameObject()->position();
    for (const auto& weak : hero_skills::MonstersAround(world(), root->position(), range, Monster_m_Mask)) {
        if (n <= 1) break;
        GameObject* m = weak.get();
        if (!m || m == targetMonster || !m->activeInHierarchy()) continue;
        if (!(Vector3::distance(m->position(), model) < range)) continue;
        shoot(m);
        --n;
    }
}

void HeroPattern::SkillMake_14(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero14_Skill1();
    GameObject* wave = SkillObject(hero, targetMonster, weaponName);
    if (!wave) return;
    const Vector3 from = hero->gameObject()->position();
    wave->setPosition(hero_skills::AtHeight(from, kGroundHeight));
    hero_skills::Face(wave, hero_skills::AtHeight(targetMonster->position(), from.y + kGroundHeight));
    hero_skills::TurnAboutVertical(wave, -90);
    hero_skills::SetCollider(wave, true);
    // It touches only in its first 0.1 s (the weapon switches its collider off).
    if (CharacterWeapon* w = WeaponDataSend(wave, hero, targetMonster, hero->HeroSkillATK, 0, true, true))
        w->MoveWeaponCheck = true;
    EffectRemove::On(wave)->RemoveObjectTime(2);
}

void HeroPattern::SkillMake_15(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero15_Skill1();
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    GameObject* root = hero->gameObject();
    hero_skills::PlaceAbove(shot, root, hero->WeaponHPos);
    hero_skills::Face(shot, hero_skills::AtHeight(targetMonster->position(), root->position().y + hero->WeaponHPos));
    hero_skills::SetCollider(shot, true);
    if (CharacterWeapon* w =
            WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, true))
        w->WeaponPass = true;
    EffectRemove::On(shot)->RemoveObjectTime(2);
}

void HeroPattern::SkillMake_16(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero16_Skill1();
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    hero_skills::PlaceAbove(shot, hero->gameObject(), hero->WeaponHPos);
    // The shot itself hits with the basic attack; its burning field burns with the skill's.
    WeaponDataSend(shot, hero, targetMonster, hero->HeroATK, hero->WeaponMoveSpeed, true, false);
}

void HeroPattern::SkillMake_17(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero17_Skill1();
    // The hit rule counts the beam's hits up from here.
    hero->Hero17SkillConNum = -1;
    LookAtCode(hero->gameObject(), targetMonster);
    GameObject* beam = SkillObject(hero, targetMonster, weaponName);
    if (!beam) return;
    GameObject* root = hero->gameObject();
    hero_skills::PlaceAbove(beam, root, hero->WeaponHPos);
    hero_skills::Face(beam, hero_skills::AtHeight(targetMonster->position(), root->position().y + hero->WeaponHPos));
    hero_skills::TurnAboutVertical(beam, -90);
    beam->setLocalScale({hero->HeroATKRange * 1.1f, 1, 1});
    hero_skills::SetCollider(beam, true);
    if (CharacterWeapon* w = WeaponDataSend(beam, hero, targetMonster, hero->HeroSkillATK, 0, true, true))
        w->MoveWeaponCheck = true;
    EffectRemove::On(beam)->RemoveObjectTime(1);
}

void HeroPattern::SkillMake_18(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero18_Skill1();
    LookAtCode(hero->gameObject(), targetMonster);
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    hero_skills::PlaceAbove(shot, hero->gameObject(), hero->WeaponHPos);
    // Its arrival deals nothing itself: the field and blast it leaves do.
    if (CharacterWeapon* w =
            WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false))
        w->DamageNoCheck = true;
}
