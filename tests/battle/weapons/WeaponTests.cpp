/*
 * Fires pooled projectiles at real monsters in a running battle and checks how they fly, when they
 * hit and how they get back to the pool. WeaponBattle supplies the pieces: shot takes an object
 * from the pool, LoadWeapon ties it to a hero record and a target, and flyUntilParked steps frames
 * until it is inactive. Effects use the same pool, so the tests of EffectRemove and
 * NonTargetWeaponRemove look at the return itself. Hits are read from a monster's Hp and returns
 * from parked. The last test pins whole flights bit for bit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "battle/field/BattleFixture.h"
#include "battle/combat/ObjectPool.h"
#include "battle/combat/effects/EffectRemove.h"
#include "battle/combat/effects/NonTargetWeaponRemove.h"
#include "battle/combat/heroes/HeroCombatLinks.h"
#include "battle/combat/heroes/HeroInfo.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/combat/weapons/CharacterWeapon.h"
#include "battle/field/scene/BattleTemplates.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A normal battle with one standing monster and a bare hero record to send shots from.
struct WeaponBattle : BattleFixture {
    GameScene* g = nullptr;
    ObjectPool* pool = nullptr;
    HeroInfo* hero = nullptr;

    // The battle comes first, since the pool and the hero object both live in its world. The hero
    // is a bare component with its numbers set directly, so shots do not depend on purchases or
    // upgrades, and a test can change HeroNumber to choose another arrival effect.
    WeaponBattle() {
        g = enterNormal(1, 1);
        pool = ObjectPool::Instance(*w);
        GameObject* h = w->createObject("TestHero");
        hero = h->addComponent<HeroInfo>();
        hero->HeroNumber = 7;
        hero->HeroATK = 50;
        hero->HeroSkillATK = 80;
        pool->Register("Character7_Weapon", "1Character/WeaponEffect/Character7_Weapon");
    }
    // A monster that stays where it is put.
    GameObject* monster(Vector3 at) {
        // The new monster is the last one in MonsterList. Its movement sits on child 0 and is
        // switched off, otherwise it would walk away from the position set below.
        g->MonsterMake(10, 0, 0, 0, false, 0);
        GameObject* root = g->MonsterList.back().get();
        root->child(0)->getComponent<MonsterPattern1>()->setEnabled(false);
        root->setPosition(at);
        return root;
    }
    MonsterInfo* info(GameObject* m) { return m->getComponent<MonsterInfo>(); }
    GameObject* shot(Vector3 from) {
        // Positioned before it is activated, so that it does not start at the place where it was
        // last used. A missing template throws, because a null shot would crash the test further
        // on.
        GameObject* s = pool->PopFromPool("Character7_Weapon", w->find("EffectPool"));
        if (!s) throw std::runtime_error("no projectile template");
        s->setPosition(from);
        s->setActive(true);
        return s;
    }
    // Being inactive is not enough: the pool entry for this key must hold the object too, or it
    // would be hidden but lost for reuse.
    bool parked(GameObject* obj, const std::string& key) {
        PooledObject* e = pool->GetPoolItem(key);
        return !obj->activeSelf() && e && e->Holds(obj);
    }
    // Runs frames until `done` or the limit; the last position the object had while active.
    Vector3 flyUntilParked(GameObject* obj, int limit = 600) {
        Vector3 last = obj->position();
        for (int i = 0; i < limit && obj->activeSelf(); ++i) {
            // The position is noted before each frame, because the frame that ends the flight also
            // hands the object back and may move it. The limit of 600 frames, ten seconds, stops a
            // shot that never arrives, and the caller's parked check then fails.
            last = obj->position();
            w.frames(1);
        }
        return last;
    }
};

}  // namespace

TEST(CharacterWeapon, HomingShotArrivesHitsOnceAndReturnsToThePool) {
    WeaponBattle b;
    GameObject* m = b.monster({1, 0, 0});
    const float full = b.info(m)->Hp;
    GameObject* s = b.shot({-1, 0.1f, 0});
    hero_links::LoadWeapon(s, *b.hero, m, 50, 5, false, false);

    b.w.frames(5);  // 2 units at 5 per second take 24 frames
    EXPECT_TRUE(s->activeSelf());
    EXPECT_EQ(b.info(m)->Hp, full) << "no hit before arrival";

    b.flyUntilParked(s);
    EXPECT_TRUE(b.parked(s, "Character7_Weapon"));
    // Checks only that health fell, not by how much, so the test does not depend on the damage
    // formula.
    EXPECT_LT(b.info(m)->Hp, full);
    const float afterHit = b.info(m)->Hp;
    // Half a second more for a second hit to show, in case the returned shot was still at work.
    b.w.frames(30);
    EXPECT_EQ(b.info(m)->Hp, afterHit) << "one arrival, one hit";
}

TEST(CharacterWeapon, StraightAndStandingObjectsNeverArriveAndLeaveByTheirOwnReturns) {
    // A piercing shot flies straight ahead instead of homing. A zone skill stands still, except
    // for hero 20, whose shot moves although it has the same flags. Thirty frames at speed 2 make
    // 1 unit.
    struct Case {
        const char* what;
        int heroNumber;
        bool pass, skill, zone;
        Vector3 expectedMove;  // after 30 frames at speed 2 facing +z
    } cases[] = {
        {"piercing shot flies ahead", 7, true, false, false, {0, 0, 1}},
        {"hero 20 shot flies ahead", 20, false, true, true, {0, 0, 1}},
        {"standing zone stays", 7, false, true, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponBattle b;
        GameObject* m = b.monster({0, 0, 0});
        const float full = b.info(m)->Hp;
        b.hero->HeroNumber = c.heroNumber;
        GameObject* s = b.shot({0, 0.1f, -4});
        s->lookAt({0, 0.1f, 5});
        hero_links::LoadWeapon(s, *b.hero, m, 50, 2, c.skill, false);
        CharacterWeapon* wpn = s->getComponent<CharacterWeapon>();
        wpn->WeaponPass = c.pass;
        wpn->MoveWeaponCheck = c.zone;
        s->addComponent<NonTargetWeaponRemove>();
        // The flying shots get 100 seconds, so the edge of the field has to take them back: 9
        // units from z -4 to 5 at speed 2 are 270 frames, within the limit. The standing zone
        // never reaches the edge and relies on its 1 second.
        EffectRemove::On(s)->RemoveObjectTime(c.pass || c.heroNumber == 20 ? 100 : 1);

        const Vector3 start = s->position();
        b.w.frames(30);
        const Vector3 moved = s->position() - start;
        EXPECT_NEAR(moved.x, c.expectedMove.x, 1e-3);
        EXPECT_NEAR(moved.z, c.expectedMove.z, 1e-3);

        b.flyUntilParked(s);
        EXPECT_TRUE(b.parked(s, "Character7_Weapon"));
        EXPECT_EQ(b.info(m)->Hp, full) << "no arrival hit, and these carry no trigger";
    }
}

TEST(CharacterWeapon, SingleHitShotIsTakenBackByTheFirstMonsterItTouches) {
    WeaponBattle b;
    GameObject* m = b.monster({0, 0, 0});
    const float full = b.info(m)->Hp;
    GameObject* s = b.shot({0, 0.1f, -2});
    // The tag and the trigger collider are what let a shot hit by touch. The shots of the previous
    // test lack them and pass over the monster without harm.
    s->setTag("CharacterWeapon");
    s->addComponent<engine::SphereCollider>(0.1f)->setTrigger(true);
    s->lookAt({0, 0.1f, 5});
    hero_links::LoadWeapon(s, *b.hero, m, 50, 3, false, false);
    CharacterWeapon* wpn = s->getComponent<CharacterWeapon>();
    // WeaponPass makes it fly straight, and NonTargetWeapon_NonPass ends the flight at the first
    // monster instead of letting it pierce.
    wpn->WeaponPass = true;
    wpn->NonTargetWeapon_NonPass = true;

    // 120 frames at speed 3 cover 6 units, from z -2 to 4, so the shot is still inside the field
    // and the return has to come from the touch.
    b.flyUntilParked(s, 120);
    EXPECT_TRUE(b.parked(s, "Character7_Weapon"));
    EXPECT_LT(b.info(m)->Hp, full);
}

TEST(CharacterWeapon, ShotNeverHitsOrFollowsANewLifeOfItsTarget) {
    WeaponBattle b;
    GameObject* m = b.monster({1, 0, 0});
    const float full = b.info(m)->Hp;
    GameObject* s = b.shot({-1, 0.1f, 0});
    hero_links::LoadWeapon(s, *b.hero, m, 50, 5, false, false);
    // The point aimed at is the target's position raised by WeaponHpos. It is worked out now,
    // because the target is about to move.
    const Vector3 aim = m->position() + Vector3{0, b.info(m)->WeaponHpos, 0};
    b.w.frames(3);

    // The same pooled object starts another life somewhere else before the shot lands.
    b.info(m)->DeathGeneration += 1;
    m->setPosition({1, 0, 3});

    const Vector3 last = b.flyUntilParked(s);
    EXPECT_TRUE(b.parked(s, "Character7_Weapon"));
    // One frame at speed 5 moves 5 / 60 = 0.083 units, so 0.2 leaves room for the last position
    // noted before arrival.
    EXPECT_LT(Vector3::distance(last, aim), 0.2f) << "it flew on to the old aim point";
    EXPECT_EQ(b.info(m)->Hp, full);
}

TEST(CharacterWeapon, HomingShotWhoseTargetDiedReturnsAtItsLastPointWithoutAHit) {
    WeaponBattle b;
    GameObject* m = b.monster({1, 0, 0});
    GameObject* other = b.monster({1.02f, 0, 0});  // would catch a stray hit at the same point
    const float otherFull = b.info(other)->Hp;
    GameObject* s = b.shot({-1, 0.1f, 0});
    hero_links::LoadWeapon(s, *b.hero, m, 50, 5, false, false);
    const Vector3 aim = m->position() + Vector3{0, b.info(m)->WeaponHpos, 0};
    b.w.frames(3);

    // Kills the target at once with damage far above its health and no attacker. The assertion
    // that follows makes sure that it really left the field while the shot is in the air.
    b.g->Collision_Monster(nullptr, nullptr, m, 1e12f, false, false, false, false);
    ASSERT_FALSE(m->activeInHierarchy());

    const Vector3 last = b.flyUntilParked(s);
    EXPECT_TRUE(b.parked(s, "Character7_Weapon"));
    EXPECT_LT(Vector3::distance(last, aim), 0.2f);
    // The neighbour stands 0.02 away, so damage applied around the arrival point instead of to the
    // target would reach it.
    EXPECT_EQ(b.info(other)->Hp, otherFull);
}

// The shot still lands where it was aimed when its target died on the way: no hit, but the
// hero's arrival effect happens there (a burning field; hero 3's bounce to the monster beside).
TEST(CharacterWeapon, AShotWhoseTargetDiedStillRunsItsArrivalEffect) {
    {
        WeaponBattle b;
        b.hero->HeroNumber = 16;
        b.hero->HeroMergeGrade = 2;
        b.pool->Register("SkillEffect_16_1", "1Character/Skill/Effect/SkillEffect_16_1");
        GameObject* m = b.monster({1, 0, 0});
        GameObject* s = b.shot({-1, 0.1f, 0});
        // Loaded as a skill shot, unlike the plain shots above, because the burning field belongs
        // to the skill.
        hero_links::LoadWeapon(s, *b.hero, m, 50, 5, true, false);
        const Vector3 aim = m->position() + Vector3{0, b.info(m)->WeaponHpos, 0};
        b.w.frames(3);
        b.g->Collision_Monster(nullptr, nullptr, m, 1e12f, false, false, false, false);
        ASSERT_FALSE(m->activeInHierarchy());
        b.flyUntilParked(s);
        EXPECT_TRUE(b.parked(s, "Character7_Weapon"));
        GameObject* field = nullptr;
        // Looks for an active object with this name, since pooled copies that are not in use stay
        // inactive and do not count.
        for (auto& c : b.w->find("EffectPool")->children())
            if (c->name() == "SkillEffect_16_1" && c->activeSelf()) field = c.get();
        ASSERT_NE(field, nullptr) << "no burning field where the shot landed";
        EXPECT_LT(Vector3::distance(field->position(), aim), 0.2f);
        // Grade 2 gives a scale of 1.2, so the hero's grade still reaches the effect although the
        // target is gone.
        EXPECT_FLOAT_EQ(field->localScale().x, CharacterWeapon::Hero16FieldScale(2));
    }
    {
        WeaponBattle b;
        b.hero->HeroNumber = 3;
        b.hero->HeroMergeGrade = 1;
        b.pool->Register("Hero3TestShot", "1Character/WeaponEffect/Character3_Weapon");
        GameObject* first = b.monster({0, 0, 0});
        GameObject* beside = b.monster({1, 0, 0});
        const float fullBeside = b.info(beside)->Hp;
        GameObject* s = b.pool->PopFromPool("Hero3TestShot", b.w->find("EffectPool"));
        ASSERT_NE(s, nullptr);
        s->setPosition({-1, 0.1f, 0});
        s->setActive(true);
        hero_links::LoadWeapon(s, *b.hero, first, 100, 5, true, true);
        // Allows up to three hits, so the shot is not used up at the dead target and can go on to
        // its neighbour.
        s->getComponent<CharacterWeapon>()->RemoveCheck_GethitNumber = 3;
        b.w.frames(3);
        b.g->Collision_Monster(nullptr, nullptr, first, 1e12f, false, false, false, false);
        ASSERT_FALSE(first->activeInHierarchy());
        b.flyUntilParked(s);
        EXPECT_LT(b.info(beside)->Hp, fullBeside) << "the bounce did not go on to the monster beside";
    }
}

TEST(CharacterWeapon, ArrivalGradeTables) {
    // The bounce factor has a sixth grade; the other tables end at grade 5 and must answer 0
    // beyond it.
    struct Row {
        int grade;
        float bounce, scale16, life16, bonus18, chance21, factor21, factor25, scale25;
    } rows[] = {
        {1, 0.7f, 1.0f, 3, 0.3f, 50, 1, 1, 1.0f},    {2, 0.75f, 1.2f, 4, 0.6f, 60, 1.5f, 1.1f, 1.1f},
        {3, 0.8f, 1.4f, 5, 0.9f, 70, 2, 1.2f, 1.2f}, {4, 0.85f, 1.6f, 7, 1.3f, 80, 2.5f, 1.3f, 1.3f},
        {5, 0.9f, 2.0f, 10, 2.0f, 100, 3, 1.5f, 1.5f}, {6, 0.95f, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.grade);
        EXPECT_FLOAT_EQ(CharacterWeapon::Hero3BounceFactor(r.grade), r.bounce);
        EXPECT_FLOAT_EQ(CharacterWeapon::Hero16FieldScale(r.grade), r.scale16);
        EXPECT_FLOAT_EQ(CharacterWeapon::Hero16FieldLifetime(r.grade), r.life16);
        EXPECT_FLOAT_EQ(CharacterWeapon::Hero18FieldBonus(r.grade), r.bonus18);
        EXPECT_FLOAT_EQ(CharacterWeapon::Hero21ChainChance(r.grade), r.chance21);
        EXPECT_FLOAT_EQ(CharacterWeapon::Hero21ChainFactor(r.grade), r.factor21);
        EXPECT_FLOAT_EQ(CharacterWeapon::Hero25BlastFactor(r.grade), r.factor25);
        EXPECT_FLOAT_EQ(CharacterWeapon::Hero25BlastScale(r.grade), r.scale25);
    }
}

TEST(CharacterWeapon, Hero3ShotBouncesWithFallingDamageAndStopsWithoutANeighbour) {
    struct Case {
        const char* what;
        bool neighbour;
        // ATK starts at 100 and is multiplied by 0.7 after each hit. Alone it ends at 70; with a
        // neighbour the three hits deal 100, 70 and 49, leaving 34.3. The first monster takes hits
        // one and three, hence 2.
        float finalATK;  // the factor is applied once per hit
        int hitsOnFirst;
    } cases[] = {
        {"alone: returned after the first hit", false, 70, 1},
        {"two close together: 100, 70, 49 back and forth", true, 34.3f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponBattle b;
        b.hero->HeroNumber = 3;
        b.hero->HeroMergeGrade = 1;
        b.pool->Register("Hero3TestShot", "1Character/WeaponEffect/Character3_Weapon");
        GameObject* a = b.monster({0, 0, 0});
        // Even the lone case has a second monster, but at 2.5 units it is out of bounce range, so
        // the test covers the reach and not just an empty field.
        GameObject* other = c.neighbour ? b.monster({1, 0, 0}) : b.monster({2.5f, 0, 0});
        MonsterInfo* ia = b.info(a);
        MonsterInfo* io = b.info(other);
        const float fullA = ia->Hp, fullO = io->Hp;
        GameObject* s = b.pool->PopFromPool("Hero3TestShot", b.w->find("EffectPool"));
        ASSERT_NE(s, nullptr);
        s->setPosition({-1, 0.1f, 0});
        s->setActive(true);
        hero_links::LoadWeapon(s, *b.hero, a, 100, 5, true, true);
        CharacterWeapon* wpn = s->getComponent<CharacterWeapon>();
        wpn->RemoveCheck_GethitNumber = 3;  // grade 1: g + 2 hits at most

        int hitsA = 0;
        float lastA = fullA;
        for (int i = 0; i < 600 && s->activeSelf(); ++i) {
            b.w.frames(1);
            // Counts frames in which health fell. Two hits cannot share a frame here, because the
            // shot has to travel to the neighbour and back between them.
            if (ia->Hp < lastA) ++hitsA;
            lastA = ia->Hp;
        }
        EXPECT_TRUE(b.parked(s, "Hero3TestShot"));
        // Read after the return: the pooled component still holds the values of its last flight.
        EXPECT_NEAR(wpn->ATK, c.finalATK, 1e-3);
        EXPECT_EQ(hitsA, c.hitsOnFirst);
        EXPECT_EQ(io->Hp < fullO, c.neighbour);
    }
}

TEST(EffectRemove, ReturnsAfterItsTimeAndAnEarlyReturnCancelsIt) {
    WeaponBattle b;
    b.pool->Register("SkillEffect_18_3", "1Character/Skill/Effect/SkillEffect_18_3");
    // Takes a copy from the pool and activates it. The pool hands the same object out again once
    // it is back, which the pointer comparisons below confirm.
    auto take = [&] {
        GameObject* o = b.pool->PopFromPool("SkillEffect_18_3", b.w->find("EffectPool"));
        if (o) o->setActive(true);
        return o;
    };
    GameObject* fx = take();
    ASSERT_NE(fx, nullptr);
    EffectRemove* r = EffectRemove::On(fx);
    r->RemoveObjectTime(1);
    // One second is 60 frames, so the effect must still be there after 55 and be gone after 65.
    b.w.frames(55);
    EXPECT_TRUE(fx->activeSelf());
    b.w.frames(10);
    EXPECT_TRUE(b.parked(fx, "SkillEffect_18_3"));

    // Given back early, then handed out again: the first use's return must not park it.
    GameObject* again = take();
    ASSERT_EQ(again, fx);
    EffectRemove::On(again)->RemoveObjectTime(1);
    b.w.frames(30);
    // Given back at frame 30 with half of its second left. If that timer kept running, it would
    // fire 30 frames into the next use and park an object that is on show.
    ASSERT_TRUE(ReturnToEffectPool(*b.w, again));
    GameObject* third = take();
    ASSERT_EQ(third, fx);
    b.w.frames(45);  // past the cancelled return's time
    EXPECT_TRUE(third->activeSelf());
}

TEST(EffectRemove, ColliderSwitchOffAndFarMoveBeforeTheReturn) {
    WeaponBattle b;
    b.pool->Register("SkillEffect_18_1", "1Character/Skill/Effect/SkillEffect_18_1");
    GameObject* zone = b.pool->PopFromPool("SkillEffect_18_1", b.w->find("EffectPool"));
    zone->setActive(true);
    auto* coll = zone->getComponent<engine::Collider>();
    ASSERT_NE(coll, nullptr);
    EffectRemove* r = zone->getComponent<EffectRemove>();
    // Two timers run side by side: the collider goes off after 6 frames and the removal starts
    // after 30. A zone can therefore stop hitting while it is still visible.
    r->CollRemove(0.1f);
    r->RemoveObjectTime_Coll(0.5f);
    b.w.frames(8);
    EXPECT_FALSE(coll->enabled());
    EXPECT_TRUE(zone->activeSelf()) << "still shown";
    b.w.frames(25);
    EXPECT_TRUE(zone->activeSelf());
    // At frame 33 the zone is still active but far below the field, so the move and the switch-off
    // are separate steps in this order.
    EXPECT_LT(zone->position().y, -900) << "moved away first";
    b.w.frames(60);
    EXPECT_TRUE(b.parked(zone, "SkillEffect_18_1"));
}

TEST(NonTargetWeaponRemove, ReturnsOnlyStrictlyOutsideTheField) {
    struct Case {
        Vector3 at;
        bool returned;
    } cases[] = {{{5.01f, 0, 0}, true}, {{5, 0, 0}, false}, {{0, 0, -5.01f}, true}, {{-5, 0, 5}, false}};
    WeaponBattle b;
    for (const Case& c : cases) {
        GameObject* s = b.shot(c.at);
        s->addComponent<NonTargetWeaponRemove>();
        b.w.frames(1);
        EXPECT_EQ(b.parked(s, "Character7_Weapon"), c.returned) << c.at.x << "," << c.at.z;
        // A shot that was not taken back is returned by hand, so that the next case starts without
        // it.
        if (s->activeSelf()) ReturnToEffectPool(*b.w, s);
        s->getComponent<NonTargetWeaponRemove>()->setEnabled(false);
    }
}

// Shots read and write their pose every frame and their positions decide when and where they hit,
// so the floats of a flight are pinned against a recorded run: every frame's position and
// rotation of three shots (two chasing walking monsters, one whose target dies on the way) and
// of their targets are folded, in order, into one digest.
TEST(CharacterWeapon, FlightsGiveTheRecordedPositionsAndRotations) {
    WeaponBattle b;
    uint64_t h = 1469598103934665603ull;
    long count = 0;
    auto add = [&](float f) {
        // Mixes in the exact bits of the float, so even the smallest rounding difference changes
        // the digest. Multiplying after each step makes the order count as well.
        h ^= std::bit_cast<uint32_t>(f);
        h *= 1099511628211ull;
        ++count;
    };
    auto addPose = [&](GameObject* o) {
        const Vector3 p = o->position();
        const engine::Quaternion q = o->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) add(f);
    };
    std::vector<GameObject*> targets;
    for (int i = 0; i < 3; ++i) {
        // Their movement stays on here, unlike in the monster helper, so the shots have to chase.
        // The three start 0.08 apart.
        b.g->MonsterMake(10, 0, 0.08f * static_cast<float>(i - 1), 0, false, 0);
        targets.push_back(b.g->MonsterList.back().get());
    }
    b.w.frames(40);  // the monsters are on their way
    std::vector<GameObject*> shots;
    for (int i = 0; i < 3; ++i) {
        // Start points and speeds differ per shot: x is -1.5, -0.5 and 0.5, z is -2.5, -2 and
        // -1.5, and the speeds are 2.5, 3 and 3.5.
        GameObject* s = b.shot(Vector3{-1.5f + i, 0.4f, -2.5f + 0.5f * i});
        hero_links::LoadWeapon(s, *b.hero, targets[i], 50, 2.5f + 0.5f * i, false, false);
        shots.push_back(s);
    }
    for (int frame = 0; frame < 200; ++frame) {
        // The third target dies before this frame is stepped. Moving the kill by a single frame
        // would change the recorded numbers.
        if (frame == 10) b.g->Collision_Monster(nullptr, nullptr, targets[2], 1e12f, false, false, false, false);
        b.w.frames(1);
        // Shots are added before targets, and inactive objects are skipped. Both are part of the
        // recording, so changing this order or the filter changes the digest even when the flights
        // stay the same.
        for (GameObject* s : shots)
            if (s->activeSelf()) addPose(s);
        for (GameObject* m : targets)
            if (m->activeSelf()) addPose(m);
    }
    for (GameObject* s : shots) EXPECT_TRUE(b.parked(s, "Character7_Weapon"));
    // Each pose adds 7 floats, so 4557 stands for 651 poses. A different count means an object was
    // active for more or fewer frames; the same count with another digest means that a position or
    // rotation changed.
    EXPECT_EQ(count, 4557);
    EXPECT_EQ(h, 11887312808532054270u) << "digest " << h;
}
