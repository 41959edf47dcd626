// The sign-in as a player meets it: the real game on a fresh user folder, driven by scripts.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunGame.h"
#include "support/TestWorld.h"

namespace {

// Both runs use the same folder, and that is the point: the second run knows only what the first
// one saved. The first picks a language and taps the guest button, which must leave
// LoginStateNumber at 3 on disk.
TEST(SignInScript, AGuestReachesTheLobbyAndTheNextRunSignsInByItself) {
    const std::string dir = testing_support::makeTempDir("game-signin");
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "scene LoginScene\nframes 2\ntap KorButton\ntap GuestLoginButton\n"
                                               "seconds 3\nexpect DamageCheckMapButton active == true\n"
                                               "expect-saved LoginStateNumber == 3\n"
                                               "expect-saved NickNameAutoUserKey == true\n"),
              0);
    // No button is tapped this time, so the lobby can appear only if the saved sign-in is picked
    // up.
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "scene LoginScene\nseconds 3\n"
                                               "expect DamageCheckMapButton active == true\n"
                                               "expect-saved NickNameAutoUserKey == true\n"),
              0)
        << "no tap: the saved kind signs in again";
    std::filesystem::remove_all(dir);
}

// The command has to end in the lobby from two starting points: with no sign-in under way, and
// with one already running.
TEST(SignInScript, SigninGuestWaitsForTheLobbyWhicheverWayTheSignInStarts) {
    const std::string dir = testing_support::makeTempDir("game-signin");
    // The driver's own load of "LoginScene" (for set) starts no sign-in; signin guest presses the button.
    EXPECT_EQ(testing_support::runGameScriptIn(dir, "set Gold 5\nget LoginStateNumber\nsignin guest\n"
                                                    "expect DamageCheckMapButton active == true\n"
                                                    "expect-saved LoginStateNumber == 3\n"),
              0);
    // The folder still holds the guest sign-in saved by the run above, so loading LoginScene
    // starts signing in before the command is reached.
    EXPECT_EQ(testing_support::runGameScriptIn(dir, "scene LoginScene\nsignin guest\nexpect DamageCheckMapButton active == true\n"),
              0)
        << "a sign-in already running by itself is waited for";
    std::filesystem::remove_all(dir);
}

}  // namespace
