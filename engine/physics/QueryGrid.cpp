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
    moved_.clear();
    wide_.clear();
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
        m.in = true;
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
        cell.boxStale = false;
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
    if (!(std::isfinite(b.min.x) && std::isfinite(b.max.x) && std::isfinite(b.min.z) && std::isfinite(b.max.z)))
        return p;
    if (nx_ == 0 || nz_ == 0) {
        // Built when nothing was at a finite place: counted, so that enough of these build again.
        p.outside = true;
        return p;
    }
    const float fx0 = std::floor((b.min.x - originX_) / cell_), fx1 = std::floor((b.max.x - originX_) / cell_);
    const float fz0 = std::floor((b.min.z - originZ_) / cell_), fz1 = std::floor((b.max.z - originZ_) / cell_);
    const int x0 = clampCell(fx0, nx_), x1 = clampCell(fx1, nx_);
    const int z0 = clampCell(fz0, nz_), z1 = clampCell(fz1, nz_);
    p.outside = fx0 < 0 || fz0 < 0 || fx1 > static_cast<float>(nx_ - 1) || fz1 > static_cast<float>(nz_ - 1);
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
            if (cell.boxStale) continue;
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
            cell.boxStale = true;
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
    cell.boxStale = false;
}

void QueryGrid::join(uint32_t slot, Collider* c) {
    if (slot >= members_.size()) members_.resize(static_cast<size_t>(slot) + 1);
    Member& m = members_[slot];
    m = Member{};
    m.collider = c;
    m.in = true;
    ++count_;
    m.moved = true;
    moved_.push_back(slot);
}

void QueryGrid::leave(uint32_t slot, const Collider* c) {
    if (slot >= members_.size()) return;
    Member& m = members_[slot];
    if (!m.in || m.collider != c) return;
    removeFrom(slot, m);
    outside_ -= m.outside;
    --count_;
    // A slot on the moved list is passed over there: it is no member now (or a new one, moved anew).
    m = Member{};
}

void QueryGrid::place(uint32_t slot) {
    Member& m = members_[slot];
    m.moved = false;
    const Placement p = placementOf(*m.collider);
    outside_ += p.outside;
    outside_ -= m.outside;
    m.outside = p.outside;
    if (p.x0 == m.x0 && p.z0 == m.z0 && p.x1 == m.x1 && p.z1 == m.z1 && m.x0 != kWide) {
        // Still in the same cells (a step of a walk): only the sphere, and so the boxes, change.
        m.centre = p.centre, m.radius = p.radius;
        for (int z = m.z0; z <= m.z1; ++z)
            for (int x = m.x0; x <= m.x1; ++x)
                cells_[static_cast<size_t>(z) * static_cast<size_t>(nx_) + static_cast<size_t>(x)].boxStale = true;
        return;
    }
    removeFrom(slot, m);
    m.centre = p.centre, m.radius = p.radius;
    m.x0 = p.x0, m.z0 = p.z0, m.x1 = p.x1, m.z1 = p.z1;
    addTo(slot, m);
}

bool QueryGrid::poorFit() const { return outside_ > 4 + count_ / 8 || count_ > 2 * builtCount_ + 16; }

bool QueryGrid::placeMoved() {
    for (uint32_t slot : moved_) {
        if (!members_[slot].in || !members_[slot].moved) continue;
        place(slot);
    }
    moved_.clear();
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
    // Shots and effects move every frame on layers no query looks at: those cost one mask test.
    const uint32_t bit = LayerTable::maskOf(object.layer());
    bool wanted = false;
    for (const auto& g : grids_) wanted = wanted || (g.built && (g.mask & bit) != 0);
    if (!wanted) return;
    for (const auto& comp : object.components()) {
        if (comp->isBehaviour()) continue;  // never a collider, and most of an object's components
        Collider* c = comp->as<Collider>();
        if (!c || c->physics_ != this) continue;
        for (auto& g : grids_)
            if (g.built && (g.mask & bit) != 0) g.moved(c->querySlot_);
    }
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
        if (g.built) g.moved(c->querySlot_);
}

}  // namespace engine
