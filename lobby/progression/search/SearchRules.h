#pragma once
// Exploration's lottery as plain functions: the chances from the cleared stages, the rolls of one
// run with a generator the caller hands in, and the finder's level after its boss is over.

#include <functional>
#include <vector>

namespace search {

inline constexpr float kSearchTime = 0.7f;  // the progress bar of a run, in seconds
inline constexpr int kBossCode = 2;          // the item code of a world-boss discovery

// The chance in percent of every item code: the base chance plus, for codes 0 to 4, the bonus of
// every cleared stage of titles 1..titles and stages 1..stages. While a boss of the player is
// alive nothing can be discovered.
std::vector<float> Chances(const std::vector<float>& base, const std::vector<std::vector<std::vector<int>>>& bonus,
                           const std::vector<std::vector<bool>>& cleared, int titles, int stages, bool bossAlive);

// The draws of a run: a chance roll from 0.01 to 100 (both included), an amount from min
// (included) to max (excluded).
struct Dice {
    std::function<float()> chance;
    std::function<int(int minInclusive, int maxExclusive)> amount;
};

struct Win {
    int code = 0;
    int amount = 0;  // 0 for a discovery
    bool operator==(const Win&) const = default;
};

// Every code 0..itemTypes-1 with a chance p above 0 rolls ceil(p / 100) times; roll j wins when
// the draw is at most p - 100 j (145 % pays once for sure and again with 45 %). A discovery is
// won at most once, and never when `bossForbidden`.
std::vector<Win> Rolls(const std::vector<float>& chances, const std::vector<int>& min, const std::vector<int>& max,
                       int itemTypes, bool bossForbidden, const Dice& dice);

// The finder's level of a type once its boss is over: one up after a kill, one down after an
// escape, within 1..10.
int SettledLevel(int level, bool killed);

}  // namespace search
