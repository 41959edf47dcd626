// Overlap queries answer from a grid of the queried layers; on a crowded field that keeps
// changing between queries they must give exactly what testing every collider gives: the same
// colliders, nearest first, ties by creation.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr int kMonster = 12, kHero = 11;

// Every registered-or-not collider in `all`, tested one by one, in the promised order.
std::vector<Collider*> scan(const std::vector<Collider*>& all, Vector3 centre, float radius, uint32_t mask,
                            bool triggers) {
    struct Hit {
        float d;
        uint64_t seq;
        Collider* c;
    };
    std::vector<Hit> hits;
    for (Collider* c : all) {
        if (!c->participating()) continue;
        if ((LayerTable::maskOf(c->gameObject()->layer()) & mask) == 0) continue;
        if (!triggers && c->isTrigger()) continue;
        WorldShape s = c->worldShape();
        if (!shapeOverlapsSphere(s, centre, radius)) continue;
        hits.push_back({(s.centre - centre).sqrMagnitude(), c->sequence(), c});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.d != b.d ? a.d < b.d : a.seq < b.seq; });
    std::vector<Collider*> out;
    for (auto& h : hits) out.push_back(h.c);
    return out;
}

}  // namespace

TEST(OverlapSphereGrid, CrowdedChangingFieldAnswersAsTestingEveryCollider) {
    TestWorld w;
    Physics& physics = w->service<Physics>();
    const uint32_t monsters = LayerTable::maskOf(kMonster);
    Random rng(7);
    auto spot = [&] { return Vector3{rng.range(-3.5f, 3.5f), 0, rng.range(-6.0f, 6.0f)}; };

    std::vector<GameObject*> objects;
    std::vector<Collider*> all;
    GameObject* pool = w->createObject("MonsterPool");
    for (int i = 0; i < 400; ++i) {
        // Monsters stand on a few spots of the road, so many are exactly as far as another.
        GameObject* o = w->createObject("M", i % 3 == 0 ? pool : nullptr);
        o->setLayer(i % 7 == 0 ? kHero : kMonster);
        o->setPosition(i % 4 == 0 ? Vector3{static_cast<float>(i % 5), 0, 1} : spot());
        Collider* c = nullptr;
        if (i % 9 == 0) {
            c = o->addComponent<BoxCollider>(Vector3{rng.range(0.2f, 3.0f), 0.5f, rng.range(0.2f, 1.0f)});
            o->setEulerAngles({0, rng.range(0.0f, 90.0f), 0});
        } else {
            c = o->addComponent<SphereCollider>(rng.range(0.1f, 0.4f));
        }
        c->setTrigger(i % 5 != 0);
        objects.push_back(o);
        all.push_back(c);
    }

    std::vector<Collider*> found;
    int nonEmpty = 0;
    for (int round = 0; round < 60; ++round) {
        // Between the queries things walk, park, come back, change layer, grow and get destroyed,
        // and the container of a third of them moves.
        for (int k = 0; k < 25; ++k) {
            GameObject* o = objects[static_cast<size_t>(rng.range(0, static_cast<int>(objects.size())))];
            switch (rng.range(0, 8)) {
                case 0: o->translate({rng.range(-0.5f, 0.5f), 0, rng.range(-0.5f, 0.5f)}); break;
                case 1: o->setActive(!o->activeSelf()); break;
                case 2: o->setLayer(o->layer() == kMonster ? kHero : kMonster); break;
                case 3:
                    if (auto* s = o->getComponent<SphereCollider>()) s->setRadius(rng.range(0.1f, 1.5f));
                    break;
                case 4: o->getComponent<Collider>()->setEnabled(!o->getComponent<Collider>()->enabled()); break;
                case 5: o->setPosition(spot()); break;
                case 6: o->getComponent<Collider>()->setCenter({rng.range(-0.3f, 0.3f), 0, 0}); break;
                default: o->setPosition({1e6f, 0, 1e6f}); break;  // parked far away, still active
            }
        }
        if (round % 10 == 5) {
            pool->translate({0.3f, 0, -0.2f});
            w->step(1.0 / 60.0);
        }
        if (round == 30) {
            // Destroyed ones go at the end of the frame; queries before and after must cope.
            for (size_t i = 0; i < objects.size(); i += 11) w->destroy(objects[i]);
            w->step(1.0 / 60.0);
            std::vector<GameObject*> left;
            std::vector<Collider*> leftColliders;
            for (size_t i = 0; i < objects.size(); ++i)
                if (i % 11 != 0) {
                    left.push_back(objects[i]);
                    leftColliders.push_back(all[i]);
                }
            objects.swap(left);
            all.swap(leftColliders);
        }
        for (int q = 0; q < 8; ++q) {
            const Vector3 centre = q == 7 ? Vector3{0, 0, 1} : spot();
            const float radius = q == 6 ? 12.0f : rng.range(0.5f, 3.0f);
            for (bool triggers : {true, false}) {
                const uint32_t mask = q % 3 == 0 ? monsters | LayerTable::maskOf(kHero) : monsters;
                physics.overlapSphere(centre, radius, found, {mask, triggers});
                ASSERT_EQ(found, scan(all, centre, radius, mask, triggers)) << "round " << round << " query " << q;
                nonEmpty += !found.empty();
            }
        }
    }
    EXPECT_GT(nonEmpty, 400);  // the field really was crowded where it was asked
}

