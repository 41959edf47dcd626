// What every monster does every frame, checked bit for bit against the plain reading of each
// step: the walk (move the root toward its path point, read where it then stands, turn it toward
// the point) and the health bars (each entry's bar placed from its monster's first record).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/BattleFixture.h"
#include "battle/field/BattleNames.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

Quaternion Towards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Quaternion::angle(from, to);
    if (angle <= 0 || maxDegrees <= 0) return maxDegrees <= 0 ? from : to;
    return Quaternion::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

struct Walker {
    GameObject* root;
    MonsterInfo* info;
    MonsterPattern1* pattern;
    int pointsPassed = 0;
};

}  // namespace

// The monsters' container is moved, turned and scaled in some cases, so the world point a step
// asks for and the one the root then stands at differ in their last bits; the turn must start
// from the second. In the last cases it leaves its rest and comes back during the walk.
TEST(MonsterWalk, StepsAndTurnsAsIfThePoseWereReadAfterTheStep) {
    struct Case {
        const char* what;
        Vector3 at, euler, scale;
        int shiftEvery = 0;  // frames between the container's moves from rest to the pose and back
    } cases[] = {
        {"container at rest", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"container moved only", {0.5f, 0, -0.25f}, {0, 0, 0}, {1, 1, 1}},
        {"container scaled only", {0, 0, 0}, {0, 0, 0}, {1.3f, 1, 0.7f}},
        {"container moved, turned and scaled", {0.37f, 0.2f, -1.3f}, {0, 33, 0}, {1.3f, 0.8f, 1.7f}},
        {"container tilted and shrunk", {-0.61f, 0, 0.45f}, {7, 190, 3}, {0.9f, 0.9f, 0.9f}},
        {"container moved away from rest and back", {0.5f, 0, -0.25f}, {0, 0, 0}, {1, 1, 1}, 170},
        {"container turned away from rest and back", {0, 0, 0}, {0, 21, 0}, {1, 1, 1}, 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleFixture f;
        GameScene* g = f.enterNormal();
        ASSERT_NE(g, nullptr);
        GameObject* container = f.w->find(battle_names::MonsterPool);
        ASSERT_NE(container, nullptr);
        container->setPosition(c.at);
        container->setLocalEulerAngles(c.euler);
        container->setLocalScale(c.scale);
        std::vector<Walker> walkers;
        for (int i = 0; i < 4; ++i) {
            g->MonsterMake(10, i % 2, 0.05f * static_cast<float>(i), -0.03f * static_cast<float>(i), false, 0);
            GameObject* root = g->MonsterList.back().get();
            ASSERT_NE(root, nullptr);
            walkers.push_back({root, root->getComponent<MonsterInfo>(), root->child(0)->getComponent<MonsterPattern1>()});
        }
        // The old step on a stand-in under the same container.
        GameObject* twin = f.w->createObject("WalkTwin");
        twin->setParent(container, false);
        int checked = 0, turnsPart = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            if (c.shiftEvery && frame % c.shiftEvery == 0) {
                const bool away = (frame / c.shiftEvery) % 2 == 1;
                container->setPosition(away ? c.at : Vector3{});
                container->setLocalEulerAngles(away ? c.euler : Vector3{});
                container->setLocalScale(away ? c.scale : Vector3::one());
            }
            struct Before {
                bool walking;
                Vector3 local, at, target;
                Quaternion turn;
                int point;
            };
            std::vector<Before> before;
            for (const Walker& m : walkers) {
                const int t = m.pattern->GroundPointCount;
                const bool walking = m.pattern->MonsterState == MonsterState::eWalk && !m.info->CharacterAttackCheck &&
                                     !m.info->MonsterBackMoveCheck && m.info->StunTime <= 0 &&
                                     !m.info->MoveStopSkill_GethitCheck &&
                                     t < static_cast<int>(m.pattern->MonsterMoveLinePoint.size());
                before.push_back({walking, m.root->localPosition(), m.root->position(),
                                  walking ? m.pattern->MonsterMoveLinePoint[static_cast<size_t>(t)] : Vector3{},
                                  m.root->localRotation(), t});
            }
            f.w.frames(1);
            const float dt = f.w->time().deltaTime;
            for (size_t i = 0; i < walkers.size(); ++i) {
                Walker& m = walkers[i];
                const Before& b = before[i];
                m.pointsPassed += m.pattern->GroundPointCount != b.point;
                if (!b.walking) continue;
                const float speed = m.info->MoveSpeed;
                twin->setLocalPosition(b.local);
                twin->setLocalRotation(b.turn);
                twin->setPosition(Vector3::moveTowards(b.at, b.target, speed * dt));
                if (Vector3::distance(b.at, b.target) > 0.01f) {
                    Vector3 dir = b.target - twin->position();
                    dir.y = 0;
                    if (dir.sqrMagnitude() >= 1e-10f) {
                        const Quaternion look = Quaternion::lookRotation(dir);
                        twin->setLocalRotation(Towards(twin->localRotation(), look, 600 * speed * dt));
                        turnsPart += !SameBits(twin->localRotation(), look);
                    }
                }
                ASSERT_TRUE(SameBits(m.root->localPosition(), twin->localPosition())) << "frame " << frame;
                ASSERT_TRUE(SameBits(m.root->localRotation(), twin->localRotation())) << "frame " << frame;
                ASSERT_TRUE(SameBits(m.root->position(), twin->position())) << "frame " << frame;
                ++checked;
            }
        }
        EXPECT_GT(checked, 3000);
        EXPECT_GT(turnsPart, 0) << "no frame turned only part of the way";
        for (const Walker& m : walkers) EXPECT_GE(m.pointsPassed, 3) << "a walker never reached its corners";
    }
}

