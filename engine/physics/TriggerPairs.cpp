// The trigger pass's broad phase: which participating colliders overlap, in pair order.
#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
float at(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// A box more than this many times its group's average extent is tested against every item
// instead of widening every look-up in the group's grid.
constexpr double kBigBox = 4;
// A box more than this many times its group's average extent goes to the group's second grid.
constexpr double kLargeBox = 1.5;

// The cell of a coordinate: multiplying by a positive number keeps the coordinates' order, which
// is all the grids need; outside the grid counts as its border cells, not a number as the first.
int cellOf(double v, double lo, double perCell, int n) {
    const double f = (v - lo) * perCell;
    if (!(f >= 0)) return 0;
    return f >= n - 1 ? n - 1 : static_cast<int>(f);
}
}  // namespace

// Each group's items are binned in a grid of their own over the two axes along which the
// colliders spread most, one cell per item by its box's low corner. For two groups that can pair,
// each item of the smaller group looks up the cells of the larger group's grid where the low
// corner of a box touching its own can be: the battle's few heroes and shots look into the
// crowd of monsters, which is never swept against itself (monsters ignore monsters). The scenes
// we run are spread over a plane, so height needs no cells. A group that pairs with itself looks
// into its own grid, taking each pair from its earlier item. Boxes much larger than the rest of
// their group are tested against every item instead. Pairs of boxes that overlap get the exact
// shape test; the pairs are then put in creation order.
void Physics::findPairs(std::vector<Pair>& out) {
    out.clear();
    pairKeys_.clear();
    if (entries_.size() < 2) return;
    chooseSweepAxes();
    collectSweepItems();
    if (sweep_.size() < 2) return;
    binGroups();
    meetGroups();
    orderPairs(out);
}

// Axes by spread of the centres; the last pass's axes stay unless another spreads clearly more.
void Physics::chooseSweepAxes() {
    const size_t n = entries_.size();
    Vector3 mean, meanSq;
    for (auto& e : entries_) {
        Vector3 c = e.shape->centre;
        mean += c;
        meanSq += Vector3::scale(c, c);
    }
    mean = mean / static_cast<float>(n);
    meanSq = meanSq / static_cast<float>(n);
    Vector3 var = meanSq - Vector3::scale(mean, mean);
    int axes[3] = {0, 1, 2};
    std::sort(axes, axes + 3, [&](int x, int y) { return at(var, x) != at(var, y) ? at(var, x) > at(var, y) : x < y; });
    bool keep = at(var, axis0_) * 1.25f >= at(var, axes[0]) && at(var, axis1_) * 1.25f >= at(var, axes[1]) &&
                axis0_ != axis1_;
    if (!keep) {
        axis0_ = axes[0];
        axis1_ = axes[1];
    }
}

// One item per entry on a valid layer.
// Items fall into groups by layer and by trigger or solid; which two groups can form a pair is
// worked out here once, with the tests a pair needs: one of them a trigger, layers that collide.
void Physics::collectSweepItems() {
    const size_t n = entries_.size();
    const int axis0 = axis0_, axis1 = axis1_;
    sweep_.clear();
    groupOfKey_.assign(2 * kLayerCount, -1);
    groupKeys_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        GameObject* o = e.collider->gameObject();
        int layer = o->layer();
        if (layer < 0 || layer >= kLayerCount) continue;
        const bool trigger = e.collider->isTrigger();
        const uint32_t key = static_cast<uint32_t>(layer) * 2 + (trigger ? 1 : 0);
        if (groupOfKey_[key] < 0) {
            groupOfKey_[key] = static_cast<int32_t>(groupKeys_.size());
            groupKeys_.push_back(key);
        }
        const WorldShape& shape = *e.shape;
        const Aabb& b = shape.bounds;
        sweep_.push_back({b, o, i, static_cast<uint32_t>(groupOfKey_[key]), false,
                          shape.kind == WorldShape::Kind::Sphere, shape.radius, shape.centre, at(b.min, axis0),
                          at(b.max, axis0), at(b.min, axis1), at(b.max, axis1)});
    }
    const size_t g = groupKeys_.size();
    groupsMeet_.assign(g * g, 0);
    for (size_t x = 0; x < g; ++x) {
        const int layerX = static_cast<int>(groupKeys_[x] / 2);
        const bool triggerX = groupKeys_[x] % 2 != 0;
        for (size_t y = 0; y < g; ++y) {
            const int layerY = static_cast<int>(groupKeys_[y] / 2);
            const bool triggerY = groupKeys_[y] % 2 != 0;
            const bool meet = (triggerX || triggerY) && (layers_.collisionMask(layerX) & (1u << layerY)) != 0;
            groupsMeet_[x * g + y] = meet ? 1 : 0;
        }
    }
}

