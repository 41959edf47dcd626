// Spawn plans by stage kind, with the wave health, element and clear bonus they fix, and the
// spawner that walks a plan.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "battle/field/BattleFixture.h"
#include "battle/field/driver/BattleCommands.h"

namespace {

using Entry = GameScene::StageSpawnEntry;

// Flattens a plan into rows of delay, monster number and count, so that a whole plan compares with
// one ==. The numbers used here are small enough for a float to hold them exactly.
std::vector<std::vector<float>> Plan(const GameScene& g) {
    std::vector<std::vector<float>> out;
    for (const Entry& e : g.StagePlan)
        out.push_back({e.DelayTime, static_cast<float>(e.SelectNum), static_cast<float>(e.Count)});
    return out;
}

// Fresh plan for wave w of the battle's kind, as a wave start builds it.
void PlanWave(GameScene* g, int w, void (GameScene::*plan)()) {
    // The wave number is set before the plan method runs, because health, element and boss follow
    // from it. Clearing keeps entries of the previous case out of the comparison.
    g->WaveNumber = w;
    g->StagePlan.clear();
    (g->*plan)();
}

// The tolerance is one millionth of the expected value plus 0.001. Health near 188743.7 may be off
// by about 0.19, while an expected 0 still allows 0.001.
void ExpectNear(float actual, float expected, const char* what, int w) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-6f + 1e-3f) << what << " wave " << w;
}

}  // namespace

TEST(SpawnPlan, RankingHealthElementAndBossFollowTheWave) {
    // From wave 5 on, health is 60 x 300 = 18000 times 1.6 for each further wave: wave 6 gives
    // 28800 and wave 7 gives 46080. The element changes after two waves and starts over at wave
    // 11. Waves 10 and 100 replace the group of twenty with a single boss.
    struct Case {
        int wave;
        float hp;
        const char* element;
        std::vector<std::vector<float>> plan;
    } cases[] = {
        {1, 300, "나무", {{1.4f, 140, 20}}},
        {2, 1800, "나무", {{1.4f, 140, 20}}},
        {3, 3600, "불", {{1.4f, 140, 20}}},
        {4, 7800, "불", {{1.4f, 140, 20}}},
        {5, 18000, "물", {{1.4f, 140, 20}}},
        {6, 28800, "물", {{1.4f, 140, 20}}},
        {7, 46080, "빛", {{1.4f, 140, 20}}},
        {10, 188743.7f, "어둠", {{1, 6000, 1}}},  // 18000 x 1.6^5, to one decimal
        {11, 301989.9f, "나무", {{1.4f, 140, 20}}},
        {100, 60 * 300 * std::pow(1.6f, 95.0f), "어둠", {{1, 6090, 1}}},
    };
    BattleFixture f;
    GameScene* g = f.enter([](Singleton& s) { s.RankingStageCheck = true; });
    for (const Case& c : cases) {
        PlanWave(g, c.wave, &GameScene::StagePlanRanking);
        ExpectNear(g->RankingMonsterHPWave, c.hp, "health", c.wave);
        // Boss health is worth twenty monsters at 70%: wave 1 gives 300 x 20 x 0.7 = 4200. It is
        // filled in on the waves without a boss too.
        ExpectNear(g->RankingBossHP, c.hp * 20 * 0.7f, "boss health", c.wave);
        EXPECT_EQ(g->RankingMonsterElementWave, c.element) << c.wave;
        EXPECT_EQ(Plan(*g), c.plan) << c.wave;
        EXPECT_EQ(g->StageCount, 0) << c.wave;
    }
}

TEST(SpawnPlan, CompetitionByChapterAndStage) {
    // Stage 1 rows have monster health and no boss health, and stages 2 and 3 the reverse, with
    // 200 extra gold. The chapter decides the element. In the last row 512 is 2^9, nine doublings
    // by wave 10.
    struct Case {
        int chapter, stage, wave;
        float hp, bossHp;
        const char* element;
        double scoreCal;
        int extraGold;
        std::vector<std::vector<float>> plan;
    } cases[] = {
        {3, 1, 4, 12000, 0, "물", static_cast<double>(0.2f), 0, {{1.2f, 140, 20}}},
        {2, 3, 2, 0, 60000, "불", static_cast<double>(0.33f), 200, {{1, 6030, 1}}},
        {1, 2, 1, 0, 7000, "나무", 1.0, 200, {{1, 6000, 1}}},
        {5, 2, 3, 0, 400, "어둠", 100.0, 200, {{1, 6080, 1}}},
        {5, 3, 1, 0, 250000, "어둠", static_cast<double>(0.05f), 200, {{1, 6090, 1}}},
        {4, 1, 10, 3500 * 512.0f, 0, "빛", static_cast<double>(0.1f), 0, {{1.2f, 140, 20}}},
    };
    BattleFixture f;
    for (const Case& c : cases) {
        GameScene* g = f.enter([&](Singleton& s) {
            // Competition stages are stored as negative numbers: chapter 3, stage 1 becomes
            // TitleStageSelect 3 and StageSelect -1.
            s.FightStageCheck = true, s.TitleStageSelect = c.chapter, s.StageSelect = -c.stage;
        });
        PlanWave(g, c.wave, &GameScene::StagePlanFight);
        ExpectNear(g->RankingMonsterHPWave, c.hp, "health", c.wave);
        ExpectNear(g->RankingBossHP, c.bossHp, "boss health", c.wave);
        EXPECT_EQ(g->RankingMonsterElementWave, c.element) << c.chapter << "-" << c.stage;
        // The comparison is exact, so the table widens float literals to double. A plain 0.2 is a
        // different double from 0.2f and would fail.
        EXPECT_EQ(g->FightStageScoreCal, c.scoreCal) << c.chapter << "-" << c.stage;
        EXPECT_EQ(g->FightStageAddGoldPoint, c.extraGold) << c.chapter << "-" << c.stage;
        EXPECT_EQ(Plan(*g), c.plan) << c.chapter << "-" << c.stage;
    }
    // A stage the competition does not have spawns nothing instead of reading past its table.
    GameScene* g = f.enter([](Singleton& s) { s.FightStageCheck = true, s.TitleStageSelect = 6, s.StageSelect = -1; });
    PlanWave(g, 1, &GameScene::StagePlanFight);
    EXPECT_TRUE(g->StagePlan.empty());
}

