// Skills of heroes 31 to 36: a rolling ground wave, a shot that grows with the distance it
// covers, a slowing strike, a marking shot, a strike whose kills give mana, and a burst on every
// monster a little beyond the hero's range.

#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/combat/skills/SkillSupport.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/GameScene.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kGroundHeight = 0.05f;

}  // namespace

// The steps build on one another: the wave is placed, turned to the target, moved along its new
// direction and only then given its collider and data.
void HeroPattern::SkillMake_31(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero31_Skill1();
    LookAtCode(hero->gameObject(), targetMonster);
    GameObject* wave = SkillObject(hero, targetMonster, weaponName);
    if (!wave) return;
    const Vector3 from = hero->gameObject()->position();
    wave->setPosition(hero_skills::AtHeight(from, kGroundHeight));
    hero_skills::Face(wave, hero_skills::AtHeight(targetMonster->position(), from.y + kGroundHeight));
    // Starts the wave 0.4 ahead of the hero; before Face, forward() would still be the direction
    // the object had earlier.
    wave->translate(wave->forward() * 0.4f);
    hero_skills::SetCollider(wave, true);
    if (CharacterWeapon* w =
            WeaponDataSend(wave, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, true))
        w->WeaponPass = true;
    // The wave passes through what it hits, so this time ends it and not a first touch.
    EffectRemove::On(wave)->RemoveObjectTime(4);
}

void HeroPattern::SkillMake_32(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero32_Skill1();
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    // Leaving here also keeps HeroPosSave as it was, so the saved start belongs to a shot that was
    // really fired.
    if (!shot) return;
    // Starts 0.1 higher than the hero's usual weapon height. The start saved below is the root's
    // position, without this height.
    hero_skills::PlaceAbove(shot, hero->gameObject(), hero->WeaponHPos + 0.1f);
    WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false);
    // The hit rule measures the distance the shot covered from here.
    hero->HeroPosSave = hero->gameObject()->position();
}

// The effect and the damage are separate: the strike object is only placed and timed, and SkillHit
// deals the damage even without it. The slowing is not applied here.
void HeroPattern::SkillMake_33(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero33_Skill1();
    LookAtCode(hero->gameObject(), targetMonster);
    if (GameObject* strike = SkillObject(hero, targetMonster, weaponName)) {
        hero_skills::PlaceAbove(strike, targetMonster, 0.4f);
        // The hero's position is taken at the strike's own height, so the strike turns level
        // whatever the hero stands on.
        hero_skills::Face(strike,
                          hero_skills::AtHeight(hero->gameObject()->position(), targetMonster->position().y + 0.4f));
        // With the hero at x = 0 and the monster at x = 3, the strike ends up at x = 2.6, on the
        // near side of the monster.
        strike->translate(strike->forward() * 0.4f);  // toward the hero
        EffectRemove::On(strike)->RemoveObjectTime(3);
    }
    hero_skills::SkillHit(*GameSceneObject, *hero, targetMonster, hero->HeroSkillATK);
}

void HeroPattern::SkillMake_34(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero34_Skill1();
    LookAtCode(hero->gameObject(), targetMonster);
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    // The height is a fixed 0.6 above the hero, so changing WeaponHPos does not move this shot.
    hero_skills::PlaceAbove(shot, hero->gameObject(), 0.6f);
    WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, hero->WeaponMoveSpeed, true, false);
}

// Makes no object of its own, which is why the weapon name is left unnamed; the cue and the hit
// are all it does.
void HeroPattern::SkillMake_35(HeroInfo* hero, GameObject* targetMonster, const std::string&) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero35_Skill1();
    // The mana on a kill is the hit routine's.
    hero_skills::SkillHit(*GameSceneObject, *hero, targetMonster, hero->HeroSkillATK);
}

void HeroPattern::SkillMake_36(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameScene& scene = *GameSceneObject;
    scene.SoundSFX_Hero36_Skill1();
    // The burst reaches a tenth beyond the hero's range, measured from its root.
    GameObject* root = hero->gameObject();
    // A range of 2 gives a reach of 2.2. The search and the test below share it, so both have to
    // change together.
    const float r = hero->HeroATKRange * 1.1f;
    const Vector3 centre = root->position();
    // Here the search and the test use the same centre, unlike SkillMake_2, which tests from its
    // own object's position. The target gets no special treatment: it is hit if it lies within the
    // reach, like the others.
    for (const auto& weak : hero_skills::MonstersAround(world(), centre, r, Monster_m_Mask)) {
        GameObject* m = weak.get();
        // Asked again for each monster, since a hit earlier in the loop may have removed or
        // switched off a later one.
        if (!m || !m->activeInHierarchy()) continue;
        if (Vector3::distance(m->position(), centre) < r) hero_skills::SkillHit(scene, *hero, m, hero->HeroSkillATK);
    }
    // The burst is only the picture: it gets no weapon data, and it appears around the hero even
    // when nothing was hit.
    if (GameObject* burst = SkillObject(hero, targetMonster, weaponName)) {
        hero_skills::PlaceAbove(burst, root, 0.4f);
        EffectRemove::On(burst)->RemoveObjectTime(3);
    }
}
