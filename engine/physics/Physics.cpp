#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
float at(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

Physics::Physics(World& world) : world_(world) {
    hookId_ = world_.addHook(World::Phase::FixedStep, [this] { step(); });
    world_.setMoveWatcher([this](GameObject& o, bool layerChanged) { objectMoved(o, layerChanged); });
}

Physics::~Physics() {
    world_.removeHook(hookId_);
    world_.setMoveWatcher(nullptr);
    for (Collider* c : colliders_) c->physics_ = nullptr;
}

namespace {
bool bySequence(const Collider* c, uint64_t seq) { return c->sequence() < seq; }
}  // namespace

void Physics::registerCollider(Collider* c) {
    if (c->physics_) return;
    c->physics_ = this;
    colliders_.insert(std::lower_bound(colliders_.begin(), colliders_.end(), c->sequence(), bySequence), c);
    c->gameObject()->watchMoves();
    colliderJoined(c);
}

void Physics::unregisterCollider(Collider* c) {
    if (c->physics_ != this) return;
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), c->sequence(), bySequence);
    if (it != colliders_.end() && *it == c) colliders_.erase(it);
    c->physics_ = nullptr;
    colliderLeft(c);
}

// ---- queries ----------------------------------------------------------------------------------

bool Physics::passes(const Collider& c, const QueryFilter& filter) const {
    if (!filter.includeTriggers && c.isTrigger()) return false;
    if ((LayerTable::maskOf(c.gameObject()->layer()) & filter.layerMask) == 0) return false;
    return c.participating();
}

std::vector<Collider*> Physics::overlapSphere(Vector3 centre, float radius, uint32_t layerMask) const {
    std::vector<Collider*> out;
    overlapSphere(centre, radius, out, QueryFilter{layerMask, true});
    return out;
}

std::vector<Collider*> Physics::overlapSphere(Vector3 centre, float radius, const QueryFilter& filter) const {
    std::vector<Collider*> out;
    overlapSphere(centre, radius, out, filter);
    return out;
}

size_t Physics::overlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out,
                              const QueryFilter& filter) const {
    out.clear();
    if (!(radius >= 0)) return 0;  // negative or NaN
    candidates_.clear();
    const uint64_t stamp = ++queryStamp_;
    auto consider = [&](Collider* c) {
        if (c->queryStamp_ == stamp) return;
        c->queryStamp_ = stamp;
        if (!passes(*c, filter)) return;
        const WorldShape& s = c->shape();
        if (!shapeOverlapsSphere(s, centre, radius)) return;
        candidates_.push_back({(s.centre - centre).sqrMagnitude(), c->sequence(), c, {}});
    };
    const bool finite = std::isfinite(centre.x) && std::isfinite(centre.z) && std::isfinite(radius);
    QueryGrid* grid = finite ? gridFor(filter.layerMask) : nullptr;
    if (!grid) {
        for (Collider* c : colliders_) consider(c);
    } else {
        grid->forEachNear(centre, radius, consider);
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.sequence < b.sequence;
    });
    for (auto& k : candidates_) out.push_back(k.collider);
    return out.size();
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const {
    return raycast(ray, maxDistance, QueryFilter{layerMask, true});
}

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, const QueryFilter& filter) const {
    std::vector<RaycastHit> all = raycastAll(ray, maxDistance, filter);
    if (all.empty()) return std::nullopt;
    return all.front();
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& rayIn, float maxDistance, const QueryFilter& filter) const {
    std::vector<RaycastHit> out;
    Ray ray{rayIn.origin, rayIn.direction.normalized()};
    if (ray.direction.sqrMagnitude() == 0 || !(maxDistance >= 0)) return out;
    candidates_.clear();
    for (Collider* c : colliders_) {
        if (!passes(*c, filter)) continue;
        std::optional<RayHit> h = raycastShape(c->shape(), ray, maxDistance);
        if (!h) continue;
        RaycastHit hit{c, c->gameObject(), ray.point(h->distance), h->normal, h->distance};
        candidates_.push_back({h->distance, c->sequence(), c, hit});
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.sequence < b.sequence;
    });
    out.reserve(candidates_.size());
    for (auto& k : candidates_) out.push_back(k.hit);
    return out;
}