// A group's cells are as wide as its widest box (so a look-up covers a few cells) and cover the
// low corners' range, with at most a couple of cells per item: a few colliders parked far from
// the rest make the grid cover where most of them are, and the rest count as being in its border
// cells. Any such choice finds the same pairs, since a box's cell follows its corner in order;
// only the number of box tests depends on it.
void Physics::binGroups() {
    const size_t groups = groupKeys_.size();
    const int axis0 = axis0_, axis1 = axis1_;
    groupGrids_.resize(2 * groups);
    for (GroupGrid& g : groupGrids_) {
        g.count = 0;
        g.sum0 = g.sum1 = g.reach0 = g.reach1 = 0;
        g.items.clear();
    }
    // Sums are kept in the group's first grid.
    for (const SweepItem& it : sweep_) {
        GroupGrid& g = groupGrids_[2 * it.group];
        ++g.count;
        const double e0 = static_cast<double>(it.max0) - it.min0, e1 = static_cast<double>(it.max1) - it.min1;
        if (std::isfinite(e0 + e1)) {
            g.sum0 += e0;
            g.sum1 += e1;
        }
    }
    // What counts as big and as large in each group.
    limits_.resize(groups);
    for (size_t x = 0; x < groups; ++x) {
        const GroupGrid& sums = groupGrids_[2 * x];
        const double n = static_cast<double>(std::max<size_t>(sums.count, 1));
        const double mean0 = sums.sum0 / n, mean1 = sums.sum1 / n;
        limits_[x] = {kBigBox * mean0 + 1e-6, kBigBox * mean1 + 1e-6, kLargeBox * mean0 + 1e-6,
                      kLargeBox * mean1 + 1e-6};
    }
    for (GroupGrid& g : groupGrids_) {
        g.lo0 = g.lo1 = INFINITY;
        g.hi0 = g.hi1 = -INFINITY;
        g.upTo0 = g.upTo1 = -INFINITY;
    }
    bigOnes_.clear();
    const int axis2 = 3 - axis0 - axis1;
    const uint32_t m = static_cast<uint32_t>(sweep_.size());
    for (uint32_t k = 0; k < m; ++k) {
        SweepItem& it = sweep_[k];
        const GroupLimits& limit = limits_[it.group];
        const double e0 = static_cast<double>(it.max0) - it.min0, e1 = static_cast<double>(it.max1) - it.min1;
        // Not finite: nor are some of the box's ends.
        it.big = !std::isfinite(e0 + e1) || e0 > limit.big0 || e1 > limit.big1;
        if (it.big) {
            bigOnes_.push_back(k);
            continue;
        }
        // The larger boxes of a group (zones among shots, say) get a grid of their own, so they
        // do not widen the look-ups into the small ones.
        const bool large = e0 > limit.large0 || e1 > limit.large1;
        GroupGrid& g = groupGrids_[2 * it.group + (large ? 1 : 0)];
        g.reach0 = std::max(g.reach0, e0);
        g.reach1 = std::max(g.reach1, e1);
        g.lo0 = std::min(g.lo0, static_cast<double>(it.min0));
        g.hi0 = std::max(g.hi0, static_cast<double>(it.min0));
        g.lo1 = std::min(g.lo1, static_cast<double>(it.min1));
        g.hi1 = std::max(g.hi1, static_cast<double>(it.min1));
        g.upTo0 = std::max(g.upTo0, it.max0);
        g.upTo1 = std::max(g.upTo1, it.max1);
        g.items.push_back({it.min0, it.min1, at(it.bounds.min, axis2), it.max0, it.max1, at(it.bounds.max, axis2), k});
    }
    for (GroupGrid& g : groupGrids_) {
        double lo0 = g.lo0, hi0 = g.hi0, lo1 = g.lo1, hi1 = g.hi1;
        g.around0 = static_cast<float>(lo0);
        g.around1 = static_cast<float>(lo1);
        g.nx = g.nz = 1;
        g.lo0 = g.lo1 = 0;
        g.perCell0 = g.perCell1 = 1;
        g.start.assign(2, 0);
        if (g.items.empty()) continue;
        double w0 = std::max(g.reach0, 1e-3), w1 = std::max(g.reach1, 1e-3);
        const double cap = 16 + 2.0 * static_cast<double>(g.items.size());
        auto cells = [&] { return (std::floor((hi0 - lo0) / w0) + 1) * (std::floor((hi1 - lo1) / w1) + 1); };
        if (cells() > cap) {
            // Where most of the corners are, on each axis: between the 3rd and 97th hundredth.
            auto middle = [&](int axis, double& lo, double& hi) {
                spread_.clear();
                for (const GridItem& gi : g.items) spread_.push_back(axis == 0 ? gi.min0 : gi.min1);
                const size_t k = spread_.size() / 32;
                std::nth_element(spread_.begin(), spread_.begin() + static_cast<std::ptrdiff_t>(k), spread_.end());
                lo = std::max(lo, static_cast<double>(spread_[k]));
                std::nth_element(spread_.begin(), spread_.end() - 1 - static_cast<std::ptrdiff_t>(k), spread_.end());
                hi = std::min(hi, static_cast<double>(spread_[spread_.size() - 1 - k]));
                if (lo > hi) lo = hi;
            };
            middle(0, lo0, hi0);
            middle(1, lo1, hi1);
            // Still too many: coarser cells.
            while (cells() > cap) {
                w0 *= 1.5;
                w1 *= 1.5;
            }
        }
        g.nx = static_cast<int>(std::floor((hi0 - lo0) / w0)) + 1;
        g.nz = static_cast<int>(std::floor((hi1 - lo1) / w1)) + 1;
        g.lo0 = lo0;
        g.lo1 = lo1;
        g.perCell0 = 1 / w0;
        g.perCell1 = 1 / w1;
        // Counted into cell + 2 and placed through cell + 1, so that afterwards start[cell] is where
        // the cell's items begin and start[cell + 1] where they end.
        const size_t cellCount = static_cast<size_t>(g.nx) * static_cast<size_t>(g.nz);
        g.start.assign(cellCount + 2, 0);
        const size_t count = g.items.size();
        cellOfItem_.resize(count);
        for (size_t i = 0; i < count; ++i) {
            const GridItem& gi = g.items[i];
            const int x = cellOf(gi.min0, g.lo0, g.perCell0, g.nx);
            const int z = cellOf(gi.min1, g.lo1, g.perCell1, g.nz);
            const uint32_t cell = static_cast<uint32_t>(z * g.nx + x);
            cellOfItem_[i] = cell;
            ++g.start[cell + 2];
        }
        for (size_t i = 2; i < g.start.size(); ++i) g.start[i] += g.start[i - 1];
        scratchItems_.resize(count);
        for (size_t i = 0; i < count; ++i) scratchItems_[g.start[cellOfItem_[i] + 1]++] = g.items[i];
        g.items.swap(scratchItems_);
    }
}

