// Skills of heroes 1 to 4: a strike that lands a frame late, a burst on everything in range, a
// bouncing shot and a stunning strike (the stun is the hit routine's rule for hero 4).

#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/heroes/HeroPattern.h"
#include "battle/combat/skills/SkillSupport.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/GameScene.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

// Runs as a routine, so weaponName is a copy that outlives the caller's string. The checks stand
// after the wait because the target may vanish during it; then there is no cue, effect or damage.
engine::Routine HeroPattern::SkillMake_1(float time, HeroInfo* hero, GameObject* targetMonster, std::string weaponName) {
    // The strike follows the monster's life, not the pointer: a wait of 0 still lets a frame pass.
    engine::Weak<GameObject> target(targetMonster);
    co_await engine::wait::seconds(time);
    GameObject* t = target.get();
    if (!hero || !GameSceneObject || !t) co_return;
    GameSceneObject->SoundSFX_Hero1_Skill1();
    // A point 0.2 above the monster, level with the slash when both stand on the same ground.
    const Vector3 aim = t->position() + Vector3{0, 0.2f, 0};
    if (GameObject* strike = SkillObject(hero, t, weaponName)) {
        hero_skills::PlaceAbove(strike, t, 0.2f);
        EffectRemove::On(strike)->RemoveObjectTime(2);
    }
    if (ObjectPool* pool = ObjectPool::Instance(world())) {
        if (GameObject* slash = pool->PopFromPool("SkillEffect_1_1", EffectPool)) {
            slash->setLocalScale(Vector3::one());
            hero_skills::PlaceAbove(slash, hero->gameObject(), 0.2f);
            hero_skills::Face(slash, aim);
            // Uses the direction Face has just set: the slash starts 0.3 from the hero's position
            // toward the monster.
            slash->translate(slash->forward() * 0.3f);
            // Shown last, once scale, place and direction are set, so it does not appear where it
            // was last used.
            slash->setActive(true);
            EffectRemove::On(slash)->RemoveObjectTime(2);
        }
    }
    // Outside both effect blocks, so the damage lands even when neither effect could be made.
    hero_skills::SkillHit(*GameSceneObject, *hero, t, hero->HeroSkillATK);
}

void HeroPattern::SkillMake_2(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameScene& scene = *GameSceneObject;
    scene.SoundSFX_Hero2_Skill1();
    GameObject* root = hero->gameObject();
    if (GameObject* burst = SkillObject(hero, targetMonster, weaponName)) {
        hero_skills::PlaceAbove(burst, root, 0.3f);
        const Vector3 t = targetMonster->position();
        // Takes the target's x and z but the burst's own height, so the burst stays level when the
        // monster stands higher or lower.
        hero_skills::Face(burst, {t.x, root->position().y + 0.3f, t.z});
        EffectRemove::On(burst)->RemoveObjectTime(2);
    }
    const float range = hero->HeroATKRange;
    const Vector3 model = gameObject()->position();
    // The search is centred on the hero's root, but the test below measures from this component's
    // own object, so a monster has to be in range of both. The handles are weak because a hit may
    // remove monsters still waiting in the list.
    for (const auto& weak : hero_skills::MonstersAround(world(), root->position(), range, Monster_m_Mask)) {
        GameObject* m = weak.get();
        if (!m || !m->activeInHierarchy()) continue;
        if (Vector3::distance(m->position(), model) < range) hero_skills::SkillHit(scene, *hero, m, hero->HeroSkillATK);
    }
}

void HeroPattern::SkillMake_3(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero3_Skill1();
    GameObject* shot = SkillObject(hero, targetMonster, weaponName);
    if (!shot) return;
    shot->setPosition(hero->gameObject()->position());
    // The speed is a fixed 1.5, not the hero's WeaponMoveSpeed. The hit number grows with the
    // merge grade: grade 1 gives 3, grade 3 gives 5.
    if (CharacterWeapon* w = WeaponDataSend(shot, hero, targetMonster, hero->HeroSkillATK, 1.5f, true, true))
        w->RemoveCheck_GethitNumber = hero->HeroMergeGrade + 2;
}

// The damage does not depend on the strike object, which is only shown. Nothing here stuns:
// SkillHit is given the hero and applies that rule.
void HeroPattern::SkillMake_4(HeroInfo* hero, GameObject* targetMonster, const std::string& weaponName) {
    if (!hero || !GameSceneObject || !targetMonster) return;
    GameSceneObject->SoundSFX_Hero4_Skill1();
    if (GameObject* strike = SkillObject(hero, targetMonster, weaponName)) {
        hero_skills::PlaceAbove(strike, targetMonster, 0.05f);
        EffectRemove::On(strike)->RemoveObjectTime(3);
    }
    hero_skills::SkillHit(*GameSceneObject, *hero, targetMonster, hero->HeroSkillATK);
}
