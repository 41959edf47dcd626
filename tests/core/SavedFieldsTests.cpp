/*
 * Checks the list that ties each save key to a manager field, and the text form in which those
 * fields are set and read. setFromText parses a text by the field's type and writes it into the
 * manager, and getAsText turns the field back into text. A refused text must leave the manager as
 * it was and explain itself in the error string. ResetDefaults is checked both for what it sets
 * and for what it must leave alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/save/SavedFields.h"

namespace {

TEST(SavedFields, EveryFieldHasOneKeyAndItsTwinHoldsIt) {
    auto s = std::make_unique<Singleton>();
    std::set<std::string> keys;
    for (const SavedFields::Entry& e : SavedFields::All()) {
        SCOPED_TRACE(e.key);
        EXPECT_TRUE(keys.insert(e.key).second) << "key declared twice";
        // keyField is a pointer to the manager's own key string, so the list and the manager must
        // spell the key alike.
        EXPECT_EQ((*s).*(e.keyField), e.key);
    }
    // Adding or removing a saved field changes this count, and the number has to follow.
    EXPECT_EQ(keys.size(), 64u);  // the save file's key table, "WorldBossLevelList" included
    EXPECT_EQ(s->GoldNumber_Key, "Gold");
    EXPECT_EQ(s->N_StageClearCheck_Key, "NStageClearCheck");
    EXPECT_EQ(s->WorldBossRewardList_Key, "WorldBossRewardListSave");
    EXPECT_EQ(s->SavePath, "SaveData1");
    EXPECT_EQ(SavedFields::Find("TutorialCountKey")->typeName(), "int");
    EXPECT_EQ(SavedFields::Find("HeroDataSave")->typeName(), "HeroDataSave[]");
    // This key is listed but has no value behind it, which is why setting it is refused further
    // down.
    EXPECT_EQ(SavedFields::Find("WorldBossLevelList")->typeName(), "none");
}

TEST(SavedFields, TextRoundTripForEveryKindOfValue) {
    struct Case {
        const char* key;
        const char* text;
        const char* readBack;
    };
    // The text read back is a normal form, not a copy of the input: numbers lose outer spaces,
    // booleans become lower case, object members come out in alphabetical order and whole floats
    // gain ".0". The ranking score is larger than 32 bits can hold, and an empty string is a valid
    // text.
    const Case cases[] = {
        {"TutorialCountKey", "3", "3"},
        {"Gold", " -12 ", "-12"},
        {"RankingScoreKey", "9000000000", "9000000000"},
        {"SFXVolumeKey", "0.1", "0.1"},
        {"ReviewCheckKey", "TRUE", "true"},
        {"UserIDSave", "abc def", "abc def"},
        {"DailyQuestTimeSave", "", ""},
        {"StaminaGoldBuyCountKey", "[1,2,3,4,5]", "[1,2,3,4,5]"},
        {"FreeShopBuyCheckKey", "[true,false,false,false,false,true]", "[true,false,false,false,false,true]"},
        {"ArtifactSelectNumber", "[[0,33,1,2,3],[0,0,0,0,0],[0,1,0,0,0]]", "[[0,33,1,2,3],[0,0,0,0,0],[0,1,0,0,0]]"},
        {"HeroDataSave",
         R"([{"Level":3,"HaveNumber":1,"OptionID":[0,1,2,3,4,5],"OptionValue":[1.5,0,0,0,0,0.25]}])",
         R"([{"HaveNumber":1,"Level":3,"OptionID":[0,1,2,3,4,5],"OptionValue":[1.5,0.0,0.0,0.0,0.0,0.25]}])"},
        {"WorldBossRewardListSave", R"([{"Type":1,"Level":2,"Rank":3,"ItemCount_Find":[1],"ItemCount_Rank":[]}])",
         R"([{"ItemCount_Find":[1],"ItemCount_Rank":[],"Level":2,"Rank":3,"Type":1}])"},
    };
    auto s = std::make_unique<Singleton>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string error;
        ASSERT_TRUE(SavedFields::setFromText(*s, c.key, c.text, error)) << error;
        EXPECT_EQ(SavedFields::getAsText(*s, c.key), std::optional<std::string>(c.readBack));
    }
    // Reading the members directly shows that the texts reached the right fields, which the round
    // trip alone would not prove.
    EXPECT_EQ(s->TutorialCount, 3);
    EXPECT_EQ(s->RankingScore, 9000000000LL);
    EXPECT_FLOAT_EQ(s->SFXVolume, 0.1f);
    EXPECT_EQ(s->ArtifactSelectNumber[0][1], 33);
    EXPECT_FLOAT_EQ(s->HeroData_Save[0].OptionValue[5], 0.25f);
}

TEST(SavedFields, BadValuesAreRefusedAndChangeNothing) {
    struct Case {
        const char* key;
        const char* text;
        const char* errorMentions;
    };
    // The refusals cover unknown keys, trailing characters, overflow, wrong types, broken JSON and
    // wrong shapes. Lists have a fixed length, the team table must be 3 rows of 9, and a hero
    // entry needs all its members with option lists of the full length.
    const Case cases[] = {
        {"NoSuchKey", "1", "NoSuchKey"},
        {"WorldBossLevelList", "1", "no field"},
        {"Gold", "12abc", "int"},
        {"Gold", "99999999999", "int"},
        {"Gold", "1.5", "int"},
        {"ReviewCheckKey", "yes", "bool"},
        {"SFXVolumeKey", "loud", "float"},
        {"RankingScoreKey", "1e3", "long"},
        {"StaminaGoldBuyCountKey", "[1,2,3]", "5 entries"},
        {"StaminaGoldBuyCountKey", "[1,2,3,4,\"5\"]", "int[]"},
        {"StaminaGoldBuyCountKey", "[1,2,", "JSON"},
        {"HeroSelectNumber", "[[1,2,3]]", "3 rows of 9"},
        {"HeroDataSave", R"([{"Level":3}])", "HeroDataSave[]"},
        {"HeroDataSave", R"([{"Level":3,"HaveNumber":1,"OptionID":[0],"OptionValue":[0]}])", "HeroDataSave[]"},
    };
    auto s = std::make_unique<Singleton>();
    // These values are set before the loop, and one manager serves all the cases, so a write by a
    // refused text would show up at the end.
    s->GoldNumber = 7;
    s->StaminaGoldBuyCount = {1, 1, 1, 1, 1};
    s->HeroData_Save = {HeroDataSave(2, 0, {}, {})};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.text);
        std::string error;
        EXPECT_FALSE(SavedFields::setFromText(*s, c.key, c.text, error));
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
    }
    EXPECT_EQ(s->GoldNumber, 7);
    // One of the refused texts has four good numbers before its bad fifth entry; none of the four
    // may have been stored.
    EXPECT_EQ(s->StaminaGoldBuyCount, (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(s->HeroSelectNumber.size(), 3u);
    ASSERT_EQ(s->HeroData_Save.size(), 1u);
    EXPECT_EQ(s->HeroData_Save[0].Level, 2);
    EXPECT_FALSE(SavedFields::getAsText(*s, "NoSuchKey"));
}

TEST(SavedFields, DefaultsOfAFreshInstall) {
    auto s = std::make_unique<Singleton>();
    // Must be set before the reset, which sizes the hero saves from it: 36 heroes plus the unused
    // row 0 make 37 entries.
    s->AllHeroNumber = 36;
    s->LoginStateNumber = eLoginGuest;  // kept by the reset
    s->LanguageSelect = eTurkish;       // kept
    s->M_ArtifactEquipNum = 2;          // kept
    s->NickNameAutoUser = true;         // kept
    s->BattleStageSaveData_AllScore[3] = 55;  // kept
    s->GoldNumber = 500;
    s->N_StageClearCheck[12][35] = true;   // outside the map: kept
    s->N_StageClearCheck[3][4] = true;     // inside: cleared
    s->MainQuest[20] = 4;                  // past the quest kinds: kept
    s->HeroSelectNumber[1][0] = 9;         // slot 0 is not a team slot: kept
    // The reset fills the tower stamina from this maximum, hence the 5 expected below.
    s->TowerStageStaminaMax = 5;
    SavedFields::ResetDefaults(*s);

    ASSERT_EQ(s->HeroData_Save.size(), 37u);
    EXPECT_EQ(s->HeroData_Save[36].Level, 1);
    EXPECT_EQ(s->HeroData_Save[36].HaveNumber, 0);
    for (int t = 0; t < 3; ++t)
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(s->HeroSelectNumber[t][k], k);
    EXPECT_EQ(s->HeroSelectNumber[1][0], 9);
    // The heroes placed in the starting teams, 1..8, are also marked as owned; 9 and the filler 0
    // are not.
    EXPECT_TRUE(s->HeroHaveCheck[8]);
    EXPECT_FALSE(s->HeroHaveCheck[9]);
    EXPECT_FALSE(s->HeroHaveCheck[0]);
    EXPECT_TRUE(s->N_StageClearCheck[1][0]);
    EXPECT_FALSE(s->N_StageClearCheck[3][4]);
    EXPECT_TRUE(s->N_StageClearCheck[12][35]);
    // Artifact 33 starts out equipped in slot 1, so it has to be marked as owned too.
    EXPECT_EQ(s->ArtifactSelectNumber[2], (std::vector<int>{0, 33, 0, 0, 0}));
    EXPECT_TRUE(s->ArtifactHaveCheck[33]);
    EXPECT_FALSE(s->ArtifactHaveCheck[1]);
    EXPECT_EQ(s->ArtifactData_Save_Level[10], 1);
    EXPECT_EQ(s->GoldNumber, 0);
    EXPECT_EQ(s->ProgressTitle, 1);
    EXPECT_EQ(s->M_TowerStageCount, 1);
    EXPECT_EQ(s->StaminaTowerStage, 5);
    EXPECT_FLOAT_EQ(s->BGMVolume, 0.5f);
    EXPECT_EQ(s->FPSSelect, 1);
    EXPECT_EQ(s->UserIDSave, "0");
    EXPECT_EQ(s->MainQuest[20], 4);
    EXPECT_EQ(s->LoginStateNumber, eLoginGuest);
    EXPECT_EQ(s->LanguageSelect, eTurkish);
    EXPECT_EQ(s->M_ArtifactEquipNum, 2);
    EXPECT_TRUE(s->NickNameAutoUser);
    EXPECT_EQ(s->BattleStageSaveData_AllScore[3], 55);
}

// The forms without a manager argument work on Singleton::instance. With none alive, setting fails
// with an error text and reading gives no value. The first assertion makes sure that no earlier
// test has left a manager behind.
TEST(SavedFields, LiveManagerFormsNeedAManager) {
    ASSERT_EQ(Singleton::instance, nullptr);
    std::string error;
    EXPECT_FALSE(SavedFields::setFromText("TutorialCountKey", "3", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(SavedFields::getAsText("TutorialCountKey"));
}

}  // namespace
