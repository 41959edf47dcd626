// The takeover of a competition stage. The comparison with the stored top score, the stage row,
// the old holder's loss time and the new holder's own columns are one transaction, so of two
// players who beat the same stage at once the higher score stays, and no client ever writes a
// row it does not own.

#include <algorithm>
#include <cmath>

#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {

constexpr const char* kIdleRewardTable = "TimeRewards";
constexpr int kCompetitionStages = 15;

bool isCompetitionTable(const std::string& t) { return t == "FightStage" || t == "FightStage_World"; }

// A stored number as a whole number; anything else (a missing column, text) counts as `fallback`.
int64_t storedWhole(const json& row, const std::string& column, int64_t fallback) {
    auto it = row.find(column);
    if (it == row.end()) return fallback;
    if (isWhole64(*it)) return it->get<int64_t>();
    if (it->is_number_float() && std::isfinite(it->get<double>()))
        return static_cast<int64_t>(std::clamp(std::floor(it->get<double>()), -9.0e18, 9.0e18));
    return fallback;
}

std::string storedText(const json& row, const std::string& column) {
    auto it = row.find(column);
    return it != row.end() && it->is_string() ? it->get<std::string>() : "";
}

// The key of the first row of `table` whose owner is `owner`.
std::optional<std::string> ownedRowKey(Sqlite& db, const std::string& table, const std::string& owner) {
    auto s = db.prepare(
        "SELECT in_date FROM rows WHERE tbl = ?1 AND owner_in_date = ?2 ORDER BY created_ms, in_date LIMIT 1");
    if (!s.bind(1, table).bind(2, owner).step()) return std::nullopt;
    return s.text(0);
}

std::optional<std::string> stageRowKey(Sqlite& db, const std::string& table, int battle) {
    auto s = db.prepare(
        "SELECT in_date FROM rows WHERE tbl = ?1 AND json_extract(value, '$.Battle') = ?2 "
        "ORDER BY created_ms, in_date LIMIT 1");
    if (!s.bind(1, table).bind(2, battle).step()) return std::nullopt;
    return s.text(0);
}

}  // namespace

std::vector<SeedRow> competitionStageSeeds() {
    std::vector<SeedRow> seeds;
    for (const char* table : {"FightStage", "FightStage_World"}) {
        for (int n = 1; n <= kCompetitionStages; ++n) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "FightStage-%02d", n);
            seeds.push_back({table, stamp, Service::kSystemOwner,
                             json{{"Battle", n}, {"TopUser", ""}, {"TopScore", 0}, {"TopUser_inDate", ""},
                                  {"SaveTime", ""}, {"Check", false}}});
        }
    }
    return seeds;
}

std::string accountNickname(Sqlite& db, const std::string& account) {
    auto s = db.prepare("SELECT nickname FROM accounts WHERE in_date = ?1");
    if (!s.bind(1, account).step() || s.isNull(0)) return "";
    return s.text(0);
}

Reply Service::competitionTakeover(const std::string& session, const std::string& stageTable, int battle,
                                   int64_t score) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (!isCompetitionTable(stageTable)) return Reply::badRequest(stageTable + " is not a competition table");
        if (battle < 1 || battle > kCompetitionStages)
            return Reply::badRequest("competition stage must be 1 to " + std::to_string(kCompetitionStages));
        if (score < 0) return Reply::badRequest("score must be at least 0");

        Transaction tx(*db_);
        auto stageKey = stageRowKey(*db_, stageTable, battle);
        auto stage = stageKey ? loadRow(stageTable, *stageKey) : std::nullopt;
        if (!stage) return Reply::notFound("competition stage " + std::to_string(battle) + " not found");
        if (storedWhole(stage->value, "TopScore", 0) >= score)
            return Reply::conflict("the stage's top score is as high or higher");
        auto mineKey = ownedRowKey(*db_, kIdleRewardTable, c.account);
        auto mine = mineKey ? loadRow(kIdleRewardTable, *mineKey) : std::nullopt;
        if (!mine) return Reply::notFound("this player has no TimeRewards row");

        const std::string n = std::to_string(battle);
        const std::string at = formatUtc(now());
        const std::string holder = storedText(stage->value, "TopUser_inDate");
        const auto check = stage->value.find("Check");
        const bool taken = check != stage->value.end() && check->is_boolean() && check->get<bool>();
        const bool heldByCaller = taken && holder == c.account;

        stage->value["TopScore"] = score;
        stage->value["TopUser"] = accountNickname(*db_, c.account);
        stage->value["Check"] = true;
        stage->value["TopUser_inDate"] = c.account;
        storeRow(stageTable, *stage);

        // The old holder's honor-coin time stops; a holder without a row has nothing to stop.
        if (taken && !holder.empty() && holder != c.account) {
            if (auto theirsKey = ownedRowKey(*db_, kIdleRewardTable, holder)) {
                if (auto theirs = loadRow(kIdleRewardTable, *theirsKey)) {
                    theirs->value["LoseTime" + n] = at;
                    storeRow(kIdleRewardTable, *theirs);
                }
            }
        }
        mine->value["Score" + n] = score;
        mine->value["LoseTime" + n] = "";
        // A holder who beats their own score keeps holding from the first win.
        if (!heldByCaller) mine->value["WinTime" + n] = at;
        storeRow(kIdleRewardTable, *mine);
        tx.commit();
        return Reply::ok(json{{"utcTime", at}});
    });
}

}  // namespace platform::server
