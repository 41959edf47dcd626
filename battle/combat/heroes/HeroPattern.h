#pragma once
// The behaviour on a hero's model (child 0 of its root): counts silence and stun down, picks the
// monster in range that is nearest the end of its path, and runs back-to-back attack cycles. The
// clip of each cycle calls Attack_Base or Attack_Skill at its hit frame.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/OverlapHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

class GameScene;
class HeroInfo;
class CharacterWeapon;
namespace engine {
class Collider;
class Physics;
}

class HeroPattern final : public engine::Behaviour {
public:
    HeroPattern();

    GameScene* GameSceneObject = nullptr;
    HeroInfo* CharacterRoot = nullptr;
    engine::GameObject* CharacterRootTranform = nullptr;  // the model (this behaviour's object)
    engine::Weak<engine::GameObject> TargetMonster;
    engine::Weak<engine::GameObject> TargetMonsterSave;
    int Monster_m_Mask = 0;
    int Character_m_Mask = 0;
    engine::Vector3 CastlePos{};
    bool TargetMonsterCheck = false;
    float AttackSpeedSkillAdd = 0;
    float AttackSpeedSkillAddPer = 0;
    std::array<float, 3> AttackSpeedSkillAdd_time{};
    engine::GameObject* EffectRoot = nullptr;
    engine::GameObject* EffectPool = nullptr;
    float testAttackTime = 0;
    int testAttackNum = 0;

    void start() override;
    void update() override;
    void onDisable() override;

    void AttackTargetUpdate();
    void MonsterTargetCal();
    void AttackAction(bool specialSkillCheck);
    engine::Routine AttackSpeedCheck(float time);
    void LookAtCode(engine::GameObject* obj, engine::GameObject* target);
    // Animation events at the hit frames.
    void Attack_Base();
    void Attack_Skill();
    // Ends a running cycle at once and goes idle (a hero put on the bench stops attacking).
    void AttackCycleStop();

    void WeaponEffectMake(HeroInfo* hero, engine::GameObject* targetMonster, float hPos, const std::string& weaponName,
                          float weaponTrans);
    void HeroMpResetView(HeroInfo* heroRoot, float mp);
    engine::GameObject* SkillObject(HeroInfo* hero, engine::GameObject* targetMonster, const std::string& weaponName);
    void EffectMakeAndRemove(float time, const std::string& name, engine::GameObject* target, float hpos);
    std::vector<int> GetRandomInt(int count, int min, int max);

    // The heroes' skills, one per hero; hero 1's starts after `time` seconds.
    engine::Routine SkillMake_1(float time, HeroInfo* hero, engine::GameObject* targetMonster, std::string weaponName);
#define HERO_SKILL(N) void SkillMake_##N(HeroInfo* hero, engine::GameObject* targetMonster, const std::string& weaponName);
    HERO_SKILL(2) HERO_SKILL(3) HERO_SKILL(4) HERO_SKILL(5) HERO_SKILL(6) HERO_SKILL(7) HERO_SKILL(8) HERO_SKILL(9)
    HERO_SKILL(10) HERO_SKILL(11) HERO_SKILL(12) HERO_SKILL(13) HERO_SKILL(14) HERO_SKILL(15) HERO_SKILL(16)
    HERO_SKILL(17) HERO_SKILL(18) HERO_SKILL(19) HERO_SKILL(20) HERO_SKILL(21) HERO_SKILL(22) HERO_SKILL(23)
    HERO_SKILL(24) HERO_SKILL(25) HERO_SKILL(26) HERO_SKILL(27) HERO_SKILL(28) HERO_SKILL(29) HERO_SKILL(30)
    HERO_SKILL(31) HERO_SKILL(32) HERO_SKILL(33) HERO_SKILL(34) HERO_SKILL(35) HERO_SKILL(36)
#undef HERO_SKILL
    // Hero 5's second event of its skill clip.
    void SkillMake_5_2();
    // Hero 8's buff expiry, hero 9's (run on the buffed hero's own behaviour) and one strike of
    // hero 11's chain with the hand-over to the next.
    engine::Routine SkillMake_8_A(float time, HeroInfo* hero, engine::GameObject* startObj, float speedAddPer);
    engine::Routine SkillMake_9_atkReturn(float time, float buffAtk, HeroInfo* hero);
    engine::Routine SkillMake_11_delay(float time, int attackNum, HeroInfo* hero, engine::GameObject* monster,
                                       std::string weaponName);
    // Hero 19's volley: one shot, and the hand-over to the next a moment later.
    void SkillMake_19_1(HeroInfo* hero, engine::GameObject* targetMonster, const std::string& weaponName, float angle,
                        int repeatNum);
    engine::Routine SkillMake_19_Con(float time, HeroInfo* hero, engine::Weak<engine::GameObject> targetMonster,
                                     std::string weaponName, float angle, int repeatNum);
    // Hero 20's fan: one shot and the hand-over to the next, all in the same frame.
    void SkillMake_20_1(HeroInfo* hero, engine::GameObject* targetMonster, const std::string& weaponName, int repeatNum,
                        float angle);
    void SkillMake_20_2(HeroInfo* hero, engine::GameObject* targetMonster, const std::string& weaponName, int repeatNum,
                        float angle);
    // Hero 27's meteors: one on a monster drawn anew, and the hand-over to the next.
    void SkillMake_27_1(HeroInfo* hero, engine::GameObject* targetMonster, const std::string& weaponName, int repeatNum);
    engine::Routine SkillMake_27_Con(float time, HeroInfo* hero, engine::Weak<engine::GameObject> targetMonster,
                                     std::string weaponName, int repeatNum);

    // Loads a skill object's weapon component with its damage and target.
    CharacterWeapon* WeaponDataSend(engine::GameObject* skillEffectObj, HeroInfo* hero,
                                    engine::GameObject* targetMonster, float damage, float weaponSpeed,
                                    bool skillCheck, bool removeCheck);

private:
    void DispatchSkill(int heroNumber);
    std::vector<engine::OverlapHit> inRange_;  // kept between target searches, so they allocate nothing
    // The world's physics, found at the start: an idle hero searches every frame.
    engine::Physics* physics_ = nullptr;
    engine::RoutineHandle cycle_;
};
