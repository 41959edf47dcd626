#pragma once
// Plays the states of an AnimatorController on one model and fires the clips' events.
//
// Timing: every animator of a world advances once per frame in the AfterUpdate phase (after the
// behaviours' updates, routines and named calls), in the order the animators were first
// activated, by the frame's game time x speed() x the state's speed (x its speed parameter).
// A state begun during a frame (play(), or a transition) starts advancing with the next frame,
// so an event at t seconds of a clip fires t / speed game seconds after the state began, the
// same clock a routine waiting those seconds uses.
//
// Events fire for every key passed in (previous time, new time], in time order, across loop
// wraps too (once per loop); the first step of a state also includes its start point, so an
// event at 0 fires when a state is played from its start. A non-looping clip stops at its end.
// Each event calls the method by name on the object's behaviours (GameObject::sendMessage);
// when an event plays another state, or switches the object off, the rest of the step is
// dropped.
//
// Transitions are tested once per frame, before the state advances; the first one that applies
// wins. A state's own any-state transition does not restart it.
//
// Switching the object off rewinds the animator: the default state from its start and the
// parameters back to their defaults, so a pooled model comes back as new. Parameters set while
// the object is off are kept.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimatorSystem;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Parameters. Setting a name the controller does not declare adds it (so code can drive an
    // animator before its data is final); a value of the wrong type is refused with a warning.
    void setFloat(const std::string& name, float value);
    void setInteger(const std::string& name, int value);
    void setBool(const std::string& name, bool value);
    float getFloat(const std::string& name) const;
    int getInteger(const std::string& name) const;
    bool getBool(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // Plays a state from a normalised time (0 = start, 1 = end of the clip). An unknown state is
    // refused with a warning and the current one keeps playing.
    void play(const std::string& state, float normalizedTime = 0);
    bool hasState(const std::string& state) const;

    // Overall speed multiplier (1 by default); 0 or below holds the animation.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    const std::string& currentStateName() const;
    // Time in the current state divided by its clip length; the integer part counts the loops of
    // a looping clip, a non-looping clip ends at 1.
    float normalizedTime() const;
    float currentClipLength() const;
    // Speed at which the current state plays now (animator x state x speed parameter).
    float currentSpeed() const;
    // True once a non-looping clip has reached its end.
    bool finished() const { return finished_; }

    // One frame of animation; called by the AnimatorSystem.
    void advance(float gameSeconds, uint64_t frame);

    void describe(nlohmann::json& out) const override;

protected:
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onRemoved() override;

private:
    friend class AnimatorSystem;

    // A parameter's value. The controller's parameters come first, in its order, and take their
    // names from it; parameters code added after them keep theirs in extraNames_.
    struct Value {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void resetParameters();
    void enterState(int index, float normalizedTime);
    const std::string& nameOf(size_t value) const;
    int indexOf(const std::string& name) const;
    Value* find(const std::string& name);
    const Value* find(const std::string& name) const;
    Value* findForWrite(const std::string& name, AnimatorParameterType type);
    bool conditionHolds(const TransitionCondition& c, const Value* v) const;
    bool planConditionHolds(const AnimatorPlan::Condition& c) const;
    void applyTransitions();
    void step(double delta);

    // What every frame reads comes first.
    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const AnimatorPlan> plan_;
    std::vector<Value> values_;
    int state_ = -1;
    float speed_ = 1;
    double time_ = 0;          // seconds into the current state (loops included)
    uint64_t beganFrame_ = 0;  // frame in which the current state began
    uint64_t generation_ = 0;  // changes whenever a state begins
    bool includeStart_ = true;  // the next step also fires events at exactly time_
    bool finished_ = false;
    // The transitions without an exit time were all found not to apply, and neither the state nor
    // a parameter changed since: their answer is the same, so only those with an exit time (whose
    // answer moves with the clip) are tested again.
    bool settled_ = false;
    bool beganThisFrameValid_ = false;
    bool enabled_ = true;
    AnimatorSystem* system_ = nullptr;  // set once the animator joined its world's system
    uint32_t systemSlot_ = 0;
    size_t declared_ = 0;                  // the controller's parameter count
    std::vector<std::string> extraNames_;  // names of values_ past the controller's parameters
};

// Makes "Animator" usable in templates: { "type": "Animator", "controller": "<path>" or {...},
// "speed": 1, "state": "<state to start in>" }. Call once at start-up.
void registerAnimatorComponent();

}  // namespace engine
