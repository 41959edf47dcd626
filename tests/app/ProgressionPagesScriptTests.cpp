// The quest window, the ranking page and the tower's lock as a player meets them: the real game
// on a fresh user folder, signed in as a guest.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunGame.h"
#include "support/TestWorld.h"

namespace {

// One run goes through three parts of the lobby in turn, and each window must be closed by the
// back key before the next button is tapped. The daily list is checked as hidden before its tab is
// tapped, so its later appearance is the work of that tap.
TEST(ProgressionPagesScript, TheQuestWindowOpensOnTheMainQuestsAndTheTowerIsLocked) {
    // The new folder matters: the tower's lock is expected for a guest with no earlier progress
    // saved.
    const std::string dir = testing_support::makeTempDir("game-quests");
    // The ranking page gets 5 frames before its loading circle must be gone, so the check covers
    // the end of loading and not just the opening of the page.
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "signin guest\n"
                                               "set TutorialCountKey 3\n"
                                               "scene MainScene\n"
                                               "expect InfiniteTowerStageButton/Lock active == true\n"
                                               "tap ETCGrid/#0\n"
                                               "expect QuestRoot/#0 active == true\n"
                                               "expect MainContent/#0/FImage active == true\n"
                                               "expect DailyContent active == false\n"
                                               "tap Tapbar/Grid/#0\n"
                                               "expect DailyContent active == true\n"
                                               "key back\n"
                                               "expect QuestRoot/#0 active == false\n"
                                               "tap RankingStageButton\n"
                                               "frames 5\n"
                                               "expect RankingRoot/#0 active == true\n"
                                               "expect RankingRoot/#0/LoadingCircle active == false\n"
                                               "key back\n"
                                               "expect RankingRoot/#0 active == false\n"),
              0);
    std::filesystem::remove_all(dir);
}

}  // namespace
