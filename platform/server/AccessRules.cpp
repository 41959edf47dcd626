#include "platform/server/AccessRules.h"

#include <algorithm>
#include <cctype>

namespace platform::server {

bool isSafeName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    auto c0 = static_cast<unsigned char>(name[0]);
    if (!(std::isalpha(c0) || c0 == '_') || c0 > 127) return false;
    return std::all_of(name.begin(), name.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c < 128 && (std::isalnum(c) || c == '_');
    });
}

bool columnMatches(const std::string& pattern, const std::string& column) {
    if (!pattern.empty() && pattern.back() == '#') {
        std::string prefix = pattern.substr(0, pattern.size() - 1);
        if (column.size() <= prefix.size() || column.compare(0, prefix.size(), prefix) != 0) return false;
        return std::all_of(column.begin() + static_cast<long>(prefix.size()), column.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    }
    return pattern == column;
}

const AccessRules& AccessRules::game() {
    // Shared rows: competition stages and world bosses change hands and hit points only through
    // the service's own operations (the stage takeover, the boss damage), which read and write in
    // one transaction; plain writes cannot touch those columns. The nickname counter only counts up.
    auto fightStage = [](std::string name) { return TableRule{std::move(name), true, false, {}, {}, {}}; };
    // A world boss: anyone inserts one as its finder. Anyone stamps "LimitTime", and "EndTime" with
    // "EndTimeCheck" once; a fighter marks its own "UDam"+n reward as taken; the finder alone
    // settles "BossMakeCheck", "AllBossLv" and its "FindUserRewardCheck". The value rules behind
    // these columns are the guard's (ServiceWorldBoss.cpp).
    auto worldBoss = [](std::string name) {
        TableRule r{std::move(name), true, true, {"LimitTime", "EndTime", "EndTimeCheck", "UDam#"}, {}, {}};
        r.serverOnly = {"HP", "MaxHP", "ConnectUser", "AllUser"};
        return r;
    };
    // One row per player; nobody else reads or writes it (a lost stage is stamped by the takeover).
    TableRule timeRewards{"TimeRewards", false, true, {}, {}, {}};
    timeRewards.onePerOwner = true;
    // One row per player, others read it (the ranking shows decks); its best score only goes up.
    auto ranking = [](std::string name) {
        TableRule r{std::move(name), true, true, {}, {}, {}};
        r.onePerOwner = true;
        r.raiseOnly = {"RankingScoreKey"};
        return r;
    };
    static const AccessRules rules({
        TableRule{"AllData", false, true, {}, {}, {}},
        timeRewards,
        fightStage("FightStage"),
        fightStage("FightStage_World"),
        worldBoss("WorldBoss"),
        worldBoss("WorldBoss_World"),
        ranking("RankingTable"),
        ranking("RankingTable_World"),
        // Players read the counter and take the next number; nobody may set it or move it back.
        TableRule{"UserNumber", true, false, {}, {}, {"UserN"}},
    }, {{"WorldBoss", RowGuard::WorldBoss}, {"WorldBoss_World", RowGuard::WorldBoss}});
    return rules;
}

TableRule AccessRules::ruleFor(const std::string& table) const {
    for (const auto& r : rules_)
        if (r.table == table) return r;
    return TableRule{table, false, true, {}, {}, {}};
}

RowGuard AccessRules::guardFor(const std::string& table) const {
    for (const auto& [name, guard] : guards_)
        if (name == table) return guard;
    return RowGuard::None;
}

namespace {
bool anyMatches(const std::vector<std::string>& patterns, const std::string& column) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return columnMatches(p, column); });
}
}  // namespace

bool AccessRules::isServerOnly(const TableRule& r, const std::string& column) { return anyMatches(r.serverOnly, column); }
bool AccessRules::isRaiseOnly(const TableRule& r, const std::string& column) { return anyMatches(r.raiseOnly, column); }

bool AccessRules::mayWriteColumn(const TableRule& r, bool owner, const std::string& column) const {
    if (isServerOnly(r, column)) return false;
    if (owner) return true;
    return std::any_of(r.othersMayWrite.begin(), r.othersMayWrite.end(),
                       [&](const std::string& p) { return columnMatches(p, column); });
}

bool AccessRules::mayCalculateColumn(const TableRule& r, bool owner, const std::string& column,
                                     bool raiseByOne) const {
    if (isServerOnly(r, column)) return false;
    if (owner) return true;
    auto matches = [&](const std::vector<std::string>& patterns) {
        return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return columnMatches(p, column); });
    };
    return matches(r.othersMayCalculate) || (raiseByOne && matches(r.othersMayRaiseByOne));
}

}  // namespace platform::server
