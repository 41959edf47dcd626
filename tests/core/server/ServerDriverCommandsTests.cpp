/*
 * Runs clock and server command lines through a ScriptRunner that works on the fixture's own
 * world. Each test initialises the client, passes lines to run(), then reads the effect from
 * outside the runner: from the device's clock, or from the client's utcTime call.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/server/ManagerFixture.h"
#include "core/driver/CoreCommands.h"
#include "engine/driver/ScriptRunner.h"
#include "platform/server/Clock.h"

namespace manager_test {
namespace {

struct ServerDriverCommands : ManagerFixture {
    std::ostringstream out, err;
    std::unique_ptr<engine::ScriptRunner> runner;
    void SetUp() override {
        ManagerFixture::SetUp();
        runner = std::make_unique<engine::ScriptRunner>(*w, out, err);
        AddCoreDriverCommands(*runner);
    }
    bool run(const std::string& line) {
        std::string e;
        return runner->runLine(line, e);
    }
    int64_t serverMs() {
        int64_t ms = 0;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do
        // not compile in a function returning int64_t.
        auto r = client().utcTime();
        EXPECT_TRUE(r.success);
        EXPECT_TRUE(platform::server::parseUtc(r.json["utcTime"], ms));
        return ms;
    }
};

TEST_F(ServerDriverCommands, TheClockMovesTheDeviceAndTheServerTogether) {
    ASSERT_TRUE(client().initialize().success);
    int64_t target = 0;
    ASSERT_TRUE(platform::server::parseUtc("2030-01-01T00:00:00.000Z", target));
    ASSERT_TRUE(run("clock set 2030-01-01T00:00:00Z"));
    EXPECT_NEAR(double(w->device().nowMs()), double(target), 5000);
    EXPECT_NEAR(double(serverMs()), double(target), 5000);
    ASSERT_TRUE(run("clock add 2d"));
    EXPECT_NEAR(double(serverMs()), double(target + 2 * 86'400'000LL), 5000);
    ASSERT_TRUE(run("clock add -90m"));
    // The steps add up: two days forward and 90 minutes back leave both clocks 167,400,000 ms past
    // the target.
    EXPECT_NEAR(double(w->device().nowMs()), double(target + 2 * 86'400'000LL - 5'400'000LL), 5000);
    // In turn: no date, no unit, an unknown unit, an unknown verb.
    for (const char* bad : {"clock set tomorrow", "clock add 5", "clock add 5x", "clock turn 1h"})
        EXPECT_FALSE(run(bad)) << bad;
}

TEST_F(ServerDriverCommands, ServerFailMakesTheNextCallsFail) {
    // Comes before the fail command, so initialising cannot use up either of the two failures.
    ASSERT_TRUE(client().initialize().success);
    ASSERT_TRUE(run("server fail 2"));
    EXPECT_EQ(client().utcTime().statusCode, "503");
    EXPECT_EQ(client().utcTime().statusCode, "503");
    EXPECT_TRUE(client().utcTime().success);
    for (const char* bad : {"server fail", "server fail -1", "server fail two", "server crash 1"})
        EXPECT_FALSE(run(bad)) << bad;
}

}  // namespace
}  // namespace manager_test
