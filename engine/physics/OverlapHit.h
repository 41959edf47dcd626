#pragma once
// A collider an overlap query found (Physics::overlapSphereUnordered), with what orders the
// results: the squared distance from the query's centre to the centre of the collider's shape,
// then the collider's creation order.

#include <cstdint>

namespace engine {

class Collider;

struct OverlapHit {
    Collider* collider = nullptr;
    float sqrDistance = 0;
    uint64_t sequence = 0;
};

}  // namespace engine
