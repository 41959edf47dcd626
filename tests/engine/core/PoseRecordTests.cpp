// Transform maths and world poses pinned bit for bit against runs recorded from the plain
// formulas. Positions feed hits and damage, so a faster way to the same pose must give the same
// floats: each test folds every float it sees, in order, into one digest, and the digest is the
// recorded one.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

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

    for (GameObject* parent : {still, turned, moving}) {
        GameObject* shot = w->createObject("Shot", parent);
        GameObject* look = w->createObject("Look", shot);
        look->setLocalEulerAngles({90, 0, 0});
        look->setLocalScale({0.12f, 0.12f, 0.12f});
        shot->setPosition({-2, 0.3f, -3});
        Vector3 aim{4, 0.1f, 5};
        for (int frame = 0; frame < 150; ++frame) {
            if (parent == moving) {
                outer->setPosition({0.01f * frame, 0, -0.02f * frame});
                outer->setRotation(Quaternion::euler(0, 2.0f * frame, 0));
            }
            aim = aim + Vector3{-0.013f, 0, 0.007f};  // the target walks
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
    EXPECT_EQ(d.count, 4794);
    EXPECT_EQ(d.h, 16038807280813825127u) << "digest " << d.h;
}
