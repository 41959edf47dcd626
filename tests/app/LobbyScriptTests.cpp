// The lobby as a player meets it: the real game on a fresh user folder, signed in as a guest,
// from the stage map into a normal stage.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunGame.h"
#include "support/TestWorld.h"

namespace {

// The stage window is opened, closed with the back key and opened a second time, so the test also
// shows that closing it leaves the map tappable. TutorialCountKey is set before MainScene loads;
// the test below leaves it unset and meets the tutorial there instead.
TEST(LobbyScript, AStageTappedOnTheMapShowsItsInfoAndPlaysIt) {
    const std::string dir = testing_support::makeTempDir("game-lobby");
    // All expectations sit inside the script, so its result of 0 is the one thing checked here.
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "signin guest\n"
                                               "set TutorialCountKey 3\n"
                                               "scene MainScene\n"
                                               "tap NormalStageButton/Button\n"
                                               "tap StageScrollView/#0/#0/StageCell/Stage_1/#1\n"
                                               "expect NormalStageBack/#0/StageText text == \"STAGE 1-1\"\n"
                                               "key back\n"
                                               "expect NormalStageBack active == false\n"
                                               "expect StageBackRoot/#0 active == true\n"
                                               "tap StageScrollView/#0/#0/StageCell/Stage_1/#1\n"
                                               "tap NormalStageBack/#0/PlayButton\n"
                                               "seconds 3\n"
                                               "expect CharacterBackGround active == true\n"),
              0);
    // EXPECT_EQ does not end the test, so the folder is removed even when the script fails.
    std::filesystem::remove_all(dir);
}

// Nothing sets TutorialCountKey here, so the tutorial object is already active when the map loads.
// One tap on TouchImage comes before the stage button, and TouchBlock/#1 is looked for only after
// 0.2 s of game time. From there the taps are those of the test above, which shows that the
// tutorial lets them through.
TEST(LobbyScript, ANewPlayerIsLedByTheTutorialIntoTheFirstBattle) {
    const std::string dir = testing_support::makeTempDir("game-lobby-tutorial");
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "signin guest\n"
                                               "scene MainScene\n"
                                               "expect TutorialRoot/#0 active == true\n"
                                               "tap TouchImage\n"
                                               "tap NormalStageButton/Button\n"
                                               "seconds 0.2\n"
                                               "expect TouchBlock/#1 active == true\n"
                                               "tap StageScrollView/#0/#0/StageCell/Stage_1/#1\n"
                                               "tap NormalStageBack/#0/PlayButton\n"
                                               "seconds 3\n"
                                               "expect CharacterBackGround active == true\n"),
              0);
    std::filesystem::remove_all(dir);
}

TEST(LobbyScript, TheSettingsScriptPicksALanguageAndChangesTheNickname) {
    const std::string dir = testing_support::makeTempDir("game-settings");
    // The script as shipped, its pictures written into this test's folder.
    std::stringstream file;
    // A script that cannot be opened leaves the text empty; the picture check below then fails,
    // whatever an empty run returns.
    file << std::ifstream(std::string(GAME_SOURCE_DIR) + "/data/scripts/settings.script").rdbuf();
    std::string script = file.str();
    // The search restarts from the beginning after each replacement, so it ends only because the
    // new folder's path does not itself contain "build/". The 6 is the length of that text.
    for (size_t at; (at = script.find("build/")) != std::string::npos;) script.replace(at, 6, dir + "/");
    EXPECT_EQ(testing_support::runGameScriptIn(dir, script), 0);
    // The picture proves that the script got as far as saving it, which the result alone would not
    // show.
    EXPECT_TRUE(std::filesystem::exists(dir + "/settings-nickname.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