// ---- trigger pass -----------------------------------------------------------------------------

void Physics::gather() {
    ++passNumber_;
    entries_.clear();
    for (Collider* c : colliders_) {
        if (!c->participating()) continue;
        // A layer switched off against every layer can form no pair (ground that only takes ray
        // casts, say); leaving it out keeps the sweep small. It drops out like a switched-off one.
        if (layers_.collisionMask(c->gameObject()->layer()) == 0) continue;
        c->entryIndex_ = static_cast<uint32_t>(entries_.size());
        c->entryPass_ = passNumber_;
        entries_.push_back({c, c->id(), c->sequence(), c->participationEpoch(), &c->shape()});
    }
}

// Broad phase: the colliders' boxes are cut into strips across the second widest axis and each
// strip is swept along the widest one, so only boxes that are near in both directions meet; the
// scenes we run are spread over a plane, so height needs no third cut. Strips are as wide as two boxes on average
// and counted from 0 in world units, so an object parked far away makes no strip wider. Pairs
// whose boxes overlap get the exact shape test.
//
// Things move little from one step to the next, so the sweep order of the last pass is sorted
// again by insertion, and strips and pairs are grouped by counting: a pass does almost no
// comparison sorting.
void Physics::findPairs(std::vector<Pair>& out) {
    out.clear();
    pairKeys_.clear();
    if (entries_.size() < 2) return;
    const bool axesChanged = chooseSweepAxes();
    const double extentSum = collectSweepItems();
    if (sweep_.size() < 2) return;
    sortSweep(axesChanged);
    cutStrips(extentSum);
    sweepStrips();
    orderPairs(out);
}

// Axes by spread of the centres; the last pass's axes stay unless another spreads clearly more.
bool Physics::chooseSweepAxes() {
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
    bool keep = at(var, sweepAxis_) * 1.25f >= at(var, axes[0]) &&
                at(var, stripAxis_) * 1.25f >= at(var, axes[1]) && sweepAxis_ != stripAxis_;
    if (!keep) {
        sweepAxis_ = axes[0];
        stripAxis_ = axes[1];
    }
    return !keep;
}

// One sweep item per entry on a valid layer; returns the sum of their extents across the strips.
// Items fall into groups by layer and by trigger or solid, and the groups that can form no pair
// (two solids, layers switched off against each other) are never swept against each other: a
// crowd on one layer that ignores itself, monsters piled up at a gate say, costs nothing.
double Physics::collectSweepItems() {
    const size_t n = entries_.size();
    const int sweepAxis = sweepAxis_, stripAxis = stripAxis_;
    sweep_.clear();
    sweepOfEntry_.assign(n, -1);
    groupOfKey_.assign(2 * kLayerCount, -1);
    groupKeys_.clear();
    double extentSum = 0;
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
        extentSum += at(b.max, stripAxis) - at(b.min, stripAxis);
        sweepOfEntry_[i] = static_cast<int32_t>(sweep_.size());
        sweep_.push_back({at(b.min, sweepAxis), at(b.max, sweepAxis), b, o, i, 1u << layer,
                          layers_.collisionMask(layer), static_cast<uint32_t>(groupOfKey_[key]), trigger, 0, 0,
                          false, shape.kind == WorldShape::Kind::Sphere, shape.radius, shape.centre});
    }
    // The same tests as considerPair's, once per two groups.
    const size_t g = groupKeys_.size();
    groupsMeet_.assign(g * g, 0);
    partners_.resize(g);
    for (size_t x = 0; x < g; ++x) {
        partners_[x].clear();
        const int layerX = static_cast<int>(groupKeys_[x] / 2);
        const bool triggerX = groupKeys_[x] % 2 != 0;
        for (size_t y = 0; y < g; ++y) {
            const int layerY = static_cast<int>(groupKeys_[y] / 2);
            const bool triggerY = groupKeys_[y] % 2 != 0;
            const bool meet = (triggerX || triggerY) && (layers_.collisionMask(layerX) & (1u << layerY)) != 0;
            groupsMeet_[x * g + y] = meet ? 1 : 0;
            if (meet && x != y) partners_[x].push_back(static_cast<uint32_t>(y));
        }
    }
    return extentSum;
}

