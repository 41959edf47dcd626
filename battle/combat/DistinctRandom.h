#pragma once
// `count` distinct integers of [min, max], drawn uniformly without replacement, in the order
// drawn: each draw picks a uniform index among the values not drawn yet. A count larger than the
// range is cut to the range; an empty range gives nothing. The battle scene, the heroes and the
// monsters all draw through this one routine.

#include <vector>

namespace engine {
class Random;
}

std::vector<int> DistinctRandomInts(engine::Random& rng, int count, int min, int max);
