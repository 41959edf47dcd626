// The trigger pass against a brute-force check of every pair: crowded fields, rotated boxes,
// colliders much larger than the rest, objects parked far away, and things moving between steps.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

using PairSet = std::set<std::pair<const Collider*, const Collider*>>;

std::pair<const Collider*, const Collider*> key(const Collider* a, const Collider* b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// Keeps the set of pairs currently inside each other, from the events alone.
struct Tracker : Behaviour {
    PairSet* inside = nullptr;
    void onTriggerEnter(Collider& other) override { inside->insert(key(getComponent<Collider>(), &other)); }
    void onTriggerExit(Collider& other) override { inside->erase(key(getComponent<Collider>(), &other)); }
};

PairSet bruteForce(const std::vector<Collider*>& all, const LayerTable& layers) {
    PairSet out;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            Collider* a = all[i];
            Collider* b = all[j];
            if (!a->participating() || !b->participating()) continue;
            if (!a->isTrigger() && !b->isTrigger()) continue;
            if (!layers.collide(a->gameObject()->layer(), b->gameObject()->layer())) continue;
            if (shapesOverlap(a->worldShape(), b->worldShape())) out.insert(key(a, b));
        }
    return out;
}

}  // namespace

TEST(BroadPhase, FindsExactlyTheOverlappingPairsStepAfterStep) {
    struct Scenario {
        const char* what;
        float farAway;  // where a few objects are parked
    } scenarios[] = {{"parked nearby", -1000}, {"parked very far", 1e6f}};
    for (auto& sc : scenarios) {
        SCOPED_TRACE(sc.what);
        TestWorld w;
        Physics& physics = w->service<Physics>();
        Random rng(7);
        for (int a = 0; a < 4; ++a)
            for (int b = a; b < 4; ++b) physics.layers().setCollision(a, b, rng.range(0, 4) != 0);

        PairSet inside;
        std::vector<Collider*> all;
        GameObject* pool = w->createObject("Pool");
        pool->setPosition({0.5f, 0, -0.25f});
        for (int i = 0; i < 260; ++i) {
            GameObject* o = w->createObject("Thing", i % 2 ? pool : nullptr);
            o->setLayer(rng.range(0, 4));
            o->setPosition({rng.range(-6.0f, 6.0f), rng.range(-0.5f, 0.5f), rng.range(-10.0f, 10.0f)});
            Collider* c;
            if (i % 5 == 0) {
                c = o->addComponent<BoxCollider>(Vector3{rng.range(0.2f, 2.0f), rng.range(0.2f, 1.0f), rng.range(0.2f, 2.0f)});
                o->setEulerAngles({rng.range(0.0f, 30.0f), rng.range(0.0f, 360.0f), 0});
            } else {
                c = o->addComponent<SphereCollider>(rng.range(0.05f, 0.6f));
                c->setCenter({rng.range(-0.2f, 0.2f), 0, 0});
            }
            c->setTrigger(rng.range(0, 10) < 7);
            o->addComponent<Tracker>()->inside = &inside;
            all.push_back(c);
        }
        // Much larger than the rest, and a few parked far away.
        for (int i = 0; i < 2; ++i) all[static_cast<size_t>(i)]->gameObject()->setLocalScale({30, 1, 30});
        for (int i = 10; i < 14; ++i) all[static_cast<size_t>(i)]->gameObject()->setPosition({sc.farAway, 0, 0});

        for (int round = 0; round < 6; ++round) {
            SCOPED_TRACE(round);
            w.frames(1, 0.02);
            PairSet expected = bruteForce(all, physics.layers());
            EXPECT_EQ(inside, expected);
            EXPECT_EQ(physics.pairCount(), expected.size());
            EXPECT_GT(expected.size(), 100u);  // a crowded field, not an empty one
            // Small steps for most, a few jumps, and some colliders switched off and on.
            for (size_t i = 14; i < all.size(); ++i) {
                GameObject* o = all[i]->gameObject();
                o->translate({rng.range(-0.15f, 0.15f), 0, rng.range(-0.15f, 0.15f)});
                if (rng.range(0, 40) == 0) o->setPosition({rng.range(-6.0f, 6.0f), 0, rng.range(-10.0f, 10.0f)});
                if (rng.range(0, 60) == 0) {
                    // Off: the pairs end without exits; the tracker forgets them as the game would
                    // by its own bookkeeping.
                    all[i]->setEnabled(!all[i]->enabled());
                    for (auto it = inside.begin(); it != inside.end();)
                        it = (it->first == all[i] || it->second == all[i]) ? inside.erase(it) : std::next(it);
                }
            }
        }
    }
}

// Layouts that stress how the pass bins boxes: one layer holding boxes of very different sizes,
// half the objects thinly spread over a field far wider than the boxes and the other half in a
// crowd, boxes on a lattice that touch exactly face to face, and in each a crowd on a layer that
// ignores itself next to layers that meet themselves.
TEST(BroadPhase, MixedSizesThinSpreadsAndTouchingBoxesFindEveryPair) {
    struct Scenario {
        const char* what;
        int count;
        float spread;        // half width of the field
        bool crowd;          // every other object within a few units of the middle instead
        float small, large;  // sphere radii, a fifth of the objects large
        bool lattice;        // unit boxes one unit apart instead
    } scenarios[] = {
        {"mixed sizes on one layer", 300, 6, false, 0.1f, 0.8f, false},
        {"a crowd and a thin spread over a wide field", 300, 3000, true, 0.2f, 2.0f, false},
        {"touching boxes on a lattice", 144, 0, false, 0, 0, true},
    };
    for (auto& sc : scenarios) {
        SCOPED_TRACE(sc.what);
        TestWorld w;
        Physics& physics = w->service<Physics>();
        physics.layers().setCollision(2, 2, false);  // a crowd that ignores itself
        Random rng(11);
        PairSet inside;
        std::vector<Collider*> all;
        for (int i = 0; i < sc.count; ++i) {
            GameObject* o = w->createObject("Thing");
            Collider* c;
            if (sc.lattice) {
                o->setLayer(i % 3 == 0 ? 2 : 1);
                o->setPosition({static_cast<float>(i % 12), 0, static_cast<float>(i / 12)});
                c = o->addComponent<BoxCollider>(Vector3{1, 1, 1});
            } else {
                o->setLayer(rng.range(0, 3));
                const float half = sc.crowd && i % 2 ? 4 : sc.spread;
                o->setPosition({rng.range(-half, half), 0, rng.range(-half, half) * 0.5f});
                c = o->addComponent<SphereCollider>(i % 5 == 0 ? sc.large : sc.small);
            }
            c->setTrigger(i % 4 != 0);
            o->addComponent<Tracker>()->inside = &inside;
            all.push_back(c);
        }
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            w.frames(1, 0.02);
            PairSet expected = bruteForce(all, physics.layers());
            EXPECT_EQ(inside, expected);
            EXPECT_EQ(physics.pairCount(), expected.size());
            EXPECT_GT(expected.size(), 50u);
            // The lattice shifts by whole units, so faces keep touching; the rest wander.
            for (Collider* c : all) {
                GameObject* o = c->gameObject();
                if (sc.lattice)
                    o->translate({rng.range(0, 3) == 0 ? 1.0f : 0.0f, 0, 0});
                else
                    o->translate({rng.range(-0.3f, 0.3f) * sc.large, 0, rng.range(-0.3f, 0.3f) * sc.large});
            }
        }
    }
}
