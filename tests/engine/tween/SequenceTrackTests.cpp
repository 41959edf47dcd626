#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/tween/TweenRunner.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Three ways to build one sequence of moves and scales: tweens made of a getter and a setter,
// the built-in tweens of objects, and motions of the sequence itself. A busy battle plays the
// last by the hundred, so they take the shortest way through a step; all three must show the
// very same floats on the very same frames and call back in the same order.
enum class Way { GetterAndSetter, BuiltInTween, Motion };

struct Step {
    enum Kind { Scale, ScaleY, LocalMove } kind;
    Vector3 to;
    float duration;
    float insertAt;  // below 0: appended
    bool eased = false;
    Ease ease = Ease::OutQuad;
};

void Add(TweenRunner& tweens, Tween& seq, Way way, GameObject* o, const Step& s) {
    const bool insert = s.insertAt >= 0;
    if (way == Way::Motion) {
        Motion m = s.kind == Step::Scale    ? Motion::scale(o, s.to, s.duration)
                   : s.kind == Step::ScaleY ? Motion::scaleY(o, s.to.y, s.duration)
                                            : Motion::localMove(o, s.to, s.duration);
        if (s.eased) m.setEase(s.ease);
        if (insert) seq.insert(s.insertAt, m);
        else seq.append(m);
        return;
    }
    TweenPtr tw;
    if (way == Way::BuiltInTween) {
        tw = s.kind == Step::Scale    ? tweens.scale(o, s.to, s.duration)
             : s.kind == Step::ScaleY ? tweens.scaleY(o, s.to.y, s.duration)
                                      : tweens.localMove(o, s.to, s.duration);
    } else if (s.kind == Step::ScaleY) {
        tw = tweens.tweenFloat(
            o, [o] { return o->localScale().y; },
            [o](float y) {
                Vector3 v = o->localScale();
                v.y = y;
                o->setLocalScale(v);
            },
            s.to.y, s.duration);
    } else if (s.kind == Step::Scale) {
        tw = tweens.tweenVector3(
            o, [o] { return o->localScale(); }, [o](Vector3 v) { o->setLocalScale(v); }, s.to, s.duration);
    } else {
        tw = tweens.tweenVector3(
            o, [o] { return o->localPosition(); }, [o](Vector3 v) { o->setLocalPosition(v); }, s.to, s.duration);
    }
    if (s.eased) tw->setEase(s.ease);
    if (insert) seq.insert(s.insertAt, tw);
    else seq.append(tw);
}

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Forty numbers popping and rising on staggered frames, some looping (restart, back and forth),
// some with an eased or delayed sequence, callbacks between the steps; along the way numbers are
// killed, hit again (killed and given a new sequence, as a pooled damage number is), destroyed,
// and all tweens killed at once. Every frame, every object must look the same whichever way its
// sequences were built.
TEST(SequenceTracks, CrowdedRunShowsTheSameFramesWhicheverWayTheStepsAreBuilt) {
    TestWorld world;
    TweenRunner& tweens = world->service<TweenRunner>();
    constexpr int kNumbers = 40;
    constexpr Way kWays[] = {Way::GetterAndSetter, Way::BuiltInTween, Way::Motion};
    struct Set {
        std::vector<GameObject*> objects;
        std::vector<std::string> log;
    } sets[3];

    auto play = [&](int w, int i, int frame, int round) {
        GameObject* o = sets[w].objects[static_cast<size_t>(i)];
        const float k = 1 + 0.13f * static_cast<float>(i % 7);
        const Vector3 at = o->localPosition();
        const Vector3 now = o->localScale();
        auto seq = tweens.sequence();
        std::vector<std::string>* log = &sets[w].log;
        const std::string name = std::to_string(i) + "/" + std::to_string(round);
        const std::vector<Step> steps = {
            {Step::Scale, now * (1.8f * k), 0.1f, -1},
            {Step::Scale, now, 0.1f, -1, i % 3 == 0, Ease::InOutSine},
            {Step::ScaleY, {0, 0.1f * static_cast<float>(i % 4), 0}, 0.2f, -1, i % 5 == 0, Ease::OutBack},
            {Step::LocalMove, at + Vector3{k * 7, 15, 0}, 0.2f, 0},
            {Step::LocalMove, at + Vector3{k * 7, 7.5f, -k}, 0.2f + 0.01f * static_cast<float>(i % 3), 0.2f},
        };
        Add(tweens, *seq, kWays[w], o, steps[0]);
        Add(tweens, *seq, kWays[w], o, steps[1]);
        seq->appendCallback([log, name, &world] {
            log->push_back("popped " + name + " @" + std::to_string(world->time().frameCount));
        });
        seq->appendInterval(i % 2 ? 0.5f : 0.05f);
        Add(tweens, *seq, kWays[w], o, steps[2]);
        Add(tweens, *seq, kWays[w], o, steps[3]);
        Add(tweens, *seq, kWays[w], o, steps[4]);
        seq->insertCallback(0.25f, [log, name, &world] {
            log->push_back("risen " + name + " @" + std::to_string(world->time().frameCount));
        });
        seq->onComplete([log, name, &world] {
            log->push_back("done " + name + " @" + std::to_string(world->time().frameCount));
        });
        if (i % 4 == 1) seq->setLoops(2 + i % 3, i % 8 == 1 ? LoopType::Yoyo : LoopType::Restart);
        if (i % 6 == 2) seq->setEase(Ease::InOutQuad);
        if (i % 9 == 4) seq->setDelay(0.07f);
        (void)frame;
    };

    for (int w = 0; w < 3; ++w)
        for (int i = 0; i < kNumbers; ++i) {
            GameObject* o = world->createObject("Number");
            o->setLocalPosition({static_cast<float>(i) * 3.1f, -2.3f * static_cast<float>(i % 5), 0});
            o->setLocalScale({0.9f, 1.1f, 1});
            sets[w].objects.push_back(o);
        }

    std::vector<int> round(kNumbers, 0);
    for (int frame = 0; frame < 260; ++frame) {
        for (int i = 0; i < kNumbers; ++i) {
            // Staggered first pops, then hits again on a number still playing.
            const bool first = frame == (i * 3) % 50;
            const bool again = frame == 60 + (i * 7) % 90 && i % 3 != 2;
            if (!first && !again) continue;
            ++round[static_cast<size_t>(i)];
            for (int w = 0; w < 3; ++w) {
                GameObject* o = sets[w].objects[static_cast<size_t>(i)];
                if (!o) continue;
                tweens.killTarget(o);
                play(w, i, frame, round[static_cast<size_t>(i)]);
            }
        }
        for (int w = 0; w < 3; ++w) {
            auto& objects = sets[w].objects;
            if (frame == 40) tweens.killTarget(objects[11]);
            if (frame == 45) {
                world->destroy(objects[13]);
                objects[13] = nullptr;
            }
        }
        if (frame == 230) tweens.killAll();
        world.frames(1);
        for (int i = 0; i < kNumbers; ++i) {
            GameObject* a = sets[0].objects[static_cast<size_t>(i)];
            if (!a) continue;
            for (int w = 1; w < 3; ++w) {
                GameObject* b = sets[w].objects[static_cast<size_t>(i)];
                SCOPED_TRACE("number " + std::to_string(i) + ", way " + std::to_string(w) + ", frame " +
                             std::to_string(frame));
                ASSERT_TRUE(SameBits(a->localScale(), b->localScale()));
                ASSERT_TRUE(SameBits(a->localPosition(), b->localPosition()));
            }
        }
    }
    ASSERT_FALSE(sets[0].log.empty());
    EXPECT_EQ(sets[1].log, sets[0].log);
    EXPECT_EQ(sets[2].log, sets[0].log);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

// A tween inside a sequence is played by the sequence without being read, yet its callers still
// see it run, end (with its own callback, in order with the sequence's) and start again when the
// sequence restarts.
TEST(SequenceTracks, ATweenPlayedByItsSequenceStillReportsItsState) {
    TestWorld world;
    TweenRunner& tweens = world->service<TweenRunner>();
    GameObject* o = world->createObject("Obj");
    std::vector<std::string> log;
    auto first = tweens.localMoveX(o, 1, 0.25f);
    auto second = tweens.scale(o, 2, 0.25f);
    first->onComplete([&] { log.push_back("first"); });
    auto seq = tweens.sequence();
    seq->append(first).appendCallback([&] { log.push_back("between"); }).append(second).setLoops(2);
    world.frames(5);
    EXPECT_TRUE(first->isActive());
    EXPECT_FALSE(first->isComplete());
    world.frames(12);  // 0.28 s: the first has ended, the second runs
    EXPECT_TRUE(first->isComplete());
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(second->isComplete());
    world.frames(15);  // 0.53 s: the second loop has rewound both
    EXPECT_FALSE(first->isComplete());
    EXPECT_FALSE(second->isComplete());
    EXPECT_TRUE(second->isActive());
    world.frames(30);
    EXPECT_TRUE(seq->isComplete());
    EXPECT_TRUE(first->isComplete());
    EXPECT_TRUE(second->isComplete());
    const std::vector<std::string> want = {"first", "between", "first", "between"};
    EXPECT_EQ(log, want);
}
