// The guarded pool operations: a spend takes a point only while there is one, a refill adds one
// only below the maximum, and a re-sync's write lands only on the values it read.

#include "platform/ServerFixture.h"
#include "platform/server/Rendering.h"

namespace platform_test {
namespace {

using nlohmann::json;

// p and key together name the pool under test. A test that replaces p must call pool() again, or
// key would still point at the previous player's row.
struct ServerStaminaTest : ServerFixture {
    std::unique_ptr<Client> p;
    std::string key;
    void SetUp() override {
        ServerFixture::SetUp();
        p = player("device-1");
    }
    // Inserts the row and remembers its inDate for the guarded calls. Gold is there as a
    // bystander, to show that pool operations leave other columns alone.
    void pool(const json& count, const std::string& time) {
        Reply r = p->insert("AllData", {{"StaminaBattle", count}, {"StaminaBattleTime", time}, {"Gold", 10}});
        ASSERT_TRUE(r.success) << r.message;
        key = r.json["inDate"].get<std::string>();
    }
    // Reads the first row of the current p and does not look at key, so it matches the pool only
    // while both belong to the same player.
    json row() { return p->getMyRows("AllData").flatRows()[0]; }
};

TEST_F(ServerStaminaTest, SpendTakesOnePointAndStartsTheTimeOnlyFromAFullOrTimelessPool) {
    struct Case {
        int count;
        const char* time;
        int after;
        const char* timeAfter;
    };
    // The maximum is 5 in all cases. At 5 or 7 nothing was regenerating, so the spend sets the
    // time, even over an old one. At 3 the pool goes to 2 and keeps 11:00, since resetting it
    // would throw away the progress towards the next point.
    const Case cases[] = {
        {5, "", 4, "2024-05-06T12:00:00.000Z"},                          // full: counts from the spend
        {7, "2024-05-01T00:00:00.000Z", 6, "2024-05-06T12:00:00.000Z"},  // above the maximum: the same
        {3, "2024-05-06T11:00:00.000Z", 2, "2024-05-06T11:00:00.000Z"},  // regenerating: time kept
        {2, "", 1, "2024-05-06T12:00:00.000Z"},                          // below, no time: starts now
        {1, "2024-05-06T11:00:00.000Z", 0, "2024-05-06T11:00:00.000Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // A new player per case gives each a row of its own. The ids come from the counts, so two
        // cases must not share a count.
        p = player("spender-" + std::to_string(c.count));
        pool(c.count, c.time);
        Reply r = p->spendPoint("AllData", key, "StaminaBattle", "StaminaBattleTime", 5, "2024-05-06T12:00:00.000Z");
        ASSERT_TRUE(r.success) << r.message;
        EXPECT_EQ(row()["StaminaBattle"], c.after);
        EXPECT_EQ(row()["StaminaBattleTime"], c.timeAfter);
        // The reply uses the typed rendering, so it is flattened before its count can be compared
        // with a plain number.
        EXPECT_EQ(flattenRow(r.json["row"])["StaminaBattle"], c.after) << "the reply carries the row";
        EXPECT_EQ(row()["Gold"], 10) << "other columns untouched";
    }
}

TEST_F(ServerStaminaTest, SpendWithoutAStartTimeUsesTheServerClock) {
    pool(5, "");
    ASSERT_TRUE(p->spendPoint("AllData", key, "StaminaBattle", "StaminaBattleTime", 5, "").success);
    // The clock moves only when a test moves it, so reading it after the call gives the same
    // instant the service stored.
    EXPECT_EQ(row()["StaminaBattleTime"], formatUtc(clock.now()));
}

TEST_F(ServerStaminaTest, TheLastPointGoesToOneSpendOnly) {
    pool(1, "2024-05-06T11:00:00.000Z");
    // Two presses read 1 and both send their spend before either reply is handled.
    std::vector<std::string> outcomes;
    // Both handlers write to outcomes, which is captured by reference and must outlive the poll
    // below.
    for (int i = 0; i < 2; ++i)
        p->async([this](Client& c) { return c.spendPoint("AllData", key, "StaminaBattle", "StaminaBattleTime", 5, "x"); },
                 [&outcomes](const Reply& r) { outcomes.push_back(r.statusCode); });
    p->poll();
    // The first spend takes the pool from 1 to 0 and the second finds 0 and gets 409. The check
    // belongs to the spend itself, so the count cannot reach -1.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"200", "409"}));
    EXPECT_EQ(row()["StaminaBattle"], 0);
    EXPECT_EQ(row()["StaminaBattleTime"], "2024-05-06T11:00:00.000Z") << "the refused spend wrote nothing";
}

TEST_F(ServerStaminaTest, RefillAddsOnlyBelowTheMaximum) {
    pool(4, "2024-05-06T11:00:00.000Z");
    ASSERT_TRUE(p->raisePointBelow("AllData", key, "StaminaBattle", 5).success);
    EXPECT_EQ(row()["StaminaBattle"], 5);
    EXPECT_EQ(row()["StaminaBattleTime"], "2024-05-06T11:00:00.000Z") << "a refill leaves the time";
    // The pool is now at 5, so the same call that just succeeded is refused. Repeating a refill
    // cannot push the count above the maximum.
    EXPECT_EQ(p->raisePointBelow("AllData", key, "StaminaBattle", 5).statusCode, "409");
    EXPECT_EQ(row()["StaminaBattle"], 5);
}

TEST_F(ServerStaminaTest, PoolOperationsRefuseOtherPlayersRowsAndBadInput) {
    pool(3, "");
    auto other = player("device-2");
    // The three guarded operations each check ownership, so none is a way round the rules for
    // plain updates.
    EXPECT_EQ(other->spendPoint("AllData", key, "StaminaBattle", "StaminaBattleTime", 5, "t").statusCode, "403");
    EXPECT_EQ(other->raisePointBelow("AllData", key, "StaminaBattle", 5).statusCode, "403");
    EXPECT_EQ(other->updateIfUnchanged("AllData", key, {{"StaminaBattle", 3}}, {{"StaminaBattle", 9}}).statusCode, "403");
    // A server stamp cannot serve as the count column, and count and time cannot be the same
    // column, because one write would overwrite the other.
    EXPECT_EQ(p->spendPoint("AllData", key, "inDate", "StaminaBattleTime", 5, "t").statusCode, "400");
    EXPECT_EQ(p->spendPoint("AllData", key, "StaminaBattle", "StaminaBattle", 5, "t").statusCode, "400");
    EXPECT_EQ(p->spendPoint("AllData", "no-such-row", "StaminaBattle", "StaminaBattleTime", 5, "t").statusCode, "404");
    // A plain update lets the owner store the text "3" in the count column, so the spend has to
    // check the type itself and must not convert it.
    ASSERT_TRUE(p->update("AllData", key, {{"StaminaBattle", "3"}}).success);
    EXPECT_EQ(p->spendPoint("AllData", key, "StaminaBattle", "StaminaBattleTime", 5, "t").statusCode, "400")
        << "a count that is not a whole number is not spent from";
    EXPECT_EQ(row()["StaminaBattle"], "3");
}

TEST_F(ServerStaminaTest, ConditionalUpdateLandsOnlyOnTheValuesItRead) {
    pool(2, "2024-05-06T09:30:00.000Z");
    // This snapshot stands for what a re-sync read before the spend below.
    const json read = {{"StaminaBattle", 2}, {"StaminaBattleTime", "2024-05-06T09:30:00.000Z"}};
    // A spend lands between the re-sync's read and its write: the write is refused.
    ASSERT_TRUE(p->spendPoint("AllData", key, "StaminaBattle", "StaminaBattleTime", 5, "t").success);
    Reply stale = p->updateIfUnchanged("AllData", key, read,
                                       {{"StaminaBattle", 4}, {"StaminaBattleTime", "2024-05-06T11:30:00.000Z"}});
    // The count is now 1 where 2 was expected. Writing 4 would have handed the spent point back.
    EXPECT_EQ(stale.statusCode, "409");
    EXPECT_EQ(row()["StaminaBattle"], 1) << "the spend is kept";

    // Only the count differs from the first snapshot: a spend at 2 of 5 keeps the stored time, so
    // the "t" it sent was not used.
    const json fresh = {{"StaminaBattle", 1}, {"StaminaBattleTime", "2024-05-06T09:30:00.000Z"}};
    ASSERT_TRUE(p->updateIfUnchanged("AllData", key, fresh,
                                     {{"StaminaBattle", 3}, {"StaminaBattleTime", "2024-05-06T11:30:00.000Z"}})
                    .success);
    EXPECT_EQ(row()["StaminaBattle"], 3);
    // An empty set of expected values is refused and not taken as a match, which would turn the
    // call into an unconditional write.
    EXPECT_EQ(p->updateIfUnchanged("AllData", key, json::object(), {{"Gold", 1}}).statusCode, "400");
    EXPECT_EQ(p->updateIfUnchanged("AllData", key, {{"Missing", nullptr}}, {{"Gold", 1}}).statusCode, "200")
        << "an absent column reads as null";
}

}  // namespace
}  // namespace platform_test
