#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Runner : Behaviour {
    std::vector<std::string> log;
    int fixedSteps = 0;
    void fixedUpdate() override { ++fixedSteps; }

    Routine waitGame(double s) {
        co_await wait::seconds(s);
        log.push_back("game");
    }
    Routine waitReal(double s) {
        co_await wait::realSeconds(s);
        log.push_back("real");
    }
    Routine inner() {
        log.push_back("inner-begin");
        co_await wait::nextFrame();
        log.push_back("inner-end");
    }
    Routine outer() {
        log.push_back("outer-begin");
        co_await inner();
        log.push_back("outer-end");
    }
    bool flag = false;
    Routine waitFlag() {
        co_await wait::until([this] { return flag; });
        log.push_back("flag");
    }
    // Waits, does its step and starts a fresh copy of itself, like the wave countdown.
    int ticks = 0;
    Routine tick() {
        co_await wait::seconds(1);
        ++ticks;
        startRoutine(tick());
    }
};

}  // namespace

TEST(Time, GameTimeFollowsTheScaleAndFixedStepsStopAtScaleZero) {
    TestWorld w;
    auto* r = w->createObject("R")->addComponent<Runner>();
    w->time().timeScale = 2;
    w.frames(60);  // one real second
    EXPECT_NEAR(w->time().time, 2.0, 1e-9);
    EXPECT_NEAR(w->time().unscaledTime, 1.0, 1e-9);
    EXPECT_EQ(r->fixedSteps, 100);  // 0.02 game seconds a step

    w->time().timeScale = 0;
    w.frames(30);
    EXPECT_EQ(r->fixedSteps, 100);
    EXPECT_NEAR(w->time().time, 2.0, 1e-9);

    // The battle's rule: step = 0.02 x speed keeps 50 steps per real second.
    w->time().timeScale = 4;
    w->time().fixedDeltaTime = 0.08f;
    w.frames(60);
    EXPECT_NEAR(r->fixedSteps, 150, 1);
}

TEST(Routines, WaitOnTheirOwnClock) {
    TestWorld w;
    auto* r = w->createObject("R")->addComponent<Runner>();
    w->time().timeScale = 2;
    r->startRoutine(r->waitGame(2));
    r->startRoutine(r->waitReal(2));
    w.frames(59);
    EXPECT_TRUE(r->log.empty());
    w.frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"game"}));
    w.frames(60);
    EXPECT_EQ(r->log, (std::vector<std::string>{"game", "real"}));
}

TEST(Routines, NestedRoutinesRunToTheirEndAndConditionsAreChecked) {
    TestWorld w;
    auto* r = w->createObject("R")->addComponent<Runner>();
    r->startRoutine(r->outer());
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    w.frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));

    r->log.clear();
    r->startRoutine(r->waitFlag());
    w.frames(5);
    EXPECT_TRUE(r->log.empty());
    r->flag = true;
    w.frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"flag"}));
}

TEST(Routines, StopByHandleAndEndUnrunWhenTheOwnerIsDeactivatedOrDestroyed) {
    TestWorld w;
    GameObject* o = w->createObject("R");
    auto* r = o->addComponent<Runner>();
    RoutineHandle h = r->startRoutine(r->waitGame(0.5));
    EXPECT_TRUE(r->routineRunning(h));
    r->stopRoutine(h);
    EXPECT_FALSE(r->routineRunning(h));

    r->startRoutine(r->waitGame(0.5));
    o->setActive(false);
    o->setActive(true);
    w.frames(60);
    EXPECT_TRUE(r->log.empty());
    EXPECT_EQ(w->routines().count(), 0u);

    r->startRoutine(r->waitGame(0.5));
    w->destroy(o);
    w.frames(60);
    EXPECT_EQ(w->routines().count(), 0u);

    // Starting on an inactive object is refused.
    GameObject* idle = w->createObject("Idle");
    auto* r2 = idle->addComponent<Runner>();
    idle->setActive(false);
    EXPECT_FALSE(r2->startRoutine(r2->waitGame(1)).valid());
}

