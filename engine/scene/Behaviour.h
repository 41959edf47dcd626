#pragma once
// A component with a lifecycle, timed routines and methods callable by name.
//
// Lifecycle: awake once, when the object is first active in the hierarchy (at add time when it
// already is); onEnable / onDisable on every change of "active and enabled"; start once, just
// before the first update after it was added and is active; update, fixedUpdate and lateUpdate
// each frame while active and enabled; onDestroy when the object or the component is destroyed.
// Calls run in the order the behaviours were added.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"

namespace engine {

struct PointerEvent;
class Collider;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Asked for every behaviour in every pass of the frame, hence inline.
    bool isActiveAndEnabled() const {
        const GameObject* o = gameObject();
        return enabled_ && alive() && o && o->activeInHierarchy();
    }

    // Timed routines owned by this behaviour.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool routineRunning(RoutineHandle handle) const;

    // Methods callable by name: named calls, animation events and messages find them here.
    void bindMethod(const std::string& name, std::function<void()> fn);
    bool hasMethod(const std::string& name) const;
    bool callMethod(const std::string& name);

    // Delayed and repeating calls by method name, in game time.
    void invoke(const std::string& method, float delay);
    void invokeRepeating(const std::string& method, float delay, float period);
    void cancelInvoke();
    void cancelInvoke(const std::string& method);
    bool isInvoking() const;
    bool isInvoking(const std::string& method) const;

    // Lifecycle callbacks; the world and the object call them.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // Empty by default. The default bodies also tell the world that this behaviour has nothing
    // for that pass, so the pass stops calling it; an override never calls them.
    virtual void update() { passes_ &= ~kUpdatePass; }
    virtual void fixedUpdate() { passes_ &= ~kFixedPass; }
    virtual void lateUpdate() { passes_ &= ~kLatePass; }
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // App events, sent to every behaviour of the loaded scenes.
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    // Pointer callbacks of an object that takes touches (press, release, click on release over it).
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
    // Trigger callbacks, from the physics step, on the behaviours of both objects. Empty by
    // default; like the pass bodies above, the defaults also tell the physics that this
    // behaviour has nothing for that event, so it stops calling it with it.
    virtual void onTriggerEnter(Collider& /*other*/) { triggerEvents_ &= ~kTriggerEnter; }
    virtual void onTriggerStay(Collider& /*other*/) { triggerEvents_ &= ~kTriggerStay; }
    virtual void onTriggerExit(Collider& /*other*/) { triggerEvents_ &= ~kTriggerExit; }
    // The trigger events this behaviour may still do something with.
    static constexpr uint8_t kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4;
    uint8_t triggerEvents() const { return triggerEvents_; }

    bool started() const { return started_; }

protected:
    Behaviour() { behaviour_ = true; }
    // A handler with nothing to do for a while stops hearing an event, so the physics passes it
    // over, and asks for it again before it could matter: from the next trigger pass on (and for
    // the rest of the pass when asked from one of its own callbacks) it hears the event again.
    void pauseTriggerEvents(uint8_t events) { triggerEvents_ &= static_cast<uint8_t>(~events); }
    void resumeTriggerEvents(uint8_t events);

private:
    friend class World;
    friend class GameObject;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onRemoved() override;
    void enterActive();
    void leaveActive();
    void stopOwned();  // ends its routines and pending named calls

    static constexpr uint8_t kUpdatePass = 1, kFixedPass = 2, kLatePass = 4;
    uint8_t passes_ = kUpdatePass | kFixedPass | kLatePass;  // the passes it may have work in
    uint8_t triggerEvents_ = kTriggerEnter | kTriggerStay | kTriggerExit;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool activeEnabled_ = false;  // last state reported through onEnable/onDisable
    bool destroyed_ = false;
    // Set when it starts a routine or schedules a named call, cleared when it stops them all.
    // Pooled objects are switched off several times per hit, mostly with nothing pending, and
    // then skip the runners' owner lookup and the scan of every pending call.
    bool mayOwnRoutines_ = false;
    bool mayOwnNamedCalls_ = false;
    size_t registryIndex_ = 0;
    uint64_t order_ = 0;  // when it was added to its world; passes run in this order
    std::map<std::string, std::function<void()>> methods_;
};

// The component as a behaviour, or nullptr; no cast needed.
inline Behaviour* asBehaviour(Component* c) { return c && c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }

}  // namespace engine
