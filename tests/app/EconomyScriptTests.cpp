// The lobby's economy screens as a player meets them: the real game on a fresh user folder,
// signed in as a guest.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunGame.h"
#include "support/TestWorld.h"

namespace {

// The numbers fix the price at 100 tokens a box: 250 offers "Max (2)", and opening two leaves 250
// - 2 x 100 = 50, with the odd half box unspent. The saved balance is checked before the
// two-second wait, so the tokens must be gone by the time the box is tapped, not when the rewards
// appear. The back key must then close the box view.
TEST(EconomyScript, TwoAndAHalfBoxesOfTokensOpenTwoBoxes) {
    const std::string dir = testing_support::makeTempDir("game-economy");
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "signin guest\n"
                                               "set TutorialCountKey 3\n"
                                               "set Token 250\n"
                                               "scene MainScene\n"
                                               "expect TokenOpenButton/NoticeDot active == true\n"
                                               "tap TokenOpenButton\n"
                                               "expect TokenBoxOpenRoot/#0/CountGrid/#1/MaxText text == \"Max (2)\"\n"
                                               "tap TokenBoxOpenRoot/#0/CountGrid/#1\n"
                                               "tap TokenBoxOpenRoot/#0/boxCloseImage\n"
                                               "expect-saved Token == 50\n"
                                               "seconds 2\n"
                                               "expect TokenBoxOpenRoot/#0/RewardItemGrid/#0/ItemIcon/Gold active == true\n"
                                               "expect TokenBoxOpenRoot/#0/ResetButton active == false\n"
                                               "key back\n"
                                               "expect TokenBoxOpenRoot/#0 active == false\n"),
              0);
    std::filesystem::remove_all(dir);
}

// Follows one claim from start to end: the notice dot is lit before the visit, the first day's
// cell gets its Clear mark, Panel2 opens, and the dot goes out. The saved AttendanceNumber of 1
// shows that the claim was stored and not merely drawn.
TEST(EconomyScript, AFreshPlayerTakesTheFirstDayOfAttendance) {
    const std::string dir = testing_support::makeTempDir("game-economy");
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "signin guest\n"
                                               "scene MainScene\n"
                                               "expect ETCGrid/#2/NoticeDot active == true\n"
                                               "tap ETCGrid/#2\n"
                                               "tap AttendanceRoot/#0/Grid/#0\n"
                                               "expect AttendanceRoot/#0/Grid/#0/Clear active == true\n"
                                               "expect Panel2 active == true\n"
                                               "expect ETCGrid/#2/NoticeDot active == false\n"
                                               "expect-saved AttendanceNumber == 1\n"),
              0);
    // Reached after a failed expectation as well, since EXPECT_EQ lets the test go on.
    std::filesystem::remove_all(dir);
}

}  // namespace
