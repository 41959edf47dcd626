#include <gtest/gtest.h>

#include <utility>

#include "engine/tween/TweenRunner.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct TweenFixture : ::testing::Test {
    TestWorld world;
    TweenRunner& tweens = world->service<TweenRunner>();
    GameObject* obj = world->createObject("Obj");
    std::vector<std::string> log;
};

// A stand-in for a widget: a component with an alpha, tweened through a getter and a setter.
struct FadingThing : Component {
    float alpha = 1;
};

}  // namespace

TEST(Ease, CurvesKeepTheirEndsAndShapes) {
    struct Case {
        Ease ease;
        float half;
    };
    const Case cases[] = {{Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},
                          {Ease::InOutQuad, 0.5f}, {Ease::InOutSine, 0.5f}, {Ease::OutBack, 1.0876975f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(evaluateEase(c.ease, 1), 1);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.half, 1e-5);
    }
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InQuad, 0.25f), 0.0625f);
}

// Move 0.5 s, wait 0.25 s, callback, scale 0.25 s: each step starts where the last ended, in game
// time; at time scale 0 nothing moves unless the sequence runs in real time.
TEST_F(TweenFixture, SequenceRunsInOrderInGameTimeAndStopsAtTimeScaleZero) {
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime ? "real time" : "game time");
        obj->setLocalPosition({});
        obj->setLocalScale(Vector3::one());
        log.clear();
        auto seq = tweens.sequence();
        seq->append(tweens.localMoveX(obj, 1, 0.5f)->setEase(Ease::Linear))
            .appendInterval(0.25f)
            .appendCallback([&] { log.push_back("callback x=" + std::to_string(obj->localPosition().x)); })
            .append(tweens.scaleY(obj, 2, 0.25f)->setEase(Ease::Linear))
            .onComplete([&] { log.push_back("complete y=" + std::to_string(obj->localScale().y)); })
            .setUpdate(realTime);

        world->time().timeScale = 0;
        world.frames(30);
        EXPECT_FLOAT_EQ(obj->localPosition().x, realTime ? 1.0f : 0.0f);
        world->time().timeScale = 1;
        if (realTime) world.frames(30);
        else world.frames(60);
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0], "callback x=1.000000");
        EXPECT_EQ(log[1], "complete y=2.000000");
        EXPECT_FALSE(seq->isActive());
    }
}

// Made from a behaviour's update, as game code does: the jump applies in that frame and every
// later step lands its own duration of game time after the one before.
TEST_F(TweenFixture, SequenceStepsHappenAtTheirGameTimes) {
    struct Maker : Behaviour {
        std::function<void()> once;
        void update() override {
            if (once) std::exchange(once, nullptr)();
        }
    };
    double start = 0;
    std::vector<double> at;
    TweenPtr seq;
    obj->addComponent<Maker>()->once = [&] {
        start = world->time().time;
        seq = tweens.sequence();
        seq->append(tweens.localMoveY(obj, -50, 0))
            .append(tweens.localMoveY(obj, 0, 0.5f)->setEase(Ease::OutQuad))
            .appendInterval(0.2f)
            .appendCallback([&] { at.push_back(world->time().time - start); });
    };
    world.frames(1);
    EXPECT_FLOAT_EQ(obj->localPosition().y, -50);
    world.frames(1);
    EXPECT_NEAR(obj->localPosition().y, -50 * (1 - evaluateEase(Ease::OutQuad, 1 / 30.0f)), 1e-3);
    world.frames(29);
    EXPECT_NEAR(obj->localPosition().y, 0, 1e-4);
    EXPECT_TRUE(at.empty());
    world.frames(12);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 0.7, 1e-6);
}

