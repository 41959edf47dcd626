// The grids behind overlap queries (QueryGrid.h), and how Physics keeps them up to date.

#include "engine/physics/QueryGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Grids for more masks than this are not kept; such queries test every collider.
constexpr size_t kMaxGrids = 8;
// Cells along each axis at most, however far apart the colliders are.
constexpr int kMaxCells = 64;
// A collider over more cells than this along an axis is tested by every query instead.
constexpr int kWideCells = 4;

bool onLayers(const Collider& c, uint32_t mask) { return (LayerTable::maskOf(c.gameObject()->layer()) & mask) != 0; }
}  // namespace

// ---- the grid ---------------------------------------------------------------------------------

void QueryGrid::build(const std::vector<Collider*>& colliders, uint32_t slotCount) {
    built = true;
    changed_ = false;
    wide_.clear();
    list_.clear();
    members_.assign(slotCount, Member{});
    count_ = 0;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0, extent = 0;
    bool any = false;
    for (Collider* c : colliders) {
        if (!onLayers(*c, mask)) continue;
        const WorldShape& shape = c->shape();
        const Aabb& b = shape.bounds;
        Member& m = members_[c->querySlot_];
        m.collider = c;
        m.object = c->gameObject();
        m.pose = m.object->poseVersion();  // read after the shape: reading it refreshes the pose
        m.in = true;
        m.listed = static_cast<uint32_t>(list_.size());
        list_.push_back(c->querySlot_);
        ++count_;
        if (!(std::isfinite(b.min.x) && std::isfinite(b.max.x) && std::isfinite(b.min.z) && std::isfinite(b.max.z)))
            continue;
        if (!any) {
            minX = b.min.x, maxX = b.max.x, minZ = b.min.z, maxZ = b.max.z;
            any = true;
        }
        minX = std::min(minX, b.min.x), maxX = std::max(maxX, b.max.x);
        minZ = std::min(minZ, b.min.z), maxZ = std::max(maxZ, b.max.z);
        extent += std::max(b.max.x - b.min.x, b.max.z - b.min.z);
    }
    builtCount_ = count_;
    nx_ = nz_ = 0;
    if (any) {
        // About two colliders to a cell, and a cell no smaller than a collider, as far as the cap on
        // cells allows; one cell more on every side, so colliders can walk a little before they
        // leave the cells' area.
        const double n = static_cast<double>(count_);
        const double spanX = static_cast<double>(maxX) - minX, spanZ = static_cast<double>(maxZ) - minZ;
        double cell = std::max(std::sqrt(std::max(spanX * spanZ, 1e-6) * 2.0 / n), extent / n);
        cell = std::max({cell, spanX / (kMaxCells - 2), spanZ / (kMaxCells - 2), 1e-3});
        cell_ = static_cast<float>(cell);
        perCell_ = 1.0f / cell_;
        originX_ = static_cast<float>(minX - cell);
        originZ_ = static_cast<float>(minZ - cell);
        nx_ = std::clamp(static_cast<int>(spanX / cell) + 3, 1, kMaxCells);
        nz_ = std::clamp(static_cast<int>(spanZ / cell) + 3, 1, kMaxCells);
    }
    const size_t cellCount = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);
    if (cells_.size() > cellCount) cells_.resize(cellCount);
    for (Cell& cell : cells_) {
        cell.slots.clear();  // keeps its room for the next members
        cell.minX = cell.minZ = INFINITY;
        cell.maxX = cell.maxZ = -INFINITY;
        cell.largest = 0;
        cell.boxEpoch = boxEpoch_;
    }
    cells_.resize(cellCount);
    outside_ = 0;
    for (Collider* c : colliders) {
        if (!onLayers(*c, mask)) continue;
        const uint32_t slot = c->querySlot_;
        Member& m = members_[slot];
        const Placement p = placementOf(*c);
        m.centre = p.centre, m.radius = p.radius;
        m.x0 = p.x0, m.z0 = p.z0, m.x1 = p.x1, m.z1 = p.z1;
        m.outside = p.outside;
        outside_ += p.outside;
        addTo(slot, m);
    }
}

