// The stage end's server records against the embedded service, with a second player on the same
// database: the competition takeover, the ranking row and leaderboard, the world-boss damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "battle/field/BattleFixture.h"
#include "battle/results/records/WorldBossCellView.h"
#include "core/server/GameServer.h"
#include "engine/ui/Slider.h"
#include "platform/server/Client.h"
#include "platform/server/Service.h"
#include "support/RunGame.h"
#include "support/TimeRewardsRow.h"

using nlohmann::json;
using platform::server::Client;
using platform::server::CompareOp;
using platform::server::Service;
using testing_support::FreshTimeRewardsRow;

namespace {

// The player "a" signed in on the world's server, and "b" on a second connection to its file.
struct RecordsFixture : BattleFixture {
    // Declared before the client built on it: members are destroyed in reverse order, so this
    // reference outlives b.
    std::shared_ptr<Service> other;
    std::unique_ptr<Client> b;

    RecordsFixture() {
        // A Wednesday noon: never inside the leaderboard's weekly tally, whenever the test runs.
        int64_t wednesday = 0;
        platform::server::parseUtc("2024-05-08T12:00:00.000Z", wednesday);
        // Zeroed first so that nowMs() gives the unshifted time and the next line sets the exact
        // gap. With an earlier offset of one hour still in force, the gap would come out an hour
        // short.
        w->device().setClockOffsetMs(0);
        w->device().setClockOffsetMs(wednesday - w->device().nowMs());
        Client& c = a();
        EXPECT_TRUE(c.initialize().success);
        EXPECT_TRUE(c.customSignUp("a", "a-long-enough-password").success);
        EXPECT_TRUE(c.createNickname("Na").success);
        platform::server::ServiceConfig config;
        // Both services must open the same file, otherwise neither player would see the other's
        // records.
        config.databasePath = w->service<GameServer>().databasePath().string();
        config.passwordCost = platform::server::PasswordCost::Minimum;
        other = Service::open(config);
        b = std::make_unique<Client>(other);
        EXPECT_TRUE(b->initialize().success);
        EXPECT_TRUE(b->customSignUp("b", "b").success);
        EXPECT_TRUE(b->createNickname("Nb").success);
        S().NickNameStr = "Na";
    }
    Client& a() { return w->service<GameServer>().client(); }
    // Read through b's connection, so it shows what reached the database and not what the first
    // player's game holds in memory.
    json Stage(int n) { return b->getRows("FightStage", {{"Battle", CompareOp::Eq, n}}, 1).flatRows()[0]; }
    // Takes the client because getMyRows answers for the account signed in on it. Null means that
    // player has no idle row.
    static json Idle(Client& c) {
        json rows = c.getMyRows("TimeRewards").flatRows();
        return rows.empty() ? json() : rows[0];
    }
    // Ends a competition battle of stage (t, k) with `score`, and lets the replies arrive.
    void EndCompetition(int t, int k, long long score) {
        // The kth stage of a title is selected as -k. The table's number n is (t - 1) * 3 + k, so
        // stage 2-1 is 4 and 3-3 is 9; n is also the suffix of the row's Score, WinTime and
        // LoseTime fields.
        GameScene* g = enter(StageKind::Fight, [&](Singleton& s) {
            s.TitleStageSelect = t;
            s.StageSelect = -k;
            s.FightStageTableStr = "FightStage";
        });
        ASSERT_NE(g, nullptr);
        g->AllScore = score;
        g->FightClearTimeRewardGet();
        // The replies are handled during frames, so the records can be checked only after these
        // have run.
        w.frames(4);
    }
};

bool IsServerTime(const json& v) {
    // The string test has to come first, since get<std::string>() throws on null or a number; such
    // a value simply gives false here.
    int64_t ms = 0;
    return v.is_string() && platform::server::parseUtc(v.get<std::string>(), ms);
}

}  // namespace

