#pragma once
// The grid behind overlap queries: the colliders on one set of layers (a query's mask), binned over
// the x/z plane, so a query looks at the colliders near it instead of at every collider.
//
// In a battle every monster moves every frame, while only a few queries are asked in between, so
// the grid is not built again for each change. Each member remembers the pose version of its
// object when it was placed; the first query after a move on the grid's layers places anew (its
// current shape, the cells that shape covers) every member whose object has moved on since, and
// those that joined or changed shape. Every query therefore sees every member where it is now,
// and every candidate is still tested against its current shape: the answers are those of
// testing every collider. The grid is built again from scratch only when its cells no longer suit
// the colliders (many have walked off the area it was built for, or there are far more of them).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Shapes.h"

namespace engine {

class Collider;
class GameObject;

class QueryGrid {
public:
    explicit QueryGrid(uint32_t layerMask) : mask(layerMask) {}

    const uint32_t mask;
    // Off until the first query, and again once a layer change or a poor fit asks for a new build.
    bool built = false;

    // Builds the grid from every registered collider (by creation order) on the grid's layers.
    void build(const std::vector<Collider*>& colliders, uint32_t slotCount);
    // Bookkeeping between queries; a slot is the collider's index in the member table.
    void join(uint32_t slot, Collider* c);
    void leave(uint32_t slot, const Collider* c);
    void reshaped(uint32_t slot) {
        if (slot >= members_.size() || !members_[slot].in) return;
        members_[slot].pose = kUnplacedPose;
        changed_ = true;
    }
    // Something on the grid's layers moved: the next query looks for what did.
    void somethingMoved() { changed_ = true; }
    // Places every member that joined, moved or changed shape since the last query. False when the
    // grid should rather be built again.
    bool placeMoved();

    // Calls consider(collider) for every member whose shape may touch the sphere (some more than
    // once: a member covers several cells); at least every one whose shape does.
    template <class F>
    void forEachNear(Vector3 centre, float radius, F&& consider);

private:
    static constexpr int16_t kUnplaced = -2;  // joined, not placed yet
    static constexpr int16_t kWide = -1;      // tested by every query
    // Pose versions only count up from 0, so no object's pose is this one.
    static constexpr uint64_t kUnplacedPose = ~uint64_t{0};
    // A member: the sphere around its shape as it was last placed (the shape itself for a sphere),
    // the cells that shape covers, and the pose version of its object then.
    struct Member {
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
        uint64_t pose = kUnplacedPose;
        Vector3 centre;
        float radius = 0;
        int16_t x0 = kUnplaced, z0 = 0, x1 = 0, z1 = 0;
        uint32_t listed = 0;   // its place in list_
        bool in = false;       // a member of this grid
        bool outside = false;  // reaches past the area the cells cover (kept in the border cells)
    };
    // A cell's members, and the x/z box around their spheres with the largest of their radii: a
    // query clear of that box passes over the whole cell (a crowd in one cell, say). Every box
    // goes stale when members are placed anew (most of them walk), and a box is worked out again
    // at the first query that looks at its cell after that.
    struct Cell {
        std::vector<uint32_t> slots;
        float minX = INFINITY, minZ = INFINITY, maxX = -INFINITY, maxZ = -INFINITY;
        float largest = 0;
        uint64_t boxEpoch = 0;  // the box holds while boxEpoch_ equals this
    };
    struct Placement {
        Vector3 centre;
        float radius;
        int16_t x0, z0, x1, z1;
        bool outside;
    };

    Placement placementOf(const Collider& c) const;
    void place(uint32_t slot);
    void addTo(uint32_t slot, const Member& m);
    void removeFrom(uint32_t slot, const Member& m);
    void refreshBox(Cell& cell) const;
    // The cell along an axis, kept to the grid. Members and queries take their cells by the same
    // rising function of a coordinate, so a query meets every cell of a shape its box touches.
    float cellsOfX(float v) const { return (v - originX_) * perCell_; }
    float cellsOfZ(float v) const { return (v - originZ_) * perCell_; }
    static int clampCell(float t, int count) {
        if (!(t > 0)) return 0;
        return t < static_cast<float>(count - 1) ? static_cast<int>(t) : count - 1;  // floor for t > 0
    }
    int cellX(float v) const { return clampCell(cellsOfX(v), nx_); }
    int cellZ(float v) const { return clampCell(cellsOfZ(v), nz_); }
    void staleBox(Cell& cell) const { cell.boxEpoch = boxEpoch_ - 1; }
    // Members reaching past the cells' area, or more than the build was sized for, before the
    // next query builds the grid again.
    bool poorFit() const;

    float originX_ = 0, originZ_ = 0, cell_ = 1, perCell_ = 1;
    uint64_t boxEpoch_ = 1;
    int nx_ = 0, nz_ = 0;
    size_t count_ = 0;       // members
    size_t builtCount_ = 0;  // members at the build
    size_t outside_ = 0;     // members with `outside` set, and finite ones while there are no cells
    std::vector<Member> members_;  // by slot
    std::vector<uint32_t> list_;   // the members' slots
    bool changed_ = false;         // a member may have moved, joined or changed shape
    std::vector<Cell> cells_;      // nx * nz
    std::vector<uint32_t> wide_;   // too wide for the cells, or not at a finite place
};

template <class F>
void QueryGrid::forEachNear(Vector3 centre, float radius, F&& consider) {
    if (nx_ > 0 && nz_ > 0) {
        // A little more than the sphere's box, so a shape that only touches it is never missed by
        // rounding.
        const float reach = radius + 1e-4f * (1 + radius + std::fabs(centre.x) + std::fabs(centre.z));
        // A member's sphere holds its current shape (every change is placed before a query), so a
        // member whose sphere is clear of the query's needs no look at its collider. The margin
        // covers rounding between that sphere and the shape inside it.
        const float margin =
            1e-4f * (1 + radius + std::fabs(centre.x) + std::fabs(centre.y) + std::fabs(centre.z));
        const int x0 = cellX(centre.x - reach), x1 = cellX(centre.x + reach);
        const int z0 = cellZ(centre.z - reach), z1 = cellZ(centre.z + reach);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                Cell& cell = cells_[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)];
                if (cell.slots.empty()) continue;
                if (cell.boxEpoch != boxEpoch_) refreshBox(cell);
                const float dx = std::max({cell.minX - centre.x, centre.x - cell.maxX, 0.0f});
                const float dz = std::max({cell.minZ - centre.z, centre.z - cell.maxZ, 0.0f});
                const float cellReach = radius + margin * (1 + cell.largest);
                if (dx * dx + dz * dz > cellReach * cellReach) continue;
                for (uint32_t slot : cell.slots) {
                    const Member& m = members_[slot];
                    const float r = m.radius + radius + margin * (1 + m.radius);
                    if (!((m.centre - centre).sqrMagnitude() > r * r)) consider(m.collider);
                }
            }
    }
    for (uint32_t slot : wide_) consider(members_[slot].collider);
}

}  // namespace engine
