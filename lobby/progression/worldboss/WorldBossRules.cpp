/*
 * Turns a boss row from flattened JSON into a typed BossRow, then works out from that row and a
 * given time what state the boss is in, what its cell reads and what an account may claim.
 * ReadBossRow comes first, because the status, claim and record functions take its result and
 * never look at the raw JSON. The functions change no shared state; the reward tables are
 * constants built on first use. Times stay as text in the row and become signed millisecond spans
 * through SpanMs, so a negative span means the moment has passed. RewardClaimFor only builds the
 * update and the reward to queue; sending and storing them is left to the caller.
 */
#include "lobby/progression/worldboss/WorldBossRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Math.h"
#include "platform/server/Clock.h"

namespace world_boss {

using nlohmann::json;

namespace {

constexpr std::int64_t kMinuteMs = 60'000;
constexpr std::int64_t kHourMs = 60 * kMinuteMs;
constexpr std::int64_t kDayMs = 24 * kHourMs;

// Values of a flattened row: numbers may also come as their text, booleans as "true"/"false".
std::int64_t Int64Of(const json& v, std::int64_t fallback = 0) {
    // The unsigned test has to come first, since the library's is_number_integer is also true for
    // unsigned values. Without it a number above INT64_MAX would be converted to a negative one
    // instead of being capped.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d)) return fallback;
        // Converting a double outside the 64-bit range is undefined, so the cut is made at 9.2e18,
        // a little inside the true limit of about 9.223e18. In between, the fraction is dropped
        // toward zero: 12.9 gives 12.
        return d >= 9.2e18 ? INT64_MAX : d <= -9.2e18 ? INT64_MIN : std::int64_t(d);
    }
    if (v.is_string()) {
        const std::string& t = v.get_ref<const std::string&>();
        std::int64_t out = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        // The whole text must be a number. "12a", " 5", the empty string and a value too large for
        // 64 bits all end in the fallback.
        if (ec == std::errc() && p == t.data() + t.size()) return out;
    }
    return fallback;
}

// Caps at the 32-bit limits instead of wrapping, so a count of 5,000,000,000 reads as
// 2,147,483,647.
int IntOf(const json& v) {
    const std::int64_t n = Int64Of(v);
    return int(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
}

// Letter case is ignored, so "True" counts. A number is never true here, not even 1.
bool BoolOf(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_string()) {
        std::string t = v.get<std::string>();
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return t == "true";
    }
    return false;
}

// A number is turned back into its text, so a time stored as the number 0 still becomes the "0"
// that SpanMs looks for.
std::string TextOf(const json& v, const std::string& fallback = "") {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return fallback;
}

// Returns a reference into the row, or to one shared null when the row is no object or lacks the
// field. A missing field thus passes through the readers above as their fallback, and the result
// must not outlive the row.
const json& Field(const json& o, const char* name) {
    static const json kNull;
    if (!o.is_object()) return kNull;
    auto it = o.find(name);
    return it == o.end() ? kNull : *it;
}

// The participant number of a column "UDam"+n, or 0.
int ParticipantNumber(const std::string& column) {
    static const std::string kPrefix = "UDam";
    if (column.size() <= kPrefix.size() || column.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
    int n = 0;
    const char* first = column.data() + kPrefix.size();
    const char* last = column.data() + column.size();
    auto [p, ec] = std::from_chars(first, last, n);
    // The number must fill the rest of the name: "UDam12" gives 12, while "UDam1x", "UDam-3" and
    // "UDam0" give 0, which the caller skips.
    return ec == std::errc() && p == last && n > 0 ? n : 0;
}

std::string Num(std::int64_t n) { return std::to_string(n); }

}  // namespace

BossRow ReadBossRow(const json& flat) {
    BossRow r;
    r.inDate = TextOf(Field(flat, "inDate"));
    r.owner = TextOf(Field(flat, "owner_inDate"));
    r.BossNumber = IntOf(Field(flat, "BossNumber"));
    r.BossLv = IntOf(Field(flat, "BossLv"));
    if (const json& levels = Field(flat, "AllBossLv"); levels.is_array())
        for (const json& l : levels) r.AllBossLv.push_back(IntOf(l));
    r.MaxHP = Int64Of(Field(flat, "MaxHP"));
    r.HP = Int64Of(Field(flat, "HP"));
    r.FindUserName = TextOf(Field(flat, "FindUserName"));
    r.FindTime = TextOf(Field(flat, "FindTime"), "0");
    r.LimitTime = TextOf(Field(flat, "LimitTime"), "0");
    r.EndTime = TextOf(Field(flat, "EndTime"), "0");
    r.ActiveCheck = BoolOf(Field(flat, "ActiveCheck"));
    r.BossMakeCheck = BoolOf(Field(flat, "BossMakeCheck"));
    r.EndTimeCheck = BoolOf(Field(flat, "EndTimeCheck"));
    r.FindUserRewardCheck = BoolOf(Field(flat, "FindUserRewardCheck"));
    // Must be read before the columns are scanned, because it is the upper bound for their
    // numbers.
    r.AllUser = IntOf(Field(flat, "AllUser"));
    // The columns the row has, rather than every number up to "AllUser": a damaged count can
    // never make the scan run long.
    if (flat.is_object()) {
        for (auto it = flat.begin(); it != flat.end(); ++it) {
            const int n = ParticipantNumber(it.key());
            if (n < 1 || n > r.AllUser) continue;
            const json& outer = it.value();
            // A participant column wraps its record in an outer object, the same shape
            // RewardClaimFor writes under the key "0". An empty wrapper, or one whose first entry
            // is no object, is left out.
            if (!outer.is_object() || outer.empty() || !outer.begin()->is_object()) continue;
            const json& rec = *outer.begin();  // the first entry, whatever its key
            WorldBossDamageInfoData d;
            d.아이디 = TextOf(Field(rec, "아이디"));
            d.도전횟수 = IntOf(Field(rec, "도전횟수"));
            d.총피해량 = Int64Of(Field(rec, "총피해량"));
            d.최고피해량 = Int64Of(Field(rec, "최고피해량"));
            d.보상획득확인 = BoolOf(Field(rec, "보상획득확인"));
            d.OwnerIndate = TextOf(Field(rec, "OwnerIndate"));
            // Keys arrive in text order, where "UDam10" comes before "UDam2". Filing by number
            // restores participant order, which decides equal totals later.
            r.participants[n] = std::move(d);
        }
    }
    return r;
}

std::int64_t BossMaxHp(float base, float growth, int level, float setting) {
    // Level 1 makes the power 1, so the result is setting times base. With base 1000, growth 2 and
    // setting 1, level 3 gives 4000. Keep the order of the products: single precision can round
    // differently when they are regrouped.
    const float hp = setting * (std::pow(growth, float(level) - 1.0f) * base);
    if (!std::isfinite(hp) || hp >= 9.2e18f) return INT64_MAX;
    return std::int64_t(engine::math::roundHalfEven(hp));
}

std::int64_t SpanMs(const std::string& time, float addMinutes, std::int64_t nowMs) {
    std::int64_t at = 0;
    // Zero is not positive, so a time that cannot be read never counts as ahead: StatusAt sees
    // such a boss as neither alive nor settling.
    if (time == "0" || !platform::server::parseUtc(time, at)) return 0;
    return at + std::int64_t(std::llround(double(addMinutes) * double(kMinuteMs))) - nowMs;
}

// Division drops the fraction toward zero and the remainder takes the sign of its left side, which
// keeps all three parts on the span's side of zero. For a moment 29 h 59 min ago the minutes part
// is -59.
int SpanDays(std::int64_t ms) { return int(ms / kDayMs); }
int SpanHours(std::int64_t ms) { return int((ms / kHourMs) % 24); }
int SpanMinutes(std::int64_t ms) { return int((ms / kMinuteMs) % 60); }

BossStatus StatusAt(const BossRow& row, std::int64_t nowMs) {
    BossStatus s;
    const std::int64_t h = row.HP >= 1 ? row.HP : 0;
    s.lifeMs = SpanMs(row.FindTime, kLifeMinutes, nowMs);
    s.killed = h <= 0;
    s.sinceEndMs = SpanMs(row.EndTime, 0, nowMs);
    // The order of these tests decides the state. A killed boss skips Alive even with time left,
    // and settling is tested before the end time, so a fight still being counted keeps the boss
    // from being dropped.
    if (!s.killed && s.lifeMs > 0) {
        s.state = BossState::Alive;
    } else if (SpanMs(row.LimitTime, float(kSettleMinutes), nowMs) > 0) {
        s.state = BossState::Settling;  // a fight may still be reporting its damage
    } else if (s.sinceEndMs <= -std::int64_t(kDropHours) * kHourMs) {
        // The limit is -108,000,000 ms. An end 31 hours ago is -111,600,000 and drops the boss,
        // while an "EndTime" of "0" gives a span of 0 and leaves it Ended.
        s.state = BossState::Dropped;
    } else {
        s.state = BossState::Ended;
    }
    return s;
}

TermText LifeLeftText(std::int64_t lifeMs) {
    const int hours = SpanHours(lifeMs);
    const int minutes = SpanMinutes(lifeMs);
    // Below one hour only the minutes term is used: 95 minutes read as 1 and 35, 59 minutes as 59
    // alone, and the last seconds as 0 minutes.
    if (hours <= 0) return {"보스남은시간_분", {{"TAG2", Num(minutes)}}};
    return {"보스남은시간_시간분", {{"TAG1", Num(hours)}, {"TAG2", Num(minutes)}}};
}

TermText EndedText(std::int64_t sinceEndMs) {
    // The largest unit that is not zero wins and the smaller ones are dropped, so 29 h 59 min ago
    // reads as 1 day. The parts are negative here and are negated for display.
    if (SpanDays(sinceEndMs) < 0) return {"보스_종료_일", {{"TAG", Num(-SpanDays(sinceEndMs))}}};
    if (SpanHours(sinceEndMs) < 0) return {"보스_종료_시간", {{"TAG", Num(-SpanHours(sinceEndMs))}}};
    return {"보스_종료_분", {{"TAG", Num(-SpanMinutes(sinceEndMs))}}};
}

float HpFraction(std::int64_t hp, std::int64_t maxHp) {
    const std::int64_t h = hp >= 1 ? hp : 0;
    return maxHp > 0 ? float(h) / float(maxHp) : 0.0f;
}

std::string HpPercentText(std::int64_t hp, std::int64_t maxHp) {
    const std::int64_t h = hp >= 1 ? hp : 0;
    // Half a point is added before rounding, so a boss with any hit points left shows at least 1 %.
    const float shown = engine::math::roundHalfEven(HpFraction(hp, maxHp) * 100.0f + 0.5f);
    std::string text = Num(std::int64_t(shown));
    // 299,000 of 300,000 comes to about 100.17 and rounds to 100, so it is lowered to 99 to keep
    // 100 for an unhurt boss.
    if (h < maxHp && text == "100") text = "99";
    return text + "%";
}

Participant FindParticipant(const BossRow& row, const std::string& account) {
    Participant p;
    for (const auto& [n, rec] : row.participants) {
        // The loop runs on after a match, so the highest number wins. The totals in RewardClaimFor
        // let a later column replace an earlier one in the same way; the two must stay in step.
        if (rec.OwnerIndate != account) continue;
        p.found = true;
        p.number = n;
    }
    return p;
}

const std::vector<WorldBossRewardData>& RewardTable(int bossType) {
    // Per level 1 to 10: finder, places 1 to 3, every other place; (tickets, scrolls).
    using L = WorldBossRewardData;
    static const std::vector<L> kType0 = {
        L{{2, 0}, {2, 4}, {0, 3}, {0, 2}, {0, 1}},   L{{2, 0}, {2, 6}, {0, 4}, {0, 2}, {0, 1}},
        L{{2, 0}, {2, 7}, {0, 5}, {0, 3}, {0, 1}},   L{{2, 0}, {2, 9}, {0, 6}, {0, 3}, {0, 2}},
        L{{3, 0}, {2, 10}, {0, 7}, {0, 4}, {0, 2}},  L{{3, 0}, {2, 12}, {1, 8}, {0, 4}, {0, 2}},
        L{{3, 0}, {2, 13}, {1, 9}, {0, 5}, {0, 2}},  L{{3, 0}, {2, 15}, {1, 10}, {0, 5}, {0, 2}},
        L{{3, 0}, {2, 16}, {1, 11}, {0, 6}, {0, 2}}, L{{4, 0}, {3, 18}, {2, 12}, {1, 6}, {0, 3}},
    };
    static const std::vector<L> kType1 = {
        L{{1, 0}, {1, 4}, {0, 3}, {0, 2}, {0, 1}},   L{{1, 0}, {1, 6}, {0, 4}, {0, 2}, {0, 1}},
        L{{1, 0}, {1, 7}, {0, 5}, {0, 3}, {0, 1}},   L{{1, 0}, {1, 9}, {0, 6}, {0, 3}, {0, 2}},
        L{{2, 0}, {1, 10}, {0, 7}, {0, 4}, {0, 2}},  L{{2, 0}, {1, 12}, {0, 8}, {0, 4}, {0, 2}},
        L{{2, 0}, {1, 13}, {0, 9}, {0, 5}, {0, 2}},  L{{2, 0}, {1, 15}, {0, 10}, {0, 5}, {0, 2}},
        L{{2, 0}, {1, 16}, {0, 11}, {0, 6}, {0, 2}}, L{{3, 0}, {2, 18}, {1, 12}, {0, 6}, {0, 3}},
    };
    static const std::vector<L> kNone;
    // An unknown type gets the empty table, which fails the level check in RewardRankData and so
    // pays nothing.
    return bossType == 0 ? kType0 : bossType == 1 ? kType1 : kNone;
}

std::vector<int> RewardRankData(int bossType, int bossLv, int rank, int findRank) {
    const auto& table = RewardTable(bossType);
    if (bossLv < 1 || bossLv > int(table.size())) return {};
    const WorldBossRewardData& d = table[size_t(bossLv - 1)];
    // The finder's counts take precedence over the place, so rank has no effect when findRank is
    // 0. For type 0 and level 6, rank 1 with findRank 1 is second place and gives {1, 8}.
    if (findRank == 0) return d.ItemCount_Find;
    switch (rank) {
        case 0: return d.ItemCount_Rank_1;
        case 1: return d.ItemCount_Rank_2;
        case 2: return d.ItemCount_Rank_3;
        default: return d.ItemCount_Rank;
    }
}

std::optional<RewardClaim> RewardClaimFor(const BossRow& row, const std::string& account, const std::string& recordName) {
    const Participant me = FindParticipant(row, account);
    // The finder is the row's owner: a nickname can change or be taken by someone else.
    const bool finder = !account.empty() && row.owner == account;
    const bool finderDue = finder && !row.FindUserRewardCheck;
    const int type = row.BossNumber, level = row.BossLv;
    RewardClaim claim;
    if (!me.found) {
        // A finder who never fought can still claim, but only the finder's part: the saved place
        // is 0 and the place counts are empty.
        if (!finderDue) return std::nullopt;
        claim.columns = json{{"FindUserRewardCheck", true}};
        claim.reward = WorldBossRewardSave(type, level, 0, RewardRankData(type, level, 0, 0), {});
        return claim;
    }
    const WorldBossDamageInfoData& mine = row.participants.at(me.number);
    if (mine.보상획득확인) return std::nullopt;
    // Places by total damage, one per account, equal totals in participant order.
    std::vector<std::pair<std::string, std::int64_t>> totals;
    // With A at 500, B at 900 and A again at 700, the list becomes A 700, B 900, and sorting puts
    // B at place 0 and A at place 1.
    for (const auto& [n, rec] : row.participants) {
        auto same = std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == rec.OwnerIndate; });
        if (same != totals.end()) same->second = rec.총피해량;
        else totals.emplace_back(rec.OwnerIndate, rec.총피해량);
    }
    std::stable_sort(totals.begin(), totals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // The search always succeeds, because FindParticipant found this account in the same map. The
    // place is 0-based for RewardRankData and saved one higher.
    const int place = int(std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == account; }) -
                          totals.begin());
    // The update carries the complete record, so the counts and damage are copied from the row;
    // only the name and the taken flag get new values.
    json record = {{"아이디", recordName},          {"도전횟수", mine.도전횟수},
                   {"총피해량", mine.총피해량},     {"최고피해량", mine.최고피해량},
                   {"보상획득확인", true},          {"OwnerIndate", account}};
    claim.columns = json{{"UDam" + std::to_string(me.number), json{{"0", record}}}};
    if (finderDue) claim.columns["FindUserRewardCheck"] = true;
    claim.reward = WorldBossRewardSave(type, level, place + 1,
                                       finderDue ? RewardRankData(type, level, 0, 0) : std::vector<int>{},
                                       RewardRankData(type, level, place, 1));
    return claim;
}

