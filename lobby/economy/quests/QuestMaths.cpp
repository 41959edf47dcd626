/*
 * Works out a quest's level, target and reward from plain numbers, with no state and no access to
 * the scene. MainQuestLevel gets its capped powers of two from Doubled and leaves the reward in
 * 64-bit, for the caller to narrow with ClampToInt.
 */
#include "lobby/economy/quests/QuestMaths.h"

#include <climits>

#include "engine/text/Format.h"

namespace quests {

namespace {

constexpr std::int64_t kCap = INT_MAX;

// b x 2^e, stopped at kCap (b >= 0).
std::int64_t Doubled(std::int64_t b, int e) {
    std::int64_t v = b;
    // v is below kCap before each doubling, so the product cannot overflow however large e is.
    for (int i = 0; i < e && v < kCap; ++i) v *= 2;
    return v < kCap ? v : kCap;
}

}  // namespace

int ClampToInt(std::int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Base 10, level 2, progress 75, rewardBase 5: target 40, taken 30, shown 45, complete, reward 15.
MainLevel MainQuestLevel(int base, int level, int progress, int rewardBase) {
    MainLevel m;
    const std::int64_t b = base > 0 ? base : 0;
    const int l = level > 0 ? level : 0;
    m.target = Doubled(b, l);
    // b + 2b + ... + 2^(L-1) b = (2^L - 1) b, with the same cap.
    const std::int64_t all = Doubled(b, l);
    m.taken = all >= kCap ? kCap : all - b;
    m.shown = std::int64_t(progress) - m.taken;
    m.complete = m.target > 0 && m.shown >= m.target;
    m.reward = std::int64_t(rewardBase) * (std::int64_t(l) + 1);
    return m;
}

bool DailyComplete(int progress, int target) { return target > 0 && progress >= target; }

// Not limited to 1: 45 over 40 gives 1.125.
float Ratio(std::int64_t progress, std::int64_t target) {
    if (target <= 0) return 0;
    return static_cast<float>(static_cast<double>(progress) / static_cast<double>(target));
}

std::string TargetText(std::int64_t target) { return engine::text::formatGeneral(static_cast<float>(target)); }

}  // namespace quests
