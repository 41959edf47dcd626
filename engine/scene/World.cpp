#include "engine/scene/World.h"

#include "engine/core/EndedObjects.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

World::World(WorldConfig config)
    : device_(config.userDir.empty() ? defaultUserDir(config.appName) : config.userDir),
      preferences_(device_.userDir() + "/preferences.json"),
      routines_(time_),
      namedCalls_(*this),
      clock_(std::make_unique<FixedClock>()),
      active_(std::make_unique<Scene>(*this, "Untitled")),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
    device_.attachPreferences(&preferences_);
}

World::~World() {
    // Objects go first, while the runners they unregister from still exist.
    active_.reset();
    persistent_.reset();
    graveyard_.clear();
    componentGraveyard_.clear();
    // A service that looks up another while it goes finds it as before, by the list.
    servicesBySlot_.clear();
    services_.clear();
}

// ---- objects ----------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, GameObject* parent) {
    return adopt(GameObject::createDetached(*this, std::move(name)), parent);
}

GameObject* World::adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
    if (!object) return nullptr;
    GameObject* raw = object.get();
    if (parent) return parent->addChild(std::move(object));
    raw->attachTo(nullptr, active_.get(), std::move(object));
    raw->propagateActive(true);
    return raw;
}

void World::destroy(GameObject* object) {
    if (!object || !object->alive()) return;
    object->markDestroyedRecursive();
    ++detail::endedObjects;
    object->propagateActive(false);
    std::unique_ptr<GameObject> owned = object->detach();
    object->scene_ = nullptr;
    if (owned) graveyard_.push_back(std::move(owned));
}

void World::destroy(Component* component) {
    if (!component || !component->alive()) return;
    GameObject* owner = component->gameObject();
    component->markDestroyRequested();
    ++detail::endedObjects;
    component->onRemoved();
    if (auto* b = asBehaviour(component)) b->stopOwned();
    if (!owner) return;
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
            ++owner->componentsVersion_;
            break;
        }
    }
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object || !object->alive()) return;
    GameObject* root = object->root();
    if (root->scene_ == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = root->detach();
    if (!owned) return;
    root->attachTo(nullptr, persistent_.get(), std::move(owned));
}

namespace {
void searchByName(GameObject& o, const std::string& name, GameObject*& firstActive, GameObject*& firstAny) {
    if (firstActive) return;
    if (o.name() == name && o.alive()) {
        if (!firstAny) firstAny = &o;
        if (o.activeInHierarchy()) {
            firstActive = &o;
            return;
        }
    }
    for (auto& ch : o.children()) searchByName(*ch, name, firstActive, firstAny);
}
}  // namespace

GameObject* World::find(const std::string& name) const {
    // Game code looks its screens and parking objects up by name on every event; an active
    // object of that name is a right answer, so the one found last time serves while it lasts.
    if (auto it = findCache_.find(name); it != findCache_.end()) {
        GameObject* o = it->second.get();
        if (o && o->activeInHierarchy() && o->name() == name) return o;
    }
    GameObject* firstActive = nullptr;
    GameObject* firstAny = nullptr;
    forEachRoot([&](GameObject& r) { searchByName(r, name, firstActive, firstAny); });
    if (firstActive) findCache_[name] = firstActive;
    return firstActive ? firstActive : firstAny;
}

GameObject* World::findPath(const std::string& path) const {
    size_t slash = path.find('/');
    GameObject* cur = find(path.substr(0, slash));
    while (cur && slash != std::string::npos) {
        size_t next = path.find('/', slash + 1);
        std::string seg = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
        if (seg.size() > 1 && seg[0] == '#' && std::all_of(seg.begin() + 1, seg.end(), ::isdigit))
            cur = cur->child(static_cast<size_t>(std::stoul(seg.substr(1))));
        else if (!seg.empty())
            cur = cur->findChild(seg);
        slash = next;
    }
    return cur;
}

void World::forEachRoot(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> roots;
    for (auto* s : {active_.get(), persistent_.get()})
        if (s)
            for (auto& r : s->roots_) roots.push_back(r.get());
    for (GameObject* r : roots)
        if (r->alive()) fn(*r);
}

// ---- scenes -----------------------------------------------------------------------------------

