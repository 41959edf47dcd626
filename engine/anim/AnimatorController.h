#pragma once
// The animation data of one model: its parameters, its states (each playing one clip) and the
// transitions between states. Controllers are shared by every animator of that model and never
// change once built; an Animator holds the playing state and the parameter values.
//
// Data form ("<path>.json" under the data folder, or the "controller" value of an Animator in a
// template):
//   { "defaultState": "Idle",
//     "parameters": [ { "name": "AnimatorState", "type": "int", "default": 0 },
//                     { "name": "AttackSpeed", "type": "float", "default": 1 },
//                     { "name": "Open", "type": "bool" } ],
//     "states": [ { "name": "Idle", "speed": 1, "speedParameter": "IdleSpeed",
//                   "clip": { "name": "idle", "length": 1.0, "loop": true,
//                             "events": [ { "time": 0.4, "method": "Attack_Base" } ] } } ],
//     "transitions": [ { "from": "*", "to": "Idle", "offset": 0,
//                        "conditions": [ { "parameter": "AnimatorState", "mode": "equals", "value": 0 } ] },
//                      { "from": "Attack", "to": "Idle", "exitTime": 1 } ] }
// Condition modes: "equals", "notEqual", "greater", "less" (int and float parameters), "true",
// "false" (bool parameters). "from": "*" (or no "from") is a transition from any state.

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

// A method called by name on the behaviours of the animator's object when the clip reaches `time`.
struct AnimationEvent {
    float time = 0;  // seconds from the start of the clip
    std::string method;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;  // kept sorted by time (stable), see AnimatorController::finish
};

struct AnimatorStateData {
    std::string name;
    AnimationClip clip;
    float speed = 1;
    std::string speedParameter;  // a float parameter that multiplies the speed; empty for none
};

enum class ConditionMode { Equals, NotEqual, Greater, Less, True, False };

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Equals;
    float value = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<TransitionCondition> conditions;  // all must hold
    std::optional<float> exitTime;                // normalised time the source state must have reached
    float offset = 0;                             // normalised time the destination starts from
};

struct AnimatorController;

// A controller's transitions laid out for playing, made once per controller: each state's list
// holds the transitions that can leave it (its own and the any-state ones, in the controller's
// order, an any-state one leading back to the state itself left out), and each condition carries
// the index of its parameter with the test its declared type makes of it.
struct AnimatorPlan {
    enum class Test : uint8_t {
        Never,  // a mode its parameter's type never meets
        BoolTrue, BoolFalse,
        IntEquals, IntNotEqual, IntGreater, IntLess,
        FloatEquals, FloatNotEqual, FloatGreater, FloatLess,
        ByName,  // a parameter the controller does not declare: found by name, tested by its type
    };
    struct Condition {
        Test test = Test::Never;
        int parameter = -1;  // index among the controller's parameters
        int whole = 0;       // the value rounded, for the int equality tests
        float value = 0;
        const TransitionCondition* source = nullptr;
    };
    struct Transition {
        int to = -1;
        float offset = 0;
        bool hasExitTime = false;
        float exitTime = 0;
        uint32_t firstCondition = 0;
        uint32_t conditionCount = 0;
    };
    struct State {
        uint32_t firstTransition = 0;
        uint32_t transitionCount = 0;
        bool anyExitTime = false;  // one of its transitions waits for an exit time
        bool hasSpeedParameter = false;
        int speedParameter = -1;  // index of its speed parameter; -1 none or undeclared
        float speed = 1;
        // A looping clip with a length and no events: a frame only adds to its time.
        bool quietLoop = false;
        float clipLength = 0;
    };
    std::vector<State> states;
    std::vector<Transition> transitions;  // grouped by state, in the order of `states`
    std::vector<Condition> conditions;

    static std::shared_ptr<const AnimatorPlan> build(const AnimatorController& controller);
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state

    // Building in code.
    AnimatorController& addFloat(const std::string& name, float value = 0);
    AnimatorController& addInt(const std::string& name, int value = 0);
    AnimatorController& addBool(const std::string& name, bool value = false);
    AnimatorController& addState(AnimatorStateData state);
    AnimatorController& addTransition(AnimatorTransition transition);

    // Sorts the clips' events; call after building in code and before sharing.
    void finish();
    // Checks names and times; returns a message for the first problem, empty when sound.
    std::string validate() const;

    int stateIndex(const std::string& name) const;
    int parameterIndex(const std::string& name) const;
    int defaultStateIndex() const;

    // Reads the data form above. nullptr, with `error` filled, when it is malformed.
    static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& data, const std::string& name,
                                                             std::string& error);
    // Loads "<path>.json" under the data folder, once per path; nullptr (and an error in the log)
    // when the file is missing or malformed.
    static std::shared_ptr<const AnimatorController> load(const std::string& path);
    static void clearCache();

    // The plan of this controller, made the first time an animator takes it. Building in code
    // (the add methods, finish) drops it; a copy of the controller makes its own.
    std::shared_ptr<const AnimatorPlan> plan() const;

private:
    struct PlanSlot {
        PlanSlot() = default;
        PlanSlot(const PlanSlot&) {}
        PlanSlot& operator=(const PlanSlot&) {
            plan.reset();
            return *this;
        }
        std::shared_ptr<const AnimatorPlan> plan;
    };
    mutable PlanSlot plan_;
};

}  // namespace engine
