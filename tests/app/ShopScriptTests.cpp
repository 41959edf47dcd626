// The shop as a player meets it: the real game on a fresh user folder, signed in as a guest.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunGame.h"
#include "support/TestWorld.h"

namespace {

// The gem total and the disabled slot are checked straight after the tap, in the same visit to the
// shop. The clock is then moved on by a day and the shop button tapped again, and the slot must be
// open. The test therefore needs no real waiting.
TEST(ShopScript, TheFreeSlotPaysAtOnceAndClosesUntilTheNextDay) {
    const std::string dir = testing_support::makeTempDir("game-shop");
    // The total of 50 counts on the guest starting from a new folder, where no earlier purchase or
    // saved gems can change it.
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "signin guest\n"
                                               "set TutorialCountKey 3\n"
                                               "scene MainScene\n"
                                               "tap BottomBack/#3/Button\n"
                                               "tap FreeBuyContentRoot/BuyContent/#1\n"
                                               "expect Panel2 active == true\n"
                                               "expect GemText text == \"50\"\n"
                                               "expect FreeBuyContentRoot/BuyContent/#1 interactable == false\n"
                                               "key back\n"
                                               "clock add 1d\n"
                                               "tap BottomBack/#3/Button\n"
                                               "expect FreeBuyContentRoot/BuyContent/#1 interactable == true\n"),
              0);
    std::filesystem::remove_all(dir);
}

}  // namespace
