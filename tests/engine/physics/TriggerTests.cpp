// Trigger events: enter / stay / exit on both objects, once per fixed step, and the rules for
// colliders that are switched off, deactivated or moved away.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

using Log = std::vector<std::string>;

// Writes "kind self<-other" for every trigger callback of its object.
struct Recorder : Behaviour {
    Log* log = nullptr;
    std::function<void(Collider&)> onEnter;
    void note(const char* kind, Collider& other) {
        log->push_back(std::string(kind) + " " + name() + "<-" + other.name());
    }
    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (onEnter) onEnter(other);
    }
    void onTriggerStay(Collider& other) override { note("stay", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
};

struct TriggerField : ::testing::Test {
    TestWorld w;
    Log log;
    Physics& physics = w->service<Physics>();

    GameObject* actor(const std::string& name, Vector3 at, bool trigger, int layer = 0, float radius = 0.5f) {
        GameObject* o = w->createObject(name);
        o->setPosition(at);
        o->setLayer(layer);
        o->addComponent<SphereCollider>(radius)->setTrigger(trigger);
        o->addComponent<Recorder>()->log = &log;
        return o;
    }
    // One frame of exactly one fixed step (0.02 s at time scale 1).
    void fixedSteps(int n) { w.frames(n, 0.02); }
    Log take() {
        Log out;
        out.swap(log);
        return out;
    }
};

}  // namespace

TEST_F(TriggerField, EnterStayExitReachBothObjectsOncePerFixedStep) {
    GameObject* monster = actor("Monster", {0, 0, 0}, true);
    GameObject* weapon = actor("Weapon", {0.5f, 0, 0}, true);
    actor("FarAway", {10, 0, 0}, true);

    fixedSteps(1);
    EXPECT_EQ(take(), (Log{"enter Monster<-Weapon", "enter Weapon<-Monster"}));
    fixedSteps(2);
    EXPECT_EQ(take(), (Log{"stay Monster<-Weapon", "stay Weapon<-Monster", "stay Monster<-Weapon",
                           "stay Weapon<-Monster"}));

    // Frames shorter than the fixed step send nothing until a step is due.
    w.frames(1, 0.01);
    EXPECT_TRUE(take().empty());

    weapon->setPosition({3, 0, 0});
    fixedSteps(1);
    EXPECT_EQ(take(), (Log{"exit Monster<-Weapon", "exit Weapon<-Monster"}));
    fixedSteps(1);
    EXPECT_TRUE(take().empty());
    EXPECT_NE(monster, nullptr);
}

TEST_F(TriggerField, ATriggerColliderSwitchedOffAndOnInsideAMonsterFiresEnterAgain) {
    actor("Monster", {0, 0, 0}, true, 0);
    GameObject* zone = actor("Zone", {0.2f, 0, 0}, true);
    auto* coll = zone->getComponent<Collider>();
    fixedSteps(2);
    take();

    // Off and on again between two fixed steps (the burning field's pulse).
    coll->setEnabled(false);
    w.frames(1, 0.01);
    coll->setEnabled(true);
    w.frames(1, 0.01);
    EXPECT_EQ(take(), (Log{"enter Monster<-Zone", "enter Zone<-Monster"}));

    // Off for a while: no exit, and a fresh enter when it comes back.
    coll->setEnabled(false);
    fixedSteps(3);
    EXPECT_TRUE(take().empty());
    coll->setEnabled(true);
    fixedSteps(1);
    EXPECT_EQ(take(), (Log{"enter Monster<-Zone", "enter Zone<-Monster"}));
}

