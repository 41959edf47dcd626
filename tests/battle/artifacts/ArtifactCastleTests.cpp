// The artifacts of castle hits, waves and timers: dodge, shield, counter-damage and knock-back,
// the revive and its invulnerability, the low-castle bonus, the blizzard and front-monster
// slow, the turret, wave mana, and the rotating weapon's touches.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/artifacts/ArtifactFixture.h"
#include "battle/combat/artifacts/ArtifactWeapon.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "engine/physics/Collider.h"

using engine::GameObject;

namespace {

// A castle hit by the monster `m` (its model is child 0).
void Strike(ArtifactBattle& b, GameObject* m, int damage) { b.g->Collision_MonsterAttackDamage(damage, m->child(0)); }

}  // namespace

TEST(ArtifactCastle, ADodgeKeepsTheShieldYetGivesManaCounterAndKnockBack) {
    ArtifactBattle b;
    GameObject* m = b.spawn({0, 0, 0}, 1000);
    MonsterInfo* i = ArtifactBattle::info(m);
    b.set(38, 30);
    b.set(62, 1);
    b.set(9, 5);
    b.set(68, 10);
    b.set(34, 100);
    b.roll({29, 0});  // dodge on 0..29; then the knock-back
    Strike(b, m, 7);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 100);
    EXPECT_FLOAT_EQ(b.g->ArtifactEffect(62), 1);
    EXPECT_FLOAT_EQ(b.hero->Mp, 5);
    EXPECT_FLOAT_EQ(i->Hp, 900);
    EXPECT_TRUE(i->MonsterBackMoveCheck);
    // Not dodged (r = 30): the shield takes this one, and only this one.
    b.roll({30, 99});
    Strike(b, m, 7);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 100);
    EXPECT_FLOAT_EQ(b.g->ArtifactEffect(62), 0);
    Strike(b, m, 7);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 93);
    EXPECT_FLOAT_EQ(b.hero->Mp, 15);
}

TEST(ArtifactCastle, BossesDisappearingMonstersAndDeadShootersTakeNoCounterDamage) {
    ArtifactBattle b;
    b.set(68, 10);
    b.set(34, 100);
    b.roll({0});
    GameObject* boss = b.spawn();
    ArtifactBattle::info(boss)->BossTypeCheck = true;
    GameObject* ghost = b.spawn();
    ArtifactBattle::info(ghost)->DisappearMonsterCheck = true;
    for (GameObject* m : {boss, ghost}) {
        Strike(b, m, 1);
        EXPECT_FLOAT_EQ(ArtifactBattle::info(m)->Hp, ArtifactBattle::info(m)->MaxHp);
    }
    const int draws = b.draws;
    b.g->Collision_MonsterAttackDamage(1, nullptr);  // a shot whose shooter has died
    EXPECT_EQ(b.draws, draws);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 97);
}

TEST(ArtifactCastle, TheReviveHoldsOnceWithItsInvulnerability) {
    ArtifactBattle b;
    GameObject* m = b.spawn();
    b.set(33, 30);
    b.set(67, 5);
    b.g->CastleHp = 5;
    Strike(b, m, 10);
    EXPECT_FALSE(b.g->GameOverCheck);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 30);
    EXPECT_FLOAT_EQ(b.g->ArtifactEffect(33), 0);
    Strike(b, m, 50);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 30);
    b.seconds(5.1f);
    Strike(b, m, 10);
    EXPECT_FLOAT_EQ(b.g->CastleHp, 20);
    Strike(b, m, 25);
    EXPECT_TRUE(b.g->GameOverCheck);
}

