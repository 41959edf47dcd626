/*
 * Tests how an animator plays states, fires clip events, keeps parameters and follows transitions,
 * and how its controller is read from JSON. Most tests share a fixture with one model that carries
 * an animator and a probe; the animator calls the probe's bound methods by name, and the probe
 * records the game time of each call. Frames last 1/60 s, so the expected frame counts follow from
 * clip time divided by speed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/resources/Resources.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records every animation event it receives, with the game time it arrived at.
class EventProbe : public Behaviour {
public:
    struct Hit {
        std::string method;
        double time;
    };
    std::vector<Hit> hits;
    // Called after the hit is recorded and while the event is still being handled, so a test can
    // change the animator in the middle of a step.
    std::function<void(const std::string&)> onHit;

    void listen(const std::string& method) {
        // The name is captured by value because the binding outlives the listen call.
        bindMethod(method, [this, method] {
            hits.push_back({method, world().time().time});
            if (onHit) onHit(method);
        });
    }
    int count(const std::string& method) const {
        int n = 0;
        for (auto& h : hits) n += h.method == method;
        return n;
    }
};

// Builds a state whose clip has the same name. An empty speedParameter means that no parameter
// scales the state's speed.
AnimatorStateData state(const std::string& name, float length, bool loop, std::vector<AnimationEvent> events = {},
                        const std::string& speedParameter = "") {
    AnimatorStateData s;
    s.name = name;
    s.clip.name = name;
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.events = std::move(events);
    s.speedParameter = speedParameter;
    return s;
}

std::shared_ptr<const AnimatorController> heroController() {
    auto c = std::make_shared<AnimatorController>();
    c->addInt("AnimatorState").addFloat("AttackSpeed", 1).addBool("Open");
    c->addState(state("Idle", 1, true));
    // The events are listed latest first, yet the tests expect them to fire in order of time.
    c->addState(state("Attack", 1, false, {{0.6f, "Late"}, {0.4f, "Hit"}, {0.2f, "Early"}}, "AttackSpeed"));
    c->addState(state("Spin", 0.1f, true, {{0.05f, "Tick"}}));
    c->finish();
    return c;
}

// The members are initialised in the order they are declared, and each initialiser uses an earlier
// one, so world has to stay before model, and model before probe and animator.
struct AnimatorFixture : ::testing::Test {
    TestWorld world;
    GameObject* model = world->createObject("Model");
    EventProbe* probe = model->addComponent<EventProbe>();
    Animator* animator = model->addComponent<Animator>(heroController());
    void SetUp() override {
        for (const char* m : {"Hit", "Early", "Late", "Tick"}) probe->listen(m);
    }
};

}  // namespace

// The hit lands at the clip's event: 0.4 s into a 1 s clip at speed 2 is 0.2 s of game time,
// whether the speed comes from the animator or from the state's speed parameter, and whether the
// state is played between frames or from a behaviour's update (as an attack cycle does).
TEST_F(AnimatorFixture, EventFiresAtClipTimeDividedBySpeed) {
    struct Starter : Behaviour {
        std::function<void()> once;
        void update() override {
            // The exchange empties the slot before the call, so the function runs in one update
            // only.
            if (once) std::exchange(once, nullptr)();
        }
    };
    auto* starter = model->addComponent<Starter>();
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        bool viaParameter = variant == 1;
        // Variant 1 takes its speed from the parameter, the others from the animator. Both values
        // are set each time, so their product is 2 and nothing is left over from the variant
        // before.
        animator->setSpeed(viaParameter ? 1.0f : 2.0f);
        animator->setFloat("AttackSpeed", viaParameter ? 2.0f : 1.0f);
        probe->hits.clear();
        double start = world->time().time;
        if (variant == 2) {
            starter->once = [&] {
                // Taken again inside the update, since the game time has moved on by then. The hit
                // is still due 12 frames after this one: the frame that plays the state does not
                // advance it.
                start = world->time().time;
                animator->play("Attack");
            };
            world.frames(1);
        } else {
            animator->play("Attack");
        }
        world.frames(11);  // 0.183 s
        // 11 frames at speed 2 bring the clip to about 0.367 s, short of the event at 0.4 s.
        EXPECT_EQ(probe->count("Hit"), 0);
        world.frames(1);   // 0.2 s
        // ASSERT, because back() below needs at least one hit.
        ASSERT_EQ(probe->count("Hit"), 1);
        EXPECT_NEAR(probe->hits.back().time - start, 0.2, 1e-6);
        EXPECT_EQ(probe->count("Early"), 1);
    }
}

TEST_F(AnimatorFixture, PlayingFromNormalisedTimeSkipsEarlierEventsAndStopsAtTheEnd) {
    // Starts 0.5 s into the 1 s clip, beyond Early and Hit. Late, at 0.6 s, is then 0.1 s away.
    animator->play("Attack", 0.5f);
    // Two seconds, far more than the half second left, so the one-shot clip has to stop and hold
    // at its end.
    world.frames(120);
    EXPECT_EQ(probe->count("Early"), 0);
    EXPECT_EQ(probe->count("Hit"), 0);
    ASSERT_EQ(probe->count("Late"), 1);
    EXPECT_NEAR(probe->hits[0].time, 0.1, 1e-6);
    EXPECT_TRUE(animator->finished());
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
    EXPECT_EQ(animator->currentStateName(), "Attack");
}

// A 0.1 s looping clip passes its event three times in one 0.3 s frame, once per loop.
TEST_F(AnimatorFixture, LoopWrapFiresOncePerLoopEvenWithinOneFrame) {
    animator->play("Spin");
    // The event at 0.05 s comes round at 0.05, 0.15 and 0.25 s.
    world->step(0.3);
    EXPECT_EQ(probe->count("Tick"), 3);
    world.frames(6);  // 0.4 s in: the event at 0.35 s
    EXPECT_EQ(probe->count("Tick"), 4);
    // Normalised time goes on counting over the loops: 0.4 s of a 0.1 s clip is 4, not 0.
    EXPECT_NEAR(animator->normalizedTime(), 4.0f, 1e-3);
}

TEST_F(AnimatorFixture, AnEventThatPlaysAnotherStateEndsTheStepOfTheOldOne) {
    probe->onHit = [&](const std::string& m) {
        if (m == "Early") animator->play("Idle");
    };
    animator->setSpeed(2);
    animator->play("Attack");
    world->step(0.3);  // 0.6 s of the clip: passes Early, Hit and Late in one frame
    EXPECT_EQ(probe->count("Early"), 1);
    // Hit and Late lie within the same step, but they belong to a state that Early's handler has
    // already left.
    EXPECT_EQ(probe->count("Hit"), 0);
    EXPECT_EQ(probe->count("Late"), 0);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, ParametersAreTypedAndSwitchingOffRewinds) {
    animator->setInteger("AnimatorState", 4);
    animator->setBool("Open", true);
    // The refused call must leave the integer 4 in place, neither replacing it nor rounding 2.5
    // into it.
    animator->setFloat("AnimatorState", 2.5f);  // wrong type: refused
    animator->setInteger("Extra", 7);            // not in the data: added
    EXPECT_EQ(animator->getInteger("AnimatorState"), 4);
    EXPECT_TRUE(animator->getBool("Open"));
    EXPECT_EQ(animator->getInteger("Extra"), 7);
    EXPECT_FLOAT_EQ(animator->getFloat("Missing"), 0.0f);

    animator->play("Attack");
    world.frames(3);
    // Switching off returns the animator to its default state, puts declared parameters back to
    // their defaults and drops those added at run time.
    model->setActive(false);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(animator->getInteger("AnimatorState"), 0);
    EXPECT_FALSE(animator->getBool("Open"));
    EXPECT_FALSE(animator->hasParameter("Extra"));

    animator->play("Attack");  // an inactive animator keeps what it is told but does not advance
    // Long enough to reach the event at 0.4 s if the animator were advancing.
    world.frames(60);
    EXPECT_EQ(probe->count("Hit"), 0);
    model->setActive(true);
    // The clip starts from 0 at speed 1, so Hit is due after 24 frames; 25 leave one to spare.
    world.frames(25);
    EXPECT_EQ(probe->count("Hit"), 1);
}

TEST(AnimatorTransitions, ParameterConditionsAndExitTimeChooseTheState) {
    TestWorld world;
    auto c = std::make_shared<AnimatorController>();
    c->addInt("MonsterState").addBool("Open");
    c->addState(state("Idle", 1, true)).addState(state("Walk", 1, true)).addState(state("Skill", 0.5f, false));
    c->addState(state("Opened", 1, false));
    // An empty source means any state. The fields are source, target, conditions, exit time and
    // offset.
    AnimatorTransition toWalk{"", "Walk", {{"MonsterState", ConditionMode::Equals, 1}}, {}, 0};
    AnimatorTransition toSkill{"", "Skill", {{"MonsterState", ConditionMode::Greater, 3}}, {}, 0};
    AnimatorTransition skillDone{"Skill", "Idle", {}, 1.0f, 0};
    AnimatorTransition open{"Idle", "Opened", {{"Open", ConditionMode::True, 0}}, {}, 0};
    c->addTransition(toWalk).addTransition(toSkill).addTransition(skillDone).addTransition(open);
    ASSERT_EQ(c->validate(), "");
    GameObject* o = world->createObject("Monster");
    auto* a = o->addComponent<Animator>(c);

    a->setInteger("MonsterState", 1);
    world.frames(1);
    EXPECT_EQ(a->currentStateName(), "Walk");
    // The condition still holds in each of these frames. If it restarted Walk, the time would stay
    // near 0 instead of reaching 0.5.
    world.frames(30);  // the any-state transition does not restart the state it leads to
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-3);

    a->setInteger("MonsterState", 4);
    world.frames(1);
    EXPECT_EQ(a->currentStateName(), "Skill");
    // At 4 the any-state transition would lead from Idle straight back into Skill, so the value is
    // cleared before the clip ends.
    a->setInteger("MonsterState", 0);
    world.frames(31);  // 0.5 s clip, then the exit-time transition
    EXPECT_EQ(a->currentStateName(), "Idle");

    // This transition starts from Idle alone, so it relies on the step above having ended there.
    a->setBool("Open", true);
    world.frames(1);
    EXPECT_EQ(a->currentStateName(), "Opened");
}

TEST(AnimatorData, ControllerFromTemplateFromFileAndBadDataRefused) {
    TestWorld world;
    // Comes before the template is built, since the template names the component just by its type,
    // "Animator".
    registerAnimatorComponent();
    // nlohmann reads a braced list as an object when each of its items is a pair that begins with
    // a string, and otherwise as an array. The extra braces around the parameter, the states and
    // the event are what make those lists arrays. The default state is the second one, so starting
    // in Idle shows that the defaultState entry is used.
    nlohmann::json inlineController = {
        {"parameters", {{{"name", "AttackSpeed"}, {"type", "float"}, {"default", 1}}}},
        {"defaultState", "Idle"},
        {"states",
         {{{"name", "Attack_State4"},
           {"speedParameter", "AttackSpeed"},
           {"clip", {{"length", 0.933}, {"events", {{{"time", 0.5}, {"method", "Attack_Base"}}}}}}},
          {{"name", "Idle"}, {"clip", {{"length", 1}, {"loop", true}}}}}}};
    nlohmann::json node = {{"name", "Hero"}, {"components", {{{"type", "Animator"}, {"controller", inlineController}}}}};
    GameObject* hero = world->adopt(Resources::buildFromJson(*world, node, "Hero"));
    auto* a = hero->getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controller(), nullptr);
    EXPECT_EQ(a->currentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a->getFloat("AttackSpeed"), 1.0f);
    a->play("Attack_State4");
    EXPECT_FLOAT_EQ(a->currentClipLength(), 0.933f);

    // The same controller as a data file.
    std::string previous = Resources::dataRoot();
    std::string dir = testing_support::makeTempDir("anim-data");
    std::filesystem::create_directories(dir + "/Animators");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before load reads it.
    std::ofstream(dir + "/Animators/Hero.json") << inlineController.dump();
    Resources::setDataRoot(dir);
    // Keeps a controller cached earlier from being returned in place of the new file.
    AnimatorController::clearCache();
    auto loaded = AnimatorController::load("Animators/Hero");
    EXPECT_EQ(AnimatorController::load("Animators/Missing"), nullptr);
    // The root is restored and the directory removed before the ASSERT below, which would
    // otherwise leave the test early with the data root still changed for later tests.
    Resources::setDataRoot(previous);
    std::filesystem::remove_all(dir);
    ASSERT_NE(loaded, nullptr);
    // States keep the order of the file, so the index is 0 although Idle is the default.
    EXPECT_EQ(loaded->stateIndex("Attack_State4"), 0);

    struct Bad {
        const char* what;
        const char* data;
        const char* message;
    };
    const Bad cases[] = {
        {"event outside clip", R"({"states": [{"name": "A", "clip": {"length": 1, "events": [{"time": 2, "method": "M"}]}}]})", "outside"},
        {"unknown target", R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "unknown state"},
        {"bool tested as int", R"({"parameters": [{"name": "P", "type": "bool"}], "states": [{"name": "A"}],
                                  "transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "equals"}]}]})", "does not fit"},
        {"wrong value type", R"({"states": [{"name": 3}]})", "malformed"},
        {"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {"not an object", R"([1, 2])", "JSON object"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::string error;
        // Each text is well-formed JSON, so parse succeeds and the refusal comes from fromJson: a
        // null controller and a reason in error, of which just a fragment is compared.
        EXPECT_EQ(AnimatorController::fromJson(nlohmann::json::parse(bad.data), "bad", error), nullptr);
        EXPECT_NE(error.find(bad.message), std::string::npos) << error;
    }
}
