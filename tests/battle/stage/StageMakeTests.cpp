// The stage set-up of every kind and the world-boss row heartbeat.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/field/BattleFixture.h"
#include "battle/field/stage/WorldBossRowClient.h"
#include "core/ui/UiBuild.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {


// The sprite path of the battle's background. It is empty when the object or its renderer is
// missing, so a test then fails on the comparison instead of on a null pointer.
std::string Background(BattleFixture& f) {
    GameObject* o = f.find("BackMap");
    auto* r = o ? o->getComponentInChildren<engine::SpriteRenderer>(true) : nullptr;
    return r ? r->spritePath() : "";
}

// A server that answers as the test says.
struct FakeRow : WorldBossRowClient {
    // Without a value it stands for a clock that cannot be read.
    std::optional<std::string> clock = "2026-05-01T10:00:00Z";
    // Counts attempts, including those that got no time.
    int clockReads = 0;
    std::vector<std::string> writes;
    // Replies not yet given. A write stays open until the test calls answer, which lets it choose
    // when and how the server responds.
    std::vector<std::function<void(bool)>> pending;
    std::optional<std::string> ServerTime() override {
        ++clockReads;
        return clock;
    }
    void UpdateLimitTime(const std::string& table, const std::string& row, const std::string& value,
                         std::function<void(bool)> reply) override {
        // Kept as table/row/value, so one string comparison checks all three.
        writes.push_back(table + "/" + row + "/" + value);
        pending.push_back(std::move(reply));
    }
    void answer(bool ok) {
        // The list is moved out first because a reply may start another write, which adds to
        // pending while the loop runs. Such a new reply waits for the next answer.
        auto replies = std::move(pending);
        pending.clear();
        for (auto& r : replies) r(ok);
    }
};

// Runs s seconds at 60 frames each, rounded to the nearest frame: 59.5 becomes 3570.
void Seconds(BattleFixture& f, double s) { f.w.frames(static_cast<int>(s * 60 + 0.5)); }

}  // namespace

TEST(StageMake, EachKindSetsItsTitleLabelWavesMapAndBackground) {
    // In waves and map, -1 marks a value that comes from the stage's table row and is not fixed
    // here.
    struct Case {
        const char* what;
        std::function<void(Singleton&)> kind;
        std::string title, label, background;
        int waves, map;
        bool retryHidden;
    } cases[] = {
        {"normal", [](Singleton& s) { s.BasicStageCheck = true, s.TitleStageSelect = 2, s.StageSelect = 5; },
         "STAGE 2-5", "Stage2_5", "3Ground/TexA2", -1, -1, false},
        {"normal chapter 9 keeps the picture",
         [](Singleton& s) { s.BasicStageCheck = true, s.TitleStageSelect = 9, s.StageSelect = 1; }, "STAGE 9-1",
         "Stage9_1", "3Ground/BackGround", -1, -1, false},
        {"ranking", [](Singleton& s) { s.RankingStageCheck = true; }, "RANK", "Stage_Raning", "3Ground/TexA1", 100,
         1001, false},
        {"competition", [](Singleton& s) { s.FightStageCheck = true, s.TitleStageSelect = 3, s.StageSelect = -2; },
         "BATTLE", "Battle3_2", "3Ground/TexA3", 100, 1003, true},
        {"world boss", [](Singleton& s) { s.WorldBossStageCheck = true, s.SelectWorldBoss_Type = 1, s.SelectWorldBoss_Lv = 4; },
         "BOSS", "Stage_WorldBoss_1_4", "3Ground/TexA1", 1, 1002, true},
        {"damage test", [](Singleton& s) { s.DamageCheckStageCheck = true, s.TitleStageSelect = 1, s.StageSelect = 1; },
         "DamageTest", "Stage1_1", "3Ground/TexA1", 0, 2000, false},
        {"tower", [](Singleton& s) { s.SpecialStageCheck = true, s.M_TowerStageCount = 12; }, "12F", "12F",
         "3Ground/TowerMap", 10, 3001, true},
    };
    for (const Case& c : cases) {
        // A new battle for each case, so that the stage flags set by one kind do not carry over to
        // the next.
        BattleFixture f;
        GameScene* g = f.enter(c.kind);
        ASSERT_NE(g, nullptr) << c.what;
        // The pause panel's buttons come with the pause feature; give it a retry button to hide.
        GameObject* grid = ui::MakeRect(f.find("PauseRoot")->child(0), "ButtonGrid", {0, 0}, {10, 10});
        ui::MakeRect(grid, "Continue", {0, 0}, {10, 10});
        GameObject* retry = ui::MakeRect(grid, "Retry", {0, 0}, {10, 10});
        // Run once the buttons exist, since this is the step that hides Retry for the competition,
        // the world boss and the tower.
        g->StageMake();
        // For a normal stage the scene's own count is used, so what this case checks is that the
        // wave text agrees with it.
        const int waves = c.waves >= 0 ? c.waves : g->WaveNumberAll;
        EXPECT_EQ(f.text("StageText"), c.title) << c.what;
        EXPECT_EQ(g->StageTextStr, c.title) << c.what;
        EXPECT_EQ(g->StageString, c.label) << c.what;
        EXPECT_EQ(Background(f), c.background) << c.what;
        EXPECT_EQ(g->WaveNumberAll, waves) << c.what;
        if (c.map >= 0) {
            EXPECT_EQ(g->StageMapId(), c.map) << c.what;
        }
        EXPECT_EQ(retry->activeSelf(), !c.retryHidden) << c.what;
        // The text counts waves from 1 while WaveNumber, checked below, still is 0.
        EXPECT_EQ(f.text("WaveNumberText"), "WAVE 1/" + std::to_string(waves)) << c.what;
        EXPECT_EQ(f.text("RemainMonsterNumText"), "0") << c.what;
        EXPECT_EQ(g->WaveNumber, 0) << c.what;
        EXPECT_FALSE(g->StageFCheck) << c.what;
    }
}