TEST(SpawnPlan, WorldBossByTypeAndLevel) {
    // The monster number is 10000 + 10 x type + level - 1, so type 1 at level 4 is 10013. Health
    // doubles per level for type 0 (300000, then 1200000 at level 3) and grows by 1.5 for type 1.
    struct Case {
        int type, level, spawn;
        float hp;
    } cases[] = {
        {0, 1, 10000, 300000},
        {0, 3, 10002, 1200000},
        {1, 4, 10013, 675000},  // 200000 x 1.5^3
        {1, 2, 10011, 300000},
        {2, 5, 10000, 0},  // no such boss: no health table to read
    };
    BattleFixture f;
    for (const Case& c : cases) {
        GameScene* g = f.enter([&](Singleton& s) {
            s.WorldBossStageCheck = true, s.SelectWorldBoss_Type = c.type, s.SelectWorldBoss_Lv = c.level;
        });
        PlanWave(g, 1, &GameScene::StagePlanWorldBoss);
        EXPECT_EQ(Plan(*g), (std::vector<std::vector<float>>{{1, static_cast<float>(c.spawn), 1}})) << c.type;
        EXPECT_FLOAT_EQ(g->WorldBossHP, c.hp) << c.type << " L" << c.level;
        // Health has to be a whole number, whatever fraction the growth factor leaves.
        EXPECT_EQ(g->WorldBossHP, std::trunc(g->WorldBossHP));
    }
}

TEST(SpawnPlan, WorldBossLevelsOutsideTheTableAreRefusedByTheDriverAndHeldInsideByTheBattle) {
    BattleFixture f;
    std::string error;
    // Covers the levels just outside the table, both ends of int, and types on either side of the
    // two that exist. The message must name the level range even when the type is what is wrong.
    for (std::vector<std::string> args : {std::vector<std::string>{"worldboss", "0", "11"}, {"worldboss", "0", "0"},
                                          {"worldboss", "1", "2147483647"}, {"worldboss", "0", "-2147483648"},
                                          {"worldboss", "2", "1"}, {"worldboss", "-1", "1"}}) {
        EXPECT_FALSE(PrepareBattle(f.S(), args, error)) << args[1] << " " << args[2];
        EXPECT_NE(error.find("LEVEL 1..10"), std::string::npos) << error;
    }
    EXPECT_TRUE(PrepareBattle(f.S(), {"worldboss", "1", "10"}, error)) << error;

    // A level that reaches the battle anyway (a damaged server row) fights the nearest table level.
    struct Case {
        int level, spawn;
        float hp;
    } cases[] = {{INT_MAX, 10019, 200000 * std::pow(1.5f, 9.0f)}, {INT_MIN, 10010, 200000}, {0, 10010, 200000}};
    for (const Case& c : cases) {
        GameScene* g = f.enter([&](Singleton& s) { s.WorldBossStageCheck = true, s.SelectWorldBoss_Type = 1, s.SelectWorldBoss_Lv = c.level; });
        PlanWave(g, 1, &GameScene::StagePlanWorldBoss);
        EXPECT_EQ(Plan(*g), (std::vector<std::vector<float>>{{1, static_cast<float>(c.spawn), 1}})) << c.level;
        EXPECT_FLOAT_EQ(g->WorldBossHP, std::trunc(c.hp)) << c.level;
    }
    // The formula itself does not clamp. It has to work in floating point, since level - 1 in int
    // would overflow for INT_MIN.
    EXPECT_TRUE(std::isinf(Singleton::WorldBossMaxHpCal(200000, 1.5f, INT_MAX))) << "no wrap-around, only a huge number";
    EXPECT_FLOAT_EQ(Singleton::WorldBossMaxHpCal(200000, 1.5f, INT_MIN), 0.0f);
}

