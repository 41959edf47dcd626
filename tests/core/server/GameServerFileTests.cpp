/*
 * Checks that the game server keeps its data in a file of the user folder. One world signs up a
 * player and inserts a row, a second world on the same folder reads it back, and then the admin
 * program lists it from outside the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/server/GameServer.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

TEST(GameServerFile, APlayersRowSurvivesARestartAndTheAdminToolSeesIt) {
    const std::string dir = testing_support::makeTempDir("server-file");
    {
        // This world is destroyed at the end of the block, so what the second one finds can only
        // come from the folder.
        engine::World world(engine::WorldConfig{dir});
        platform::server::Client& c = world.service<GameServer>().client();
        ASSERT_TRUE(c.initialize().success);
        ASSERT_TRUE(c.customSignUp("player", "a-long-enough-password").success);
        ASSERT_TRUE(c.insert("AllData", {{"Gold", 5}}).success);
    }
    ASSERT_TRUE(fs::exists(fs::path(dir) / GameServer::kDatabaseName));
    {
        engine::World world(engine::WorldConfig{dir});
        platform::server::Client& c = world.service<GameServer>().client();
        ASSERT_TRUE(c.initialize().success);
        ASSERT_TRUE(c.customSignIn("player", "a-long-enough-password").success);
        auto rows = c.getMyRows("AllData").flatRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]["Gold"], 5);
    }
    const fs::path admin = fs::path(GAME_APP_BIN).parent_path() / "admin" / "game-admin";
    const std::string out = dir + "/admin.txt";
    // std::system returns just a status, so the output goes through a file. env -u drops
    // GAME_SERVER_DB from the program's environment, so a value set where the tests run cannot
    // reach it.
    std::string cmd = "env -u GAME_SERVER_DB '" + admin.string() + "' --user-dir '" + dir + "' list-tables > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    EXPECT_NE(text.str().find("\"AllData\""), std::string::npos) << text.str();
    cmd = "env -u GAME_SERVER_DB '" + admin.string() + "' --user-dir '" + dir + "' list-rows AllData > '" + out + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::stringstream rows;
    rows << std::ifstream(out).rdbuf();
    // With exceptions off, unreadable output gives a discarded value, contains() is then false,
    // and the test fails showing the text.
    auto listed = nlohmann::json::parse(rows.str(), nullptr, false);
    ASSERT_TRUE(listed.contains("rows")) << rows.str();
    ASSERT_EQ(listed["rows"].size(), 1u);
    EXPECT_EQ(listed["rows"][0]["Gold"], 5) << "columns as plain values";
    EXPECT_FALSE(listed["rows"][0].value("owner_inDate", "").empty());
    fs::remove_all(dir);
}

}  // namespace
