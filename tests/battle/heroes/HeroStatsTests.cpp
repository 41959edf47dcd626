/*
 * Checks how HeroMakeInfo turns a table row, upgrade levels and items into a hero's battle values.
 * The helpers build a row and a stat list with round numbers, so each expected value can be worked
 * out by hand. The same component is computed several times, so a result must come from the inputs
 * and not from the previous one.
 */
#include <gtest/gtest.h>

#include "battle/combat/heroes/HeroInfo.h"
#include "engine/scene/World.h"
#include "support/TestWorld.h"

namespace {

// ATK, critical chance and critical damage grow by a factor per grade, while speed adds its step.
// At grade 3, ATK is 100 * 2 * 2 = 400 and speed is 1 + 2 * 0.1 = 1.2.
CharacterInfoData Row() {
    CharacterInfoData r;
    r.Tier = 1;
    r.ATK = 100;
    r.ATK_UpValue = 2;
    r.ATKRange = 2;
    r.ATKSpeed = 1;
    r.ATKSpeed_UpValue = 0.1f;
    r.CriticalChance = 10;
    r.CriticalChance_UpValue = 1.5f;
    r.CriticalATK = 1.5f;
    r.CriticalATK_UpValue = 1.1f;
    r.MaxMp = 100;
    r.AttackGetMp = 10;
    r.ClassType = "기사";
    r.Element = "불";
    return r;
}

// Each entry holds a level and its value per level. Critical chance uses 0.01 where the others use
// 0.1, so five levels add 5 points to a chance of 10.
std::vector<StatData> Stats(int atk, int speed, int range, int cri, int criAtk) {
    return {{0, "ATK", atk, 0.1f}, {1, "ATKSP", speed, 0.1f}, {2, "ATKRG", range, 0.1f},
            {3, "CRI", cri, 0.01f}, {4, "CRIATK", criAtk, 0.1f}};
}

}  // namespace

TEST(HeroStats, HeroMakeInfoCombinesGradeStatLevelsClassUpgradesAndItems) {
    testing_support::TestWorld w;
    HeroInfo* h = w->createObject("Hero")->addComponent<HeroInfo>();
    // All 40 rows are equal, so the hero number passed in changes only the constants tied to that
    // number.
    std::vector<CharacterInfoData> table(40, Row());
    std::vector<ItemData> items(1);
    items[0].ATK = 10;
    items[0].ATK_Per = 20;
    items[0].MaxMp = 20;

    struct Case {
        int grade, atkLevel, classLevel, criLevel, speedLevel;
        bool item;
        float atk, cri, speed, maxMp;
    };
    // In the second case the stat adds 2 * 0.1 and the class 4 * 0.05, which are summed to a
    // factor of 1.4 and not multiplied. The item's flat 10 comes before its 20 percent: (560 + 10)
    // * 1.2 = 684.
    const Case cases[] = {
        {1, 0, 0, 0, 0, false, 100, 10, 1, 100},                     // the table row as it is
        {3, 2, 4, 0, 0, true, (100 * 4 * 1.4f + 10) * 1.2f, 22.5f, 1.2f, 120},  // 684
        {1, 0, 0, 5, 0, false, 100, 15, 1, 100},                     // 5 percentage points
        {2, 0, 0, 0, 3, false, 200, 15, 1.1f * 1.3f, 100},           // speed grows linearly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade * 1000 + c.atkLevel * 100 + c.criLevel);
        h->HeroMergeGrade = c.grade;
        h->ItemHaveNumber = c.item ? 1 : 0;
        h->ItemHaveID = {};
        // Two rows of the hero's class: only the first counts.
        std::vector<ClassUpgradeData> classes{{c.classLevel, "기사", 0.05f}, {9, "기사", 1}};
        // Counting the second class row as well would add 9 * 1 to the ATK factor, far from any
        // expected value.
        h->HeroMakeInfo(3, nullptr, table, Stats(c.atkLevel, c.speedLevel, 0, c.criLevel, 0), classes, items);
        EXPECT_FLOAT_EQ(h->HeroATK, c.atk);
        EXPECT_FLOAT_EQ(h->CriticalChance, c.cri);
        EXPECT_FLOAT_EQ(h->CriticalChance_Value, c.cri);
        EXPECT_FLOAT_EQ(h->CharacterATKSpeed_num, c.speed);
        EXPECT_FLOAT_EQ(h->MaxMp, c.maxMp);
        EXPECT_FLOAT_EQ(h->HeroSkillATK, h->HeroATK * 3);
        // The attack time is the inverse of the speed with a factor of 1.02, so speed 1 gives
        // about 0.9804.
        EXPECT_NEAR(h->CharacterATKSpeedTime[0], 1 / (c.speed * 1.02f), 1e-5);
    }
}

TEST(HeroStats, PerHeroConstantsAndWhatARecomputeKeeps) {
    testing_support::TestWorld w;
    HeroInfo* h = w->createObject("Hero")->addComponent<HeroInfo>();
    std::vector<CharacterInfoData> table(40, Row());
    // Empty stat, class and item lists are valid input and leave the hero with its row and its own
    // constants.
    h->HeroMakeInfo(21, nullptr, table, {}, {}, {});
    EXPECT_FLOAT_EQ(h->HeroSkillATK_PerSave, 2);
    EXPECT_FLOAT_EQ(h->AnimationLength[0], 1.2f);
    EXPECT_FLOAT_EQ(h->AnimationLength[1], 1.5f);
    EXPECT_FLOAT_EQ(h->WeaponHPos, 0.3f);

    HeroInfo* eight = w->createObject("Hero8")->addComponent<HeroInfo>();
    eight->Mp = 40;
    eight->MpNotGetCheck = true;  // its buff is running
    // A recompute ends the mana lock but keeps the mana already collected.
    eight->HeroMakeInfo(8, nullptr, table, {}, {}, {});
    EXPECT_EQ(eight->HeroSkillATK, 0) << "hero 8 has no skill multiplier";
    EXPECT_FALSE(eight->MpNotGetCheck);
    EXPECT_EQ(eight->Mp, 40);

    h->HeroMakeInfo(7, nullptr, table, {}, {}, {});
    EXPECT_TRUE(h->SpecialSkillCheck);
    EXPECT_FLOAT_EQ(h->WeaponMoveSpeed, 6);
    // The same component goes from hero 7 to hero 1, so the flag has to be cleared and not just
    // left unset.
    h->HeroMakeInfo(1, nullptr, table, {}, {}, {});
    EXPECT_FALSE(h->SpecialSkillCheck);
}
