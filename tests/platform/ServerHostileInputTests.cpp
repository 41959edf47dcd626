// The service against a hostile player and against bad luck: malformed and oversized values,
// values stored before their checks existed, and several connections on one database file.
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

#include "platform/ServerFixture.h"
#include "platform/server/Sqlite.h"

namespace platform_test {
namespace {

using nlohmann::json;

// Wraps the number 1 in the given number of one-element lists, so nested(2) is [[1]]. The value is
// moved at each step, so the growing nest is not copied.
json nested(size_t depth) {
    json v = 1;
    for (size_t i = 0; i < depth; ++i) v = json::array({std::move(v)});
    return v;
}

// A 20,000-deep list as JSON text, built without recursion.
std::string deepText(size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

struct ServerHostileInputTest : ServerFixture {};

TEST_F(ServerHostileInputTest, ValuesThatCannotBeRenderedSafelyAreRefusedNamingTheColumn) {
    auto p = player("p");
    // p now owns an idle row, and a second insert would normally answer 409. The inserts below
    // must answer 400 instead, which shows that values are checked before the one-row rule.
    std::string row = p->insert("TimeRewards", {{"Score1", 1}, {"LoseTime1", ""}}).json["inDate"];
    // Copying a value this deep would itself exhaust the stack: it is moved into place only.
    json tooDeep = json::object();
    tooDeep["LoseTime1"] = json::parse(deepText(20'000));
    // Both calls in the braces finish before the loop body runs; the loop only goes through the
    // replies.
    for (Reply r : {p->update("TimeRewards", row, tooDeep), p->insert("TimeRewards", tooDeep)}) {
        EXPECT_EQ(r.statusCode, "400");
        EXPECT_NE(r.message.find("LoseTime1"), std::string::npos) << r.message;
    }
    // Each case is wrong in one way, and each sits in LoseTime1. Faults inside a list or a map
    // must still be reported under that column's name.
    struct Case {
        const char* what;
        json columns;
    } cases[] = {
        {"one level past the bound", {{"LoseTime1", nested(33)}}},
        {"overlong slash", {{"LoseTime1", "\xC0\xAF"}}},
        {"encoded surrogate", {{"LoseTime1", "\xED\xA0\x80"}}},
        {"lone continuation byte", {{"LoseTime1", "a\x80"}}},
        {"cut-off letter", {{"LoseTime1", "\xEA\xB0"}}},
        {"past U+10FFFF", {{"LoseTime1", "\xF4\x90\x80\x80"}}},
        {"bad text inside a list", {{"LoseTime1", {"ok", "\xFF"}}}},
        {"bad key inside a map", {{"LoseTime1", {{"\xC1\x81", 1}}}}},
        {"not a finite number", {{"LoseTime1", std::numeric_limits<double>::infinity()}}},
    };
    for (const Case& c : cases) {
        for (Reply r : {p->update("TimeRewards", row, c.columns), p->insert("TimeRewards", c.columns)}) {
            EXPECT_EQ(r.statusCode, "400") << c.what;
            EXPECT_NE(r.message.find("LoseTime1"), std::string::npos) << c.what << ": " << r.message;
        }
    }
    // The bound is inclusive: 32 levels are stored and 33 are refused.
    EXPECT_TRUE(p->update("TimeRewards", row, {{"LoseTime1", nested(32)}}).success) << "deep enough for any record";
    // Log entries go through the same text check as rows.
    EXPECT_EQ(p->insertLog("Play", {{"where", "\xC0\xAF"}}).statusCode, "400");
    // The deepest accepted value must also come back unchanged, so the read side allows the same
    // depth as the write side.
    EXPECT_EQ(p->getMyRows("TimeRewards").flatRows()[0]["LoseTime1"], nested(32));
}

// Some literals in the list are split in two because a hex escape takes in every hex digit after
// it: "\x81bc" in one piece would be read as a single escape.
TEST_F(ServerHostileInputTest, NicknamesMustBeValidTextBeforeTheyAreCompared) {
    auto a = player("a");
    auto b = player("b");
    ASSERT_TRUE(a->createNickname("Abc").success);
    // 'A' written as an overlong two-byte form, a surrogate half, a stray byte: each would display
    // like a name or garble it, and none may get past the uniqueness check.
    for (const char* bad : {"\xC1\x81" "bc", "Ab\xED\xB0\x80", "Abc\xFF", "\xE0\x81\x81" "bc"}) {
        Reply r = b->createNickname(bad);
        EXPECT_EQ(r.statusCode, "400");
        // The message is checked too, since a 400 could also come from the length or character
        // rules.
        EXPECT_NE(r.message.find("UTF-8"), std::string::npos) << r.message;
    }
    // A valid spelling that differs only in case reaches the comparison and conflicts with "Abc".
    EXPECT_EQ(b->createNickname("abc").statusCode, "409");
    EXPECT_TRUE(b->createNickname("닉네임").success);
}

TEST_F(ServerHostileInputTest, AdditionTakesOnlyWhole64BitNumbers) {
    auto p = player("p");
    // Gold is the largest unsigned 64-bit number, beyond the signed range, and Gem is a fraction.
    // Storing them is allowed; only adding to them is refused.
    std::string save = p->insert("AllData", {{"Gold", 18446744073709551615ULL}, {"Gem", 0.5}, {"Token", 7}})
                           .json["inDate"];
    for (const char* column : {"Gold", "Gem"}) {
        Reply r = p->updateWithCalculation("AllData", save, {{column, CalcOp::Add, 1}});
        EXPECT_EQ(r.statusCode, "400") << column;
        EXPECT_NE(r.message.find(column), std::string::npos);
    }
    // Two steps on one column in a single call. 7 - 9223372036854775807 gives
    // -9223372036854775800, which still fits; taking 9 more gives -9223372036854775809, one below
    // the smallest signed value.
    EXPECT_EQ(p->updateWithCalculation("AllData", save, {{"Token", CalcOp::Subtract, INT64_MAX}, {"Token", CalcOp::Subtract, 9}})
                  .statusCode,
              "400")
        << "below the smallest 64-bit number";
    json row = p->getMyRows("AllData").flatRows()[0];
    EXPECT_EQ(row["Gold"], 18446744073709551615ULL) << "nothing was written";
    // Still 7, so the first step, which fitted by itself, was not kept when the second failed.
    EXPECT_EQ(row["Token"], 7);
    // An ordinary addition to the same row works, so the refusals above came from the numbers and
    // not from the row.
    EXPECT_TRUE(p->updateWithCalculation("AllData", save, {{"Token", CalcOp::Add, 1}}).success);
}

// Calls the verifier directly, with the clock passed in, because the service's own clock stays at
// a fixed time.
TEST_F(ServerHostileInputTest, TokenTimesNearTheEndOfTheRangeDoNotWrap) {
    std::string why;
    // The expiry is the largest 64-bit number, so adding even 1 ms to it would overflow. The token
    // must still count as valid.
    signin::IdentityClaims far{signin::kGoogleIssuer, "castle-defence", "g-1", "", clock.now(), INT64_MAX};
    EXPECT_TRUE(signin::verifyIdentityToken(signin::signIdentityToken(far, key), key, signin::kGoogleIssuer,
                                            "castle-defence", clock.now(), why))
        << why;
    // Here the clock is at the edge as well, with 5 ms left before the expiry.
    signin::IdentityClaims late{signin::kGoogleIssuer, "castle-defence", "g-1", "", INT64_MAX - 5, INT64_MAX};
    EXPECT_TRUE(signin::verifyIdentityToken(signin::signIdentityToken(late, key), key, signin::kGoogleIssuer,
                                            "castle-defence", INT64_MAX - 5, why))
        << "a clock at the end of the range: " << why;
    // The opposite edge: subtracting anything from these times would overflow, and a wrapped
    // result could make an ancient token look current.
    signin::IdentityClaims old{signin::kGoogleIssuer, "castle-defence", "g-1", "", INT64_MIN, INT64_MIN};
    EXPECT_FALSE(signin::verifyIdentityToken(signin::signIdentityToken(old, key), key, signin::kGoogleIssuer,
                                             "castle-defence", clock.now(), why));
    EXPECT_NE(why.find("expired"), std::string::npos) << why;
}

TEST_F(SharedFileServer, ADeepValueStoredEarlierIsAnsweredWithAnErrorNotACrash) {
    auto service = connect();
    ASSERT_TRUE(service);
    Client holder(service), rival(service);
    ASSERT_TRUE(holder.initialize().success && rival.initialize().success);
    ASSERT_TRUE(holder.customSignUp("holder", "holder").success && rival.customSignUp("rival", "rival").success);
    // The row is created with valid values first, so it has a real key and owner; only its stored
    // text is replaced below.
    std::string row = holder.insert("TimeRewards", {{"Score1", 1}, {"LoseTime1", ""}}).json["inDate"];
    std::string mine = holder.insert("AllData", {{"Gold", 1}}).json["inDate"];
    {
        // As a version without the write check left it.
        Sqlite raw(db);
        // Writes to the table directly, past the service's checks. The text is joined from strings
        // because handling a value this deep as JSON could exhaust the stack. The block ends this
        // second connection before the service reads the row.
        raw.prepare("UPDATE rows SET value = ?1 WHERE in_date = ?2")
            .bind(1, "{\"Score1\":1,\"LoseTime1\":" + deepText(20'000) + "}")
            .bind(2, row)
            .run();
    }
    // Covers reading by key, listing, updating and adding, by the owner and by a stranger. The
    // stranger's update would be 403 on a readable row, so the 500 shows that the unreadable value
    // is noticed first.
    for (Reply r : {rival.getRow("TimeRewards", row), holder.getMyRows("TimeRewards"),
                    holder.getRows("TimeRewards", {}), rival.update("TimeRewards", row, {{"LoseTime1", "now"}}),
                    holder.updateWithCalculation("TimeRewards", row, {{"Score1", CalcOp::Add, 1}})}) {
        EXPECT_EQ(r.statusCode, "500");
        EXPECT_NE(r.message.find("nested too deeply"), std::string::npos) << r.message;
    }
    EXPECT_TRUE(holder.getRow("AllData", mine).success) << "other rows still read";
}

TEST_F(SharedFileServer, ConcurrentSignInsAndAdditionsOnOneFileAllLand) {
    // The players' passwords are hashed at the real cost: checking one takes long enough for
    // other connections to write meanwhile, as they do in play.
    auto admin = connect(PasswordCost::Interactive);
    ASSERT_TRUE(admin);
    // The shared counter starts at 1000, so the final value shows directly how many additions were
    // kept.
    std::string counter = admin->adminInsertRow("UserNumber", {{"UserN", 1000}}).json["inDate"];
    // 8 × 10 = 80 sign-ins run beside 16 × 25 = 400 additions, so the counter can reach 1400 at
    // most.
    constexpr int kSignInThreads = 8, kSignIns = 10, kAddThreads = 16, kAdds = 25;
    // These accounts are made before the threads start and through the admin connection, because
    // connect() without an argument uses the minimum password cost.
    for (int t = 0; t < kSignInThreads; ++t) {
        Client c(admin);
        ASSERT_TRUE(c.initialize().success);
        ASSERT_TRUE(c.customSignUp("device-" + std::to_string(t), "pw").success);
    }
    using Clock = std::chrono::steady_clock;
    // Raised from many threads at once, hence atomic. The list of failures has its own mutex.
    std::atomic<int> added{0};
    std::vector<std::string> wrong;
    std::mutex wrongMutex;
    // A busy answer is right only once the lock wait has run out; one that comes sooner means the
    // connection could not wait at all.
    auto call = [&](const char* what, auto&& f) {
        // Timing starts before the call, so the time measured includes the whole lock wait.
        Clock::time_point start = Clock::now();
        Reply r = f();
        if (r.success) return true;
        // Allows 100 ms of slack below the configured wait for timer differences.
        bool waited = Clock::now() - start >= std::chrono::milliseconds(Sqlite::kLockWaitMs - 100);
        // A 503 after the full wait is tolerated and simply not counted. A 503 after, say, 20 ms
        // falls through and is recorded as a failure.
        if (r.statusCode == "503" && waited) return false;
        std::lock_guard lock(wrongMutex);
        wrong.push_back(std::string(what) + ": " + r.statusCode + " " + r.message);
        return false;
    };
    // Opening the file happens inside the timed call because it can wait for the lock too.
    // connect() may then give a null service, and the test relies on initialize() answering that
    // with a failed reply.
    auto connectClient = [&](std::unique_ptr<Client>& c) {
        return call("start", [&] {
            c = std::make_unique<Client>(connect());  // one connection per thread
            return c->initialize();
        });
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kSignInThreads; ++t) {
        // t is captured by value because the loop changes it while the thread is running. The
        // other captures are references to objects that outlive the join.
        threads.emplace_back([&, t] {
            std::unique_ptr<Client> c;
            if (!connectClient(c)) return;
            for (int i = 0; i < kSignIns; ++i)
                call("sign-in", [&] { return c->customSignIn("device-" + std::to_string(t), "pw"); });
        });
    }
    for (int t = 0; t < kAddThreads; ++t) {
        threads.emplace_back([&, t] {
            std::unique_ptr<Client> c;
            if (!connectClient(c) || !call("sign-up", [&] { return c->customSignUp("adder-" + std::to_string(t), "pw"); }))
                return;
            // Only an addition that answered success is counted, so one that gave up on the lock
            // must leave the counter alone.
            for (int i = 0; i < kAdds; ++i)
                if (call("addition", [&] { return c->updateWithCalculation("UserNumber", counter, {{"UserN", CalcOp::Add, 1}}); }))
                    ++added;
        });
    }
    // After the joins no thread touches the counter or the failure list, so both are read without
    // the mutex.
    for (auto& th : threads) th.join();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " failures that are not a lock wait run out, first: " << wrong.front();
    Client reader(admin);
    ASSERT_TRUE(reader.initialize().success);
    ASSERT_TRUE(reader.customSignIn("device-0", "pw").success);
    EXPECT_EQ(reader.getRow("UserNumber", counter).flatRows()[0]["UserN"], 1000 + added.load())
        << "every addition that answered success is counted once";
    // Without this, a run in which every addition timed out would pass the comparison above with
    // 1000 on both sides.
    EXPECT_GT(added.load(), 0);
}

}  // namespace
}  // namespace platform_test
