#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "engine/anim/Animator.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

AnimatorStateData clipState(const std::string& name, float length, bool loop, std::vector<AnimationEvent> events = {},
                            const std::string& speedParameter = "") {
    AnimatorStateData s;
    s.name = s.clip.name = name;
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.events = std::move(events);
    s.speedParameter = speedParameter;
    return s;
}

AnimatorTransition link(const std::string& from, const std::string& to, std::vector<TransitionCondition> conditions,
                        std::optional<float> exitTime = {}, float offset = 0) {
    return {from, to, std::move(conditions), exitTime, offset};
}

// Any-state and own transitions interleaved so that several apply at once and only their order
// decides; pulses set by the clips' events; exit times on looping, one-shot and empty clips; a
// parameter the data does not declare; modes a type never meets; unknown states.
std::shared_ptr<const AnimatorController> choiceController() {
    auto c = std::make_shared<AnimatorController>();
    c->addInt("Mode").addFloat("Blend").addBool("Flag").addBool("Pulse").addFloat("Pace", 1);
    c->addState(clipState("Idle", 1, true));
    c->addState(clipState("Walk", 0.5f, true, {{0.25f, "SetPulse"}}));
    c->addState(clipState("Attack", 0.4f, false, {{0.2f, "FlipFlag"}}, "Pace"));
    c->addState(clipState("Skill", 0.3f, false));
    c->addState(clipState("Hold", 0.2f, true));
    c->addState(clipState("Blink", 0, false));
    using M = ConditionMode;
    c->addTransition(link("", "Idle", {{"Mode", M::Equals, 0}, {"Flag", M::False, 0}}));
    c->addTransition(link("Walk", "Attack", {{"Pulse", M::True, 0}}));
    c->addTransition(link("", "Walk", {{"Mode", M::Equals, 1}}));
    c->addTransition(link("Attack", "Skill", {}, 0.75f));
    c->addTransition(link("", "Skill", {{"Blend", M::Greater, 0.5f}, {"Mode", M::NotEqual, 3}}));
    c->addTransition(link("Skill", "Idle", {{"Flag", M::True, 0}}, 1.0f));
    c->addTransition(link("Skill", "Hold", {}, 1.0f, 0.5f));
    c->addTransition(link("", "Hold", {{"Mode", M::Equals, 3}, {"Blend", M::Less, 0.25f}}));
    c->addTransition(link("Hold", "Blink", {{"Extra", M::Equals, 2}}));
    c->addTransition(link("Blink", "Walk", {}, 1.0f, 0.25f));
    c->addTransition(link("Idle", "Attack", {{"Mode", M::NotEqual, 1}}, 1.5f));
    c->addTransition(link("", "Attack", {{"Flag", M::Equals, 0}}));      // a bool never equals
    c->addTransition(link("Nowhere", "Idle", {}));                       // its source never plays
    c->addTransition(link("", "Missing", {}));                           // leads nowhere
    c->addTransition(link("Hold", "Attack", {{"Mode", M::Greater, 3.5f}, {"Pace", M::Less, 0.8f}}, {}, 0.5f));
    c->finish();
    return c;
}

// Sets the pulse from the walk's event and flips the flag from the attack's; a pulse is used up a
// few frames later, the way a game clears a one-shot signal.
class Signals : public Behaviour {
public:
    Animator* animator = nullptr;
    std::mt19937* rng = nullptr;
    void awake() override {
        bindMethod("SetPulse", [this] { animator->setBool("Pulse", true); });
        bindMethod("FlipFlag", [this] { animator->setBool("Flag", !animator->getBool("Flag")); });
    }
    void update() override {
        if (!rng) return;
        const unsigned roll = (*rng)() % 16;
        if (roll < 3) animator->setBool("Pulse", false);
        else if (roll == 3) animator->setInteger("Mode", animator->getInteger("Mode"));  // same value again
        else if (roll == 4) animator->setInteger("Mode", static_cast<int>((*rng)() % 5));
    }
};

