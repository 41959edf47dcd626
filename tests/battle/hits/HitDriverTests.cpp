#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "support/RunGame.h"

namespace {

// A team of melee heroes only, stage 1-1 with the tutorial done.
const std::string kStart =
    "scene LoginScene\n"
    "set HeroSelectNumber [[0,1,2,4,5,1,2,4,5],[0,1,2,4,5,1,2,4,5],[0,1,2,4,5,1,2,4,5]]\n"
    "set TutorialCountKey 3\n"
    "battle normal 1 1\n";

// Buys a random hero (it lands on the first bench tile) and drags it onto field tile `tile`.
std::string BuyAndPlace(int tile) {
    return "tap RandomHeroBuyButton\n"
           "drag CharacterBackGround/#57 CharacterBackGround/#" +
           std::to_string(tile) + "\n";
}

}  // namespace

TEST(HitDriver, MeleeHeroesBoughtAsTheGoldComesWinStageOneOne) {
    // The hero tiles of map 1, nearest the path first.
    const int tiles[] = {24, 22, 29, 17, 18, 19, 15, 8, 33, 36, 37, 38, 39, 40};
    std::string script = kStart;
    size_t next = 0;
    for (; next < 5; ++next) script += BuyAndPlace(tiles[next]);
    // Start the first wave; the countdown starts the others. A purchase without the gold for it
    // is refused and its drag finds an empty bench tile.
    script += "tap WaveStartButton\n";
    for (; next < std::size(tiles); ++next) script += "seconds 25\n" + BuyAndPlace(tiles[next]);
    script += "seconds 200\n"
              "expect StageEndRoot/StageEndPanel active == true\n"
              "expect StageEndRoot/StageEndPanel/GameClearBack active == true\n"
              "expect WaveNumberText text == \"WAVE 10/10\"\n";
    EXPECT_EQ(testing_support::runGameScript(script), 0);
}

TEST(HitDriver, WithoutHeroesTheCastleFalls) {
    const std::string script = kStart +
                               "tap WaveStartButton\n"
                               "seconds 420\n"
                               "expect StageEndRoot/StageEndPanel active == true\n"
                               "expect StageEndRoot/StageEndPanel/GameOverBack active == true\n";
    EXPECT_EQ(testing_support::runGameScript(script), 0);
}
