/*
 * Runs whole battle scripts through runGameScript, expecting 0 from the scripts that should pass
 * and 1 from every refused team line.
 */
#include <gtest/gtest.h>

#include "support/RunGame.h"

TEST(BattleDriver, BattleNormalBuildsTheFieldOfMapOne) {
    EXPECT_EQ(testing_support::runGameScript("battle normal 1 1\n"
                                             "expect CharacterBackGround childCount == 63\n"
                                             "expect Castle position == [1.871999979019165,0.0,1.871999979019165]\n"
                                             "expect CharacterBackGround/#0/#1 active == true\n"   // map 1's path starts on tile 0
                                             "expect CharacterBackGround/#13/#1 active == false\n"  // the castle tile
                                             "expect EffectPool childCount == 1\n"
                                             "expect GoldPointNumberText text == 500\n"),
              0);
}

// The order of the script lines matters: team writes to the row HeroEquipNum names at that moment,
// so the set line comes first.
TEST(BattleDriver, TeamSetsTheTeamInUseAndRefusesAnythingButEightDifferentHeroes) {
    // The team in use is row HeroEquipNum; slot 0 and the other rows stay as they were.
    EXPECT_EQ(testing_support::runGameScript("set HeroEquipNum 1\n"
                                             "team 36 1 20 21 22 23 24 25\n"
                                             "expect-saved HeroSelectNumber == "
                                             "[[0,1,2,3,4,5,6,7,8],[0,36,1,20,21,22,23,24,25],[0,1,2,3,4,5,6,7,8]]\n"
                                             "battle normal 1 1\n"),
              0);
    // Each entry breaks the rule in one way: seven heroes, nine heroes, 7 given twice, hero 0,
    // hero 37, letters after a number, no numbers at all. Hero 36 passes above, so 36 is the
    // highest number accepted.
    for (const char* bad : {"team 1 2 3 4 5 6 7", "team 1 2 3 4 5 6 7 8 9", "team 1 2 3 4 5 6 7 7",
                            "team 0 2 3 4 5 6 7 8", "team 1 2 3 4 5 6 7 37", "team 1 2 3 4 5 6 7 8abc", "team"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(testing_support::runGameScript(std::string(bad) + "\n", true), 1);
    }
}
