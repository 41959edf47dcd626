#pragma once
// The world's physics: the layer table, overlap queries, ray casts and trigger events.
// One per world (`world.service<Physics>()`); colliders register themselves with it.
//
// Queries read the colliders' current transforms, so a query right after a move sees the move.
// A collider is seen when it takes part (enabled, its object active in the hierarchy), its
// object's layer is in the mask and, unless the filter says otherwise, triggers are included
// (objects found by queries often carry trigger colliders).
//
// Result order: ascending distance from the query centre (ray origin) to the collider's world
// centre (hit point), ties by the collider's creation order. The order is the same on every run.
//
// Trigger events run once per fixed step (World::Phase::FixedStep; no steps while the time scale
// is 0). A pair is two participating colliders on different objects, at least one of them a
// trigger, whose layers collide (LayerTable) and whose shapes overlap. Each step compares the
// pairs with those of the step before:
//   - new pair: onTriggerEnter; pair still there: onTriggerStay; pair gone: onTriggerExit;
//   - a collider that stopped taking part in between (switched off, its object deactivated or
//     destroyed) drops out of its pairs silently: no exit, and a fresh enter when it overlaps
//     again. Moving an object away is what sends the exits, on the next step.
// Events go to the enabled behaviours of both objects, each with the other collider: pairs in
// order of (older collider, newer collider) by creation, and in a pair the older collider's
// object first. A callback that switches a collider off or parks its object stops the events of
// that collider for the rest of the step. During onTriggerStay, `time().currentDelta()` is the
// fixed step's game seconds.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/OverlapHit.h"
#include "engine/physics/QueryGrid.h"
#include "engine/physics/Ray.h"

namespace engine {

class Behaviour;
class GameObject;
class World;

struct QueryFilter {
    uint32_t layerMask = kAllLayers;
    bool includeTriggers = true;
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;  // the collider's object
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    LayerTable& layers() { return layers_; }
    const LayerTable& layers() const { return layers_; }

    // Colliders whose shape touches the sphere, in result order (see above).
    std::vector<Collider*> overlapSphere(Vector3 centre, float radius, uint32_t layerMask = kAllLayers) const;
    std::vector<Collider*> overlapSphere(Vector3 centre, float radius, const QueryFilter& filter) const;
    // The same into a buffer the caller keeps (cleared first), so a per-frame query allocates
    // nothing once the buffer has grown; returns the count.
    size_t overlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out,
                         const QueryFilter& filter = {}) const;
    // The same colliders in no set order, with their order keys: for a caller that picks one by its
    // own rule and breaks ties by the result order, without sorting them all.
    size_t overlapSphereUnordered(Vector3 centre, float radius, std::vector<OverlapHit>& out,
                                  const QueryFilter& filter = {}) const;

    // The nearest hit within maxDistance, if any. A ray that starts inside a shape does not hit it.
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, uint32_t layerMask = kAllLayers) const;
    std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance, const QueryFilter& filter) const;
    // Every hit within maxDistance, nearest first.
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, const QueryFilter& filter = {}) const;

    // One trigger pass; the world's fixed step calls it.
    void step();
    // Overlapping pairs found by the last step, and registered colliders (tests, benchmark).
    size_t pairCount() const { return pairs_.size(); }
    size_t colliderCount() const { return colliders_.size(); }

    // Bookkeeping used by colliders when their object becomes active or stops being active, and
    // when their shape's size or offset changes.
    void registerCollider(Collider* c);
    void unregisterCollider(Collider* c);
    void colliderReshaped(Collider* c);