// As in a battle frame: the grid stays built while a few colliders at a time walk, turn, grow
// with their container or jump away between queries. Their places in the cells are out of date
// then, and the answers must still be those of testing every collider.
TEST(OverlapSphereGrid, FewMovesBetweenQueriesKeepTheGridAndStillAnswerExactly) {
    TestWorld w;
    Physics& physics = w->service<Physics>();
    const uint32_t monsters = LayerTable::maskOf(kMonster);
    Random rng(11);
    auto spot = [&] { return Vector3{rng.range(-3.5f, 3.5f), 0, rng.range(-6.0f, 6.0f)}; };

    std::vector<GameObject*> holders, objects;
    std::vector<Collider*> all;
    for (int h = 0; h < 6; ++h) {
        GameObject* holder = w->createObject("Holder");
        holder->setPosition(spot());
        holders.push_back(holder);
    }
    for (int i = 0; i < 240; ++i) {
        GameObject* o = w->createObject("M", i % 4 == 0 ? holders[static_cast<size_t>(i % 6)] : nullptr);
        o->setLayer(kMonster);
        o->setPosition(spot());
        Collider* c = nullptr;
        if (i % 8 == 0) {
            c = o->addComponent<BoxCollider>(Vector3{rng.range(0.2f, 2.0f), 0.5f, rng.range(0.2f, 1.0f)});
            o->setEulerAngles({0, rng.range(0.0f, 90.0f), 0});
        } else {
            c = o->addComponent<SphereCollider>(rng.range(0.1f, 0.4f));
            if (i % 5 == 0) c->setCenter({0.4f, 0, 0});  // off its object's origin: turning moves it
        }
        c->setTrigger(true);
        objects.push_back(o);
        all.push_back(c);
    }

    std::vector<Collider*> found;
    int nonEmpty = 0;
    for (int round = 0; round < 400; ++round) {
        const int moves = rng.range(1, 4);
        for (int k = 0; k < moves; ++k) {
            GameObject* o = objects[static_cast<size_t>(rng.range(0, static_cast<int>(objects.size())))];
            switch (rng.range(0, 6)) {
                case 0: o->translate({rng.range(-0.3f, 0.3f), 0, rng.range(-0.3f, 0.3f)}); break;
                case 1: o->setPosition(spot()); break;
                case 2: o->setEulerAngles({0, rng.range(0.0f, 360.0f), 0}); break;
                case 3: {
                    GameObject* holder = holders[static_cast<size_t>(rng.range(0, 6))];
                    holder->setLocalScale(Vector3::one() * rng.range(0.5f, 2.0f));
                    break;
                }
                case 4: holders[static_cast<size_t>(rng.range(0, 6))]->translate({rng.range(-1.0f, 1.0f), 0, 0}); break;
                default: holders[static_cast<size_t>(rng.range(0, 6))]->setEulerAngles({0, rng.range(0.0f, 360.0f), 0}); break;
            }
        }
        const Vector3 centre = spot();
        const float radius = rng.range(0.5f, 2.5f);
        physics.overlapSphere(centre, radius, found, {monsters, true});
        ASSERT_EQ(found, scan(all, centre, radius, monsters, true)) << "round " << round;
        nonEmpty += !found.empty();
    }
    EXPECT_GT(nonEmpty, 200);
}

