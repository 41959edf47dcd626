/*
 * Builds one table that ties each save key to a manager field, to the field holding the key text
 * and to a default, then moves values in and out of the manager through it. Callers look a row up
 * by key, and std::visit on the row's member pointer picks the conversion for the field's type:
 * ToJson on the way out, FromJson on the way in. The text forms are a layer over these two.
 * Incoming lists and grids are checked against the size the field holds at that moment, so fields
 * must be sized, normally by ResetDefaults, before a value is set; record lists take any length. A
 * value that fails a check leaves its field unchanged.
 */
#include "core/save/SavedFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/tables/CSVReader.h"
#include "engine/text/Format.h"

namespace {

using S = Singleton;
using Entry = SavedFields::Entry;
using json = nlohmann::json;

// Makes sure a grid has at least the rows and columns a partial reset writes to.
template <class T>
void ensureGrid(std::vector<std::vector<T>>& grid, size_t rows, size_t cols) {
    // Only ever grows: existing cells keep their values, new ones start at zero or false, and a
    // row already longer than cols stays longer. Callers therefore can't assume that all rows end
    // up equal in length.
    if (grid.size() < rows) grid.resize(rows);
    for (auto& row : grid)
        if (row.size() < cols) row.resize(cols);
}

// The one-dimensional counterpart of ensureGrid: it makes fixed indexes and begin() + n valid
// before a reset writes to them, and never shortens the list.
template <class T>
void ensureSize(std::vector<T>& v, size_t n) {
    if (v.size() < n) v.resize(n);
}

// For defaults that are fixed when the table is built. The value has its own type V and is
// converted by T(value), so "" can be given for a std::string field and 0 for an int. The whole
// field is replaced, so a list given as std::vector<int>(25, 0) also brings the field back to
// exactly 25 entries, whatever size it had.
template <class T, class V>
Entry field(const char* name, const char* key, T S::* member, std::string S::* keyField, V value) {
    return Entry{name, key, keyField, SavedFields::Ref(member),
                 [member, value](S& s) { s.*member = T(value); }};
}

// For defaults that must be worked out from the manager at reset time, or that overwrite only part
// of a field. Whatever the function doesn't touch survives the reset.
template <class T>
Entry fieldWith(const char* name, const char* key, T S::* member, std::string S::* keyField,
                std::function<void(S&)> reset) {
    return Entry{name, key, keyField, SavedFields::Ref(member), std::move(reset)};
}

// Fields the reset leaves as they are (device settings, the sign-in kind, local-only results).
template <class T>
Entry kept(const char* name, const char* key, T S::* member, std::string S::* keyField) {
    // The empty function is the marker for "no default"; ResetDefaults tests for it, because
    // calling an empty std::function throws.
    return Entry{name, key, keyField, SavedFields::Ref(member), {}};
}

// The order of the rows is the order in which defaults are set and saved values are loaded. A
// default may read other manager members, as HeroData_Save reads AllHeroNumber, so those must hold
// their final values before ResetDefaults runs.
std::vector<Entry> makeEntries() {
    std::vector<Entry> e;
    e.push_back(fieldWith("HeroData_Save", "HeroDataSave", &S::HeroData_Save, &S::HeroData_Save_Key, [](S& s) {
        // One entry per index from 0 to AllHeroNumber, so a value of 10 gives 11 entries. The max
        // keeps a negative count from turning into a huge size_t; -1 or less gives an empty list.
        s.HeroData_Save.assign(size_t(std::max(0, s.AllHeroNumber + 1)), HeroDataSave());
    }));
    e.push_back(fieldWith("HeroSelectNumber", "HeroSelectNumber", &S::HeroSelectNumber, &S::HeroSelectNumber_Key,
                          [](S& s) {
                              // Nine columns because the slots used are 1 to 8; column 0 is left
                              // as it was. Each of the three rows gets heroes 1 to 8 in order, the
                              // same eight that the HeroHaveCheck default marks as owned, so a
                              // change to one default needs the same change in the other.
                              ensureGrid(s.HeroSelectNumber, 3, 9);
                              for (int t = 0; t < 3; ++t)
                                  for (int k = 1; k <= 8; ++k) s.HeroSelectNumber[t][k] = k;
                          }));
    e.push_back(fieldWith("HeroHaveCheck", "HeroHaveCheck", &S::HeroHaveCheck, &S::HeroHaveCheck_Key, [](S& s) {
        // Growing to 60 first makes indexes 1 to 8 valid even on an empty list. The fill then
        // clears the whole list, including entries past 60 if it is longer.
        ensureSize(s.HeroHaveCheck, 60);
        std::fill(s.HeroHaveCheck.begin(), s.HeroHaveCheck.end(), false);
        for (int k = 1; k <= 8; ++k) s.HeroHaveCheck[k] = true;
    }));
    e.push_back(fieldWith("N_StageClearCheck", "NStageClearCheck", &S::N_StageClearCheck, &S::N_StageClearCheck_Key,
                          [](S& s) {
                              // Chapters past the map and stages past a chapter keep what they hold.
                              const int chapters = std::clamp(s.AllTitleNumber, 0, 19);
                              // The clamps keep both loops inside the 20 by 40 grid made below: an
                              // AllTitleNumber of 25 becomes 19, the last row, and a negative one
                              // becomes 0, which still clears row 0.
                              const int stages = std::clamp(s.OneTilteAllStageNumber, 0, 39);
                              ensureGrid(s.N_StageClearCheck, 20, 40);
                              for (int t = 0; t <= chapters; ++t)
                                  for (int k = 0; k <= stages; ++k) s.N_StageClearCheck[t][k] = false;
                              // Must come after the loops, which would otherwise clear it again
                              // whenever chapters is 1 or more.
                              s.N_StageClearCheck[1][0] = true;
                          }));
    e.push_back(field("HeroEquipNum", "HeroEquipNum", &S::HeroEquipNum, &S::HeroEquipNum_Key, 0));
    e.push_back(field("GoldNumber", "Gold", &S::GoldNumber, &S::GoldNumber_Key, 0));
    e.push_back(field("GemNumber", "Gem", &S::GemNumber, &S::GemNumber_Key, 0));
    e.push_back(field("GemNumberUse", "GemNumberUse", &S::GemNumberUse, &S::GemNumberUse_Key, 0));
    e.push_back(field("GemNumberGet", "GemNumberGet", &S::GemNumberGet, &S::GemNumberGet_Key, 0));
    e.push_back(field("TokenNumber", "Token", &S::TokenNumber, &S::TokenNumber_Key, 0));
    e.push_back(field("ProgressTitle", "ProgressTitle", &S::ProgressTitle, &S::ProgressTitle_Key, 1));
    e.push_back(field("ProgressStage", "ProgressStage", &S::ProgressStage, &S::ProgressStage_Key, 1));
    // Unlike N_StageClearCheck, this grid is replaced as a whole, so every reset leaves exactly 20
    // rows of 40, all false.
    e.push_back(field("StageFirstClearCheck", "StageFirstClearCheck", &S::StageFirstClearCheck,
                      &S::StageFirstClearCheck_Key, S::BoolGrid(20, std::vector<bool>(40, false))));
    e.push_back(field("ArtifactData_Save_Level", "ArtifactDataSaveLevel", &S::ArtifactData_Save_Level,
                      &S::ArtifactData_Save_Level_Key, std::vector<int>(50, 1)));
    e.push_back(field("ArtifactData_Save_HaveNumber", "ArtifactDataSaveHaveNumber", &S::ArtifactData_Save_HaveNumber,
                      &S::ArtifactData_Save_HaveNumber_Key, std::vector<int>(50, 0)));
    e.push_back(fieldWith("ArtifactSelectNumber", "ArtifactSelectNumber", &S::ArtifactSelectNumber,
                          &S::ArtifactSelectNumber_Key, [](S& s) {
                              // Five columns for slots 1 to 4; column 0 isn't written.
                              ensureGrid(s.ArtifactSelectNumber, 3, 5);
                              for (int t = 0; t < 3; ++t) {
                                  s.ArtifactSelectNumber[t][1] = 33;  // the starting artifact
                                  for (int k = 2; k <= 4; ++k) s.ArtifactSelectNumber[t][k] = 0;
                              }
                          }));
    e.push_back(field("ArtifactEquipNum", "ArtifactEquipNum", &S::ArtifactEquipNum, &S::ArtifactEquipNum_Key, 0));
    e.push_back(fieldWith("M_ArtifactSelectNumber", "M_ArtifactSelectNumberKey", &S::M_ArtifactSelectNumber,
                          &S::M_ArtifactSelectNumber_Key, [](S& s) {
                              ensureGrid(s.M_ArtifactSelectNumber, 5, 25);
                              // Clears columns 0 to 20 in every row, also in rows past the fifth.
                              // Columns from 21 on keep what they hold, and the 25 columns ensured
                              // above keep begin() + 21 inside the row.
                              for (auto& row : s.M_ArtifactSelectNumber)
                                  std::fill(row.begin(), row.begin() + 21, 0);
                          }));
    e.push_back(kept("M_ArtifactEquipNum", "M_ArtifactEquipNumKey", &S::M_ArtifactEquipNum, &S::M_ArtifactEquipNum_Key));
    e.push_back(fieldWith("ArtifactHaveCheck", "ArtifactHaveCheck", &S::ArtifactHaveCheck, &S::ArtifactHaveCheck_Key,
                          [](S& s) {
                              ensureSize(s.ArtifactHaveCheck, 50);
                              std::fill(s.ArtifactHaveCheck.begin(), s.ArtifactHaveCheck.end(), false);
                              // The same number the ArtifactSelectNumber default puts in slot 1 of
                              // each row; the two must change together, or the reset equips an
                              // artifact that isn't owned.
                              s.ArtifactHaveCheck[33] = true;
                          }));
    e.push_back(field("NormalHeroTicketNumber", "NormalHeroTicketNumber", &S::NormalHeroTicketNumber,
                      &S::NormalHeroTicketNumber_Key, 0));
    e.push_back(field("LegendHeroTicketNumber", "LegendHeroTicketNumber", &S::LegendHeroTicketNumber,
                      &S::LegendHeroTicketNumber_Key, 0));
    e.push_back(field("NormalArtifactStoneNumber", "NormalArtifactStoneNumber", &S::NormalArtifactStoneNumber,
                      &S::NormalArtifactStoneNumber_Key, 0));
    e.push_back(field("LegendArtifactStoneNumber", "LegendArtifactStoneNumber", &S::LegendArtifactStoneNumber,
                      &S::LegendArtifactStoneNumber_Key, 0));
    e.push_back(field("OptionScrollNumber", "OptionScroll", &S::OptionScrollNumber, &S::OptionScrollNumber_Key, 0));
    e.push_back(field("HonorCoinNumber", "HonorCoin", &S::HonorCoinNumber, &S::HonorCoinNumber_Key, 0));
    e.push_back(fieldWith("MainQuest", "MainQuest", &S::MainQuest, &S::MainQuest_Key, [](S& s) {
        ensureSize(s.MainQuest, 25);
        // Only entries 0 to 10 go back to 0; entries from 11 on keep their values through a reset.
        // MainQuestNumber below is reset over the same range.
        std::fill(s.MainQuest.begin(), s.MainQuest.begin() + 11, 0);
    }));
    e.push_back(fieldWith("MainQuestNumber", "MainQuestNumber", &S::MainQuestNumber, &S::MainQuestNumber_Key, [](S& s) {
        ensureSize(s.MainQuestNumber, 25);
        std::fill(s.MainQuestNumber.begin(), s.MainQuestNumber.begin() + 11, 0);
    }));
    e.push_back(field("DailyQuestTimeSave", "DailyQuestTimeSave", &S::DailyQuestTimeSave, &S::DailyQuestTimeSave_Key, ""));
    e.push_back(field("DailyQuestNumber", "DailyQuestNumber", &S::DailyQuestNumber, &S::DailyQuestNumber_Key,
                      std::vector<int>(25, 0)));
    e.push_back(field("DailyQuestRewardGetCheck", "DailyQuestRewardGetCheck", &S::DailyQuestRewardGetCheck,
                      &S::DailyQuestRewardGetCheck_Key, std::vector<bool>(25, false)));
    e.push_back(kept("LoginStateNumber", "LoginStateNumber", &S::LoginStateNumber, &S::LoginStateNumber_Key));
    e.push_back(field("UserIDSave", "UserIDSave", &S::UserIDSave, &S::UserIDSave_Key, "0"));
    e.push_back(field("PlayTimeNumber", "PlayTimeNumber", &S::PlayTimeNumber, &S::PlayTimeNumber_Key, 0));
    // Only tested for existence by the load; it has no field of its own.
    e.push_back(Entry{"", "WorldBossLevelList", &S::WorldBossLevelList_Key, std::nullopt, {}});
    // Starts empty and can still be loaded, because record lists take their length from the
    // incoming JSON and not from the field.
    e.push_back(field("WorldBossRewardList", "WorldBossRewardListSave", &S::WorldBossRewardList,
                      &S::WorldBossRewardList_Key, std::vector<WorldBossRewardSave>()));
    e.push_back(field("WorldBossTicketNumber", "WorldBossTicket", &S::WorldBossTicketNumber,
                      &S::WorldBossTicketNumber_Key, 0));
    // No reset sizes this list, so the size it already has when a value is set is the only one
    // setJson accepts.
    e.push_back(kept("BattleStageSaveData_Stage", "BattleStageSaveData_Stage_Key", &S::BattleStageSaveData_Stage,
                     &S::BattleStageSaveData_Stage_Key));
    e.push_back(kept("BattleStageSaveData_AllScore", "BattleStageSaveData_AllScore_Key",
                     &S::BattleStageSaveData_AllScore, &S::BattleStageSaveData_AllScore_Key));
    e.push_back(kept("BattleStageSaveData_servertime", "BattleStageSaveData_servertime_Key",
                     &S::BattleStageSaveData_servertime, &S::BattleStageSaveData_servertime_Key));
    e.push_back(field("AttendanceNumber", "AttendanceNumber", &S::AttendanceNumber, &S::AttendanceNumber_Key, 0));
    e.push_back(field("AttendanceTime", "AttendanceTime", &S::AttendanceTime, &S::AttendanceTime_Key, ""));
    e.push_back(field("RankingScore", "RankingScoreKey", &S::RankingScore, &S::RankingScore_Key, std::int64_t(0)));
    e.push_back(field("HonorShopHeroID", "HonorShopHeroIDKey", &S::HonorShopHeroID, &S::HonorShopHeroID_Key,
                      std::vector<int>(6, 0)));
    e.push_back(field("HonorShopHeroBuyCheck", "HonorShopHeroBuyCheckKey", &S::HonorShopHeroBuyCheck,
                      &S::HonorShopHeroBuyCheck_Key, std::vector<bool>(6, false)));
    e.push_back(field("BossShopArtifactID", "BossShopArtifactIDKey", &S::BossShopArtifactID, &S::BossShopArtifactID_Key,
                      std::vector<int>(6, 0)));
    e.push_back(field("BossShopArtifactBuyCheck", "BossShopArtifactBuyCheckKey", &S::BossShopArtifactBuyCheck,
                      &S::BossShopArtifactBuyCheck_Key, std::vector<bool>(6, false)));
    e.push_back(field("FreeShopBuyCheck", "FreeShopBuyCheckKey", &S::FreeShopBuyCheck, &S::FreeShopBuyCheck_Key,
                      std::vector<bool>(6, false)));
    e.push_back(field("ShopTime", "ShopTimeKey", &S::ShopTime, &S::ShopTime_Key, ""));
    e.push_back(field("StaminaGoldBuyCount", "StaminaGoldBuyCountKey", &S::StaminaGoldBuyCount,
                      &S::StaminaGoldBuyCount_Key, std::vector<int>(5, 0)));
    e.push_back(field("StaminaFreeBuyCount", "StaminaFreeBuyCountKey", &S::StaminaFreeBuyCount,
                      &S::StaminaFreeBuyCount_Key, std::vector<int>(5, 0)));
    e.push_back(field("HeroGachaCount", "HeroGachaCountKey", &S::HeroGachaCount, &S::HeroGachaCount_Key, 0));
    e.push_back(field("ArtifactGachaCount", "ArtifactGachaCountKey", &S::ArtifactGachaCount, &S::ArtifactGachaCount_Key, 0));
    e.push_back(field("TutorialCount", "TutorialCountKey", &S::TutorialCount, &S::TutorialCount_Key, 0));
    e.push_back(field("FunnelSeq", "FunnelSeqKey", &S::FunnelSeq, &S::FunnelSeq_Key, 0));
    e.push_back(kept("NickNameAutoUser", "NickNameAutoUserKey", &S::NickNameAutoUser, &S::NickNameAutoUser_Key));
    e.push_back(field("M_TowerStageCount", "M_TowerStageCountKey", &S::M_TowerStageCount, &S::M_TowerStageCount_Key, 1));
    // Copies the maximum at reset time, so TowerStageStaminaMax must be set before the reset; a
    // constant captured with the table would miss later changes to it.
    e.push_back(fieldWith("StaminaTowerStage", "StaminaTowerStageKey", &S::StaminaTowerStage, &S::StaminaTowerStage_Key,
                          [](S& s) { s.StaminaTowerStage = s.TowerStageStaminaMax; }));
    e.push_back(field("StaminaTowerStageTime", "StaminaTowerStageTimeKey", &S::StaminaTowerStageTime,
                      &S::StaminaTowerStageTime_Key, ""));
    e.push_back(field("SFXVolume", "SFXVolumeKey", &S::SFXVolume, &S::SFXVolume_Key, 0.5f));
    e.push_back(field("BGMVolume", "BGMVolumeKey", &S::BGMVolume, &S::BGMVolume_Key, 0.5f));
    e.push_back(kept("LanguageSelect", "LanguageSelectKey", &S::LanguageSelect, &S::LanguageSelect_Key));
    // 60 frames per second unless the file says otherwise.
    e.push_back(field("FPSSelect", "FPSSelectKey", &S::FPSSelect, &S::FPSSelect_Key, 1));
    e.push_back(field("ReviewCheck", "ReviewCheckKey", &S::ReviewCheck, &S::ReviewCheck_Key, false));
    return e;
}

// ---- JSON forms --------------------------------------------------------------------------------

json floatJson(float f) {
    // Through the float's shortest text, so 0.1f shows as 0.1 rather than its double expansion.
    return std::stod(engine::text::formatShortest(f));
}

// Accepts whole JSON numbers only: 1.0 is a float to the JSON library and is refused. The value is
// read as 64 bits first so that the range can be tested before narrowing; 2147483648, one past
// INT32_MAX, returns false and leaves out untouched.
bool readInt(const json& j, int& out) {
    if (!j.is_number_integer()) return false;
    auto v = j.get<std::int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}
bool readLong(const json& j, std::int64_t& out) {
    if (!j.is_number_integer()) return false;
    // The library stores large positive numbers as unsigned. 9223372036854775808 would wrap to a
    // negative value when read as int64, so anything above INT64_MAX is refused first.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return false;
    out = j.get<std::int64_t>();
    return true;
}
// Takes whole numbers as well, so 1 is as good as 1.0 for a volume.
bool readFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}
// Strict on purpose of type: 0, 1 and "true" are refused here. Text becomes a real boolean before
// it gets this far, as setFromText does.
bool readBool(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}
bool readString(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

// One name for all element types, so that the array templates pick the reader from the type of the
// element. There is no bool version, since std::vector<bool> has its own readArray.
bool readElement(const json& j, int& out) { return readInt(j, out); }
bool readElement(const json& j, std::int64_t& out) { return readLong(j, out); }
bool readElement(const json& j, float& out) { return readFloat(j, out); }
bool readElement(const json& j, std::string& out) { return readString(j, out); }

// The length must match exactly, with neither padding nor cutting. Elements go into a local list
// that replaces out only at the end, so one bad element leaves out as it was.
template <class T>
bool readArray(const json& j, size_t size, std::vector<T>& out) {
    if (!j.is_array() || j.size() != size) return false;
    std::vector<T> v(size);
    for (size_t i = 0; i < size; ++i)
        if (!readElement(j[i], v[i])) return false;
    out = std::move(v);
    return true;
}
bool readArray(const json& j, size_t size, std::vector<bool>& out) {
    if (!j.is_array() || j.size() != size) return false;
    std::vector<bool> v(size);
    for (size_t i = 0; i < size; ++i) {
        // std::vector<bool> hands out proxy objects, not bool references, so each element has to
        // pass through a local bool. This is why the template above can't serve it.
        bool b;
        if (!readBool(j[i], b)) return false;
        v[i] = b;
    }
    out = std::move(v);
    return true;
}
// Each row is checked against the length of the same row in shape, so rows of different lengths
// are possible. FromJson passes one grid as both shape and out; that works because shape is read
// to the end before out is replaced.
template <class T>
bool readGrid(const json& j, const std::vector<std::vector<T>>& shape, std::vector<std::vector<T>>& out) {
    if (!j.is_array() || j.size() != shape.size()) return false;
    std::vector<std::vector<T>> g(shape.size());
    for (size_t r = 0; r < shape.size(); ++r)
        if (!readArray(j[r], shape[r].size(), g[r])) return false;
    out = std::move(g);
    return true;
}
// Writes straight into out, so a failure can leave it half filled. Use it only on a record that is
// thrown away on failure, as readRecords does.
template <class T, size_t N>
bool readFixed(const json& j, std::array<T, N>& out) {
    if (!j.is_array() || j.size() != N) return false;
    for (size_t i = 0; i < N; ++i)
        if (!readElement(j[i], out[i])) return false;
    return true;
}
// Passing the value's own size makes the length check in readArray always succeed, so a list of
// any length, even an empty one, is accepted.
bool readIntList(const json& j, std::vector<int>& out) {
    if (!j.is_array()) return false;
    return readArray(j, j.size(), out);
}

// The member names are part of the stored format and must match those fromJson asks for. Option
// values go through floatJson one by one; handing over the array directly would widen each float
// to its long double form.
json toJson(const HeroDataSave& h) {
    json values = json::array();
    for (float v : h.OptionValue) values.push_back(floatJson(v));
    return json{{"Level", h.Level}, {"HaveNumber", h.HaveNumber}, {"OptionID", h.OptionID}, {"OptionValue", values}};
}
// The order matters: the contains tests must all pass before any j["..."], because reading a
// missing key of a const json object is undefined. Members that aren't named here are ignored.
bool fromJson(const json& j, HeroDataSave& h) {
    return j.is_object() && j.contains("Level") && j.contains("HaveNumber") && j.contains("OptionID") &&
           j.contains("OptionValue") && readInt(j["Level"], h.Level) && readInt(j["HaveNumber"], h.HaveNumber) &&
           readFixed(j["OptionID"], h.OptionID) && readFixed(j["OptionValue"], h.OptionValue);
}
json toJson(const WorldBossRewardSave& w) {
    return json{{"Type", w.Type}, {"Level", w.Level}, {"Rank", w.Rank}, {"ItemCount_Find", w.ItemCount_Find},
                {"ItemCount_Rank", w.ItemCount_Rank}};
}
bool fromJson(const json& j, WorldBossRewardSave& w) {
    return j.is_object() && j.contains("Type") && j.contains("Level") && j.contains("Rank") &&
           j.contains("ItemCount_Find") && j.contains("ItemCount_Rank") && readInt(j["Type"], w.Type) &&
           readInt(j["Level"], w.Level) && readInt(j["Rank"], w.Rank) &&
           readIntList(j["ItemCount_Find"], w.ItemCount_Find) && readIntList(j["ItemCount_Rank"], w.ItemCount_Rank);
}
// One record that doesn't read refuses the whole list. Records are built in a local list, which is
// what makes the partial writes of fromJson and readFixed harmless.
template <class R>
bool readRecords(const json& j, std::vector<R>& out) {
    if (!j.is_array()) return false;
    std::vector<R> v(j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (!fromJson(j[i], v[i])) return false;
    out = std::move(v);
    return true;
}

// The visitor behind getJson, with one overload for each alternative of SavedFields::Ref. A new
// type added to Ref needs an overload here, handling in FromJson and a name in typeName.
struct ToJson {
    const S& s;
    json operator()(int S::* m) const { return s.*m; }
    json operator()(std::int64_t S::* m) const { return s.*m; }
    json operator()(float S::* m) const { return floatJson(s.*m); }
    json operator()(bool S::* m) const { return s.*m; }
    json operator()(std::string S::* m) const { return s.*m; }
    json operator()(std::vector<int> S::* m) const { return s.*m; }
    json operator()(std::vector<std::int64_t> S::* m) const { return s.*m; }
    json operator()(std::vector<bool> S::* m) const { return s.*m; }
    json operator()(std::vector<std::string> S::* m) const { return s.*m; }
    json operator()(S::IntGrid S::* m) const { return s.*m; }
    json operator()(S::BoolGrid S::* m) const { return s.*m; }
    json operator()(std::vector<HeroDataSave> S::* m) const {
        json out = json::array();
        for (const auto& h : s.*m) out.push_back(toJson(h));
        return out;
    }
    json operator()(std::vector<WorldBossRewardSave> S::* m) const {
        json out = json::array();
        for (const auto& w : s.*m) out.push_back(toJson(w));
        return out;
    }
};

// Reads the value into a copy and commits only when all of it is good.
struct FromJson {
    S& s;
    const json& j;
    // The comma expression assigns only after the read has succeeded and then yields true, so
    // storing 0, false or an empty string still counts as success.
    bool operator()(int S::* m) const { int v; return readInt(j, v) && (s.*m = v, true); }
    bool operator()(std::int64_t S::* m) const { std::int64_t v; return readLong(j, v) && (s.*m = v, true); }
    bool operator()(float S::* m) const { float v; return readFloat(j, v) && (s.*m = v, true); }
    bool operator()(bool S::* m) const { bool v; return readBool(j, v) && (s.*m = v, true); }
    bool operator()(std::string S::* m) const { std::string v; return readString(j, v) && (s.*m = v, true); }
    template <class T>
    bool operator()(std::vector<T> S::* m) const {
        if constexpr (std::is_same_v<T, HeroDataSave> || std::is_same_v<T, WorldBossRewardSave>) {
            // The field takes the number of records in the JSON, so it may grow or shrink here;
            // nothing compares the count with AllHeroNumber.
            return readRecords(j, s.*m);
        } else if constexpr (std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<bool>>) {
            return readGrid(j, s.*m, s.*m);
        } else {
            // The field's present length is the required one: after a reset DailyQuestNumber takes
            // exactly 25 numbers, and 24 or 26 are refused.
            return readArray(j, (s.*m).size(), s.*m);
        }
    }
};

// Describes the shape a field accepts, for setJson's error text, such as "25 entries" or "20 rows
// of 40". For a grid the first row speaks for all rows.
std::string shapeOf(const S& s, const SavedFields::Ref& ref) {
    return std::visit(
        [&s](auto m) -> std::string {
            using T = std::decay_t<decltype(s.*m)>;
            if constexpr (std::is_same_v<T, S::IntGrid> || std::is_same_v<T, S::BoolGrid>) {
                const auto& g = s.*m;
                return std::to_string(g.size()) + " rows of " + std::to_string(g.empty() ? 0 : g[0].size());
            } else if constexpr (std::is_same_v<T, std::vector<HeroDataSave>> ||
                                 std::is_same_v<T, std::vector<WorldBossRewardSave>>) {
                return "a list of records";
            } else if constexpr (std::is_same_v<T, std::vector<int>> || std::is_same_v<T, std::vector<bool>> ||
                                 std::is_same_v<T, std::vector<std::int64_t>> ||
                                 std::is_same_v<T, std::vector<std::string>>) {
                return std::to_string((s.*m).size()) + " entries";
            } else {
                return "one value";
            }
        },
        ref);
}

// The cast matters for text outside ASCII: where char is signed such bytes are negative, and
// std::tolower is undefined for them.
std::string lower(std::string t) {
    for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
    return t;
}

}  // namespace

// Indexed by the position of the held alternative, so the names must stay in the order of
// SavedFields::Ref. A bool grid is alternative 10, counted from 0, and gives "bool[,]".
std::string SavedFields::Entry::typeName() const {
    if (!value) return "none";
    static const char* const names[] = {"int",    "long",   "float",  "bool",     "string",
                                        "int[]",  "long[]", "bool[]", "string[]", "int[,]",
                                        "bool[,]", "HeroDataSave[]", "WorldBossRewardSave[]"};
    return names[value->index()];
}

// Built on the first call and never changed afterwards, so references to it and the pointers Find
// returns stay valid for the rest of the run.
const std::vector<Entry>& SavedFields::All() {
    static const std::vector<Entry> entries = makeEntries();
    return entries;
}

// A linear search by exact, case-sensitive key. It matches the save key and not the field name:
// "Gold" is found, "GoldNumber" is not.
const Entry* SavedFields::Find(const std::string& key) {
    for (const Entry& e : All())
        if (e.key == key) return &e;
    return nullptr;
}

// Covers rows without a value too, so WorldBossLevelList_Key is filled like the rest. It has to
// run before anything saves through a key field, since SaveKeys looks up whatever text that field
// holds.
void SavedFields::AssignKeys(Singleton& s) {
    for (const Entry& e : All()) s.*(e.keyField) = e.key;
    s.SavePath = SaveFileName;
}

void SavedFields::ResetDefaults(Singleton& s) {
    for (const Entry& e : All())
        if (e.reset) e.reset(s);
}

// Gives nullopt both for an unknown key and for a key without a field; SaveKeys treats either as a
// failed save and writes none of its keys.
std::optional<json> SavedFields::getJson(const Singleton& s, const std::string& key) {
    const Entry* e = Find(key);
    if (!e || !e->value) return std::nullopt;
    return std::visit(ToJson{s}, *e->value);
}

// Checks the key, then whether it has a field, then the value, and words a separate error for
// each. The text in error is written only on failure, so callers must go by the return value.
bool SavedFields::setJson(Singleton& s, const std::string& key, const json& value, std::string& error) {
    const Entry* e = Find(key);
    if (!e) {
        error = "no saved field has the key \"" + key + "\"";
        return false;
    }
    if (!e->value) {
        error = "the key \"" + key + "\" has no field to set";
        return false;
    }
    if (!std::visit(FromJson{s, value}, *e->value)) {
        // The field still has its old shape here, so the message shows what would have been
        // accepted, for example: "Gold" takes int (one value); nothing was changed.
        error = "\"" + key + "\" takes " + e->typeName() + " (" + shapeOf(s, *e->value) + "); nothing was changed";
        return false;
    }
    return true;
}

std::optional<std::string> SavedFields::getAsText(const Singleton& s, const std::string& key) {
    std::optional<json> j = getJson(s, key);
    if (!j) return std::nullopt;
    // Strings are returned without the quotes and escapes that dump would add. Floats are narrowed
    // back to float and use the table reader's number text; integers, booleans and lists are
    // dumped as JSON.
    if (j->is_string()) return j->get<std::string>();
    if (j->is_number_float()) return CSVReader::ValueText(CSVValue(j->get<float>()));
    return j->dump();
}

bool SavedFields::setFromText(Singleton& s, const std::string& key, const std::string& text, std::string& error) {
    const Entry* e = Find(key);
    // The null value is never looked at: setJson fails on the same missing entry or field first,
    // and the call only serves to get its error text.
    if (!e || !e->value) return setJson(s, key, json(), error);
    // The position in SavedFields::Ref, so the case numbers below depend on the order of its
    // alternatives, just as typeName does.
    const size_t kind = e->value->index();
    // Stays null when a number or boolean doesn't parse. None of the readers accepts null, so
    // setJson at the end refuses it and names the expected type; the cases need no error text of
    // their own.
    json value;
    switch (kind) {
    case 0: {  // int
        auto v = CSVReader::ParseInt(text);
        if (!v) break;
        value = *v;
        break;
    }
    case 1: {  // long
        std::int64_t v = 0;
        const char* b = text.data();
        const char* end = b + text.size();
        // std::from_chars doesn't accept a leading plus sign, so it is skipped by hand: "+12"
        // gives 12. The test of p against end below refuses trailing characters, so "12x" is not
        // taken as 12, and a number too large for 64 bits is reported through ec.
        if (b != end && *b == '+') ++b;
        auto [p, ec] = std::from_chars(b, end, v);
        if (ec == std::errc() && p == end && b != end) value = v;
        break;
    }
    case 2: {  // float
        auto v = CSVReader::ParseFloat(text);
        if (v) value = *v;
        break;
    }
    case 3: {  // bool
        // Any letter case will do, so "TRUE" gives true; other words and "1" or "0" leave the
        // value null.
        std::string t = lower(text);
        if (t == "true") value = true;
        else if (t == "false") value = false;
        break;
    }
    case 4:  // string
        value = text;
        break;
    default:
        // The last argument turns exceptions off, so broken text such as "[1,2" comes back as a
        // discarded value and gets its own message. Text that is valid JSON but of the wrong type
        // or length gets past this point and is refused by setJson.
        value = json::parse(text, nullptr, false);
        if (value.is_discarded()) {
            error = "\"" + key + "\" takes " + e->typeName() + " written as JSON; \"" + text + "\" is not JSON";
            return false;
        }
    }
    return setJson(s, key, value, error);
}

std::optional<std::string> SavedFields::getAsText(const std::string& key) {
    // Gives nullopt when no manager exists, the same answer as for an unknown key, so the caller
    // can't tell the two apart.
    if (!Singleton::instance) return std::nullopt;
    return getAsText(*Singleton::instance, key);
}

bool SavedFields::setFromText(const std::string& key, const std::string& text, std::string& error) {
    // Tested before the dereference below, and reported through error like any other refusal.
    if (!Singleton::instance) {
        error = "the game has no global manager yet";
        return false;
    }
    return setFromText(*Singleton::instance, key, text, error);
}
