#pragma once
// The world: the loaded scenes, the clocks, the behaviours' frame loop, routines and named calls,
// input, device and preferences. Nothing here is global; tests can build several worlds.
//
// Order of one frame (step):
//   clocks -> background scene loads -> starts -> fixed steps (fixedUpdate, then FixedStep hooks
//   such as physics) -> starts -> update -> routines -> named calls -> AfterUpdate hooks
//   (animators, tweens) -> lateUpdate -> LateFrame hooks -> scene load -> destroy flush -> input
//   edges cleared.

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/NamedCalls.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

struct WorldConfig {
    std::string userDir;            // empty: defaultUserDir(appName)
    std::string appName = "game";  // names the default user folder; the app sets its own
};

// Progress of a scene loaded in the background. Progress runs 0..0.9 and holds at 0.9 until
// activation is allowed; then the scene loads at the end of that frame and isDone turns true.
struct AsyncLoad {
    std::string scene;
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
};

using SceneBuilder = std::function<void(World&, Scene&)>;

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Device& device() { return device_; }
    Preferences& preferences() { return preferences_; }
    RoutineRunner& routines() { return routines_; }
    NamedCallRunner& namedCalls() { return namedCalls_; }

    // Objects.
    // A new active object as a root of the active scene, or as the last child of `parent`.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Attaches a detached object (from a template) to the active scene or under `parent`.
    GameObject* adopt(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);
    void destroy(GameObject* object);
    void destroy(Component* component);
    // Keeps a root object (moved to the root if needed) across scene loads.
    void dontDestroyOnLoad(GameObject* object);
    // An active object of that name when there is one, otherwise an inactive one; nullptr if none.
    GameObject* find(const std::string& name) const;
    // Driver paths: "Name", "Name/Child", "Name/#3".
    GameObject* findPath(const std::string& path) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Visits every root of the loaded scenes (the active scene first).
    void forEachRoot(const std::function<void(GameObject&)>& fn) const;

    // Scenes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Loads at the end of the current frame; the code after the call still runs.
    void loadScene(const std::string& name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    std::string activeSceneName() const { return active_ ? active_->name() : std::string(); }
    bool loadPending() const { return !pendingLoad_.empty(); }

    // The frame loop: one frame runs the phases listed at the top of this file, in that order.
    void step(double realSeconds);
    void setClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
    Clock& clock() { return *clock_; }
    void stepClock() { step(clock_->nextFrameSeconds()); }

    // Engine subsystems plug into the frame here; hooks of a phase run in the order added.
    enum class Phase { FixedStep, AfterUpdate, LateFrame };
    int addHook(Phase phase, std::function<void()> fn);
    void removeHook(int id);

    // Told when an object that asked for it (GameObject::watchMoves) moves, or changes layer.
    void setMoveWatcher(std::function<void(GameObject&, bool layerChanged)> fn) { moveWatcher_ = std::move(fn); }
    void objectMoved(GameObject& object, bool layerChanged) {
        if (moveWatcher_) moveWatcher_(object, layerChanged);
    }

    // One instance per world of an engine subsystem (physics, tweens, audio, ...), made on first
    // use with a constructor taking World&.
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    // App events.
    void sendApplicationPause(bool paused);
    void sendApplicationQuit();
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A start-up failure the person must be told about (a broken data table): the run ends, and
    // the front end shows the message and exits with status 3. The first message is kept.
    void failStartup(const std::string& message) {
        if (startupFailure_.empty()) startupFailure_ = message.empty() ? "start-up failed" : message;
        quitRequested_ = true;
    }
    const std::string& startupFailure() const { return startupFailure_; }

    // Bookkeeping used by components.
    void registerBehaviour(Behaviour* b);
    void unregisterBehaviour(Behaviour* b);
    // A behaviour that became (or stopped being) active and enabled.
    void activateBehaviour(Behaviour* b);
    void deactivateBehaviour(Behaviour* b);
    size_t behaviourCount() const;
    size_t pendingDestroyCount() const { return graveyard_.size() + componentGraveyard_.size(); }

private:
    // The phases of step().
    double advanceClocks(double realSeconds);  // returns the frame's game seconds
    void advanceBackgroundLoads();
    void runStarts();
    void runFixedSteps(double scaledSeconds);
    void runUpdates();
    void runLateUpdates();
    void endFrame();  // a requested scene load, the destroy flush, input edges cleared

    // Visits the active behaviours in the order they were added, as the list stands when each is
    // reached: one that becomes active during the pass is visited if it comes later in the order,
    // one that stops being active is not, and behaviours added during the pass wait for the next.
    // Only behaviours that may have work in `pass` (a Behaviour pass bit) are visited.
    template <class F>
    void forEachActive(uint8_t pass, F&& visit);

    void applySceneLoad();
    void flushDestroyed();
    void compactBehaviours();
    void runHooks(Phase phase);

    Time time_;
    Random random_;
    Input input_;
    Device device_;
    Preferences preferences_;
    RoutineRunner routines_;
    NamedCallRunner namedCalls_;
    std::unique_ptr<Clock> clock_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::map<std::string, SceneBuilder> builders_;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;

    std::vector<Behaviour*> behaviours_;
    size_t nullBehaviours_ = 0;
    // The behaviours that are active and enabled, by order; one that stops being active leaves a
    // hole (its order kept, no passes) and takes it back if it comes back while the hole is there.
    // Holes are closed at the end of a frame once they are an eighth of the list.
    struct ActiveSlot {
        uint64_t order;
        Behaviour* behaviour;
    };
    std::vector<ActiveSlot> activeSlots_;
    // Beside each slot, its behaviour's passes as last seen (none for a hole): a pass skips the
    // slot unread, eight slots with nothing for it at a time.
    std::vector<uint8_t> slotPasses_;
    size_t activeHoles_ = 0;
    uint64_t activeInserts_ = 0;  // slots opened in the middle: a pass finds its place again
    uint64_t nextOrder_ = 1;
    bool startsPending_ = false;  // a behaviour that has not started became active
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;

    struct Hook {
        int id;
        Phase phase;
        std::function<void()> fn;
        bool removed = false;
    };
    // A deque: a hook added while hooks run does not move the one running. Removals while they
    // run only mark the hook; the pass that ends last erases it.
    std::deque<Hook> hooks_;
    int hooksRunning_ = 0;
    bool hooksRemoved_ = false;
    std::function<void(GameObject&, bool)> moveWatcher_;
    int nextHookId_ = 1;

    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    // The same services by a small number per service class, so the lookups the battle makes
    // many times a frame cost an index instead of comparing type names down the list.
    std::vector<void*> servicesBySlot_;
    // The last active object each name was found as. Only ever answers with an object that is
    // still alive, still has that name and is active; anything else falls back to the scan.
    mutable std::unordered_map<std::string, Weak<GameObject>> findCache_;
    bool quitRequested_ = false;
    std::string startupFailure_;
    double fixedAccumulator_ = 0;
};

