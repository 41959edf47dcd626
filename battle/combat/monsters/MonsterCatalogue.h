#pragma once
// The built-in monster catalogue: one entry per monster type (50 kinds).

#include <array>
#include <vector>

enum class MonsterHealth { Table, Stage, WorldBoss0, WorldBoss1 };

struct MonsterSkillSetting {
    bool on = false;
    float coolDown = 0;
    float startValue = 0;
};

struct MonsterKind {
    int type = 0;
    double hp = 0;  // health of one level (Table); the other sources name where it comes from
    MonsterHealth health = MonsterHealth::Table;
    float speed = 0.5f;
    int damage = 3;
    float defense = 15;
    const char* element = "불";  // nullptr: the world boss's own element
    float hpbarOffset = 20;
    float textHPos = 0;
    int score = 200;
    int gold = 10;
    float attackDelay = 0.3f;
    float attackAniLength = 0.833f;
    float attackRate = 0.35f;  // castle attacks per second
    float stopDistance = 0.1f;
    float knockBackDef = 1;
    bool boss = false, worldBoss = false;
    bool unstoppable = false, straight = false, ranking = false, epic = false;
    bool treasure = false, defFull = false, disappear = false, disappearAttack = false;
    bool bodyAttack = false;
    int bodyAttackDamage = 0;
    bool blockStance = false;  // has a block stance (off at spawn)
    float blockThreshold = 0;
    bool boss10Skill2 = false;
    std::array<int, 3> skillLimit{};
    int summonAttackAdd = 0;  // castle damage this monster adds to boss 6080's while it lives
    bool hasSkillAni = false;
    float skillAni1 = 0, skillAni2 = 0;
    MonsterSkillSetting skill1, skill2;
};

const std::vector<MonsterKind>& MonsterCatalogue();
// The entry of a type, nullptr for a type outside the catalogue.
const MonsterKind* FindMonsterKind(int type);