TEST(StageMake, ANormalStageTakesWavesAndMapFromItsRow) {
    BattleFixture f;
    GameScene* g = f.enterNormal(2, 5);
    const CSVTable rows = CSVReader::Read("StageData");
    // 9 titles of 30 stages each. The exact size matters because the row is picked by position.
    ASSERT_EQ(rows.size(), 270u);
    // Stage 2-5 is at (2 - 1) x 30 + (5 - 1) = 34. The two checks that follow confirm that the
    // table really is in that order.
    const CSVRow& row = rows[34];
    EXPECT_EQ(std::get<int>(row.at("Title")), 2);
    EXPECT_EQ(std::get<int>(row.at("Stage")), 5);
    EXPECT_EQ(g->WaveNumberAll, std::get<int>(row.at("WaveCount")));
    EXPECT_EQ(g->StageMap, std::get<int>(row.at("Map")));
    EXPECT_EQ(static_cast<int>(g->StageDataList.size()), g->WaveNumberAll);
}

TEST(StageMake, ABattleReadsOnlyItsRowYetGetsWhatTheWholeTableGives) {
    const CSVTable rows = CSVReader::Read("StageData");
    struct Case {
        int title, stage;
    } cases[] = {{1, 1}, {1, 30}, {4, 17}, {9, 30}, {10, 1}, {0, 1}};  // the last two are past either end
    // One battle is entered again for each case, so what an earlier stage left behind must not
    // leak into the next one's waves.
    BattleFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.title) + "-" + std::to_string(c.stage));
        GameScene* g = f.enterNormal(c.title, c.stage);
        // A bare scene filled from the whole table serves as the yardstick for the one that read
        // only its row.
        GameScene whole;
        whole.StageMap = g->StageMap;  // a missing row leaves the map as it was
        // 10-1 gives index 270, one past the last row, and 0-1 gives -30. Neither has a row, so
        // both scenes should end up without waves.
        whole.StageDataCode(rows, GameScene::StageDataRowIndex(c.title, c.stage));
        EXPECT_EQ(g->WaveNumberAll, whole.WaveNumberAll);
        EXPECT_EQ(g->StageMap, whole.StageMap);
        // Stops the test on a difference, because the loop indexes both lists by the length of
        // one.
        ASSERT_EQ(g->StageDataList.size(), whole.StageDataList.size());
        for (size_t k = 0; k < whole.StageDataList.size(); ++k) {
            EXPECT_EQ(g->StageDataList[k].Div, whole.StageDataList[k].Div) << "wave " << k + 1;
            EXPECT_EQ(g->StageDataList[k].ID, whole.StageDataList[k].ID) << "wave " << k + 1;
            EXPECT_EQ(g->StageDataList[k].MCount, whole.StageDataList[k].MCount) << "wave " << k + 1;
        }
    }
}

TEST(StageMake, TheTowerFloorPicksItsElementByFloor) {
    struct Case {
        // Five floors in a row, each with a different element.
        int floor;
        const char* element;
    } cases[] = {{10, "나무"}, {11, "불"}, {12, "물"}, {13, "빛"}, {14, "어둠"}};
    BattleFixture f;
    for (const Case& c : cases) {
        GameScene* g = f.enter([&](Singleton& s) { s.SpecialStageCheck = true, s.M_TowerStageCount = c.floor; });
        EXPECT_EQ(g->RankingMonsterElementWave, c.element) << c.floor;
    }
}