void World::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void World::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        logError("engine", "there is no scene named '", name, "'");
        return;
    }
    pendingLoad_ = name;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(const std::string& name) {
    auto load = std::make_shared<AsyncLoad>();
    load->scene = name;
    if (!hasScene(name)) {
        logError("engine", "there is no scene named '", name, "'");
        load->isDone = true;
        return load;
    }
    asyncLoads_.push_back(load);
    return load;
}

void World::applySceneLoad() {
    std::string name = pendingLoad_;
    pendingLoad_.clear();
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) destroy(r);
    flushDestroyed();
    active_ = std::make_unique<Scene>(*this, name);
    auto it = builders_.find(name);
    if (it != builders_.end()) it->second(*this, *active_);
    for (auto& load : asyncLoads_) {
        if (load->scene == name && load->progress >= 0.9f && load->allowSceneActivation) {
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
    asyncLoads_.erase(std::remove_if(asyncLoads_.begin(), asyncLoads_.end(),
                                     [](const std::shared_ptr<AsyncLoad>& l) { return l->isDone; }),
                      asyncLoads_.end());
}

// ---- behaviours -------------------------------------------------------------------------------

void World::registerBehaviour(Behaviour* b) {
    b->registryIndex_ = behaviours_.size();
    b->order_ = nextOrder_++;
    behaviours_.push_back(b);
}

void World::unregisterBehaviour(Behaviour* b) {
    if (b->registryIndex_ < behaviours_.size() && behaviours_[b->registryIndex_] == b) {
        behaviours_[b->registryIndex_] = nullptr;
        ++nullBehaviours_;
    }
    deactivateBehaviour(b);
}

namespace {
template <class Slots>
auto slotOf(Slots& slots, uint64_t order) {
    return std::lower_bound(slots.begin(), slots.end(), order,
                            [](const auto& slot, uint64_t o) { return slot.order < o; });
}
}  // namespace

void World::activateBehaviour(Behaviour* b) {
    if (!b->started_) startsPending_ = true;
    auto it = slotOf(activeSlots_, b->order_);
    const size_t at = static_cast<size_t>(it - activeSlots_.begin());
    if (it != activeSlots_.end() && it->order == b->order_) {
        if (!it->behaviour) {
            it->behaviour = b;
            slotPasses_[at] = b->passes_;
            --activeHoles_;
        }
        return;
    }
    if (it != activeSlots_.end()) ++activeInserts_;
    activeSlots_.insert(it, {b->order_, b});
    slotPasses_.insert(slotPasses_.begin() + static_cast<std::ptrdiff_t>(at), b->passes_);
}

void World::deactivateBehaviour(Behaviour* b) {
    auto it = slotOf(activeSlots_, b->order_);
    if (it != activeSlots_.end() && it->order == b->order_ && it->behaviour == b) {
        it->behaviour = nullptr;
        slotPasses_[static_cast<size_t>(it - activeSlots_.begin())] = 0;  // passed over like any slot without work
        ++activeHoles_;
    }
}

namespace {

// The first slot from `i` on with any of the `pass` bits, or the count of slots. Most slots have
// nothing for most passes (widgets, holes), so eight are tested at once.
size_t nextSlotWith(const uint8_t* p, size_t n, uint8_t pass, size_t i) {
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t mask = 0x0101010101010101ull * pass;  // pass < 8: no byte carries into the next
        for (; i + 8 <= n; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            if (const uint64_t hit = word & mask) return i + static_cast<size_t>(std::countr_zero(hit)) / 8;
        }
    }
    while (i < n && !(p[i] & pass)) ++i;
    return i;
}

}  // namespace

