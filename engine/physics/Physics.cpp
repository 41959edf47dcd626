#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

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

size_t Physics::overlapSphereUnordered(Vector3 centre, float radius, std::vector<OverlapHit>& out,
                                       const QueryFilter& filter) const {
    out.clear();
    if (!(radius >= 0)) return 0;  // negative or NaN
    const uint64_t stamp = ++queryStamp_;
    auto consider = [&](Collider* c) {
        if (c->queryStamp_ == stamp) return;
        c->queryStamp_ = stamp;
        if (!passes(*c, filter)) return;
        const WorldShape& s = c->shape();
        if (!shapeOverlapsSphere(s, centre, radius)) return;
        out.push_back({c, (s.centre - centre).sqrMagnitude(), c->sequence()});
    };
    const bool finite = std::isfinite(centre.x) && std::isfinite(centre.z) && std::isfinite(radius);
    QueryGrid* grid = finite ? gridFor(filter.layerMask) : nullptr;
    if (!grid) {
        for (Collider* c : colliders_) consider(c);
    } else {
        grid->forEachNear(centre, radius, consider);
    }
    return out.size();
}

size_t Physics::overlapSphere(Vector3 centre, float radius, std::vector<Collider*>& out,
                              const QueryFilter& filter) const {
    out.clear();
    overlapSphereUnordered(centre, radius, overlaps_, filter);
    std::sort(overlaps_.begin(), overlaps_.end(), [](const OverlapHit& a, const OverlapHit& b) {
        return a.sqrDistance != b.sqrDistance ? a.sqrDistance < b.sqrDistance : a.sequence < b.sequence;
    });
    for (const OverlapHit& k : overlaps_) out.push_back(k.collider);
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

static_assert(Behaviour::kTriggerEnter == 1 && Behaviour::kTriggerStay == 2 && Behaviour::kTriggerExit == 4);
uint8_t Physics::eventBit(EventKind kind) { return static_cast<uint8_t>(kind); }

bool Physics::stillTakesPart(const Entry& e) const {
    return e.collider->participating() && e.collider->participationEpoch() == e.epoch;
}

// Called for both sides of every event: kept inline in the step.
[[gnu::always_inline]] inline void Physics::send(EventKind kind, uint32_t selfIndex, uint32_t otherIndex) {
    // Colliders are freed only at the end of the frame (the destroy flush), never during a step,
    // so the pointers of this pass stay valid while callbacks run; what may change is whether
    // they still take part, which is checked before each call.
    const Entry& self = entries_[selfIndex];
    const Entry& other = entries_[otherIndex];
    Collider& c = *self.collider;
    const std::vector<Behaviour*>& listeners = c.listenersPass_ == passNumber_ ? c.listeners_ : listenersOf(c);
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
    // behaviours hears now is skipped until the list is read again: a component change or a
    // behaviour resuming its trigger events moves the object's components version.
    c.listenersHear_ = hear;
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

}  // namespace engine