TEST(Routines, ASelfRestartingRoutineRunsForHoursWithoutGrowth) {
    TestWorld w;
    auto* r = w->createObject("R")->addComponent<Runner>();
    r->startRoutine(r->tick());
    w.frames(60);
    size_t objects = Object::liveCount();
    w.frames(4 * 3600 * 3, 0.25);  // three hours of quarter-second frames
    EXPECT_GE(r->ticks, 10800);
    EXPECT_EQ(w->routines().count(), 1u);
    EXPECT_EQ(Object::liveCount(), objects);
}

namespace {
struct Caller : Behaviour {
    std::vector<std::string> calls;
    Caller() {
        for (const char* n : {"A", "B", "Tick"}) bindMethod(n, [this, n] { calls.push_back(n); });
    }
};
}  // namespace

TEST(NamedCalls, DelayedAndRepeatingCallsFireInDueOrderAndCancelByName) {
    TestWorld w;
    auto* c = w->createObject("C")->addComponent<Caller>();
    c->invoke("B", 0.5f);
    c->invoke("A", 0.25f);
    c->invokeRepeating("Tick", 0.1f, 0.2f);
    EXPECT_TRUE(c->isInvoking("A"));
    EXPECT_FALSE(c->isInvoking("Missing"));
    w.frames(36);  // 0.6 s
    // B and the third tick are both due at 0.5 s; B was scheduled first.
    EXPECT_EQ(c->calls, (std::vector<std::string>{"Tick", "A", "Tick", "B", "Tick"}));
    c->cancelInvoke("Tick");
    EXPECT_FALSE(c->isInvoking("Tick"));
    EXPECT_FALSE(c->isInvoking());
    w.frames(60);
    EXPECT_EQ(c->calls.size(), 5u);
}

TEST(NamedCalls, EndWithTheirOwnersActivationButNotWithTheObjectTheyActOn) {
    TestWorld w;
    GameObject* pooled = w->createObject("Effect");
    auto* effect = pooled->addComponent<Caller>();
    effect->invoke("A", 1);
    pooled->setActive(false);  // parked
    pooled->setActive(true);   // handed out again
    w.frames(90);
    EXPECT_TRUE(effect->calls.empty());

    // A controller's own call about another object keeps running while that object is inactive.
    struct Controller : Behaviour {
        Weak<GameObject> target;
        Controller() {
            bindMethod("Show", [this] {
                if (GameObject* t = target.get()) t->setActive(true);
            });
        }
    };
    auto* ctl = w->createObject("Script")->addComponent<Controller>();
    ctl->target = pooled;
    pooled->setActive(false);
    ctl->invoke("Show", 0.5f);
    w.frames(31);
    EXPECT_TRUE(pooled->activeSelf());
}

TEST(Time, FixedStepsKeepUpWithGameTimeEvenAtHighSpeedAndLongFrames) {
    TestWorld w;
    auto* r = w->createObject("R")->addComponent<Runner>();
    // Speed 4 with the battle's step 0.02 x speed and frames at the stall cap of 1/3 s: each
    // frame holds more than sixteen steps, and none of them may be dropped.
    w->time().timeScale = 4;
    w->time().fixedDeltaTime = 0.08f;
    w.frames(30, 1.0 / 3.0);
    const double gameSeconds = w->time().time;
    EXPECT_NEAR(gameSeconds, 40.0, 1e-6);
    EXPECT_NEAR(r->fixedSteps * 0.08, gameSeconds, 0.08 + 1e-6);
    EXPECT_NEAR(w->time().fixedTime, gameSeconds, 0.08 + 1e-4);
}

