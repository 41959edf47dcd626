/*
 * Plays short stages and checks how monsters and the castle act on each other: the walk, timed
 * hits, the fall at zero health, and stops, knock-backs and stuns. Tests let a monster act frame
 * by frame or call Collision_MonsterAttackDamage directly, then compare the scene's state with
 * what is shown and heard. A monster's root carries MonsterInfo, and its first child carries
 * MonsterPattern1, whose state moves between walking, attacking and stunned. Sixty frames make a
 * second, so frame counts stand for times.
 */
#include <gtest/gtest.h>

#include "battle/field/BattleFixture.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "engine/audio/Mixer.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

// Matches part of the clip name. The record is not cleared in these tests, so counts add up from
// the start and are compared with an earlier count or a lower bound.
int PlayedCount(BattleFixture& f, const std::string& clip) {
    int n = 0;
    for (const auto& p : f.w->service<engine::Mixer>().nullBackend()->played())
        if (p.clip.find(clip) != std::string::npos) ++n;
    return n;
}

std::string CastleText(BattleFixture& f) { return f.find("CastleHpRoot/HpText")->getComponent<engine::Text>()->text(); }

}  // namespace

TEST(Castle, AMonsterWalksItsPathAndHitsTheCastleInCycles) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    ASSERT_GT(g->MoveLineCount, 1);
    EXPECT_EQ(CastleText(f), "100");
    g->MonsterMake(10, 0, 0, 0, false, 0);  // type 10, level 1: 3 per hit
    GameObject* root = g->MonsterList.back().get();
    auto* pattern = root->child(0)->getComponent<MonsterPattern1>();

    // Walk to the end of the path.
    int frames = 0;
    // Gives up after 120 s of game time, so a monster that gets stuck fails the assert below.
    while (pattern->MonsterState != MonsterState::eAttack && frames < 60 * 120) {
        f.w.frames(1);
        ++frames;
    }
    ASSERT_EQ(pattern->MonsterState, MonsterState::eAttack) << "never reached the castle";
    engine::Vector3 end = pattern->MonsterMoveLinePoint.back();
    EXPECT_LT(engine::Vector3::distance(root->position(), end), 0.02f);
    // At the end the count equals the number of points, one past the last index.
    EXPECT_EQ(pattern->GroundPointCount, static_cast<int>(pattern->MonsterMoveLinePoint.size()));

    // The first hit lands 0.3 s after the attack starts, then one every 2.857 s.
    f.w.frames(1);  // the attack starts
    // 16 frames are 0.267 s, just short of the hit; three more make 0.317 s, just past it.
    f.w.frames(16);
    EXPECT_FLOAT_EQ(g->CastleHp, 100);
    f.w.frames(3);
    EXPECT_FLOAT_EQ(g->CastleHp, 97);
    EXPECT_EQ(CastleText(f), "97");
    f.w.frames(160);  // 2.67 s after the first
    EXPECT_FLOAT_EQ(g->CastleHp, 97);
    // 180 frames since the first hit was seen make 3 s, more than the 2.857 s cycle.
    f.w.frames(20);
    EXPECT_FLOAT_EQ(g->CastleHp, 94);
    EXPECT_GE(PlayedCount(f, "bullet_impact_rock_05"), 2);

    // A monster at 0 health before its hit deals nothing.
    auto* info = root->getComponent<MonsterInfo>();
    f.w.frames(100);
    // About 5 s into the attack: hits fell at 0.3 s and 3.157 s, and the next is due at 6.014 s.
    // The 150 frames that follow run to about 7.5 s, so that hit's moment passes with health at 0.
    info->Hp = 0;
    f.w.frames(150);
    EXPECT_FLOAT_EQ(g->CastleHp, 94);
}

