/*
 * Drives the row store through player clients and checks who may read or change a row, how values
 * are rendered, and what remains after a refused call. A typical test inserts a row, keeps the
 * inDate from the reply as its key, tries a change and reads the row back, so the stored state is
 * proved as well as the status. The fixture's clock is moved by hand, which keeps row order
 * independent of real time. Transactions, paging and queued calls use the same clients. For queued
 * calls, handlers run only inside poll().
 */
#include <thread>

#include "platform/ServerFixture.h"
#include "platform/server/Rendering.h"

namespace platform_test {
namespace {

using nlohmann::json;

struct ServerRowsTest : ServerFixture {};

TEST_F(ServerRowsTest, OwnRowReadsInBothRenderings) {
    auto p = player("device-1");
    // One column for each kind of value: whole, beyond 32 bits, fraction, boolean, empty text,
    // nested lists and a list of objects. nlohmann::json turns a braced list into an object when
    // each element is a pair starting with a string, so the extra braces around HeroDataSave are
    // what make it a list holding one object.
    json columns{{"Gold", 1200},
                 {"RankingScoreKey", 3'000'000'000LL},
                 {"SFX", 0.5},
                 {"NickNameAutoUserKey", true},
                 {"ShopTimeKey", ""},
                 {"HeroSelectNumber", {{0, 1, 2}, {0, 3, 4}}},
                 {"HeroDataSave", {{{"Level", 2}, {"OptionValue", {0.5, 1}}}}}};
    Reply ins = p->insert("AllData", columns);
    ASSERT_TRUE(ins.success) << ins.message;

    Reply r = p->getMyRows("AllData");
    ASSERT_TRUE(r.success);
    ASSERT_EQ(r.json["rows"].size(), 1u);
    const json& typed = r.json["rows"][0];
    // The typed rendering wraps a value in an object whose key names its type, and numbers travel
    // as text: 1200 becomes {"N": "1200"}. A large score therefore keeps all its digits.
    EXPECT_EQ(typed["Gold"], json({{"N", "1200"}}));
    EXPECT_EQ(typed["RankingScoreKey"]["N"], "3000000000");
    EXPECT_EQ(typed["NickNameAutoUserKey"], json({{"BOOL", true}}));
    EXPECT_EQ(typed["ShopTimeKey"], json({{"S", ""}}));
    // Second inner list, third element: the 4 of {0, 3, 4}. Lists and objects are wrapped at each
    // level, not just at the top.
    EXPECT_EQ(typed["HeroSelectNumber"]["L"][1]["L"][2]["N"], "4");
    EXPECT_EQ(typed["HeroDataSave"]["L"][0]["M"]["Level"]["N"], "2");
    EXPECT_EQ(typed["inDate"]["S"], ins.json["inDate"]);
    EXPECT_EQ(typed["owner_inDate"]["S"], p->userInDate());

    json flat = r.flatRows()[0];
    // Compares column by column because the row also holds stamps such as inDate and owner_inDate,
    // which a whole-object comparison would reject.
    for (auto it = columns.begin(); it != columns.end(); ++it) EXPECT_EQ(flat[it.key()], it.value()) << it.key();
    EXPECT_EQ(flat["owner_inDate"], p->userInDate());
}

TEST_F(ServerRowsTest, UpdateOfOwnRowByConditionMergesColumns) {
    auto p = player("device-1");
    ASSERT_TRUE(p->insert("AllData", {{"Gold", 1}, {"Gem", 2}}).success);
    // No row key is given: the call finds the row through its owner. Gem is not sent and must keep
    // its 2.
    ASSERT_TRUE(p->updateMyRows("AllData", {{"Gold", 50}}).success);
    json row = p->getMyRows("AllData").flatRows()[0];
    EXPECT_EQ(row["Gold"], 50);
    EXPECT_EQ(row["Gem"], 2);

    auto other = player("device-2");
    // With no row of the caller's own the update fails. It neither creates a row nor falls through
    // to the first player's.
    EXPECT_EQ(other->updateMyRows("AllData", {{"Gold", 1}}).statusCode, "404") << "no row of their own";
    EXPECT_TRUE(other->getMyRows("AllData").json["rows"].empty());
    EXPECT_TRUE(other->getRows("AllData", {{"owner_inDate", CompareOp::Eq, p->userInDate()}}).json["rows"].empty())
        << "private rows stay hidden whatever the condition";
}

TEST_F(ServerRowsTest, WritesOutsideTheAccessRulesAreRefused) {
    auto holder = player("holder");
    auto rival = player("rival");
    // This row and the boss below belong to holder, while rival makes each call in the table. The
    // values given here are the ones read back at the end.
    Reply own = holder->insert("TimeRewards", {{"Score1", 10}, {"LoseTime1", ""}, {"Gold", 0}});
    ASSERT_TRUE(own.success);
    std::string key = own.json["inDate"];
    Reply boss = holder->insert("WorldBoss", {{"HP", 1000}, {"MaxHP", 1000}, {"AllUser", 0}});
    std::string bossKey = boss.json["inDate"];

    struct Case {
        const char* what;
        std::function<Reply()> call;
        const char* status;
    };
    // Each call is wrapped in a lambda so that it runs in the loop and not while the table is
    // built. The statuses separate three reasons: 400 for names or columns that are not
    // acceptable, 403 for a write the caller may not make, 404 for a row that does not exist.
    // Setting owner_inDate on another player's row gives 400 and not 403, so the column check wins
    // over ownership there.
    std::vector<Case> cases = {
        {"another player's private column", [&] { return rival->update("TimeRewards", key, {{"Gold", 999}}); }, "403"},
        {"another's stage loss time", [&] { return rival->update("TimeRewards", key, {{"LoseTime1", "t"}}); }, "403"},
        {"a boss column others may set", [&] { return rival->update("WorldBoss", bossKey, {{"LimitTime", "t"}}); }, "200"},
        {"a boss record, written plainly", [&] { return rival->update("WorldBoss", bossKey, {{"UDam3", {{"0", 1}}}}); }, "403"},
        {"a boss column only the finder sets", [&] { return rival->update("WorldBoss", bossKey, {{"FindUserName", "x"}}); }, "403"},
        {"arithmetic on a column not shared", [&] { return rival->updateWithCalculation("WorldBoss", bossKey, {{"MaxHP", CalcOp::Add, 1}}); }, "403"},
        {"arithmetic on another's private row", [&] { return rival->updateWithCalculation("TimeRewards", key, {{"Gold", CalcOp::Add, 1}}); }, "403"},
        {"a player adding a shared stage", [&] { return rival->insert("FightStage", {{"Battle", 1}}); }, "403"},
        {"an unsafe table name", [&] { return rival->insert("AllData; DROP TABLE rows", {{"a", 1}}); }, "400"},
        {"an unsafe column name", [&] { return rival->insert("AllData", {{"a') OR 1=1 --", 1}}); }, "400"},
        {"setting the owner stamp", [&] { return rival->update("TimeRewards", key, {{"owner_inDate", "me"}}); }, "400"},
        {"an unsafe condition column", [&] { return rival->getRows("TimeRewards", {{"x)=1 OR (1", CompareOp::Eq, 1}}); }, "400"},
        {"a missing row", [&] { return rival->update("TimeRewards", "nope", {{"LoseTime1", ""}}); }, "404"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call().statusCode, c.status) << c.what;
    // LimitTime on the boss was the one accepted write, so the TimeRewards row must still hold its
    // inserted values and its owner.
    json row = holder->getMyRows("TimeRewards").flatRows()[0];
    EXPECT_EQ(row["Gold"], 0);
    EXPECT_EQ(row["LoseTime1"], "");
    EXPECT_EQ(row["owner_inDate"], holder->userInDate());
}

TEST_F(ServerRowsTest, ServerSideAdditionLosesNothingUnderTwoClients) {
    // The counter is inserted by the admin call and belongs to the system owner, so reading it
    // below must name that owner. Players may still add to it.
    Reply counter = service->adminInsertRow("UserNumber", {{"UserN", 1523}});
    ASSERT_TRUE(counter.success);
    std::string key = counter.json["inDate"];
    auto a = player("a");
    auto b = player("b");
    constexpr int kEach = 300;
    // Each thread sends 300 separate additions. If the sum were a read followed by an independent
    // write, two clients could read the same number and one step would vanish. The expected end is
    // 1523 + 600 = 2123.
    auto hammer = [&](Client& c) {
        for (int i = 0; i < kEach; ++i) EXPECT_TRUE(c.updateWithCalculation("UserNumber", key, {{"UserN", CalcOp::Add, 1}}).success);
    };
    std::thread ta(hammer, std::ref(*a)), tb(hammer, std::ref(*b));
    // Both threads must finish before the counter is read, and before the clients they refer to go
    // out of scope.
    ta.join();
    tb.join();
    Reply r = a->getRow("UserNumber", key, Service::kSystemOwner);
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.flatRows()[0]["UserN"], 1523 + 2 * kEach);

    // Steps of 2, -1 and 0 are all refused, which leaves +1 as the step a player can take.
    for (auto calc : {Calculation{"UserN", CalcOp::Add, 2}, Calculation{"UserN", CalcOp::Subtract, 1},
                      Calculation{"UserN", CalcOp::Add, 0}})
        EXPECT_EQ(a->updateWithCalculation("UserNumber", key, {calc}).statusCode, "403")
            << "players only take the next number";
    std::string top = service->adminInsertRow("UserNumber", {{"UserN", INT64_MAX}}).json["inDate"];
    // Adding 1 is the permitted step, so only the overflow at INT64_MAX can cause this refusal.
    Reply over = a->updateWithCalculation("UserNumber", top, {{"UserN", CalcOp::Add, 1}});
    EXPECT_EQ(over.statusCode, "400") << "an overflow is refused, not wrapped";
}

TEST_F(ServerRowsTest, AFailingTransactionWritesNothing) {
    auto p = player("p");
    auto q = player("q");
    std::string save = p->insert("AllData", {{"Gold", 100}}).json["inDate"];
    std::string mine = p->insert("TimeRewards", {{"Score4", 0}, {"WinTime4", ""}}).json["inDate"];
    std::string theirs = q->insert("TimeRewards", {{"Score4", 50}, {"Gold", 7}}).json["inDate"];

    // The bad key comes last, after two steps that would be valid alone. An empty key and an
    // unknown one must both fail the whole transaction, leaving neither earlier step behind.
    for (const std::string& badKey : {std::string(""), std::string("missing")}) {
        Reply r = p->transaction({{"AllData", save, {{"Gold", 200}}},
                                  {"TimeRewards", mine, {{"Score4", 200}}},
                                  {"TimeRewards", badKey, {{"LoseTime4", "now"}}}});
        EXPECT_FALSE(r.success);
    }
    // The second step touches another player's private column. Its 403 becomes the status of the
    // whole transaction, and the valid Gold change before it is dropped too.
    Reply refused = p->transaction({{"AllData", save, {{"Gold", 200}}}, {"TimeRewards", theirs, {{"Gold", 0}}}});
    EXPECT_EQ(refused.statusCode, "403");

    EXPECT_EQ(p->getMyRows("AllData").flatRows()[0]["Gold"], 100);
    EXPECT_EQ(p->getMyRows("TimeRewards").flatRows()[0]["Score4"], 0);
    EXPECT_EQ(q->getMyRows("TimeRewards").flatRows()[0]["Gold"], 7);

    // Nearly the same steps with valid keys succeed together, so the failures above came from the
    // bad step and not from combining two tables.
    Reply both = p->transaction({{"AllData", save, {{"Gold", 200}}}, {"TimeRewards", mine, {{"Score4", 200}, {"WinTime4", "now"}}}});
    ASSERT_TRUE(both.success) << both.message;
    EXPECT_EQ(p->getMyRows("TimeRewards").flatRows()[0]["WinTime4"], "now");
    EXPECT_EQ(p->getMyRows("AllData").flatRows()[0]["Gold"], 200);
}

TEST_F(ServerRowsTest, ListsPageNewestFirstWithSignedPagingKeys) {
    auto p = player("p");
    for (int i = 0; i < 25; ++i) {
        // One second between inserts gives each row its own server time, so newest first has a
        // single right answer.
        clock.advance(1000);
        ASSERT_TRUE(p->insert("WorldBoss", {{"BossLv", i}}).success);
    }
    std::vector<int> seen;
    std::string key;
    // An empty key asks for the first page and an empty firstKey marks the last one, hence the
    // do-while. With 25 rows and a limit of 10 the pages hold 10, 10 and 5.
    do {
        Reply page = p->getRows("WorldBoss", {}, 10, key);
        ASSERT_TRUE(page.success) << page.message;
        for (const auto& row : page.flatRows()) seen.push_back(row["BossLv"]);
        key = page.json["firstKey"];
    } while (!key.empty());
    ASSERT_EQ(seen.size(), 25u);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(seen[i], 24 - i);

    std::string first = p->getRows("WorldBoss", {}, 10).json["firstKey"];
    std::string forged = first;
    // Swaps one character in the middle, choosing B when it is already A, so the forged key is
    // sure to differ from the real one.
    forged[forged.size() / 2] = forged[forged.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(p->getRows("WorldBoss", {}, 10, forged).statusCode, "400");
    // The key is genuine but was issued for WorldBoss, so it must not open a page of a different
    // table.
    EXPECT_EQ(p->getRows("WorldBoss_World", {}, 10, first).statusCode, "400") << "a key of another table";

    // Levels 20 to 24 match, which makes five rows.
    Reply filtered = p->getRows("WorldBoss", {{"BossLv", CompareOp::Ge, 20}}, 100);
    EXPECT_EQ(filtered.json["rows"].size(), 5u);
}

TEST_F(ServerRowsTest, QueuedRepliesArriveOnlyInPollInRequestOrder) {
    auto p = player("p");
    std::vector<std::string> order;
    p->async([](Client& c) { return c.insert("AllData", {{"Gold", 1}}); },
             [&](const Reply& r) { order.push_back("insert:" + r.statusCode); });
    p->async([](Client& c) { return c.getMyRows("AllData"); }, [&](const Reply& r) {
        order.push_back("read:" + r.flatRows()[0]["Gold"].dump());
        // A call queued from a handler is answered in a later poll.
        p->async([](Client& c) { return c.utcTime(); }, [&](const Reply&) { order.push_back("clock"); });
    });
    // Armed after the insert and the read were queued, yet the update is the call that fails. The
    // first two had therefore already run: a queued call does not wait for poll(), only its
    // handler does.
    service->failNextCalls(1);
    p->async([](Client& c) { return c.updateMyRows("AllData", {{"Gold", 2}}); },
             [&](const Reply& r) { order.push_back("update:" + r.statusCode); });
    EXPECT_TRUE(order.empty());
    p->poll();
    // One poll hands over the three waiting replies in request order. The clock call is added
    // during that poll and stays out of it, so a handler that queues again cannot keep a poll
    // running.
    EXPECT_EQ(order, (std::vector<std::string>{"insert:201", "read:1", "update:503"}));
    p->poll();
    EXPECT_EQ(order.back(), "clock");
    EXPECT_EQ(p->getMyRows("AllData").flatRows()[0]["Gold"], 1) << "the failed update wrote nothing";
}

TEST_F(ServerRowsTest, AnUninitialisedClientAnswersFailureWithoutThrowing) {
    // A client that was never initialized answers 503, the same status as the simulated outage
    // above, so callers can handle both through the Reply. A client without a service fails at
    // initialize().
    Client c(service);
    EXPECT_FALSE(c.isInitialized());
    Reply r = c.getMyRows("AllData");
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.statusCode, "503");
    Client none(nullptr);
    EXPECT_FALSE(none.initialize().success);
}

}  // namespace
}  // namespace platform_test
