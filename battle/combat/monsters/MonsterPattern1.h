#pragma once
// The behaviour on a monster's model (child 0 of its root): it copies the stage path into a path
// of its own with a little jitter and a shortened end, walks it point by point, turns toward the
// next point, attacks the castle in a fixed cycle at the end, stands while stunned and walks
// backwards while knocked back. What moves and turns is the root.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

class GameScene;
class MonsterInfo;

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

// Scoped: the heroes' animator states share these names.
enum class MonsterState { eIdle = 0, eWalk = 1, eDie = 3, eGethit = 4, eAttack = 5, eStun = 10 };

class MonsterPattern1 final : public engine::Behaviour {
public:
    ::MonsterState MonsterState = ::MonsterState::eWalk;
    GameScene* GameSceneObject = nullptr;
    MonsterInfo* MonsterObj = nullptr;
    engine::GameObject* MonsterObjTranform = nullptr;
    int GroundPointCount = 0;
    std::vector<engine::Vector3> MonsterMoveLinePoint;
    engine::Vector3 CurrPoint;
    float MoveSpeed = 0;
    float MoveRotation = 180;
    float BackMoveSpeed = 8;
    float BackMoveSpeedValue = 8;
    int Tower_m_Mask = 0;
    int Character_m_Mask = 0;
    std::array<int, 3> BossSkillCount{};
    int MoveLineHoleNumber = 0;
    int MoveLineMaxCount = 0;
    int SkillNumber = 0;
    float Skill_Time = 0;
    int Boss5SkillDamageTNum = 0;
    bool JumpSkillDoubleCheck = false;
    int WorldBoss2_BolckNum = 0;
    bool Boss13SkillCheck = false;

    void awake() override;
    void start() override;
    void update() override;

    void BehaviourStart();
    void ChangeState(::MonsterState state);
    void StunEnter();
    void IdleCode();
    void Idle();
    void Walk();
    void Attack();
    void Stun();
    void LookAtPath(engine::GameObject* obj, engine::Vector3 target);
    void MonsterAttackAction(MonsterInfo* monsterObj);
    int SkillMake_Boss9_Damage();

    engine::Routine MonsterAttackDamageDelay(float time, int num, int damage, MonsterInfo* monsterObj);
    engine::Routine MonsterAttack_Idle(float time, MonsterInfo* monsterObj);
    engine::Routine MonsterAttackSpeedCheck(float time, MonsterInfo* monsterObj);

    // ---- boss skill scheduling (battle/combat/monsters/skills/SkillSchedule.cpp) ----
    // The scheduler runs every frame before the state step; the skill clips' events call in.
    void SkillAttackUpdate();
    void MonsterAttackAction_Skill(MonsterInfo* monsterObj, int attacknum, int monsterState, float idle_delayTime,
                                   float delayTime);
    void Attack_Skill();
    void Attack_Skill_End();
    void Attack_Skill_End_Wolf();
    void BodyAttack_End_Fail_Code(int num, float time2);
    engine::Routine SkillEndFail(float time);
    engine::Routine SoundDelay(float time, int type);
    std::vector<int> GetRandomInt(int count, int min, int max);
    void SkillObject(float time, const std::string& weaponName, engine::Vector3 position);
    // Each jump's number: a watchdog ends only the jump it was started with.
    int JumpSerial = 0;

    // ---- skills of the epic monsters and bosses 1 to 8 (battle/combat/monsters/skills) ----
    void SkillMake_Monster280(int num);
    void SkillMake_Monster290(int num);
    void SkillMake_Boss1(int num);
    void SkillMake_Boss2(int num);
    void SkillMake_Boss3(int num);
    void SkillMake_Boss4(int num);
    void SkillMake_Boss5(int num);
    void SkillMake_Boss6(int num);
    void SkillMake_Boss7(int num);
    void SkillMake_Boss8(int num);
    void SummonCode(int monsterNum, float posMoveX, float posMoveZ);
    // Shared steps: a tile seal of `tries` draws, a stone rain (stun or silence) on `count` tiles,
    // one castle pulse, and the level of a boss's summons.
    void SealHeroTile(int tries);
    void StoneRain(int count, bool silence);
    void CastlePulse();
    int SummonLevel() const;
    void Devour();

    // ---- skills of bosses 9 to 16 and the world bosses (battle/combat/monsters/skills/LateBossSkills.cpp) ----
    void SkillMake_Boss9(int num);
    void SkillMake_Boss10(int num);
    void SkillMake_Boss11(int num);
    void SkillMake_Boss12(int num);
    void SkillMake_Boss13(int num);
    void SkillMake_Boss14(int num);
    void SkillMake_Boss15(int num);
    void Boss16_Skill();
    void SkillMake_WorldBoss1(int num);
    void SkillMake_WorldBoss2(int num);
    // The level of a world boss's summons, from the boss's level.
    int WorldBoss_SummonLevelSetting() const;
    // Animation events of those bosses' clips: a shot at the castle, aiming at a hero tile, the end
    // of world boss 2's slowed wind-up.
    void Boss11_Skill();
    void WorldBoss_Skill();
    void Boss12Skill();
    void Attack_Skill_WordBoss2_Start();
    // One more shot of boss 16 after `time`, leaving from `dir` along the shot's own axes.
    void Boss16_Skill_EffectMake(engine::Vector3 dir, float time);
    // Turns `obj` toward `target` (a castle aim) or a point (a tile aim) for `time` seconds.
    engine::Routine SkillMake_WorldBoss1_SkillTargetView(float time, engine::GameObject* target,
                                                         engine::GameObject* obj);
    engine::Routine SkillMake_Boss12_SkillTargetView(float time, engine::Vector3 target, engine::GameObject* obj);
    // Ends boss 13's full defence `time` seconds after it began.
    engine::Routine SkillMake_Boss13_DefDelay(float time);
    engine::Routine Boss16_Skill_Delay(float time, engine::Vector3 dir);

    engine::Animator* ModelAnimator() const;
    void SetAnimatorState(int value);

private:
    bool BuiltOnce = false;
    // Puts the root at the world point `p` as setPosition does and gives back the world position
    // it then reads; see the .cpp.
    engine::Vector3 StepTo(engine::GameObject& root, engine::Vector3 p);
    engine::ObjectId StepParent{};
    uint64_t StepParentPose = 0;
    bool StepParentAtRest = false;
    // LookAtPath from a known world position `at` of `obj`.
    void TurnTowards(engine::GameObject& obj, engine::Vector3 at, engine::Vector3 target);
    // A shot at the castle from `key`, `h` above the root, `f` ahead along its own facing.
    engine::GameObject* CastleShot(const char* key, int damage, float h, float f);
    void AimTurn(engine::GameObject* obj, engine::Vector3 target, float w);
    void ChargeAndJumpUpdate();
    void JumpStart();
};
