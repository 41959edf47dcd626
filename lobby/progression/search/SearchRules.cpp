/*
 * Computes exploration's chances, draws a run's wins and settles a boss level, without engine
 * objects or state of its own. Chances makes the vector that Rolls consumes, indexed by item code
 * in both. Randomness comes in through Dice, so the same draws give the same wins.
 */
#include "lobby/progression/search/SearchRules.h"

#include <algorithm>
#include <cmath>

namespace search {

namespace {

template <class T>
T At(const std::vector<T>& v, int i, T fallback = T()) {
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : fallback;
}

}  // namespace

std::vector<float> Chances(const std::vector<float>& base, const std::vector<std::vector<std::vector<int>>>& bonus,
                           const std::vector<std::vector<bool>>& cleared, int titles, int stages, bool bossAlive) {
    // At least 20 entries, so that codes 0 to 4 and the boss code exist however short the base is.
    std::vector<float> per(std::max<size_t>(base.size(), 20), 0.0f);
    std::copy(base.begin(), base.end(), per.begin());
    for (int code = 0; code <= 4; ++code) {
        if (size_t(code) >= bonus.size()) break;
        for (int t = 1; t <= titles; ++t) {
            for (int s = 1; s <= stages; ++s) {
                if (size_t(t) >= cleared.size() || size_t(s) >= cleared[size_t(t)].size() || !cleared[size_t(t)][size_t(s)])
                    continue;
                const auto& byTitle = bonus[size_t(code)];
                if (size_t(t) < byTitle.size() && size_t(s) < byTitle[size_t(t)].size())
                    per[size_t(code)] += float(byTitle[size_t(t)][size_t(s)]);
            }
        }
    }
    // Comes after the bonuses, because the boss code 2 is among the codes that get them.
    if (bossAlive) per[kBossCode] = 0;
    return per;
}

std::vector<Win> Rolls(const std::vector<float>& chances, const std::vector<int>& min, const std::vector<int>& max,
                       int itemTypes, bool bossForbidden, const Dice& dice) {
    std::vector<Win> wins;
    bool found = false;
    for (int code = 0; code < itemTypes; ++code) {
        const float p = At(chances, code, 0.0f);
        if (!(p > 0)) continue;
        // For p = 230 there are three rolls with the limits 230, 130 and 30: two certain wins and
        // one at 30 %.
        const int rolls = int(std::ceil(p / 100.0f));
        for (int j = 0; j < rolls; ++j) {
            const float r = dice.chance();
            if (r > p - 100.0f * float(j)) continue;
            if (code == kBossCode) {
                if (bossForbidden || found) continue;
                found = true;
                wins.push_back({code, 0});
            } else {
                wins.push_back({code, dice.amount(At(min, code, 0), At(max, code, 0))});
            }
        }
    }
    return wins;
}

// The clamp keeps a kill at level 10 on 10 and an escape at level 1 on 1.
int SettledLevel(int level, bool killed) { return std::clamp(level + (killed ? 1 : -1), 1, 10); }

}  // namespace search