template <class F>
void World::forEachActive(uint8_t pass, F&& visit) {
    const uint64_t limit = nextOrder_;
    size_t i = 0;
    for (;;) {
        // Nothing changes between two visits, so the slots up to the next one with work for this
        // pass are passed over in a tight loop; a hole has no passes. The slots come in order,
        // so the first one added during the pass ends it.
        const ActiveSlot* slots = activeSlots_.data();
        const size_t n = activeSlots_.size();
        const uint8_t* passes = slotPasses_.data();
        // A crowded pass finds work in the very next slot; a sparse one scans on.
        if (i < n && !(passes[i] & pass)) i = nextSlotWith(passes, n, pass, i + 1);
        if (i >= n || slots[i].order >= limit) break;
        const ActiveSlot slot = slots[i];
        // The behaviours and their objects lie all over the heap: ask for the next ones while
        // this one runs (the behaviour four slots on, the object of the one two slots on, whose
        // behaviour was asked for two visits ago). A filled slot's behaviour is alive.
        if (i + 4 < n) __builtin_prefetch(slots[i + 4].behaviour);
        if (i + 2 < n)
            if (const Behaviour* ahead = slots[i + 2].behaviour) __builtin_prefetch(ahead->owner_);
        const uint64_t inserts = activeInserts_;
        visit(slot.behaviour);
        // Still in its slot (so still alive): a pass it turned out to have nothing for is
        // skipped from now on.
        if (activeInserts_ == inserts) {
            if (activeSlots_[i].behaviour == slot.behaviour) slotPasses_[i] = slot.behaviour->passes_;
            ++i;
            continue;
        }
        // Something was slotted in before the end: find this slot again and continue after it.
        auto at = slotOf(activeSlots_, slot.order);
        if (at != activeSlots_.end() && at->order == slot.order && at->behaviour == slot.behaviour)
            slotPasses_[static_cast<size_t>(at - activeSlots_.begin())] = slot.behaviour->passes_;
        auto next = std::upper_bound(activeSlots_.begin(), activeSlots_.end(), slot.order,
                                     [](uint64_t o, const ActiveSlot& s) { return o < s.order; });
        i = static_cast<size_t>(next - activeSlots_.begin());
    }
}

size_t World::behaviourCount() const { return behaviours_.size() - nullBehaviours_; }

void World::compactBehaviours() {
    // A hole costs each pass one test, while closing holes moves every later slot, and a pooled
    // behaviour that comes back would move them all again: holes are closed once they are many.
    if (activeHoles_ > 0 && activeHoles_ * 8 > activeSlots_.size()) {
        size_t out = 0;
        for (size_t i = 0; i < activeSlots_.size(); ++i) {
            if (!activeSlots_[i].behaviour) continue;
            activeSlots_[out] = activeSlots_[i];
            slotPasses_[out] = slotPasses_[i];
            ++out;
        }
        activeSlots_.resize(out);
        slotPasses_.resize(out);
        activeHoles_ = 0;
    }
    if (nullBehaviours_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        if (!behaviours_[i]) continue;
        behaviours_[out] = behaviours_[i];
        behaviours_[out]->registryIndex_ = out;
        ++out;
    }
    behaviours_.resize(out);
    nullBehaviours_ = 0;
}

void World::runStarts() {
    if (!startsPending_) return;
    startsPending_ = false;
    // Every pass bit: a behaviour that has not started has not yet been found empty anywhere.
    forEachActive(Behaviour::kUpdatePass | Behaviour::kFixedPass | Behaviour::kLatePass, [](Behaviour* b) {
        if (!b->started_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->start();
        }
    });
}

void World::flushDestroyed() {
    // onDestroy may destroy more; keep going until nothing is left.
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        auto objects = std::move(graveyard_);
        auto comps = std::move(componentGraveyard_);
        graveyard_.clear();
        componentGraveyard_.clear();
        std::function<void(GameObject&)> notify = [&](GameObject& o) {
            for (auto& ch : o.children_) notify(*ch);
            for (auto& c : o.components_)
                if (auto* b = asBehaviour(c.get()); b && b->awoken_ && !b->destroyed_) {
                    b->destroyed_ = true;
                    b->onDestroy();
                }
        };
        for (auto& o : objects) notify(*o);
        for (auto& c : comps)
            if (auto* b = asBehaviour(c.get()); b && b->awoken_ && !b->destroyed_) {
                b->destroyed_ = true;
                b->onDestroy();
            }
        objects.clear();
        comps.clear();
    }
}

// ---- hooks and services -----------------------------------------------------------------------

int World::addHook(Phase phase, std::function<void()> fn) {
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(fn)});
    return id;
}