TEST(ArtifactCastle, TheLowCastleBonusComesAndGoesWithoutDrift) {
    ArtifactBattle b;
    GameObject* m = b.spawn();
    b.set(23, 20);
    b.set(59, 10);
    b.set(60, 30);
    b.set(61, 25);
    b.set(1, 15);  // a stat effect already in the rows
    b.set(3, 10);
    b.g->ArtifactHeroRowsRebuild();
    const std::vector<CharacterInfoData> before = b.g->HeroDataList;
    const int id = b.g->HeroSelectNumber[1];
    const CharacterInfoData& row = b.g->HeroDataList[static_cast<size_t>(id)];
    b.g->CastleHp = 12;
    Strike(b, m, 3);
    ASSERT_TRUE(b.g->TowerHp10Artifact_AddAtkCheck);
    EXPECT_FLOAT_EQ(row.CriticalChance, before[static_cast<size_t>(id)].CriticalChance + 10);
    EXPECT_FLOAT_EQ(row.CriticalATK, before[static_cast<size_t>(id)].CriticalATK + 0.3f);
    EXPECT_FLOAT_EQ(row.ATKRange, before[static_cast<size_t>(id)].ATKRange * 1.25f);
    EXPECT_FLOAT_EQ(row.ATK, before[static_cast<size_t>(id)].ATK);
    // A revive above 10 takes the bonus off in the same hit, and the rows are as they were.
    b.set(33, 30);
    Strike(b, m, 50);
    EXPECT_FALSE(b.g->TowerHp10Artifact_AddAtkCheck);
    for (size_t h = 0; h < before.size(); ++h) {
        EXPECT_EQ(b.g->HeroDataList[h].CriticalChance, before[h].CriticalChance) << h;
        EXPECT_EQ(b.g->HeroDataList[h].CriticalATK, before[h].CriticalATK) << h;
        EXPECT_EQ(b.g->HeroDataList[h].ATKRange, before[h].ATKRange) << h;
    }
}

TEST(ArtifactCastle, TheBlizzardCountsWaveSecondsOnly) {
    ArtifactBattle b;
    GameObject* slowed = b.spawn();
    GameObject* longer = b.spawn({2, 0, 2});
    ArtifactBattle::info(longer)->SlowTime = 9;
    b.set(20, 3);
    b.g->StageStartCheck = false;
    for (int k = 0; k < 30; ++k) b.g->ArtifactApply_SnowSkill();
    EXPECT_EQ(b.g->Artifact_SnowSkillTimer, 0);
    b.g->StageStartCheck = true;
    for (int k = 0; k < 17; ++k) b.g->ArtifactApply_SnowSkill();
    EXPECT_EQ(ArtifactBattle::info(slowed)->SlowTime, 0);
    b.g->ArtifactApply_SnowSkill();  // the 18th second of the wave
    EXPECT_FLOAT_EQ(ArtifactBattle::info(slowed)->SlowTime, 3);
    EXPECT_FLOAT_EQ(ArtifactBattle::info(slowed)->SlowSpeed, b.g->MonsterSlowSpeed);
    EXPECT_FLOAT_EQ(ArtifactBattle::info(longer)->SlowTime, 9);  // a longer slow stays
    EXPECT_EQ(b.g->Artifact_SnowSkillTimer, 0);
    // A set interval replaces the 18 s.
    b.set(55, 4);
    ArtifactBattle::info(slowed)->SlowTime = 0;
    for (int k = 0; k < 4; ++k) b.g->ArtifactApply_SnowSkill();
    EXPECT_FLOAT_EQ(ArtifactBattle::info(slowed)->SlowTime, 3);
}

TEST(ArtifactCastle, TheFrontSlowTakesTheMonsterNearestTheEndOfItsPath) {
    ArtifactBattle b;
    b.set(21, 2);
    b.g->StageStartCheck = true;
    // No monster yet: the count still restarts.
    for (int k = 0; k < 10; ++k) b.g->ArtifactApply_FrontMonsterSlow();
    EXPECT_EQ(b.g->Artifact_FrontMonsterSlowTimer, 0);
    GameObject* behind = b.spawn();
    GameObject* ahead = b.spawn({1, 0, 1});
    ahead->child(0)->getComponent<MonsterPattern1>()->GroundPointCount = 3;
    EXPECT_EQ(b.g->ArtifactApply_FrontMonsterFind(), ahead);
    for (int k = 0; k < 10; ++k) b.g->ArtifactApply_FrontMonsterSlow();
    EXPECT_FLOAT_EQ(ArtifactBattle::info(ahead)->SlowTime, 2);
    EXPECT_EQ(ArtifactBattle::info(behind)->SlowTime, 0);
}