TEST_F(TriggerField, LeavingWithoutMovingSendsNoExitWhileMovingAwayDoes) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> leave;
        std::function<void(GameObject*)> comeBack;  // null: the object is gone for good
    };
    std::vector<Case> cases = {
        {"deactivate", [](GameObject* o) { o->setActive(false); }, [](GameObject* o) { o->setActive(true); }},
        {"collider off", [](GameObject* o) { o->getComponent<Collider>()->setEnabled(false); },
         [](GameObject* o) { o->getComponent<Collider>()->setEnabled(true); }},
        {"destroy collider", [this](GameObject* o) { w->destroy(o->getComponent<Collider>()); }, nullptr},
        {"destroy object", [this](GameObject* o) { w->destroy(o); }, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* monster = actor("Monster", {0, 0, 0}, true);
        GameObject* zone = actor("Zone", {0.3f, 0, 0}, true);
        fixedSteps(1);
        take();
        c.leave(zone);
        fixedSteps(2);
        EXPECT_EQ(take(), (Log{}));
        if (c.comeBack) {
            c.comeBack(zone);
            fixedSteps(1);
            EXPECT_EQ(take(), (Log{"enter Monster<-Zone", "enter Zone<-Monster"}));
            // The far move before parking is what produces the exits.
            zone->setPosition({-1000, -1000, -1000});
            fixedSteps(1);
            EXPECT_EQ(take(), (Log{"exit Monster<-Zone", "exit Zone<-Monster"}));
            w->destroy(zone);
        }
        w->destroy(monster);
        fixedSteps(1);
        take();
    }
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(TriggerField, LayerSwitchesAndSolidPairsDecideWhoGetsEvents) {
    LayerTable& layers = physics.layers();
    layers.setName(11, "Character");
    layers.setName(12, "Monster");
    int character = layers.layerOf("Character"), monsterLayer = layers.layerOf("Monster");
    layers.setCollision(character, character, false);
    layers.setCollision(monsterLayer, character, false);

    actor("HeroA", {0, 0, 0}, true, character);
    actor("HeroB", {0.1f, 0, 0}, true, character);
    actor("Monster", {0, 0, 0.2f}, true, monsterLayer);
    actor("WallA", {5, 0, 0}, false);
    actor("WallB", {5.1f, 0, 0}, false);
    fixedSteps(1);
    EXPECT_TRUE(take().empty()) << "switched-off layers and solid pairs give no events";

    layers.setCollision(character, monsterLayer, true);
    fixedSteps(1);
    EXPECT_EQ(take(), (Log{"enter HeroA<-Monster", "enter Monster<-HeroA", "enter HeroB<-Monster",
                           "enter Monster<-HeroB"}));
    layers.setCollision(monsterLayer, character, false);
    fixedSteps(1);
    EXPECT_EQ(take(), (Log{"exit HeroA<-Monster", "exit Monster<-HeroA", "exit HeroB<-Monster",
                           "exit Monster<-HeroB"}));
}

TEST_F(TriggerField, NothingRunsWhileTimeScaleIsZeroAndStaySeesTheStepLength) {
    struct StayClock : Behaviour {
        std::vector<float> deltas;
        void onTriggerStay(Collider&) override { deltas.push_back(world().time().currentDelta()); }
    };
    GameObject* monster = actor("Monster", {0, 0, 0}, true);
    auto* clock = monster->addComponent<StayClock>();
    GameObject* zone = actor("Zone", {5, 0, 0}, true);

    w->time().timeScale = 0;
    zone->setPosition({0, 0, 0});
    w.frames(10);
    EXPECT_TRUE(take().empty());

    w->time().timeScale = 4;
    w->time().fixedDeltaTime = 0.08f;
    w.frames(1, 0.02);  // 0.08 game seconds: one step
    EXPECT_EQ(take(), (Log{"enter Monster<-Zone", "enter Zone<-Monster"}));
    w.frames(1, 0.02);
    ASSERT_EQ(clock->deltas.size(), 1u);
    EXPECT_FLOAT_EQ(clock->deltas[0], 0.08f);
}

TEST_F(TriggerField, CallbacksThatParkOrDestroyObjectsAreSafe) {
    // A monster's enter handler sends the weapon back to the pool at once (a single-hit shot); a
    // second monster destroys itself on contact. Nobody is told about objects that are gone.
    GameObject* m1 = actor("Monster1", {0, 0, 0}, true);
    actor("Shot", {0.2f, 0, 0}, true)->setTag("CharacterWeapon");
    GameObject* m2 = actor("Monster2", {0.4f, 0, 0}, true);
    m1->getComponent<Recorder>()->onEnter = [](Collider& other) {
        if (other.gameObject()->compareTag("CharacterWeapon")) other.gameObject()->setActive(false);
    };
    m2->getComponent<Recorder>()->onEnter = [this, m2](Collider&) { w->destroy(m2); };

    fixedSteps(1);
    EXPECT_EQ(take(), (Log{"enter Monster1<-Shot", "enter Monster1<-Monster2", "enter Monster2<-Monster1"}));
    fixedSteps(1);
    EXPECT_EQ(take(), (Log{}));
}

// A zone that ticks every 0.5 s of game time from a timer kept in its stay handler, the way the
// burning field does, must tick by game time whatever the frame rate and the battle speed.
TEST_F(TriggerField, AStayTimerTicksByGameTimeAtEverySpeedAndFrameRate) {
    struct HalfSecondTick : Behaviour {
        float timer = 0;
        int ticks = 0;
        void onTriggerStay(Collider&) override {
            timer += world().time().deltaTime;
            if (timer >= 0.5f - 1e-4f) {
                timer = 0;
                ++ticks;
            }
        }
    };
    // Five real seconds hold 250 fixed steps at either speed; a tick takes 25 steps of 0.02 s at
    // speed 1 and 13 steps of 0.04 s at speed 2 (the timer starts again from 0).
    struct Case {
        float speed;
        double frame;
        int ticks;
    };
    for (Case c : {Case{1, 1.0 / 60, 10}, Case{1, 1.0 / 20, 10}, Case{2, 1.0 / 60, 19}, Case{2, 1.0 / 20, 19}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " frame " + std::to_string(c.frame));
        GameObject* monster = actor("Monster", {0, 0, 0}, true);
        auto* tick = monster->addComponent<HalfSecondTick>();
        GameObject* zone = actor("Zone", {0, 0, 0}, true);
        w->time().timeScale = c.speed;
        w->time().fixedDeltaTime = 0.02f * c.speed;
        w.frames(1, 0.02);  // the enter step
        tick->ticks = 0;
        tick->timer = 0;
        w.frames(static_cast<int>(std::lround(5.0 / c.frame)), c.frame);
        EXPECT_EQ(tick->ticks, c.ticks);
        w->destroy(monster);
        w->destroy(zone);
        w.frames(1, 0.02);
        take();
    }
}
