/*
 * Builds, checks, loads and compiles animation controllers. A controller comes either from the add
 * methods or from JSON, where fromJson reads the fields, runs validate and then finish, and load
 * adds a cache keyed by path. AnimatorPlan::build then turns names into indices and groups the
 * transitions by the state they can leave, so playing needs few string lookups. The plan points
 * into the controller it was built from, so the add methods and finish drop it, and plan() builds
 * it again on the next request.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

// Appends a float parameter. Its position in the list is the index the plan stores, so new
// parameters go at the end and earlier indices stay valid. The old plan is dropped because a
// condition on this name may have been compiled as undeclared (ByName) and now has an index and a
// type.
AnimatorController& AnimatorController::addFloat(const std::string& n, float value) {
    AnimatorParameter p;
    p.name = n;
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = value;
    parameters.push_back(std::move(p));
    plan_.plan.reset();
    return *this;
}

// Only the default that matches the type is set; the float and bool defaults keep their zero
// values.
AnimatorController& AnimatorController::addInt(const std::string& n, int value) {
    AnimatorParameter p;
    p.name = n;
    p.type = AnimatorParameterType::Int;
    p.defaultInt = value;
    parameters.push_back(std::move(p));
    plan_.plan.reset();
    return *this;
}

AnimatorController& AnimatorController::addBool(const std::string& n, bool value) {
    AnimatorParameter p;
    p.name = n;
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = value;
    parameters.push_back(std::move(p));
    plan_.plan.reset();
    return *this;
}

// Dropping the plan matters here because build skips transitions whose destination is unknown, and
// this state may be that destination.
AnimatorController& AnimatorController::addState(AnimatorStateData state) {
    states.push_back(std::move(state));
    plan_.plan.reset();
    return *this;
}

// The plan's conditions hold pointers into these transitions, and growing the vector can move
// them, so a plan built before this call must not be reused by the controller. The position in the
// list is also the priority: the plan keeps this order.
AnimatorController& AnimatorController::addTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    plan_.plan.reset();
    return *this;
}

// The sort is stable, so events at the same time keep the order in which they were written: times
// 0.4 (A), 0.1 (B), 0.4 (C) become B, A, C.
void AnimatorController::finish() {
    plan_.plan.reset();
    for (auto& s : states)
        std::stable_sort(s.clip.events.begin(), s.clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// Exact, case-sensitive search from the front. With duplicate names the first one wins, which
// validate uses to detect them. Returns -1 when the name is unknown.
int AnimatorController::stateIndex(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Returns -1 only when there are no states. A default name that matches no state falls back to
// state 0; validate refuses such a name, so this concerns controllers built in code without that
// check.
int AnimatorController::defaultStateIndex() const {
    if (states.empty()) return -1;
    int i = defaultState.empty() ? 0 : stateIndex(defaultState);
    return i < 0 ? 0 : i;
}

// Stops at the first problem, in the order parameters, states, default state, transitions. A
// controller without states passes as long as it names no default state and has no transitions.
std::string AnimatorController::validate() const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) return "a parameter has no name";
        // The lookup returns the first match, so a later duplicate gets a smaller index than its
        // own: with names A, B, A, the entry at 2 finds 0 and is reported.
        if (parameterIndex(parameters[i].name) != static_cast<int>(i))
            return "the parameter '" + parameters[i].name + "' is declared twice";
    }
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& s = states[i];
        if (s.name.empty()) return "a state has no name";
        if (stateIndex(s.name) != static_cast<int>(i)) return "the state '" + s.name + "' is declared twice";
        // Written as a negated comparison so that a NaN length, for which every comparison is
        // false, is refused too.
        if (!(s.clip.length >= 0)) return "the clip of state '" + s.name + "' has a negative length";
        if (!s.speedParameter.empty()) {
            int p = parameterIndex(s.speedParameter);
            if (p < 0 || parameters[p].type != AnimatorParameterType::Float)
                return "the speed parameter '" + s.speedParameter + "' of state '" + s.name + "' is not a float parameter";
        }
        for (const auto& e : s.clip.events) {
            if (e.method.empty()) return "an event of state '" + s.name + "' names no method";
            // Both ends are allowed: in a clip of 1 second, events at 0 and at 1 pass and one at
            // 1.2 is refused. A clip of length 0 can only have events at 0.
            if (!(e.time >= 0 && e.time <= s.clip.length))
                return "the event '" + e.method + "' of state '" + s.name + "' lies outside its clip";
        }
    }
    if (!defaultState.empty() && stateIndex(defaultState) < 0)
        return "the default state '" + defaultState + "' does not exist";
    for (const auto& t : transitions) {
        if (!t.from.empty() && stateIndex(t.from) < 0) return "a transition starts at the unknown state '" + t.from + "'";
        if (stateIndex(t.to) < 0) return "a transition leads to the unknown state '" + t.to + "'";
        for (const auto& c : t.conditions) {
            int p = parameterIndex(c.parameter);
            if (p < 0) return "a transition tests the unknown parameter '" + c.parameter + "'";
            bool isBool = parameters[p].type == AnimatorParameterType::Bool;
            bool boolMode = c.mode == ConditionMode::True || c.mode == ConditionMode::False;
            // Bool parameters take only the true and false modes, numeric ones only the other
            // four. Without this check the mismatch would compile to Test::Never and the
            // transition would silently never apply.
            if (isBool != boolMode) return "a transition tests '" + c.parameter + "' with a mode that does not fit its type";
        }
    }
    return {};
}

namespace {

// Leaves out untouched and returns false for an unknown word, so the caller can report the text it
// was given.
bool parseType(const std::string& text, AnimatorParameterType& out) {
    if (text == "float") out = AnimatorParameterType::Float;
    else if (text == "int") out = AnimatorParameterType::Int;
    else if (text == "bool") out = AnimatorParameterType::Bool;
    else return false;
    return true;
}

bool parseMode(const std::string& text, ConditionMode& out) {
    static const std::map<std::string, ConditionMode> modes = {
        {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"true", ConditionMode::True}, {"false", ConditionMode::False}};
    auto it = modes.find(text);
    if (it == modes.end()) return false;
    out = it->second;
    return true;
}

struct Cache {
    std::map<std::string, std::shared_ptr<const AnimatorController>> byPath;
};
// A local static, so the map is constructed on first use, whatever the order in which other static
// objects are initialised.
Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

// On success error is left empty, because it receives validate's result; on failure it holds the
// message and the half-built controller is discarded.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const nlohmann::json& data,
                                                                      const std::string& name, std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    // Wrong value types surface as json exceptions; they are turned into the error text here.
    try {
        if (!data.is_object()) {
            error = "an animator controller must be a JSON object";
            return nullptr;
        }
        c->defaultState = data.value("defaultState", std::string());
        // A missing list counts as empty, here and for the states, transitions, events and
        // conditions below. Names, event times and methods, and a transition's destination are
        // read with at(), so leaving one out throws and ends in the catch.
        for (const auto& p : data.value("parameters", nlohmann::json::array())) {
            AnimatorParameter param;
            param.name = p.at("name").get<std::string>();
            std::string type = p.value("type", std::string("float"));
            if (!parseType(type, param.type)) {
                error = "the parameter '" + param.name + "' has the unknown type '" + type + "'";
                return nullptr;
            }
            switch (param.type) {
                case AnimatorParameterType::Float: param.defaultFloat = p.value("default", 0.0f); break;
                case AnimatorParameterType::Int: param.defaultInt = p.value("default", 0); break;
                case AnimatorParameterType::Bool: param.defaultBool = p.value("default", false); break;
            }
            c->parameters.push_back(std::move(param));
        }
        for (const auto& s : data.value("states", nlohmann::json::array())) {
            AnimatorStateData state;
            state.name = s.at("name").get<std::string>();
            state.speed = s.value("speed", 1.0f);
            state.speedParameter = s.value("speedParameter", std::string());
            // A state without a clip gets a non-looping one of length 0, named after the state.
            const auto& clip = s.value("clip", nlohmann::json::object());
            state.clip.name = clip.value("name", state.name);
            state.clip.length = clip.value("length", 0.0f);
            state.clip.loop = clip.value("loop", false);
            for (const auto& e : clip.value("events", nlohmann::json::array()))
                state.clip.events.push_back({e.at("time").get<float>(), e.at("method").get<std::string>()});
            c->states.push_back(std::move(state));
        }
        for (const auto& t : data.value("transitions", nlohmann::json::array())) {
            AnimatorTransition tr;
            tr.from = t.value("from", std::string());
            // Both spellings of "any state" become an empty source here, since validate and build
            // test only for that; a "*" left in place would be looked up as a state name.
            if (tr.from == "*") tr.from.clear();
            tr.to = t.at("to").get<std::string>();
            // Presence is kept apart from the value: an exit time of 0 is still an exit time,
            // while a missing key means the transition does not wait for one.
            if (t.contains("exitTime")) tr.exitTime = t.at("exitTime").get<float>();
            tr.offset = t.value("offset", 0.0f);
            for (const auto& cond : t.value("conditions", nlohmann::json::array())) {
                TransitionCondition tc;
                tc.parameter = cond.at("parameter").get<std::string>();
                std::string mode = cond.value("mode", std::string("equals"));
                if (!parseMode(mode, tc.mode)) {
                    error = "a transition uses the unknown condition mode '" + mode + "'";
                    return nullptr;
                }
                // Conditions on bool parameters can leave the value out, as their mode alone
                // decides the test.
                tc.value = cond.value("value", 0.0f);
                tr.conditions.push_back(std::move(tc));
            }
            c->transitions.push_back(std::move(tr));
        }
    } catch (const nlohmann::json::exception& e) {
        error = std::string("malformed animator controller: ") + e.what();
        return nullptr;
    }
    error = c->validate();
    if (!error.empty()) return nullptr;
    c->finish();
    return c;
}

// The key is the path as passed, without the extension. Failures are logged but not cached, so a
// later call for the same path tries the file again.
std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& path) {
    auto& byPath = cache().byPath;
    if (auto it = byPath.find(path); it != byPath.end()) return it->second;
    auto text = Resources::loadText(path + ".json");
    if (!text) {
        logError("anim", "there is no animator controller '", path, "'");
        return nullptr;
    }
    // Parsing with exceptions off yields a discarded value on bad syntax, which is tested next.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        logError("anim", "the animator controller '", path, "' is not valid JSON");
        return nullptr;
    }
    std::string error;
    auto c = fromJson(j, path, error);
    if (!c) {
        logError("anim", "the animator controller '", path, "' cannot be used: ", error);
        return nullptr;
    }
    byPath[path] = c;
    return c;
}

// Controllers still held elsewhere stay alive through their shared pointers. The next load of a
// path reads the file again and returns a separate object.
void AnimatorController::clearCache() { cache().byPath.clear(); }

// ---- the plan ---------------------------------------------------------------------------------

namespace {

// Folds parameter type and condition mode into one test, so playing needs a single switch. Pairs
// that do not fit, such as Greater on a bool, give Never.
AnimatorPlan::Test testFor(AnimatorParameterType type, ConditionMode mode) {
    using T = AnimatorPlan::Test;
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == ConditionMode::True ? T::BoolTrue : mode == ConditionMode::False ? T::BoolFalse : T::Never;
        case AnimatorParameterType::Int:
            switch (mode) {
                case ConditionMode::Equals: return T::IntEquals;
                case ConditionMode::NotEqual: return T::IntNotEqual;
                case ConditionMode::Greater: return T::IntGreater;
                case ConditionMode::Less: return T::IntLess;
                default: return T::Never;
            }
        case AnimatorParameterType::Float:
            switch (mode) {
                case ConditionMode::Equals: return T::FloatEquals;
                case ConditionMode::NotEqual: return T::FloatNotEqual;
                case ConditionMode::Greater: return T::FloatGreater;
                case ConditionMode::Less: return T::FloatLess;
                default: return T::Never;
            }
    }
    return T::Never;
}

}  // namespace

// Runs in two passes: first the conditions of all transitions, then one transition list per state.
// Example: states Idle (0) and Attack (1), with "* to Idle" on one condition, then "Attack to
// Idle" with only an exit time. Idle's list is empty, since the first leads back to itself and the
// second starts elsewhere; Attack's list holds both, in that order, and has anyExitTime set.
std::shared_ptr<const AnimatorPlan> AnimatorPlan::build(const AnimatorController& c) {
    auto plan = std::make_shared<AnimatorPlan>();
    // Each transition's conditions once, shared by every state list it appears in.
    std::vector<uint32_t> firstCondition;
    for (const auto& t : c.transitions) {
        // Recorded for transitions without conditions too, so the index matches the transition's.
        // Such an entry equals the next transition's start, and its count of 0 keeps those
        // conditions from being read as its own.
        firstCondition.push_back(static_cast<uint32_t>(plan->conditions.size()));
        for (const auto& cond : t.conditions) {
            Condition pc;
            // Points into the controller's own data, so it is valid only while that controller
            // exists and its transitions stay unchanged.
            pc.source = &cond;
            pc.value = cond.value;
            pc.parameter = c.parameterIndex(cond.parameter);
            if (pc.parameter < 0) {
                pc.test = Test::ByName;
            } else {
                pc.test = testFor(c.parameters[static_cast<size_t>(pc.parameter)].type, cond.mode);
                // Only the equality tests get a rounded value, such as 1.6 to 2. The ordering
                // tests keep the fraction in value, where rounding would change the result: 2 is
                // greater than 1.6 but not greater than 2.
                if (pc.test == Test::IntEquals || pc.test == Test::IntNotEqual)
                    pc.whole = static_cast<int>(std::lround(cond.value));
            }
            plan->conditions.push_back(pc);
        }
    }
    for (size_t s = 0; s < c.states.size(); ++s) {
        const int self = static_cast<int>(s);
        State ps;
        ps.firstTransition = static_cast<uint32_t>(plan->transitions.size());
        for (size_t k = 0; k < c.transitions.size(); ++k) {
            const AnimatorTransition& t = c.transitions[k];
            const int to = c.stateIndex(t.to);
            if (to < 0) continue;
            // An unknown source state never plays, so its transitions never apply.
            const bool leaves = t.from.empty() ? to != self : c.stateIndex(t.from) == self;
            if (!leaves) continue;
            Transition pt;
            pt.to = to;
            pt.offset = t.offset;
            pt.hasExitTime = t.exitTime.has_value();
            pt.exitTime = t.exitTime.value_or(0.0f);
            pt.firstCondition = firstCondition[k];
            pt.conditionCount = static_cast<uint32_t>(t.conditions.size());
            ps.anyExitTime = ps.anyExitTime || pt.hasExitTime;
            plan->transitions.push_back(pt);
        }
        ps.transitionCount = static_cast<uint32_t>(plan->transitions.size()) - ps.firstTransition;
        const auto& speed = c.states[s].speedParameter;
        // Together with the index this separates three cases: no speed parameter (false, -1), a
        // declared one (true, index) and one the controller does not declare (true, -1).
        ps.hasSpeedParameter = !speed.empty();
        ps.speedParameter = speed.empty() ? -1 : c.parameterIndex(speed);
        ps.speed = c.states[s].speed;
        const AnimationClip& clip = c.states[s].clip;
        ps.quietLoop = clip.loop && clip.length > 0 && clip.events.empty();
        ps.clipLength = clip.length;
        plan->states.push_back(ps);
    }
    return plan;
}

// The lock is one for all controllers and is held during the build, so build must not call plan()
// itself. The returned pointer is copied before the lock is released.
std::shared_ptr<const AnimatorPlan> AnimatorController::plan() const {
    // Controllers are shared between worlds; the plan is made once, under a lock.
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (!plan_.plan) plan_.plan = AnimatorPlan::build(*this);
    return plan_.plan;
}

}  // namespace engine
