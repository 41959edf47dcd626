#pragma once
// Per-grade values of the heroes' skills and of their rules in the hit routine. A table holds one
// value for each merge grade 1..5; what any other grade gives differs from table to table (a
// fixed value, nothing at all, or the value the monster already carries), so each table says it.

#include <array>

struct GradeTable {
    enum class Other {
        Value,  // any other grade gives `other`
        None,   // any other grade does nothing (the skill skips the step)
        Keep,   // any other grade keeps the value already there
    };
    std::array<float, 5> values{};
    float other = 0;
    Other kind = Other::Value;

    static constexpr bool InRange(int grade) { return grade >= 1 && grade <= 5; }
    // False when the grade has no value and the step is skipped.
    constexpr bool Has(int grade) const { return InRange(grade) || kind != Other::None; }
    // The grade's value; `previous` is what a keeping table gives for another grade.
    constexpr float At(int grade, float previous = 0) const {
        if (InRange(grade)) return values[static_cast<size_t>(grade - 1)];
        return kind == Other::Keep ? previous : other;
    }
    // The value as a count.
    constexpr int Count(int grade) const { return static_cast<int>(At(grade)); }
};

namespace hero_grades {

using O = GradeTable::Other;

// ---- skills ------------------------------------------------------------------------------------
inline constexpr GradeTable Hero7ShotFactor{{3, 4, 5, 6, 7}, 1};           // x HeroATK
inline constexpr GradeTable Hero8SpeedBonus{{0.75f, 1.0f, 1.3f, 1.7f, 2.2f}, 0};
inline constexpr GradeTable Hero9Count{{1, 1, 2, 2, 3}, 0, O::None};       // heroes strengthened
inline constexpr GradeTable Hero9Factor{{1.5f, 1.8f, 2.1f, 2.5f, 3.0f}, 0, O::None};
inline constexpr GradeTable Hero9Duration{{3, 4, 6, 8, 11}, 0, O::None};   // seconds
inline constexpr GradeTable Hero10HoldTime{{0.8f, 0.9f, 1.0f, 1.2f, 1.5f}, 0};
inline constexpr GradeTable Hero11Strikes{{1, 2, 3, 4, 5}, 0};
inline constexpr GradeTable Hero12KnockBack{{0.1f, 0.12f, 0.14f, 0.16f, 0.2f}, 0};
inline constexpr GradeTable Hero12Count{{1, 1, 2, 2, 3}, 0};               // monsters hit, target included
inline constexpr GradeTable Hero13Shots{{2, 2, 3, 3, 4}, 2};               // at most, each at another monster
inline constexpr GradeTable Hero19Shots{{6, 10, 14, 20, 30}, 0};
inline constexpr GradeTable Hero20Shots{{1, 3, 5, 7, 9}, 0};               // 2 x grade - 1
inline constexpr GradeTable Hero20StunChance{{30, 40, 60, 80, 100}, 0};    // percent, per touched monster
inline constexpr GradeTable Hero24CriticalBonus{{5, 10, 20, 30, 50}, 0};   // percentage points
inline constexpr GradeTable Hero27Meteors{{1, 2, 2, 3, 4}, 0};
inline constexpr GradeTable Hero29KnockBack{{0.1f, 0.12f, 0.14f, 0.16f, 0.2f}, 0};
inline constexpr GradeTable Hero30CriticalStep{{10, 20, 30, 40, 50}, 0};   // points per hit on one target

// ---- rules of the hit routine ------------------------------------------------------------------
inline constexpr GradeTable Hero6BurnTime{{3, 4, 5, 6, 8}, 0, O::Keep};
inline constexpr GradeTable Hero14DebuffTime{{3, 4, 6, 8, 11}, 0, O::Keep};
inline constexpr GradeTable Hero21StunChance{{20, 40, 60, 80, 100}, 0};    // percent
inline constexpr GradeTable Hero22SlowTime{{2, 3, 4, 5, 6}, 0};
inline constexpr GradeTable Hero23PassBonus{{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, 0};
inline constexpr GradeTable Hero23BonusCap{{1, 2, 3, 4, 5}, 0};
inline constexpr GradeTable Hero26Chance{{20, 40, 60, 80, 100}, 0};        // percent
inline constexpr GradeTable Hero26Stack{{0.3f, 0.5f, 0.7f, 1.0f, 1.5f}, 0};
inline constexpr GradeTable Hero28StandFactor{{4, 5, 6, 7, 8}, 1};
inline constexpr GradeTable Hero31Mana{{3, 6, 9, 12, 15}, 0};
inline constexpr GradeTable Hero32DistanceFactor{{3, 5, 7, 9, 12}, 0};
inline constexpr GradeTable Hero33SlowTime{{3, 3, 3, 3, 3}, 0};
inline constexpr GradeTable Hero34Mark{{2, 3, 4, 5, 6}, 0};
inline constexpr GradeTable Hero35KillMana{{5, 10, 15, 20, 30}, 0};        // to every hero, on a kill
inline constexpr GradeTable Hero36LowHpFactor{{1.1f, 1.2f, 1.4f, 1.6f, 2.0f}, 1};
inline constexpr GradeTable Hero36Mana{{2, 3, 5, 7, 10}, 0};               // to itself

}  // namespace hero_grades
