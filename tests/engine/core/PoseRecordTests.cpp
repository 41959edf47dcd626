// Transform maths and world poses pinned bit for bit against runs recorded from the plain
// formulas. Positions feed hits and damage, so a faster way to the same pose must give the same
// floats: each test folds every float it sees, in order, into one digest, and the digest is the
// recorded one.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/SameBits.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Digest {
    uint64_t h = 1469598103934665603ull;
    long count = 0;
    void add(float f) {
        h ^= std::bit_cast<uint32_t>(f);
        h *= 1099511628211ull;
        ++count;
    }
    void add(Vector3 v) { add(v.x), add(v.y), add(v.z); }
    void add(Quaternion q) { add(q.x), add(q.y), add(q.z), add(q.w); }
};

// Directions a look can meet: axis-aligned ones with signed zeros, straight up and down (the
// fallback axis), tiny and huge ones, and ones a hair off an axis.
std::vector<Vector3> LookDirections() {
    std::vector<Vector3> out = {
        {0, 0, 1},     {0, 0, -1},   {1, 0, 0},       {-1, 0, 0},         {0, 1, 0},
        {0, -1, 0},    {-0.0f, 0, 1}, {0, -0.0f, -1}, {-0.0f, -0.0f, -0.0f}, {1e-7f, 0, 0},
        {3e-3f, 0, 0}, {1e20f, 1, 0}, {0, 5, 1e-6f},  {1, 1, 1},          {-2, 0.5f, 3},
        {0.3f, -0.9f, 0.1f},
    };
    // A fan of directions around and over the field, like shots and turning monsters see.
    for (int i = 0; i < 64; ++i) {
        const float a = 0.37f * static_cast<float>(i);
        out.push_back({std::cos(a) * (1 + 0.1f * i), 0.25f * std::sin(3 * a), std::sin(a) * (2 - 0.02f * i)});
        out.push_back({std::cos(a), 0, std::sin(a)});
    }
    return out;
}

}  // namespace

TEST(PoseRecord, QuaternionMathsGivesTheRecordedFloats) {
    Digest d;
    const std::vector<Vector3> dirs = LookDirections();
    const Vector3 ups[] = {Vector3::up(), {0, 0, 1}, {0.2f, 1, -0.1f}};
    std::vector<Quaternion> qs;
    for (const Vector3& up : ups)
        for (const Vector3& f : dirs) qs.push_back(Quaternion::lookRotation(f, up));
    for (int i = 0; i < 24; ++i)
        qs.push_back(Quaternion::euler(15.0f * i - 90, 31.0f * i, i % 3 == 0 ? 0.0f : -7.5f * i));
    qs.push_back({0, 0, 0, 0});
    qs.push_back({1e-6f, 0, 0, 1e-6f});
    qs.push_back({-0.0f, 0, -0.0f, 1});
    for (const Quaternion& q : qs) {
        d.add(q);
        d.add(q.normalized());
        d.add(q.eulerAngles());
        for (size_t k = 0; k < dirs.size(); k += 7) d.add(q * dirs[k]);
        d.add(q * qs[(&q - qs.data()) * 5 % qs.size()]);
        d.add(q.inverse() * q);
    }
    EXPECT_EQ(d.count, 37638);
    EXPECT_EQ(d.h, 2994163424571446041u) << "digest " << d.h;
}