TEST(Castle, FallsAtZeroAndEndsTheStageOnce) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    g->MonsterMake(10, 0, 0, 0, false, 0);
    GameObject* model = g->MonsterList.back()->child(0);
    g->CastleHp = 5;
    // 5 - 7 would be -2; health stops at 0 and the text follows it.
    g->Collision_MonsterAttackDamage(7, model);
    EXPECT_FLOAT_EQ(g->CastleHp, 0);
    EXPECT_EQ(CastleText(f), "0");
    EXPECT_TRUE(g->GameOverCheck);
    EXPECT_TRUE(g->StageEndCheck);
    EXPECT_EQ(PlayedCount(f, "You Lose (5)"), 1);
    int hits = PlayedCount(f, "bullet_impact_rock_05");
    g->Collision_MonsterAttackDamage(7, model);  // ignored: no sound, nothing changes
    EXPECT_EQ(PlayedCount(f, "bullet_impact_rock_05"), hits);
    EXPECT_FLOAT_EQ(g->CastleHp, 0);
    f.w.frames(30);
    GameObject* result = f.find("StageEndRoot/StageEndPanel");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->activeSelf());

    // Attacks stop once the stage is over.
    auto* pattern = model->getComponent<MonsterPattern1>();
    auto* info = model->parent()->getComponent<MonsterInfo>();
    // Forces the attack state and clears the flag by hand; were an attack to start, the flag would
    // not stay false.
    pattern->MonsterState = MonsterState::eAttack;
    info->CharacterAttackCheck = false;
    f.w.frames(1);
    EXPECT_FALSE(info->CharacterAttackCheck);
}

TEST(Castle, TheDamageTestCastleNeverLosesHealth) {
    BattleFixture f;
    GameScene* g = f.enter([](Singleton& s) { s.DamageCheckStageCheck = true; });
    // The attacker may be null here, so no monster has to be made.
    g->Collision_MonsterAttackDamage(30, nullptr);
    EXPECT_FLOAT_EQ(g->CastleHp, 100);
    EXPECT_EQ(CastleText(f), "100");
    EXPECT_FALSE(g->GameOverCheck);
}

namespace {
// The active pooled objects of one name under a parent, in order.
std::vector<GameObject*> ActiveNamed(GameObject* parent, const std::string& name) {
    // Looks at direct children only. Inactive ones are skipped because parked pool objects can
    // share the name, and a null parent gives an empty list.
    std::vector<GameObject*> out;
    if (parent)
        for (auto& c : parent->children())
            if (c->name() == name && c->activeSelf()) out.push_back(c.get());
    return out;
}
}  // namespace

TEST(Castle, EveryHitShowsItsNumberAndSparkOverTheCastle) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    g->MonsterMake(10, 0, 0, 0, false, 0);
    GameObject* model = g->MonsterList.back()->child(0);
    GameObject* numbers = f.find("DamageTextCanvas");
    // Must start empty, or the counts of 1 and 2 below would mean nothing.
    ASSERT_TRUE(ActiveNamed(numbers, "DamageTextRoot").empty());

    g->Collision_MonsterAttackDamage(7, model);
    auto shown = ActiveNamed(numbers, "DamageTextRoot");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->child(0)->getComponent<engine::Text>()->text(), "7");
    EXPECT_EQ(ActiveNamed(f.find("EffectPool"), "TowerGetHitEffect").size(), 1u);

    // A hit the castle shrugs off shows the block.
    g->Artifact_DamageAllDefense = true;
    g->Collision_MonsterAttackDamage(7, model);
    // 100 - 7 = 93 from the first hit; the blocked one takes nothing more.
    EXPECT_FLOAT_EQ(g->CastleHp, 93);
    shown = ActiveNamed(numbers, "DamageTextRoot");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->child(0)->getComponent<engine::Text>()->text(), "BLOCK");

    // After the fall nothing more is shown.
    g->Artifact_DamageAllDefense = false;
    g->Collision_MonsterAttackDamage(100, model);
    // Counted after the felling hit, which may show a number of its own. No frames run in this
    // test, so no earlier number can expire and change the count.
    const size_t afterFall = ActiveNamed(numbers, "DamageTextRoot").size();
    g->Collision_MonsterAttackDamage(5, model);
    EXPECT_EQ(ActiveNamed(numbers, "DamageTextRoot").size(), afterFall);
}