// Each bar follows the monster of its own list entry, from that monster's first live record, while
// the list changes under it: entries are swapped and dropped, roots come back from the pool as
// other kinds, a record is replaced by a new one.
TEST(MonsterHpbars, EveryBarStandsWhereItsMonstersFirstRecordPutsIt) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    ASSERT_NE(g, nullptr);
    int made = 0;
    auto spawn = [&] {
        const int kinds[] = {10, 20, 30, 6000};
        g->MonsterMake(kinds[made % 4], made % 3, 0.02f * static_cast<float>(made % 7), 0, false, 0);
        if (MonsterInfo* info = g->MonsterList.back()->getComponent<MonsterInfo>())
            info->MonsterHpbarOffset = 5 + static_cast<float>(made % 13);  // every bar its own height
        ++made;
    };
    for (int i = 0; i < 40; ++i) spawn();

    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        g->MonsterHpbarUpdate();
        int placed = 0;
        for (size_t i = 0; i < std::min(g->MonsterList.size(), g->MonsterHpbarList.size()); ++i) {
            GameObject* root = g->MonsterList[i].get();
            GameObject* bar = g->MonsterHpbarList[i].get();
            MonsterInfo* info = root ? root->getComponent<MonsterInfo>() : nullptr;
            if (!info || !bar || !bar->parent()) continue;
            auto p = engine::worldToWidgetLocal(*f.w, *bar->parent(), root->position(),
                                                {0, info->MonsterHpbarOffset * g->ScreenRate});
            if (!p) continue;
            EXPECT_TRUE(SameBits(bar->localPosition(), Vector3{p->x, p->y, 0})) << "entry " << i;
            ++placed;
        }
        EXPECT_GT(placed, 10);
    };
    check("as made");
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        f.w.frames(7);
        check("walked on");
        auto& list = g->MonsterList;
        // Swapped entries: each bar now follows the other monster.
        std::swap(list[static_cast<size_t>(round)], list[list.size() - 1 - static_cast<size_t>(round)]);
        check("entries swapped");
        // A monster's record replaced: the new one is its first live one from now on. The monster
        // is stood down first, so that nothing of its own still uses the old record.
        if (GameObject* root = list[static_cast<size_t>(3 + round)].get(); root && root->activeSelf()) {
            root->setActive(false);
            MonsterInfo* old = root->getComponent<MonsterInfo>();
            MonsterInfo* fresh = root->addComponent<MonsterInfo>();
            fresh->MonsterHpbarOffset = 30 + static_cast<float>(round);
            check("second record added behind the first");
            f.w->destroy(old);
            check("first record destroyed");
            f.w.frames(1);
            check("first record gone");
        }
        // Deaths: the entries leave the lists five seconds later, and the roots go back to the
        // pool to come out again as other kinds.
        for (int k = 0; k < 4; ++k) {
            const size_t i = static_cast<size_t>((round * 5 + k * 3) % static_cast<int>(list.size()));
            GameObject* root = list[i].get();
            if (!root || !root->activeInHierarchy()) continue;
            g->MonsterDieMake(root, i < g->MonsterHpbarList.size() ? g->MonsterHpbarList[i].get() : nullptr,
                              static_cast<int>(i), false);
        }
        f.w.frames(301);
        check("dead entries gone");
        for (int k = 0; k < 4; ++k) spawn();
        check("pool reused");
    }
}