// An object flies to a point and turns to face it every frame, the way a homing shot does, under
// parents that sit still, stand turned and scaled, or move and turn themselves every frame. A
// child rides along. Its world position, rotation, scale and the child's pose are read back as
// the game reads them, some frames more than once, some not at all.
TEST(PoseRecord, HomingFlightUnderMovingParentsGivesTheRecordedPoses) {
    Digest d;
    TestWorld w;
    GameObject* still = w->createObject("Still");
    GameObject* turned = w->createObject("Turned");
    turned->setPosition({3, -1, 2});
    turned->setRotation(Quaternion::euler(10, 70, -5));
    turned->setLocalScale({1.5f, 0.5f, 2});
    GameObject* outer = w->createObject("Outer");
    GameObject* moving = w->createObject("Moving", outer);
    moving->setLocalPosition({-1, 0, 1});
    moving->setLocalScale({1, 1, -1});

    struct Run {
        GameObject* parent;
        Vector3 from, aim, walk;
    } runs[] = {
        {still, {-2, 0.3f, -3}, {4, 0.1f, 5}, {-0.013f, 0, 0.007f}},
        {turned, {-2, 0.3f, -3}, {4, 0.1f, 5}, {-0.013f, 0, 0.007f}},
        {moving, {-2, 0.3f, -3}, {4, 0.1f, 5}, {-0.013f, 0, 0.007f}},
        // Along an axis, on zeros of both signs, and on level ground: no pitch, no roll.
        {still, {-0.0f, 0, -3}, {0, 0, 5}, {0, 0, 0}},
        {still, {0, 0.3f, -3}, {-0.0f, 0.3f, 5}, {0.004f, 0, 0}},
        {turned, {0, 0, 0}, {0, -0.0f, 2}, {0, 0, 0}},
    };
    for (const Run& run : runs) {
        GameObject* parent = run.parent;
        GameObject* shot = w->createObject("Shot", parent);
        GameObject* look = w->createObject("Look", shot);
        look->setLocalEulerAngles({90, 0, 0});
        look->setLocalScale({0.12f, 0.12f, 0.12f});
        shot->setPosition(run.from);
        Vector3 aim = run.aim;
        for (int frame = 0; frame < 150; ++frame) {
            if (parent == moving) {
                outer->setPosition({0.01f * frame, 0, -0.02f * frame});
                outer->setRotation(Quaternion::euler(0, 2.0f * frame, 0));
            }
            aim = aim + run.walk;  // the target walks
            shot->setPosition(Vector3::moveTowards(shot->position(), aim, 0.05f));
            if (Vector3::distance(shot->position(), aim) > 0) shot->lookAt(aim);
            d.add(shot->position());
            if (frame % 3 == 0) d.add(shot->rotation());
            if (frame % 4 == 1) d.add(shot->forward());
            if (frame % 5 == 2) {
                d.add(look->position());
                d.add(look->rotation());
                d.add(look->lossyScale());
            }
            if (frame % 7 == 3) {
                // Turned twice in a frame, the second time back to the same facing.
                shot->setRotation(Quaternion::euler(0, 45, 0));
                shot->lookAt(aim);
                d.add(shot->localRotation());
            }
            if (frame % 11 == 4) shot->translate(shot->forward() * 0.01f);
            d.add(shot->localPosition());
        }
    }
    EXPECT_EQ(d.count, 9588);
    EXPECT_EQ(d.h, 8234971869163292231u) << "digest " << d.h;
}

// Positions and turns set straight under a parent that sits still and under a turned one,
// including zeros of both signs, an infinite position and turns with zero parts, and what a
// child reads back afterwards.
TEST(PoseRecord, SetPosesWithZerosOfBothSignsGiveTheRecordedPoses) {
    Digest d;
    TestWorld w;
    GameObject* still = w->createObject("Still");
    GameObject* turned = w->createObject("Turned");
    turned->setRotation(Quaternion::euler(0, 90, 0));
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 points[] = {{-0.0f, 0, -3}, {0, -0.0f, 0}, {-0.0f, -0.0f, -0.0f}, {1, -0.0f, 2},
                              {-1.5f, 0.25f, 0}, {2, 3, 4}, {inf, 1, 1}, {1e-30f, -1e30f, 7}};
    const Quaternion turns[] = {{0, -0.70710677f, -0.0f, 0.70710677f}, {-0.0f, 0, 0, 1}, {0, 0, 0, -1},
                                {0.5f, -0.5f, 0.5f, -0.5f}, {0.1f, 0.2f, -0.3f, 0.9f}, {-0.0f, 1, 0, -0.0f}};
    for (GameObject* parent : {still, turned}) {
        GameObject* obj = w->createObject("Obj", parent);
        GameObject* child = w->createObject("Child", obj);
        child->setLocalPosition({0, 0.5f, -0.0f});
        for (const Vector3& p : points) {
            obj->setPosition(p);
            d.add(obj->position());
            d.add(obj->localPosition());
            for (const Quaternion& q : turns) {
                obj->setRotation(q);
                d.add(obj->rotation());
                d.add(obj->localRotation());
                d.add(child->position());
            }
            obj->lookAt(p + Vector3{0, 0, 1});
            d.add(obj->rotation());
            obj->lookAt(Vector3{-0.0f, 0, -0.0f});
            d.add(obj->localRotation());
            d.add(child->rotation());
        }
    }
    EXPECT_EQ(d.count, 1344);
    EXPECT_EQ(d.h, 15130217821014212792u) << "digest " << d.h;
}

