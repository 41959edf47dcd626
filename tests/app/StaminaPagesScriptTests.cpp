// Exploration, the world-boss page and the tower's refill as a player meets them: the shipped
// scripts on a fresh user folder, signed in as a guest.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunGame.h"
#include "support/TestWorld.h"

namespace {

// Runs data/scripts/`name` as shipped, its pictures written into `dir` instead of build/.
int RunShippedScript(const std::string& name, const std::string& dir) {
    std::stringstream file;
    file << std::ifstream(std::string(GAME_SOURCE_DIR) + "/data/scripts/" + name).rdbuf();
    std::string script = file.str();
    if (script.empty()) return -1;
    for (size_t at; (at = script.find("build/")) != std::string::npos;) script.replace(at, 6, dir + "/");
    return testing_support::runGameScriptIn(dir, script);
}

TEST(StaminaPagesScript, AnExplorationSpendsAPointAndTheBossPageOpens) {
    const std::string dir = testing_support::makeTempDir("game-worldboss");
    EXPECT_EQ(RunShippedScript("worldboss.script", dir), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/worldboss-search.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/worldboss.png"));
    std::filesystem::remove_all(dir);
}

TEST(StaminaPagesScript, TheTowerPlusButtonOpensTheRefillPanel) {
    const std::string dir = testing_support::makeTempDir("game-tower");
    EXPECT_EQ(RunShippedScript("tower.script", dir), 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/tower-stamina-plus.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
