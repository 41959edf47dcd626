// World-boss rows on the service: who may insert, stamp, settle and mark rewards, from two
// clients; everything outside those rules is refused with "403" and writes nothing.

#include "platform/ServerFixture.h"

namespace {

using namespace platform_test;
using nlohmann::json;

// Gives each test two signed-in clients with nicknames and one untouched boss row that the finder
// inserted and so owns. Rows from fought() come through the service's admin insert instead and
// belong to neither client, so the tests can tell a row's owner from a fighter whose record merely
// sits in it.
struct ServerWorldBossTest : ServerFixture {
    std::unique_ptr<Client> finder, rival;
    std::string boss;  // a boss row the finder inserted

    // Nicknames come before the insert because the row's FindUserName is taken from the signed-in
    // player, which the first test checks. A failed ASSERT here ends SetUp, and GoogleTest then
    // skips the test body, so no test runs with an empty boss id.
    void SetUp() override {
        ServerFixture::SetUp();
        finder = player("finder");
        rival = player("rival");
        ASSERT_TRUE(finder->createNickname("Finder").success);
        ASSERT_TRUE(rival->createNickname("Rival").success);
        Reply r = finder->insert("WorldBoss", newBoss());
        ASSERT_TRUE(r.success) << r.message;
        boss = r.json["inDate"];
    }
    // Columns the service accepts for an insert: HP equal to MaxHP, no participants, no end mark
    // and no reward taken. The refusal cases each bend one of these. FindUserName is "x" on
    // purpose, so a row that reads "Finder" shows the service replaced it.
    static json newBoss() {
        return {{"BossNumber", 0},  {"AllBossLv", {1, 1}},  {"BossLv", 1},           {"MaxHP", 300000},
                {"HP", 300000},     {"FindUserName", "x"},  {"FindTime", "t"},       {"ActiveCheck", true},
                {"BossMakeCheck", true}, {"LimitTime", "0"}, {"EndTime", "0"},       {"EndTimeCheck", false},
                {"ConnectUser", 0}, {"AllUser", 0},         {"FindUserRewardCheck", false}};
    }
    // One fighter's column value: an object whose single key "0" holds the record. Both damage
    // figures exceed 32 bits, hence the 64-bit parameter. Passing another total changes a count
    // while leaving the other fields equal to the stored record.
    static json record(const std::string& owner, bool taken, std::int64_t total = 5'000'000'000) {
        return {{"0",
                 {{"아이디", "n"},
                  {"도전횟수", 2},
                  {"총피해량", total},
                  {"최고피해량", 3'000'000'000},
                  {"보상획득확인", taken},
                  {"OwnerIndate", owner}}}};
    }
    // Reads through the finder whichever client wrote, and takes the first row, so the id must
    // belong to an existing row.
    json read(const std::string& inDate) { return finder->getRow("WorldBoss", inDate).flatRows()[0]; }
    // A boss the fights have left with one record per fighter (made as the fight would).
    std::string fought(const std::vector<std::pair<std::string, bool>>& fighters) {
        // Fighters are numbered from 1 in the order given: two entries produce UDam1, UDam2 and
        // AllUser 2, with HP at 0. A client could not insert such a row, since lowered hit points,
        // records and counted participants are each refused, so it goes in through the admin call.
        json columns = newBoss();
        columns["HP"] = 0;
        columns["AllUser"] = int(fighters.size());
        for (size_t i = 0; i < fighters.size(); ++i)
            columns["UDam" + std::to_string(i + 1)] = record(fighters[i].first, fighters[i].second);
        return service->adminInsertRow("WorldBoss", columns).json["inDate"];
    }
};

TEST_F(ServerWorldBossTest, TheFinderIsWhoeverSignedInUnderItsOwnName) {
    json row = read(boss);
    EXPECT_EQ(row["owner_inDate"], finder->userInDate());
    EXPECT_EQ(row["FindUserName"], "Finder") << "the name comes from the sign-in, not the request";

    struct Case {
        const char* what;
        json changes;
    } refused[] = {
        {"hit points below the maximum", {{"HP", 1}}},
        {"a fighter already", {{"UDam1", record("x", false)}}},
        {"counted participants", {{"AllUser", 3}}},
        {"an end already stamped", {{"EndTimeCheck", true}}},
        {"a reward already taken", {{"FindUserRewardCheck", true}}},
    };
    for (const Case& c : refused) {
        json columns = newBoss();
        // The merge replaces columns that exist and adds those that don't, such as UDam1. Each row
        // therefore differs from an accepted one in a single column, and the 403 can be put down
        // to that column: HP 1 against MaxHP 300000, for instance.
        columns.update(c.changes);
        EXPECT_EQ(rival->insert("WorldBoss", columns).statusCode, "403") << c.what;
    }
}

TEST_F(ServerWorldBossTest, WritesByTheFinderOthersAndNobody) {
    const std::string fight = fought({{rival->userInDate(), false}});
    // The cases run in order against the same two rows, and accepted writes stay in place for the
    // later ones. Ownership is varied through `who`, and `row` picks the finder's own boss or the
    // admin-made fight, where UDam1 is the rival's unclaimed record.
    struct Case {
        const char* what;
        Client* who;
        std::string row;
        json columns;
        const char* status;
    } cases[] = {
        {"anyone stamps a fight's time", rival.get(), boss, {{"LimitTime", "2024-05-06T12:00:00.000Z"}}, "200"},
        {"a non-owner settling the levels", rival.get(), boss, {{"BossMakeCheck", false}}, "403"},
        {"a non-owner writing the level list", rival.get(), boss, {{"AllBossLv", {5, 5}}}, "403"},
        {"the owner settling", finder.get(), boss, {{"BossMakeCheck", false}, {"AllBossLv", {2, 1}}}, "200"},
        {"an end time without its mark", rival.get(), boss, {{"EndTime", "t"}}, "403"},
        {"a mark without its time", rival.get(), boss, {{"EndTimeCheck", true}}, "403"},
        {"hit points by plain write, even the owner", finder.get(), boss, {{"HP", 1}}, "403"},
        {"the participant count", finder.get(), boss, {{"AllUser", 0}}, "403"},
        {"a new participant column", rival.get(), boss, {{"UDam1", record(rival->userInDate(), true)}}, "403"},
        {"the finder's name, another's", rival.get(), boss, {{"FindUserName", "Rival"}}, "403"},
        {"the finder's name, not its own", finder.get(), boss, {{"FindUserName", "Someone"}}, "403"},
        {"the finder's current name", finder.get(), boss, {{"FindUserName", "Finder"}}, "200"},
        {"the finder's reward, by another", rival.get(), boss, {{"FindUserRewardCheck", true}}, "403"},
        {"the finder's reward back to false", finder.get(), boss, {{"FindUserRewardCheck", false}}, "403"},
        {"a column outside the rules", finder.get(), boss, {{"BossLv", 9}}, "403"},
        {"someone else's record", finder.get(), fight, {{"UDam1", record(rival->userInDate(), true)}}, "403"},
        {"an own record with other counts", rival.get(), fight, {{"UDam1", record(rival->userInDate(), true, 9)}}, "403"},
        {"an own record handed to another", rival.get(), fight, {{"UDam1", record(finder->userInDate(), true)}}, "403"},
        {"an own record without taking the reward", rival.get(), fight, {{"UDam1", record(rival->userInDate(), false)}}, "403"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.who->update("WorldBoss", c.row, c.columns).statusCode, c.status) << c.what;
    // Reads back what the table left behind: the levels and BossMakeCheck hold the owner's
    // accepted settlement, while the hit points, the reward mark and the rival's record still have
    // their starting values.
    json row = read(boss);
    EXPECT_EQ(row["HP"], 300000);
    EXPECT_EQ(row["BossMakeCheck"], false);
    EXPECT_EQ(row["AllBossLv"], json({2, 1}));
    EXPECT_EQ(row["FindUserRewardCheck"], false);
    EXPECT_FALSE(row.contains("UDam1"));
    EXPECT_EQ(read(fight)["UDam1"]["0"]["보상획득확인"], false);
}

TEST_F(ServerWorldBossTest, CountersNeverChangeByPlainArithmetic) {
    // The owner tries to add and the other player to subtract, so neither ownership nor direction
    // opens these columns.
    for (const char* column : {"HP", "AllUser", "ConnectUser"}) {
        EXPECT_EQ(finder->updateWithCalculation("WorldBoss", boss, {{column, CalcOp::Add, 1}}).statusCode, "403") << column;
        EXPECT_EQ(rival->updateWithCalculation("WorldBoss", boss, {{column, CalcOp::Subtract, 1}}).statusCode, "403")
            << column;
    }
    EXPECT_EQ(read(boss)["HP"], 300000);
}

TEST_F(ServerWorldBossTest, TheEndIsStampedOnce) {
    // Time and mark travel together, because either one alone is refused.
    const json stamp = {{"EndTime", "2024-05-06T14:53:20.000Z"}, {"EndTimeCheck", true}};
    EXPECT_TRUE(rival->update("WorldBoss", boss, stamp).success);
    // Only the time differs, and the row's owner sends it, so the refusal comes from the mark
    // already being set.
    json later = stamp;
    later["EndTime"] = "2024-05-07T00:00:00.000Z";
    EXPECT_EQ(finder->update("WorldBoss", boss, later).statusCode, "403");
    EXPECT_EQ(read(boss)["EndTime"], "2024-05-06T14:53:20.000Z");
    // The finder still settles its levels on a stamped boss.
    EXPECT_TRUE(finder->update("WorldBoss", boss, {{"BossMakeCheck", false}, {"AllBossLv", {2, 1}}}).success);
}

TEST_F(ServerWorldBossTest, ARewardIsMarkedTakenOnceWhateverTheDevices) {
    // The finder fought too: its record and its finder's mark go in one update.
    const std::string fight = fought({{rival->userInDate(), false}, {finder->userInDate(), false}});
    // Equals the stored record except for the taken flag, the one field a fighter may change, and
    // only from false to true.
    const json claim = {{"UDam1", record(rival->userInDate(), true)}};
    EXPECT_TRUE(rival->update("WorldBoss", fight, claim).success);
    // A separate client signed in to the rival's account: the record is still its own, so what
    // refuses it is the flag already stored as true.
    auto second = std::make_unique<Client>(service);
    ASSERT_TRUE(second->initialize().success);
    ASSERT_TRUE(second->customSignIn("rival", "rival").success);
    EXPECT_EQ(second->update("WorldBoss", fight, claim).statusCode, "403") << "a second device, a second listing";

    // The row is the system's here, so the finder's mark is refused and takes the record with it.
    const json both = {{"UDam2", record(finder->userInDate(), true)}, {"FindUserRewardCheck", true}};
    EXPECT_EQ(finder->update("WorldBoss", fight, both).statusCode, "403");
    EXPECT_EQ(read(fight)["UDam2"]["0"]["보상획득확인"], false) << "all of an update or nothing";
    // The same record sent alone is accepted, so the refused pair left it unclaimed and claimable.
    EXPECT_TRUE(finder->update("WorldBoss", fight, {{"UDam2", record(finder->userInDate(), true)}}).success);

    // On the row the finder inserted, the mark is accepted once; repeating the identical write is
    // refused.
    EXPECT_TRUE(finder->update("WorldBoss", boss, {{"FindUserRewardCheck", true}}).success);
    EXPECT_EQ(finder->update("WorldBoss", boss, {{"FindUserRewardCheck", true}}).statusCode, "403");
}

}  // namespace
