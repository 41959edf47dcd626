/*
 * Checks how a player's state becomes one server row and how such a row is laid back over the
 * local state. Columns lists the manager's fields in write order, ToMap turns that list into a
 * JSON object, and Apply either takes a row over into memory and the save file or refuses it with
 * an error text. The tests that apply rows share one pattern: build a base row from a fresh
 * manager, edit a copy per case, apply it and compare. One manager lives through a whole test, so
 * the cases depend on what is set before each of them.
 */
#include <gtest/gtest.h>

#include "core/server/ManagerFixture.h"
#include "core/save/SavedFields.h"
#include "core/server/AllDataRow.h"
#include "platform/server/Rendering.h"

namespace manager_test {
namespace {

using json = nlohmann::json;

struct AllDataRow : ManagerFixture {};

// Drops the values and keeps the order, so a comparison with a list of names also fails when two
// columns swap places.
std::vector<std::string> names(const all_data::ColumnList& c) {
    std::vector<std::string> out;
    for (const auto& [name, value] : c) out.push_back(name);
    return out;
}

TEST_F(AllDataRow, ColumnsInWriteOrderWithStaminaOnlyOnTheFirstWrite) {
    Singleton& s = start();
    // The 55 columns present in both kinds of write.
    const std::vector<std::string> every = {
        "NickName", "Gem", "GemNumberUse", "GemNumberGet", "GemCheck", "Gold", "Token", "OptionScroll", "HonorCoin",
        "HeroDataSave", "HeroHaveCheck", "HeroSelectNumber", "HeroEquipNum", "LegendHeroTicketNumber",
        "NormalHeroTicketNumber", "ArtifactHaveCheck", "ArtifactDataSaveHaveNumber", "ArtifactDataSaveLevel",
        "ArtifactSelectNumber", "ArtifactEquipNum", "M_ArtifactSelectNumberKey", "M_ArtifactEquipNumKey",
        "NormalArtifactStoneNumber", "LegendArtifactStoneNumber", "MainQuest", "MainQuestNumber",
        "DailyQuestTimeSave", "DailyQuestNumber", "DailyQuestRewardGetCheck", "NStageClearCheck", "ProgressTitle",
        "ProgressStage", "StageFirstClearCheck", "UserIDSave", "WorldBossRewardListSave", "WorldBossTicket",
        "AttendanceNumber", "AttendanceTime", "RankingScoreKey", "HonorShopHeroIDKey", "HonorShopHeroBuyCheckKey",
        "BossShopArtifactIDKey", "BossShopArtifactBuyCheckKey", "FreeShopBuyCheckKey", "ShopTimeKey",
        "StaminaGoldBuyCountKey", "StaminaFreeBuyCountKey", "HeroGachaCountKey", "ArtifactGachaCountKey",
        "TutorialCountKey", "FunnelSeqKey", "NickNameAutoUserKey", "M_TowerStageCountKey", "StaminaTowerStageKey",
        "StaminaTowerStageTimeKey"};
    // A first write appends three stamina amounts, their three times and the change counter, 55 +
    // 7 = 62 columns. A later write appends the counter alone, 55 + 1 = 56.
    std::vector<std::string> first = every;
    for (const char* n : {"StaminaBattle", "StaminaSearch", "StaminaWorldBoss", "StaminaBattleTime",
                          "StaminaSearchTime", "StaminaWorldBossTime", "PlayTime"})
        first.push_back(n);
    std::vector<std::string> later = every;
    later.push_back("PlayTime");

    // Set directly and not booked, so PlayTime stays 0 and the list is still that of a first
    // write. GemCheck is got minus used, 100 - 30 = 70, whatever the Gem balance says.
    s.GemNumberGet = 100;
    s.GemNumberUse = 30;
    all_data::ColumnList c = all_data::Columns(s, "Hero");
    EXPECT_EQ(names(c), first);
    ASSERT_EQ(c.size(), 62u);
    json m = all_data::ToMap(c);
    EXPECT_EQ(m["NickName"], "Hero");
    EXPECT_EQ(m["GemCheck"], 70);
    EXPECT_EQ(m["StaminaBattle"], 5);
    EXPECT_EQ(m["StaminaWorldBossTime"], "");
    EXPECT_EQ(m["HeroDataSave"].size(), 37u);
    EXPECT_EQ(m["HeroDataSave"][1], json({{"Level", 1}, {"HaveNumber", 0}, {"OptionID", std::vector<int>(6, 0)},
                                          {"OptionValue", std::vector<double>(6, 0.0)}}));

    // One booking raises PlayTime from 0 to 1, and the stamina columns are then left out.
    s.ItemConnectCode_Add_Save("Gold", 10);
    c = all_data::Columns(s, "Hero");
    EXPECT_EQ(names(c), later);
    EXPECT_EQ(c.size(), 56u);
    EXPECT_EQ(all_data::ToMap(c)["PlayTime"], 1);
}

// A row as the server holds it for another copy of the same player.
struct RowCase {
    const char* what;
    // Turns a copy of the base row into the row under test; it runs before PlayTime is set.
    std::function<void(json& row)> edit;
    std::function<void(const Singleton& s)> check;
};

TEST_F(AllDataRow, ARowIsLaidOverTheLocalCopyWithinItsSizes) {
    Singleton& s = start();
    // Taken once, before a case has changed the manager, so each case starts from the same row.
    const json base = all_data::ToMap(all_data::Columns(s, "Hero"));
    const std::vector<RowCase> cases = {
        {"numbers and booleans as text",
         [](json& r) {
             r["Gold"] = "1234";
             // Above the range of a 32-bit int, so the score has to be read as a 64-bit number.
             r["RankingScoreKey"] = "9000000000";
             r["NickNameAutoUserKey"] = "TRUE";
             r["FreeShopBuyCheckKey"] = {"true", "False", "FALSE", "false", "false", "tRuE"};
             // Two options for six places: they fill places 0 and 1, and the other four stay 0.
             r["HeroDataSave"][3] = {{"Level", "4"}, {"HaveNumber", 2}, {"OptionID", {"1", 2}},
                                     {"OptionValue", {"2.5", 0.25}}};
         },
         [](const Singleton& s) {
             EXPECT_EQ(s.GoldNumber, 1234);
             EXPECT_EQ(s.RankingScore, 9'000'000'000LL);
             EXPECT_TRUE(s.NickNameAutoUser);
             EXPECT_EQ(s.FreeShopBuyCheck, (std::vector<bool>{true, false, false, false, false, true}));
             EXPECT_EQ(s.HeroData_Save[3].Level, 4);
             EXPECT_EQ(s.HeroData_Save[3].OptionID, (std::array<int, 6>{1, 2, 0, 0, 0, 0}));
             EXPECT_FLOAT_EQ(s.HeroData_Save[3].OptionValue[0], 2.5f);
         }},
        {"a row of an older version without the newer columns",
         [](json& r) {
             for (const char* k : {"FunnelSeqKey", "NickNameAutoUserKey", "M_TowerStageCountKey",
                                   "StaminaTowerStageKey", "StaminaTowerStageTimeKey", "M_ArtifactSelectNumberKey"})
                 r.erase(k);
             r["M_ArtifactEquipNumKey"] = 3;  // read only together with the tower sets
         },
         [](const Singleton& s) {
             // With their columns gone, the fields keep the values set before the case. The row's
             // 3 for M_ArtifactEquipNum is passed over because its partner column is missing.
             EXPECT_EQ(s.FunnelSeq, 7);
             EXPECT_EQ(s.M_TowerStageCount, 4);
             EXPECT_EQ(s.M_ArtifactEquipNum, 1);
         }},
        {"50 owned-hero entries",
         [](json& r) { r["HeroHaveCheck"] = std::vector<bool>(50, false); },
         [](const Singleton& s) {
             EXPECT_FALSE(s.HeroHaveCheck[1]);
             EXPECT_FALSE(s.HeroHaveCheck[49]);
             EXPECT_TRUE(s.HeroHaveCheck[50]);
             EXPECT_TRUE(s.HeroHaveCheck[59]);
             // Entries 50 to 59 are still true from the local copy, yet the count is 0, so they do
             // not enter it.
             EXPECT_EQ(s.HaveHeroNumber, 0);
         }},
        {"two world-boss rewards onto none",
         [](json& r) {
             r["WorldBossRewardListSave"] = {
                 {{"Type", 0}, {"Level", 3}, {"Rank", 1}, {"ItemCount_Find", {1, 2}}, {"ItemCount_Rank", {5}}},
                 {{"Type", 1}, {"Level", "2"}, {"Rank", 0}, {"ItemCount_Find", json::array()},
                  {"ItemCount_Rank", json::array()}}};
         },
         [](const Singleton& s) {
             ASSERT_EQ(s.WorldBossRewardList.size(), 2u);
             EXPECT_EQ(s.WorldBossRewardList[0].ItemCount_Find, (std::vector<int>{1, 2}));
             EXPECT_EQ(s.WorldBossRewardList[1].Level, 2);
         }},
        {"lists longer than the local arrays",
         [](json& r) {
             // Longer lists are cut to the local size: 80 flags to 50, 45 heroes to 37, a grid of
             // 30 by 50 to 20 by 40.
             r["ArtifactHaveCheck"] = std::vector<bool>(80, true);
             r["HeroDataSave"] = std::vector<json>(45, r["HeroDataSave"][0]);
             r["NStageClearCheck"] = std::vector<std::vector<bool>>(30, std::vector<bool>(50, true));
             r["MainQuest"] = std::vector<int>(3, 1);  // the progress is read over its length
             r["MainQuestNumber"] = std::vector<int>(40, 9);
             r["HonorShopHeroIDKey"] = std::vector<int>(8, 2);
             r["HonorShopHeroBuyCheckKey"] = std::vector<bool>(2, true);  // shorter than its partner
         },
         [](const Singleton& s) {
             EXPECT_EQ(s.ArtifactHaveCheck, std::vector<bool>(50, true));
             EXPECT_EQ(s.HeroData_Save.size(), 37u);
             EXPECT_EQ(s.N_StageClearCheck.size(), 20u);
             EXPECT_EQ(s.N_StageClearCheck[19], std::vector<bool>(40, true));
             // MainQuest has 3 entries, so only 3 of the 40 progress values are taken: index 2
             // becomes 9 and index 3 keeps its local 5.
             EXPECT_EQ(s.MainQuestNumber[2], 9);
             EXPECT_EQ(s.MainQuestNumber[3], 5);
             EXPECT_EQ(s.MainQuestNumber.size(), 25u);
             EXPECT_EQ(s.HonorShopHeroID, std::vector<int>(6, 2));
             EXPECT_EQ(s.HonorShopHeroBuyCheck, (std::vector<bool>{true, true, false, false, false, false}));
         }},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The local copy before each case.
        s.SaveData();
        // Known values for whatever a row leaves alone: a missing column must show 7, 4 or 1
        // again, progress past the row's quests must show 5, and flags past its list must stay
        // true.
        s.FunnelSeq = 7;
        s.M_TowerStageCount = 4;
        s.M_ArtifactEquipNum = 1;
        s.MainQuestNumber.assign(25, 5);
        s.HeroHaveCheck.assign(60, true);
        json row = base;
        c.edit(row);
        // Set after the edit, so that each case carries the same counter, which must reach both
        // memory and the save file.
        row["PlayTime"] = 42;
        std::string error;
        ASSERT_TRUE(all_data::Apply(s, row, platform::server::typedRow(row), error)) << error;
        EXPECT_EQ(s.PlayTimeNumber, 42);
        c.check(s);
        EXPECT_EQ(savedValue("PlayTimeNumber"), 42) << "the row's keys are saved";
        // Compares the file with memory and not with the row, since the row's list may be shorter
        // than the local one.
        EXPECT_EQ(savedValue("HeroHaveCheck"), *SavedFields::getJson(s, "HeroHaveCheck"));
    }
}

TEST_F(AllDataRow, ARowThatFailsItsCheckChangesNothing) {
    Singleton& s = start();
    // 55 goes into memory and into the save file, so a change to either by a refused row would
    // show.
    s.GoldNumber = 55;
    ASSERT_TRUE(s.SaveKey("Gold"));
    const json base = all_data::ToMap(all_data::Columns(s, "Hero"));
    // One bad column per row. "12abc" starts with digits and 3,000,000,000 is above INT_MAX
    // (2,147,483,647); both must be refused and not turned into some other number.
    const std::vector<std::pair<const char*, std::function<void(json&)>>> bad = {
        {"a boolean that is neither", [](json& r) { r["FreeShopBuyCheckKey"][5] = "yes"; }},
        {"a number that does not parse", [](json& r) { r["Token"] = "12abc"; }},
        {"a number past int", [](json& r) { r["Token"] = 3'000'000'000LL; }},
        {"a column every row has, missing", [](json& r) { r.erase("HeroDataSave"); }},
        {"a hero without its level", [](json& r) { r["HeroDataSave"][2].erase("Level"); }},
        {"a list where a grid belongs", [](json& r) { r["HeroSelectNumber"] = {1, 2, 3}; }},
        {"a change counter that is text", [](json& r) { r["PlayTime"] = "many"; }},
        {"no change counter", [](json& r) { r.erase("PlayTime"); }},
    };
    for (const auto& [what, edit] : bad) {
        SCOPED_TRACE(what);
        json row = base;
        // A good value next to the bad one. If Apply wrote columns while still checking others,
        // 999 could replace the 55 although the row is refused.
        row["Gold"] = 999;
        edit(row);
        std::string error;
        EXPECT_FALSE(all_data::Apply(s, row, platform::server::typedRow(row), error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(s.GoldNumber, 55);
        EXPECT_EQ(savedValue("Gold"), 55);
    }
}

}  // namespace
}  // namespace manager_test