private:
    enum class EventKind : uint8_t { Enter = 1, Stay = 2, Exit = 4 };  // a behaviour's bits for them
    // A participating collider as the trigger pass saw it, in creation order.
    struct Entry {
        Collider* collider;
        ObjectId id;
        uint64_t sequence;
        uint32_t epoch;
        // The collider's kept shape: nothing moves between the gathering and the pair tests.
        const WorldShape* shape;
    };
    // What the broad phase reads, packed together.
    struct SweepItem {
        Aabb bounds;
        GameObject* object;
        uint32_t entry;
        uint32_t group;  // items of one layer that are all triggers or all solid
        bool big;     // much larger than the rest of its group: tested against every item instead
        bool sphere;  // most pairs are two spheres: tested here without touching the entries
        float radius;
        Vector3 centre;
        float min0, max0, min1, max1;  // the box along the grids' two axes
    };
    // A group's items that are not big, binned by the cell of their box's low corner on the two
    // axes, one cell each; a box looks up the cells that low corners of boxes touching it can be in.
    struct GridItem {
        float min0, min1, min2, max0, max1, max2;  // the box, the grids' two axes first
        uint32_t item;                             // into sweep_
        bool overlaps(const GridItem& o) const {
            return min0 <= o.max0 && o.min0 <= max0 && min1 <= o.max1 && o.min1 <= max1 && min2 <= o.max2 &&
                   o.min2 <= max2;
        }
    };
    struct GroupGrid {
        size_t count = 0;               // items, big ones included
        double sum0 = 0, sum1 = 0;      // of the extents on each axis
        double reach0 = 0, reach1 = 0;  // the largest extent of the items that are not big
        double lo0 = 0, lo1 = 0, hi0 = 0, hi1 = 0;  // of the low corners, then the grid's reach
        float around0 = 0, around1 = 0, upTo0 = 0, upTo1 = 0;  // the box around all its boxes
        double perCell0 = 1, perCell1 = 1;
        int nx = 1, nz = 1;
        std::vector<uint32_t> start;  // nx * nz + 1 offsets into items
        std::vector<GridItem> items;
    };
    struct Pair {
        uint64_t seqA, seqB;  // seqA < seqB
        uint32_t epochA, epochB;
        ObjectId a, b;
        uint32_t entryA, entryB;  // valid during the pass that found the pair
    };
    struct Event {
        EventKind kind;
        uint32_t a, b;  // entries
    };
    struct Candidate {
        float distance;
        uint64_t sequence;
        Collider* collider;
        RaycastHit hit;
    };

    // Overlap queries look in a grid of the colliders on the query's layers (QueryGrid.h), one per
    // layer mask queries use, kept up to date from the moves the world reports and from colliders
    // joining and leaving.
    QueryGrid* gridFor(uint32_t mask) const;
    mutable std::vector<OverlapHit> overlaps_;
    void objectMoved(GameObject& object, bool layerChanged);
    void colliderJoined(Collider* c);
    void colliderLeft(Collider* c);
    // Each registered collider holds a slot, its row in every grid's table of members.
    std::vector<uint32_t> freeQuerySlots_;
    uint32_t querySlots_ = 0;

    bool passes(const Collider& c, const QueryFilter& filter) const;
    void gather();
    void findPairs(std::vector<Pair>& out);
    // The steps of findPairs, in order (TriggerPairs.cpp).
    void chooseSweepAxes();
    void collectSweepItems();
    void binGroups();
    void meetGroups();
    void considerPair(const SweepItem& a, const SweepItem& b);
    void orderPairs(std::vector<Pair>& out);
    bool stillTakesPart(const Entry& e) const;
    static uint8_t eventBit(EventKind kind);
    void send(EventKind kind, uint32_t self, uint32_t other);
    const std::vector<Behaviour*>& listenersOf(Collider& c);

    World& world_;
    int hookId_ = 0;
    LayerTable layers_;
    std::vector<Collider*> colliders_;  // registered (on active objects), by creation order
    std::vector<Pair> pairs_;           // the last pass's pairs, sorted by (seqA, seqB)
    std::vector<Pair> scratchPairs_;
    std::vector<Entry> entries_;
    std::vector<SweepItem> sweep_;
    int axis0_ = 0, axis1_ = 2;  // the grids' axes: the two along which the colliders spread most
    // Groups of sweep items (a layer and whether trigger) and which two groups can form pairs.
    std::vector<int32_t> groupOfKey_;
    std::vector<uint32_t> groupKeys_;
    std::vector<uint8_t> groupsMeet_;             // groups x groups
    std::vector<GroupGrid> groupGrids_;  // two per group: its boxes, and its larger boxes
    std::vector<GridItem> scratchItems_;
    std::vector<uint32_t> cellOfItem_;
    struct GroupLimits {
        double big0, big1, large0, large1;  // extents past which a box is big, or large
    };
    std::vector<GroupLimits> limits_;
    std::vector<float> spread_;
    std::vector<uint32_t> bigOnes_;
    std::vector<uint64_t> pairKeys_;
    std::vector<uint64_t> sortedKeys_;
    std::vector<size_t> pairCounts_;
    std::vector<Event> events_;
    mutable std::vector<Candidate> candidates_;
    mutable std::vector<QueryGrid> grids_;
    mutable uint64_t queryStamp_ = 0;
    uint64_t passNumber_ = 0;
    bool stepping_ = false;
};

}  // namespace engine