std::vector<std::pair<int, int>> ClaimSums(const std::vector<WorldBossRewardSave>& rewards) {
    std::vector<std::pair<int, int>> sums;
    auto add = [&](const std::vector<int>& counts) {
        // Two slots at most, as kRewardItemCodes has two entries. Place counts {2, 4} with finder
        // counts {2, 0}, then place counts {0, 3} from another boss, give 4 of code 17 and 7 of
        // code 3.
        for (size_t k = 0; k < counts.size() && k < 2; ++k) {
            if (counts[k] <= 0) continue;
            const int code = kRewardItemCodes[k];
            auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == code; });
            if (it == sums.end()) sums.emplace_back(code, counts[k]);
            else it->second += counts[k];
        }
    };
    for (const WorldBossRewardSave& r : rewards) {
        add(r.ItemCount_Rank);
        add(r.ItemCount_Find);
    }
    return sums;
}

std::vector<BossDamageScoreData> RecordLines(const BossRow& row) {
    std::vector<BossDamageScoreData> lines;
    // Makes one line per participant column. Accounts are not merged as they are for the places,
    // so an account with two columns has two lines.
    for (const auto& [n, rec] : row.participants)
        lines.push_back({rec.아이디, Num(rec.도전횟수), rec.총피해량, Num(rec.최고피해량), rec.OwnerIndate});
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.총피해량 > b.총피해량; });
    return lines;
}

engine::Color ColorOfTag(const std::string& tag) {
    const size_t hash = tag.find('#');
    // The search starts at the '#', so a '>' earlier in the text cannot end the colour.
    const size_t end = tag.find('>', hash == std::string::npos ? 0 : hash);
    if (hash == std::string::npos || end == std::string::npos) return engine::Color::white();
    const std::string hex = tag.substr(hash + 1, end - hash - 1);
    if (hex.size() != 6 && hex.size() != 8) return engine::Color::white();
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, v, 16);
        // Both characters of a pair must be hex digits, since parsing stops early at "1G".
        // "FFFCA8" gives 255, 252 and 168, or about 1, 0.99 and 0.66, and alpha stays 1 when only
        // six digits are given.
        if (ec != std::errc() || p != hex.data() + 2 * i + 2) return engine::Color::white();
        c[i] = float(v) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace world_boss