QueryGrid::Placement QueryGrid::placementOf(const Collider& c) const {
    const WorldShape& shape = c.shape();
    const Aabb& b = shape.bounds;
    const bool sphere = shape.kind == WorldShape::Kind::Sphere;
    Placement p{sphere ? shape.centre : (b.min + b.max) * 0.5f,
                sphere ? shape.radius : (b.max - b.min).magnitude() * 0.5f,
                kWide,
                0,
                0,
                0,
                false};
    // An infinite or NaN bound makes the sum infinite or NaN (a sum of huge finite ones may be
    // too: such a shape only goes to the wide list, which every query tests).
    if (!std::isfinite(b.min.x + b.max.x + b.min.z + b.max.z)) return p;
    if (nx_ == 0 || nz_ == 0) {
        // Built when nothing was at a finite place: counted, so that enough of these build again.
        p.outside = true;
        return p;
    }
    const float tx0 = cellsOfX(b.min.x), tx1 = cellsOfX(b.max.x);
    const float tz0 = cellsOfZ(b.min.z), tz1 = cellsOfZ(b.max.z);
    const int x0 = clampCell(tx0, nx_), x1 = clampCell(tx1, nx_);
    const int z0 = clampCell(tz0, nz_), z1 = clampCell(tz1, nz_);
    p.outside = tx0 < 0 || tz0 < 0 || tx1 >= static_cast<float>(nx_) || tz1 >= static_cast<float>(nz_);
    if (x1 - x0 >= kWideCells || z1 - z0 >= kWideCells) return p;
    p.x0 = static_cast<int16_t>(x0), p.x1 = static_cast<int16_t>(x1);
    p.z0 = static_cast<int16_t>(z0), p.z1 = static_cast<int16_t>(z1);
    return p;
}

void QueryGrid::addTo(uint32_t slot, const Member& m) {
    if (m.x0 == kWide) {
        wide_.push_back(slot);
        return;
    }
    for (int z = m.z0; z <= m.z1; ++z)
        for (int x = m.x0; x <= m.x1; ++x) {
            Cell& cell = cells_[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)];
            cell.slots.push_back(slot);
            if (cell.boxEpoch != boxEpoch_) continue;
            cell.minX = std::min(cell.minX, m.centre.x - m.radius);
            cell.maxX = std::max(cell.maxX, m.centre.x + m.radius);
            cell.minZ = std::min(cell.minZ, m.centre.z - m.radius);
            cell.maxZ = std::max(cell.maxZ, m.centre.z + m.radius);
            cell.largest = std::max(cell.largest, m.radius);
        }
}

void QueryGrid::removeFrom(uint32_t slot, const Member& m) {
    auto drop = [slot](std::vector<uint32_t>& list) {
        auto it = std::find(list.begin(), list.end(), slot);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (m.x0 == kUnplaced) return;
    if (m.x0 == kWide) {
        drop(wide_);
        return;
    }
    for (int z = m.z0; z <= m.z1; ++z)
        for (int x = m.x0; x <= m.x1; ++x) {
            Cell& cell = cells_[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)];
            drop(cell.slots);
            staleBox(cell);
        }
}

void QueryGrid::refreshBox(Cell& cell) const {
    cell.minX = cell.minZ = INFINITY;
    cell.maxX = cell.maxZ = -INFINITY;
    cell.largest = 0;
    for (uint32_t slot : cell.slots) {
        const Member& m = members_[slot];
        cell.minX = std::min(cell.minX, m.centre.x - m.radius);
        cell.maxX = std::max(cell.maxX, m.centre.x + m.radius);
        cell.minZ = std::min(cell.minZ, m.centre.z - m.radius);
        cell.maxZ = std::max(cell.maxZ, m.centre.z + m.radius);
        cell.largest = std::max(cell.largest, m.radius);
    }
    cell.boxEpoch = boxEpoch_;
}

