/*
 * Plays whole game scripts through runGameScript, which returns 0 when a run succeeds. Both tests
 * start from the same team and drag the first bought hero from bench tile 57 to field tile 24, so
 * the tutorial state decides the outcome. The scripted steps depend on each other: the purchase
 * fills the tile the drag starts from, and the wait lets the hero finish moving before its
 * position is read.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"

namespace {

// Every slot of the three teams holds hero 6, so a random purchase can only give that hero.
const std::string kTeam =
    "scene LoginScene\n"
    "set HeroSelectNumber [[0,6,6,6,6,6,6,6,6],[0,6,6,6,6,6,6,6,6],[0,6,6,6,6,6,6,6,6]]\n";

}  // namespace

TEST(HeroDriver, BoughtHeroesAreDraggedOntoTheFieldAndAttackTheFirstMonster) {
    // A battle starts with 500 gold, so 80 for the random hero and 100 for the card leave 320.
    EXPECT_EQ(testing_support::runGameScript(kTeam +
                                             "set TutorialCountKey 3\n"
                                             "battle normal 1 1\n"
                                             "tap RandomHeroBuyButton\n"
                                             "tap HeroSelectBack/#0\n"
                                             "expect GoldPointNumberText text == 320\n"
                                             "expect CharacterPool/#0 position == [-1.2480000257492065,0.05000000074505806,-2.496000051498413]\n"
                                             "drag CharacterBackGround/#57 CharacterBackGround/#24\n"
                                             "seconds 0.5\n"
                                             "expect CharacterPool/#0 position == [0.0,0.05000000074505806,0.6240000128746033]\n"
                                             "expect CharacterPool/#0/#0 animatorState == Idle\n"
                                             "tap WaveStartButton\n"
                                             "seconds 25\n"
                                             "expect CharacterPool/#0/#0 animatorState == Attack_State4\n"
                                             "expect CharacterPool/#1/#0 animatorState == Idle\n"),  // still on the bench
              0);
}

// The position expected after the drag is the bench position from the test above, which shows that
// the hero went back.
TEST(HeroDriver, TheFirstTutorialStepRefusesTheSameDrag) {
    EXPECT_EQ(testing_support::runGameScript(kTeam +
                                             "battle normal 1 1\n"
                                             "set TutorialCountKey 0\n"
                                             "tap RandomHeroBuyButton\n"
                                             "drag CharacterBackGround/#57 CharacterBackGround/#24\n"
                                             "seconds 0.5\n"
                                             "expect CharacterPool/#0 position == [-1.2480000257492065,0.05000000074505806,-2.496000051498413]\n"),
              0);
}
