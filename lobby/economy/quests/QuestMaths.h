#pragma once
// The numbers of one quest, apart from the window that shows them.
//
// A main quest of base target b asks at level L for b x 2^L on top of what levels 0 .. L-1 took
// (b x (2^L - 1) in all), so the progress counter never goes down and what a claim leaves over
// counts toward the next level. The sums are done in 64-bit and stop at the int range: a player
// who climbs past level 30 sees a target that no longer grows instead of a wrapped number.

#include <cstdint>
#include <string>

namespace quests {

struct MainLevel {
    std::int64_t taken = 0;   // progress the earlier levels used
    std::int64_t target = 0;  // what this level asks for
    std::int64_t shown = 0;   // progress toward this level (progress - taken)
    bool complete = false;
    std::int64_t reward = 0;  // base reward x (level + 1)
};

// Level `level` of a main quest with base target `base`, cumulative progress `progress` and base
// reward `rewardBase`. A level below 0 counts as 0.
MainLevel MainQuestLevel(int base, int level, int progress, int rewardBase);

// A daily quest is complete once its progress reaches the target (a target of 0 or less never is).
bool DailyComplete(int progress, int target);

// Progress over target for a bar, 0 when the target is not above 0.
float Ratio(std::int64_t progress, std::int64_t target);

// A 64-bit value cut into the int range, for the counters and labels that hold ints.
int ClampToInt(std::int64_t v);

// The target as the quest cell writes it: a single-precision number in the general format
// ("40", "2.097152E+07").
std::string TargetText(std::int64_t target);

}  // namespace quests
