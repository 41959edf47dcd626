/*
 * Plays one state of a controller at a time: advance first looks for a transition that applies,
 * then moves the clip time on and sends the events that the step passed. The controller and its
 * plan are only read here, while parameter values belong to each animator, the declared ones first
 * and those added by code behind them. The flag settled_ means that no transition without an exit
 * time can newly apply until a value is written or a state entered. The counter generation_ rises
 * with each state entry, which is how step notices that an event handler changed the state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Frame deltas are floats summed in doubles; a key this close to the end of a step belongs to it.
constexpr double kTimeEpsilon = 1e-6;
// More loops than this in one frame means a clip far shorter than a frame; the oldest are skipped.
constexpr long kMaxLoopsPerStep = 100;
// Fewer loops than this in one frame are far from that limit whatever the rounding.
constexpr double kShortLoopRun = 50;

const char* typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
    }
    return "?";
}
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

// The controller and plan are set first because the reset and the state entry read them. Without a
// controller the state stays -1, which the other methods take as nothing to play.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    plan_ = controller_ ? controller_->plan() : nullptr;
    resetParameters();
    state_ = -1;
    if (controller_) enterState(controller_->defaultStateIndex(), 0);
}

void Animator::resetParameters() {
    values_.clear();
    extraNames_.clear();
    settled_ = false;
    // Marks where the declared values end and the added ones begin; nameOf relies on it.
    declared_ = controller_ ? controller_->parameters.size() : 0;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        Value v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        // Pushed in the controller's order, so the parameter indexes held by the plan fit values_
        // directly.
        values_.push_back(v);
    }
}

// ---- parameters -------------------------------------------------------------------------------

const std::string& Animator::nameOf(size_t value) const {
    // With 3 declared parameters, value 4 takes its name from extraNames_[1].
    return value < declared_ ? controller_->parameters[value].name : extraNames_[value - declared_];
}

// The first value of that name, the controller's own before those code added; -1 for none.
int Animator::indexOf(const std::string& name) const {
    for (size_t k = 0; k < values_.size(); ++k)
        if (nameOf(k) == name) return static_cast<int>(k);
    return -1;
}

Animator::Value* Animator::find(const std::string& name) {
    const int k = indexOf(name);
    return k < 0 ? nullptr : &values_[static_cast<size_t>(k)];
}

const Animator::Value* Animator::find(const std::string& name) const {
    const int k = indexOf(name);
    return k < 0 ? nullptr : &values_[static_cast<size_t>(k)];
}

// An unknown name is added with the type of its first write; a later write of another type is
// refused with a warning. The returned pointer holds only until values_ grows or is reset, so the
// setters use it at once.
Animator::Value* Animator::findForWrite(const std::string& name, AnimatorParameterType type) {
    Value* v = find(name);
    if (!v) {
        Value nv;
        nv.type = type;
        values_.push_back(nv);
        extraNames_.push_back(name);
        // A condition on this name failed while the name was missing and may hold now, even if the
        // value written equals the one it starts with.
        settled_ = false;
        return &values_.back();
    }
    if (v->type != type) {
        logWarning("anim", "animator of '", this->name(), "': parameter '", name, "' is a ", typeName(v->type),
                   ", not a ", typeName(type));
        return nullptr;
    }
    return v;
}

// A write that leaves the value as it was cannot change what a transition finds.
void Animator::setFloat(const std::string& name, float value) {
    if (Value* v = findForWrite(name, AnimatorParameterType::Float)) {
        // NaN equals nothing, so writing it always counts as a change.
        if (!(v->f == value)) settled_ = false;
        v->f = value;
    }
}
void Animator::setInteger(const std::string& name, int value) {
    if (Value* v = findForWrite(name, AnimatorParameterType::Int)) {
        if (v->i != value) settled_ = false;
        v->i = value;
    }
}
void Animator::setBool(const std::string& name, bool value) {
    if (Value* v = findForWrite(name, AnimatorParameterType::Bool)) {
        if (v->b != value) settled_ = false;
        v->b = value;
    }
}
// Reading a missing parameter or one of another type gives zero without a warning, unlike a write.
float Animator::getFloat(const std::string& name) const {
    const Value* v = find(name);
    return v && v->type == AnimatorParameterType::Float ? v->f : 0.0f;
}
int Animator::getInteger(const std::string& name) const {
    const Value* v = find(name);
    return v && v->type == AnimatorParameterType::Int ? v->i : 0;
}
bool Animator::getBool(const std::string& name) const {
    const Value* v = find(name);
    return v && v->type == AnimatorParameterType::Bool ? v->b : false;
}
bool Animator::hasParameter(const std::string& name) const { return find(name) != nullptr; }

// ---- states -----------------------------------------------------------------------------------

bool Animator::hasState(const std::string& state) const {
    return controller_ && controller_->stateIndex(state) >= 0;
}

// Playing the state that is already current restarts it. An unknown name leaves the current state
// running.
void Animator::play(const std::string& state, float normalizedTime) {
    int index = controller_ ? controller_->stateIndex(state) : -1;
    if (index < 0) {
        logWarning("anim", "animator of '", name(), "' has no state '", state, "'");
        return;
    }
    enterState(index, normalizedTime);
}

void Animator::enterState(int index, float normalizedTime) {
    state_ = index;
    finished_ = false;
    settled_ = false;
    // Lets the first step include an event that lies exactly on the start time.
    includeStart_ = true;
    ++generation_;
    time_ = 0;
    if (index >= 0) {
        const auto& clip = controller_->states[index].clip;
        double nt = std::max(0.0f, normalizedTime);
        // A one-shot clip cannot start past its end. A looping one keeps the whole loops: 2.25 on
        // a clip of 2 seconds starts at 4.5 seconds.
        if (!clip.loop) nt = std::min(nt, 1.0);
        time_ = nt * clip.length;
    }
    if (World* w = worldIfAttached()) {
        // Remembers the frame of entry, so advance adds no time in that frame and the state is
        // seen from its start. A detached animator has no frame to remember, so its first advance
        // moves it.
        beganFrame_ = w->time().frameCount;
        beganThisFrameValid_ = true;
    } else {
        beganThisFrameValid_ = false;
    }
}

const std::string& Animator::currentStateName() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string none;
    return state_ >= 0 ? controller_->states[state_].name : none;
}

float Animator::currentClipLength() const { return state_ >= 0 ? controller_->states[state_].clip.length : 0.0f; }

// Does not wrap for loops: 4.5 seconds into a 2 second clip gives 2.25. A clip without length
// reads 0 until it is finished, then 1.
float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    float len = controller_->states[state_].clip.length;
    if (len <= 0) return finished_ ? 1.0f : 0.0f;
    return static_cast<float>(time_ / len);
}

float Animator::currentSpeed() const {
    if (state_ < 0) return 0;
    const AnimatorPlan::State& s = plan_->states[static_cast<size_t>(state_)];
    float v = speed_ * s.speed;
    if (s.hasSpeedParameter) {
        // A negative index means the controller does not declare the parameter, so it is looked up
        // by name in case code added it. If it is missing or not a float, the speed becomes 0 and
        // the clip stands still.
        const Value* p = s.speedParameter >= 0 ? &values_[static_cast<size_t>(s.speedParameter)]
                                               : find(controller_->states[static_cast<size_t>(state_)].speedParameter);
        v *= p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
    }
    return v;
}

// ---- the frame --------------------------------------------------------------------------------

// A condition on a parameter the controller does not declare, tested by the type code gave it.
bool Animator::conditionHolds(const TransitionCondition& c, const Value* v) const {
    // With no such parameter no condition holds, not even NotEqual or False.
    if (!v) return false;
    switch (v->type) {
        case AnimatorParameterType::Bool:
            return c.mode == ConditionMode::True ? v->b : c.mode == ConditionMode::False ? !v->b : false;
        case AnimatorParameterType::Int: {
            switch (c.mode) {
                // Equality rounds the threshold, halves away from zero, so 2.5 matches 3. Greater
                // and Less use it unrounded: 2 is greater than 1.5.
                case ConditionMode::Equals: return v->i == static_cast<int>(std::lround(c.value));
                case ConditionMode::NotEqual: return v->i != static_cast<int>(std::lround(c.value));
                case ConditionMode::Greater: return static_cast<float>(v->i) > c.value;
                case ConditionMode::Less: return static_cast<float>(v->i) < c.value;
                default: return false;
            }
        }
        case AnimatorParameterType::Float: {
            switch (c.mode) {
                case ConditionMode::Equals: return v->f == c.value;
                case ConditionMode::NotEqual: return v->f != c.value;
                case ConditionMode::Greater: return v->f > c.value;
                case ConditionMode::Less: return v->f < c.value;
                default: return false;
            }
        }
    }
    return false;
}

// The same tests as above, with the declared parameter's type already folded into the test.
bool Animator::planConditionHolds(const AnimatorPlan::Condition& c) const {
    using T = AnimatorPlan::Test;
    if (c.test == T::ByName) return conditionHolds(*c.source, find(c.source->parameter));
    // The index stays right because a reset refills the declared values in the same order and
    // added ones only go behind them.
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    switch (c.test) {
        case T::BoolTrue: return v.b;
        case T::BoolFalse: return !v.b;
        case T::IntEquals: return v.i == c.whole;
        case T::IntNotEqual: return v.i != c.whole;
        case T::IntGreater: return static_cast<float>(v.i) > c.value;
        case T::IntLess: return static_cast<float>(v.i) < c.value;
        case T::FloatEquals: return v.f == c.value;
        case T::FloatNotEqual: return v.f != c.value;
        case T::FloatGreater: return v.f > c.value;
        case T::FloatLess: return v.f < c.value;
        default: return false;
    }
}

// The first transition out of the current state that applies, in the controller's order.
void Animator::applyTransitions() {
    const AnimatorPlan& plan = *plan_;
    const AnimatorPlan::State& st = plan.states[static_cast<size_t>(state_)];
    // The old flag is copied before it is set, since it decides what the loop may skip. Setting it
    // before the loop lets enterState clear it again for the new state.
    const bool settled = settled_;
    settled_ = true;
    const AnimatorPlan::Transition* t = plan.transitions.data() + st.firstTransition;
    const AnimatorPlan::Transition* end = t + st.transitionCount;
    for (; t != end; ++t) {
        if (t->hasExitTime) {
            // Exit times are tested even when settled, because time passes without any write. The
            // time counts loops, so once an exit time of 0.9 is reached it stays reached in later
            // loops.
            if (normalizedTime() + kTimeEpsilon < t->exitTime) continue;
        } else if (settled) {
            continue;
        }
        const AnimatorPlan::Condition* c = plan.conditions.data() + t->firstCondition;
        const AnimatorPlan::Condition* cEnd = c + t->conditionCount;
        while (c != cEnd && planConditionHolds(*c)) ++c;
        // A transition without conditions gets past this at once.
        if (c != cEnd) continue;
        enterState(t->to, t->offset);
        // One transition per call; those out of the new state are tried on the next advance.
        return;
    }
}

void Animator::advance(float gameSeconds, uint64_t frame) {
    if (!enabled_ || !controller_ || state_ < 0 || !alive()) return;
    GameObject* o = gameObject();
    if (!o || !o->activeInHierarchy()) return;
    const AnimatorPlan::State* planned = &plan_->states[static_cast<size_t>(state_)];
    if (!settled_ || planned->anyExitTime) {
        applyTransitions();
        // Read again, as a transition may have changed the state.
        planned = &plan_->states[static_cast<size_t>(state_)];
    }
    if (finished_) return;  // a one-shot clip at its end waits for a transition or a play()
    double delta = 0;
    // In the frame of entry delta stays 0, but step still runs and fires the events at the start
    // time.
    if (!(beganThisFrameValid_ && beganFrame_ == frame)) {
        // currentSpeed(), with the state already at hand: most animators of a crowd only walk.
        float v = speed_ * planned->speed;
        if (planned->hasSpeedParameter) {
            const Value* p = planned->speedParameter >= 0
                                 ? &values_[static_cast<size_t>(planned->speedParameter)]
                                 : find(controller_->states[static_cast<size_t>(state_)].speedParameter);
            v *= p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
        }
        // A negative speed is held at 0, so clips do not run backwards.
        delta = std::max(0.0, static_cast<double>(gameSeconds) * v);
    }
    // A clip without events only counts its time (step() would do the same), unless it loops so
    // often in one frame that the warning there is due.
    if (planned->quietLoop && delta + kTimeEpsilon < kShortLoopRun * static_cast<double>(planned->clipLength)) {
        // Cleared as step does it, so both paths leave the animator in the same condition.
        includeStart_ = false;
        time_ += delta;
        return;
    }
    step(delta);
}

void Animator::step(double delta) {
    if (finished_) return;
    // A clip without events only counts its time, unless it loops so often in one frame that the
    // warning below is due.
    const AnimatorPlan::State& planned = plan_->states[static_cast<size_t>(state_)];
    if (planned.quietLoop && delta + kTimeEpsilon < kShortLoopRun * static_cast<double>(planned.clipLength)) {
        includeStart_ = false;
        time_ += delta;
        return;
    }
    const AnimatorStateData& s = controller_->states[state_];
    const AnimationClip& clip = s.clip;
    const double len = clip.length;
    // True only for the first step after a state entry.
    const bool closed = includeStart_;
    includeStart_ = false;
    double from = time_;
    const uint64_t gen = generation_;
    // An event handler may destroy this animator, so the weak pointer is tested before any member
    // is read again.
    Weak<Animator> self(this);
    GameObject* o = gameObject();

    // False when the event changed what plays (another state, the object off or gone).
    auto fire = [&](const AnimationEvent& e) {
        if (!o->sendMessage(e.method))
            logDebug("anim", "event '", e.method, "' of '", s.name, "' found no receiver on '", o->name(), "'");
        return self.get() && generation_ == gen && o->activeInHierarchy() && enabled_;
    };
    // The window leaves out its start and includes its end, so an event on the border of two steps
    // fires once: at 0.5 it belongs to the step from 0.2 to 0.5, not to the one from 0.5 to 0.8. A
    // first step includes its start too.
    auto inWindow = [&](double at, double lo, double hi) {
        return (at > lo + kTimeEpsilon || (closed && at >= lo - kTimeEpsilon)) && at <= hi + kTimeEpsilon;
    };

    if (len <= 0) {
        // A clip without length is over as soon as it starts; its events fire once.
        time_ = 0;
        // Set before the events fire; set afterwards it would undo a play() made by a handler.
        finished_ = true;
        if (closed)
            for (const auto& e : clip.events)
                if (!fire(e)) return;
        return;
    }
    if (!clip.loop) {
        double to = std::min(from + delta, len);
        time_ = to;
        // An end missed only by rounding counts as reached. The time snaps to the full length, so
        // a transition with exit time 1 can apply on the next advance.
        if (to >= len - kTimeEpsilon) {
            time_ = len;
            finished_ = true;
        }
        for (const auto& e : clip.events)
            if (inWindow(e.time, from, to) && !fire(e)) return;
        return;
    }
    double to = from + delta;
    // Stored before the events for the same reason, and never wrapped, so it counts all loops
    // since the state began.
    time_ = to;
    long kFrom = static_cast<long>(std::floor(from / len));
    // The tolerance matches the window's: a step that ends a hair before the seam already covers
    // the next loop's event at time 0.
    long kTo = static_cast<long>(std::floor((to + kTimeEpsilon) / len));
    if (kTo - kFrom > kMaxLoopsPerStep) {
        logWarning("anim", "clip '", clip.name, "' of '", o->name(), "' looped ", kTo - kFrom,
                   " times in one frame; the oldest loops' events are skipped");
        // For 250 loops starting at 0 this leaves loops 150 to 250. Only events are dropped, since
        // time_ already holds the full step.
        kFrom = kTo - kMaxLoopsPerStep;
        from = std::max(from, kFrom * len);
    }
    // Each event is tried once per loop touched. From 0.9 to 2.1 on a 1 second clip, an event at
    // 0.5 is tried at 0.5, 1.5 and 2.5 and fires at 1.5.
    for (long k = kFrom; k <= kTo; ++k) {
        double base = static_cast<double>(k) * len;
        for (const auto& e : clip.events)
            if (inWindow(base + e.time, from, to) && !fire(e)) return;
    }
}

// ---- lifecycle and dump -----------------------------------------------------------------------

void Animator::onObjectActivated() {
    // The first activation joins the system, and add must have set system_ by the time the next
    // line uses it. Later activations only switch the animator on.
    if (!system_) world().service<AnimatorSystem>().add(this);
    system_->setActive(*this, true);
}

void Animator::onObjectDeactivated() {
    // Switching the object off forgets the parameters, those added by code included, and returns
    // to the default state, so it starts afresh when shown again.
    resetParameters();
    if (controller_) enterState(controller_->defaultStateIndex(), 0);
    if (system_) system_->setActive(*this, false);
}

void Animator::onRemoved() {
    if (system_) system_->setActive(*this, false);
}

void Animator::describe(nlohmann::json& out) const {
    out["animatorState"] = currentStateName();
    out["animatorTime"] = normalizedTime();
    out["animatorSpeed"] = speed_;
    nlohmann::json params = nlohmann::json::object();
    for (size_t k = 0; k < values_.size(); ++k) {
        const Value& v = values_[k];
        const std::string& name = nameOf(k);
        switch (v.type) {
            case AnimatorParameterType::Float: params[name] = v.f; break;
            case AnimatorParameterType::Int: params[name] = v.i; break;
            case AnimatorParameterType::Bool: params[name] = v.b; break;
        }
    }
    out["animatorParameters"] = std::move(params);
}

// The controller may be a name to load or an object written in the data itself. With neither, or
// after an error, the component is still added but advance does nothing.
void registerAnimatorComponent() {
    Resources::registerComponent("Animator", [](GameObject& object, const nlohmann::json& data) -> Component* {
        std::shared_ptr<const AnimatorController> controller;
        const auto it = data.find("controller");
        if (it != data.end() && it->is_string()) {
            controller = AnimatorController::load(it->get<std::string>());
        } else if (it != data.end() && it->is_object()) {
            std::string error;
            controller = AnimatorController::fromJson(*it, object.name(), error);
            if (!controller) logError("anim", "the animator of '", object.name(), "' cannot be used: ", error);
        }
        auto* a = object.addComponent<Animator>(controller);
        if (data.contains("speed")) a->setSpeed(templateField(data, "speed", 1.0f));
        // Comes after the controller is in place, since play looks the state up there. An unknown
        // state leaves the default one playing.
        if (auto st = data.find("state"); st != data.end() && st->is_string()) a->play(st->get<std::string>());
        return a;
    });
}

}  // namespace engine
