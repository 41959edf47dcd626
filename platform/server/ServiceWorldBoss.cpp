// The world boss's rows: one per discovered boss, shared by every player of the table. Plain
// inserts and updates reach them only through the checks below; hit points and the participant
// counters are changed by the fight's own operation alone.

#include <charconv>
#include <cstdint>

#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {

bool isParticipantColumn(const std::string& column) { return columnMatches("UDam#", column); }

// A whole number as stored or as sent: a JSON integer or its text.
std::optional<int64_t> wholeNumber(const json& v) {
    if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX)))
        return v.get<int64_t>();
    if (v.is_string()) {
        const std::string& t = v.get_ref<const std::string&>();
        int64_t out = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        if (ec == std::errc() && p == t.data() + t.size()) return out;
    }
    return std::nullopt;
}

bool isTrue(const json& v) { return v.is_boolean() && v.get<bool>(); }

// The record of a participant column: its readers take the map's first entry whatever its key.
const json* participantRecord(const json& column) {
    if (!column.is_object() || column.empty() || !column.begin()->is_object()) return nullptr;
    return &*column.begin();
}

std::string textOf(const json& record, const char* field) {
    auto it = record.find(field);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Reply refuse(const std::string& why) { return Reply::forbidden(why); }

}  // namespace

std::optional<Reply> Service::worldBossInsertRefusal(const Caller& c, json& columns) {
    for (auto it = columns.begin(); it != columns.end(); ++it)
        if (isParticipantColumn(it.key())) return refuse("a new boss has no participants");
    // A new boss starts whole, unfought and unrewarded.
    if (columns.contains("HP") || columns.contains("MaxHP")) {
        auto hp = wholeNumber(columns.value("HP", json()));
        auto maxHp = wholeNumber(columns.value("MaxHP", json()));
        if (!hp || !maxHp || *hp != *maxHp || *hp < 1) return refuse("a new boss starts with HP equal to MaxHP");
    }
    for (const char* counter : {"AllUser", "ConnectUser"})
        if (columns.contains(counter) && wholeNumber(columns[counter]) != int64_t{0})
            return refuse(std::string("a new boss starts with ") + counter + " 0");
    for (const char* flag : {"EndTimeCheck", "FindUserRewardCheck"})
        if (columns.contains(flag) && !(columns[flag].is_boolean() && !columns[flag].get<bool>()))
            return refuse(std::string("a new boss starts with ") + flag + " false");
    // The finder is whoever signed in, under the name its account has now.
    auto s = db_->prepare("SELECT nickname FROM accounts WHERE in_date = ?1");
    s.bind(1, c.account);
    columns["FindUserName"] = s.step() && !s.isNull(0) ? s.text(0) : "";
    return std::nullopt;
}

std::optional<Reply> Service::worldBossWriteRefusal(const Caller& c, const StoredRow& row, const json& columns) {
    const bool owner = row.owner == c.account;
    const bool ended = isTrue(row.value.value("EndTimeCheck", json(false)));
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        const std::string& column = it.key();
        const json& v = it.value();
        if (column == "LimitTime") {
            if (!v.is_string()) return refuse("LimitTime is a time text");
        } else if (column == "EndTime" || column == "EndTimeCheck") {
            // The end is stamped once, time and mark together, by whoever sees it first.
            if (ended) return refuse("the boss's end is already stamped");
            if (!columns.contains("EndTime") || !columns["EndTime"].is_string() || !isTrue(columns.value("EndTimeCheck", json())))
                return refuse("EndTime is stamped together with EndTimeCheck true");
        } else if (column == "BossMakeCheck" || column == "AllBossLv") {
            if (!owner) return refuse("column " + column + " belongs to the boss's finder");
            if (column == "BossMakeCheck" ? !v.is_boolean() : !v.is_array()) return refuse(column + " has the wrong kind");
        } else if (column == "FindUserRewardCheck") {
            if (!owner) return refuse("only the finder takes the finder's reward");
            if (!isTrue(v)) return refuse("a reward taken stays taken");
            if (isTrue(row.value.value("FindUserRewardCheck", json(false))))
                return refuse("the finder's reward is already taken");
        } else if (column == "FindUserName") {
            // The finder's current name, as its account has it; nobody else's.
            auto s = db_->prepare("SELECT nickname FROM accounts WHERE in_date = ?1");
            s.bind(1, c.account);
            const std::string nickname = s.step() && !s.isNull(0) ? s.text(0) : "";
            if (!owner || !v.is_string() || v.get<std::string>() != nickname)
                return refuse("FindUserName is the finder's own nickname");
        } else if (isParticipantColumn(column)) {
            // A fighter's own record, only to mark its reward taken; the counts are the fight's.
            auto stored = row.value.find(column);
            const json* before = stored != row.value.end() ? participantRecord(*stored) : nullptr;
            if (!before) return refuse("participant columns are made by the fight");
            if (textOf(*before, "OwnerIndate") != c.account) return refuse("column " + column + " is another player's");
            const json* after = v.is_object() && v.size() == 1 ? participantRecord(v) : nullptr;
            if (!after || textOf(*after, "OwnerIndate") != c.account) return refuse("a record keeps its owner");
            if (isTrue(before->value("보상획득확인", json(false)))) return refuse("this reward is already taken");
            if (!isTrue(after->value("보상획득확인", json()))) return refuse("a record is written only to take its reward");
            for (const char* count : {"도전횟수", "총피해량", "최고피해량"}) {
                auto was = wholeNumber(before->value(count, json()));
                auto now = wholeNumber(after->value(count, json()));
                if (!now || was != now) return refuse(std::string(count) + " is the fight's to change");
            }
        } else {
            return refuse("column " + column + " of a world boss does not change this way");
        }
    }
    return std::nullopt;
}

}  // namespace platform::server
