#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TestWorld.h"

TEST(BattleDriver, BattleNormalBuildsTheFieldOfMapOne) {
    std::string dir = testing_support::makeTempDir("game-battle-driver");
    std::string cmd = std::string("GAME_USER_DIR=") + dir + " " + GAME_APP_BIN + " --headless --script - <<'EOF'\n" +
                      "battle normal 1 1\n"
                      "expect CharacterBackGround childCount == 63\n"
                      "expect Castle position == [1.871999979019165,0.0,1.871999979019165]\n"
                      "expect CharacterBackGround/#0/#1 active == true\n"    // map 1's path starts on tile 0
                      "expect CharacterBackGround/#13/#1 active == false\n"  // the castle tile
                      "expect EffectPool childCount == 1\n"
                      "expect GoldPointNumberText text == 500\n"
                      "EOF\n";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::remove_all(dir);
}
