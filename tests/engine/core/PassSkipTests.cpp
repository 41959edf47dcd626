// Behaviours that have nothing for a pass are passed over by it, and the others keep every call,
// in order, while objects go off and on in the middle of passes (holes, reused and inserted slots).
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Log {
    std::vector<std::string> lines;
    std::function<void(const std::string&)> onUpdate;  // lets a test act in the middle of a pass
};

struct Base : Behaviour {
    Log* log = nullptr;
    std::string id;
    void note(const char* what) {
        log->lines.push_back(id + "." + what);
        if (*what == 'u' && log->onUpdate) log->onUpdate(id);
    }
};

template <bool U, bool F, bool L>
struct Some;
template <>
struct Some<true, false, true> : Base {
    void update() override { note("u"); }
    void lateUpdate() override { note("l"); }
};
template <>
struct Some<false, false, false> : Base {};
template <>
struct Some<false, true, false> : Base {
    void fixedUpdate() override { note("f"); }
};
template <>
struct Some<true, false, false> : Base {
    void update() override { note("u"); }
};
template <>
struct Some<false, false, true> : Base {
    void lateUpdate() override { note("l"); }
};
template <>
struct Some<true, true, true> : Base {
    void update() override { note("u"); }
    void fixedUpdate() override { note("f"); }
    void lateUpdate() override { note("l"); }
};

struct Member {
    GameObject* object;
    std::string id;
    bool u, f, l;
};

template <bool U, bool F, bool L>
Member add(TestWorld& w, Log& log, const std::string& id) {
    GameObject* o = w->createObject(id);
    auto* b = o->addComponent<Some<U, F, L>>();
    b->log = &log;
    b->id = id;
    return {o, id, U, F, L};
}

// One frame of the members that are active from its start: fixed, then update, then late.
std::vector<std::string> expectedFrame(const std::vector<Member>& ms) {
    std::vector<std::string> out;
    for (const char* pass : {"f", "u", "l"})
        for (const Member& m : ms) {
            if (!m.object->activeInHierarchy()) continue;
            const bool has = *pass == 'f' ? m.f : *pass == 'u' ? m.u : m.l;
            if (has) out.push_back(m.id + "." + pass);
        }
    return out;
}

}  // namespace

TEST(Passes, SkipBehavioursWithNothingForThemAndKeepEveryOtherCallInOrder) {
    TestWorld w;
    Log log;
    std::vector<Member> ms;
    ms.push_back(add<true, false, true>(w, log, "p0"));
    ms.push_back(add<false, false, false>(w, log, "p1"));
    ms.push_back(add<false, true, false>(w, log, "p2"));
    ms.push_back(add<true, false, false>(w, log, "p3"));
    ms.push_back(add<false, false, true>(w, log, "p4"));
    ms.push_back(add<true, true, true>(w, log, "p5"));
    ms.push_back(add<true, false, true>(w, log, "p6"));
    constexpr double kStep = 0.02;  // one fixed step a frame
    w.frames(2, kStep);

    // Off and on again between frames: the slots are reused or made anew after the frame's
    // clean-up, and the passes a behaviour has are not forgotten.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ms[5].object->setActive(false);
        ms[1].object->setActive(false);
        w.frames(1, kStep);
        ms[5].object->setActive(true);
        ms[1].object->setActive(true);
        log.lines.clear();
        w.frames(1, kStep);
        EXPECT_EQ(log.lines, expectedFrame(ms));
    }

    // In the middle of the update pass: an earlier object comes back (a slot inserted before the
    // one running, which moves every later slot), a later one goes and comes back (a hole taken
    // back).
    ms[0].object->setActive(false);
    w.frames(1, kStep);  // its slot is cleared at the end of the frame
    log.onUpdate = [&](const std::string& id) {
        if (id == "p3") {
            ms[0].object->setActive(true);
            ms[6].object->setActive(false);
            ms[6].object->setActive(true);
        }
    };
    log.lines.clear();
    w.frames(1, kStep);
    // p0 comes back behind the running pass: it misses its update but not the late pass.
    std::vector<std::string> during = {"p2.f", "p5.f", "p3.u", "p5.u", "p6.u", "p0.l", "p4.l", "p5.l", "p6.l"};
    EXPECT_EQ(log.lines, during);
    log.onUpdate = nullptr;
    for (int frame = 0; frame < 3; ++frame) {
        log.lines.clear();
        w.frames(1, kStep);
        EXPECT_EQ(log.lines, expectedFrame(ms)) << "frame " << frame;
    }
}

