// One fight's damage on a shared world boss: hit points, the fighter's record and the participant
// count move together, and no plain write can touch them.
#include <functional>
#include <thread>

#include "platform/ServerFixture.h"

namespace platform_test {
namespace {

using nlohmann::json;

// HP starts equal to MaxHP. FindUserName is set to a name no player has, so the tests can tell
// whether the service keeps what the client sent.
json bossColumns(int64_t hp) {
    return {{"BossNumber", 1}, {"BossLv", 3},      {"MaxHP", hp},          {"HP", hp},
            {"FindUserName", "old"}, {"ConnectUser", 0}, {"AllUser", 0}, {"LimitTime", "0"}};
}

// Both nicknames are created before any fight, because fight records and the boss's finder name
// are filled from them. The finder owns the boss row and the fighter is a stranger to it.
struct ServerWorldBossDamageTest : ServerFixture {
    std::unique_ptr<Client> finder, fighter;
    std::string boss;
    void SetUp() override {
        ServerFixture::SetUp();
        finder = player("finder");
        fighter = player("fighter");
        ASSERT_TRUE(finder->createNickname("Finder").success);
        ASSERT_TRUE(fighter->createNickname("Fighter").success);
        boss = finder->insert("WorldBoss", bossColumns(1'000'000)).json["inDate"];
    }
    // Reads through the fighter, who does not own the row, so each use also relies on boss rows
    // being readable by other players.
    json row() { return fighter->getRow("WorldBoss", boss).flatRows()[0]; }
    // Fighter n's record sits in column UDam followed by n, under the key "0": n = 2 reads UDam2.
    static json record(const json& row, int n) { return row["UDam" + std::to_string(n)]["0"]; }
};

TEST_F(ServerWorldBossDamageTest, FightsSubtractHitPointsAndKeepOneRecordPerFighter) {
    Reply first = fighter->worldBossDamage("WorldBoss", boss, 300'000);
    ASSERT_TRUE(first.success) << first.message;
    EXPECT_EQ(first.json["number"], 1);
    EXPECT_EQ(first.json["firstFight"], true);
    json r = row();
    EXPECT_EQ(r["HP"], 700'000);
    // ConnectUser started at 0, and the first fight leaves it at -1. It is not held at 0 the way
    // HP is.
    EXPECT_EQ(r["ConnectUser"], -1);
    EXPECT_EQ(r["AllUser"], 1);
    // The whole record is compared, so a missing, extra or wrongly typed field fails the test.
    // OwnerIndate ties the record to the player, whose nickname can change.
    EXPECT_EQ(record(r, 1), json({{"아이디", "Fighter"},
                                  {"도전횟수", 1},
                                  {"총피해량", 300'000},
                                  {"최고피해량", 300'000},
                                  {"보상획득확인", false},
                                  {"OwnerIndate", fighter->userInDate()}}));
    EXPECT_EQ(r["FindUserName"], "Finder") << "the finder's name from its sign-in; only the finder's fight renames the boss";

    // The second fight keeps its number: one more try, the total grows, the best stays.
    Reply second = fighter->worldBossDamage("WorldBoss", boss, 100'000);
    ASSERT_TRUE(second.success);
    EXPECT_EQ(second.json["number"], 1);
    EXPECT_EQ(second.json["firstFight"], false);
    r = row();
    EXPECT_EQ(r["AllUser"], 1);
    EXPECT_EQ(record(r, 1)["도전횟수"], 2);
    // 300,000 + 100,000 makes the total, while the best remains the larger single hit. AllUser
    // stays 1 because it counts fighters, not fights.
    EXPECT_EQ(record(r, 1)["총피해량"], 400'000);
    EXPECT_EQ(record(r, 1)["최고피해량"], 300'000);

    // The finder takes the next number and the boss follows the finder's current name.
    ASSERT_TRUE(finder->updateNickname("Renamed").success);
    Reply third = finder->worldBossDamage("WorldBoss", boss, 5'000'000'000LL);
    ASSERT_TRUE(third.success);
    EXPECT_EQ(third.json["number"], 2);
    r = row();
    // Only 600,000 hit points were left. HP stops at 0, but the record keeps the full
    // 5,000,000,000 and not the part that was needed.
    EXPECT_EQ(r["HP"], 0) << "never below 0";
    EXPECT_EQ(r["FindUserName"], "Renamed");
    EXPECT_EQ(record(r, 2)["최고피해량"], 5'000'000'000LL) << "beyond 32 bits";
    EXPECT_EQ(record(r, 2)["아이디"], "Renamed");
    EXPECT_EQ(third.json["row"]["HP"]["N"], "0") << "the reply carries the row as stored";
}

TEST_F(ServerWorldBossDamageTest, RefusedFightsAndPlainWritesChangeNothing) {
    // One real fight comes first, so record 1 and a count of 1 exist for the refused calls to aim
    // at.
    ASSERT_TRUE(fighter->worldBossDamage("WorldBoss", boss, 10).success);
    // The damage call refuses bad input with 400 and looks the boss up inside the named table, so
    // a valid key used with another table gives 404. The plain writes all give 403, even from the
    // finder who owns the row: hit points, records and the count change only through a fight.
    struct Case {
        const char* what;
        std::function<Reply()> call;
        const char* status;
    } cases[] = {
        {"negative damage", [&] { return fighter->worldBossDamage("WorldBoss", boss, -1); }, "400"},
        {"a table that is no boss table", [&] { return fighter->worldBossDamage("AllData", boss, 1); }, "400"},
        {"a missing boss", [&] { return fighter->worldBossDamage("WorldBoss", "nope", 1); }, "404"},
        {"the other table's boss", [&] { return fighter->worldBossDamage("WorldBoss_World", boss, 1); }, "404"},
        {"another's record", [&] { return finder->update("WorldBoss", boss, {{"UDam1", {{"0", {{"총피해량", 0}}}}}}); }, "403"},
        {"a record of one's own, written plainly", [&] { return fighter->update("WorldBoss", boss, {{"UDam1", {{"0", {{"총피해량", 9}}}}}}); }, "403"},
        {"hit points by arithmetic", [&] { return fighter->updateWithCalculation("WorldBoss", boss, {{"HP", CalcOp::Subtract, 1}}); }, "403"},
        {"hit points by the finder", [&] { return finder->update("WorldBoss", boss, {{"HP", 1}}); }, "403"},
        {"the participant count", [&] { return finder->updateWithCalculation("WorldBoss", boss, {{"AllUser", CalcOp::Add, 1}}); }, "403"},
        {"the finder's name by another", [&] { return fighter->update("WorldBoss", boss, {{"FindUserName", "x"}}); }, "403"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call().statusCode, c.status) << c.what;
    json r = row();
    // 1,000,000 - 10 from the opening fight alone. One refused call getting through would shift
    // the hit points, the count or the total.
    EXPECT_EQ(r["HP"], 999'990);
    EXPECT_EQ(r["AllUser"], 1);
    EXPECT_EQ(record(r, 1)["총피해량"], 10);
    EXPECT_TRUE(fighter->update("WorldBoss", boss, {{"LimitTime", "2024-05-06T12:53:20.000Z"}}).success)
        << "the fight time stays open to every fighter";
}

// Two devices whose first fights on one boss end together: each fight reads and writes under the
// file's write lock, so they take numbers 1 and 2 and both hits count.
using ServerWorldBossDamageFile = SharedFileServer;

TEST_F(ServerWorldBossDamageFile, TwoFirstFightsAtOnceTakeDifferentNumbers) {
    // Each client gets its own connection to the shared file, so the two fights meet at the file
    // and not inside a single service object.
    auto s1 = connect(), s2 = connect();
    ASSERT_TRUE(s1 && s2);
    Client one(s1), two(s2);
    ASSERT_TRUE(one.initialize().success && two.initialize().success);
    ASSERT_TRUE(one.customSignUp("one", "one").success && two.customSignUp("two", "two").success);
    // A single round could pass by luck if one fight finished before the other began. Ten rounds,
    // each on a new boss, give more chances of a real overlap.
    for (int round = 0; round < 10; ++round) {
        std::string boss = one.insert("WorldBoss", bossColumns(1000)).json["inDate"];
        // Each thread writes only its own reply, and both are read after the joins, so the replies
        // need no lock.
        Reply r1, r2;
        std::thread t1([&] { r1 = one.worldBossDamage("WorldBoss", boss, 100); });
        std::thread t2([&] { r2 = two.worldBossDamage("WorldBoss", boss, 200); });
        t1.join();
        t2.join();
        ASSERT_TRUE(r1.success && r2.success) << r1.message << " / " << r2.message;
        // Either fight may come first, so the test asks only that the numbers differ.
        EXPECT_NE(r1.json["number"], r2.json["number"]);
        json row = one.getRow("WorldBoss", boss).flatRows()[0];
        // 1000 - 100 - 200 = 700. If one fight overwrote the other, 900 or 800 would remain.
        EXPECT_EQ(row["HP"], 700);
        EXPECT_EQ(row["AllUser"], 2);
        // The number is a JSON value, so dump() turns 1 into the text that completes the column
        // name UDam1. Each record must carry the owner whose reply named that number.
        EXPECT_EQ(row["UDam" + r1.json["number"].dump()]["0"]["OwnerIndate"], one.userInDate());
        EXPECT_EQ(row["UDam" + r2.json["number"].dump()]["0"]["OwnerIndate"], two.userInDate());
    }
}

}  // namespace
}  // namespace platform_test