// Sweep order: the last pass's order for the colliders still here, newcomers after them, sorted
// again by insertion; the items are then laid out in that order.
void Physics::sortSweep(bool axesChanged) {
    const uint32_t m = static_cast<uint32_t>(sweep_.size());
    order_.clear();
    placed_.assign(m, 0);
    if (!axesChanged) {
        // Each collider keeps its place in the last order, so finding it needs no look-up.
        rankSlots_.assign(lastSweepSize_, -1);
        for (uint32_t k = 0; k < m; ++k) {
            const Collider* c = entries_[sweep_[k].entry].collider;
            if (c->rankPass_ + 1 == passNumber_ && c->sweepRank_ < lastSweepSize_)
                rankSlots_[c->sweepRank_] = static_cast<int32_t>(k);
        }
        for (int32_t k : rankSlots_)
            if (k >= 0) {
                placed_[static_cast<size_t>(k)] = 1;
                order_.push_back(static_cast<uint32_t>(k));
            }
    }
    for (uint32_t k = 0; k < m; ++k)
        if (!placed_[k]) order_.push_back(k);
    auto before = [this](uint32_t x, uint32_t y) {
        const SweepItem& a = sweep_[x];
        const SweepItem& b = sweep_[y];
        return a.lo != b.lo ? a.lo < b.lo : a.entry < b.entry;
    };
    // Insertion sort while it stays cheap; a big reshuffle goes to the general sort.
    size_t budget = 8 * static_cast<size_t>(m), moves = 0;
    for (size_t i = 1; i < order_.size() && moves <= budget; ++i) {
        uint32_t v = order_[i];
        size_t j = i;
        while (j > 0 && before(v, order_[j - 1]) && moves <= budget) {
            order_[j] = order_[j - 1];
            --j;
            ++moves;
        }
        order_[j] = v;
    }
    if (moves > budget) std::sort(order_.begin(), order_.end(), before);
    for (uint32_t r = 0; r < m; ++r) {
        Collider* c = entries_[sweep_[order_[r]].entry].collider;
        c->sweepRank_ = r;
        c->rankPass_ = passNumber_;
    }
    lastSweepSize_ = m;
    // Lay the items out in sweep order, so walking a strip reads memory forwards.
    sorted_.clear();
    for (uint32_t k : order_) sorted_.push_back(sweep_[k]);
    sweep_.swap(sorted_);
    for (uint32_t k = 0; k < m; ++k) order_[k] = k;
}

