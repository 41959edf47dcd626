// The collection pages as a player meets them: the real game on a fresh user folder, signed in
// as a guest, the starting artifact removed from its slot and equipped again.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/RunGame.h"
#include "support/TestWorld.h"

namespace {

// One script carries the whole visit, and its steps depend on each other: the saved values are set
// before MainScene opens, and the artifact has to be taken out before it can be put back. Removal
// is checked on screen and in the save, where the first row becomes all zeros while the other two
// keep their 33. Equipping again is checked only through the empty cell going away. The last steps
// move to the heroes and expect the first one's info panel and portrait.
TEST(CollectionScript, TheStartingArtifactIsRemovedAndEquippedAgain) {
    const std::string dir = testing_support::makeTempDir("game-collection");
    EXPECT_EQ(testing_support::runGameScriptIn(dir,
                                               "signin guest\n"
                                               "set TutorialCountKey 3\n"
                                               "scene MainScene\n"
                                               "tap BottomBack/#2/Button\n"
                                               "tap ArtifactSelectContent/#0\n"
                                               "tap ArtifactUseInfoRoot/#3\n"
                                               "expect ArtifactSelectContent/#0/ArtifactEmptyCell active == true\n"
                                               "expect-saved ArtifactSelectNumber == [[0,0,0,0,0],[0,33,0,0,0],[0,33,0,0,0]]\n"
                                               "tap HaveArtifactContent/#0\n"
                                               "tap ArtifactUseInfoRoot/#1\n"
                                               "expect ArtifactSelectContent/#0/ArtifactEmptyCell active == false\n"
                                               "tap BottomBack/#1/Button\n"
                                               "tap HeroSelectContent/#0\n"
                                               "tap HeroUseInfoRoot/#0\n"
                                               "expect HeroInfoViewRoot/Panel active == true\n"
                                               "expect HeroCellPos/HeroCell_A/HeroImage/Portrait sprite == 1Character/Image_2d/CharacterImage1\n"),
              0);
    // EXPECT_EQ does not end the test, so the folder is removed after a failed script too.
    std::filesystem::remove_all(dir);
}

}  // namespace
