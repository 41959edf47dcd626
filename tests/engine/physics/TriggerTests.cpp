// Trigger events: enter / stay / exit on both objects, once per fixed step, and the rules for
// colliders that are switched off, deactivated or moved away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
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

// The model's view of one step: every pair (sorted, i < j) touching before it or after it, once,
// in order, with whether it touched before and whether it touches now.
template <class Fn>
void ForEachTouchChange(const std::vector<std::pair<size_t, size_t>>& before,
                        const std::vector<std::pair<size_t, size_t>>& now, Fn fn) {
    std::vector<std::pair<size_t, size_t>> all = before;
    all.insert(all.end(), now.begin(), now.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    for (auto [i, j] : all)
        fn(i, j, std::binary_search(before.begin(), before.end(), std::make_pair(i, j)),
           std::binary_search(now.begin(), now.end(), std::make_pair(i, j)));
}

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

// A pile like the one at the castle gate: crowds on layers that ignore themselves (monsters,
// shots), solids among them, and triggers on a layer that meets itself, all in one spot. The
// events must come pair by pair in creation order, (older, newer), enters, stays and exits
// merged in that order, exactly as a test of every pair would list them.
TEST_F(TriggerField, APileOnLayersThatIgnoreThemselvesSendsEventsInCreationOrder) {
    LayerTable& layers = physics.layers();
    constexpr int kMonster = 12, kShot = 13, kHero = 11, kDefault = 0;
    layers.setCollision(kMonster, kMonster, false);
    layers.setCollision(kShot, kShot, false);
    layers.setCollision(kHero, kHero, false);
    layers.setCollision(kHero, kMonster, false);
    struct Thing {
        GameObject* object;
        int layer;
        bool trigger;
    };
    std::vector<Thing> things;
    const int layerOf[] = {kMonster, kShot, kMonster, kHero, kShot, kDefault, kMonster, kShot};
    for (int i = 0; i < 48; ++i) {
        const int layer = layerOf[i % 8];
        const bool trigger = layer != kHero && !(layer == kDefault && i % 16 == 5);
        char name[8];
        std::snprintf(name, sizeof name, "N%02d", i);
        // Rings around the gate, so some pairs touch and some do not.
        const float angle = 0.7f * static_cast<float>(i), reach = 0.1f * static_cast<float>(i % 7);
        things.push_back({actor(name, {reach * std::cos(angle), 0, reach * std::sin(angle)}, trigger, layer, 0.2f),
                          layer, trigger});
    }
    auto touching = [&] {
        std::vector<std::pair<size_t, size_t>> out;
        for (size_t i = 0; i < things.size(); ++i)
            for (size_t j = i + 1; j < things.size(); ++j) {
                const Thing& a = things[i];
                const Thing& b = things[j];
                if (!a.object->activeInHierarchy() || !b.object->activeInHierarchy()) continue;
                if (!(a.trigger || b.trigger) || !layers.collide(a.layer, b.layer)) continue;
                if (shapesOverlap(a.object->getComponent<Collider>()->worldShape(),
                                  b.object->getComponent<Collider>()->worldShape()))
                    out.emplace_back(i, j);
            }
        return out;
    };
    auto expected = [&](const std::vector<std::pair<size_t, size_t>>& before,
                        const std::vector<std::pair<size_t, size_t>>& now) {
        Log out;
        ForEachTouchChange(before, now, [&](size_t i, size_t j, bool was, bool is) {
            const char* kind = was && is ? "stay " : (is ? "enter " : "exit ");
            const std::string a = things[i].object->name(), b = things[j].object->name();
            out.push_back(kind + a + "<-" + b);
            out.push_back(kind + b + "<-" + a);
        });
        return out;
    };
    std::vector<std::pair<size_t, size_t>> before;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        fixedSteps(1);
        const auto now = touching();
        EXPECT_GT(now.size(), 40u);
        EXPECT_EQ(take(), expected(before, now));
        before = now;
        // A few leave the pile and a few come back into it.
        for (size_t i = static_cast<size_t>(round); i < things.size(); i += 5) {
            GameObject* o = things[i].object;
            o->setPosition(o->position().x > 50 ? Vector3{0.05f * static_cast<float>(i % 3), 0, 0}
                                                : o->position() + Vector3{100, 0, 0});
        }
    }
}

namespace {

// Behaviours that hear some trigger events and keep the empty default for the rest; each logs
// "kind Object.label<-Other".
struct Hearing : Behaviour {
    Log* log = nullptr;
    std::string label;
    virtual uint8_t hears() const = 0;
    void note(const char* kind, Collider& other) {
        log->push_back(std::string(kind) + " " + name() + "." + label + "<-" + other.name());
    }
};
struct HearsAll : Hearing {
    uint8_t hears() const override { return 7; }
    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
};
struct HearsEnter : Hearing {
    uint8_t hears() const override { return 1; }
    void onTriggerEnter(Collider& o) override { note("enter", o); }
};
struct HearsStay : Hearing {
    uint8_t hears() const override { return 2; }
    void onTriggerStay(Collider& o) override { note("stay", o); }
};
struct HearsExit : Hearing {
    uint8_t hears() const override { return 4; }
    void onTriggerExit(Collider& o) override { note("exit", o); }
};
struct HearsNothing : Hearing {
    uint8_t hears() const override { return 0; }
};

}  // namespace

