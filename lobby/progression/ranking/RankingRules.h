#pragma once
// The weekly ranking page's rules apart from its widgets: the reward of each rank from the
// leaderboard's reward ranges, the hours left until the weekly reset, and the reading of values
// that come from other players (their scores and deck snapshots), which are outside input.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ranking {

// Ranks that carry a reward (and a row in the list).
constexpr int kRewardRanks = 100;

// A whole number from a reply: a JSON integer, or a text of digits with an optional sign, in the
// 64-bit range. Anything else (a fraction, "12abc", an empty text) is no number.
std::optional<std::int64_t> ReadInteger(const nlohmann::json& value);
// The same for an object's field, missing fields included.
std::optional<std::int64_t> ReadField(const nlohmann::json& object, const char* key);

// The reward of ranks 1..100 (entry r - 1 for rank r) from the reward-range rows: each range
// takes endRank - startRank + 1 places after the ones before it, in the order received; a range
// of no places or with unreadable numbers fills nothing, and places past rank 100 are dropped.
std::vector<std::int64_t> RankRewards(const nlohmann::json& rangeRows);
// The reward of `rank`, 0 outside 1..100.
std::int64_t RewardOf(const std::vector<std::int64_t>& rewards, std::int64_t rank);

// Started hours until the next Monday 04:00, from a weekday (0 Monday .. 6 Sunday) and an hour.
int ResetCountdownHours(int weekday, int hour);
// The same for a UTC time seen in a zone `offsetMinutes` east of UTC.
int ResetCountdownHoursAt(std::int64_t utcMs, int offsetMinutes);
// The countdown's parameter: two blanks and at least two digits ("  05", "  167").
std::string ResetCountdownTag(int hours);
// The device's zone offset from UTC at a UTC time, in minutes east.
int DeviceZoneOffsetMinutes(std::int64_t utcMs);

// A deck snapshot of the list, as far as it could be read. Slots 1..8 are the heroes and 1..4
// the artifacts; an entry that is missing or not a whole number is empty.
struct Snapshot {
    std::optional<std::int64_t> wave;
    std::array<std::optional<std::int64_t>, 9> heroId{}, heroLevel{};
    std::array<std::optional<std::int64_t>, 5> artifactId{}, artifactLevel{};
};
// The first record of a list row's "Data"; nothing when it is not a record with at least nine
// hero and five artifact entries.
std::optional<Snapshot> ReadSnapshot(const nlohmann::json& row);
// The wave of a list row's snapshot, 0 when it cannot be read.
std::int64_t WaveOf(const nlohmann::json& row);

}  // namespace ranking
