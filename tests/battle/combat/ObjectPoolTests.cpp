#include <gtest/gtest.h>

#include "battle/combat/ObjectPool.h"
#include "engine/core/Check.h"
#include "engine/resources/Resources.h"
#include "support/TestWorld.h"

using engine::GameObject;
using testing_support::TestWorld;

namespace {

struct PoolFixture : ::testing::Test {
    TestWorld w;
    ObjectPool* pool = nullptr;
    GameObject* park = nullptr;
    void SetUp() override {
        engine::Resources::registerTemplate("Test/Spark", [](engine::World& world) {
            auto o = GameObject::createDetached(world, "TemplateName");
            o->setLocalScale({2, 2, 2});
            return o;
        });
        pool = w->createObject("ObjectPool")->addComponent<ObjectPool>();
        park = w->createObject("EffectPool");
        pool->Register("Spark", "Test/Spark");
    }
    void TearDown() override { engine::Resources::registerTemplate("Test/Spark", nullptr); }
};

}  // namespace

TEST_F(PoolFixture, AnEmptyEntryGrowsByOneCloneNamedAfterItsKey) {
    GameObject* a = pool->PopFromPool("Spark", park);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Spark");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->parent(), park);
    GameObject* b = pool->PopFromPool("Spark", park);
    EXPECT_NE(a, b);
    EXPECT_EQ(park->childCount(), 2u);
}

TEST_F(PoolFixture, ReturnedObjectsComeBackFirstInFirstOutWithTheirTransform) {
    GameObject* a = pool->PopFromPool("Spark", park);
    GameObject* b = pool->PopFromPool("Spark", park);
    a->setActive(true);
    b->setActive(true);
    a->setPosition({5, 0, 1});
    EXPECT_TRUE(pool->PushToPool("Spark", a, park));
    EXPECT_TRUE(pool->PushToPool("Spark", b));  // no parent: parked under the pool object
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(b->parent(), pool->gameObject());

    // Returning an already parked object is ignored, so it is never handed to two users.
    EXPECT_TRUE(pool->PushToPool("Spark", a, park));
    EXPECT_EQ(pool->PopFromPool("Spark", park), a);
    EXPECT_EQ(a->position(), engine::Vector3(5, 0, 1));
    EXPECT_EQ(pool->PopFromPool("Spark", park), b);
    EXPECT_NE(pool->PopFromPool("Spark", park), a);
}

TEST_F(PoolFixture, UnknownKeysAreRefusedAndLeaveTheObjectAlone) {
    engine::check::ScopedNonFatal unknownKeysOnPurpose;
    EXPECT_EQ(pool->PopFromPool("Nothing", park), nullptr);
    GameObject* loose = w->createObject("Loose");
    EXPECT_FALSE(pool->PushToPool("Nothing", loose, park));
    EXPECT_TRUE(loose->activeSelf());
    EXPECT_EQ(loose->parent(), nullptr);

    // A second entry under the same key is never used.
    pool->Register("Spark", "Test/Other");
    EXPECT_EQ(pool->objectPool.size(), 1u);
}

TEST_F(PoolFixture, ReturningEndsTheObjectsPendingTimedReturn) {
    struct Remover : engine::Behaviour {
        int removed = 0;
        Remover() { bindMethod("RemoveObject", [this] { ++removed; }); }
    };
    GameObject* a = pool->PopFromPool("Spark", park);
    a->setActive(true);
    auto* r = a->addComponent<Remover>();
    r->invoke("RemoveObject", 1.0f);
    pool->PushToPool("Spark", a, park);  // returned early, by a hit
    GameObject* again = pool->PopFromPool("Spark", park);
    ASSERT_EQ(again, a);
    again->setActive(true);
    w.frames(120);
    EXPECT_EQ(r->removed, 0);
}

TEST_F(PoolFixture, TheInstanceIsFoundAgainAfterTheSceneIsRebuilt) {
    EXPECT_EQ(ObjectPool::Instance(*w), pool);
    w->destroy(pool->gameObject());
    w.frames(1);
    auto* next = w->createObject("ObjectPool")->addComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::Instance(*w), next);
}