TEST(ArtifactCastle, TheTurretShootsTheNearestMonsterWithinItsRange) {
    ArtifactBattle b;
    const engine::Vector3 c = b.g->Castle->position();
    b.set(25, 40);
    b.set(65, 10);  // 10 % of the heroes' attack: 10
    GameObject* outside = b.spawn(c + engine::Vector3{1.7f, 0, 0});
    b.w.frames(1);
    b.g->ArtifactApply_TowerAttack();
    EXPECT_FLOAT_EQ(ArtifactBattle::info(outside)->Hp, ArtifactBattle::info(outside)->MaxHp);
    b.set(64, 25);  // range 2
    GameObject* far = b.spawn(c + engine::Vector3{0, 0, 1.4f});
    GameObject* near = b.spawn(c + engine::Vector3{-1.0f, 0, 0});
    b.w.frames(1);
    b.g->ArtifactApply_TowerAttack();
    EXPECT_FLOAT_EQ(ArtifactBattle::info(near)->MaxHp - ArtifactBattle::info(near)->Hp, 50);
    EXPECT_FLOAT_EQ(ArtifactBattle::info(far)->Hp, ArtifactBattle::info(far)->MaxHp);
    EXPECT_FLOAT_EQ(ArtifactBattle::info(outside)->Hp, ArtifactBattle::info(outside)->MaxHp);
}

TEST(ArtifactCastle, WaveAndSkillMana) {
    ArtifactBattle b;
    b.set(10, 4);
    b.set(36, 6);
    b.set(8, 1);
    b.g->ArtifactApply_MpGet_WaveStart();
    b.g->ArtifactApply_MpGet_SkillUseAfter(b.hero, 0);
    EXPECT_FLOAT_EQ(b.hero->Mp, 10);
    b.g->StageStartCheck = false;
    b.g->ArtifactApply_MpGet_PerSecond();
    b.g->StageStartCheck = true;
    b.g->ArtifactApply_MpGet_PerSecond();
    EXPECT_FLOAT_EQ(b.hero->Mp, 11);
    EXPECT_FALSE(b.g->ArtifactApply_Mp_NextWave());
    b.set(39, 1);
    EXPECT_TRUE(b.g->ArtifactApply_Mp_NextWave());
}

TEST(ArtifactCastle, TheRotatingWeaponHitsOncePerEntry) {
    ArtifactBattle b([](Singleton& s) {
        s.ArtifactEquipNum = 0;
        s.ArtifactSelectNumber[0][1] = 17;  // registers the weapon's pool entry
        s.ArtifactData_Save_Level[17] = 1;  // 20 a touch
    });
    ASSERT_FLOAT_EQ(b.g->ArtifactEffect(19), 20);
    b.set(53, 50);  // half the owner's attack: 50
    b.set(52, 2);
    b.set(54, 100);
    b.g->ArtifactApply_HeroRotationWeapon(b.hero);
    GameObject* weapon = b.hero->gameObject()->findChild("ArtifactEffect17");
    ASSERT_NE(weapon, nullptr);
    auto* script = weapon->getComponent<ArtifactEffect17_Script>();
    EXPECT_FLOAT_EQ(script->RotationSpeed, 2);
    // A second call keeps the weapon and its spin, and takes the current values.
    b.set(54, 0);
    b.set(52, 3);
    b.g->ArtifactApply_HeroRotationWeapon(b.hero);
    EXPECT_EQ(b.hero->gameObject()->findChild("ArtifactEffect17"), weapon);
    EXPECT_FLOAT_EQ(script->RotationSpeed, 2);
    EXPECT_FLOAT_EQ(script->MpGet, 3);

    GameObject* m = b.spawn({3, 0, -3});  // out of the balls' reach: only the calls below touch
    MonsterInfo* i = ArtifactBattle::info(m);
    engine::Collider& ball = *weapon->child(0)->getComponent<engine::Collider>();
    i->TriggerCode(ball, MonsterInfo::TriggerPhase::Enter);
    i->TriggerCode(ball, MonsterInfo::TriggerPhase::Stay);
    i->TriggerCode(ball, MonsterInfo::TriggerPhase::Exit);
    EXPECT_FLOAT_EQ(i->MaxHp - i->Hp, 70);
    EXPECT_FLOAT_EQ(b.hero->Mp, 3);
    // While the owner is being dragged, touches do nothing.
    b.hero->SelectTouchCheck = true;
    i->TriggerCode(ball, MonsterInfo::TriggerPhase::Enter);
    EXPECT_FLOAT_EQ(i->MaxHp - i->Hp, 70);
    // It spins at 120 degrees a second times its factor.
    const float y0 = weapon->localEulerAngles().y;
    b.seconds(0.5f);
    EXPECT_NEAR(std::fmod(weapon->localEulerAngles().y - y0 + 360.0f, 360.0f), 120, 1);
}
