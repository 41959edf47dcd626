#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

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

// The parked set answers as a node set does while objects are parked and handed out in any
// order: keys of the real form (slot and generation), many of them, removed from the middle of
// runs that wrap round the end of the table.
TEST(ParkedSet, AnswersAsANodeSetThroughAnyMixOfParkingAndHandingOut) {
    ParkedSet set;
    std::unordered_set<uint64_t> model;
    std::mt19937 rng(11);
    std::vector<uint64_t> keys;
    for (uint32_t slot = 1; slot <= 120; ++slot)
        for (uint32_t gen = 1; gen <= 3; ++gen) keys.push_back(static_cast<uint64_t>(slot * 37u) << 32 | gen);
    for (int op = 0; op < 40000; ++op) {
        const uint64_t k = keys[rng() % keys.size()];
        // Mostly fill up to the pool's size, then mostly drain, so the table grows and empties.
        const bool filling = (op / 5000) % 2 == 0;
        if (rng() % 4 != 0 ? filling : !filling) {
            set.insert(k);
            model.insert(k);
        } else {
            set.erase(k);
            model.erase(k);
        }
        ASSERT_EQ(set.size(), model.size()) << "op " << op;
        if (op % 97 == 0) {
            for (uint64_t probe : keys) {
                ASSERT_EQ(set.contains(probe), model.count(probe) != 0) << "op " << op;
            }
        }
    }
}

// Keys are found as a walk over the entries finds them (the first entry of a key), through
// hundreds of keys added by Register and straight into the list, keys that share long starts or
// differ in one byte, the empty key, long keys, second entries of a key, a list cut short, and
// misses.
TEST_F(PoolFixture, EveryKeyNamesTheFirstEntryOfItsNameAsTheListGrows) {
    engine::check::ScopedNonFatal missesOnPurpose;
    std::mt19937 rng(5);
    std::vector<std::string> names = {"", "S", "Spark", "Spark ", "SkillEffect_6", "SkillEffect_6_1",
                                      "SkillEffect_6_2", "SkillEffect_61", "MonsterGetHitEffectCritical"};
    for (int i = 0; i < 300; ++i) {
        std::string n = i % 3 == 0 ? "SkillEffect_" : i % 3 == 1 ? "Character" : "X";
        n += std::to_string(i * 7919 % 1000);
        if (i % 5 == 0) n += "_Weapon_with_a_longer_name";
        names.push_back(n);
    }
    auto walk = [&](const std::string& key) -> PooledObject* {
        for (auto& e : pool->objectPool)
            if (e.poolItemName == key) return &e;
        return nullptr;
    };
    for (int step = 0; step < 1500; ++step) {
        const std::string& key = names[rng() % names.size()];
        switch (rng() % 4) {
            case 0:
                pool->Register(key, "Test/Spark");
                break;
            case 1: {
                // Scene set-up may fill the list itself; a second entry of a key is never used.
                PooledObject e;
                e.poolItemName = key;
                e.poolTemplate = "Test/Spark";
                pool->objectPool.push_back(std::move(e));
                break;
            }
            case 2:
                // A list cut short (its last entries dropped) is indexed again.
                if (rng() % 6 == 0 && !pool->objectPool.empty()) pool->objectPool.pop_back();
                break;
            default:
                break;
        }
        const std::string& probe = names[rng() % names.size()];
        ASSERT_EQ(pool->GetPoolItem(probe), walk(probe)) << "step " << step << " key '" << probe << "'";
        if (step % 250 == 0) {
            for (const std::string& n : names) ASSERT_EQ(pool->GetPoolItem(n), walk(n)) << "step " << step;
        }
    }
}