namespace {
struct SelfStopper : Behaviour {
    RoutineHandle handle;
    bool frameFreed = false;
    int resumed = 0;
    struct FreedFlag {
        bool* flag;
        ~FreedFlag() { *flag = true; }
    };
    Routine stopsItself() {
        FreedFlag guard{&frameFreed};
        co_await wait::nextFrame();
        stopRoutine(handle);
        co_await wait::seconds(100);
        ++resumed;
    }
};
}  // namespace

TEST(Routines, ARoutineStoppedThroughItsOwnHandleIsFreedWhenItSuspends) {
    TestWorld w;
    GameObject* o = w->createObject("R");
    auto* r = o->addComponent<SelfStopper>();
    r->handle = r->startRoutine(r->stopsItself());
    w.frames(1);
    EXPECT_FALSE(r->routineRunning(r->handle));
    EXPECT_TRUE(r->frameFreed);  // not kept until the owner is deactivated
    EXPECT_EQ(w->routines().count(), 0u);
    w.frames(10);
    EXPECT_EQ(r->resumed, 0);
}

// Pooled objects: many owners start routines, half of them are put away, and the rest must keep
// theirs, round after round, while finished routines are freed and their memory reused.
TEST(Routines, PuttingOwnersAwayEndsOnlyTheirOwnRoutines) {
    TestWorld w;
    std::vector<GameObject*> objects;
    std::vector<Runner*> runners;
    for (int i = 0; i < 12; ++i) {
        objects.push_back(w->createObject("R" + std::to_string(i)));
        runners.push_back(objects.back()->addComponent<Runner>());
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (size_t i = 0; i < objects.size(); ++i) {
            objects[i]->setActive(true);
            runners[i]->log.clear();
            runners[i]->startRoutine(runners[i]->waitGame(0.25 + 0.05 * static_cast<double>(i % 3)));
            runners[i]->startRoutine(runners[i]->waitFlag());
        }
        w.frames(6);
        for (size_t i = (round % 2); i < objects.size(); i += 2) objects[i]->setActive(false);
        for (Runner* r : runners) r->flag = true;
        w.frames(30);
        for (size_t i = 0; i < objects.size(); ++i) {
            const bool away = i % 2 == static_cast<size_t>(round % 2);
            EXPECT_EQ(runners[i]->log, away ? std::vector<std::string>{}
                                            : (std::vector<std::string>{"flag", "game"}))
                << "owner " << i;
        }
        for (Runner* r : runners) r->flag = false;
        EXPECT_EQ(w->routines().count(), 0u);
    }
}

namespace {

// Logs when its routine's frame goes, whether the routine ended or was stopped.
struct FrameGone {
    std::vector<int>* log;
    int id;
    ~FrameGone() { log->push_back(id); }
};

struct Crowd : Behaviour {
    std::vector<int> gone;
    Routine hold(int id, double s) {
        FrameGone g{&gone, id};
        co_await wait::seconds(s);
    }
};

}  // namespace