// What the old rule chose: every transition of the controller in its order, the first that applies.
int oldRuleChoice(const AnimatorController& c, const Animator& a) {
    const int state = c.stateIndex(a.currentStateName());
    for (const auto& t : c.transitions) {
        const int to = c.stateIndex(t.to);
        if (to < 0) continue;
        if (t.from.empty() ? to == state : c.stateIndex(t.from) != state) continue;
        if (t.exitTime && a.normalizedTime() + 1e-6 < *t.exitTime) continue;
        bool all = true;
        for (const auto& cond : t.conditions) {
            if (!a.hasParameter(cond.parameter)) {
                all = false;
                break;
            }
            const int p = c.parameterIndex(cond.parameter);
            // Only "Extra" is undeclared, and code gives it an int.
            const AnimatorParameterType type = p >= 0 ? c.parameters[p].type : AnimatorParameterType::Int;
            bool holds = false;
            switch (type) {
                case AnimatorParameterType::Bool: {
                    const bool v = a.getBool(cond.parameter);
                    holds = cond.mode == ConditionMode::True ? v : cond.mode == ConditionMode::False ? !v : false;
                    break;
                }
                case AnimatorParameterType::Int: {
                    const int v = a.getInteger(cond.parameter);
                    const int whole = static_cast<int>(std::lround(cond.value));
                    holds = cond.mode == ConditionMode::Equals     ? v == whole
                            : cond.mode == ConditionMode::NotEqual ? v != whole
                            : cond.mode == ConditionMode::Greater  ? static_cast<float>(v) > cond.value
                            : cond.mode == ConditionMode::Less     ? static_cast<float>(v) < cond.value
                                                                   : false;
                    break;
                }
                case AnimatorParameterType::Float: {
                    const float v = a.getFloat(cond.parameter);
                    holds = cond.mode == ConditionMode::Equals     ? v == cond.value
                            : cond.mode == ConditionMode::NotEqual ? v != cond.value
                            : cond.mode == ConditionMode::Greater  ? v > cond.value
                            : cond.mode == ConditionMode::Less     ? v < cond.value
                                                                   : false;
                    break;
                }
            }
            if (!holds) {
                all = false;
                break;
            }
        }
        if (all) return static_cast<int>(&t - c.transitions.data());
    }
    return -1;
}

// The clock of one animator as the old code kept it: seconds into the state, in doubles.
struct Clock {
    double time = 0;
    bool finished = false;

    void enter(const AnimationClip& clip, float normalizedTime) {
        finished = false;
        double nt = std::max(0.0f, normalizedTime);
        if (!clip.loop) nt = std::min(nt, 1.0);
        time = nt * clip.length;
    }
    void step(const AnimationClip& clip, double delta) {
        if (finished) return;
        if (clip.length <= 0) {
            time = 0;
            finished = true;
        } else if (!clip.loop) {
            time = std::min(time + delta, static_cast<double>(clip.length));
            if (time >= clip.length - 1e-6) {
                time = clip.length;
                finished = true;
            }
        } else {
            time += delta;
        }
    }
    float normalized(const AnimationClip& clip) const {
        if (clip.length <= 0) return finished ? 1.0f : 0.0f;
        return static_cast<float>(time / clip.length);
    }
};

struct Actor {
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    Clock clock;
    float speed = 1;
    // Taken just before the animators' pass.
    bool active = false;
    int state = -1;
    int choice = -1;
    float pace = 1;
};

}  // namespace