void World::removeHook(int id) {
    if (hooksRunning_ > 0) {
        for (Hook& h : hooks_)
            if (h.id == id) h.removed = hooksRemoved_ = true;
        return;
    }
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
                 hooks_.end());
}

void World::runHooks(Phase phase) {
    // No copies: the hooks of the pass are the ones there when it starts, called in place.
    const size_t count = hooks_.size();
    ++hooksRunning_;
    for (size_t i = 0; i < count; ++i) {
        Hook& h = hooks_[i];
        if (h.phase == phase && !h.removed) h.fn();
    }
    if (--hooksRunning_ == 0 && hooksRemoved_) {
        hooksRemoved_ = false;
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return h.removed; }), hooks_.end());
    }
}

// ---- app events -------------------------------------------------------------------------------

void World::sendApplicationPause(bool paused) {
    std::vector<Weak<Behaviour>> targets;
    for (Behaviour* b : behaviours_)
        if (b && b->gameObject() && b->gameObject()->activeInHierarchy()) targets.push_back(b);
    for (auto& w : targets)
        if (Behaviour* b = w.get()) b->onApplicationPause(paused);
}

void World::sendApplicationQuit() {
    std::vector<Weak<Behaviour>> targets;
    for (Behaviour* b : behaviours_)
        if (b) targets.push_back(b);
    for (auto& w : targets)
        if (Behaviour* b = w.get()) b->onApplicationQuit();
    quitRequested_ = true;
}

// ---- the frame --------------------------------------------------------------------------------

void World::step(double realSeconds) {
    const double scaled = advanceClocks(realSeconds);
    advanceBackgroundLoads();
    runStarts();
    runFixedSteps(scaled);
    runStarts();
    runUpdates();
    routines_.step();
    namedCalls_.step();
    runHooks(Phase::AfterUpdate);
    runLateUpdates();
    runHooks(Phase::LateFrame);
    endFrame();
}

double World::advanceClocks(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    Time& t = time_;
    const double scaled = std::min(realSeconds, static_cast<double>(t.maximumDeltaTime)) * t.timeScale;
    t.unscaledDeltaTime = static_cast<float>(realSeconds);
    t.deltaTime = static_cast<float>(scaled);
    t.time += scaled;
    t.unscaledTime += realSeconds;
    ++t.frameCount;
    return scaled;
}

void World::advanceBackgroundLoads() {
    for (auto& load : asyncLoads_) {
        if (load->isDone) continue;
        if (load->progress < 0.9f) load->progress = std::min(0.9f, load->progress + 0.3f);
        else if (load->allowSceneActivation && pendingLoad_.empty()) pendingLoad_ = load->scene;
    }
}

void World::runFixedSteps(double scaledSeconds) {
    Time& t = time_;
    if (t.fixedDeltaTime <= 0 || t.timeScale <= 0) return;
    fixedAccumulator_ += scaledSeconds;
    // Every step the (already capped) game time holds runs, so fixed steps never fall behind
    // game time. Inside a step, and so in the trigger callbacks physics sends from it, the
    // frame time reads as the step's own game seconds.
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime) {
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        forEachActive(Behaviour::kFixedPass, [](Behaviour* b) {
            if (!b->isActiveAndEnabled()) return;
            if (!b->started_) {
                b->started_ = true;
                b->start();
            }
            if (b->isActiveAndEnabled()) b->fixedUpdate();
        });
        runHooks(Phase::FixedStep);
        t.inFixedStep = false;
        t.deltaTime = static_cast<float>(scaledSeconds);
        fixedAccumulator_ -= t.fixedDeltaTime;
    }
}

void World::runUpdates() {
    forEachActive(Behaviour::kUpdatePass, [](Behaviour* b) {
        if (!b->isActiveAndEnabled()) return;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            if (!b->isActiveAndEnabled()) return;
        }
        b->update();
    });
}

void World::runLateUpdates() {
    forEachActive(Behaviour::kLatePass, [](Behaviour* b) {
        if (b->started_ && b->isActiveAndEnabled()) b->lateUpdate();
    });
}

void World::endFrame() {
    if (!pendingLoad_.empty()) applySceneLoad();
    flushDestroyed();
    compactBehaviours();
    input_.endFrame();
}

}  // namespace engine