TEST(MonsterBehaviour, StopZonesAndKnockBacks) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    g->MonsterMake(10, 0, 0, 0, false, 0);    // ordinary
    g->MonsterMake(100, 0, 0, 0, false, 0);   // type 100: unstoppable
    GameObject* plain = g->MonsterList[0].get();
    GameObject* tough = g->MonsterList[1].get();
    f.w.frames(30);
    // The flag is set by hand on both monsters, so their types alone decide who stops.
    for (GameObject* m : {plain, tough}) m->getComponent<MonsterInfo>()->MoveStopSkill_GethitCheck = true;
    engine::Vector3 p0 = plain->position(), t0 = tough->position();
    engine::Quaternion r0 = plain->localRotation();
    f.w.frames(30);
    // Compared exactly: a stopped monster must not drift or turn at all.
    EXPECT_EQ(plain->position().x, p0.x);
    EXPECT_EQ(plain->position().z, p0.z);
    EXPECT_EQ(plain->localRotation().y, r0.y);
    EXPECT_TRUE(plain->getComponent<MonsterInfo>()->Hero28Skill_StopCheck);
    EXPECT_GT(engine::Vector3::distance(tough->position(), t0), 0.1f);

    // At the castle, a knock-back walks the monster back at 8 units per second; it then walks to
    // the end again and resumes its attacks.
    auto* info = plain->getComponent<MonsterInfo>();
    auto* pattern = plain->child(0)->getComponent<MonsterPattern1>();
    info->MoveStopSkill_GethitCheck = false;
    int frames = 0;
    while (pattern->MonsterState != MonsterState::eAttack && frames++ < 60 * 120) f.w.frames(1);
    ASSERT_EQ(pattern->MonsterState, MonsterState::eAttack);
    const int n = static_cast<int>(pattern->MonsterMoveLinePoint.size());
    // 200 frames are 3.33 s, longer than one 2.857 s attack cycle.
    f.w.frames(200);  // through an attack cycle
    // The state goes back to walking together with the flag, since the monster was attacking.
    pattern->MonsterState = MonsterState::eWalk;
    info->MonsterBackMoveCheck = true;
    f.w.frames(1);  // it stands on its last point: the first step back only counts the point
    EXPECT_EQ(pattern->GroundPointCount, n - 1);
    engine::Vector3 atEnd = plain->position();
    f.w.frames(1);
    // One frame at 8 units per second is 8 / 60 = 0.133 units.
    EXPECT_NEAR(engine::Vector3::distance(plain->position(), atEnd), 8.0f / 60, 0.01f);
    f.w.frames(30);
    EXPECT_LT(pattern->GroundPointCount, n);
    // Clearing the flag ends the retreat; the monster must then reach the end again by itself.
    info->MonsterBackMoveCheck = false;
    float hp = g->CastleHp;
    frames = 0;
    while (pattern->MonsterState != MonsterState::eAttack && frames++ < 60 * 60) f.w.frames(1);
    ASSERT_EQ(pattern->MonsterState, MonsterState::eAttack);
    // 4 s cover a whole attack cycle, so at least one hit has fallen due.
    f.w.frames(60 * 4);
    EXPECT_LT(g->CastleHp, hp);

    // A stun stands the monster and returns it to walking once it is over.
    g->MonsterMake(10, 0, 0, 0, false, 0);
    GameObject* stunned = g->MonsterList.back().get();
    auto* sp = stunned->child(0)->getComponent<MonsterPattern1>();
    f.w.frames(20);
    // 0.5 s is 30 frames. The checks fall after 2 and 22 frames, still stunned, and after 42, when
    // it must be walking again.
    stunned->getComponent<MonsterInfo>()->StunTime = 0.5f;
    f.w.frames(2);
    EXPECT_EQ(sp->MonsterState, MonsterState::eStun);
    engine::Vector3 s0 = stunned->position();
    f.w.frames(20);
    EXPECT_EQ(stunned->position().x, s0.x);
    f.w.frames(20);
    EXPECT_EQ(sp->MonsterState, MonsterState::eWalk);
}
