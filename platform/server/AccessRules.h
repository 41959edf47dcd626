#pragma once
// Who may read and change the rows of each table. The service asks this one table for every
// row operation; the client's word is never taken for ownership.
#include <string>
#include <utility>
#include <vector>

namespace platform::server {

// Table and column names from callers must match ^[A-Za-z_][A-Za-z0-9_]{0,63}$.
bool isSafeName(const std::string& name);

// A column pattern is a full name ("TopScore") or a prefix followed by a number ("UDam#" matches UDam1, UDam27).
bool columnMatches(const std::string& pattern, const std::string& column);

// Tables whose rows also follow rules on values (who may write what, and when); the service runs
// the guard before every change of such a row. The world boss's guard is in ServiceWorldBoss.cpp.
enum class RowGuard { None, WorldBoss };

struct TableRule {
    std::string table;
    bool publicRead = false;          // other players may read the rows
    bool playersInsert = true;        // a signed-in player may insert rows it then owns
    std::vector<std::string> othersMayWrite;      // columns others may set on rows they do not own
    std::vector<std::string> othersMayCalculate;  // numeric columns others may change by server-side arithmetic
    std::vector<std::string> othersMayRaiseByOne;  // shared counters others may only add exactly 1 to
    bool onePerOwner = false;                      // a player's second insert is refused ("409")
    std::vector<std::string> serverOnly;  // columns only the service's own operations change, for the owner too
    std::vector<std::string> raiseOnly;   // whole-number columns an update may only raise ("409" otherwise)
};

class AccessRules {
public:
    // The game's declared tables; any other safely named table is owner-only.
    static const AccessRules& game();
    explicit AccessRules(std::vector<TableRule> rules, std::vector<std::pair<std::string, RowGuard>> guards = {})
        : rules_(std::move(rules)), guards_(std::move(guards)) {}

    TableRule ruleFor(const std::string& table) const;
    RowGuard guardFor(const std::string& table) const;

    bool mayRead(const TableRule& r, bool owner) const { return owner || r.publicRead; }
    bool mayWriteColumn(const TableRule& r, bool owner, const std::string& column) const;
    // `raiseByOne`: the calculation adds exactly 1.
    bool mayCalculateColumn(const TableRule& r, bool owner, const std::string& column, bool raiseByOne) const;
    static bool isServerOnly(const TableRule& r, const std::string& column);
    static bool isRaiseOnly(const TableRule& r, const std::string& column);

private:
    std::vector<TableRule> rules_;
    std::vector<std::pair<std::string, RowGuard>> guards_;
};

}  // namespace platform::server
