/*
 * Checks when scene loads take effect and what they leave behind, driving a fresh TestWorld frame
 * by frame. Builders registered by name fill each scene; the tests request a load, step frames,
 * then look at which objects can be found, how many routines remain, the time scale and the load's
 * progress. One small component serves both as the owner of a waiting routine and as the type to
 * search for.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {
struct Waiter : Behaviour {
    bool fired = false;
    Routine later() {
        co_await wait::seconds(0.1);
        fired = true;
    }
};
}  // namespace

TEST(Scenes, LoadingTakesEffectAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    TestWorld w;
    int builtB = 0;
    w->registerScene("A", [](World& world, Scene&) { world.createObject("InA"); });
    w->registerScene("B", [&](World& world, Scene&) {
        ++builtB;
        world.createObject("InB");
    });
    w->loadScene("A");
    w.frames(1);
    ASSERT_NE(w->find("InA"), nullptr);

    GameObject* keeper = w->createObject("Keeper");
    w->dontDestroyOnLoad(keeper);
    GameObject* inA = w->find("InA");
    auto* waiter = inA->addComponent<Waiter>();
    // The routine belongs to an object of scene A, so the count of zero after the switch shows
    // that it went with its owner.
    waiter->startRoutine(waiter->later());
    // The raw pointer dangles once A is unloaded; the weak one can still be asked, and reads null.
    Weak<GameObject> inARef(inA);

    w->loadScene("B");
    EXPECT_NE(w->find("InA"), nullptr);  // the code after the call still sees the old scene
    EXPECT_EQ(builtB, 0);
    w.frames(1);
    EXPECT_EQ(w->activeSceneName(), "B");
    EXPECT_EQ(inARef.get(), nullptr);
    EXPECT_NE(w->find("InB"), nullptr);
    EXPECT_EQ(w->find("Keeper"), keeper);
    EXPECT_EQ(w->routines().count(), 0u);

    // A scale other than 1, so that a load which reset it would show.
    w->time().timeScale = 1.5f;
    w->loadScene("A");
    w.frames(1);
    EXPECT_FLOAT_EQ(w->time().timeScale, 1.5f);
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    TestWorld w;
    w->registerScene("Next", [](World& world, Scene&) { world.createObject("Loaded"); });
    auto load = w->loadSceneAsync("Next");
    // Must be set before the first frame runs, or the load could activate before the hold is seen.
    load->allowSceneActivation = false;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        w.frames(1);
        EXPECT_GE(load->progress, last);
        last = load->progress;
    }
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(w->find("Loaded"), nullptr);
    load->allowSceneActivation = true;
    w.frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_NE(w->find("Loaded"), nullptr);
}

TEST(Scenes, FindObjectOfTypeSeesOnlyActiveObjectsUnlessAsked) {
    TestWorld w;
    GameObject* o = w->createObject("O");
    auto* waiter = o->addComponent<Waiter>();
    o->setActive(false);
    EXPECT_EQ(w->findObjectOfType<Waiter>(), nullptr);
    EXPECT_EQ(w->findObjectOfType<Waiter>(true), waiter);
}
