// The grid behind overlap queries (see Physics.h): one per layer mask that queries use, over the
// x/z plane, so a query looks at the colliders near it instead of at every collider.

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
}  // namespace

// Colliders moved since the build that queries test one by one before the grid is built again.
size_t Physics::looseLimit(const QueryGrid& grid) { return 16 + grid.members / 8; }

Physics::QueryGrid* Physics::gridFor(uint32_t mask) const {
    QueryGrid* grid = nullptr;
    for (auto& g : grids_)
        if (g.mask == mask) grid = &g;
    if (!grid) {
        if (grids_.size() >= kMaxGrids) return nullptr;
        grids_.push_back({});
        grid = &grids_.back();
        grid->mask = mask;
    }
    // Too many have moved since the build to test them one by one: start again from where all are.
    if (grid->built && grid->loose.size() > looseLimit(*grid)) grid->built = false;
    if (!grid->built) buildGrid(*grid);
    return grid;
}

void Physics::buildGrid(QueryGrid& grid) const {
    grid.built = true;
    grid.cells.clear();
    grid.wide.clear();
    grid.loose.clear();
    grid.cellStart.clear();
    binned_.clear();
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0, extent = 0;
    bool any = false;
    for (Collider* c : colliders_) {
        if ((LayerTable::maskOf(c->gameObject()->layer()) & grid.mask) == 0) continue;
        const WorldShape& shape = c->shape();
        const Aabb& b = shape.bounds;
        const bool finite = std::isfinite(b.min.x) && std::isfinite(b.max.x) && std::isfinite(b.min.z) &&
                            std::isfinite(b.max.z);
        const bool sphere = shape.kind == WorldShape::Kind::Sphere;
        binned_.push_back({c, b, sphere ? shape.centre : (b.min + b.max) * 0.5f,
                           sphere ? shape.radius : (b.max - b.min).magnitude() * 0.5f, finite ? 0 : -1, 0, 0, 0});
        if (!finite) continue;
        if (!any) {
            minX = b.min.x, maxX = b.max.x, minZ = b.min.z, maxZ = b.max.z;
            any = true;
        }
        minX = std::min(minX, b.min.x), maxX = std::max(maxX, b.max.x);
        minZ = std::min(minZ, b.min.z), maxZ = std::max(maxZ, b.max.z);
        extent += std::max(b.max.x - b.min.x, b.max.z - b.min.z);
    }
    grid.members = binned_.size();
    grid.nx = grid.nz = 0;
    if (!any) {
        for (const Binned& b : binned_) grid.wide.push_back(b.collider);
        return;
    }
    // About two colliders to a cell, and a cell no smaller than a collider, as far as the cap on
    // cells allows.
    const double n = static_cast<double>(binned_.size());
    const double spanX = static_cast<double>(maxX) - minX, spanZ = static_cast<double>(maxZ) - minZ;
    double cell = std::max(std::sqrt(std::max(spanX * spanZ, 1e-6) * 2.0 / n), extent / n);
    cell = std::max({cell, spanX / kMaxCells, spanZ / kMaxCells, 1e-3});
    grid.cell = static_cast<float>(cell);
    grid.originX = minX;
    grid.originZ = minZ;
    grid.nx = std::clamp(static_cast<int>(spanX / cell) + 1, 1, kMaxCells);
    grid.nz = std::clamp(static_cast<int>(spanZ / cell) + 1, 1, kMaxCells);
    auto cellOf = [&](float v, float origin, int count) {
        const float f = std::floor((v - origin) / grid.cell);
        return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(count - 1)));
    };
    grid.cellStart.assign(static_cast<size_t>(grid.nx) * static_cast<size_t>(grid.nz) + 1, 0);
    for (Binned& b : binned_) {
        if (b.x0 < 0) {
            grid.wide.push_back(b.collider);
            continue;
        }
        const Aabb& box = b.bounds;
        b.x0 = cellOf(box.min.x, grid.originX, grid.nx), b.x1 = cellOf(box.max.x, grid.originX, grid.nx);
        b.z0 = cellOf(box.min.z, grid.originZ, grid.nz), b.z1 = cellOf(box.max.z, grid.originZ, grid.nz);
        if (b.x1 - b.x0 >= kWideCells || b.z1 - b.z0 >= kWideCells) {
            b.x0 = -1;
            grid.wide.push_back(b.collider);
            continue;
        }
        for (int z = b.z0; z <= b.z1; ++z)
            for (int x = b.x0; x <= b.x1; ++x) ++grid.cellStart[static_cast<size_t>(z * grid.nx + x) + 1];
    }
    for (size_t k = 1; k < grid.cellStart.size(); ++k) grid.cellStart[k] += grid.cellStart[k - 1];
    grid.cells.resize(grid.cellStart.back());
    grid.fill.assign(grid.cellStart.begin(), grid.cellStart.end() - 1);
    grid.cellBoxes.assign(grid.fill.size(), {INFINITY, INFINITY, -INFINITY, -INFINITY, 0});
    for (const Binned& b : binned_) {
        if (b.x0 < 0) continue;
        for (int z = b.z0; z <= b.z1; ++z)
            for (int x = b.x0; x <= b.x1; ++x) {
                const size_t k = static_cast<size_t>(z * grid.nx + x);
                grid.cells[grid.fill[k]++] = {b.collider, b.centre, b.radius};
                CellBox& box = grid.cellBoxes[k];
                box.minX = std::min(box.minX, b.centre.x - b.radius);
                box.maxX = std::max(box.maxX, b.centre.x + b.radius);
                box.minZ = std::min(box.minZ, b.centre.z - b.radius);
                box.maxZ = std::max(box.maxZ, b.centre.z + b.radius);
                box.largest = std::max(box.largest, b.radius);
            }
    }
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
            if (g.built && (g.mask & bit) != 0) {
                g.loose.push_back(c);
                // Past this many, the next query builds the grid again anyway; it is marked now,
                // so the rest of this frame's moves cost one test each.
                if (g.loose.size() > looseLimit(g)) g.built = false;
            }
    }
}

void Physics::colliderJoined(Collider* c) {
    const uint32_t bit = LayerTable::maskOf(c->gameObject()->layer());
    for (auto& g : grids_)
        if (g.built && (g.mask & bit) != 0) {
            g.loose.push_back(c);
            if (g.loose.size() > looseLimit(g)) g.built = false;
        }
}

void Physics::colliderLeft(Collider* c) {
    // Its place in the cells must not outlive it.
    const uint32_t bit = LayerTable::maskOf(c->gameObject()->layer());
    for (auto& g : grids_)
        if ((g.mask & bit) != 0) g.built = false;
}

void Physics::colliderReshaped(Collider* c) { colliderLeft(c); }

}  // namespace engine
