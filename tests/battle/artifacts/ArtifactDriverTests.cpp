// The driver's `artifacts` command, and a tower floor played from a script up to its first pick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/field/BattleFixture.h"
#include "battle/field/driver/BattleCommands.h"
#include "support/RunGame.h"

// The set goes into the row that ArtifactEquipNum picks. An id not owned before becomes owned at
// level 1 when the command names no level. Id 0 stands for an empty slot and is never marked as
// owned.
TEST(ArtifactDriver, SetsTheSetInUseOwnedAtTheLevelGiven) {
    BattleFixture f;
    Singleton& s = f.S();
    s.ArtifactEquipNum = 2;
    // Artifact 7 is owned beforehand, so one call covers both a newly granted id (15) and one
    // whose level has to survive.
    s.ArtifactData_Save_Level[7] = 4;
    s.ArtifactHaveCheck[7] = true;
    std::vector<std::string> keys;
    std::string error;
    ASSERT_TRUE(SetArtifactSet(s, {"preset", "15", "0", "23", "7"}, keys, error)) << error;
    // Index 0 of a row is not a slot: the four ids fill indexes 1 to 4.
    EXPECT_EQ(s.ArtifactSelectNumber[2], (std::vector<int>{0, 15, 0, 23, 7}));
    EXPECT_EQ(s.ArtifactData_Save_Level[15], 1);
    EXPECT_EQ(s.ArtifactData_Save_Level[7], 4);  // owned already: keeps its level
    EXPECT_TRUE(s.ArtifactHaveCheck[23]);
    EXPECT_FALSE(s.ArtifactHaveCheck[0]);
    std::vector<std::string> tower = {"tower"};
    // Ids 20 to 35 fill exactly sixteen slots, so the "10" after them is read as the level and
    // slot 16 holds 35. A level that is given also overrides an owned one: 23 goes from 1 to 10,
    // while 7, not in this list, stays at 4.
    for (int id = 20; id < 36; ++id) tower.push_back(std::to_string(id));
    tower.push_back("10");
    ASSERT_TRUE(SetArtifactSet(s, tower, keys, error)) << error;
    EXPECT_EQ(s.M_ArtifactSelectNumber[static_cast<size_t>(s.M_ArtifactEquipNum)][16], 35);
    EXPECT_EQ(s.ArtifactData_Save_Level[23], 10);
    EXPECT_EQ(s.ArtifactData_Save_Level[7], 4);
    // The same vector went through the preset call, so an exact match also shows that nothing of
    // that call is left in it.
    EXPECT_EQ(keys, (std::vector<std::string>{"M_ArtifactSelectNumberKey", "ArtifactHaveCheck", "ArtifactDataSaveLevel"}));
}

TEST(ArtifactDriver, RefusesBadSetsAndChangesNothing) {
    BattleFixture f;
    Singleton& s = f.S();
    // These are copies, compared once after all the refused calls, so a partial write by one of
    // them would show.
    const auto presets = s.ArtifactSelectNumber;
    const auto levels = s.ArtifactData_Save_Level;
    const auto owned = s.ArtifactHaveCheck;
    // The level has to lie in 1 to 10, hence 11 and 0, and an id may not exceed 35. Only real ids
    // must differ: several zeros in one preset are accepted.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {},
             {"presets", "1", "2", "3", "4"},
             {"preset", "1", "2", "3"},
             {"preset", "1", "2", "3", "4", "5", "6"},
             {"preset", "1", "2", "2", "4"},
             {"preset", "1", "2", "3", "36"},
             {"preset", "1", "2", "3", "-1"},
             {"preset", "1", "2", "3", "4x"},
             {"preset", "1", "2", "3", "4", "11"},
             {"preset", "1", "2", "3", "4", "0"},
             {"tower", "1", "2", "3"},
         }) {
        std::vector<std::string> keys;
        std::string error;
        EXPECT_FALSE(SetArtifactSet(s, bad, keys, error)) << testing::PrintToString(bad);
        EXPECT_NE(error.find("usage"), std::string::npos) << error;
    }
    EXPECT_EQ(s.ArtifactSelectNumber, presets);
    EXPECT_EQ(s.ArtifactData_Save_Level, levels);
    EXPECT_EQ(s.ArtifactHaveCheck, owned);
}

TEST(ArtifactDriver, ABattleUsesThePresetSetBeforeIt) {
    // Artifact 30 at level 9: 1 + 8 x 0.25 = 3 relocations, and its level-6 effect (range).
    EXPECT_EQ(testing_support::runGameScript("artifacts preset 0 30 0 0 9\n"
                                             "expect-saved ArtifactDataSaveLevel != []\n"
                                             "battle normal 1 1\n"
                                             "expect Artifact_HeroMove active == true\n"
                                             "expect Artifact_HeroMove/Artifact_HeroMoveNumText text == 3\n"
                                             "artifacts preset 0 0 0 0\n"
                                             "battle normal 1 1\n"
                                             "expect Artifact_HeroMove active == false\n"),
              0);
    // Three ids are one short of a preset, and the refused command makes the whole run return 1.
    EXPECT_EQ(testing_support::runGameScript("artifacts preset 1 2 3\n", true), 1);
}

TEST(ArtifactDriver, ATowerFloorOffersThreeCardsAfterItsFirstWave) {
    // The heroes bought with the floor's gold clear wave 1 (six monsters) within the 40 s.
    std::string script =
        "set TutorialCountKey 3\n"
        "artifacts tower 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n"
        "expect-saved M_ArtifactSelectNumberKey != []\n"
        "battle tower 1\n";
    // Every drag starts at tile 57, so each hero is moved to its field tile before the next one is
    // bought.
    for (int tile : {15, 29, 14})
        script += "tap RandomHeroBuyButton\ndrag CharacterBackGround/#57 CharacterBackGround/#" + std::to_string(tile) + "\n";
    // The wave clock shows 30 both before and after a second passes, so it stands still while the
    // cards are open. Taking the first card closes the panel, fills only the first slot and brings
    // the start button back.
    script +=
        "tap WaveStartButton\n"
        "seconds 40\n"
        "expect ArtifactSelectBack active == true\n"
        "expect ArtifactSelectBack/Grid/#0 active == true\n"
        "expect ArtifactSelectBack/Grid/#1 active == true\n"
        "expect ArtifactSelectBack/Grid/#2 active == true\n"
        "expect WaveTimeText text == 30\n"
        "seconds 1\n"
        "expect WaveTimeText text == 30\n"
        "tap ArtifactSelectBack/Grid/#0/SelectButton\n"
        "seconds 0.5\n"
        "expect ArtifactSelectBack active == false\n"
        "expect SelectedArtifactBack/#0/#0/ArtifactCell activeSelf == true\n"
        "expect SelectedArtifactBack/#0/#1/ArtifactCell activeSelf == false\n"
        "expect WaveStartButton active == true\n";
    EXPECT_EQ(testing_support::runGameScript(script), 0);
}
