#pragma once
// A count of objects that ended: destruction asked for (World::destroy) or memory gone. Code that
// checks the same handles every frame (the tweens' targets) asks again only when the count has
// moved, since no handle can stop resolving without it. Everything that ends an object bumps it.

#include <cstdint>

namespace engine::detail {
inline uint64_t endedObjects = 0;
}  // namespace engine::detail
