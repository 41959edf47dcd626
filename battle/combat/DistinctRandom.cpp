/*
 * Draws by removing picks from a list of all candidates, so time and memory grow with the range.
 */
#include "battle/combat/DistinctRandom.h"

#include <algorithm>

#include "engine/core/Random.h"

std::vector<int> DistinctRandomInts(engine::Random& rng, int count, int min, int max) {
    std::vector<int> left;
    // v is long long because an int could never pass a max of INT_MAX to end the loop.
    for (long long v = min; v <= max; ++v) left.push_back(static_cast<int>(v));
    count = std::clamp(count, 0, static_cast<int>(left.size()));
    std::vector<int> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int pick = rng.range(0, static_cast<int>(left.size()));
        out.push_back(left[static_cast<size_t>(pick)]);
        left.erase(left.begin() + pick);
    }
    return out;
}