// Strips, by counting, each keeping the sweep order within its groups: a strip holds one run of
// items per group. Boxes much larger than the rest go to bigOnes_ instead of filling many strips.
void Physics::cutStrips(double extentSum) {
    const uint32_t m = static_cast<uint32_t>(sweep_.size());
    const int stripAxis = stripAxis_;
    const double width = std::max(2 * extentSum / static_cast<double>(m), 1e-3);
    constexpr int64_t kMaxStripsPerBox = 16;
    auto stripOf = [&](float v) {
        double s = std::floor(static_cast<double>(v) / width);
        return static_cast<int64_t>(std::clamp(s, -1e15, 1e15));
    };
    bigOnes_.clear();
    int64_t lowest = INT64_MAX, highest = INT64_MIN;
    for (uint32_t k = 0; k < m; ++k) {
        SweepItem& it = sweep_[k];
        int64_t s0 = stripOf(at(it.bounds.min, stripAxis)), s1 = stripOf(at(it.bounds.max, stripAxis));
        it.firstStrip = s0;
        it.lastStrip = s1;
        if (s1 - s0 >= kMaxStripsPerBox) {
            // Much larger than the rest: tested against everything instead of filling many strips.
            it.big = true;
            bigOnes_.push_back(k);
            continue;
        }
        lowest = std::min(lowest, s0);
        highest = std::max(highest, s1);
    }
    strips_.clear();
    const int64_t groups = static_cast<int64_t>(groupKeys_.size());
    constexpr int64_t kMaxCountedRuns = 1 << 16;
    if (lowest <= highest && (highest - lowest + 1) * groups < kMaxCountedRuns) {
        auto run = [&](int64_t s, uint32_t g) { return static_cast<size_t>((s - lowest) * groups + g); };
        stripCounts_.assign(static_cast<size_t>((highest - lowest + 1) * groups + 1), 0);
        size_t total = 0;
        for (uint32_t k = 0; k < m; ++k) {
            const SweepItem& it = sweep_[k];
            if (it.big) continue;
            for (int64_t s = it.firstStrip; s <= it.lastStrip; ++s) ++stripCounts_[run(s, it.group) + 1];
            total += static_cast<size_t>(it.lastStrip - it.firstStrip + 1);
        }
        for (size_t i = 1; i < stripCounts_.size(); ++i) stripCounts_[i] += stripCounts_[i - 1];
        strips_.resize(total);
        for (uint32_t k = 0; k < m; ++k) {
            const SweepItem& it = sweep_[k];
            if (it.big) continue;
            for (int64_t s = it.firstStrip; s <= it.lastStrip; ++s)
                strips_[stripCounts_[run(s, it.group)]++] = {s, it.firstStrip, it.lo, k, it.group};
        }
    } else if (lowest <= highest) {
        // Objects spread over a huge range (some parked very far away): sort the strips instead.
        for (uint32_t k = 0; k < m; ++k) {
            const SweepItem& it = sweep_[k];
            if (it.big) continue;
            for (int64_t s = it.firstStrip; s <= it.lastStrip; ++s)
                strips_.push_back({s, it.firstStrip, it.lo, k, it.group});
        }
        std::stable_sort(strips_.begin(), strips_.end(), [](const StripItem& x, const StripItem& y) {
            return x.strip != y.strip ? x.strip < y.strip : x.group < y.group;
        });
    }
}

// Two items whose boxes overlap become a pair when one is a trigger, their layers meet and their
// shapes touch.
// Called for every two boxes that meet in a strip: kept inline in the sweep.
[[gnu::always_inline]] inline void Physics::considerPair(const SweepItem& a, const SweepItem& b) {
    if (!a.bounds.overlaps(b.bounds)) return;
    if (!(a.trigger || b.trigger)) return;
    if ((a.collidesWith & b.layerBit) == 0) return;
    if (a.object == b.object) return;
    if (a.sphere && b.sphere) {
        float r = a.radius + b.radius;
        if ((a.centre - b.centre).sqrMagnitude() > r * r) return;
    } else if (!shapesOverlap(*entries_[a.entry].shape, *entries_[b.entry].shape)) {
        return;
    }
    uint32_t lo = std::min(a.entry, b.entry), hi = std::max(a.entry, b.entry);
    pairKeys_.push_back(static_cast<uint64_t>(lo) << 32 | hi);
}