TEST(StageEndCompetition, TakeoverCasesOnTwoClients) {
    RecordsFixture f;
    // Both players need an idle row beforehand: the takeover is not written for a player without
    // one, as the next test shows.
    ASSERT_TRUE(f.a().insert("TimeRewards", FreshTimeRewardsRow()).success);
    ASSERT_TRUE(f.b->insert("TimeRewards", FreshTimeRewardsRow()).success);
    const std::string bKey = f.Idle(*f.b)["inDate"];

    // Never taken (stage 1-2, n = 2): the stage and the own row only.
    f.EndCompetition(1, 2, 100);
    EXPECT_EQ(f.Stage(2)["TopUser_inDate"], f.a().userInDate());
    EXPECT_EQ(f.Stage(2)["TopUser"], "Na");
    EXPECT_EQ(f.Idle(f.a())["Score2"], 100);
    EXPECT_TRUE(IsServerTime(f.Idle(f.a())["WinTime2"]));
    EXPECT_EQ(f.Idle(*f.b)["LoseTime2"], "");
    // The copies kept in the singleton count from 0, so stage n = 2 is at index 1.
    EXPECT_EQ(f.S().BattleStageSaveData_AllScore[1], 100);
    EXPECT_TRUE(IsServerTime(json(f.S().BattleStageSaveData_servertime[1])));

    // The holder beats their own score: "WinTime2" stays, "LoseTime2" empties.
    const json won = f.Idle(f.a())["WinTime2"];
    // A text is planted because the field may be empty already, and then a cleared field would
    // look the same as an untouched one.
    ASSERT_TRUE(f.a().update("TimeRewards", f.Idle(f.a())["inDate"], {{"LoseTime2", "stale"}}).success);
    f.EndCompetition(1, 2, 150);
    EXPECT_EQ(f.Stage(2)["TopScore"], 150);
    EXPECT_EQ(f.Idle(f.a())["WinTime2"], won);
    EXPECT_EQ(f.Idle(f.a())["LoseTime2"], "");

    // A tie with another holder (stage 2-1, n = 4): the stage stays, the own best rises.
    ASSERT_TRUE(f.b->competitionTakeover("FightStage", 4, 300).success);
    f.EndCompetition(2, 1, 300);
    EXPECT_EQ(f.Stage(4)["TopUser_inDate"], f.b->userInDate());
    EXPECT_EQ(f.Idle(f.a())["Score4"], 300);
    // A tie is no win: the score is booked, but neither player's win or loss time moves.
    EXPECT_EQ(f.Idle(f.a())["WinTime4"], "");
    EXPECT_EQ(f.Idle(*f.b)["LoseTime4"], "");
    f.EndCompetition(2, 1, 200);
    EXPECT_EQ(f.Idle(f.a())["Score4"], 300) << "a lower score leaves the own best";

    // Taken from the other player: their loss time is the new holder's win time.
    f.EndCompetition(2, 1, 301);
    // One point over b's 300 is enough, where the tie at 300 was not.
    EXPECT_EQ(f.Stage(4)["TopUser_inDate"], f.a().userInDate());
    EXPECT_TRUE(IsServerTime(f.Idle(*f.b)["LoseTime4"]));
    EXPECT_EQ(f.Idle(*f.b)["LoseTime4"], f.Idle(f.a())["WinTime4"]);
    EXPECT_EQ(f.S().BattleStageSaveData_AllScore[3], 301);

    // The clock cannot be read (stage 3-3, n = 9): no takeover, no empty times, the own best rises.
    GameScene* g = f.enter(StageKind::Fight, [](Singleton& s) {
        s.TitleStageSelect = 3;
        s.StageSelect = -3;
        s.FightStageTableStr = "FightStage";
    });
    // Written out instead of using EndCompetition, because the failure has to be armed between
    // this call and the frames that handle its reply.
    g->AllScore = 77;
    g->FightClearTimeRewardGet();  // its own-row read is answered already
    f.w->service<GameServer>().failNextCalls(1);  // the clock read in the reply
    f.w.frames(4);
    EXPECT_EQ(f.Stage(9)["Check"], false);
    EXPECT_EQ(f.Idle(f.a())["Score9"], 77);
    EXPECT_EQ(f.Idle(f.a())["WinTime9"], "");
    EXPECT_EQ(f.S().BattleStageSaveData_servertime[8], "");
}

TEST(StageEndCompetition, WithoutAnIdleRowNothingIsWritten) {
    RecordsFixture f;
    // The stage is free and 500 would take it, as 100 took a free stage in the test before. The
    // lack of an idle row is what stops it, and the stage end does not create one.
    f.EndCompetition(1, 1, 500);
    EXPECT_EQ(f.Stage(1)["Check"], false);
    EXPECT_TRUE(f.Idle(f.a()).is_null());
}

