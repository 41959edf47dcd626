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