// Several animators share one controller. Every frame, what each one's animator chose to play is
// held against the old rule (all transitions in order) on the state and parameters the animator
// had just before its pass, and its clip time against the old clock. Parameters change from the
// test between frames, from a behaviour's update, and from the clips' own events; animators are
// played, sped up, switched off and on, destroyed and added while the others go on.
TEST(AnimatorChoice, EveryFrameTheFirstTransitionOfTheOldRuleWins) {
    TestWorld world;
    const auto controller = choiceController();
    const AnimatorController& c = *controller;
    std::vector<Actor> actors;
    std::mt19937 rng(1234);

    // Registered before the first animator joins, so it runs just before the animators' pass.
    world->addHook(World::Phase::AfterUpdate, [&] {
        for (Actor& a : actors) {
            a.active = a.animator->alive() && a.object->activeInHierarchy();
            a.state = c.stateIndex(a.animator->currentStateName());
            a.choice = a.active ? oldRuleChoice(c, *a.animator) : -1;
            a.pace = a.animator->getFloat("Pace");
        }
    });
    auto spawn = [&](int n) {
        Actor a;
        a.object = world->createObject("Actor" + std::to_string(n));
        auto* signals = a.object->addComponent<Signals>();
        a.animator = a.object->addComponent<Animator>(controller);
        signals->animator = a.animator;
        signals->rng = &rng;
        a.clock.enter(c.states[c.defaultStateIndex()].clip, 0);
        actors.push_back(a);
    };
    for (int n = 0; n < 5; ++n) spawn(n);

    int transitions = 0;
    int exitTimeTransitions = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        SCOPED_TRACE(frame);
        for (Actor& a : actors) {
            Animator& anim = *a.animator;
            const unsigned roll = rng() % 64;
            if (roll < 4) {
                anim.setInteger("Mode", static_cast<int>(rng() % 5));
            } else if (roll < 6) {
                const float blends[] = {0, 0.2f, 0.5f, 0.7f, 1};
                anim.setFloat("Blend", blends[rng() % 5]);
            } else if (roll == 6) {
                anim.setInteger("Extra", static_cast<int>(rng() % 3));
            } else if (roll == 7) {
                anim.setFloat("Pace", (rng() % 2) ? 1.0f : 0.5f);
            } else if (roll == 8) {
                anim.setBool("Flag", !anim.getBool("Flag"));
            } else if (roll == 9) {
                a.speed = (rng() % 4) == 0 ? 0.0f : 1.0f + static_cast<float>(rng() % 3) * 0.5f;
                anim.setSpeed(a.speed);
            } else if (roll == 10 && rng() % 3 == 0) {
                const int s = static_cast<int>(rng() % c.states.size());
                const float at = static_cast<float>(rng() % 4) * 0.25f;
                anim.play(c.states[s].name, at);
                a.clock.enter(c.states[s].clip, at);
            } else if (a.object->activeSelf() ? roll == 11 && rng() % 4 == 0 : roll < 16) {
                const bool on = !a.object->activeSelf();
                a.object->setActive(on);
                // Switching off rewinds to the default state.
                if (!on) a.clock.enter(c.states[c.defaultStateIndex()].clip, 0);
            }
        }
        if (frame == 1500) {
            // One goes for good, and a new one joins behind the others.
            world->destroy(actors[1].object);
            actors.erase(actors.begin() + 1);
            spawn(5);
        }

        world.frames(1);

        for (size_t i = 0; i < actors.size(); ++i) {
            Actor& a = actors[i];
            SCOPED_TRACE(a.object->name());
            const Animator& anim = *a.animator;
            if (!a.active) {
                // Switched off: nothing moves.
                ASSERT_EQ(c.stateIndex(anim.currentStateName()), a.state);
            } else if (a.choice >= 0) {
                const AnimatorTransition& t = c.transitions[static_cast<size_t>(a.choice)];
                const int to = c.stateIndex(t.to);
                ASSERT_EQ(anim.currentStateName(), t.to) << "from " << c.states[a.state].name;
                ++transitions;
                if (t.exitTime) ++exitTimeTransitions;
                // A state begun in the pass starts to move with the next frame.
                a.clock.enter(c.states[to].clip, t.offset);
                a.clock.step(c.states[to].clip, 0);
            } else {
                ASSERT_EQ(c.stateIndex(anim.currentStateName()), a.state) << "no transition applied";
                const AnimatorStateData& s = c.states[a.state];
                float speed = a.speed * s.speed;
                if (!s.speedParameter.empty()) speed *= a.pace;
                a.clock.step(s.clip, std::max(0.0, static_cast<double>(world->time().deltaTime) * speed));
            }
            ASSERT_EQ(anim.normalizedTime(), a.clock.normalized(c.states[c.stateIndex(anim.currentStateName())].clip));
        }
    }
    // The run went through the rule's corners, not only its plain paths.
    EXPECT_GT(transitions, 1000);
    EXPECT_GT(exitTimeTransitions, 100);
}
