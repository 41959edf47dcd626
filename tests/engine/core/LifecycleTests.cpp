/*
 * Pins down when and in what order behaviours receive their callbacks, and how frame hooks cope
 * with changes made while they run. Recorder appends each callback to a log owned by the test, and
 * tests compare the whole log, so a surplus or missing call fails as surely as a misplaced one.
 * Adding a component or switching an object reports at once, while start and the update passes
 * need w.frames(). Clearing the log between steps limits a comparison to the latest step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records every callback as "<name>.<callback>".
struct Recorder : Behaviour {
    std::vector<std::string>* log;
    std::string id;
    int value = 0;          // filled between add and start by the tests
    // Starts at -1 so that a start that never ran differs from one that saw the default value 0.
    int valueAtStart = -1;
    // addComponent forwards its arguments to this constructor, so log and id are set by the time
    // awake, which runs inside the add, uses them.
    Recorder(std::vector<std::string>* l, std::string n) : log(l), id(std::move(n)) {}
    void awake() override { log->push_back(id + ".awake"); }
    void onEnable() override { log->push_back(id + ".enable"); }
    void start() override {
        valueAtStart = value;
        log->push_back(id + ".start");
    }
    void update() override { log->push_back(id + ".update"); }
    void lateUpdate() override { log->push_back(id + ".late"); }
    void onDisable() override { log->push_back(id + ".disable"); }
    void onDestroy() override { log->push_back(id + ".destroy"); }
};

}  // namespace

TEST(Lifecycle, StartIsDeferredToJustBeforeTheFirstUpdate) {
    TestWorld w;
    std::vector<std::string> log;
    GameObject* o = w->createObject("O");
    Recorder* r = o->addComponent<Recorder>(&log, "r");
    // No frame has run yet: awake and enable belong to the add itself, start does not.
    EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable"}));
    r->value = 42;  // a record filled after the add is seen by start
    w.frames(1);
    EXPECT_EQ(r->valueAtStart, 42);
    EXPECT_EQ(log, (std::vector<std::string>{"r.awake", "r.enable", "r.start", "r.update", "r.late"}));
}

TEST(Lifecycle, InactiveObjectsWakeOnFirstActivationAndUpdatesFollowAddOrder) {
    TestWorld w;
    std::vector<std::string> log;
    GameObject* a = w->createObject("A");
    // Switched off before the component is added, which holds back even its awake.
    a->setActive(false);
    a->addComponent<Recorder>(&log, "a");
    GameObject* b = w->createObject("B");
    b->addComponent<Recorder>(&log, "b");
    w.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b.awake", "b.enable", "b.start", "b.update", "b.late"}));
    log.clear();
    a->setActive(true);
    // The order follows the adds, not the wake-ups: a woke after b but was added first, so it
    // updates first. All updates finish before the first late update.
    w.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "b.update", "a.late",
                                             "b.late"}));
}

TEST(Lifecycle, ActivationReachesParentsFirstAndDeactivationChildrenFirst) {
    TestWorld w;
    std::vector<std::string> log;
    GameObject* p = w->createObject("P");
    p->addComponent<Recorder>(&log, "p");
    GameObject* c = w->createObject("C", p);
    c->addComponent<Recorder>(&log, "c");
    log.clear();
    p->setActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable", "p.disable"}));
    log.clear();
    // Both have woken before, so coming back reports enable alone, without a second awake.
    p->setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p.enable", "c.enable"}));

    // Disabling only the behaviour also reports.
    log.clear();
    // No frame has run so far, so c has not started yet; disabled now, it gets neither start nor
    // updates, while p gets both.
    c->getComponent<Recorder>()->setEnabled(false);
    w.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable", "p.start", "p.update", "p.late"}));
}

// A leaf that makes its first child while it wakes: the child, made under an active parent,
// wakes at once; from then on it is switched on after its parent and off before it, every use.
TEST(Lifecycle, AChildMadeWhileItsParentWakesIsSwitchedWithIt) {
    struct MakesChild : Recorder {
        using Recorder::Recorder;
        // Runs in the middle of the parent's activation, between its awake and its enable. That is
        // why the first use logs the kid's awake and enable ahead of "p.enable".
        void awake() override {
            Recorder::awake();
            gameObject()->world().createObject("Kid", gameObject())->addComponent<Recorder>(log, "kid");
        }
    };
    TestWorld w;
    std::vector<std::string> log;
    GameObject* p = w->createObject("P");
    p->setActive(false);
    // The object is off, so no child is made here; that waits for the first activation in the
    // loop.
    p->addComponent<MakesChild>(&log, "p");
    // The first use makes the child, the second finds it there. Awake does not run again, so no
    // second "Kid" appears, and the usual order holds: parent on first, child off first.
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        log.clear();
        p->setActive(true);
        EXPECT_EQ(log, use == 0 ? (std::vector<std::string>{"p.awake", "kid.awake", "kid.enable", "p.enable"})
                                : (std::vector<std::string>{"p.enable", "kid.enable"}));
        log.clear();
        p->setActive(false);
        EXPECT_EQ(log, (std::vector<std::string>{"kid.disable", "p.disable"}));
    }
}

TEST(Lifecycle, DestroyedObjectsAreNotSeenByAWalkInTheSameFrame) {
    TestWorld w;
    std::vector<std::string> log;
    GameObject* p = w->createObject("P");
    GameObject* doomed = w->createObject("Doomed", p);
    doomed->addComponent<Recorder>(&log, "d");
    w->createObject("Kept", p);
    // Detaches the object at once, so the walk below sees only "Kept" before any frame has run.
    w->destroy(doomed);
    ASSERT_EQ(p->childCount(), 1u);
    EXPECT_EQ(p->child(0)->name(), "Kept");
    w.frames(1);
    // Neither start nor update appears: the object was destroyed before its first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"d.awake", "d.enable", "d.disable", "d.destroy"}));
}

TEST(Lifecycle, AppPauseReachesActiveBehaviours) {
    struct PauseProbe : Behaviour {
        std::vector<bool> seen;
        void onApplicationPause(bool p) override { seen.push_back(p); }
    };
    TestWorld w;
    auto* probe = w->createObject("O")->addComponent<PauseProbe>();
    // Delivered during the call itself; the probe has not been through a single frame.
    w->sendApplicationPause(true);
    w->sendApplicationPause(false);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
}

TEST(FrameHooks, HooksAddedOrRemovedWhileHooksRunTakeEffectSafely) {
    TestWorld w;
    std::vector<std::string> log;
    // The first hook captures these by reference, and second gets its id only after that hook is
    // registered. This works because no hook runs before w.frames().
    int second = 0, added = 0;
    int first = w->addHook(World::Phase::LateFrame, [&] {
        log.push_back("first");
        // Adding many hooks from inside a hook must not move the one running.
        for (int i = 0; i < 64; ++i) w->addHook(World::Phase::LateFrame, [&] { ++added; });
        // The second hook comes later in this very pass, so the removal has to take effect before
        // the pass reaches it.
        w->removeHook(second);
        w->removeHook(first);  // a hook may remove itself
        log.push_back("first still here");
    });
    second = w->addHook(World::Phase::LateFrame, [&] { log.push_back("second"); });
    // Registered last but logged first, because the AfterUpdate phase runs before LateFrame.
    w->addHook(World::Phase::AfterUpdate, [&] { log.push_back("after-update"); });
    w.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"after-update", "first", "first still here"}))
        << "a hook removed during the pass does not run; one added waits for the next pass";
    EXPECT_EQ(added, 0);
    log.clear();
    w.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"after-update"}));
    // The 64 hooks from the first pass each run once. The hook that added them removed itself, so
    // no more are added.
    EXPECT_EQ(added, 64);
}
