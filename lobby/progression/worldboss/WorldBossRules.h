#pragma once
// The world boss's rules as plain functions of a row and the server's clock: what a row says, how
// long a boss lives, which state it is in, what its cell reads, who is a participant, and what a
// killed boss pays. The lobby's screens (WorldBossPage.cpp, WorldBossRecords.cpp) only apply them.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/tables/WorldBossRecords.h"
#include "engine/core/Math.h"

namespace world_boss {

inline constexpr float kLifeMinutes = 120;       // a boss lives this long after its discovery
inline constexpr int kSettleMinutes = 8;          // results settle this long after the last fight
inline constexpr int kDropHours = 30;             // an ended boss is listed this long
inline constexpr int kPageSize = 10;
inline constexpr float kPageDelaySeconds = 1.2f;  // between the list's pages
inline constexpr int kRefreshSeconds = 10;
inline constexpr const char* kMyNameColor = "<color=#FFFCA8>";
inline constexpr const char* kUserNameColor = "<color=#BDE6FF>";

// One boss row as read (the flattened rendering), numbers as 64-bit where they can be large.
struct BossRow {
    std::string inDate;
    std::string owner;  // the finder's account key
    int BossNumber = 0;
    int BossLv = 0;
    std::vector<int> AllBossLv;
    std::int64_t MaxHP = 0;
    std::int64_t HP = 0;
    std::string FindUserName;
    std::string FindTime = "0";
    std::string LimitTime = "0";
    std::string EndTime = "0";
    bool ActiveCheck = false;
    bool BossMakeCheck = false;
    bool EndTimeCheck = false;
    bool FindUserRewardCheck = false;
    int AllUser = 0;
    // The participant columns "UDam"+n that the row has, n from 1 to AllUser, by n.
    std::map<int, WorldBossDamageInfoData> participants;
};

BossRow ReadBossRow(const nlohmann::json& flatRow);

// Hit points of a new boss: base x growth^(level - 1) x setting, in single precision, rounded
// half to even.
std::int64_t BossMaxHp(float base, float growth, int level, float setting = 1);

// The span from `now` to the time in `time` plus `addMinutes`, in milliseconds: positive while the
// moment is ahead. A time of "0" (never written, or written while the clock could not be read) or
// any text that is no time gives a zero span.
std::int64_t SpanMs(const std::string& time, float addMinutes, std::int64_t nowMs);
// The parts of a span, each with the span's sign (a span 29 h 59 min ago: days -1, hours -5).
int SpanDays(std::int64_t ms);
int SpanHours(std::int64_t ms);
int SpanMinutes(std::int64_t ms);

enum class BossState { Alive, Settling, Ended, Dropped };
struct BossStatus {
    BossState state = BossState::Alive;
    bool killed = false;          // hit points at 0 (else, when not alive, it escaped)
    std::int64_t lifeMs = 0;      // what is left of its 120 minutes
    std::int64_t sinceEndMs = 0;  // from now back to "EndTime" (negative once ended)
};
BossStatus StatusAt(const BossRow& row, std::int64_t nowMs);

// A term and its parameters, for a LocalizedText.
struct TermText {
    std::string term;
    std::map<std::string, std::string> params;
    bool operator==(const TermText&) const = default;
};
TermText LifeLeftText(std::int64_t lifeMs);
TermText EndedText(std::int64_t sinceEndMs);

// The share of hit points left as the list shows it ("1%" for one point of 300,000; "100%" only
// for a boss that was never hit).
std::string HpPercentText(std::int64_t hp, std::int64_t maxHp);
float HpFraction(std::int64_t hp, std::int64_t maxHp);

// Whether `account` has a participant column, and which number (the last match wins).
struct Participant {
    bool found = false;
    int number = 0;
};
Participant FindParticipant(const BossRow& row, const std::string& account);

// The reward counts of one boss level: index 0 world-boss tickets, index 1 option scrolls.
struct WorldBossRewardData {
    std::vector<int> ItemCount_Find, ItemCount_Rank_1, ItemCount_Rank_2, ItemCount_Rank_3, ItemCount_Rank;
};
// The item codes of the two count slots.
inline constexpr int kRewardItemCodes[2] = {17, 3};
// The two types' tables, ten levels each.
const std::vector<WorldBossRewardData>& RewardTable(int bossType);
// The counts for a place (0-based) or, with findRank 0, for the finder; empty outside the tables.
std::vector<int> RewardRankData(int bossType, int bossLv, int rank, int findRank);

// What the player's device sends to take a killed boss's rewards, and what it then queues.
struct RewardClaim {
    nlohmann::json columns;  // the guarded update of the boss row
    WorldBossRewardSave reward;
};
// Nothing when the player has nothing (more) to take from this boss. `recordName` is the name
// the lobby writes into a record.
std::optional<RewardClaim> RewardClaimFor(const BossRow& row, const std::string& account, const std::string& recordName);

// The counts of all pending rewards summed by item code, in the order each code first appears
// (rank counts before finder counts, ticket before scroll, counts of 0 skipped).
std::vector<std::pair<int, int>> ClaimSums(const std::vector<WorldBossRewardSave>& rewards);

// One line of the record view.
struct BossDamageScoreData {
    std::string 아이디;
    std::string 도전횟수;
    std::int64_t 총피해량 = 0;
    std::string 최고피해량;
    std::string OwnerIndate;
};
// The participants' lines, largest total first; equal totals keep participant order.
std::vector<BossDamageScoreData> RecordLines(const BossRow& row);

// "<color=#RRGGBB>" (or #RRGGBBAA) as a colour; white when it is no colour tag. Names are shown
// with markup off, in the colour their tag names, so a name can never carry markup of its own.
engine::Color ColorOfTag(const std::string& tag);

}  // namespace world_boss
