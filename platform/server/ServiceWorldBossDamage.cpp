// One fight's damage on a shared world boss. Hit points, the fight counter and the fighter's record
// change in one transaction: no hit points are lost without a record, two first fights that end
// together take different participant numbers, and a record can only be the caller's own.

#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {

bool isWorldBossTable(const std::string& t) { return t == "WorldBoss" || t == "WorldBoss_World"; }

int64_t wholeOr(const json& v, int64_t fallback) { return isWhole64(v) ? v.get<int64_t>() : fallback; }

int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t r = 0;
    return __builtin_add_overflow(a, b, &r) ? (b > 0 ? INT64_MAX : INT64_MIN) : r;
}

// The record inside a participant column: the first entry of its map, whatever its key.
const json* participantRecord(const json& column) {
    if (!column.is_object() || column.empty()) return nullptr;
    const json& record = column.begin().value();
    return record.is_object() ? &record : nullptr;
}

}  // namespace

Reply Service::worldBossDamage(const std::string& session, const std::string& bossTable, const std::string& inDate,
                               int64_t damage) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (!isWorldBossTable(bossTable)) return Reply::badRequest(bossTable + " is not a world-boss table");
        if (damage < 0) return Reply::badRequest("damage must be at least 0");
        if (inDate.empty()) return Reply::badRequest("row key is empty");

        Transaction tx(*db_);
        auto row = loadRow(bossTable, inDate);
        if (!row) return Reply::notFound("world boss not found");
        json& v = row->value;
        if (!isWhole64(v.value("HP", json()))) return Reply::badRequest("the boss's HP is not a whole number");

        const int64_t hp = v["HP"].get<int64_t>();
        v["HP"] = hp > damage ? hp - damage : 0;
        v["ConnectUser"] = saturatingAdd(wholeOr(v.value("ConnectUser", json()), 0), -1);

        // The last record of the caller wins, as every reader of the row scans it.
        const int64_t count = std::max<int64_t>(0, wholeOr(v.value("AllUser", json()), 0));
        int64_t number = 0;
        const json* found = nullptr;
        for (int64_t i = 1; i <= count && i <= 100'000; ++i) {
            auto it = v.find("UDam" + std::to_string(i));
            const json* record = it != v.end() ? participantRecord(*it) : nullptr;
            if (record && record->value("OwnerIndate", json()) == c.account) {
                number = i;
                found = record;
            }
        }
        json record{{"아이디", accountNickname(*db_, c.account)},
                    {"도전횟수", 1},
                    {"총피해량", damage},
                    {"최고피해량", damage},
                    {"보상획득확인", false},
                    {"OwnerIndate", c.account}};
        const bool firstFight = found == nullptr;
        if (found) {
            record["도전횟수"] = saturatingAdd(wholeOr(found->value("도전횟수", json()), 0), 1);
            record["총피해량"] = saturatingAdd(wholeOr(found->value("총피해량", json()), 0), damage);
            record["최고피해량"] = std::max(wholeOr(found->value("최고피해량", json()), 0), damage);
        } else {
            // The next number; one left behind by a damaged count is never overwritten.
            number = count + 1;
            while (v.contains("UDam" + std::to_string(number))) ++number;
            v["AllUser"] = number;
        }
        v["UDam" + std::to_string(number)] = json{{"0", record}};
        // The finder's name follows the finder's nickname; nobody else changes it.
        if (row->owner == c.account && !record["아이디"].get<std::string>().empty())
            v["FindUserName"] = record["아이디"];
        if (v.dump().size() > kMaxRowBytes) return Reply::badRequest("row is too large");
        storeRow(bossTable, *row);
        tx.commit();
        return Reply::ok(json{{"row", renderRow(*row)}, {"number", number}, {"firstFight", firstFight}});
    });
}

}  // namespace platform::server
