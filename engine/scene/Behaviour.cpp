/*
 * Keeps a behaviour's lifecycle in step with its object and its own enabled flag, and hands
 * routines and named calls to the world's runners. Activation runs awake once and then
 * enterActive; deactivation runs leaveActive and then ends the pending work. Both share
 * activeEnabled_, which makes onEnable and onDisable alternate. The two mayOwn flags record that a
 * runner may hold something for this behaviour, so the stop functions can return early when it
 * holds nothing.
 */
#include "engine/scene/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// The runners and the world refer to this behaviour by pointer, so each must drop it before the
// memory goes.
Behaviour::~Behaviour() {
    if (World* w = worldIfAttached()) {
        w->routines().forgetOwner(this);
        if (mayOwnNamedCalls_) w->namedCalls().cancelAll(this);
        w->unregisterBehaviour(this);
    }
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; onObjectActivated acts on it later.
    if (!gameObject() || !gameObject()->activeInHierarchy()) return;
    if (enabled) {
        if (!awoken_) {
            // Set before the call, so an activation caused from within awake does not run awake
            // again.
            awoken_ = true;
            awake();
        }
        enterActive();
    } else {
        leaveActive();
    }
}

void Behaviour::resumeTriggerEvents(uint8_t events) {
    if ((triggerEvents_ & events) == events) return;
    triggerEvents_ |= events;
    // The physics keeps what an object's behaviours hear together with its list of them, and
    // reads both again once the object's components version moves on.
    if (GameObject* o = gameObject()) ++o->componentsVersion_;
}

void Behaviour::onObjectActivated() {
    if (!awoken_) {
        awoken_ = true;
        awake();
    }
    // Checked after awake, which may have disabled this behaviour or switched the object off. A
    // disabled behaviour still gets its awake.
    if (enabled_ && gameObject()->activeInHierarchy()) enterActive();
}

void Behaviour::onObjectDeactivated() {
    leaveActive();
    // Routines and pending named calls belong to an active object; they end unrun.
    stopOwned();
}

void Behaviour::stopOwned() {
    // Cleared first: a routine's frame that goes may start another one (a live object only).
    if (mayOwnRoutines_) {
        mayOwnRoutines_ = false;
        world().routines().stopOwner(this);
    }
    if (mayOwnNamedCalls_) {
        mayOwnNamedCalls_ = false;
        world().namedCalls().cancelAll(this);
    }
}

void Behaviour::onRemoved() { leaveActive(); }

void Behaviour::enterActive() {
    if (activeEnabled_) return;
    // Set before onEnable, so a behaviour that disables itself in there still gets its matching
    // onDisable.
    activeEnabled_ = true;
    world().activateBehaviour(this);
    onEnable();
}

void Behaviour::leaveActive() {
    if (!activeEnabled_) return;
    activeEnabled_ = false;
    world().deactivateBehaviour(this);
    onDisable();
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    // The enabled flag is not asked: a disabled behaviour on an active object may start routines.
    // A refused start gives an empty handle.
    if (!gameObject() || !gameObject()->activeInHierarchy() || !alive()) {
        logWarning("engine", "a routine cannot start on the inactive object '", name(), "'");
        return {};
    }
    // Without this flag, stopOwned and stopAllRoutines would pass over the new routine.
    mayOwnRoutines_ = true;
    return world().routines().start(this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle handle) { world().routines().stop(handle); }
void Behaviour::stopAllRoutines() {
    if (!mayOwnRoutines_) return;
    mayOwnRoutines_ = false;
    world().routines().stopOwner(this);
}
bool Behaviour::routineRunning(RoutineHandle handle) const { return world().routines().isRunning(handle); }

void Behaviour::bindMethod(const std::string& name, std::function<void()> fn) { methods_[name] = std::move(fn); }
bool Behaviour::hasMethod(const std::string& name) const { return methods_.count(name) != 0; }

bool Behaviour::callMethod(const std::string& name) {
    auto it = methods_.find(name);
    if (it == methods_.end()) return false;
    auto fn = it->second;  // the call may rebind or remove the method
    fn();
    return true;
}

void Behaviour::invoke(const std::string& method, float delay) {
    if (!gameObject() || !gameObject()->activeInHierarchy() || !alive()) {
        logWarning("engine", "'", method, "' cannot be called later on the inactive object '", name(), "'");
        return;
    }
    mayOwnNamedCalls_ = true;
    // The -1 stands where invokeRepeating passes its period, as this call does not repeat.
    world().namedCalls().schedule(this, method, delay, -1);
}

void Behaviour::invokeRepeating(const std::string& method, float delay, float period) {
    if (!gameObject() || !gameObject()->activeInHierarchy() || !alive()) {
        logWarning("engine", "'", method, "' cannot repeat on the inactive object '", name(), "'");
        return;
    }
    mayOwnNamedCalls_ = true;
    world().namedCalls().schedule(this, method, delay, period);
}

void Behaviour::cancelInvoke() {
    if (!mayOwnNamedCalls_) return;
    mayOwnNamedCalls_ = false;
    world().namedCalls().cancelAll(this);
}
// Leaves mayOwnNamedCalls_ set, since calls to other methods may still be pending.
void Behaviour::cancelInvoke(const std::string& method) { world().namedCalls().cancel(this, method); }
bool Behaviour::isInvoking() const { return world().namedCalls().pendingAny(this); }
bool Behaviour::isInvoking(const std::string& method) const { return world().namedCalls().pending(this, method); }

}  // namespace engine