// Two items whose boxes overlap, in groups that can pair, become a pair when they are on two
// objects and their shapes touch. The shapes go to the test in creation order.
[[gnu::always_inline]] inline void Physics::considerPair(const SweepItem& a, const SweepItem& b) {
    if (a.object == b.object) return;
    if (a.sphere && b.sphere) {
        float r = a.radius + b.radius;
        if ((a.centre - b.centre).sqrMagnitude() > r * r) return;
    }
    const uint32_t lo = std::min(a.entry, b.entry), hi = std::max(a.entry, b.entry);
    if (!(a.sphere && b.sphere) && !shapesOverlap(*entries_[lo].shape, *entries_[hi].shape)) return;
    pairKeys_.push_back(static_cast<uint64_t>(lo) << 32 | hi);
}

// Every grid of a group that pairs with itself looks into itself, and of every two grids whose
// groups pair (a group's two grids among them), the smaller looks into the larger; then the big
// boxes against everything.
void Physics::meetGroups() {
    const size_t groups = groupKeys_.size();
    // The items of grid `into` whose low corner may lie where a box touching `box` has its own;
    // a little more than the widest box, so rounding never leaves one out.
    auto lookUp = [&](const GroupGrid& into, const GridItem& box, auto&& visit) {
        // A box clear of all of the grid's boxes (a hero far from the crowd) looks at none of them.
        if (box.max0 < into.around0 || box.min0 > into.upTo0 || box.max1 < into.around1 || box.min1 > into.upTo1)
            return;
        const double min0 = box.min0, min1 = box.min1;
        const double from0 = min0 - into.reach0 - 1e-6 * (1 + std::fabs(min0) + into.reach0);
        const double from1 = min1 - into.reach1 - 1e-6 * (1 + std::fabs(min1) + into.reach1);
        const int x0 = cellOf(from0, into.lo0, into.perCell0, into.nx);
        const int x1 = cellOf(box.max0, into.lo0, into.perCell0, into.nx);
        const int z0 = cellOf(from1, into.lo1, into.perCell1, into.nz);
        const int z1 = cellOf(box.max1, into.lo1, into.perCell1, into.nz);
        const GridItem* items = into.items.data();
        for (int z = z0; z <= z1; ++z) {
            const size_t row = static_cast<size_t>(z) * static_cast<size_t>(into.nx);
            // The cells of one row are next to each other in the list.
            const uint32_t first = into.start[row + static_cast<size_t>(x0)];
            const uint32_t last = into.start[row + static_cast<size_t>(x1) + 1];
            for (uint32_t i = first; i < last; ++i) visit(items[i]);
        }
    };
    const size_t grids = groupGrids_.size();
    for (size_t x = 0; x < grids; ++x) {
        const GroupGrid& gx = groupGrids_[x];
        if (gx.items.empty()) continue;
        if (groupsMeet_[(x / 2) * groups + x / 2])
            for (const GridItem& q : gx.items)
                lookUp(gx, q, [&](const GridItem& b) {
                    if (b.item > q.item && q.overlaps(b)) considerPair(sweep_[q.item], sweep_[b.item]);
                });
        for (size_t y = x + 1; y < grids; ++y) {
            const GroupGrid& gy = groupGrids_[y];
            if (gy.items.empty() || !groupsMeet_[(x / 2) * groups + y / 2]) continue;
            const GroupGrid& from = gx.items.size() <= gy.items.size() ? gx : gy;
            const GroupGrid& into = &from == &gx ? gy : gx;
            for (const GridItem& q : from.items)
                lookUp(into, q, [&](const GridItem& b) {
                    if (q.overlaps(b)) considerPair(sweep_[q.item], sweep_[b.item]);
                });
        }
    }
    const uint32_t m = static_cast<uint32_t>(sweep_.size());
    for (size_t x = 0; x < bigOnes_.size(); ++x) {
        const SweepItem& a = sweep_[bigOnes_[x]];
        for (uint32_t k = 0; k < m; ++k) {
            const SweepItem& b = sweep_[k];
            if (b.big && k <= bigOnes_[x]) continue;  // each pair of big ones once
            if (!groupsMeet_[a.group * groups + b.group]) continue;
            if (!a.bounds.overlaps(b.bounds)) continue;
            considerPair(a, b);
        }
    }
}

