/*
 * Checks how the saved keys are read into the manager's fields when it starts: defaults for a
 * missing file, growth of shorter arrays from an older file, and limits for a newer or damaged
 * one. A test writes a file first if it needs one, then calls start(), then compares the fields
 * with the expected values and the file with what was written. The file matters as much as the
 * fields, because loading should leave it alone except where an array that has grown is stored
 * again. The last test runs SaveData() a second time on a live manager.
 */
#include <gtest/gtest.h>

#include "core/server/ManagerFixture.h"
#include "core/save/SavedFields.h"
#include "engine/localization/Localization.h"

namespace manager_test {
namespace {

using json = nlohmann::json;

struct SaveData : ManagerFixture {};

// One hero record in the shape of the save file, with six option slots. The defaults give a hero
// with empty options, which at level 1 is the record of a fresh install.
json heroEntry(int level, int have = 0, std::vector<int> ids = std::vector<int>(6, 0),
               std::vector<double> values = std::vector<double>(6, 0.0)) {
    return json{{"Level", level}, {"HaveNumber", have}, {"OptionID", ids}, {"OptionValue", values}};
}

TEST_F(SaveData, AFreshInstallHoldsEveryDefaultAndWritesNothing) {
    Singleton& s = start();
    json teams = json::array();
    for (int t = 0; t < 3; ++t) teams.push_back({0, 1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<bool> heroes(60, false);
    // Heroes 1 to 8 are owned at the start, which is where HaveHeroNumber 8 below comes from. In
    // the same way the single owned artifact, 33, gives HaveArtifactNumber 1; it also sits in the
    // second slot of each artifact set.
    for (int k = 1; k <= 8; ++k) heroes[size_t(k)] = true;
    std::vector<std::vector<bool>> chapters(20, std::vector<bool>(40, false));
    chapters[1][0] = true;
    std::vector<bool> artifacts(50, false);
    artifacts[33] = true;
    const json z6 = std::vector<int>(6, 0), f6 = std::vector<bool>(6, false), z25 = std::vector<int>(25, 0);
    // Holding the values as json lets one comparison serve numbers, flags, texts and nested arrays
    // alike.
    const std::map<std::string, json> expected = {
        {"HeroDataSave", json(std::vector<json>(37, heroEntry(1)))},
        {"HeroSelectNumber", teams},
        {"HeroHaveCheck", heroes},
        {"NStageClearCheck", chapters},
        {"HeroEquipNum", 0}, {"Gold", 0}, {"Gem", 0}, {"GemNumberUse", 0}, {"GemNumberGet", 0}, {"Token", 0},
        {"ProgressTitle", 1}, {"ProgressStage", 1},
        {"StageFirstClearCheck", std::vector<std::vector<bool>>(20, std::vector<bool>(40, false))},
        {"ArtifactDataSaveLevel", std::vector<int>(50, 1)},
        {"ArtifactDataSaveHaveNumber", std::vector<int>(50, 0)},
        {"ArtifactSelectNumber", json::array({{0, 33, 0, 0, 0}, {0, 33, 0, 0, 0}, {0, 33, 0, 0, 0}})},
        {"ArtifactEquipNum", 0},
        {"M_ArtifactSelectNumberKey", std::vector<std::vector<int>>(5, std::vector<int>(25, 0))},
        {"M_ArtifactEquipNumKey", 0},
        {"ArtifactHaveCheck", artifacts},
        {"NormalHeroTicketNumber", 0}, {"LegendHeroTicketNumber", 0}, {"NormalArtifactStoneNumber", 0},
        {"LegendArtifactStoneNumber", 0}, {"OptionScroll", 0}, {"HonorCoin", 0},
        {"MainQuest", z25}, {"MainQuestNumber", z25}, {"DailyQuestTimeSave", ""}, {"DailyQuestNumber", z25},
        {"DailyQuestRewardGetCheck", std::vector<bool>(25, false)},
        {"LoginStateNumber", 0}, {"UserIDSave", "0"}, {"PlayTimeNumber", 0},
        {"WorldBossRewardListSave", json::array()}, {"WorldBossTicket", 0},
        {"BattleStageSaveData_Stage_Key", std::vector<bool>(40, false)},
        {"BattleStageSaveData_AllScore_Key", std::vector<int>(40, 0)},
        {"BattleStageSaveData_servertime_Key", std::vector<std::string>(40, "")},
        {"AttendanceNumber", 0}, {"AttendanceTime", ""}, {"RankingScoreKey", 0},
        {"HonorShopHeroIDKey", z6}, {"HonorShopHeroBuyCheckKey", f6}, {"BossShopArtifactIDKey", z6},
        {"BossShopArtifactBuyCheckKey", f6}, {"FreeShopBuyCheckKey", f6}, {"ShopTimeKey", ""},
        {"StaminaGoldBuyCountKey", std::vector<int>(5, 0)}, {"StaminaFreeBuyCountKey", std::vector<int>(5, 0)},
        {"HeroGachaCountKey", 0}, {"ArtifactGachaCountKey", 0}, {"TutorialCountKey", 0}, {"FunnelSeqKey", 0},
        {"NickNameAutoUserKey", false}, {"M_TowerStageCountKey", 1}, {"StaminaTowerStageKey", 5},
        {"StaminaTowerStageTimeKey", ""}, {"SFXVolumeKey", 0.5}, {"BGMVolumeKey", 0.5},
        {"LanguageSelectKey", eEnglish}, {"FPSSelectKey", 1}, {"ReviewCheckKey", false},
    };
    // Goes by the table of saved fields, not by the map: a new saved key that has a value fails
    // here until its default is added to expected. Entries without a value are skipped.
    for (const SavedFields::Entry& e : SavedFields::All()) {
        if (!e.value) continue;
        SCOPED_TRACE(e.key);
        auto it = expected.find(e.key);
        // This has to stop the test, since the iterator is dereferenced right after.
        ASSERT_NE(it, expected.end()) << "no expected default";
        EXPECT_EQ(SavedFields::getJson(s, e.key), it->second);
    }
    EXPECT_EQ(s.HaveHeroNumber, 8);
    EXPECT_EQ(s.HaveArtifactNumber, 1);
    EXPECT_EQ(s.AdsRewardSelectType, eDailyReward);
    EXPECT_FALSE(std::filesystem::exists(saveFile())) << "the file is made by the first save of a key";
}

TEST_F(SaveData, AFileOfAnOlderVersionFillsOnlyWhatItHas) {
    // 30 heroes and 27 competition stages then; no frame-rate key yet.
    std::vector<json> heroes(31, heroEntry(2, 1));
    // Hero 5 differs from its neighbours in each part of the record, so a shift by one index or a
    // mixed-up option slot would show.
    heroes[5] = heroEntry(7, 3, {1, 2, 0, 0, 0, 4}, {0.5, 1.25, 0, 0, 0, 2});
    std::vector<bool> stages(27, false);
    stages[26] = true;
    writeSave({{"HeroDataSave", heroes}, {"BattleStageSaveData_Stage_Key", stages}, {"Gold", 1234},
               {"HeroEquipNum", 2}, {"MainQuest", std::vector<int>(11, 4)}});
    Singleton& s = start();

    ASSERT_EQ(s.HeroData_Save.size(), 37u);
    EXPECT_EQ(s.HeroData_Save[5].Level, 7);
    EXPECT_EQ(s.HeroData_Save[5].OptionID[1], 2);
    EXPECT_FLOAT_EQ(s.HeroData_Save[5].OptionValue[5], 2.0f);
    EXPECT_EQ(s.HeroData_Save[30].Level, 2);
    // The file ends at index 30. The entries added up to 36 must be default records, not copies of
    // the last one read.
    for (size_t k = 31; k < 37; ++k) {
        EXPECT_EQ(s.HeroData_Save[k].Level, 1) << k;
        EXPECT_EQ(s.HeroData_Save[k].HaveNumber, 0) << k;
        EXPECT_EQ(s.HeroData_Save[k].OptionValue, (std::array<float, 6>{})) << k;
    }
    // The hero's level counts in its stats at once.
    EXPECT_GT(s.HeroDataList[5].ATK, s.HeroDataList[5].ATK_First);

    ASSERT_EQ(s.BattleStageSaveData_Stage.size(), 40u);
    // 26 is the last index the file held and 39 the last one added, so both ends of the grown part
    // are covered.
    EXPECT_TRUE(s.BattleStageSaveData_Stage[26]);
    EXPECT_FALSE(s.BattleStageSaveData_Stage[39]);
    EXPECT_EQ(savedValue("BattleStageSaveData_Stage_Key").size(), 40u) << "the grown array is written back";
    // MainQuest is the counterpart to the stages: it has 25 entries in memory, as checked below,
    // while the file still holds 11.
    EXPECT_EQ(savedValue("MainQuest").size(), 11u) << "no other key is written back";

    EXPECT_EQ(s.GoldNumber, 1234);
    EXPECT_EQ(s.HeroEquipNum, 2);
    EXPECT_EQ(s.MainQuest[10], 4);
    EXPECT_EQ(s.MainQuest.size(), 25u);
    EXPECT_EQ(s.FPSSelect, 1);
    // The default frame rate lives in memory alone; loading does not add the missing key to the
    // file.
    EXPECT_FALSE(platform::save::SaveStore(saveFile()).hasKey("FPSSelectKey"));
}

TEST_F(SaveData, ANewerOrDamagedFileIsReadWithinTheCurrentSizes) {
    // With the device set to Korean, the English shown for the unknown choice 7 below cannot be
    // mistaken for the device's own language.
    w->device().setSystemLanguage("Korean");
    std::vector<json> heroes(45, heroEntry(3));
    writeSave({
        {"HeroDataSave", heroes},                              // more heroes than the table
        {"HeroHaveCheck", std::vector<bool>(70, true)},        // longer than the array
        {"NStageClearCheck", std::vector<std::vector<bool>>(25, std::vector<bool>(45, true))},
        {"Token", "many"},                                     // wrong type
        {"DailyQuestNumber", json::array({1, 2, "x"})},        // one bad entry spoils the key
        {"ArtifactSelectNumber", json::array({{0, 33, 5, 0, 0}})},  // one set of three
        {"FPSSelectKey", 0},
        {"LanguageSelectKey", 7},
        {"SFXVolumeKey", 0.25},
    });
    Singleton& s = start();

    EXPECT_EQ(s.HeroData_Save.size(), 37u);
    EXPECT_EQ(s.HeroData_Save[36].Level, 3);
    EXPECT_EQ(s.HeroHaveCheck, std::vector<bool>(60, true));
    // The 60 flags are all true, yet the count stops at 37, the size of the hero table.
    EXPECT_EQ(s.HaveHeroNumber, 37);
    ASSERT_EQ(s.N_StageClearCheck.size(), 20u);
    EXPECT_EQ(s.N_StageClearCheck[19], std::vector<bool>(40, true));
    EXPECT_EQ(s.TokenNumber, 0);
    // The readable 1 and 2 are dropped along with the bad entry: the key falls back to its default
    // as a whole.
    EXPECT_EQ(s.DailyQuestNumber, std::vector<int>(25, 0));
    // Here the file is short, not wrong: the first set comes from it, and the missing ones are
    // filled with the default set that holds artifact 33.
    EXPECT_EQ(s.ArtifactSelectNumber[0][2], 5);
    EXPECT_EQ(s.ArtifactSelectNumber[1], (std::vector<int>{0, 33, 0, 0, 0}));
    EXPECT_EQ(s.FPSSelect, 0);
    // The field keeps the stored 7; the fallback to English applies to the language shown.
    EXPECT_EQ(s.LanguageSelect, 7);
    EXPECT_EQ(w->service<engine::Localization>().language(), "영어") << "an unknown choice shows English";
    EXPECT_FLOAT_EQ(s.SFXVolume, 0.25f);
    EXPECT_EQ(savedValue("Token"), "many") << "loading never rewrites what it could not read";
}

TEST_F(SaveData, ASavedLanguageReplacesTheDevicesAndFieldsWithoutDefaultsStay) {
    writeSave({{"LanguageSelectKey", eJapanese}, {"LoginStateNumber", eLoginGuest}, {"Gold", 50}});
    Singleton& s = start();
    EXPECT_EQ(w->service<engine::Localization>().language(), "일본어");
    // These three differ from both the file and a fresh install, so after the second call it is
    // plain which fields were reset and which were left alone.
    s.GoldNumber = 999;
    s.LoginStateNumber = eLoginApple;
    s.M_ArtifactEquipNum = 2;
    // The sign-in's reset of a new account deletes the file first.
    std::filesystem::remove(saveFile());
    // Despite its name the call reads the save. With the file gone, gold returns to its default of
    // 0 rather than to 999 or the file's 50, while the sign-in state, the artifact set number and
    // the language keep what they have in memory.
    s.SaveData();
    EXPECT_EQ(s.GoldNumber, 0);
    EXPECT_EQ(s.LoginStateNumber, eLoginApple);
    EXPECT_EQ(s.M_ArtifactEquipNum, 2);
    EXPECT_EQ(s.LanguageSelect, eJapanese);
}

}  // namespace
}  // namespace manager_test