// A behaviour added in the middle of a pass sits after every slot the pass has, yet it waits for
// the next frame's passes, also when holes and slots with nothing for the pass lie before it.
TEST(Passes, ABehaviourAddedDuringAPassWaitsForTheNextFrame) {
    TestWorld w;
    Log log;
    std::vector<Member> ms;
    ms.push_back(add<true, false, true>(w, log, "p0"));
    ms.push_back(add<false, false, false>(w, log, "p1"));
    ms.push_back(add<true, false, true>(w, log, "p2"));
    ms.push_back(add<false, false, true>(w, log, "p3"));
    constexpr double kStep = 0.02;
    w.frames(2, kStep);
    ms[3].object->setActive(false);  // a hole at the end of the list
    log.onUpdate = [&](const std::string& id) {
        if (id == "p2" && ms.size() == 4) ms.push_back(add<true, false, true>(w, log, "n4"));
    };
    log.lines.clear();
    w.frames(1, kStep);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"p0.u", "p2.u", "p0.l", "p2.l"}));
    log.lines.clear();
    w.frames(1, kStep);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"p0.u", "p2.u", "n4.u", "p0.l", "p2.l", "n4.l"}));
}

// Many behaviours switched off and on between frames, some destroyed and some added: whatever
// holes the list keeps from frame to frame and whenever it closes them, each frame's updates
// reach exactly the active behaviours, in the order they were added.
TEST(Passes, HolesKeptAcrossFramesKeepTheUpdatesInAddOrder) {
    TestWorld w;
    Log log;
    std::vector<Member> ms;
    int made = 0;
    auto addOne = [&] {
        const std::string id = "b" + std::to_string(made++);
        ms.push_back(made % 3 == 0 ? add<true, false, false>(w, log, id) : add<true, false, true>(w, log, id));
    };
    for (int i = 0; i < 200; ++i) addOne();
    std::mt19937 rng(5);
    w.frames(1);
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        // Calm frames switch a few, busy ones switch most: the holes pile up and are closed.
        const unsigned share = frame % 10 < 7 ? 8 : 70;
        for (Member& m : ms)
            if (rng() % 100 < share) m.object->setActive(!m.object->activeSelf());
        if (rng() % 4 == 0 && !ms.empty()) {
            const size_t at = rng() % ms.size();
            w->destroy(ms[at].object);
            ms.erase(ms.begin() + static_cast<long>(at));
        }
        if (rng() % 3 == 0) addOne();
        log.lines.clear();
        w.frames(1);
        std::vector<std::string> expected;
        for (const Member& m : ms)
            if (m.object->activeInHierarchy()) expected.push_back(m.id + ".u");
        for (const Member& m : ms)
            if (m.object->activeInHierarchy() && m.l) expected.push_back(m.id + ".l");
        ASSERT_EQ(log.lines, expected);
    }
}

// Behaviours of every kind, few of them with work for any one pass, spread over a long list and
// switched off and on at random between frames: each pass still reaches exactly the active
// behaviours with work for it, in order, wherever they fall among the ones without.
TEST(Passes, SparseWorkInALongChangingListIsFoundInOrder) {
    TestWorld w;
    Log log;
    std::vector<Member> ms;
    std::mt19937 rng(17);
    for (int i = 0; i < 301; ++i) {
        const std::string id = "s" + std::to_string(i);
        // Mostly nothing to do, as widgets and markers; now and then one of each other kind.
        switch (rng() % 16) {
            case 0: ms.push_back(add<true, false, true>(w, log, id)); break;
            case 1: ms.push_back(add<false, true, false>(w, log, id)); break;
            case 2: ms.push_back(add<true, false, false>(w, log, id)); break;
            case 3: ms.push_back(add<false, false, true>(w, log, id)); break;
            case 4: ms.push_back(add<true, true, true>(w, log, id)); break;
            default: ms.push_back(add<false, false, false>(w, log, id)); break;
        }
    }
    constexpr double kStep = 0.02;  // one fixed step a frame
    w.frames(2, kStep);
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        const unsigned share = frame % 5 == 4 ? 60 : 6;  // now and then most of them switch
        for (Member& m : ms)
            if (rng() % 100 < share) m.object->setActive(!m.object->activeSelf());
        log.lines.clear();
        w.frames(1, kStep);
        ASSERT_EQ(log.lines, expectedFrame(ms));
    }
}
