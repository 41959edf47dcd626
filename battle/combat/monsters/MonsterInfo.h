#pragma once
// The record of one monster of a battle, on the monster's root object. The spawner fills it from
// the built-in catalogue (MonsterMakeInfo), then scales it by level and stage kind; every frame
// it counts down the timed effects heroes put on it; its trigger reacts to hero weapons and zones.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

class GameScene;
class HeroInfo;

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

// The record's values; MonsterMakeInfo sets them all back to these defaults before each life.
struct MonsterRecord {
    int MonsterNumber = 0;
    int Level = 1;
    // Health is a float everywhere: the largest kinds pass 2e10 before level scaling.
    float MaxHp = 0;
    float Hp = 0;
    float Hp_1Lv = 0;  // one layer of the health bar
    float MoveSpeed = 0;
    float MoveSpeedValue = 0;
    std::array<int, 5> AttackDamage{};
    float Defense = 0;
    std::array<float, 5> AttackDelay{};
    std::array<float, 5> AttackDelay_Idle{};
    float AttackSpeed = 0;
    float AniSpeed_Attack = 1, AniSpeed_Walk = 1, AniSpeed_Idle = 1;
    int GoldPointGet = 10;
    float MonsterHpbarOffset = 15;
    float WeaponHpos = 0.1f;
    bool BossTypeCheck = false;
    bool WorldBossTypeCheck = false;
    bool TreasureMonsterCheck = false;
    bool MonsterDefFullCheck = false;
    bool DisappearMonsterCheck = false;
    bool DisappearMonsterAttackCheck = false;
    bool TargetChangeCheck = false;
    bool RunAnimationCheck = false;
    bool CharacterAttackCheck = false;
    float AttackNaviDist = 0.1f;
    std::string Element = "불";
    float DamageTextHPos = 0;
    float StunTime = 0;
    bool GethitCheck = false;
    bool Hero6Skill_GethitCheck = false;
    float Hero6Skill_TimeValue = 0, Hero6Skill_Time = 0;
    engine::Weak<HeroInfo> Hero6Skill_Hero;
    bool MoveStopSkill_GethitCheck = false;
    bool HeroOption_RangeAttackCheck = false;
    bool Cri100PerSkill_GethitCheck = false;
    float Cri100PerSkill_TimeValue = 0, Cri100PerSkill_Time = 0;
    bool Hero18Skill_CollCheck = false;
    float Hero18Skill_ATK = 0;
    std::vector<engine::Weak<engine::GameObject>> Hero18SkillObjList;
    float HighNumberCon = 0, Hero18Timer = 0;
    bool Hero21Skill_Check = false;
    float Hero21Skill_ATK = 0;
    float SlowTime = 0;
    float SlowSpeed = 1;
    float FastSpeed = 1;
    bool SlowCheck = false;
    bool Hero26Skill_GethitCheck = false;
    float Hero26Skill_TimeValue = 5, Hero26Skill_Time = 0, Hero26Skill_AddATKValue = 0;
    bool Hero28Skill_StopCheck = false;
    float Hero34Skill_AddATK = 0;
    bool Hero34Skill_Check = false;
    std::array<float, 3> SkillReTime{};
    std::array<float, 3> SkillReTimeV{};
    std::array<bool, 3> SkillCheck{};
    bool BodyAttackCheck = false;
    bool SummonMonsterCheck = false;
    bool StraightMoveCheck = false;
    bool ReduceDamage_NormalCheck = false;
    float ReduceDamage_Normal = 0, ReduceDamage_NormalTime = 0;
    bool ReduceDamage_AllCheck = false;
    float ReduceDamage_All = 0, ReduceDamage_AllTime = 0;
    bool UnStopableCheck = false;
    float UnStopableTime = 0;
    int Damage_BodyAttack = 0;
    bool BossSummonAttackAdd = false;
    int BossSummonAttackAddNum = 0;
    bool Boss9SummonCheck = false;
    float BlockAttackTime = 0;
    bool BlockAttack = false;
    float BlockAttackDamage = 0;
    bool Boss10Skill2 = false;
    bool RankingMonster = false;
    std::array<int, 3> SkillLimitNumber{};
    float MonsterBackMoveDef = 1;
    bool EpicMonsterCheck = false;
    int ScorePoint = 200;
    bool MonsterBackMoveCheck = false;
    float Hero16DotSkill_Timer = 0;
};

class MonsterInfo final : public engine::Behaviour, public MonsterRecord {
public:
    GameScene* GameSceneObject = nullptr;
    MonsterInfo* MonsterInfoObj = nullptr;
    // Bumped at every death of this (pooled) object and never reset, so whoever keeps a monster
    // across frames can tell a later life of the same object from the one it aimed at.
    int DeathGeneration = 0;
    // Overlapping knock-backs: the walk backwards ends with the one that ends last, whose timer
    // holds the current token.
    double MonsterBackMoveEnd = 0;
    int MonsterBackMoveToken = 0;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Resets the whole record, then fills it from the catalogue entry of `num` for wave `wave`.
    void MonsterMakeInfo(int num, int wave);
    void MonsterInputDataMake(float maxHp, int gold, float moveSpeed, int atk, float def, const std::string& el);
    void MonsterInputDataMake2(float atkDelay, float aniLength, float atkSpeed, float attackNaviDist,
                               float hpbarOffset, float hpos);
    void MonsterInputDataMake2_Skill(float aniLength1, float aniLength2);
    enum class TriggerPhase { Enter, Stay, Exit };
    void TriggerCode(engine::Collider& other, TriggerPhase phase);
    engine::Routine Hero26SkillCode_ValueDel(float time, float value);

private:
    // Stays act only inside the zones below (ActsOnStay). A crowd's monsters stand in hero ranges
    // and shot paths for many steps, so the handler hears stays only while its collider may pair
    // with such a zone: every zone it entered and has not left in that zone's participation (an
    // entry whose zone stopped taking part since is over), and, for one trigger pass after the
    // handler is switched on, whatever pairs began while it was not there to see them enter.
    struct StayZone {
        engine::Weak<engine::Collider> zone;
        uint32_t epoch = 0;
    };
    std::vector<StayZone> StayZones;
    bool StayBlind = true;
    double StayBlindUntil = 0;  // the fixed time after which a whole trigger pass has been heard
    bool StayZoneLive(const StayZone& z) const;
    void NoteStayZone(engine::Collider& other, bool entered);

    GameScene* Scene();
    // A hit of the weapon or zone `weaponObj` carries; its damage comes from the weapon component.
    void WeaponHit(engine::GameObject* weaponObj);
    void ReturnFirstChild(engine::GameObject* part);
};
