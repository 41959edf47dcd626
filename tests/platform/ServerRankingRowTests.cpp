// Ranking rows: one per player, written by its owner only, their best score only going up, and the
// weekly leaderboard fed only from the caller's own row.
#include "platform/ServerFixture.h"

namespace platform_test {
namespace {

using nlohmann::json;

// Both clients feed one board, which takes its score from RankingScoreKey in RankingTable. A fatal
// failure in SetUp keeps the test body from running, so the tests can rely on the board and both
// clients.
struct ServerRankingRowTest : ServerFixture {
    std::unique_ptr<Client> a, b;
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_TRUE(service->adminCreateBoard("weekly", "RankingTable", "RankingScoreKey", {"Data"}).success);
        a = player("a");
        b = player("b");
        ASSERT_TRUE(a->createNickname("Na").success);
    }
    static json deck(int wave) { return json::array({{{"Wave", wave}}}); }
    // Takes the first row unchecked, so it may be called only after a has inserted one. The
    // one-row-per-player rule makes that row the only candidate.
    json mine() { return a->getMyRows("RankingTable").flatRows()[0]; }
};

TEST_F(ServerRankingRowTest, TheBestScoreOnlyGoesUpAndBeyond32Bits) {
    // 3,000,000,000 is above the signed 32-bit limit of 2,147,483,647, so a narrowed score would
    // fail the checks below. The returned inDate is the key for the later updates.
    std::string row = a->insert("RankingTable", {{"RankingScoreKey", 3'000'000'000LL}, {"Data", deck(30)}}).json["inDate"];
    ASSERT_FALSE(row.empty());
    EXPECT_EQ(a->insert("RankingTable", {{"RankingScoreKey", 1}, {"Data", deck(1)}}).statusCode, "409")
        << "one row per player";
    // The accepted score stands last, so the two refused ones are both compared with the inserted
    // 3,000,000,000.
    struct Case {
        int64_t score;
        const char* status;
    } cases[] = {
        {2'999'999'999LL, "409"},  // lower
        {3'000'000'000LL, "409"},  // equal
        {3'000'000'001LL, "200"},  // higher, past 2^31 both
    };
    for (const Case& c : cases)
        EXPECT_EQ(a->update("RankingTable", row, {{"RankingScoreKey", c.score}, {"Data", deck(7)}}).statusCode, c.status)
            << c.score;
    EXPECT_EQ(mine()["RankingScoreKey"], 3'000'000'001LL);
    EXPECT_EQ(mine()["Data"], deck(7)) << "the deck belongs to the stored best";
    // The literal 3.5e9 is a floating-point JSON value. It is higher than the stored best, so the
    // refusal comes from its type and not from the comparison.
    EXPECT_EQ(a->update("RankingTable", row, {{"RankingScoreKey", 3.5e9}}).statusCode, "400") << "whole numbers only";
    // 3,000,000,001 - 1 would lower the best, so arithmetic meets the same 409 as a plain lower
    // update.
    EXPECT_EQ(a->updateWithCalculation("RankingTable", row, {{"RankingScoreKey", CalcOp::Subtract, 1}}).statusCode, "409");
    // The claim is higher than the stored score, so only ownership can be the reason for this
    // refusal.
    EXPECT_EQ(b->update("RankingTable", row, {{"RankingScoreKey", 4'000'000'000LL}}).statusCode, "403");
    EXPECT_EQ(b->getRow("RankingTable", row).flatRows()[0]["Data"], deck(7)) << "others read the deck";
}

TEST_F(ServerRankingRowTest, TheLeaderboardRanksOnlyTheCallersOwnStoredScore) {
    std::string row = a->insert("RankingTable", {{"RankingScoreKey", 500}, {"Data", deck(5)}}).json["inDate"];
    std::string theirs = b->insert("RankingTable", {{"RankingScoreKey", 9}, {"Data", deck(1)}}).json["inDate"];

    // Re-sending the stored score ranks it; a lower claim ranks the stored one, a higher one raises the row.
    ASSERT_TRUE(a->updateUserScore("weekly", "RankingTable", row, {{"RankingScoreKey", 500}}).success);
    // Rank replies carry the score as text, while the flat row read by mine() carries a number.
    EXPECT_EQ(a->myRank("weekly").json["rows"][0]["score"], "500");
    // Unlike update(), which answers a lower score with 409, this call succeeds and ranks the
    // stored 500.
    ASSERT_TRUE(a->updateUserScore("weekly", "RankingTable", row, {{"RankingScoreKey", 1}}).success);
    EXPECT_EQ(a->myRank("weekly").json["rows"][0]["score"], "500");
    EXPECT_EQ(mine()["RankingScoreKey"], 500);
    ASSERT_TRUE(a->updateUserScore("weekly", "RankingTable", row, {{"RankingScoreKey", 2'200'000'000LL}}).success);
    EXPECT_EQ(mine()["RankingScoreKey"], 2'200'000'000LL);
    EXPECT_EQ(a->myRank("weekly").json["rows"][0]["score"], "2200000000");

    EXPECT_EQ(b->updateUserScore("weekly", "RankingTable", row, {{"RankingScoreKey", 9}}).statusCode, "403");
    EXPECT_EQ(a->updateUserScore("weekly", "RankingTable", theirs, {{"RankingScoreKey", 9}}).statusCode, "403");

    // The hold forces the tally state without moving the clock, and it must be lifted before the
    // retry below can succeed.
    service->holdLeaderboardTally(true);
    Reply held = b->updateUserScore("weekly", "RankingTable", theirs, {{"RankingScoreKey", 10}});
    EXPECT_EQ(held.statusCode, "428");
    service->holdLeaderboardTally(false);
    // 10 beats the stored 9 and would normally raise the row, so an unchanged 9 shows that the
    // refusal left the row alone as well as the board.
    EXPECT_EQ(b->getMyRows("RankingTable").flatRows()[0]["RankingScoreKey"], 9) << "nothing written while tallied";
    EXPECT_TRUE(b->updateUserScore("weekly", "RankingTable", theirs, {{"RankingScoreKey", 10}}).success);
    EXPECT_EQ(a->topRanks("weekly").json["rows"].size(), 2u);
}

}  // namespace
}  // namespace platform_test
