// The battle's effect table: each artifact's share by level, slots that are set rather than
// summed, the stat effects on the team's hero rows, the timers and the free relocations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/artifacts/ArtifactFixture.h"
#include "engine/ui/Graphic.h"

namespace {

// Row `id` of the artifact table replaced by one whose four slots all carry `effect`.
void OneEffectArtifact(Singleton& s, int id, int effect, float base, float growth, std::array<float, 4> levels) {
    ArtifactInfoData& a = s.ArtifactDataList.at(static_cast<size_t>(id));
    a.기본값 = base;
    a.성장값 = growth;
    a.LevelValue = levels;
    a.레벨번역키 = {effect, effect, effect, effect};
}

void Preset(Singleton& s, std::array<int, 4> ids) {
    s.ArtifactEquipNum = 1;
    for (int k = 1; k <= 4; ++k) s.ArtifactSelectNumber[1][static_cast<size_t>(k)] = ids[static_cast<size_t>(k - 1)];
}

}  // namespace

TEST(ArtifactTable, TheLightningArtifactAtLevelsOneFiveAndTen) {
    // Artifact 15: lightning 30 + 10 a level; level 3 sets the chance to 20, level 6 adds 50 %
    // of attack, level 10 sets the chance to 30 (not 20 + 30).
    struct Case {
        int level;
        float lightning, chance, share;
    };
    for (const Case& c : {Case{1, 30, 0, 0}, Case{5, 70, 20, 0}, Case{10, 120, 30, 50}}) {
        SCOPED_TRACE(c.level);
        ArtifactBattle b([&](Singleton& s) {
            Preset(s, {15, 0, 0, 0});
            s.ArtifactData_Save_Level[15] = c.level;
        });
        EXPECT_FLOAT_EQ(b.g->ArtifactEffect(e기본공격시확률번개공격력), c.lightning);
        EXPECT_FLOAT_EQ(b.g->ArtifactEffect(e번개공격확률), c.chance);
        EXPECT_FLOAT_EQ(b.g->ArtifactEffect(e번개공격데미지추가), c.share);
    }
}