// Bars whose monster, lift, camera and canvas are what they were stay put; everything that can
// move a bar's point must still move it in the same pass. After each change every bar must stand
// where the per-bar sum puts it, while most monsters stand still (the bars are placed without a
// frame between changes, so only what a step changes moves).
TEST(MonsterHpbars, StillBarsStayPutAndEveryChangeMovesTheBarsItTouches) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    ASSERT_NE(g, nullptr);
    int made = 0;
    auto spawn = [&] {
        g->MonsterMake(10 * (1 + made % 3), made % 5, 0.03f * static_cast<float>(made % 7), 0, false, 0);
        ++made;
    };
    for (int i = 0; i < 30; ++i) spawn();
    GameObject* camera = engine::Camera::main(*f.w)->gameObject();
    GameObject* canvas = g->MonsterHpbarList[0]->parent();
    ASSERT_NE(canvas, nullptr);
    GameObject* elsewhere = f.w->createObject("OtherBars", canvas);
    auto info = [&](size_t i) { return g->MonsterList[i]->getComponent<MonsterInfo>(); };

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as made", [] {}},
        {"nothing changed", [] {}},
        {"a monster moved", [&] { g->MonsterList[4]->setPosition(g->MonsterList[4]->position() + Vector3{0.25f, 0, 0}); }},
        {"a bar moved by hand", [&] { g->MonsterHpbarList[6]->setLocalPosition({3, 4, 0}); }},
        {"a bar's z moved by hand", [&] { g->MonsterHpbarList[7]->setLocalPosition(g->MonsterHpbarList[7]->localPosition() + Vector3{0, 0, 1}); }},
        {"a lift changed", [&] { info(8)->MonsterHpbarOffset += 3; }},
        {"a lift of minus zero", [&] { info(9)->MonsterHpbarOffset = -0.0f; }},
        {"the camera moved", [&] { camera->setPosition(camera->position() + Vector3{0.5f, 0, 0.25f}); }},
        {"the camera turned", [&] { camera->setLocalEulerAngles(camera->localEulerAngles() + Vector3{2, 1, 0}); }},
        {"the camera switched off", [&] { camera->setActive(false); }},
        {"the camera moved while off", [&] { camera->setPosition(camera->position() + Vector3{0, 0.5f, 0}); }},
        {"the camera switched on", [&] { camera->setActive(true); }},
        {"the bars' canvas level moved", [&] { canvas->setLocalPosition(canvas->localPosition() + Vector3{7, -3, 0}); }},
        {"the bars' canvas level rescaled", [&] { canvas->setLocalScale({1.5f, 1.5f, 1}); }},
        {"the canvas rescaled", [&] {
             auto* scaler = engine::rootCanvasOf(*canvas)->getComponent<engine::CanvasScaler>();
             ASSERT_NE(scaler, nullptr);
             scaler->referenceResolution = scaler->referenceResolution * 1.25f;
         }},
        {"the screen resized", [&] { f.w->device().setScreenSize(1440, 2560); }},
        {"the screen rate changed", [&] { g->ScreenRate = 1.25f; }},
        {"two entries swapped monsters", [&] { std::swap(g->MonsterList[2], g->MonsterList[3]); }},
        {"a bar hung elsewhere", [&] { g->MonsterHpbarList[5]->setParent(elsewhere, false); }},
        {"the other parent moved", [&] { elsewhere->setLocalPosition({11, 13, 0}); }},
        {"the bar hung back", [&] { g->MonsterHpbarList[5]->setParent(canvas, false); }},
        {"an entry dropped from the middle", [&] {
             g->MonsterList.erase(g->MonsterList.begin() + 10);
             g->MonsterHpbarList.erase(g->MonsterHpbarList.begin() + 11);
         }},
        {"walked on", [&] { f.w.frames(5); }},
        {"more monsters", [&] { for (int i = 0; i < 5; ++i) spawn(); }},
        {"nothing changed again", [] {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        g->MonsterHpbarUpdate();
        int placed = 0;
        for (size_t i = 0; i < std::min(g->MonsterList.size(), g->MonsterHpbarList.size()); ++i) {
            GameObject* root = g->MonsterList[i].get();
            GameObject* bar = g->MonsterHpbarList[i].get();
            MonsterInfo* m = root ? root->getComponent<MonsterInfo>() : nullptr;
            if (!m || !bar || !bar->parent()) continue;
            auto p = engine::worldToWidgetLocal(*f.w, *bar->parent(), root->position(),
                                                {0, m->MonsterHpbarOffset * g->ScreenRate});
            if (!p) continue;
            EXPECT_TRUE(SameBits(bar->localPosition(), Vector3{p->x, p->y, 0})) << "entry " << i;
            ++placed;
        }
        if (camera->activeSelf()) {
            EXPECT_GT(placed, 20);
        }
    }
}
