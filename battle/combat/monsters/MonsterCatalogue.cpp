/*
 * Builds a table of monster settings once and looks entries up by type. Small builder functions
 * fill a record from the values that differ between monsters, and lines after each insertion
 * adjust the record just added. The finished table is never changed, so every lookup reads the
 * same entries. MonsterMakeInfo copies an entry into a monster's own record at each spawn, so
 * changes made during a fight never reach the table.
 */
#include "battle/combat/monsters/MonsterCatalogue.h"

namespace {

MonsterKind Ordinary(int type, double hp, float speed, int damage, float def, const char* el, float bar, float text) {
    MonsterKind k;
    k.type = type;
    k.hp = hp;
    k.speed = speed;
    k.damage = damage;
    k.defense = def;
    k.element = el;
    k.hpbarOffset = bar;
    k.textHPos = text;
    return k;
}

// Fixes speed at 0.3, defense at 30 and knock-back at 0.3 unless the row overrides them. A
// one-second knock-back thus lasts 0.3 s, and 0.09 s on a world boss, where MonsterBackMoveAttack
// multiplies by 0.3 again.
MonsterKind Boss(int type, double hp, int damage, const char* el, float stop, float bar, float text, int score) {
    MonsterKind k;
    k.type = type;
    k.hp = hp;
    k.speed = 0.3f;
    k.damage = damage;
    k.defense = 30;
    k.element = el;
    k.stopDistance = stop;
    k.hpbarOffset = bar;
    k.textHPos = text;
    k.score = score;
    k.knockBackDef = 0.3f;
    k.boss = true;
    return k;
}

// Sets hasSkillAni as well, since MonsterMakeInfo passes on the two animation lengths only when it
// is set. There each length is scaled by 0.85, so 1 becomes a 0.85 s delay.
void Skills(MonsterKind& k, MonsterSkillSetting s1, MonsterSkillSetting s2, float ani1, float ani2) {
    k.skill1 = s1;
    k.skill2 = s2;
    k.hasSkillAni = true;
    k.skillAni1 = ani1;
    k.skillAni2 = ani2;
}

constexpr MonsterSkillSetting kOff{};
MonsterSkillSetting On(float cd, float start) { return {true, cd, start}; }
// The skill starts disabled, yet its cool-down and start value are still copied into the monster's
// record; kOff leaves both at zero.
MonsterSkillSetting Off(float cd, float start) { return {false, cd, start}; }

// Each t.back() line changes the latest entry, so it must stay between that entry's push_back and
// the next one.
std::vector<MonsterKind> Build() {
    std::vector<MonsterKind> t;
    t.push_back(Ordinary(10, 120, 0.5f, 3, 1, "물", 20, 0));
    t.push_back(Ordinary(20, 500, 0.55f, 3, 5, "나무", 20, 0));
    t.push_back(Ordinary(30, 1200, 0.5f, 3, 10, "불", 20, 0));
    t.push_back(Ordinary(40, 1000, 0.5f, 3, 15, "물", 20, 0));
    t.push_back(Ordinary(50, 2000, 0.5f, 3, 15, "물", 25, 0));
    t.push_back(Ordinary(60, 6000, 0.6f, 5, 15, "불", 40, 10));
    t.push_back(Ordinary(70, 3000, 0.5f, 3, 15, "불", 20, 0));
    t.push_back(Ordinary(80, 12000, 0.3f, 10, 20, "나무", 40, 10));
    t.push_back(Ordinary(90, 4000, 0.4f, 3, 15, "나무", 30, 0));
    t.push_back(Ordinary(100, 14000, 0.5f, 4, 15, "어둠", 45, 10));
    // An unstoppable monster ignores knock-back, and a slow does not lower its speed.
    t.back().unstoppable = true;
    t.push_back(Ordinary(110, 20000, 0.55f, 4, 15, "불", 40, 10));
    t.push_back(Ordinary(120, 6000, 0.45f, 3, 15, "불", 30, 0));
    t.push_back(Ordinary(130, 25000, 0.4f, 4, 15, "어둠", 45, 10));
    t.push_back(Ordinary(140, 0, 0.5f, 3, 15, "나무", 30, 0));
    // The zero health in the row is replaced at spawn by the stage's ranking setting, or by 300
    // when there is no Singleton.
    t.back().health = MonsterHealth::Stage;
    t.back().ranking = true;
    t.push_back(Ordinary(150, 40000, 0.25f, 7, 15, "어둠", 40, 10));
    t.push_back(Ordinary(160, 20000, 0.5f, 3, 15, "불", 30, 10));
    t.push_back(Ordinary(170, 300000, 0.4f, 7, 15, "불", 40, 22));
    t.back().unstoppable = true;
    t.push_back(Ordinary(180, 120000, 0.5f, 3, 15, "어둠", 30, 10));
    t.push_back(Ordinary(190, 1500000, 0.6f, 7, 15, "어둠", 40, 22));
    t.push_back(Ordinary(200, 500000, 0.5f, 3, 15, "물", 30, 0));
    t.push_back(Ordinary(210, 5000000, 0.35f, 12, 15, "물", 40, 10));
    t.push_back(Ordinary(220, 2000000, 0.5f, 3, 15, "어둠", 42, 16));
    t.push_back(Ordinary(230, 20000000, 0.5f, 7, 15, "나무", 50, 20));
    t.push_back(Ordinary(240, 8000000, 0.8f, 3, 15, "빛", 30, 0));
    t.push_back(Ordinary(250, 80000000, 0.8f, 7, 15, "빛", 40, 10));
    t.push_back(Ordinary(260, 30000000, 0.5f, 3, 15, "어둠", 60, 28));
    t.push_back(Ordinary(270, 300000000, 0.4f, 7, 15, "물", 60, 28));
    for (int type : {280, 290}) {
        t.push_back(Ordinary(type, 0, 0.38f, 5, 15, "어둠", type == 280 ? 45 : 40, type == 280 ? 18 : 10));
        // This reference holds only until the next push_back, which may move the entries; each
        // pass takes a new one.
        MonsterKind& k = t.back();
        k.health = MonsterHealth::Stage;
        k.ranking = k.epic = true;
        k.unstoppable = type == 280;
        Skills(k, On(type == 280 ? 10 : 9, -8), kOff, 1, 1);
    }
    t.push_back(Ordinary(1000, 5, 0.5f, 1, 9900, "나무", 20, 0));
    t.back().treasure = t.back().defFull = t.back().disappear = true;
    t.back().attackAniLength = 1;
    t.push_back(Ordinary(20000, 4500, 1.8f, 10, 30, "물", 30, 0));
    t.back().straight = t.back().disappear = t.back().disappearAttack = true;
    t.back().stopDistance = 0;
    // On a special stage this type's speed is scaled by 0.4 and then by 1.7: 0.07 becomes about
    // 0.048.
    t.push_back(Ordinary(20010, 30000, 0.07f, 1, 30, "나무", 35, 0));
    t.back().stopDistance = 0.3f;
    // Set directly rather than through Skills, so the animation lengths are passed on while both
    // skills stay off.
    t.back().hasSkillAni = true;
    t.back().skillAni1 = t.back().skillAni2 = 1;
    t.back().summonAttackAdd = 2;

    // Scores in this boss series rise by 4000 per entry, from 14000 here to 74000 for type 6150.
    t.push_back(Boss(6000, 33000, 7, "나무", 0.25f, 55, 30, 14000));
    Skills(t.back(), On(10, -8), kOff, 1, 0);
    t.push_back(Boss(6010, 50000, 6, "빛", 0.35f, 55, 37, 18000));
    t.back().straight = t.back().bodyAttack = true;
    t.back().bodyAttackDamage = 30;
    t.back().attackAniLength = 1;
    Skills(t.back(), On(20, -18), On(0, 0), 1, 1);
    t.push_back(Boss(6020, 80000, 10, "물", 0.35f, 55, 35, 22000));
    t.back().straight = true;
    Skills(t.back(), On(5, 0), On(15, 0), 0.833f, 1.167f);
    t.push_back(Boss(6030, 110000, 8, "어둠", 0.35f, 60, 42, 26000));
    Skills(t.back(), On(20, 0), On(12, 0), 1, 1);
    t.push_back(Boss(6040, 140000, 8, "불", 0.35f, 60, 35, 30000));
    t.back().straight = true;
    Skills(t.back(), On(20, 0), On(15, 0), 1.167f, 5);
    t.push_back(Boss(6050, 180000, 7, "나무", 0.3f, 50, 31, 34000));
    Skills(t.back(), On(18, -10), Off(7, 0), 1.5f, 1.5f);
    t.push_back(Boss(6060, 300000, 9, "어둠", 0.3f, 70, 48, 38000));
    t.back().unstoppable = true;
    Skills(t.back(), On(20, -10), kOff, 1, 0.833f);
    t.push_back(Boss(6070, 1000000, 9, "불", 0.3f, 55, 38, 42000));
    t.back().straight = true;
    t.back().bodyAttackDamage = 15;
    Skills(t.back(), On(5, 0), On(8, 0), 0.833f, 0.833f);
    t.push_back(Boss(6080, 1000, 2, "나무", 0.3f, 60, 38, 46000));
    t.back().defFull = true;
    Skills(t.back(), On(10, 0), kOff, 1, 1);
    t.push_back(Boss(6090, 3000000, 10, "빛", 0.3f, 63, 50, 50000));
    t.back().blockStance = true;
    // Copied to BlockAttackDamage at spawn, while BlockAttack itself starts false.
    t.back().blockThreshold = 1200;
    t.back().boss10Skill2 = true;
    Skills(t.back(), On(15, -12), On(15, 0), 1, 1);
    t.push_back(Boss(6100, 20000000, 10, "불", 0.3f, 65, 53, 54000));
    // Replaces the 0.3 that Boss has just set.
    t.back().speed = 0.18f;
    t.back().unstoppable = true;
    Skills(t.back(), On(15, -12), On(15, 0), 1, 0.833f);
    t.push_back(Boss(6110, 100000000, 10, "어둠", 0.3f, 65, 53, 58000));
    t.back().skillLimit = {5, 3, 0};
    Skills(t.back(), On(10, -3), On(15, 0), 1, 0.833f);
    t.push_back(Boss(6120, 300000000, 10, "물", 0.3f, 55, 38, 62000));
    t.back().straight = true;
    // A tenth of the usual boss value: a one-second knock-back lasts 0.03 s.
    t.back().knockBackDef = 0.03f;
    Skills(t.back(), On(15, -5), On(15, 0), 1.167f, 5);
    t.push_back(Boss(6130, 1000000000, 10, "나무", 0.3f, 62, 38, 66000));
    t.back().unstoppable = true;
    Skills(t.back(), On(15, -5), On(20, 0), 1, 0.833f);
    t.push_back(Boss(6140, 4000000000.0, 10, "어둠", 0.3f, 60, 45, 70000));
    t.back().unstoppable = t.back().straight = true;
    t.back().bodyAttackDamage = 15;
    Skills(t.back(), On(2, 0), On(8, 0), 0.833f, 0.833f);
    t.push_back(Boss(6150, 20000000000.0, 10, "불", 0.3f, 62, 38, 74000));
    t.back().unstoppable = true;
    t.back().knockBackDef = 0.03f;
    Skills(t.back(), On(15, -5), kOff, 1.167f, 5);

    // Health and element come from the first WorldBossDataList entry at spawn, the next boss's
    // from the second; the null element marks this.
    t.push_back(Boss(10000, 0, 12, nullptr, 0.45f, 75, 58, 200));
    t.back().health = MonsterHealth::WorldBoss0;
    t.back().worldBoss = t.back().straight = true;
    t.back().attackDelay = 0.5f;
    t.back().attackAniLength = 1.333f;
    Skills(t.back(), On(10, -3), On(20, 0), 1.333f, 1.5f);
    t.push_back(Boss(10010, 0, 10, nullptr, 0.35f, 73, 50, 200));
    t.back().health = MonsterHealth::WorldBoss1;
    t.back().worldBoss = t.back().straight = true;
    t.back().attackDelay = 0.35f;
    t.back().attackAniLength = 1;
    t.back().blockStance = true;
    t.back().blockThreshold = 300;
    Skills(t.back(), On(20, -10), Off(8, 0), 1.5f, 4);
    return t;
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers to its entries stay valid
// between calls.
const std::vector<MonsterKind>& MonsterCatalogue() {
    static const std::vector<MonsterKind> table = Build();
    return table;
}

// Matches the exact type only, and the first match wins, so a duplicate row added later would
// never be found. On nullptr, MonsterMakeInfo keeps the general values it set beforehand.
const MonsterKind* FindMonsterKind(int type) {
    for (const MonsterKind& k : MonsterCatalogue())
        if (k.type == type) return &k;
    return nullptr;
}
