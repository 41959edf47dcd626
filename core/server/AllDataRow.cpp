#include "core/server/AllDataRow.h"

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "engine/core/Log.h"

namespace all_data {

namespace {

using S = Singleton;
using Key = std::string S::*;
using json = nlohmann::json;

// The mirrored fields in the row's write order (by their key fields, whose texts are the columns).
// NickName and GemCheck come before Gold; the stamina columns and PlayTime close the row.
const Key kBeforeGemCheck[] = {&S::GemNumber_Key, &S::GemNumberUse_Key, &S::GemNumberGet_Key};
const Key kAfterGemCheck[] = {
    &S::GoldNumber_Key, &S::TokenNumber_Key, &S::OptionScrollNumber_Key, &S::HonorCoinNumber_Key,
    &S::HeroData_Save_Key, &S::HeroHaveCheck_Key, &S::HeroSelectNumber_Key, &S::HeroEquipNum_Key,
    &S::LegendHeroTicketNumber_Key, &S::NormalHeroTicketNumber_Key, &S::ArtifactHaveCheck_Key,
    &S::ArtifactData_Save_HaveNumber_Key, &S::ArtifactData_Save_Level_Key, &S::ArtifactSelectNumber_Key,
    &S::ArtifactEquipNum_Key, &S::M_ArtifactSelectNumber_Key, &S::M_ArtifactEquipNum_Key,
    &S::NormalArtifactStoneNumber_Key, &S::LegendArtifactStoneNumber_Key, &S::MainQuest_Key, &S::MainQuestNumber_Key,
    &S::DailyQuestTimeSave_Key, &S::DailyQuestNumber_Key, &S::DailyQuestRewardGetCheck_Key,
    &S::N_StageClearCheck_Key, &S::ProgressTitle_Key, &S::ProgressStage_Key, &S::StageFirstClearCheck_Key,
    &S::UserIDSave_Key, &S::WorldBossRewardList_Key, &S::WorldBossTicketNumber_Key, &S::AttendanceNumber_Key,
    &S::AttendanceTime_Key, &S::RankingScore_Key, &S::HonorShopHeroID_Key, &S::HonorShopHeroBuyCheck_Key,
    &S::BossShopArtifactID_Key, &S::BossShopArtifactBuyCheck_Key, &S::FreeShopBuyCheck_Key, &S::ShopTime_Key,
    &S::StaminaGoldBuyCount_Key, &S::StaminaFreeBuyCount_Key, &S::HeroGachaCount_Key, &S::ArtifactGachaCount_Key,
    &S::TutorialCount_Key, &S::FunnelSeq_Key, &S::NickNameAutoUser_Key, &S::M_TowerStageCount_Key,
    &S::StaminaTowerStage_Key, &S::StaminaTowerStageTime_Key};

struct Read {
    Key key;
    // Rows written by older versions lack these columns; the local value stays then.
    bool whenPresent = false;
    // Read only when this other column is present.
    Key presentWith = nullptr;
    // Read over the length of this other list (and never past its own).
    Key partner = nullptr;
};

// Every mirrored field but NickName and GemCheck is read back; PlayTime comes from the typed row.
const Read kReads[] = {
    {&S::GemNumber_Key}, {&S::GemNumberUse_Key}, {&S::GemNumberGet_Key}, {&S::GoldNumber_Key}, {&S::TokenNumber_Key},
    {&S::OptionScrollNumber_Key}, {&S::HonorCoinNumber_Key}, {&S::HeroData_Save_Key}, {&S::HeroHaveCheck_Key},
    {&S::HeroSelectNumber_Key}, {&S::HeroEquipNum_Key}, {&S::LegendHeroTicketNumber_Key},
    {&S::NormalHeroTicketNumber_Key}, {&S::ArtifactHaveCheck_Key}, {&S::ArtifactData_Save_HaveNumber_Key},
    {&S::ArtifactData_Save_Level_Key}, {&S::ArtifactSelectNumber_Key}, {&S::ArtifactEquipNum_Key},
    {&S::M_ArtifactSelectNumber_Key, true},
    {&S::M_ArtifactEquipNum_Key, true, &S::M_ArtifactSelectNumber_Key},
    {&S::NormalArtifactStoneNumber_Key}, {&S::LegendArtifactStoneNumber_Key}, {&S::MainQuest_Key},
    {&S::MainQuestNumber_Key, false, nullptr, &S::MainQuest_Key}, {&S::DailyQuestTimeSave_Key},
    {&S::DailyQuestNumber_Key}, {&S::DailyQuestRewardGetCheck_Key, false, nullptr, &S::DailyQuestNumber_Key},
    {&S::N_StageClearCheck_Key}, {&S::ProgressTitle_Key}, {&S::ProgressStage_Key}, {&S::StageFirstClearCheck_Key},
    {&S::UserIDSave_Key}, {&S::WorldBossRewardList_Key}, {&S::WorldBossTicketNumber_Key},
    {&S::AttendanceNumber_Key}, {&S::AttendanceTime_Key}, {&S::RankingScore_Key}, {&S::HonorShopHeroID_Key},
    {&S::HonorShopHeroBuyCheck_Key, false, nullptr, &S::HonorShopHeroID_Key}, {&S::BossShopArtifactID_Key},
    {&S::BossShopArtifactBuyCheck_Key, false, nullptr, &S::BossShopArtifactID_Key}, {&S::FreeShopBuyCheck_Key},
    {&S::ShopTime_Key}, {&S::StaminaGoldBuyCount_Key}, {&S::StaminaFreeBuyCount_Key}, {&S::HeroGachaCount_Key},
    {&S::ArtifactGachaCount_Key}, {&S::TutorialCount_Key}, {&S::FunnelSeq_Key, true},
    {&S::NickNameAutoUser_Key, true}, {&S::M_TowerStageCount_Key, true}, {&S::StaminaTowerStage_Key, true},
    {&S::StaminaTowerStageTime_Key, true},
};

}  // namespace

ColumnList Columns(const Singleton& s, const std::string& nickname) {
    ColumnList out;
    auto field = [&](Key k) {
        const std::string& name = s.*k;
        out.emplace_back(name, SavedFields::getJson(s, name).value_or(json()));
    };
    out.emplace_back("NickName", nickname);
    for (Key k : kBeforeGemCheck) field(k);
    out.emplace_back("GemCheck", s.GemNumberGet - s.GemNumberUse);
    for (Key k : kAfterGemCheck) field(k);
    if (s.PlayTimeNumber == 0) {
        // A new or reset account starts with full stamina pools; afterwards only the lobby's
        // stamina code writes these.
        out.emplace_back("StaminaBattle", s.BattleStaminaMax);
        out.emplace_back("StaminaSearch", s.SearchStaminaMax);
        out.emplace_back("StaminaWorldBoss", s.WorldBossStaminaMax);
        out.emplace_back("StaminaBattleTime", "");
        out.emplace_back("StaminaSearchTime", "");
        out.emplace_back("StaminaWorldBossTime", "");
    }
    out.emplace_back("PlayTime", s.PlayTimeNumber);
    return out;
}

json ToMap(const ColumnList& columns) {
    json m = json::object();
    for (const auto& [name, value] : columns) m[name] = value;
    return m;
}

namespace {

using Staged = std::vector<std::pair<std::string, json>>;

// Checks the whole row and lays out the values it would set; false (with `error`) when any fails.
bool Stage(const Singleton& s, const json& flat, const json& typed, Staged& staged, std::string& error) {
    if (!flat.is_object() || !typed.is_object()) {
        error = "the row is not a map of columns";
        return false;
    }
    for (const Read& r : kReads) {
        const std::string& name = s.*(r.key);
        auto it = flat.find(name);
        if (it == flat.end()) {
            if (r.whenPresent) continue;
            error = "column \"" + name + "\" is missing";
            return false;
        }
        if (r.presentWith && !flat.contains(s.*(r.presentWith))) continue;
        size_t limit = static_cast<size_t>(-1);
        if (r.partner) {
            auto p = flat.find(s.*(r.partner));
            limit = p != flat.end() && p->is_array() ? p->size() : 0;
        }
        std::string note;
        std::optional<json> v = SavedFields::fitted(s, name, *it, SavedFields::Source::ServerRow, note, limit);
        if (!v) {
            error = note;
            return false;
        }
        if (!note.empty()) engine::logWarning("server", "행 값 크기 차이 (", name, "): ", note);
        staged.emplace_back(name, std::move(*v));
    }
    // The change counter is read from the typed rendering, where it is a number written as text.
    auto pt = typed.find("PlayTime");
    if (pt == typed.end() || !pt->is_object() || !pt->contains("N") || !(*pt)["N"].is_string()) {
        error = "column \"PlayTime\" is missing or not a number";
        return false;
    }
    {
        std::string note;
        std::optional<json> v =
            SavedFields::fitted(s, s.PlayTimeNumber_Key, (*pt)["N"], SavedFields::Source::ServerRow, note);
        if (!v) {
            error = "column \"PlayTime\" holds " + (*pt)["N"].get<std::string>() + ", not an int";
            return false;
        }
        staged.emplace_back(s.PlayTimeNumber_Key, std::move(*v));
    }
    return true;
}

}  // namespace

bool Check(const Singleton& s, const json& flat, const json& typed, std::string& error) {
    Staged staged;
    return Stage(s, flat, typed, staged, error);
}

bool Apply(Singleton& s, const json& flat, const json& typed, std::string& error) {
    // Everything is checked and laid out first; nothing is touched until the whole row passed.
    Staged staged;
    if (!Stage(s, flat, typed, staged, error)) return false;

    std::vector<std::pair<std::string, json>> before;
    std::vector<std::string> keys;
    for (auto& [key, value] : staged) {
        before.emplace_back(key, SavedFields::getJson(s, key).value_or(json()));
        keys.push_back(key);
        std::string e;
        if (!SavedFields::setJson(s, key, value, e)) engine::logError("server", e);
    }
    if (s.worldIfAttached() && !s.SaveKeys(keys)) {
        // The file keeps the old copy, so memory does too.
        for (auto& [key, value] : before) {
            std::string e;
            SavedFields::setJson(s, key, value, e);
        }
        error = "the save file could not be written";
        return false;
    }
    s.HeroStatCalMake_All();
    s.RecountOwned();
    return true;
}

}  // namespace all_data
