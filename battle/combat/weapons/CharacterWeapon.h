#pragma once
// The component of everything a hero sends out: basic projectiles, skill projectiles, flying and
// standing zones, blasts. The hero code loads it with damage and target; each frame it flies
// straight ahead, stands (a zone) or homes in on its target, and a homing object that reaches
// its aim point deals its hit, runs its hero's arrival effect and goes back to the pool.
//
// A monster object is pooled and comes back as a new monster: the weapon remembers the death
// generation of the life it was aimed at, and once that life is over it stops following and is
// returned at the target's last aim point without a hit.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

class GameScene;
class HeroInfo;
class MonsterInfo;

namespace engine {
class GameObject;
}

class CharacterWeapon : public engine::Behaviour {
public:
    CharacterWeapon();

    GameScene* GameSceneObject = nullptr;
    engine::Weak<HeroInfo> CharacterRoot;
    engine::Weak<engine::GameObject> TargetMonster;
    engine::Weak<MonsterInfo> TargetMonsterInfo;  // the record of the target at launch
    float ATK = 0;
    float WeaponSpeed = 0;
    bool TargetChangeCheck = false;  // the target's flag at launch, kept with the object
    engine::Vector3 SavePosition{};
    float WeaponHpos = 0;
    bool SkillCheck = false;
    bool RemoveCheck = false;
    int RemoveCheck_GethitNumber = 0;
    bool MoveWeaponCheck = false;
    bool WeaponPass = false;
    bool NonTargetWeapon_NonPass = false;
    bool HeroSkill_ColliderCheck = false;
    bool TimerSkillRemove = false;
    float TimerSkillRemove_time = 0;
    bool DamageNoCheck = false;
    bool Hero21Skill_Check = false;
    int Hero21Skill_ChainNum = 0;
    int Hero23Skill_PassNum = 0;
    // The death generation of the target's life this object follows.
    int TargetGeneration = 0;

    void start() override;
    void onEnable() override;
    void update() override;

    // Loads the object for a launch at `targetMonster` (a monster root); flags not named here keep
    // their values.
    void Load(HeroInfo* hero, engine::GameObject* targetMonster, float damage, float weaponSpeed, bool skillCheck,
              bool removeCheck);
    // The object's current target while the life it was aimed at lasts, else nullptr.
    engine::GameObject* LiveTarget() const;
    // A single-hit shot's claim on a touch: false when it has already hit in this physics step
    // (it touched several monsters at once; the first one took it).
    bool TakeSingleHit();

    engine::GameObject* RangeSkillMakeCode(const std::string& skillname, float skilldamage, bool collEnabled,
                                           float delayTime);
    void WeaponRemove();
    void NextTargetMove();
    void SoundDelay();
    engine::Routine Hero6Skill_ColliderSetting(float time);
    engine::Routine RemoveEffect(float time, engine::Weak<engine::GameObject> startObj);
    engine::Routine CollActive(float time, float removeTime, engine::Weak<engine::GameObject> skillEffectObj_coll);

    // The component on `obj`, added when its template has none.
    static CharacterWeapon* On(engine::GameObject* obj);

    // Per-grade values of the arrival effects (grade outside 1..5: 0).
    static float Hero3BounceFactor(int grade);
    static float Hero16FieldScale(int grade);
    static float Hero16FieldLifetime(int grade);
    static float Hero18FieldBonus(int grade);
    static float Hero21ChainChance(int grade);
    static float Hero21ChainFactor(int grade);
    static float Hero25BlastFactor(int grade);
    static float Hero25BlastScale(int grade);

private:
    GameScene* Scene();
    void Follow(engine::GameObject* target);
    void Arrive();
    void ArrivalEffect(HeroInfo& hero);
    engine::GameObject* TakeEffect(const std::string& key);
    void MoveForward(float dt);

    engine::Weak<MonsterInfo> followedInfo_;  // the record of the monster now followed
    bool targetLost_ = false;                 // the followed life ended: fly to the last point
    bool colliderCutStarted_ = false;         // heroes 14 and 17: the one cut-off is running
    double singleHitStep_ = -1;               // the fixed step of the single-hit shot's hit
};
