// Competition stages on the service: the takeover operation between two signed-in players, its
// races, and the rules that keep every other write off the stage rows and other players' rows.
#include <functional>
#include <thread>

#include "platform/ServerFixture.h"
#include "support/TimeRewardsRow.h"

namespace platform_test {
namespace {

using nlohmann::json;
using testing_support::FreshTimeRewardsRow;

// Two players, each with a nickname and an idle row, on a service whose stages are seeded. SetUp
// replaces the base version instead of calling it, because the seed rows have to be in the config
// before the service opens. stage() and idle() read state back through ordinary client calls.
struct ServerCompetitionTest : ServerFixture {
    std::unique_ptr<Client> a, b;

    void SetUp() override {
        ServiceConfig config;
        config.clock = clock.clock();
        config.passwordCost = PasswordCost::Minimum;
        // The FightStage rows come first and in stage order, so index 14 is stage 15 of that
        // table.
        config.seedRows = competitionStageSeeds();
        // Stage 15 is held by a player whose idle row is gone.
        config.seedRows[14].columns.update(json{{"TopScore", 50}, {"Check", true}, {"TopUser_inDate", "gone"}});
        service = Service::open(config);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test goes on
        // to use a missing service.
        ASSERT_TRUE(service);
        a = withRow("a");
        b = withRow("b");
    }
    // The nickname is "N" plus the id, so player "a" shows up as "Na" in a stage's TopUser column.
    std::unique_ptr<Client> withRow(const std::string& id) {
        auto p = player(id);
        EXPECT_TRUE(p->createNickname("N" + id).success);
        EXPECT_TRUE(p->insert("TimeRewards", FreshTimeRewardsRow()).success);
        return p;
    }
    // Reads through player a whoever holds the stage. Indexing the first row relies on the stage
    // having been seeded.
    json stage(int n) { return a->getRows("FightStage", {{"Battle", CompareOp::Eq, n}}, 1).flatRows()[0]; }
    static json idle(Client& c) { return c.getMyRows("TimeRewards").flatRows()[0]; }
};

// Opens its own service instead of using the fixture, whose stage 15 already has a holder.
TEST(ServerCompetitionSeeds, TheFifteenStagesOfBothTablesStartWithoutHolders) {
    ServiceConfig config;
    config.passwordCost = PasswordCost::Minimum;
    config.seedRows = competitionStageSeeds();
    auto service = Service::open(config);
    ASSERT_TRUE(service);
    Client a(service);
    ASSERT_TRUE(a.initialize().success && a.customSignUp("a", "a").success);
    for (const char* table : {"FightStage", "FightStage_World"}) {
        // The limit is well above 15, so a surplus row would show in the count.
        json rows = a.getRows(table, {}, 100).flatRows();
        ASSERT_EQ(rows.size(), 15u) << table;
        std::vector<int> battles;
        for (const json& r : rows) {
            battles.push_back(r["Battle"]);
            EXPECT_EQ(r["TopScore"], 0);
            EXPECT_EQ(r["Check"], false);
            EXPECT_EQ(r["TopUser_inDate"], "");
        }
        // The query asks for no order, so the numbers are sorted before they are compared with 1
        // to 15.
        std::sort(battles.begin(), battles.end());
        for (int i = 0; i < 15; ++i) EXPECT_EQ(battles[i], i + 1);
    }
}

TEST_F(ServerCompetitionTest, TakeoverWritesTheStageTheHoldersAndNothingElse) {
    // The manual clock stands still between advances, so the times written below can be compared
    // as exact strings.
    const std::string t0 = formatUtc(clock.now());

    // A never-taken stage: only the stage and the taker's own row change.
    Reply first = a->competitionTakeover("FightStage", 3, 100);
    ASSERT_TRUE(first.success) << first.message;
    EXPECT_EQ(first.json["utcTime"], t0);
    json s = stage(3);
    EXPECT_EQ(s["TopScore"], 100);
    EXPECT_EQ(s["TopUser"], "Na");
    EXPECT_EQ(s["TopUser_inDate"], a->userInDate());
    EXPECT_EQ(s["Check"], true);
    EXPECT_EQ(idle(*a)["Score3"], 100);
    EXPECT_EQ(idle(*a)["WinTime3"], t0);
    // Compares b's whole row with a fresh one, so a stray write to any column fails the test. The
    // inDate and owner_inDate values are filled in first because the fresh row does not carry this
    // player's.
    EXPECT_EQ(idle(*b), [&] {
        json fresh = FreshTimeRewardsRow();
        fresh["inDate"] = idle(*b)["inDate"];
        fresh["owner_inDate"] = b->userInDate();
        return fresh;
    }()) << "nobody else's row is touched";
    // A neighbouring stage and the same stage number in the other table must both stay untouched.
    EXPECT_EQ(stage(2)["TopScore"], 0);
    EXPECT_EQ(a->getRows("FightStage_World", {{"Battle", CompareOp::Eq, 3}}, 1).flatRows()[0]["TopScore"], 0);

    // A tie keeps the holder and writes nothing.
    EXPECT_EQ(b->competitionTakeover("FightStage", 3, 100).statusCode, "409");
    // 100 against 100 is not enough: a takeover needs a strictly higher score.
    EXPECT_EQ(stage(3)["TopUser_inDate"], a->userInDate());
    EXPECT_EQ(idle(*b)["Score3"], 0);

    // The holder beats their own score: still holding since the first win, no loss time.
    clock.advance(3'600'000);
    // Puts a value into the loss time first. Without it the column would already be empty and the
    // check below could not show that the takeover clears it.
    ASSERT_TRUE(a->update("TimeRewards", idle(*a)["inDate"], {{"LoseTime3", "stale"}}).success);
    ASSERT_TRUE(a->competitionTakeover("FightStage", 3, 150).success);
    EXPECT_EQ(stage(3)["TopScore"], 150);
    EXPECT_EQ(idle(*a)["Score3"], 150);
    EXPECT_EQ(idle(*a)["WinTime3"], t0);
    EXPECT_EQ(idle(*a)["LoseTime3"], "");

    // Taken from another player: their loss time and the new holder's win time are the same now.
    clock.advance(60'000);
    const std::string t1 = formatUtc(clock.now());
    // One point above the 150 held is enough to take the stage.
    ASSERT_TRUE(b->competitionTakeover("FightStage", 3, 151).success);
    EXPECT_EQ(stage(3)["TopUser"], "Nb");
    EXPECT_EQ(idle(*a)["LoseTime3"], t1);
    EXPECT_EQ(idle(*a)["WinTime3"], t0) << "the lobby settles the lost stage from its win time";
    EXPECT_EQ(idle(*a)["Score3"], 150);
    EXPECT_EQ(idle(*b)["WinTime3"], t1);
    EXPECT_EQ(idle(*b)["LoseTime3"], "");
    EXPECT_EQ(idle(*b)["Score3"], 151);
}

TEST_F(ServerCompetitionTest, RefusedTakeoversWriteNothing) {
    // This player is signed in but has no idle row, which is what the last case needs.
    auto rowless = player("c");
    // The calls are wrapped in functions so that they run one at a time in the loop, next to the
    // check that names the case.
    struct Case {
        const char* what;
        std::function<Reply()> call;
        const char* status;
    } cases[] = {
        {"a stage number past 15", [&] { return a->competitionTakeover("FightStage", 16, 5); }, "400"},
        {"stage 0", [&] { return a->competitionTakeover("FightStage", 0, 5); }, "400"},
        {"a negative score", [&] { return a->competitionTakeover("FightStage", 1, -5); }, "400"},
        {"a table that is no competition", [&] { return a->competitionTakeover("TimeRewards", 1, 5); }, "400"},
        {"a score of 0 on a fresh stage", [&] { return a->competitionTakeover("FightStage", 1, 0); }, "409"},
        {"a taker without an idle row", [&] { return rowless->competitionTakeover("FightStage", 1, 5); }, "404"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call().statusCode, c.status) << c.what;
    // Checked after the loop because several cases aim at stage 1: none may leave it held or put a
    // score in a's row.
    EXPECT_EQ(stage(1)["Check"], false);
    EXPECT_EQ(idle(*a)["Score1"], 0);
}

TEST_F(ServerCompetitionTest, AHolderWithoutAnIdleRowLosesTheStageQuietly) {
    ASSERT_EQ(stage(15)["TopUser_inDate"], "gone");
    // The seeded score is 50, so 51 wins. The old holder "gone" matches no player's row, and that
    // must not make the takeover fail.
    Reply r = a->competitionTakeover("FightStage", 15, 51);
    ASSERT_TRUE(r.success) << r.message;
    EXPECT_EQ(stage(15)["TopUser_inDate"], a->userInDate());
    EXPECT_EQ(idle(*a)["WinTime15"], formatUtc(clock.now()));
    // With no row for the old holder, the loss time must not end up on a bystander.
    EXPECT_EQ(idle(*b)["LoseTime15"], "");
}

TEST_F(ServerCompetitionTest, TheHigherOfTwoTakeoversStaysInEitherOrder) {
    for (bool higherFirst : {true, false}) {
        // Each order gets its own stage, so the second pass also begins without a holder.
        const int n = higherFirst ? 5 : 6;
        Client& first = higherFirst ? *a : *b;
        Client& second = higherFirst ? *b : *a;
        // Player a offers 100 and b offers 90 in both passes; only who goes first changes.
        Reply r1 = first.competitionTakeover("FightStage", n, higherFirst ? 100 : 90);
        Reply r2 = second.competitionTakeover("FightStage", n, higherFirst ? 90 : 100);
        EXPECT_TRUE(r1.success);
        // The second call wins only if it is the higher one: 90 after 100 is refused, 100 after 90
        // succeeds.
        EXPECT_EQ(r2.success, !higherFirst) << r2.statusCode;
        EXPECT_EQ(stage(n)["TopScore"], 100);
        EXPECT_EQ(stage(n)["TopUser_inDate"], a->userInDate());
    }
}

TEST_F(ServerCompetitionTest, PlainWritesToStagesAndOtherPlayersRowsAreRefused) {
    // Direct updates address a row by its inDate, so both keys are fetched before the cases use
    // them.
    const std::string stageKey = stage(1)["inDate"];
    const std::string theirs = idle(*b)["inDate"];
    // The two kinds of refusal differ. Naming another player's row by key gives 403, while a
    // condition that fits only another player's row finds nothing to write and gives 404.
    struct Case {
        const char* what;
        std::function<Reply()> call;
        const char* status;
    } cases[] = {
        {"a stage's top score", [&] { return a->update("FightStage", stageKey, {{"TopScore", 1}}); }, "403"},
        {"a stage's holder", [&] { return a->update("FightStage", stageKey, {{"TopUser_inDate", a->userInDate()}}); }, "403"},
        {"a stage by condition", [&] { return a->updateWhere("FightStage", {{"Battle", CompareOp::Eq, 1}}, {{"Check", true}}); }, "403"},
        {"a stage in a transaction", [&] { return a->transaction({{"FightStage", stageKey, {{"TopScore", 9}}}}); }, "403"},
        {"another's loss time", [&] { return a->update("TimeRewards", theirs, {{"LoseTime1", "now"}}); }, "403"},
        {"another's win time", [&] { return a->updateWhere("TimeRewards", {{"owner_inDate", CompareOp::Eq, b->userInDate()}}, {{"WinTime1", ""}}); }, "404"},
        {"a second idle row", [&] { return a->insert("TimeRewards", FreshTimeRewardsRow()); }, "409"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call().statusCode, c.status) << c.what;
    EXPECT_EQ(stage(1)["TopScore"], 0);
    EXPECT_EQ(idle(*b)["LoseTime1"], "");
    // Two idle rows exist by now, a's and b's, yet a's listing holds just one.
    EXPECT_EQ(a->getRows("TimeRewards", {}, 10).flatRows().size(), 1u) << "other players' idle rows are not listed";
    EXPECT_TRUE(a->update("TimeRewards", idle(*a)["inDate"], {{"WinTime1", "mine"}}).success) << "own row stays writable";
}

// Two connections on one database file, as two devices would be: each takeover reads and writes
// under the file's write lock, so the higher score stays whichever transaction runs first.
using ServerCompetitionFile = SharedFileServer;

TEST_F(ServerCompetitionFile, RacingTakeoversOnOneFileKeepTheHigherScore) {
    auto s1 = connect(PasswordCost::Minimum, competitionStageSeeds());
    auto s2 = connect(PasswordCost::Minimum, competitionStageSeeds());
    // connect() gives a null service when the file stayed locked, so both are checked before a
    // client uses them.
    ASSERT_TRUE(s1 && s2);
    Client hi(s1), lo(s2);
    ASSERT_TRUE(hi.initialize().success && lo.initialize().success);
    ASSERT_TRUE(hi.customSignUp("hi", "hi").success && lo.customSignUp("lo", "lo").success);
    // Both players need an idle row, since a takeover without one is refused and there would be no
    // race.
    ASSERT_TRUE(hi.insert("TimeRewards", FreshTimeRewardsRow()).success);
    ASSERT_TRUE(lo.insert("TimeRewards", FreshTimeRewardsRow()).success);
    for (int n = 1; n <= 15; ++n) {
        // The replies are ignored because both courses are valid: 90 may win briefly and then be
        // beaten, or arrive late and be refused. What counts is the final row.
        std::thread t1([&] { hi.competitionTakeover("FightStage", n, 100); });
        std::thread t2([&] { lo.competitionTakeover("FightStage", n, 90); });
        // Both threads are joined before the stage is read, so the row shows the result of the
        // finished pair. This also keeps n alive and unchanged while the threads refer to it.
        t1.join();
        t2.join();
        json row = hi.getRows("FightStage", {{"Battle", CompareOp::Eq, n}}, 1).flatRows()[0];
        EXPECT_EQ(row["TopScore"], 100) << "stage " << n;
        EXPECT_EQ(row["TopUser_inDate"], hi.userInDate()) << "stage " << n;
    }
}

}  // namespace
}  // namespace platform_test