// As with a wave on the road: every collider walks a little between the few queries of a frame,
// newcomers join at one end, arrivals leave at the other, some turn, grow or jump back, and the
// container they hang under shifts. The grid follows them without being built again each frame,
// and also has to give up on its cells once the crowd has walked off the area they were made for.
TEST(OverlapSphereGrid, WalkingCrowdFollowedBetweenQueriesAnswersAsTestingEveryCollider) {
    TestWorld w;
    Physics& physics = w->service<Physics>();
    const uint32_t monsters = LayerTable::maskOf(kMonster);
    Random rng(23);

    GameObject* pool = w->createObject("MonsterPool");
    struct Walker {
        GameObject* object;
        Collider* collider;
        float speed;
    };
    std::vector<Walker> walkers;
    auto spawnSpot = [&] { return Vector3{rng.range(-9.0f, -8.0f), 0, rng.range(-1.0f, 1.0f)}; };
    for (int i = 0; i < 320; ++i) {
        GameObject* o = w->createObject("M", i % 5 == 0 ? nullptr : pool);
        o->setLayer(kMonster);
        o->setPosition(spawnSpot());
        Collider* c = nullptr;
        if (i % 10 == 0) {
            c = o->addComponent<BoxCollider>(Vector3{rng.range(0.2f, 0.8f), 0.5f, rng.range(0.2f, 0.8f)});
            o->setEulerAngles({0, rng.range(0.0f, 90.0f), 0});
        } else {
            c = o->addComponent<SphereCollider>(rng.range(0.15f, 0.4f));
            if (i % 7 == 0) c->setCenter({0.3f, 0, 0});  // turning moves its shape
        }
        c->setTrigger(i % 6 != 0);
        o->setActive(i < 40);  // the rest wait in the pool and join a few at a time
        walkers.push_back({o, c, rng.range(0.02f, 0.12f)});
    }
    auto colliders = [&] {
        std::vector<Collider*> out;
        for (const Walker& m : walkers) out.push_back(m.collider);
        return out;
    };

    std::vector<Collider*> found;
    int nonEmpty = 0;
    for (int round = 0; round < 360; ++round) {
        for (Walker& m : walkers) {
            if (!m.object->activeSelf()) continue;
            const Vector3 p = m.object->position();
            if (p.x > 9) {
                m.object->setActive(false);  // reached the castle
                continue;
            }
            m.object->setPosition({p.x + m.speed, 0, p.z + rng.range(-0.05f, 0.05f)});
            if (m.collider->center() != Vector3{} || m.object->getComponent<BoxCollider>())
                m.object->setEulerAngles({0, rng.range(0.0f, 360.0f), 0});
        }
        for (int k = 0; k < 3; ++k) {  // newcomers
            Walker& m = walkers[static_cast<size_t>(rng.range(0, static_cast<int>(walkers.size())))];
            if (m.object->activeSelf()) continue;
            m.object->setPosition(spawnSpot());
            m.object->setActive(true);
        }
        if (round % 9 == 4) {
            Walker& m = walkers[static_cast<size_t>(rng.range(0, static_cast<int>(walkers.size())))];
            m.object->setPosition(spawnSpot());  // thrown back to the start
            if (auto* s = m.object->getComponent<SphereCollider>()) s->setRadius(rng.range(0.1f, 1.2f));
        }
        if (round % 11 == 6) pool->translate({0, 0, rng.range(-0.2f, 0.2f)});
        if (round % 40 == 39) {
            // Far off the road for a while: beyond every cell the grid had.
            for (int k = 0; k < 30; ++k) walkers[static_cast<size_t>(k * 7)].object->setPosition({40, 0, 30});
        }
        if (round == 200) {
            // Destroyed ones go at the end of the frame; the queries after must not see them.
            for (size_t i = 3; i < walkers.size(); i += 13) w->destroy(walkers[i].object);
            w->step(1.0 / 60.0);
            std::vector<Walker> left;
            for (size_t i = 0; i < walkers.size(); ++i)
                if (i < 3 || (i - 3) % 13 != 0) left.push_back(walkers[i]);
            walkers.swap(left);
        }
        const std::vector<Collider*> all = colliders();
        for (int q = 0; q < 3; ++q) {
            const Vector3 centre{rng.range(-9.0f, 9.0f), 0, rng.range(-1.5f, 1.5f)};
            const float radius = rng.range(0.3f, 4.0f);
            const bool triggers = q != 2;
            physics.overlapSphere(centre, radius, found, {monsters, triggers});
            ASSERT_EQ(found, scan(all, centre, radius, monsters, triggers)) << "round " << round << " query " << q;
            nonEmpty += !found.empty();
        }
        w->step(1.0 / 60.0);  // the trigger pass reads the same shapes in between
    }
    EXPECT_GT(nonEmpty, 700);
}
