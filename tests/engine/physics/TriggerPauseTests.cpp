// A behaviour may stop hearing stays and ask for them again: from one of its own trigger
// callbacks (an enter of another pair) or from outside the trigger pass. Either way it hears
// them again from the next pass on, and no other behaviour's events change meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Pausing : Behaviour {
    std::vector<std::string>* log = nullptr;
    bool pauseNext = false;  // the next stay it hears stops its stays
    bool resumeOnEnter = false;
    void onTriggerEnter(Collider& other) override {
        log->push_back("enter " + other.name());
        if (resumeOnEnter) resumeTriggerEvents(kTriggerStay);
    }
    void onTriggerStay(Collider& other) override {
        log->push_back("stay " + other.name());
        if (pauseNext) {
            pauseNext = false;
            pauseTriggerEvents(kTriggerStay);
        }
    }
    void resumeNow() { resumeTriggerEvents(kTriggerStay); }
};

struct Plain : Behaviour {
    std::vector<std::string>* log = nullptr;
    void onTriggerStay(Collider& other) override { log->push_back("other stay " + other.name()); }
};

}  // namespace

TEST(TriggerPause, StaysComeBackFromTheNextPassAfterTheyAreAskedForAgain) {
    TestWorld w;
    w->service<Physics>();
    std::vector<std::string> log;
    auto make = [&](const char* name, Vector3 at) {
        GameObject* o = w->createObject(name);
        o->setPosition(at);
        o->addComponent<SphereCollider>(0.5f)->setTrigger(true);
        return o;
    };
    GameObject* self = make("Self", {0, 0, 0});
    auto* p = self->addComponent<Pausing>();
    p->log = &log;
    GameObject* near = make("Near", {0.5f, 0, 0});
    near->addComponent<Plain>()->log = &log;
    GameObject* late = make("Late", {5, 0, 0});
    auto step = [&] {
        log.clear();
        w.frames(1, 0.02);
        return log;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(step(), (L{"enter Near"}));
    p->pauseNext = true;
    EXPECT_EQ(step(), (L{"stay Near", "other stay Self"}));
    // Paused: the other side still hears its stays.
    EXPECT_EQ(step(), (L{"other stay Self"}));
    EXPECT_EQ(step(), (L{"other stay Self"}));
    // Asked for again from outside the pass.
    p->resumeNow();
    EXPECT_EQ(step(), (L{"stay Near", "other stay Self"}));
    p->pauseNext = true;
    EXPECT_EQ(step(), (L{"stay Near", "other stay Self"}));
    EXPECT_EQ(step(), (L{"other stay Self"}));
    // Asked for again from its own enter of another pair.
    p->resumeOnEnter = true;
    late->setPosition({-0.6f, 0, 0});
    EXPECT_EQ(step(), (L{"other stay Self", "enter Late"}));
    EXPECT_EQ(step(), (L{"stay Near", "other stay Self", "stay Late"}));
}