TEST(WorldBossHeartbeat, WritesTheServerClockEveryMinuteAndRetriesFailuresAfterFiveSeconds) {
    BattleFixture f;
    f.S().WorldBossTableName = "WorldBoss";
    f.S().BossTableKeyIndate = "row-7";
    f.S().GameSpeed = 4;  // real seconds: the speed must not matter
    GameScene* g = f.enter([](Singleton& s) { s.WorldBossStageCheck = true, s.SelectWorldBoss_Lv = 1; });
    auto row = std::make_shared<FakeRow>();
    // Put in after the battle has started but before the first minute is over, so the first write
    // already goes to the fake. The test keeps its own pointer to read the counts.
    g->WorldBossRow = row;

    // The waits stop half a second before and after each due time, so a frame more or less does
    // not change the result.
    Seconds(f, 59.5);
    EXPECT_TRUE(row->writes.empty());
    Seconds(f, 1);
    ASSERT_EQ(row->writes, std::vector<std::string>{"WorldBoss/row-7/2026-05-01T10:00:00Z"});

    // Twice the retry wait, so a heartbeat that did not wait for the reply would have written
    // again.
    Seconds(f, 10);  // nothing more until the reply is in
    EXPECT_EQ(row->writes.size(), 1u);
    row->answer(false);
    Seconds(f, 4.5);
    EXPECT_EQ(row->writes.size(), 1u);
    Seconds(f, 1);
    EXPECT_EQ(row->writes.size(), 2u);  // 5 s after a failed write
    row->answer(true);
    // Past the 5 s retry wait but short of a minute: a good reply has to bring back the long wait.
    Seconds(f, 59);
    EXPECT_EQ(row->writes.size(), 2u);
    Seconds(f, 1.5);
    EXPECT_EQ(row->writes.size(), 3u);  // 60 s after a good one

    g->StageEndCheck = true;  // the fight is over: the reply starts nothing
    row->answer(true);
    // Longer than two full minutes, so neither the 5 s nor the 60 s wait can still be running
    // unseen.
    Seconds(f, 130);
    EXPECT_EQ(row->writes.size(), 3u);
}

TEST(WorldBossHeartbeat, RetriesWithoutWritingWhileTheServerClockCannotBeRead) {
    BattleFixture f;
    GameScene* g = f.enter([](Singleton& s) { s.WorldBossStageCheck = true, s.SelectWorldBoss_Lv = 1; });
    auto row = std::make_shared<FakeRow>();
    row->clock.reset();  // what the offline stand-in answers: not started
    g->WorldBossRow = row;
    // The first read comes at 60 s, just as a write would, and fails.
    Seconds(f, 60.5);
    EXPECT_EQ(row->clockReads, 1);
    // Now at 70.5 s: the retries at 65 and 70 s add two reads.
    Seconds(f, 10);
    EXPECT_EQ(row->clockReads, 3);  // every 5 s
    EXPECT_TRUE(row->writes.empty());

    row->clock = "2026-05-01T10:05:00Z";  // the server is back
    // The retry at 75 s finds the clock and writes at once, without waiting for a new minute.
    Seconds(f, 5);
    EXPECT_EQ(row->writes.size(), 1u);
}

TEST(WorldBossHeartbeat, AResumeWhileAWriteIsOutLeavesOneHeartbeat) {
    BattleFixture f;
    GameScene* g = f.enter([](Singleton& s) { s.WorldBossStageCheck = true, s.SelectWorldBoss_Lv = 1; });
    auto row = std::make_shared<FakeRow>();
    g->WorldBossRow = row;
    Seconds(f, 60.5);
    ASSERT_EQ(row->writes.size(), 1u);
    // What the resume handler does: stop the held heartbeat, start a fresh one.
    g->stopRoutine(g->WorldBossTimeResetSaveRoutine);
    // The fresh heartbeat counts its own minute from here, while the first write is still
    // unanswered.
    g->WorldBossTimeResetSave();
    row->answer(true);  // the old write's reply must not start a second heartbeat
    // Only the fresh heartbeat's write may be added. If the late reply had revived the old one,
    // there would be three.
    Seconds(f, 61);
    EXPECT_EQ(row->writes.size(), 2u);
    row->answer(true);
    // A second round shows that the remaining heartbeat goes on at its normal pace and is still
    // the only one.
    Seconds(f, 61);
    EXPECT_EQ(row->writes.size(), 3u);
}