// x runs 0 -> 1 in 1 s per loop; 1.25 s in, each loop type is somewhere else.
TEST_F(TweenFixture, LoopTypesRestartGoBackAndForthOrAddUp) {
    struct Case {
        LoopType type;
        float at125;
        float end;
    };
    const Case cases[] = {{LoopType::Restart, 0.25f, 1.0f}, {LoopType::Yoyo, 0.75f, 1.0f},
                          {LoopType::Incremental, 1.25f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        obj->setLocalPosition({});
        auto tw = tweens.localMoveX(obj, 1, 1);
        tw->setEase(Ease::Linear).setLoops(3, c.type);
        world.frames(75);
        EXPECT_NEAR(obj->localPosition().x, c.at125, 1e-4);
        world.frames(45);  // 2 s in: the yoyo is back at its start
        if (c.type == LoopType::Yoyo) {
            EXPECT_NEAR(obj->localPosition().x, 0, 1e-4);
        }
        world.frames(60);
        EXPECT_NEAR(obj->localPosition().x, c.end, 1e-4);
        EXPECT_TRUE(tw->isComplete());
    }
}

TEST_F(TweenFixture, EndlessIncrementalRotationKeepsTurningOneWay) {
    auto tw = tweens.localRotate(obj, {0, 0, -180}, 0.5f);
    tw->setEase(Ease::Linear).setLoops(-1, LoopType::Incremental);
    world.frames(15);  // a quarter turn clockwise
    EXPECT_NEAR(Quaternion::angle(obj->localRotation(), Quaternion::euler(0, 0, -90)), 0, 0.2f);
    world.frames(60);  // 1.25 s: two and a half half-turns
    EXPECT_NEAR(Quaternion::angle(obj->localRotation(), Quaternion::euler(0, 0, -450)), 0, 0.2f);
    EXPECT_TRUE(tw->isActive());
}

// The pointing hand: scale 1 at once, shrink, move, then start again for ever. Each loop rewinds
// the move to its start and plays the callback again.
TEST_F(TweenFixture, RestartingSequenceRewindsAndReplaysCallbacks) {
    int calls = 0;
    auto seq = tweens.sequence();
    seq->append(tweens.scale(obj, 1, 0))
        .append(tweens.scale(obj, 0.5f, 0.25f)->setEase(Ease::Linear))
        .append(tweens.localMoveX(obj, 4, 0.5f)->setEase(Ease::Linear))
        .appendCallback([&] { ++calls; })
        .setLoops(-1);
    world.frames(42);  // 0.7 s of the 0.75 s loop
    EXPECT_NEAR(obj->localPosition().x, 3.6f, 1e-3);
    EXPECT_EQ(calls, 0);
    world.frames(9);  // 0.1 s into the second loop: shrinking again, the move back at its start
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(obj->localPosition().x, 0, 1e-4);
    EXPECT_NEAR(obj->localScale().x, 0.8f, 1e-3);
    world.frames(39);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenFixture, KillByTargetStopsOnlyThatObjectsTweens) {
    GameObject* other = world->createObject("Other");
    auto a = tweens.localMoveX(obj, 1, 1);
    auto seq = tweens.sequence();
    seq->append(tweens.scale(obj, 2, 1)).appendCallback([&] { log.push_back("seq"); });
    auto b = tweens.localMoveX(other, 1, 1);
    auto thing = obj->addComponent<FadingThing>();
    auto fade = tweens.tweenFloat(
        thing, [thing] { return thing->alpha; }, [thing](float v) { thing->alpha = v; }, 0, 1);
    world.frames(30);
    EXPECT_EQ(tweens.killTarget(obj), 3);  // the move, the sequence and the component's fade
    float x = obj->localPosition().x;
    world.frames(60);
    EXPECT_FLOAT_EQ(obj->localPosition().x, x);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(a->isActive());
    EXPECT_FALSE(fade->isActive());
    EXPECT_FLOAT_EQ(other->localPosition().x, 1);

    tweens.localMoveX(other, 5, 1);
    tweens.killAll();
    world.frames(10);
    EXPECT_FLOAT_EQ(other->localPosition().x, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenFixture, DestroyedTargetEndsQuietly) {
    GameObject* other = world->createObject("Other");
    auto seq = tweens.sequence();
    seq->append(tweens.localMoveX(obj, 1, 0.5f))
        .append(tweens.localMoveX(other, 1, 0.5f))
        .appendCallback([&] { log.push_back("callback"); })
        .onComplete([&] { log.push_back("complete"); });
    auto own = tweens.localMoveX(other, 3, 2);
    own->onComplete([&] { log.push_back("own"); });
    world.frames(40);
    world->destroy(other);
    world.frames(120);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(seq->isActive());
    EXPECT_FALSE(own->isActive());
    EXPECT_FLOAT_EQ(obj->localPosition().x, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// Code a sequence calls in the middle of a step (a callback, a tween's end, a custom setter) can
// destroy one of the sequence's objects, or name an object that was destroyed earlier in the
// frame; the rest of that very step must then not happen. The same code destroying or naming an
// object that lives on, or that the sequence does not name, changes nothing.
TEST_F(TweenFixture, ATargetDestroyedByCodeCalledMidStepStopsTheRestOfThatStep) {
    enum class By { Callback, EndOfATween, CustomSetter, NamingAnEndedObject };
    for (By by : {By::Callback, By::EndOfATween, By::CustomSetter, By::NamingAnEndedObject}) {
        for (bool named : {true, false}) {
            SCOPED_TRACE(static_cast<int>(by) * 2 + (named ? 0 : 1));
            GameObject* named_ = world->createObject("Named");
            GameObject* unrelated = world->createObject("Unrelated");
            GameObject* mover = world->createObject("Mover");
            GameObject* clock = world->createObject("Clock");
            auto* thing = clock->addComponent<FadingThing>();
            thing->alpha = 0;
            GameObject* ended = world->createObject("Ended");
            GameObject* victim = named ? named_ : unrelated;
            auto destroy = [this, victim] { world->destroy(victim); };
            auto seq = tweens.sequence();
            Tween* const seqRaw = seq.get();
            seq->insert(0, tweens.localMoveX(named_, 1, 2)->setEase(Ease::Linear));
            switch (by) {
                case By::Callback:
                    seq->insertCallback(0.1f, destroy);
                    break;
                case By::EndOfATween:
                    seq->insert(0, tweens.localMoveX(clock, 1, 0.1f)->onComplete(destroy));
                    break;
                case By::CustomSetter:
                    seq->insert(0, tweens.tweenFloat(
                                       thing, [thing] { return thing->alpha; },
                                       [thing, destroy](float v) {
                                           if (v > 0.5f && thing->alpha <= 0.5f) destroy();
                                           thing->alpha = v;
                                       },
                                       1, 0.1f));
                    break;
                case By::NamingAnEndedObject:
                    seq->insertCallback(0.1f, [seqRaw, named, ended, unrelated] {
                        seqRaw->setTarget(named ? ended : unrelated);
                    });
                    break;
            }
            // Starts after the code above has run, in the same step.
            seq->insert(0.1f, tweens.localMoveX(mover, 5, 1)->setEase(Ease::Linear));
            world.frames(1);  // made between frames, so this already counts 1/60 s
            if (by == By::NamingAnEndedObject && named) world->destroy(ended);
            world.frames(1, 0.25);
            if (named) {
                EXPECT_FALSE(seq->isActive());
                EXPECT_FLOAT_EQ(mover->localPosition().x, 0);
            } else {
                EXPECT_TRUE(seq->isActive());
                EXPECT_NEAR(mover->localPosition().x, 5 * (1 / 60.0 + 0.25 - 0.1), 1e-4);
            }
            tweens.killAll();
            world.frames(1);
        }
    }
}

// However a target ends, the tween stops on the next step, while tweens of other objects go on:
// the object, the component it moves, or a parent of the object.
TEST_F(TweenFixture, ATweenStopsOnTheStepAfterAnyOfItsTargetsEnds) {
    enum class End { Object, Component, Parent };
    for (End end : {End::Object, End::Component, End::Parent}) {
        SCOPED_TRACE(static_cast<int>(end));
        GameObject* parent = world->createObject("Parent");
        GameObject* moved = world->createObject("Moved");
        moved->setParent(parent, false);
        GameObject* bystander = world->createObject("Bystander");
        auto* thing = moved->addComponent<FadingThing>();
        thing->alpha = 0;
        auto seq = tweens.sequence();
        seq->append(tweens.localMoveX(moved, 10, 1)->setEase(Ease::Linear));
        if (end == End::Component)
            seq->join(tweens.tweenFloat(
                thing, [thing] { return thing->alpha; }, [thing](float v) { thing->alpha = v; }, 1, 1));
        auto other = tweens.localMoveX(bystander, 10, 1);
        other->setEase(Ease::Linear);
        world.frames(10);
        switch (end) {
            case End::Object: world->destroy(moved); break;
            case End::Component: world->destroy(thing); break;
            case End::Parent: world->destroy(parent); break;
        }
        const float x = moved->localPosition().x;
        const float otherX = bystander->localPosition().x;
        Weak<GameObject> parentLeft(parent), movedLeft(moved);
        world.frames(1);
        EXPECT_FALSE(seq->isActive());
        // An object still alive is no longer moved.
        if (GameObject* m = movedLeft.get()) EXPECT_FLOAT_EQ(m->localPosition().x, x);
        EXPECT_EQ(movedLeft.get() != nullptr, end == End::Component);
        EXPECT_TRUE(other->isActive());
        EXPECT_GT(bystander->localPosition().x, otherX);
        tweens.killAll();
        if (GameObject* p = parentLeft.get()) world->destroy(p);
        world->destroy(bystander);
        world.frames(1);
    }
}

// A kill by target finds every outermost tween naming the object or one of its components: made
// this very frame or long running, a sequence by the tweens it holds, and targets named after
// the tween was made; tweens inside a sequence are stopped through their sequence.
TEST_F(TweenFixture, KillByTargetFindsTweensMadeThisFrameAndTargetsNamedLater) {
    GameObject* other = world->createObject("Other");
    auto* thing = obj->addComponent<FadingThing>();
    auto running = tweens.localMoveX(obj, 1, 5);
    auto laterNamed = tweens.localMoveX(other, 1, 5);
    auto seqOfOther = tweens.sequence();
    seqOfOther->append(tweens.localMoveX(other, 2, 5));
    world.frames(3);
    laterNamed->setTarget(thing);
    // Made this frame, one found by the kill before the sequence took it in.
    auto fresh = tweens.scale(obj, 2, 1);
    auto seq = tweens.sequence();
    auto inner = tweens.localMoveY(obj, 1, 1);
    EXPECT_EQ(tweens.killTarget(other), 2) << "the later-named move and the sequence of the other";
    seq->append(inner).append(tweens.tweenFloat(
        thing, [thing] { return thing->alpha; }, [thing](float v) { thing->alpha = v; }, 0, 1));
    seqOfOther = tweens.sequence();
    seqOfOther->append(tweens.scaleX(other, 3, 1));
    EXPECT_EQ(tweens.killTarget(obj), 3) << "the running move, the fresh scale and the sequence";
    EXPECT_FALSE(running->isActive());
    EXPECT_FALSE(fresh->isActive());
    EXPECT_FALSE(seq->isActive());
    EXPECT_FALSE(inner->isActive());
    EXPECT_TRUE(seqOfOther->isActive());
    world.frames(1);
    EXPECT_EQ(tweens.killTarget(thing), 0);
    EXPECT_EQ(tweens.killTarget(other), 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// A tween that plays once takes a shorter way through a step than one that loops; during the
// first loop both must show the very same floats, for a move and for a sequence of moves, with
// every ease and with a delay.
TEST_F(TweenFixture, PlayingOnceShowsWhatTheFirstOfSeveralLoopsShows) {
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InOutSine, Ease::OutBack}) {
        for (bool sequence : {false, true}) {
            SCOPED_TRACE(static_cast<int>(ease) * 2 + (sequence ? 1 : 0));
            GameObject* once = world->createObject("Once");
            GameObject* looped = world->createObject("Looped");
            for (GameObject* o : {once, looped}) o->setLocalPosition({0.3f, -1.7f, 0});
            auto make = [&](GameObject* o, int loops) {
                TweenPtr tw;
                if (sequence) {
                    tw = tweens.sequence();
                    tw->append(tweens.localMoveX(o, 2.9f, 0.23f)->setEase(ease))
                        .appendInterval(0.07f)
                        .join(tweens.localMoveY(o, 1.3f, 0.31f)->setEase(Ease::OutQuad))
                        .append(tweens.localMoveX(o, -0.7f, 0.19f)->setEase(ease));
                    tw->setEase(ease);
                } else {
                    tw = tweens.localMove(o, {2.9f, 1.3f, 0}, 0.5f);
                    tw->setEase(ease);
                }
                tw->setDelay(0.05f).setLoops(loops, LoopType::Restart);
                return tw;
            };
            auto a = make(once, 1);
            auto b = make(looped, 2);
            // Both last half a second a loop after their delay; stop short of the end of the first.
            for (int frame = 0; frame < 32; ++frame) {
                world.frames(1);
                ASSERT_EQ(once->localPosition().x, looped->localPosition().x) << "frame " << frame;
                ASSERT_EQ(once->localPosition().y, looped->localPosition().y) << "frame " << frame;
            }
            tweens.killAll();
            world->destroy(once);
            world->destroy(looped);
            world.frames(1);
        }
    }
}

TEST_F(TweenFixture, CountersAndFadesGoThroughCallbacks) {
    std::vector<int> seen;
    tweens.tweenInt(nullptr, 0, 10, 1, [&](int v) { seen.push_back(v); })->setEase(Ease::Linear);
    Color c{1, 0.5f, 0, 1};
    tweens.tweenAlpha(
        obj, [&] { return c; }, [&](Color v) { c = v; }, 0, 1)
        ->setEase(Ease::Linear)
        .setDelay(0.5f);
    world.frames(60);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen[30], 5);
    EXPECT_EQ(seen.back(), 10);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
}

TEST_F(TweenFixture, KillByTargetStillFindsTweensAfterManyHaveComeAndGone) {
    // Damage numbers kill and restart their tweens many times a second; finished ones must not
    // hide a live one or pile up.
    for (int i = 0; i < 2000; ++i) {
        tweens.localMoveX(obj, float(i), 0.01f);
        if (i % 3 == 0) tweens.killTarget(obj);
        world.frames(1);
    }
    auto seq = tweens.sequence();
    seq->append(tweens.scale(obj, 2, 1));
    auto late = tweens.localMoveX(obj, -1, 1);
    world.frames(1);
    EXPECT_EQ(tweens.killTarget(obj), 2) << "the sequence holding a scale of it, and the move";
    EXPECT_FALSE(seq->isActive());
    EXPECT_FALSE(late->isActive());
    EXPECT_EQ(tweens.killTarget(obj), 0);
}

// Two moves in a row (x 0 -> 1, then on to 3, half a second each), played three times. Each
// loop must show every move again: backwards on the yoyo's second pass, from the start after a
// restart, although both moves had finished in the loop before.
TEST_F(TweenFixture, LoopingSequencePlaysEveryFinishedMoveAgain) {
    auto along = [](double s) { return s <= 0.5 ? 2 * s : 1 + 4 * (s - 0.5); };
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(static_cast<int>(type));
        obj->setLocalPosition({});
        auto seq = tweens.sequence();
        seq->append(tweens.localMoveX(obj, 1, 0.5f)->setEase(Ease::Linear))
            .append(tweens.localMoveX(obj, 3, 0.5f)->setEase(Ease::Linear))
            .setLoops(3, type);
        for (int frame = 5; frame < 180; frame += 5) {
            world.frames(5);
            const double t = frame / 60.0;
            const int loop = static_cast<int>(t);
            const double local = t - loop;
            const double s = type == LoopType::Yoyo && loop % 2 == 1 ? 1 - local : local;
            ASSERT_NEAR(obj->localPosition().x, along(s), 2e-3) << "at " << t << " s";
        }
        world.frames(10);
        EXPECT_NEAR(obj->localPosition().x, 3, 1e-4);
        EXPECT_TRUE(seq->isComplete());
    }
}

// Moves, scales and turns of objects are built into the tween; a getter and a setter doing the
// same by hand must see the very same values on every frame, under a moved, turned and scaled
// parent, with every loop type, relative goals, delays and inside sequences.
TEST_F(TweenFixture, ObjectTweensMatchTheSameTweenMadeOfAGetterAndASetter) {
    using Make = std::function<TweenPtr(GameObject*, bool custom, bool relative)>;
    // The makers hold the runner itself, not the fixture: gcc 12 at -O1 with the undefined-behaviour
    // checks lost the fixture pointer a nested lambda had copied.
    TweenRunner* const runner = &tweens;
    auto vec = [runner](Vector3 (GameObject::*get)() const, void (GameObject::*set)(Vector3), Vector3 to,
                      TweenPtr (TweenRunner::*builtIn)(GameObject*, Vector3, float)) -> Make {
        return [=](GameObject* o, bool custom, bool) {
            if (!custom) return (runner->*builtIn)(o, to, 0.4f);
            return runner->tweenVector3(
                o, [o, get] { return (o->*get)(); }, [o, set](Vector3 v) { (o->*set)(v); }, to, 0.4f);
        };
    };
    auto axis = [runner](Vector3 (GameObject::*get)() const, void (GameObject::*set)(Vector3), int k, float to,
                       TweenPtr (TweenRunner::*builtIn)(GameObject*, float, float)) -> Make {
        return [=](GameObject* o, bool custom, bool) {
            if (!custom) return (runner->*builtIn)(o, to, 0.4f);
            auto at = [k](Vector3& v) -> float& { return k == 0 ? v.x : k == 1 ? v.y : v.z; };
            return runner->tweenFloat(
                o, [=] { Vector3 v = (o->*get)(); return at(v); },
                [=](float x) {
                    Vector3 v = (o->*get)();
                    at(v) = x;
                    (o->*set)(v);
                },
                to, 0.4f);
        };
    };
    auto turn = [runner](bool local, RotateMode mode, Vector3 to) -> Make {
        return [=](GameObject* o, bool custom, bool relative) {
            if (!custom) return local ? runner->localRotate(o, to, 0.4f, mode) : runner->rotate(o, to, 0.4f, mode);
            // Read once at the start like the built-in one, then set from the eased angles.
            auto span = std::make_shared<std::pair<Vector3, Vector3>>();
            auto get = [=] { return local ? o->localEulerAngles() : o->eulerAngles(); };
            return runner->tweenFloat(
                o,
                [=] {
                    span->first = get();
                    Vector3 d = to - span->first;
                    auto fold = [](float a) {
                        float f = std::fmod(a + 180.0f, 360.0f);
                        if (f < 0) f += 360.0f;
                        return f - 180.0f;
                    };
                    span->second = relative ? to : mode == RotateMode::Fast ? Vector3{fold(d.x), fold(d.y), fold(d.z)} : d;
                    return 0.0f;
                },
                [=](float f) {
                    Quaternion q = Quaternion::euler(span->first + span->second * f);
                    if (local) o->setLocalRotation(q);
                    else o->setRotation(q);
                },
                1, 0.4f);
        };
    };
    using G = GameObject;
    using R = TweenRunner;
    const std::pair<const char*, Make> kinds[] = {
        {"move", vec(&G::position, &G::setPosition, {3, -2, 1}, &R::move)},
        {"local move", vec(&G::localPosition, &G::setLocalPosition, {3, -2, 1}, &R::localMove)},
        {"scale", vec(&G::localScale, &G::setLocalScale, {2, 0.5f, 3}, &R::scale)},
        {"move x", axis(&G::position, &G::setPosition, 0, 4, &R::moveX)},
        {"move y", axis(&G::position, &G::setPosition, 1, -3, &R::moveY)},
        {"move z", axis(&G::position, &G::setPosition, 2, 2, &R::moveZ)},
        {"local move x", axis(&G::localPosition, &G::setLocalPosition, 0, 4, &R::localMoveX)},
        {"local move y", axis(&G::localPosition, &G::setLocalPosition, 1, -3, &R::localMoveY)},
        {"local move z", axis(&G::localPosition, &G::setLocalPosition, 2, 2, &R::localMoveZ)},
        {"scale x", axis(&G::localScale, &G::setLocalScale, 0, 2, &R::scaleX)},
        {"scale y", axis(&G::localScale, &G::setLocalScale, 1, 0, &R::scaleY)},
        {"scale z", axis(&G::localScale, &G::setLocalScale, 2, 3, &R::scaleZ)},
        {"turn", turn(false, RotateMode::Fast, {10, 200, -30})},
        {"local turn", turn(true, RotateMode::Fast, {10, 200, -30})},
        {"local turn beyond 360", turn(true, RotateMode::FastBeyond360, {0, 0, 400})},
    };
    struct Setting {
        const char* what;
        std::function<void(Tween&)> apply;
        bool inSequence;
        bool relative = false;
    };
    const Setting settings[] = {
        {"plain", [](Tween&) {}, false},
        {"yoyo with a delay", [](Tween& t) { t.setLoops(3, LoopType::Yoyo).setDelay(0.1f).setEase(Ease::InOutSine); }, false},
        {"incremental", [](Tween& t) { t.setLoops(3, LoopType::Incremental).setEase(Ease::Linear); }, false},
        {"relative", [](Tween& t) { t.setRelative().setEase(Ease::OutBack); }, false, true},
        {"in a restarting sequence", [](Tween& t) { t.setEase(Ease::InQuad); }, true},
    };
    GameObject* parents[2];
    GameObject* objects[2];
    for (int i = 0; i < 2; ++i) {
        parents[i] = world->createObject("Parent");
        parents[i]->setPosition({1, 2, 3});
        parents[i]->setRotation(Quaternion::euler(0, 30, 10));
        parents[i]->setLocalScale({2, 1, 0.5f});
        objects[i] = world->createObject("Child");
        objects[i]->setParent(parents[i], false);
    }
    for (const auto& [name, make] : kinds) {
        for (const Setting& s : settings) {
            SCOPED_TRACE(std::string(name) + ", " + s.what);
            for (int i = 0; i < 2; ++i) {
                objects[i]->setLocalPosition({0.5f, -1, 2});
                objects[i]->setLocalRotation(Quaternion::euler(20, 170, 5));
                objects[i]->setLocalScale({1, 2, 0.5f});
                TweenPtr tw = make(objects[i], i == 1, s.relative);
                s.apply(*tw);
                if (s.inSequence) {
                    auto seq = tweens.sequence();
                    seq->append(tw).appendInterval(0.1f).setLoops(2);
                }
            }
            for (int frame = 0; frame < 90; ++frame) {
                world.frames(1);
                ASSERT_EQ(objects[0]->localPosition(), objects[1]->localPosition()) << "frame " << frame;
                ASSERT_EQ(objects[0]->localScale(), objects[1]->localScale()) << "frame " << frame;
                const Quaternion a = objects[0]->localRotation(), b = objects[1]->localRotation();
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << "frame " << frame;
            }
        }
    }
}

// A sequence that pauses between its steps: x moves, a pause, a callback, y moves after a delay
// of its own, a callback inserted later, then an inner sequence that waits and scales. Played
// twice, restarting or going back and forth; every step must start on its frame after each pause.
TEST_F(TweenFixture, StepsAfterPausesStartOnTheirFrames) {
    auto ramp = [](double u, double from, double span) { return std::clamp((u - from) / span, 0.0, 1.0); };
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(static_cast<int>(type));
        obj->setLocalPosition({});
        obj->setLocalScale(Vector3::one());
        std::vector<std::pair<char, int>> fired;
        int frame = 0;
        auto inner = tweens.sequence();
        inner->appendInterval(0.2f).append(tweens.scaleX(obj, 3, 0.2f)->setEase(Ease::Linear));
        auto seq = tweens.sequence();
        seq->append(tweens.localMoveX(obj, 1, 0.2f)->setEase(Ease::Linear))
            .appendInterval(0.3f)
            .appendCallback([&] { fired.push_back({'a', frame}); })
            .append(tweens.localMoveY(obj, 2, 0.2f)->setEase(Ease::Linear).setDelay(0.1f))
            .insertCallback(0.9f, [&] { fired.push_back({'b', frame}); })
            .append(inner)
            .setLoops(2, type);
        for (frame = 1; frame <= 160; ++frame) {
            world.frames(1);
            const double t = std::min(frame / 60.0, 2.6);
            const int loop = std::min(static_cast<int>(t / 1.3), 1);
            double u = t - loop * 1.3;
            if (type == LoopType::Yoyo && loop == 1) u = 1.3 - u;
            ASSERT_NEAR(obj->localPosition().x, ramp(u, 0, 0.2), 2e-3) << "frame " << frame;
            ASSERT_NEAR(obj->localPosition().y, 2 * ramp(u, 0.6, 0.2), 4e-3) << "frame " << frame;
            ASSERT_NEAR(obj->localScale().x, 1 + 2 * ramp(u, 1.1, 0.2), 4e-3) << "frame " << frame;
        }
        const std::vector<std::pair<char, int>> restart = {{'a', 30}, {'b', 54}, {'a', 108}, {'b', 132}};
        const std::vector<std::pair<char, int>> yoyo = {{'a', 30}, {'b', 54}};
        EXPECT_EQ(fired, type == LoopType::Yoyo ? yoyo : restart);
        EXPECT_TRUE(seq->isComplete());
    }
}
