/*
 * Turns ranking JSON into typed values and computes the reward table and the weekly countdown,
 * keeping no state between calls. Numbers pass through ReadInteger, so a field may be a JSON
 * integer or a decimal string. Unusable input yields an empty optional, or 0 where a plain number
 * is returned. The countdown goes from UTC time and zone offset to local weekday and hour, then to
 * hours left.
 */
#include "lobby/progression/ranking/RankingRules.h"

#include <charconv>

#include "engine/text/Format.h"
#include "platform/server/Clock.h"

namespace ranking {

namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kHourMs = 3'600'000;
constexpr std::int64_t kFarRank = 1'000'000'000'000;

// Rounds down where plain division rounds toward zero: -1 ms over a day gives -1, not 0, so times
// before 1970 fall on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The result points into row and is valid only while row lives unchanged.
const nlohmann::json* FirstRecord(const nlohmann::json& row) {
    if (!row.is_object()) return nullptr;
    auto data = row.find("Data");
    if (data == row.end() || !data->is_array() || data->empty() || !(*data)[0].is_object()) return nullptr;
    return &(*data)[0];
}

// Needs at least N entries and ignores extras. An unreadable entry becomes an empty optional
// without failing the list.
template <size_t N>
bool ReadList(const nlohmann::json& record, const char* key, std::array<std::optional<std::int64_t>, N>& out) {
    auto it = record.find(key);
    if (it == record.end() || !it->is_array() || it->size() < N) return false;
    for (size_t i = 0; i < N; ++i) out[i] = ReadInteger((*it)[i]);
    return true;
}

}  // namespace

std::optional<std::int64_t> ReadInteger(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
        return value.get<std::int64_t>();
    }
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // Parsing must reach the end of the text, so 12x is refused.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

std::optional<std::int64_t> ReadField(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    return it == object.end() ? std::nullopt : ReadInteger(*it);
}

// Ranges are laid end to end in row order and their bounds only give the length, so rows must come
// sorted and without gaps. If 1-1 pays 500 and 2-3 pays 300, indices 0 to 2 hold 500, 300, 300.
std::vector<std::int64_t> RankRewards(const nlohmann::json& rangeRows) {
    std::vector<std::int64_t> rewards(kRewardRanks, 0);
    if (!rangeRows.is_array()) return rewards;
    std::int64_t p = 0;
    for (const auto& range : rangeRows) {
        if (p >= kRewardRanks) break;
        const auto start = ReadField(range, "startRank"), end = ReadField(range, "endRank");
        const auto count = ReadField(range, "rewardItemCount");
        if (!start || !end || !count) continue;
        // Ranks are small; a bound this far out is no range (and keeps the span from overflowing).
        auto far = [](std::int64_t v) { return v < -kFarRank || v > kFarRank; };
        if (far(*start) || far(*end)) continue;
        const std::int64_t n = *end - *start + 1;
        if (n <= 0) continue;
        const std::int64_t stop = n >= kRewardRanks - p ? kRewardRanks : p + n;
        for (; p < stop; ++p) rewards[size_t(p)] = *count;
    }
    return rewards;
}

std::int64_t RewardOf(const std::vector<std::int64_t>& rewards, std::int64_t rank) {
    return rank >= 1 && rank <= kRewardRanks && size_t(rank) <= rewards.size() ? rewards[size_t(rank - 1)] : 0;
}

int ResetCountdownHours(int weekday, int hour) {
    int h = 172 - 24 * weekday - hour;
    // Weekday 0 is Monday, and the count runs out there at 04:00. Monday 03:00 gives 169, hence 1;
    // Monday 04:00 gives 168 and stays.
    if (h >= 169) h -= 168;
    return h;
}

int ResetCountdownHoursAt(std::int64_t utcMs, int offsetMinutes) {
    const std::int64_t local = utcMs + std::int64_t(offsetMinutes) * 60'000;
    const std::int64_t day = FloorDiv(local, kDayMs);
    // Adding 7 before the second remainder keeps days before 1970 in 0 to 6.
    const int weekday = int(((day + 3) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    const int hour = int(FloorDiv(local - day * kDayMs, kHourMs));
    return ResetCountdownHours(weekday, hour);
}

std::string ResetCountdownTag(int hours) { return "  " + engine::text::formatD2(hours); }

int DeviceZoneOffsetMinutes(std::int64_t utcMs) { return platform::server::localUtcOffsetMinutes(utcMs); }

std::optional<Snapshot> ReadSnapshot(const nlohmann::json& row) {
    const nlohmann::json* record = FirstRecord(row);
    if (!record) return std::nullopt;
    Snapshot s;
    if (!ReadList(*record, "HeroID", s.heroId) || !ReadList(*record, "HeroLevel", s.heroLevel) ||
        !ReadList(*record, "ArtifactID", s.artifactId) || !ReadList(*record, "ArtifactLevel", s.artifactLevel))
        return std::nullopt;
    // Unlike the four lists, a missing wave does not reject the snapshot.
    s.wave = ReadField(*record, "Wave");
    return s;
}

// Returns 0 for an unreadable wave as well as a real 0; ReadSnapshot keeps the two apart.
std::int64_t WaveOf(const nlohmann::json& row) {
    const nlohmann::json* record = FirstRecord(row);
    const auto wave = record ? ReadField(*record, "Wave") : std::nullopt;
    return wave.value_or(0);
}

}  // namespace ranking
