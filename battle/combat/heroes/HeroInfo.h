#pragma once
// The run-time record of one hero in a battle, on the hero's root object. The battle fills it at
// purchase and recomputes it from the battle's hero table, its grade, the stat levels, the class
// upgrades and the held items whenever one of them changes.

#include <array>
#include <string>
#include <vector>

#include "battle/combat/heroes/HeroStatRecords.h"
#include "core/tables/CharacterInfoData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

class GameScene;

// Values of the model's integer "AnimatorState"; heroes use idle, attack and skill.
enum CharacterAnimatorState {
    eSword = 0,
    e2HandSword = 1,
    eIdle = 0,
    eWalk = 1,
    eRun = 1,
    eDie = 2,
    eGethit = 3,
    eGethitCon = 10,
    eAttack = 4,
    eSkill = 5
};

class HeroInfo final : public engine::Behaviour {
public:
    GameScene* GameSceneObject = nullptr;
    int GroundPoint = 0;
    int HeroMergeGrade = 1;
    int HeroTier = 0;
    int HeroPrice = 0;
    std::array<int, 6> HeroPriceA{};
    int HeroNumber = 0;  // 100: a hero that deals no damage
    float HeroATK = 0;
    float HeroATKBase = 0;
    float HeroSkillATK = 0;
    float HeroSkillATKBase = 0;
    float HeroSkillATK_PerSave = 0;
    float HeroATKRange = 0;
    float HeroATKRangeBase = 0;
    int Attacktype = 0;  // 0 melee, else ranged
    float WeaponMoveSpeed = 5;
    float WeaponHPos = 0.5f;
    float CriticalChance = 0;
    float CriticalChance_Value = 0;
    float CriticalChanceBase = 0;
    float CriticalATK = 0;
    float CriticalATKBase = 0;
    float MaxMp = 0;
    float Mp = 0;
    float AttackGetMp = 0;
    std::string ClassType;
    int ItemHaveNumber = 0;
    std::array<int, 3> ItemHaveID{};
    bool SelectTouchCheck = false;
    CharacterAnimatorState animatorState = eIdle;
    std::array<float, 3> CharacterATKSpeedTime{};
    float CharacterATKSpeedBase = 0;
    float CharacterATKSpeed_num = 0;
    std::array<float, 3> AniSpeed_Attack{};
    std::array<float, 3> AttackDelayTime{};
    float AttackDelayControlLock = 0;
    float AnimationiControlPer = 0;
    std::array<float, 3> AnimationLength{};
    int SkillPer = 0;
    bool HeroAttackCheck = false;
    bool HeroIdleheck = false;
    bool SpecialSkillCheck = false;
    bool Hero5SkillCheck = false;
    int Hero7SkillConNum = 0;
    engine::Weak<engine::GameObject> MonsterTarget_Prev;
    int Hero17SkillConNum = 0;
    bool MpNotGetCheck = false;
    float AttackSkillAddPer = 1;
    float Hero24Skill_CriChanceV = 0;
    float Hero30Skill_CriChanceV = 0;
    int Hero30SkillConNum = 0;
    bool Hero34Skill_MCheck = false;
    engine::Vector3 HeroPosSave{};
    float HeroScale = 0.5f;
    bool Option_RangeAttackCheck = false;
    bool Option_SkillDoubleCheck = false;
    float WeaponTrans = 0;
    std::string Element;
    int DamageViewNum = 0;
    float AllDamageNum = 0;
    bool StunCheck = false;
    float StunTime = 0;
    bool SilenceCheck = false;
    float SilenceTime = 0;
    bool UnableMoveCheck = false;
    bool WaitingHeroCheck = false;
    bool Artifact_DoubleAttackCheck = false;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Recomputes every battle value from row `num` of the battle's hero table. The caller sets
    // HeroMergeGrade, ItemHaveNumber and ItemHaveID first.
    void HeroMakeInfo(int num, engine::GameObject* hero, const std::vector<CharacterInfoData>& characterdata,
                      const std::vector<StatData>& statData, const std::vector<ClassUpgradeData>& classUpgradeDataList,
                      const std::vector<ItemData>& itemDataList);
    // Attack alone (the class-upgrade purchase recomputes only this).
    void HeroATKSetting(int num, engine::GameObject* hero, const std::vector<CharacterInfoData>& characterdata,
                        const std::vector<StatData>& statData,
                        const std::vector<ClassUpgradeData>& classUpgradeDataList,
                        const std::vector<ItemData>& itemDataList);
    // Attack speed and the animation speeds of the basic (clip length 1) and skill (2) clips.
    void HeroATKSpeedAniMake(float animationiControlPer1, float animationiControlPer2, int num, engine::GameObject* hero,
                             const std::vector<CharacterInfoData>& characterdata,
                             const std::vector<StatData>& statData,
                             const std::vector<ClassUpgradeData>& classUpgradeDataList,
                             const std::vector<ItemData>& itemDataList);
    // Takes hero 24's critical bonus `criV` away again after `time` seconds.
    engine::Routine Hero24SkillCode_CriDel(float time, float criV);

    // Per-life state a bought hero starts with, whatever an earlier use of the pooled object left.
    void ResetForPurchase();
};
