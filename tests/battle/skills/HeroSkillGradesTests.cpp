/*
 * Checks the per-grade numbers behind the hero skills against a second, hand-written copy. Each
 * row pairs one table with its expected values for grades 1 to 5 and with the way it must answer
 * outside them. A single loop then asks the table through Has and At, first for the five grades
 * and next for 0 and 6, the nearest grades on either side. A balance change therefore has to be
 * made in both places, or the row's label shows up in the failure.
 */
#include <gtest/gtest.h>

#include <array>

#include "battle/combat/skills/HeroSkillGrades.h"

namespace {

// The table is held by reference, so a row reads the live table while only the expected numbers
// are copies.
struct Row {
    const char* what;
    const GradeTable& table;
    std::array<float, 5> grades;
    // None means the table has no entry there, Keep that At hands back the previous value passed
    // in, and Value that it gives otherValue.
    GradeTable::Other other;
    float otherValue;  // for Other::Value
};

}  // namespace

TEST(HeroSkillGrades, EveryRowAtGradesZeroToSix) {
    using O = GradeTable::Other;
    namespace h = hero_grades;
    const Row rows[] = {
        {"7 shot factor", h::Hero7ShotFactor, {3, 4, 5, 6, 7}, O::Value, 1},
        {"8 speed bonus", h::Hero8SpeedBonus, {0.75f, 1.0f, 1.3f, 1.7f, 2.2f}, O::Value, 0},
        {"9 heroes", h::Hero9Count, {1, 1, 2, 2, 3}, O::None, 0},
        {"9 factor", h::Hero9Factor, {1.5f, 1.8f, 2.1f, 2.5f, 3.0f}, O::None, 0},
        {"9 duration", h::Hero9Duration, {3, 4, 6, 8, 11}, O::None, 0},
        {"10 hold", h::Hero10HoldTime, {0.8f, 0.9f, 1.0f, 1.2f, 1.5f}, O::Value, 0},
        {"11 strikes", h::Hero11Strikes, {1, 2, 3, 4, 5}, O::Value, 0},
        {"12 knock-back", h::Hero12KnockBack, {0.1f, 0.12f, 0.14f, 0.16f, 0.2f}, O::Value, 0},
        {"12 monsters", h::Hero12Count, {1, 1, 2, 2, 3}, O::Value, 0},
        {"13 shots", h::Hero13Shots, {2, 2, 3, 3, 4}, O::Value, 2},
        {"19 shots", h::Hero19Shots, {6, 10, 14, 20, 30}, O::Value, 0},
        {"20 shots", h::Hero20Shots, {1, 3, 5, 7, 9}, O::Value, 0},
        {"20 stun chance", h::Hero20StunChance, {30, 40, 60, 80, 100}, O::Value, 0},
        {"24 critical bonus", h::Hero24CriticalBonus, {5, 10, 20, 30, 50}, O::Value, 0},
        {"27 meteors", h::Hero27Meteors, {1, 2, 2, 3, 4}, O::Value, 0},
        {"29 knock-back", h::Hero29KnockBack, {0.1f, 0.12f, 0.14f, 0.16f, 0.2f}, O::Value, 0},
        {"30 critical step", h::Hero30CriticalStep, {10, 20, 30, 40, 50}, O::Value, 0},
        {"6 burn", h::Hero6BurnTime, {3, 4, 5, 6, 8}, O::Keep, 0},
        {"14 debuff", h::Hero14DebuffTime, {3, 4, 6, 8, 11}, O::Keep, 0},
        {"21 stun chance", h::Hero21StunChance, {20, 40, 60, 80, 100}, O::Value, 0},
        {"22 slow", h::Hero22SlowTime, {2, 3, 4, 5, 6}, O::Value, 0},
        {"23 bonus", h::Hero23PassBonus, {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, O::Value, 0},
        {"23 cap", h::Hero23BonusCap, {1, 2, 3, 4, 5}, O::Value, 0},
        {"26 chance", h::Hero26Chance, {20, 40, 60, 80, 100}, O::Value, 0},
        {"26 stack", h::Hero26Stack, {0.3f, 0.5f, 0.7f, 1.0f, 1.5f}, O::Value, 0},
        {"28 standing factor", h::Hero28StandFactor, {4, 5, 6, 7, 8}, O::Value, 1},
        {"31 mana", h::Hero31Mana, {3, 6, 9, 12, 15}, O::Value, 0},
        {"32 distance factor", h::Hero32DistanceFactor, {3, 5, 7, 9, 12}, O::Value, 0},
        {"33 slow", h::Hero33SlowTime, {3, 3, 3, 3, 3}, O::Value, 0},
        {"34 mark", h::Hero34Mark, {2, 3, 4, 5, 6}, O::Value, 0},
        {"35 kill mana", h::Hero35KillMana, {5, 10, 15, 20, 30}, O::Value, 0},
        {"36 low-health factor", h::Hero36LowHpFactor, {1.1f, 1.2f, 1.4f, 1.6f, 2.0f}, O::Value, 1},
        {"36 mana", h::Hero36Mana, {2, 3, 5, 7, 10}, O::Value, 0},
    };
    // No row contains 42.5, so getting it back can only mean that At returned its second argument.
    constexpr float kPrevious = 42.5f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (int g = 1; g <= 5; ++g) {
            EXPECT_TRUE(r.table.Has(g));
            EXPECT_FLOAT_EQ(r.table.At(g, kPrevious), r.grades[static_cast<size_t>(g - 1)]) << "grade " << g;
        }
        // For a None row only Has is checked, since no result of At is laid down for it. Keep and
        // Value rows must both report an entry, so Has(0) is true for the hero 6 burn although its
        // time is just the one passed in.
        for (int g : {0, 6}) {
            SCOPED_TRACE(g);
            EXPECT_EQ(r.table.Has(g), r.other != O::None);
            if (r.other == O::Keep) EXPECT_FLOAT_EQ(r.table.At(g, kPrevious), kPrevious);
            if (r.other == O::Value) EXPECT_FLOAT_EQ(r.table.At(g, kPrevious), r.otherValue);
        }
    }
}
