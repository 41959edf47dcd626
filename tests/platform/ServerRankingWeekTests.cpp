// The weekly leaderboard's calendar: the tally hour that refuses scores, and the pay-out of a
// finished week, one ranking post per ranked player, once, also across a restart.

#include <filesystem>
#include <map>

#include "platform/ServerFixture.h"
#include "support/TestWorld.h"

namespace platform_test {
namespace {

using nlohmann::json;

constexpr int64_t kHourMs = 3'600'000;
constexpr int64_t kWeekMs = 7 * 24 * kHourMs;
// Monday 2024-05-06 00:00 UTC.
constexpr int64_t kMonday = 1'714'953'600'000;

// Runs the service on a database file, so a test can close it, move the clock and open it again on
// the same data. SetUp builds that service itself and does not call the base SetUp.
struct RankingWeekTest : ServerFixture {
    std::string dir = testing_support::makeTempDir("ranking-week");
    // Read only inside reopen(), so a new value has no effect until the next call to it.
    int zoneMinutes = 0;

    void SetUp() override {
        // Monday noon lies outside the tally hour of 04:00 to 05:00, so the scores that ranked()
        // sends are accepted. The clock is set before the service opens on it.
        clock.set(kMonday + 12 * kHourMs);
        reopen();
        ASSERT_TRUE(service->adminCreateBoard("weekly", "RankingTable", "RankingScoreKey", {"Data"}).success);
    }
    void TearDown() override {
        // The fixture lets go of the service before its directory is deleted. The error_code
        // overload keeps a failed removal from throwing out of TearDown.
        service.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A new service on the same database file, as after a restart.
    void reopen() {
        // Drops the fixture's hold on the old service before the same file is opened again.
        // Clients made earlier were built for that old service, so tests create new ones after a
        // reopen.
        service.reset();
        ServiceConfig config;
        config.databasePath = dir + "/game-server.db";
        config.clock = clock.clock();
        config.identityKey = key;
        config.passwordCost = PasswordCost::Minimum;
        config.leaderboardUtcOffsetMinutes = zoneMinutes;
        std::string error;
        service = Service::open(config, &error);
        ASSERT_TRUE(service) << error;
    }
    // Inserts the row and then submits the same score, since it is the submission that puts the
    // stored score on the board. The row key goes into rows for submit(). The check is an EXPECT
    // because ASSERT needs a function returning void.
    std::unique_ptr<Client> ranked(const std::string& id, int64_t score) {
        auto p = player(id);
        std::string row = p->insert("RankingTable", {{"RankingScoreKey", score}}).json["inDate"];
        rows[id] = row;
        Reply r = p->updateUserScore("weekly", "RankingTable", row, {{"RankingScoreKey", score}});
        EXPECT_TRUE(r.success) << id << ": " << r.statusCode << " " << r.message;
        return p;
    }
    // The client is passed apart from the id, so a client created after a restart can submit to
    // the row that ranked() made earlier. An id that never went through ranked() would yield an
    // empty key.
    Reply submit(Client& p, const std::string& id, int64_t score) {
        return p.updateUserScore("weekly", "RankingTable", rows[id], {{"RankingScoreKey", score}});
    }
    // Gives the first item's count of each ranking post, in list order: {500} is one post of 500
    // and {} is none. Comparing the whole vector therefore also catches a second pay-out.
    std::vector<int64_t> paid(Client& p) {
        std::vector<int64_t> out;
        const Reply posts = p.postList(2, 10);
        for (const auto& post : posts.json["postList"]) out.push_back(post["items"][0]["itemCount"]);
        return out;
    }
    std::map<std::string, std::string> rows;
};

TEST_F(RankingWeekTest, ScoresAreRefusedDuringTheTallyHourInTheServicesZone) {
    struct Case {
        int zone;
        int64_t at;
        const char* status;
    };
    // The first four cases pin the hour as half-open: 04:00:00.000 is refused and 05:00:00.000 is
    // accepted, with one millisecond tested on the other side of each. The last case is Monday
    // 13:30 in the zone nine hours east, so the same UTC hour is open there.
    const Case cases[] = {
        {0, kMonday + 4 * kHourMs - 1, "200"},
        {0, kMonday + 4 * kHourMs, "428"},
        {0, kMonday + 5 * kHourMs - 1, "428"},
        {0, kMonday + 5 * kHourMs, "200"},
        {0, kMonday + kWeekMs + 4 * kHourMs + 1, "428"},
        // Nine hours east: Monday 04:30 there is Sunday 19:30 UTC.
        {540, kMonday - 24 * kHourMs + 19 * kHourMs + 30 * 60'000, "428"},
        {540, kMonday + 4 * kHourMs + 30 * 60'000, "200"},
    };
    auto p = ranked("p", 10);
    for (const Case& c : cases) {
        // Zone and clock are set before reopen(), because the zone reaches the service only
        // through its configuration. The clock also jumps backwards between cases.
        zoneMinutes = c.zone;
        clock.set(c.at);
        reopen();
        Client again(service);
        ASSERT_TRUE(again.initialize().success);
        ASSERT_TRUE(again.customSignIn("p", "p").success);
        // The first accepted case raises the row from 10 to 20. Later cases send an equal score,
        // which is still accepted for ranking, so the status depends on the time alone.
        Reply r = again.updateUserScore("weekly", "RankingTable", rows["p"], {{"RankingScoreKey", 20}});
        EXPECT_EQ(r.statusCode, c.status) << "zone " << c.zone << " at " << formatUtc(c.at);
    }
}

TEST_F(RankingWeekTest, AFinishedWeekPaysEachRankedPlayerOnePostByTheRangesEndToEnd) {
    // Overlapping and out-of-order ranges: the page lays them end to end from rank 1, and so
    // does the pay-out (1 place, then 2, then 3).
    ASSERT_TRUE(service->adminAddRewardRange("weekly", 1, 1, "Gem", 500).success);
    ASSERT_TRUE(service->adminAddRewardRange("weekly", 1, 2, "Gem", 300).success);
    ASSERT_TRUE(service->adminAddRewardRange("weekly", 7, 9, "Gem", 100).success);
    std::vector<std::unique_ptr<Client>> players;
    // Falling scores from 1000 to 994 avoid ties and put player i at rank i + 1.
    for (int i = 0; i < 7; ++i) players.push_back(ranked("p" + std::to_string(i), 1000 - i));
    auto zero = ranked("zero", 0);

    // Moves to the next Monday at noon, after that week's tally hour, so the week is finished when
    // the boards are settled.
    clock.advance(kWeekMs);
    ASSERT_TRUE(service->adminSettleBoards().success);
    // The lengths 1, 2 and 3 cover ranks 1, 2 to 3 and 4 to 6. Six places are paid in all, so rank
    // 7 gets nothing although one range was entered as 7 to 9.
    const std::vector<std::vector<int64_t>> expected = {{500}, {300}, {300}, {100}, {100}, {100}, {}};
    for (size_t i = 0; i < players.size(); ++i) EXPECT_EQ(paid(*players[i]), expected[i]) << "rank " << i + 1;
    EXPECT_TRUE(paid(*zero).empty()) << "a score of 0 is not ranked";
    EXPECT_EQ(players[0]->postList(2, 10).json["postList"][0]["content"], "Rank 1");

    ASSERT_TRUE(service->adminSettleBoards().success);
    EXPECT_EQ(paid(*players[0]), std::vector<int64_t>{500}) << "a week is paid once";
}

TEST_F(RankingWeekTest, AWeekThatEndedWhileTheServiceWasStoppedIsPaidOnceAfterTheRestart) {
    ASSERT_TRUE(service->adminAddRewardRange("weekly", 1, 3, "Gem", 300).success);
    auto a = ranked("a", 900);
    const std::string session = "a";
    // The service goes away before the clock moves, so no running service sees the week end. The
    // new one opens on Monday at 14:00.
    service.reset();
    clock.advance(kWeekMs + 2 * kHourMs);  // the tally is over too
    reopen();
    Client back(service);
    ASSERT_TRUE(back.initialize().success);
    ASSERT_TRUE(back.customSignIn(session, session).success);
    // The test makes no settle call, so the pay-out has to come from the restarted service itself.
    EXPECT_EQ(paid(back), std::vector<int64_t>{300});
    // Another restart at the same time must not pay again, which needs the pay-out to be
    // remembered in the database file and not just in memory.
    reopen();
    Client again(service);
    ASSERT_TRUE(again.initialize().success);
    ASSERT_TRUE(again.customSignIn(session, session).success);
    EXPECT_EQ(paid(again), std::vector<int64_t>{300});
    EXPECT_EQ(submit(again, "a", 1000).statusCode, "200") << "the new week takes scores";
    EXPECT_EQ(again.myRank("weekly").json["rows"][0]["score"], "1000");
}

TEST_F(RankingWeekTest, TheSettingsRangesAreGivenOnlyToABoardWithoutRanges) {
    const std::vector<RewardRangeSeed> settings = {{1, 1, "Gem", 1000}, {2, 3, "Gem", 700}};
    ASSERT_EQ(service->adminSeedRewardRanges("weekly", settings).statusCode, "201");
    // 201 means the ranges were written and 200 that existing ones were kept. The two ranges read
    // below are still those of the first call.
    EXPECT_EQ(service->adminSeedRewardRanges("weekly", {{1, 100, "Gem", 1}}).statusCode, "200") << "kept as it is";
    auto p = player("p");
    const Reply ranges = p->rewardRanges("weekly");
    ASSERT_EQ(ranges.json["rows"].size(), 2u);
    EXPECT_EQ(ranges.json["rows"][1]["rewardItemCount"], "700");

    ASSERT_TRUE(service->adminCreateBoard("other", "RankingTable_World", "RankingScoreKey", {}).success);
    // A range that ends before it starts and a reward count of 0 are both refused. The board has
    // no ranges yet, so the kept-as-is answer cannot hide these checks.
    EXPECT_EQ(service->adminSeedRewardRanges("other", {{3, 2, "Gem", 1}}).statusCode, "400");
    EXPECT_EQ(service->adminSeedRewardRanges("other", {{1, 1, "Gem", 0}}).statusCode, "400");
    EXPECT_EQ(service->adminSeedRewardRanges("none", settings).statusCode, "404");
    EXPECT_TRUE(p->rewardRanges("other").json["rows"].empty()) << "a refused seed writes nothing";
}

}  // namespace
}  // namespace platform_test