void QueryGrid::join(uint32_t slot, Collider* c) {
    if (slot >= members_.size()) members_.resize(static_cast<size_t>(slot) + 1);
    Member& m = members_[slot];
    m = Member{};
    m.collider = c;
    m.object = c->gameObject();
    m.in = true;
    m.listed = static_cast<uint32_t>(list_.size());
    list_.push_back(slot);
    ++count_;
    changed_ = true;
}

void QueryGrid::leave(uint32_t slot, const Collider* c) {
    if (slot >= members_.size()) return;
    Member& m = members_[slot];
    if (!m.in || m.collider != c) return;
    removeFrom(slot, m);
    outside_ -= m.outside;
    --count_;
    const uint32_t last = list_.back();
    list_[m.listed] = last;
    members_[last].listed = m.listed;
    list_.pop_back();
    m = Member{};
}

void QueryGrid::place(uint32_t slot) {
    Member& m = members_[slot];
    const Placement p = placementOf(*m.collider);
    m.pose = m.object->poseVersion();
    outside_ += p.outside;
    outside_ -= m.outside;
    m.outside = p.outside;
    if (p.x0 == m.x0 && p.z0 == m.z0 && p.x1 == m.x1 && p.z1 == m.z1 && m.x0 != kWide) {
        // Still in the same cells (a step of a walk): only the sphere changes (placeMoved lets every
        // box go stale).
        m.centre = p.centre, m.radius = p.radius;
        return;
    }
    removeFrom(slot, m);
    m.centre = p.centre, m.radius = p.radius;
    m.x0 = p.x0, m.z0 = p.z0, m.x1 = p.x1, m.z1 = p.z1;
    addTo(slot, m);
}

bool QueryGrid::poorFit() const { return outside_ > 4 + count_ / 8 || count_ > 2 * builtCount_ + 16; }

bool QueryGrid::placeMoved() {
    if (!changed_) return true;
    changed_ = false;
    bool placed = false;
    for (uint32_t slot : list_)
        if (members_[slot].object->poseVersion() != members_[slot].pose) {
            place(slot);
            placed = true;
        }
    if (placed) ++boxEpoch_;
    return !poorFit();
}

// ---- physics' side ----------------------------------------------------------------------------

QueryGrid* Physics::gridFor(uint32_t mask) const {
    QueryGrid* grid = nullptr;
    for (auto& g : grids_)
        if (g.mask == mask) grid = &g;
    if (!grid) {
        if (grids_.size() >= kMaxGrids) return nullptr;
        grid = &grids_.emplace_back(mask);
    }
    if (grid->built && !grid->placeMoved()) grid->built = false;
    if (!grid->built) grid->build(colliders_, querySlots_);
    return grid;
}

void Physics::objectMoved(GameObject& object, bool layerChanged) {
    if (grids_.empty()) return;
    if (layerChanged) {
        for (auto& g : grids_) g.built = false;
        return;
    }
    // Which of the grid's members moved is found at its next query, by their pose versions, so a
    // move costs a mask test per grid here; the many moves on layers no query looks at (shots,
    // effects) end there.
    const uint32_t bit = LayerTable::maskOf(object.layer());
    for (auto& g : grids_)
        if ((g.mask & bit) != 0) g.somethingMoved();
}

void Physics::colliderJoined(Collider* c) {
    if (freeQuerySlots_.empty()) {
        c->querySlot_ = querySlots_++;
    } else {
        c->querySlot_ = freeQuerySlots_.back();
        freeQuerySlots_.pop_back();
    }
    const uint32_t bit = LayerTable::maskOf(c->gameObject()->layer());
    for (auto& g : grids_)
        if (g.built && (g.mask & bit) != 0) g.join(c->querySlot_, c);
}

void Physics::colliderLeft(Collider* c) {
    // Its place in the cells must not outlive it.
    for (auto& g : grids_)
        if (g.built) g.leave(c->querySlot_, c);
    freeQuerySlots_.push_back(c->querySlot_);
}

void Physics::colliderReshaped(Collider* c) {
    for (auto& g : grids_)
        if (g.built) g.reshaped(c->querySlot_);
}

}  // namespace engine