TEST(SpawnPlan, ANormalWaveSkipsEmptyChunksAndSpawnsOneMonsterPerSecondOfGameTime) {
    for (float speed : {1.0f, 2.0f}) {
        BattleFixture f;
        f.S().GameSpeed = speed;
        GameScene* g = f.enterNormal();
        // Three of 140 and one of 150 are split into two chunks. Whole division gives the first
        // chunk 3 / 2 = 1 and 1 / 2 = 0, and the last chunk takes the rest, 2 and 1. The zero
        // entry is left out, so the plan has three entries and four monsters.
        g->StageDataList[0] = {{140, 150}, {3, 1}, 2};
        // Monsters are counted from here on, so anything already in the list does not matter.
        const size_t before = g->MonsterList.size();
        g->WaveStartButtonTouch();
        EXPECT_EQ(Plan(*g), (std::vector<std::vector<float>>{{1, 140, 1}, {1, 140, 2}, {1, 150, 1}}));
        EXPECT_EQ(g->MonsterAllNum, 4);
        // Monsters come at 1, 2, 3 and 4 s of game time.
        const int framesPerSecond = static_cast<int>(60 / speed);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_FALSE(g->MonsterEndCheck) << "speed " << speed << " before monster " << k;
            // Halfway through the interval the next monster must not be there yet, which catches
            // one that comes early as well as two at once.
            f.w.frames(framesPerSecond / 2);
            EXPECT_EQ(g->MonsterList.size() - before, static_cast<size_t>(k - 1)) << "speed " << speed;
            f.w.frames(framesPerSecond - framesPerSecond / 2);
            // One frame of slack for a monster due exactly on the second. The slack adds up to
            // three frames by the last round, too few to bring the halfway check near the spawn.
            f.w.frames(1);
            EXPECT_EQ(g->MonsterList.size() - before, static_cast<size_t>(k)) << "speed " << speed;
        }
        EXPECT_TRUE(g->MonsterEndCheck);
    }
}

TEST(SpawnPlan, ThePauseStopsTheSpawner) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    g->StageDataList[0] = {{140}, {2}, 1};
    g->WaveStartButtonTouch();
    g->GameStopButtonTouch();
    // Ten seconds is far longer than the two monsters need, so the spawner would have finished if
    // the pause let it run.
    f.w.frames(600);
    EXPECT_FALSE(g->MonsterEndCheck);
    g->PauseCloseButtonTouch();
    // Two seconds and one frame are enough for both monsters, so the pause neither lost nor
    // restarted anything.
    f.w.frames(121);
    EXPECT_TRUE(g->MonsterEndCheck);
}

TEST(SpawnPlan, AWaveWithNothingToSpawnIsFullyOutAtOnce) {
    // Three ways to end up with no entries. The last one has monsters but zero chunks, which must
    // not lead to a division by zero.
    struct Case {
        const char* what;
        GameScene::StageData wave;
    } cases[] = {{"no groups", {{}, {}, 1}}, {"only empty groups", {{140, 150}, {0, 0}, 2}}, {"div 0", {{140}, {5}, 0}}};
    for (const Case& c : cases) {
        BattleFixture f;
        GameScene* g = f.enterNormal();
        g->StageDataList[0] = c.wave;
        g->WaveStartButtonTouch();
        EXPECT_TRUE(g->StagePlan.empty()) << c.what;
        // With no entry to walk, StageCount is -1 rather than 0, and MonsterEndCheck is set at
        // once. Otherwise the wave would wait for a spawn that never comes.
        EXPECT_EQ(g->StageCount, -1) << c.what;
        EXPECT_EQ(g->MonsterAllNum, 0) << c.what;
        EXPECT_TRUE(g->MonsterEndCheck) << c.what;
        EXPECT_EQ(g->WaveNumber, 1) << c.what;
    }
}

TEST(SpawnPlan, TheDamageTestSpawnsOneMonsterAndFreezesAfterSixtyRealSeconds) {
    BattleFixture f;
    GameScene* g = f.enter([](Singleton& s) { s.DamageCheckStageCheck = true; });
    g->WaveStartButtonTouch();
    EXPECT_EQ(Plan(*g), (std::vector<std::vector<float>>{{1, 159, 1}}));
    // Checked at 59 seconds and again at 60 seconds plus one frame, so the freeze has to fall in
    // between.
    f.w.frames(60 * 59);
    EXPECT_GT(f.w->time().timeScale, 0);
    f.w.frames(61);
    EXPECT_EQ(f.w->time().timeScale, 0);
    EXPECT_TRUE(g->DamageCheckTimeUp);

    // Neither a speed button nor leaving the pause panel lets the test run on.
    g->GameSpeedButtonTouchN(nullptr);
    f.w.frames(1);
    g->GameStopButtonTouch();
    g->PauseCloseButtonTouch();
    f.w.frames(1);
    // The clock is compared as well as the scale, which shows that no game time passes after the
    // buttons were pressed.
    const double frozenAt = f.w->time().time;
    f.w.frames(120);
    EXPECT_EQ(f.w->time().timeScale, 0);
    EXPECT_EQ(f.w->time().time, frozenAt);
}
