/*
 * Exercises the weekly ranking board, the mailbox, the version setting and the log, with admin
 * calls on the service preparing what player clients then read. SetUp creates a board over a score
 * column of RankingTable with two reward ranges, and ranked() stores a player's row before sending
 * its score. Time moves only through clock.advance, which settles ties, closes the week and
 * expires posts. Rewards of a finished week are read from post type 2, while mail posted by the
 * admin uses type 0.
 */
#include "platform/ServerFixture.h"

namespace platform_test {
namespace {

using nlohmann::json;

// 7 × 86,400,000 = 604,800,000 ms. A step this long lands in the following week whatever day it
// starts from.
constexpr int64_t kWeekMs = 7LL * 86'400'000;

struct ServerLeaderboardMailTest : ServerFixture {
    void SetUp() override {
        // The base version opens the service, so it has to run before the admin calls below.
        ServerFixture::SetUp();
        ASSERT_TRUE(service->adminCreateBoard("weekly", "RankingTable", "RankingScoreKey", {"Data"}).success);
        ASSERT_TRUE(service->adminAddRewardRange("weekly", 1, 1, "Gem", 500).success);
        ASSERT_TRUE(service->adminAddRewardRange("weekly", 2, 3, "Gem", 300).success);
    }
    // A player with a ranking row holding `score` and its snapshot, sent to the board.
    std::unique_ptr<Client> ranked(const std::string& id, int64_t score, int wave) {
        auto p = player(id);
        p->createNickname("N" + id);
        // Data is the board's extra column. It is stored with the row and comes back in ranking
        // replies, where the tests use Wave to tell the players apart.
        json cols{{"RankingScoreKey", score}, {"Data", json::array({{{"Wave", wave}}})}};
        // The row goes in first because the score update addresses it by its key.
        std::string row = p->insert("RankingTable", cols).json["inDate"];
        Reply r = p->updateUserScore("weekly", "RankingTable", row, {{"RankingScoreKey", score}});
        EXPECT_TRUE(r.success) << r.message;
        return p;
    }
};

TEST_F(ServerLeaderboardMailTest, TopListOwnRankAndRewardRanges) {
    // This score is too large for 32 bits, so a narrowed value anywhere on the way would change
    // the result.
    auto a = ranked("a", 5'000'000'000LL, 31);
    auto b = ranked("b", 700, 12);
    clock.advance(1000);
    auto c = ranked("c", 700, 11);  // same score later: ranked after b

    Reply top = a->topRanks("weekly");
    ASSERT_TRUE(top.success);
    ASSERT_EQ(top.json["rows"].size(), 3u);
    // Scores and ranks come back as decimal text, while the numbers inside Data stay numbers.
    EXPECT_EQ(top.json["rows"][0]["score"], "5000000000");
    EXPECT_EQ(top.json["rows"][0]["rank"], "1");
    EXPECT_EQ(top.json["rows"][0]["nickname"], "Na");
    EXPECT_EQ(top.json["rows"][0]["Data"][0]["Wave"], 31);
    EXPECT_EQ(top.json["rows"][1]["nickname"], "Nb");
    EXPECT_EQ(top.json["rows"][2]["nickname"], "Nc");

    Reply mine = c->myRank("weekly");
    ASSERT_TRUE(mine.success);
    EXPECT_EQ(mine.json["rows"][0]["rank"], "3");
    EXPECT_EQ(mine.json["rows"][0]["Data"][0]["Wave"], 11);

    Reply ranges = c->rewardRanges("weekly");
    ASSERT_EQ(ranges.json["rows"].size(), 2u);
    EXPECT_EQ(ranges.json["rows"][1], json({{"startRank", "2"}, {"endRank", "3"}, {"rewardItem", "Gem"}, {"rewardItemCount", "300"}}));

    // The raw reply wraps a value in a type tag, so the key sits under "S"; flatRows() gives it
    // without the tag.
    std::string others = a->getMyRows("RankingTable").json["rows"][0]["inDate"]["S"];
    EXPECT_EQ(b->updateUserScore("weekly", "RankingTable", others, {{"RankingScoreKey", 1}}).statusCode, "403");
    // Another player's row gave 403 above; with an unknown board the same row gives 404, so the
    // board is looked up first.
    EXPECT_EQ(b->updateUserScore("nope", "RankingTable", others, {{"RankingScoreKey", 1}}).statusCode, "404");
}

TEST_F(ServerLeaderboardMailTest, AFinishedWeekPaysRankingMailOnceAndStartsEmpty) {
    auto a = ranked("a", 900, 1);
    auto b = ranked("b", 800, 1);
    EXPECT_TRUE(a->postList(2, 10).json["postList"].empty());
    clock.advance(kWeekMs);

    // No admin call has settled the board yet: passing the end of the week is enough for players'
    // own calls to see the new one.
    EXPECT_EQ(a->myRank("weekly").statusCode, "404") << "the new week has no score yet";
    EXPECT_TRUE(a->topRanks("weekly").json["rows"].empty());
    Reply posts = a->postList(2, 10);
    ASSERT_EQ(posts.json["postList"].size(), 1u);
    EXPECT_EQ(posts.json["postList"][0]["items"][0]["itemCount"], 500);
    // b finished second, which falls in the range from 2 to 3 and pays 300.
    EXPECT_EQ(b->postList(2, 10).json["postList"][0]["items"][0]["itemCount"], 300);
    // Settling again by hand must find the finished week already paid.
    ASSERT_TRUE(service->adminSettleBoards().success);
    EXPECT_EQ(a->postList(2, 10).json["postList"].size(), 1u) << "a week is paid once";
}

TEST_F(ServerLeaderboardMailTest, MailIsListedAndReceivedOnce) {
    auto p = player("p");
    auto q = player("q");
    json gems = json::array({{{"item", {{"Item", "Gem"}}}, {"itemCount", 100}}});
    json gold = json::array({{{"item", {{"Item", "Gold"}}}, {"itemCount", 5}}});
    std::string first = service->adminPostMail(0, "Welcome", "hi", gems, "", 86'400'000).json["inDate"];
    // A gap of 10 ms makes the next post newer, which puts it first in the list.
    clock.advance(10);
    ASSERT_TRUE(service->adminPostMail(0, "Sorry", "maintenance", gold, "", 86'400'000).success);
    // Addressed to q alone, so p lists two posts and q lists three.
    ASSERT_TRUE(service->adminPostMail(0, "For q", "", gold, q->userInDate(), 86'400'000).success);

    Reply list = p->postList(0, 10);
    ASSERT_EQ(list.json["postList"].size(), 2u);
    EXPECT_EQ(list.json["postList"][0]["title"], "Sorry");
    // Index 1 is the older post. It was made 10 ms before the current time, so its one-day life is
    // counted from there.
    EXPECT_EQ(list.json["postList"][1]["expirationDate"], formatUtc(clock.now() - 10 + 86'400'000));

    Reply one = p->receivePost(0, first);
    ASSERT_TRUE(one.success);
    EXPECT_EQ(one.json["postItems"], gems);
    Reply again = p->receivePost(0, first);
    EXPECT_EQ(again.errorCode, "NotFoundException");

    Reply all = p->receiveAllPosts(0);
    ASSERT_TRUE(all.success);
    // Only the post not yet received is paid out, as one inner list for that post.
    EXPECT_EQ(all.json["postItems"], json::array({gold}));
    EXPECT_EQ(p->receiveAllPosts(0).errorCode, "NotFoundException");
    EXPECT_EQ(q->postList(0, 10).json["postList"].size(), 3u) << "p's receipts are p's only";

    // Two days exceed the one-day life of all three posts, so even those q has not received can no
    // longer be claimed.
    clock.advance(2 * 86'400'000);
    EXPECT_EQ(q->receiveAllPosts(0).errorCode, "NotFoundException") << "expired posts are gone";
}

TEST_F(ServerLeaderboardMailTest, ClockVersionAndLogs) {
    auto p = player("p");
    EXPECT_EQ(p->utcTime().json["utcTime"], formatUtc(clock.now()));
    EXPECT_EQ(p->latestVersion().statusCode, "404");
    // A version needs three parts: "1.3" is refused and "1.3.0" is accepted.
    EXPECT_EQ(service->adminSetLatestVersion("1.3", "2").statusCode, "400");
    ASSERT_TRUE(service->adminSetLatestVersion("1.3.0", "2").success);
    EXPECT_EQ(p->latestVersion().json, json({{"version", "1.3.0"}, {"type", "2"}}));

    EXPECT_TRUE(p->insertLog("닉네임_자동_만들기", {{"닉네임_자동_성공", "Player1"}}).success);
    // A log entry must be an object, so a list is refused even when it is empty.
    EXPECT_EQ(p->insertLog("AllData", json::array()).statusCode, "400");
    Client anonymous(service);
    ASSERT_TRUE(anonymous.initialize().success);
    // Initialized but not signed in. The body is a valid object here, so only the absent session
    // can cause the refusal.
    EXPECT_EQ(anonymous.insertLog("AllData", json::object()).statusCode, "401");
}

}  // namespace
}  // namespace platform_test