TEST(ArtifactTable, ThresholdsAndIntervalsAreSetWithinAnArtifactButAddUpAcrossArtifacts) {
    struct Case {
        int effect;
        float one, two;  // one artifact at level 10; two different ones
    };
    // Main 1, then 2, 3, 5 at levels 3, 6, 10: a set slot ends at 5, a summed one at 11.
    const Case cases[] = {{e영웅위치변경횟수, 5, 10},
                          {e몬스터체력몇퍼센트이하, 5, 10},
                          {e몬스터체력몇퍼센트이상, 5, 10},
                          {e필드위몬스터1마리시추가데미지_몬스터추가적용, 5, 10},
                          {e번개공격확률, 5, 10},
                          {e눈보라스킬재사용대기시간, 5, 10},
                          {e제일앞몬스터슬로우효과재사용대기시간, 11, 22},
                          {e공격력, 11, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        for (int artifacts : {1, 2}) {
            ArtifactBattle b([&](Singleton& s) {
                for (int id : {1, 2}) {
                    OneEffectArtifact(s, id, c.effect, 1, 0, {0, 2, 3, 5});
                    s.ArtifactData_Save_Level[static_cast<size_t>(id)] = 10;
                }
                // The same artifact listed twice, and an empty slot, add nothing more.
                Preset(s, artifacts == 1 ? std::array<int, 4>{1, 1, 0, 0} : std::array<int, 4>{1, 2, 1, 0});
            });
            EXPECT_FLOAT_EQ(b.g->ArtifactEffect(c.effect), artifacts == 1 ? c.one : c.two) << artifacts;
        }
    }
}

TEST(ArtifactTable, AnUpgradeBetweenTwoBattlesCountsInTheSecond) {
    BattleFixture f;
    f.S().TutorialCount = 3;
    Preset(f.S(), {1, 0, 0, 0});
    f.S().ArtifactData_Save_Level[1] = 1;
    EXPECT_FLOAT_EQ(f.enterNormal()->ArtifactEffect(e공격력), 3);
    f.S().ArtifactData_Save_Level[1] = 6;  // 3 + 5 x 1, then 5 at level 6 (effect 1 again)
    EXPECT_FLOAT_EQ(f.enterNormal()->ArtifactEffect(e공격력), 13);
}

TEST(ArtifactTable, TheStatEffectsScaleTheTeamsRowsOnce) {
    ArtifactBattle b([](Singleton& s) {
        OneEffectArtifact(s, 1, e공격력, 10, 0, {0, 0, 0, 0});
        OneEffectArtifact(s, 2, e공격속도, 20, 0, {0, 0, 0, 0});
        OneEffectArtifact(s, 3, e공격범위, 30, 0, {0, 0, 0, 0});
        s.ArtifactDataList.at(4).레벨번역키 = {e치명타확률, e치명타공격력, e없음, e없음};
        s.ArtifactDataList.at(4).기본값 = 7;
        s.ArtifactDataList.at(4).성장값 = 0;
        s.ArtifactDataList.at(4).LevelValue = {0, 40, 0, 0};
        s.ArtifactData_Save_Level[4] = 3;
        Preset(s, {1, 2, 3, 4});
        // Hero 2 stands in two slots of the team; its row still gets each bonus once.
        for (int k = 1; k <= 8; ++k) s.HeroSelectNumber[static_cast<size_t>(s.HeroEquipNum)][static_cast<size_t>(k)] = k == 8 ? 2 : k;
    });
    const Singleton& s = b.S();
    for (int id : {1, 2, 7}) {
        SCOPED_TRACE(id);
        const CharacterInfoData& base = s.HeroDataList[static_cast<size_t>(id)];
        const CharacterInfoData& row = b.g->HeroDataList[static_cast<size_t>(id)];
        EXPECT_FLOAT_EQ(row.ATK, base.ATK * 1.1f);
        EXPECT_FLOAT_EQ(row.ATKSpeed, base.ATKSpeed * 1.2f);
        EXPECT_FLOAT_EQ(row.ATKRange, base.ATKRange * 1.3f);
        EXPECT_FLOAT_EQ(row.CriticalChance, base.CriticalChance + 7);
        EXPECT_FLOAT_EQ(row.CriticalATK, base.CriticalATK + 0.4f);
    }
    // A hero outside the team keeps its row.
    EXPECT_EQ(b.g->HeroDataList[20].ATK, s.HeroDataList[20].ATK);
}

TEST(ArtifactTable, TheTurretFiresEveryTwoSecondsUnlessItsIntervalIsSet) {
    struct Case {
        float turret, interval;
        int shotsIn5s;
    };
    for (const Case& c : {Case{50, 0, 3}, Case{50, 1.5f, 3}, Case{0, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.turret << " every " << c.interval);
        ArtifactBattle b;
        b.set(e타워공격력, c.turret);
        b.set(e타워공격대기시간, c.interval);
        b.g->ArtifactTimersStart();
        int shots = 0;
        // Count the calls, not their hits.
        b.g->bindMethod("ArtifactApply_TowerAttack", [&] { ++shots; });
        b.seconds(5.05f);
        EXPECT_EQ(shots, c.shotsIn5s);
    }
}

TEST(ArtifactTable, RelocationsAreRoundedHalfToEvenAndShown) {
    for (const auto& [value, moves] : std::vector<std::pair<float, int>>{{2.5f, 2}, {3.5f, 4}, {0, 0}}) {
        SCOPED_TRACE(value);
        ArtifactBattle b([&](Singleton& s) {
            OneEffectArtifact(s, 30, e영웅위치변경횟수, value, 0, {0, 0, 0, 0});
            Preset(s, {30, 0, 0, 0});
        });
        EXPECT_EQ(b.g->Artifact_HeroMoveNum, moves);
        EXPECT_EQ(b.find("Artifact_HeroMove")->activeSelf(), moves > 0);
        if (moves > 0) {
            EXPECT_EQ(b.text("Artifact_HeroMove/Artifact_HeroMoveNumText"), std::to_string(moves));
        }
    }
}

TEST(ArtifactTable, TheTowerStartsWithAnEmptyTableAndNoTimer) {
    BattleFixture f;
    Preset(f.S(), {23, 18, 0, 0});
    GameScene* g = f.enter([](Singleton& s) {
        s.SpecialStageCheck = true;
        s.M_TowerStageCount = 1;
    });
    for (int k = 1; k < e총효과개수; ++k) EXPECT_EQ(g->ArtifactEffect(k), 0) << k;
    for (const char* timer : {"ArtifactApply_MpGet_PerSecond", "ArtifactApply_SnowSkill", "ArtifactApply_FrontMonsterSlow",
                              "ArtifactApply_TowerAttack"})
        EXPECT_FALSE(g->isInvoking(timer)) << timer;
}
