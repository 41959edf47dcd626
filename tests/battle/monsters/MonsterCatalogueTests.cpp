/*
 * Checks the table of monster kinds and the record built from it. The first test looks at the
 * table alone. The second puts one MonsterInfo on a probe object and refills it with
 * MonsterMakeInfo for type after type, comparing health, speed, timings and flags. The tower flag
 * lives in the shared singleton state, so it must be set before a record is filled.
 */
#include <gtest/gtest.h>

#include "battle/field/BattleFixture.h"
#include "battle/combat/monsters/MonsterCatalogue.h"
#include "battle/combat/monsters/MonsterInfo.h"

TEST(MonsterCatalogue, HasEveryKindOnce) {
    const auto& all = MonsterCatalogue();
    EXPECT_EQ(all.size(), 50u);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i].type, all[j].type);
    // An unlisted type has no entry, yet MonsterMakeInfo still fills a record for 333 from
    // defaults in the next test.
    EXPECT_EQ(FindMonsterKind(333), nullptr);
}

TEST(MonsterCatalogue, FillsTheRecordFromItsEntry) {
    BattleFixture f;
    f.enterNormal();
    auto* info = f.w->createObject("Probe")->addComponent<MonsterInfo>();
    struct Case {
        int type, wave;
        bool tower;
        float maxHp, speed;
        int damage;
        float attackSpeed, idle0, stop, knockBack;
        bool boss, unstoppable, straight;
    } cases[] = {
        {10, 1, false, 120, 0.5f, 3, 1 / 0.35f, 0.833f * 0.85f, 0.1f, 1, false, false, false},
        {100, 1, false, 14000, 0.5f, 4, 1 / 0.35f, 0.833f * 0.85f, 0.1f, 1, false, true, false},
        {140, 1, false, 300, 0.5f, 3, 1 / 0.35f, 0.833f * 0.85f, 0.1f, 1, false, false, false},
        {1000, 1, false, 5, 0.5f, 1, 1 / 0.35f, 0.85f, 0.1f, 1, false, false, false},
        {20000, 1, false, 4500, 1.8f, 10, 1 / 0.35f, 0.833f * 0.85f, 0, 1, false, false, true},
        {6010, 1, false, 50000, 0.3f, 6, 1 / 0.35f, 0.85f, 0.35f, 0.3f, true, false, true},
        {6150, 1, false, 20000000000.0f, 0.3f, 10, 1 / 0.35f, 0.833f * 0.85f, 0.3f, 0.03f, true, true, false},
        // Outside the catalogue: the defaults, health growing with the wave.
        {333, 5, false, 1000720, 0.55f, 10, 2.857143f, 0.70805f, 0.1f, 1, false, false, false},
        // A tower floor slows every kind and softens knock-backs; the guard walks a little faster.
        {6000, 1, true, 33000, 0.12f, 7, 1 / 0.35f, 0.833f * 0.85f, 0.25f, 0.09f, true, false, false},
        {20010, 1, true, 30000, 0.07f * 0.4f * 1.7f, 1, 1 / 0.35f, 0.833f * 0.85f, 0.3f, 0.3f, false, false, false},
    };
    for (const Case& c : cases) {
        f.S().SpecialStageCheck = c.tower;
        // The same component is refilled for each row, so a value left by the row before would
        // show: 6150 sets boss and unstoppable, and 333 right after it expects both false.
        info->MonsterMakeInfo(c.type, c.wave);
        SCOPED_TRACE(c.type);
        EXPECT_FLOAT_EQ(info->MaxHp, c.maxHp);
        EXPECT_FLOAT_EQ(info->Hp, c.maxHp);
        // Filling the record applies no level, so the level 1 health equals the maximum here;
        // levels multiply it only when a monster is spawned.
        EXPECT_FLOAT_EQ(info->Hp_1Lv, c.maxHp);
        EXPECT_NEAR(info->MoveSpeed, c.speed, 1e-6);
        EXPECT_FLOAT_EQ(info->MoveSpeedValue, info->MoveSpeed);
        EXPECT_EQ(info->AttackDamage[0], c.damage);
        EXPECT_NEAR(info->AttackSpeed, c.attackSpeed, 1e-5);
        EXPECT_NEAR(info->AttackDelay_Idle[0], c.idle0, 1e-5);
        EXPECT_FLOAT_EQ(info->AttackNaviDist, c.stop);
        EXPECT_NEAR(info->MonsterBackMoveDef, c.knockBack, 1e-6);
        EXPECT_EQ(info->BossTypeCheck, c.boss);
        EXPECT_EQ(info->UnStopableCheck, c.unstoppable);
        EXPECT_EQ(info->StraightMoveCheck, c.straight);
    }
    // The last row leaves the tower flag on, which would slow the kinds built below.
    f.S().SpecialStageCheck = false;

    // Skill timings come from the skill clips.
    info->MonsterMakeInfo(6020, 1);
    EXPECT_TRUE(info->SkillCheck[0] && info->SkillCheck[1]);
    EXPECT_FLOAT_EQ(info->SkillReTime[1], 15);
    EXPECT_NEAR(info->AttackDelay_Idle[2], 1.167f * 0.85f, 1e-6);

    // A re-used record carries nothing from its earlier life.
    info->MonsterMakeInfo(6010, 1);
    info->SlowTime = 3;
    info->StunTime = 2;
    // The chained assignment sets the flag and remembers it; unlike the two timers, it must
    // survive the refill.
    bool generation = info->TargetChangeCheck = true;
    info->MonsterMakeInfo(6010, 1);
    EXPECT_FLOAT_EQ(info->SlowTime, 0);
    EXPECT_FLOAT_EQ(info->StunTime, 0);
    EXPECT_TRUE(info->BodyAttackCheck);
    EXPECT_EQ(info->Damage_BodyAttack, 30);
    EXPECT_EQ(info->TargetChangeCheck, generation);
}