// Objects that turn to a moving aim every frame, read back in every order the game reads them:
// at once, frames later, only through a child, after the parent moved or re-parented them, or
// never before the next turn overwrites it (by another look, a set rotation, a local one). Some
// hang under a pool-like parent at the origin, some under a turned or moving one, one under none
// and one watched by the physics; some looks come while the pose is stale. Whenever a look
// turned the object, its pose version has moved before anything was read.
TEST(PoseRecord, LooksReadInAnyOrderGiveTheRecordedPoses) {
    Digest d;
    TestWorld w;
    GameObject* pool = w->createObject("Pool");
    GameObject* turned = w->createObject("Turned");
    turned->setPosition({1, 0.5f, -2});
    turned->setRotation(Quaternion::euler(-20, 35, 10));
    turned->setLocalScale({2, 1, 0.5f});
    GameObject* moving = w->createObject("Moving");
    GameObject* other = w->createObject("Other");
    other->setPosition({-3, 0, 1});
    other->setRotation(Quaternion::euler(0, -60, 0));

    std::vector<GameObject*> shots;
    GameObject* parents[] = {pool, pool, pool, turned, moving, nullptr, pool};
    for (size_t i = 0; i < std::size(parents); ++i) {
        GameObject* s = w->createObject("Shot", parents[i]);
        GameObject* look = w->createObject("Look", s);
        look->setLocalEulerAngles({90, 0, 0});
        look->setLocalPosition({0, 0.1f, 0.2f});
        s->setPosition({-2.0f + 0.7f * i, 0.3f, -3.0f + 0.4f * i});
        shots.push_back(s);
    }
    shots.back()->watchMoves();

    for (int frame = 0; frame < 120; ++frame) {
        if (frame % 9 == 4) {
            moving->setPosition({0.02f * frame, 0, -0.01f * frame});
            moving->setRotation(Quaternion::euler(0, 3.0f * frame, 0));
        }
        for (size_t i = 0; i < shots.size(); ++i) {
            GameObject* s = shots[i];
            const int k = frame + static_cast<int>(i) * 5;
            const Vector3 aim{4 - 0.03f * k, 0.1f * (k % 4), 5 - 0.02f * k + (k % 13 == 0 ? 0.0f : 0.001f * i)};
            s->setPosition(Vector3::moveTowards(s->position(), aim, 0.04f));
            if (k % 3 == 0) {
                const Quaternion before = s->localRotation();
                const uint64_t version = s->poseVersion();
                s->lookAt(aim);
                const bool moved = s->poseVersion() != version;
                if (!sameBits(before, s->localRotation())) {
                    EXPECT_TRUE(moved) << "frame " << frame << " shot " << i;
                }
            } else {
                s->lookAt(aim);
            }
            switch (k % 11) {
                case 0: d.add(s->rotation()); break;
                case 1: d.add(s->child(0)->rotation()); d.add(s->child(0)->position()); break;
                case 2: d.add(s->forward()); break;
                case 3:
                    s->lookAt(aim + Vector3{0, 1, 0});  // turned again before anyone looked
                    d.add(s->localRotation());
                    break;
                case 4: s->setRotation(Quaternion::euler(0, 10.0f * k, 0)); break;
                case 5: s->setLocalRotation(Quaternion::euler(5, 0, 0)); d.add(s->rotation()); break;
                case 6:
                    // The parent moves between the look and the read, then goes back.
                    if (GameObject* p = s->parent()) {
                        const Vector3 was = p->position();
                        p->setPosition(was + Vector3{0.01f, 0, 0});
                        d.add(s->rotation());
                        d.add(s->child(0)->position());
                        p->setPosition(was);
                    }
                    break;
                case 7: d.add(s->transformPoint({0.1f, 0.2f, 0.3f})); d.add(s->inverseTransformPoint(aim)); break;
                case 8: d.add(s->localEulerAngles()); d.add(s->eulerAngles()); break;
                case 9:
                    if (frame % 2 == 0 && s->parent() == pool) {
                        s->setParent(other);
                        d.add(s->localRotation());
                        s->setParent(pool);
                    }
                    break;
                default: break;  // not read this frame
            }
            if (frame % 7 == 6 && s->parent()) {
                // The object turns while its pose is stale under a displaced, turned parent, which
                // then goes back before anything is read.
                GameObject* p = s->parent();
                const Vector3 was = p->position();
                const Quaternion wasTurned = p->rotation();
                p->setPosition(was + Vector3{0, 0.2f, 0});
                p->setRotation(wasTurned * Quaternion::euler(0, 15, 0));
                s->lookAt(aim + Vector3{0.5f, 0, 0});
                p->setRotation(wasTurned);
                p->setPosition(was);
            }
            d.add(s->position());
        }
        if (frame % 10 == 9)
            for (GameObject* s : shots) d.add(s->rotation()), d.add(s->child(0)->rotation());
    }
    for (GameObject* s : shots) {
        d.add(s->localRotation());
        d.add(s->rotation());
        d.add(s->child(0)->rotation());
    }
    EXPECT_EQ(d.count, 6421);
    EXPECT_EQ(d.h, 12570920241019537224u) << "digest " << d.h;
}