// Each strip swept along the sweep axis, then the big boxes against everything. In a strip, each
// item meets the later items of its own group (when the group pairs with itself) and, through
// one cursor per group, the later items of every group it can pair with; a pair is met from
// whichever of its two items comes first in the sweep order, so once.
void Physics::sweepStrips() {
    const size_t groups = groupKeys_.size();
    runStart_.assign(groups, 0);
    runEnd_.assign(groups, 0);
    cursor_.assign(groups, 0);
    for (size_t begin = 0; begin < strips_.size();) {
        const int64_t strip = strips_[begin].strip;
        runsHere_.clear();
        size_t end = begin;
        while (end < strips_.size() && strips_[end].strip == strip) {
            const uint32_t g = strips_[end].group;
            runsHere_.push_back(g);
            runStart_[g] = end;
            while (end < strips_.size() && strips_[end].strip == strip && strips_[end].group == g) ++end;
            runEnd_[g] = end;
        }
        for (uint32_t ga : runsHere_) {
            const bool self = groupsMeet_[ga * groups + ga] != 0;
            // The partner groups that have a run in this strip.
            partnersHere_.clear();
            for (uint32_t gb : partners_[ga])
                if (runEnd_[gb] > runStart_[gb] && strips_[runStart_[gb]].strip == strip) {
                    cursor_[gb] = runStart_[gb];
                    partnersHere_.push_back(gb);
                }
            if (!self && partnersHere_.empty()) continue;
            for (size_t i = runStart_[ga]; i < runEnd_[ga]; ++i) {
                const StripItem& ai = strips_[i];
                const SweepItem& a = sweep_[ai.item];
                const int64_t aFirst = ai.firstStrip;
                auto meet = [&](size_t from, size_t to) {
                    for (size_t j = from; j < to; ++j) {
                        const StripItem& b = strips_[j];
                        if (b.lo > a.hi) break;
                        // A pair sharing several strips is taken in the first of them only.
                        if (std::max(aFirst, b.firstStrip) != strip) continue;
                        considerPair(a, sweep_[b.item]);
                    }
                };
                if (self) meet(i + 1, runEnd_[ga]);
                for (uint32_t gb : partnersHere_) {
                    size_t& c = cursor_[gb];
                    while (c < runEnd_[gb] && strips_[c].item < ai.item) ++c;
                    meet(c, runEnd_[gb]);
                }
            }
        }
        // The runs of this strip must not be taken for the next strip's.
        for (uint32_t g : runsHere_) runEnd_[g] = runStart_[g];
        begin = end;
    }
    const uint32_t m = static_cast<uint32_t>(sweep_.size());
    for (size_t x = 0; x < bigOnes_.size(); ++x) {
        const SweepItem& a = sweep_[bigOnes_[x]];
        for (uint32_t k = 0; k < m; ++k) {
            const SweepItem& b = sweep_[k];
            if (b.big && k <= bigOnes_[x]) continue;  // each pair of big ones once
            if (!groupsMeet_[a.group * groups + b.group]) continue;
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

uint8_t Physics::eventBit(EventKind kind) {
    return kind == EventKind::Enter ? Behaviour::kTriggerEnter
                                    : (kind == EventKind::Stay ? Behaviour::kTriggerStay : Behaviour::kTriggerExit);
}

void Physics::step() {
    if (stepping_) {
        logWarning("physics", "a trigger pass was asked for from inside a trigger callback; ignored");
        return;
    }
    stepping_ = true;
    gather();
    findPairs(scratchPairs_);

    // Compare with the last pass. Both lists are sorted by (seqA, seqB).
    events_.clear();
    auto live = [](ObjectId id) {
        Object* o = Object::resolve(id);
        return o && o->alive() ? static_cast<Collider*>(o) : nullptr;
    };
    auto stillTheSame = [&](const Pair& p) {
        Collider* a = live(p.a);
        Collider* b = live(p.b);
        return a && b && a->participating() && b->participating() && a->participationEpoch() == p.epochA &&
               b->participationEpoch() == p.epochB && a->entryPass_ == passNumber_ && b->entryPass_ == passNumber_;
    };
    size_t i = 0, j = 0;
    const auto& before = pairs_;
    const auto& now = scratchPairs_;
    while (i < before.size() || j < now.size()) {
        bool same = i < before.size() && j < now.size() && before[i].seqA == now[j].seqA &&
                    before[i].seqB == now[j].seqB;
        bool takeOld = !same && (j == now.size() ||
                                 (i < before.size() && (before[i].seqA != now[j].seqA ? before[i].seqA < now[j].seqA
                                                                                       : before[i].seqB < now[j].seqB)));
        if (same) {
            bool continued = before[i].epochA == now[j].epochA && before[i].epochB == now[j].epochB;
            events_.push_back({continued ? EventKind::Stay : EventKind::Enter, now[j].entryA, now[j].entryB});
            ++i;
            ++j;
        } else if (takeOld) {
            // Gone: an exit only when both colliders still take part as they did.
            const Pair& p = before[i];
            if (stillTheSame(p)) events_.push_back({EventKind::Exit, live(p.a)->entryIndex_, live(p.b)->entryIndex_});
            ++i;
        } else {
            events_.push_back({EventKind::Enter, now[j].entryA, now[j].entryB});
            ++j;
        }
    }
    pairs_.swap(scratchPairs_);

    // Callbacks may switch colliders off, move or destroy objects: each call checks again that
    // both colliders still take part as they did when the pass began.
    // A side whose behaviours are known to have nothing for the event is passed over here.
    auto hears = [this](uint32_t entry, uint8_t bit) {
        const Collider& c = *entries_[entry].collider;
        return c.listenersPass_ != passNumber_ || (c.listenersHear_ & bit) != 0;
    };
    for (const Event& e : events_) {
        const uint8_t bit = eventBit(e.kind);
        if (hears(e.a, bit)) send(e.kind, e.a, e.b);
        if (hears(e.b, bit)) send(e.kind, e.b, e.a);
    }
    stepping_ = false;
}

bool Physics::stillTakesPart(const Entry& e) const {
    return e.collider->participating() && e.collider->participationEpoch() == e.epoch;
}

const std::vector<Behaviour*>& Physics::listenersOf(Collider& c) {
    if (c.listenersPass_ == passNumber_) return c.listeners_;
    c.listenersPass_ = passNumber_;
    const GameObject& o = *c.gameObject();
    if (!c.listenersRead_ || c.listenersVersion_ != o.componentsVersion()) {
        c.listenersRead_ = true;
        c.listenersVersion_ = o.componentsVersion();
        c.listeners_.clear();
        for (auto& comp : o.components())
            if (auto* b = asBehaviour(comp.get())) c.listeners_.push_back(b);
        c.listenersHear_ = Behaviour::kTriggerEnter | Behaviour::kTriggerStay | Behaviour::kTriggerExit;
    }
    return c.listeners_;
}

void Physics::send(EventKind kind, uint32_t selfIndex, uint32_t otherIndex) {
    // Colliders are freed only at the end of the frame (the destroy flush), never during a step,
    // so the pointers of this pass stay valid while callbacks run; what may change is whether
    // they still take part, which is checked before each call.
    const Entry& self = entries_[selfIndex];
    const Entry& other = entries_[otherIndex];
    Collider& c = *self.collider;
    const std::vector<Behaviour*>& listeners = listenersOf(c);
    // A behaviour that only has the empty default for an event is passed over: calling it would
    // do nothing. Most pairs (a hero standing in a crowd, say) have no one on one side for most
    // events, and then the side costs one test.
    const uint8_t bit = eventBit(kind);
    if ((c.listenersHear_ & bit) == 0) return;
    // Callbacks run one after another, never inside each other, so the list stays put while it
    // is walked; a behaviour added meanwhile hears from the next pass.
    const size_t count = listeners.size();
    uint8_t hear = 0;
    for (size_t k = 0; k < count; ++k) {
        Behaviour* b = listeners[k];
        if (b->triggerEvents() & bit) {
            if (!stillTakesPart(self) || !stillTakesPart(other)) return;
            // Destroying a behaviour only marks it during the pass, which isActiveAndEnabled sees.
            if (b->isActiveAndEnabled()) {
                switch (kind) {
                    case EventKind::Enter: b->onTriggerEnter(*other.collider); break;
                    case EventKind::Stay: b->onTriggerStay(*other.collider); break;
                    case EventKind::Exit: b->onTriggerExit(*other.collider); break;
                }
            }
        }
        // Read after the call: an empty default has just said so.
        hear |= b->triggerEvents();
    }
    // The list is the same one (it is read again only in the next pass), so what none of its
    // behaviours hears now, none ever will.
    c.listenersHear_ = hear;
}

}  // namespace engine