TEST(StageEndRanking, RowLeaderboardAndDeck) {
    RecordsFixture f;
    Singleton& s = f.S();
    // Equip number 1 picks the second saved deck. Hero 5 stands at index 2 of it, so its level 4
    // and its options come back at index 2 of the snapshot's lists. In the same way artifact 4 is
    // at index 2 of artifact deck 0, and its level 3 is read there.
    s.HeroEquipNum = 1;
    s.HeroSelectNumber[1] = {0, 3, 5, 7, 9, 11, 13, 15, 17};
    s.HeroData_Save[5].Level = 4;
    s.HeroData_Save[5].OptionID[2] = 6;
    s.HeroData_Save[5].OptionValue[2] = 1.1f;
    s.ArtifactEquipNum = 0;
    s.ArtifactSelectNumber[0] = {0, 2, 4, 6, 8};
    s.ArtifactData_Save_Level[4] = 3;
    // Enters a new battle for each score, so nothing but the database carries over from one end to
    // the next.
    auto end = [&](long long score) {
        GameScene* g = f.enter(StageKind::Ranking);
        ASSERT_NE(g, nullptr);
        g->WaveNumber = 12;
        g->AllScore = score;
        g->RankingScoreMake();
        f.w.frames(4);
    };
    const std::string table = s.RankingDataTableName, board = s.RankingUUID;
    auto row = [&] { return f.a().getMyRows(table).flatRows(); };
    auto ranked = [&] { return f.a().myRank(board); };

    // No row yet: inserted, the leaderboard not told.
    end(2'500'000'000LL);
    ASSERT_EQ(row().size(), 1u);
    EXPECT_EQ(row()[0]["RankingScoreKey"], 2'500'000'000LL);
    EXPECT_EQ(ranked().statusCode, "404");
    const json deck = row()[0]["Data"][0];
    EXPECT_EQ(deck["Wave"], 12);
    EXPECT_EQ(deck["HeroID"], json({0, 3, 5, 7, 9, 11, 13, 15, 17}));
    EXPECT_EQ(deck["HeroLevel"][2], 4);
    EXPECT_EQ(deck["HeroOptionID"][2], json({0, 0, 6, 0, 0, 0}));
    // 1.1f widened to double is not equal to 1.1, so this holds only when the option is stored by
    // its short decimal value.
    EXPECT_EQ(deck["HeroOptionValue"][2][2], 1.1);
    EXPECT_EQ(deck["HeroOptionValue"].size(), 9u);
    EXPECT_EQ(deck["ArtifactID"], json({0, 2, 4, 6, 8}));
    EXPECT_EQ(deck["ArtifactLevel"][2], 3);

    // Equal (and lower): nothing changes; higher, past 2^31: the row and the leaderboard.
    end(2'500'000'000LL);
    end(7);
    EXPECT_EQ(ranked().statusCode, "404");
    end(2'500'000'001LL);
    EXPECT_EQ(row()[0]["RankingScoreKey"], 2'500'000'001LL);
    ASSERT_TRUE(ranked().success);
    // The leaderboard answers with the score as text, while the row holds a number.
    EXPECT_EQ(ranked().json["rows"][0]["score"], "2500000001");

    // Other kinds send nothing.
    GameScene* g = f.enter(StageKind::Basic);
    // Far above the stored best, so only the kind of stage can keep it from being written.
    g->AllScore = 9'000'000'000LL;
    g->RankingScoreMake();
    f.w.frames(2);
    EXPECT_EQ(row()[0]["RankingScoreKey"], 2'500'000'001LL);
}

TEST(StageEndRanking, SnapshotKeepsItsFieldOrder) {
    GameScene::RankingSaveData d;
    std::string text = d.ToJson().dump();
    std::vector<size_t> at;
    for (const char* k : {"\"Wave\"", "\"HeroLevel\"", "\"HeroID\"", "\"HeroOptionID\"", "\"HeroOptionValue\"",
                          "\"ArtifactLevel\"", "\"ArtifactID\""})
        at.push_back(text.find(k));
    // A key that is missing gives npos, the largest size_t. It would pass the sorted check only if
    // each later position were npos too, so testing the last one covers them all.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()) && at.back() != std::string::npos) << text;
}

TEST(StageEndWorldBoss, HitPointTexts) {
    // Shares are printed to one decimal without a trailing zero: 575 of 1000 is -57.5%, and 4 of
    // 10000 is 0.04% and prints -0%. The bar keeps the unrounded share, so with 1 hit point of ten
    // million it is all but empty while the text still says 0.1%.
    struct Case {
        long long hp, max, damage;
        float bar;
        const char *text, *damageText;
    } cases[] = {
        {-500, 1000, 1500, 0, "0%", "-100%"},                  // below 0: empty bar, the share capped
        {9996, 10000, 4, 0.9996f, "99%", "-0%"},               // 99.96 % rounds to 100 but was hit
        {1, 10'000'000, 2'000'000, 1e-7f, "0.1%", "-20%"},     // still standing
        {425, 1000, 575, 0.425f, "42.5%", "-57.5%"},
        {1000, 1000, 0, 1, "100%", "-0%"},
    };
    for (const Case& c : cases) {
        WorldBossHpView v = WorldBossHpViewCal(c.hp, c.max, c.damage);
        EXPECT_FLOAT_EQ(v.bar, c.bar) << c.hp;
        EXPECT_EQ(v.text, c.text) << c.hp;
        EXPECT_EQ(v.damageText, c.damageText) << c.hp;
    }
    // The bar before the hit adds the damage back: 425 + 575 of 1000 is a full bar.
    EXPECT_FLOAT_EQ(WorldBossHpViewCal(425, 1000, 575).barBefore, 1.0f);
}

TEST(StageEndWorldBoss, DamageGoesToTheBossAndTheCellShowsIt) {
    RecordsFixture f;
    // The finder's name on a new boss is the one its account signs in with.
    ASSERT_TRUE(f.b->updateNickname("<b>Nb</b>").success);
    // Inserted by the other player, so the boss that takes the damage was found by someone else
    // and the cell has a foreign name to show.
    const std::string boss = f.b->insert("WorldBoss", {{"BossNumber", 1}, {"BossLv", 3}, {"MaxHP", 10'000'000},
                                                       {"HP", 10'000'000}, {"FindUserName", "<b>Nb</b>"},
                                                       {"AllUser", 0}, {"ConnectUser", 0}})
                                     .json["inDate"];
    auto fight = [&](long long damage, bool fail) {
        GameScene* g = f.enter(StageKind::WorldBoss, [&](Singleton& s) {
            s.SelectWorldBoss_Type = 1;
            s.SelectWorldBoss_Lv = 3;
            s.WorldBossTableName = "WorldBoss";
            s.BossTableKeyIndate = boss;
        });
        g->AllScore = damage;
        // Armed after the battle is entered, so the single failure falls on the chain that starts
        // in the next line.
        if (fail) f.w->service<GameServer>().failNextCalls(1);
        g->WorldBossDamageAdd(f.find("StageEndRoot/StageEndPanel/BossEndRoot/WorldBossCell"));
        // Checked before a frame runs: the overlay has to be up as soon as the call returns, while
        // the replies are still to come.
        EXPECT_TRUE(g->Canvas_Loading->child(0)->activeSelf()) << "the overlay shows while the chain runs";
        f.w.frames(3);
        EXPECT_FALSE(g->Canvas_Loading->child(0)->activeSelf()) << "every end hides it";
    };
    // Leaves 1 of 10,000,000 hit points. The damage share of 99.99999% rounds to 100, while the
    // rest is held at 0.1% because the boss still stands.
    fight(9'999'999, false);
    const std::string cell = "StageEndRoot/StageEndPanel/BossEndRoot/WorldBossCell/";
    EXPECT_EQ(f.text(cell + "HPSlider/NText"), "0.1%");
    EXPECT_EQ(f.text(cell + "HPSlider/NText2"), "-100%");
    EXPECT_EQ(f.text(cell + "MonsterCell/LevelText"), "Lv3");
    EXPECT_EQ(f.find(cell + "MonsterCell/MonsterImage/#0")->getComponent<engine::Image>()->spritePath(),
              "2Monster/Image_2d/WorldBossMonsterImage1");
    engine::Text* name = f.find(cell + "NameText")->getComponent<engine::Text>();
    // With rich text off, the tags in the name stay visible as plain characters, which the next
    // check relies on.
    EXPECT_FALSE(name->richText) << "a nickname is never markup";
    EXPECT_NE(name->text().find("<b>Nb</b>"), std::string::npos) << name->text();
    EXPECT_NEAR(f.find(cell + "HPSlider")->getComponent<engine::Slider>()->value(), 1e-7f, 1e-9f);
    json row = f.b->getRow("WorldBoss", boss).flatRows()[0];
    EXPECT_EQ(row["HP"], 1);
    EXPECT_EQ(row["UDam1"]["0"]["OwnerIndate"], f.a().userInDate());
    EXPECT_EQ(row["UDam1"]["0"]["아이디"], "Na");

    // A failed write ends the chain with nothing booked and the cell as it was.
    fight(5, true);
    EXPECT_EQ(f.b->getRow("WorldBoss", boss).flatRows()[0]["HP"], 1);
    // This battle was entered anew, so an untouched cell reads empty and not the 0.1% of the first
    // fight.
    EXPECT_EQ(f.text(cell + "HPSlider/NText"), "");
}

namespace {

// Runs game-admin on the user folder's database and gives its JSON answer.
json AdminRows(const std::string& userDir, const std::string& table) {
    const std::filesystem::path admin = std::filesystem::path(GAME_APP_BIN).parent_path() / "admin" / "game-admin";
    const std::string out = userDir + "/admin-rows.json";
    // Taking GAME_SERVER_DB out of the environment keeps an inherited setting from pointing the
    // tool at another database than the one in the user folder.
    const std::string cmd = "env -u GAME_SERVER_DB '" + admin.string() + "' --user-dir '" + userDir + "' list-rows " +
                            table + " > '" + out + "'";
    // A failed command gives null, on which contains("rows") is false, so the caller passes over
    // that table.
    if (std::system(cmd.c_str()) != 0) return json();
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    // With exceptions off, unreadable text gives a discarded value instead of throwing; the
    // caller's contains("rows") is false for it as well.
    return json::parse(text.str(), nullptr, false);
}

// The first dump line of `name` in the driver's output, parsed.
json Dumped(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // The output may mix other text with the dumps. A line that is not JSON parses to a
        // discarded value, and the object test must come before value(), which throws on anything
        // else.
        json node = json::parse(line, nullptr, false);
        if (node.is_object() && node.value("name", "") == name) return node;
    }
    return json();
}

}  // namespace

TEST(StageEndRankingDriver, AGuestsRankingRunIsStoredAndAScorelessRunLeavesIt) {
    const std::string dir = testing_support::makeTempDir("ranking-run");
    // The opening that both runs share. Each deck has hero 6 in places 1 to 8, so HeroID[1] in the
    // stored snapshot is 6 whichever deck is equipped.
    const std::string start =
        "signin guest\n"
        "set TutorialCountKey 3\n"
        "set HeroSelectNumber [[0,6,6,6,6,6,6,6,6],[0,6,6,6,6,6,6,6,6],[0,6,6,6,6,6,6,6,6]]\n"
        "battle ranking\n";
    // The dump comes after the game-over check, so the score it shows is the final one.
    const std::string play =
        "tap WaveStartButton\n"
        "seconds 900\n"
        "expect GameOverBack active == true\n"
        "dump ScoreNumberText\n";
    // Only the first run buys and places heroes; without them the score stays 0, which gives the
    // second run its lower result.
    const std::string heroes =
        "tap RandomHeroBuyButton\n"
        "tap HeroSelectBack/#0\n"
        "drag CharacterBackGround/#57 CharacterBackGround/#24\n"
        "tap RandomHeroBuyButton\n"
        "tap HeroSelectBack/#0\n"
        "drag CharacterBackGround/#57 CharacterBackGround/#25\n";
    // Rows of both ranking tables are put together, so a count of 1 means the run was stored in
    // one of them and not in both.
    auto stored = [&] {
        json rows = json::array();
        for (const char* table : {"RankingTable", "RankingTable_World"}) {
            json r = AdminRows(dir, table);
            if (r.contains("rows")) rows.insert(rows.end(), r["rows"].begin(), r["rows"].end());
        }
        return rows;
    };

    // The heroes go between the two parts, since the first step of play starts the waves.
    ASSERT_EQ(testing_support::runGameScriptIn(dir, start + heroes + play, false, dir + "/first.txt"), 0);
    std::string shown = Dumped(dir + "/first.txt", "ScoreNumberText").value("text", "");
    // The screen groups the digits with commas and the stored number has none: 1,234 has to become
    // 1234 before the two can be compared.
    shown.erase(std::remove(shown.begin(), shown.end(), ','), shown.end());
    ASSERT_FALSE(shown.empty());
    // A first score of 0 would make the second run a tie and prove nothing about lower scores.
    ASSERT_NE(shown, "0") << "the heroes scored";
    json rows = stored();
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["RankingScoreKey"].dump(), shown);
    EXPECT_EQ(rows[0]["Data"][0]["HeroID"][1], 6);

    // Run in the same folder, so it meets the first run's database; a row count that stays at 1
    // shows the guest is still the same player.
    ASSERT_EQ(testing_support::runGameScriptIn(dir, start + play, false, dir + "/second.txt"), 0);
    EXPECT_EQ(Dumped(dir + "/second.txt", "ScoreNumberText").value("text", ""), "0");
    rows = stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["RankingScoreKey"].dump(), shown) << "a lower score leaves the best";
    // A failed ASSERT returns before this line, so the folder and its output files stay behind for
    // a look.
    std::filesystem::remove_all(dir);
}