// Pairs in creation order (entries are in creation order): sorted by the newer collider, then
// stably by the older one, both by counting, so a collider in very many pairs (a wide zone over
// a crowd) costs no more than the rest.
void Physics::orderPairs(std::vector<Pair>& out) {
    const size_t n = entries_.size();
    pairCounts_.assign(n + 1, 0);
    for (uint64_t key : pairKeys_) ++pairCounts_[(key & 0xFFFFFFFFu) + 1];
    for (size_t i = 1; i <= n; ++i) pairCounts_[i] += pairCounts_[i - 1];
    sortedKeys_.resize(pairKeys_.size());
    for (uint64_t key : pairKeys_) sortedKeys_[pairCounts_[key & 0xFFFFFFFFu]++] = key;
    pairCounts_.assign(n + 1, 0);
    for (uint64_t key : sortedKeys_) ++pairCounts_[(key >> 32) + 1];
    for (size_t i = 1; i <= n; ++i) pairCounts_[i] += pairCounts_[i - 1];
    for (uint64_t key : sortedKeys_) pairKeys_[pairCounts_[key >> 32]++] = key;
    out.reserve(pairKeys_.size());
    for (uint64_t key : pairKeys_) {
        uint32_t ia = static_cast<uint32_t>(key >> 32), ib = static_cast<uint32_t>(key);
        const Entry& a = entries_[ia];
        const Entry& b = entries_[ib];
        out.push_back({a.sequence, b.sequence, a.epoch, b.epoch, a.id, b.id, ia, ib});
    }
}

}  // namespace engine
