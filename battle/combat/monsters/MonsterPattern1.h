#pragma once
// The behaviour on a monster's model (child 0 of its root): it copies the stage path into a path
// of its own with a little jitter and a shortened end, walks it point by point, turns toward the
// next point, attacks the castle in a fixed cycle at the end, stands while stunned and walks
// backwards while knocked back. What moves and turns is the root.

#include <array>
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

class MonsterPattern1 : public engine::Behaviour {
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

    // Boss skills: the scheduler runs every frame before the state step, and the skill clips'
    // events call in (battle/combat/monsters/MonsterPatternSkills.cpp).
    void SkillAttackUpdate();
    void Attack_Skill();
    void Attack_Skill_End();
    void Attack_Skill_End_Wolf();

    engine::Animator* ModelAnimator() const;
    void SetAnimatorState(int value);

private:
    bool BuiltOnce = false;
};