// Objects whose behaviours hear only some events, and which gain, lose and swap behaviours and
// switch them off between steps: every behaviour must hear exactly the events it has a handler
// for, in component order, from the step after it joined, and never after it went.
TEST_F(TriggerField, BehavioursThatComeGoAndHearOnlySomeEventsGetExactlyTheirs) {
    std::vector<GameObject*> objects;
    int made = 0;
    auto add = [&](GameObject* o, int kind) -> Hearing* {
        Hearing* h = nullptr;
        switch (kind % 5) {
            case 0: h = o->addComponent<HearsAll>(); break;
            case 1: h = o->addComponent<HearsEnter>(); break;
            case 2: h = o->addComponent<HearsStay>(); break;
            case 3: h = o->addComponent<HearsExit>(); break;
            default: h = o->addComponent<HearsNothing>(); break;
        }
        h->log = &log;
        h->label = "b" + std::to_string(made++);
        return h;
    };
    for (int i = 0; i < 10; ++i) {
        GameObject* o = w->createObject("O" + std::to_string(i));
        o->setPosition({0.3f * static_cast<float>(i % 4), 0, 0.3f * static_cast<float>(i / 4)});
        o->addComponent<SphereCollider>(0.35f)->setTrigger(i % 3 != 0);
        // Some objects start with nobody listening at all, some with one of each.
        if (i % 4 != 1)
            for (int k = 0; k < 1 + i % 3; ++k) add(o, i + 2 * k);
        else
            add(o, 4);
        objects.push_back(o);
    }
    auto touching = [&] {
        std::vector<std::pair<size_t, size_t>> out;
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j) {
                const Collider* a = objects[i]->getComponent<Collider>();
                const Collider* b = objects[j]->getComponent<Collider>();
                if (!objects[i]->activeInHierarchy() || !objects[j]->activeInHierarchy()) continue;
                if ((a->isTrigger() || b->isTrigger()) && shapesOverlap(a->worldShape(), b->worldShape()))
                    out.emplace_back(i, j);
            }
        return out;
    };
    auto heard = [&](const char* kind, uint8_t bit, size_t self, size_t other, Log& out) {
        for (const auto& c : objects[self]->components()) {
            auto* h = dynamic_cast<Hearing*>(c.get());
            if (h && h->alive() && h->enabled() && (h->hears() & bit))
                out.push_back(std::string(kind) + " " + objects[self]->name() + "." + h->label + "<-" +
                              objects[other]->name());
        }
    };
    std::vector<std::pair<size_t, size_t>> before;
    auto expect = [&] {
        const auto now = touching();
        Log out;
        ForEachTouchChange(before, now, [&](size_t i, size_t j, bool was, bool is) {
            const char* kind = was && is ? "stay" : (is ? "enter" : "exit");
            const uint8_t bit = was && is ? 2 : (is ? 1 : 4);
            heard(kind, bit, i, j, out);
            heard(kind, bit, j, i, out);
        });
        before = now;
        return out;
    };
    auto hearing = [](GameObject* o, size_t k) {
        size_t seen = 0;
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<Hearing*>(c.get()); h && seen++ == k) return h;
        return static_cast<Hearing*>(nullptr);
    };
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        fixedSteps(1);
        const Log want = expect();
        EXPECT_GT(want.size(), 10u);
        EXPECT_EQ(take(), want);
        GameObject* o = objects[static_cast<size_t>(round) % objects.size()];
        GameObject* deaf = objects[static_cast<size_t>(4 * (round % 2) + 1)];  // nobody listened on it
        switch (round % 4) {
            case 0:  // a listener joins an object whose behaviours heard nothing so far
                add(deaf, round % 2 == 0 ? 2 : 0);
                break;
            case 1:  // one goes and another of another kind comes in the same frame: same count
                if (Hearing* h = hearing(o, 0)) w->destroy(h);
                add(o, round + 1);
                break;
            case 2:  // switched off, and one more on another object
                if (Hearing* h = hearing(o, 0)) h->setEnabled(false);
                add(objects[(static_cast<size_t>(round) + 3) % objects.size()], round);
                break;
            default:  // some move away and some come back; the switched-off ones come back on
                for (size_t i = 0; i < objects.size(); i += 3)
                    objects[i]->setPosition(objects[i]->position() + Vector3{round % 8 == 3 ? 50.0f : -50.0f, 0, 0});
                for (GameObject* x : objects)
                    for (const auto& c : x->components())
                        if (auto* h = dynamic_cast<Hearing*>(c.get())) h->setEnabled(true);
                break;
        }
    }
}
