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

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    resolveNames();
    resetParameters();
    state_ = -1;
    if (controller_) enterState(controller_->defaultStateIndex(), 0);
}

void Animator::resolveNames() {
    transitions_.clear();
    speedParameters_.clear();
    if (!controller_) return;
    for (const auto& t : controller_->transitions) {
        Resolved r;
        r.to = controller_->stateIndex(t.to);
        r.from = t.from.empty() ? -1 : controller_->stateIndex(t.from);
        if (!t.from.empty() && r.from < 0) r.from = -2;
        for (const auto& c : t.conditions) r.parameters.push_back(controller_->parameterIndex(c.parameter));
        transitions_.push_back(std::move(r));
    }
    for (const auto& st : controller_->states)
        speedParameters_.push_back(st.speedParameter.empty() ? -1 : controller_->parameterIndex(st.speedParameter));
}

// The value of a controller parameter by its index; one the controller does not declare (code
// may add it) is found by name.
const Animator::Value* Animator::valueAt(int controllerParameter, const std::string& name) const {
    if (controllerParameter >= 0 && static_cast<size_t>(controllerParameter) < values_.size()) {
        return &values_[static_cast<size_t>(controllerParameter)];
    }
    return find(name);
}

void Animator::resetParameters() {
    values_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        Value v;
        v.name = p.name;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        values_.push_back(std::move(v));
    }
}

// ---- parameters -------------------------------------------------------------------------------