// ---- templates --------------------------------------------------------------------------------

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachRoot([&](GameObject& root) {
        if (!found) found = root.getComponentInChildren<T>(includeInactive);
    });
    return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    forEachRoot([&](GameObject& root) {
        for (T* t : root.getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    });
    return out;
}

namespace detail {
inline size_t nextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}
template <class T>
size_t serviceSlot() {
    static const size_t slot = nextServiceSlot();
    return slot;
}
}  // namespace detail

template <class T>
T& World::service() {
    if (T* t = findService<T>()) return *t;
    auto p = std::make_shared<T>(*this);
    T* raw = p.get();
    services_.emplace_back(std::type_index(typeid(T)), std::shared_ptr<void>(p));
    const size_t slot = detail::serviceSlot<T>();
    if (servicesBySlot_.size() <= slot) servicesBySlot_.resize(slot + 1, nullptr);
    servicesBySlot_[slot] = raw;
    return *raw;
}

template <class T>
T* World::findService() const {
    const size_t slot = detail::serviceSlot<T>();
    if (slot < servicesBySlot_.size() && servicesBySlot_[slot]) return static_cast<T*>(servicesBySlot_[slot]);
    for (auto& [type, ptr] : services_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(ptr.get());
    return nullptr;
}

}  // namespace engine