// Two owners with many routines each, ending in a scattered order, some stopped by handle, new
// ones started between frames: whatever is left of an owner when it is put away goes in the order
// it started, and nothing of the other owner goes with it.
TEST(Routines, AnOwnerPutAwayStopsWhatIsLeftOfItsRoutinesInStartOrder) {
    TestWorld w;
    GameObject* objects[2] = {w->createObject("A"), w->createObject("B")};
    Crowd* crowds[2] = {objects[0]->addComponent<Crowd>(), objects[1]->addComponent<Crowd>()};
    std::mt19937 rng(7);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        for (GameObject* o : objects) o->setActive(true);
        struct Started {
            int id;
            RoutineHandle handle;
            bool over = false;
        };
        std::vector<Started> started[2];
        int next = 0;
        for (int frame = 0; frame < 40; ++frame) {
            for (int k = 0; k < 2; ++k) {
                for (int n = 0; n < 3; ++n) {
                    const int id = next++;
                    const double s = (rng() % 30) / 60.0;
                    started[k].push_back({id, crowds[k]->startRoutine(crowds[k]->hold(id, s))});
                }
                if (rng() % 3 == 0) {
                    Started& victim = started[k][rng() % started[k].size()];
                    crowds[k]->stopRoutine(victim.handle);
                }
            }
            w.frames(1);
        }
        // What has gone so far is what each owner's log says; the rest must go now, in order.
        for (int k = 0; k < 2; ++k)
            for (Started& s : started[k])
                s.over = std::find(crowds[k]->gone.begin(), crowds[k]->gone.end(), s.id) != crowds[k]->gone.end();
        const std::vector<int> otherBefore = crowds[1 - round % 2]->gone;
        Crowd& away = *crowds[round % 2];
        const size_t before = away.gone.size();
        objects[round % 2]->setActive(false);
        std::vector<int> expected;
        for (const Started& s : started[round % 2])
            if (!s.over) expected.push_back(s.id);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(std::vector<int>(away.gone.begin() + static_cast<long>(before), away.gone.end()), expected);
        EXPECT_EQ(crowds[1 - round % 2]->gone, otherBefore);
        objects[1 - round % 2]->setActive(false);
        EXPECT_EQ(w->routines().count(), 0u);
        for (Crowd* c : crowds) c->gone.clear();
        w.frames(1);
    }
}

namespace {

// A pooled effect's behaviour: a timed routine and a delayed call per use, and a routine whose
// frame, when it goes, starts the next one (as a wave countdown restarts itself).
struct Reused : Behaviour {
    std::vector<std::string> log;
    Reused() {
        bindMethod("Hide", [this] { log.push_back("call"); });
    }
    Routine later(double s) {
        co_await wait::seconds(s);
        log.push_back("routine");
    }
    struct StartsNext {
        Reused* owner;
        ~StartsNext() {
            if (owner) owner->startRoutine(owner->later(0.5));
        }
    };
    Routine handsOver() {
        StartsNext next{this};
        co_await wait::seconds(100);
        next.owner = nullptr;
    }
    void use() {
        startRoutine(later(0.5));
        invoke("Hide", 0.5f);
    }
};

}  // namespace

// However an owner's last routines and calls ended (stopped, cancelled, run out, put away), what
// it starts afterwards still ends when it is put away, use after use.
TEST(Routines, WhatAReusedOwnerStartsAfterEveryKindOfEndStillEndsWhenPutAway) {
    const std::vector<std::pair<const char*, void (*)(TestWorld&, GameObject*, Reused*)>> ends = {
        {"stopped and cancelled", [](TestWorld&, GameObject*, Reused* r) { r->stopAllRoutines(), r->cancelInvoke(); }},
        {"put away", [](TestWorld&, GameObject* o, Reused*) { o->setActive(false), o->setActive(true); }},
        {"ran out", [](TestWorld& w, GameObject*, Reused*) { w.frames(40); }},
        {"stop that starts another",
         [](TestWorld&, GameObject*, Reused* r) {
             r->stopAllRoutines();
             r->startRoutine(r->handsOver());
             r->stopAllRoutines();  // its frame starts a fresh routine as it goes
         }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        TestWorld w;
        GameObject* o = w->createObject("Effect");
        auto* r = o->addComponent<Reused>();
        for (int use = 0; use < 3; ++use) {
            r->use();
            end(w, o, r);
            r->log.clear();
            // The hand-over leaves a routine of its own; a fresh use would hide a lost one.
            if (std::string(what) == "stop that starts another")
                EXPECT_EQ(w->routines().count(), 1u);
            else
                r->use();
            o->setActive(false);  // back to the pool
            EXPECT_EQ(w->routines().count(), 0u);
            EXPECT_FALSE(r->isInvoking());
            o->setActive(true);
            w.frames(60);
            EXPECT_EQ(r->log, std::vector<std::string>{}) << "use " << use;
        }
        // A component removed while its calls are pending takes them with it.
        r->use();
        w->destroy(r);
        EXPECT_EQ(w->routines().count(), 0u);
        w.frames(60);
    }
}