Animator::Value* Animator::find(const std::string& name) {
    for (auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

const Animator::Value* Animator::find(const std::string& name) const {
    for (auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

Animator::Value* Animator::findForWrite(const std::string& name, AnimatorParameterType type) {
    Value* v = find(name);
    if (!v) {
        Value nv;
        nv.name = name;
        nv.type = type;
        values_.push_back(std::move(nv));
        return &values_.back();
    }
    if (v->type != type) {
        logWarning("anim", "animator of '", this->name(), "': parameter '", name, "' is a ", typeName(v->type),
                   ", not a ", typeName(type));
        return nullptr;
    }
    return v;
}

void Animator::setFloat(const std::string& name, float value) {
    if (Value* v = findForWrite(name, AnimatorParameterType::Float)) v->f = value;
}
void Animator::setInteger(const std::string& name, int value) {
    if (Value* v = findForWrite(name, AnimatorParameterType::Int)) v->i = value;
}
void Animator::setBool(const std::string& name, bool value) {
    if (Value* v = findForWrite(name, AnimatorParameterType::Bool)) v->b = value;
}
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
    includeStart_ = true;
    ++generation_;
    time_ = 0;
    if (index >= 0) {
        const auto& clip = controller_->states[index].clip;
        double nt = std::max(0.0f, normalizedTime);
        if (!clip.loop) nt = std::min(nt, 1.0);
        time_ = nt * clip.length;
    }
    if (World* w = worldIfAttached()) {
        beganFrame_ = w->time().frameCount;
        beganThisFrameValid_ = true;
    } else {
        beganThisFrameValid_ = false;
    }
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return state_ >= 0 ? controller_->states[state_].name : none;
}

float Animator::currentClipLength() const { return state_ >= 0 ? controller_->states[state_].clip.length : 0.0f; }

float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    float len = controller_->states[state_].clip.length;
    if (len <= 0) return finished_ ? 1.0f : 0.0f;
    return static_cast<float>(time_ / len);
}

float Animator::currentSpeed() const {
    if (state_ < 0) return 0;
    const auto& s = controller_->states[state_];
    float v = speed_ * s.speed;
    if (!s.speedParameter.empty()) {
        const int index = static_cast<size_t>(state_) < speedParameters_.size() ? speedParameters_[state_] : -1;
        const Value* p = valueAt(index, s.speedParameter);
        v *= p && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
    }
    return v;
}

// ---- the frame --------------------------------------------------------------------------------

bool Animator::conditionHolds(const TransitionCondition& c, int parameter) const {
    const Value* v = valueAt(parameter, c.parameter);
    if (!v) return false;
    switch (v->type) {
        case AnimatorParameterType::Bool:
            return c.mode == ConditionMode::True ? v->b : c.mode == ConditionMode::False ? !v->b : false;
        case AnimatorParameterType::Int: {
            switch (c.mode) {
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

void Animator::applyTransitions() {
    const auto& list = controller_->transitions;
    for (size_t k = 0; k < list.size(); ++k) {
        const AnimatorTransition& t = list[k];
        const Resolved& r = transitions_[k];
        const int to = r.to;
        if (to < 0) continue;
        if (r.from == -1) {
            if (to == state_) continue;
        } else if (r.from != state_) {
            continue;
        }
        if (t.exitTime && normalizedTime() + kTimeEpsilon < *t.exitTime) continue;
        bool all = true;
        for (size_t c = 0; c < t.conditions.size(); ++c)
            if (!conditionHolds(t.conditions[c], r.parameters[c])) {
                all = false;
                break;
            }
        if (!all) continue;
        enterState(to, t.offset);
        return;
    }
}

void Animator::advance(float gameSeconds, uint64_t frame) {
    if (!enabled_ || !controller_ || state_ < 0 || !alive()) return;
    GameObject* o = gameObject();
    if (!o || !o->activeInHierarchy()) return;
    applyTransitions();
    double delta = 0;
    if (!(beganThisFrameValid_ && beganFrame_ == frame))
        delta = std::max(0.0, static_cast<double>(gameSeconds) * currentSpeed());
    step(delta);
}

void Animator::step(double delta) {
    if (finished_) return;
    const AnimatorStateData& s = controller_->states[state_];
    const AnimationClip& clip = s.clip;
    const double len = clip.length;
    const bool closed = includeStart_;
    includeStart_ = false;
    double from = time_;
    const uint64_t gen = generation_;
    Weak<Animator> self(this);
    GameObject* o = gameObject();

    // False when the event changed what plays (another state, the object off or gone).
    auto fire = [&](const AnimationEvent& e) {
        if (!o->sendMessage(e.method))
            logDebug("anim", "event '", e.method, "' of '", s.name, "' found no receiver on '", o->name(), "'");
        return self.get() && generation_ == gen && o->activeInHierarchy() && enabled_;
    };
    auto inWindow = [&](double at, double lo, double hi) {
        return (at > lo + kTimeEpsilon || (closed && at >= lo - kTimeEpsilon)) && at <= hi + kTimeEpsilon;
    };

    if (len <= 0) {
        // A clip without length is over as soon as it starts; its events fire once.
        time_ = 0;
        finished_ = true;
        if (closed)
            for (const auto& e : clip.events)
                if (!fire(e)) return;
        return;
    }
    if (!clip.loop) {
        double to = std::min(from + delta, len);
        time_ = to;
        if (to >= len - kTimeEpsilon) {
            time_ = len;
            finished_ = true;
        }
        for (const auto& e : clip.events)
            if (inWindow(e.time, from, to) && !fire(e)) return;
        return;
    }
    double to = from + delta;
    time_ = to;
    long kFrom = static_cast<long>(std::floor(from / len));
    long kTo = static_cast<long>(std::floor((to + kTimeEpsilon) / len));
    if (kTo - kFrom > kMaxLoopsPerStep) {
        logWarning("anim", "clip '", clip.name, "' of '", o->name(), "' looped ", kTo - kFrom,
                   " times in one frame; the oldest loops' events are skipped");
        kFrom = kTo - kMaxLoopsPerStep;
        from = std::max(from, kFrom * len);
    }
    for (long k = kFrom; k <= kTo; ++k) {
        double base = static_cast<double>(k) * len;
        for (const auto& e : clip.events)
            if (inWindow(base + e.time, from, to) && !fire(e)) return;
    }
}

// ---- lifecycle and dump -----------------------------------------------------------------------

void Animator::onObjectActivated() {
    if (registered_) return;
    registered_ = true;
    world().service<AnimatorSystem>().add(this);
}

void Animator::onObjectDeactivated() {
    resetParameters();
    if (controller_) enterState(controller_->defaultStateIndex(), 0);
}

void Animator::describe(nlohmann::json& out) const {
    out["animatorState"] = currentStateName();
    out["animatorTime"] = normalizedTime();
    out["animatorSpeed"] = speed_;
    nlohmann::json params = nlohmann::json::object();
    for (const auto& v : values_) {
        switch (v.type) {
            case AnimatorParameterType::Float: params[v.name] = v.f; break;
            case AnimatorParameterType::Int: params[v.name] = v.i; break;
            case AnimatorParameterType::Bool: params[v.name] = v.b; break;
        }
    }
    out["animatorParameters"] = std::move(params);
}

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
        if (auto st = data.find("state"); st != data.end() && st->is_string()) a->play(st->get<std::string>());
        return a;
    });
}

}  // namespace engine
