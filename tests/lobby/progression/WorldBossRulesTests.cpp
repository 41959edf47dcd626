// The world boss's rules on plain rows: hit points by type and level, a row's state at a given
// time and the texts of its cell, the share of hit points shown, the participant scan and what a
// killed boss pays to whom.

#include <gtest/gtest.h>

#include "lobby/progression/worldboss/WorldBossRules.h"
#include "platform/server/Clock.h"

namespace {

using nlohmann::json;
using namespace world_boss;

// A fixed time handed to the rules as a parameter. Cases on a limit, such as exactly 30 hours,
// therefore come out the same on each run.
constexpr std::int64_t kNow = 1'715'000'000'000;  // 2024-05-06T12:53:20Z
constexpr std::int64_t kMin = 60'000, kHour = 60 * kMin;

std::string At(std::int64_t offsetMs) { return platform::server::formatUtc(kNow + offsetMs); }

// Shaped like a participant's column, with the record under the key "0". The name is built from
// the owner's id and the best damage equals the total.
json Record(const std::string& owner, std::int64_t total, bool taken = false, int tries = 1) {
    return json{{"0",
                 {{"아이디", "name-" + owner},
                  {"도전횟수", tries},
                  {"총피해량", total},
                  {"최고피해량", total},
                  {"보상획득확인", taken},
                  {"OwnerIndate", owner}}}};
}

// A boss row as the list reads it: found an hour ago, alive, nobody fought.
json Row() {
    // The owner's id is written out here because there is no server to add it. The reward rules
    // compare it with the claiming account.
    return json{{"inDate", "boss-1"},       {"owner_inDate", "finder"}, {"BossNumber", 0},
                {"BossLv", 1},              {"MaxHP", 300000},          {"HP", 300000},
                {"FindUserName", "Finder"}, {"FindTime", At(-kHour)},   {"ActiveCheck", true},
                {"BossMakeCheck", true},    {"LimitTime", "0"},         {"EndTime", "0"},
                {"EndTimeCheck", false},    {"ConnectUser", 0},         {"AllUser", 0},
                {"FindUserRewardCheck", false}};
}

// Hit points are base * growth^(level - 1), rounded to the nearest whole number: 200,000 * 1.5^4 =
// 1,012,500 at level 5, and 7,688,671.875 becomes 7,688,672 at level 10.
TEST(WorldBossRules, HitPointsGrowByTypeAndLevel) {
    struct Case {
        float base, growth;
        int level;
        std::int64_t hp;
    } cases[] = {{300000, 2, 1, 300000},      {300000, 2, 10, 153600000}, {200000, 1.5f, 2, 300000},
                 {200000, 1.5f, 5, 1012500},  {200000, 1.5f, 8, 3417188}, {200000, 1.5f, 10, 7688672}};
    for (const Case& c : cases) EXPECT_EQ(BossMaxHp(c.base, c.growth, c.level), c.hp) << c.base << " lv" << c.level;
}

// A boss is over when its time is up or its hit points are gone. It settles for a while after the
// last fight: five minutes is still settling, eight is ended. One that was never fought ends at
// once, and a stamped end drops the row after 30 hours. `killed` depends on the hit points alone,
// so it can be true in both the settling and the ended state.
TEST(WorldBossRules, StateOfARowAtAGivenTime) {
    struct Case {
        const char* what;
        json changes;
        BossState state;
        bool killed;
    } cases[] = {
        {"alive", json::object(), BossState::Alive, false},
        {"out of time, fought 5 min ago: settling", {{"FindTime", At(-130 * kMin)}, {"LimitTime", At(-5 * kMin)}},
         BossState::Settling, false},
        {"8 min after the last fight: ended", {{"FindTime", At(-130 * kMin)}, {"LimitTime", At(-8 * kMin)}},
         BossState::Ended, false},
        {"out of time, never fought: ended at once", {{"FindTime", At(-121 * kMin)}}, BossState::Ended, false},
        {"killed early, fought 3 min ago", {{"HP", 0}, {"LimitTime", At(-3 * kMin)}}, BossState::Settling, true},
        {"killed below zero, settled", {{"HP", -500}, {"LimitTime", At(-9 * kMin)}}, BossState::Ended, true},
        {"ended 29 h 59 min ago", {{"FindTime", At(-40 * kHour)}, {"EndTime", At(-(29 * kHour + 59 * kMin))}},
         BossState::Ended, false},
        {"ended 30 h ago: dropped", {{"FindTime", At(-40 * kHour)}, {"EndTime", At(-30 * kHour)}}, BossState::Dropped, false},
        {"found while the clock could not be read", {{"FindTime", "0"}}, BossState::Ended, false},
    };
    for (const Case& c : cases) {
        json flat = Row();
        // Each case starts from the plain living boss and names only the columns that differ.
        flat.update(c.changes);
        const BossStatus s = StatusAt(ReadBossRow(flat), kNow);
        EXPECT_EQ(s.state, c.state) << c.what;
        EXPECT_EQ(s.killed, c.killed) << c.what;
    }
}

// Parts of a unit are cut off, not rounded: 59 min 30 s left shows 59, and 5 h 10 min since the
// end shows 5 hours. EndedText takes the time since the end as a negative number.
TEST(WorldBossRules, CellTextsOfTimeLeftAndTimeSinceTheEnd) {
    EXPECT_EQ(LifeLeftText(59 * kMin + 30'000), (TermText{"보스남은시간_분", {{"TAG2", "59"}}}));
    EXPECT_EQ(LifeLeftText(kHour + 5 * kMin), (TermText{"보스남은시간_시간분", {{"TAG1", "1"}, {"TAG2", "5"}}}));
    EXPECT_EQ(EndedText(-(29 * kHour + 59 * kMin)), (TermText{"보스_종료_일", {{"TAG", "1"}}}));
    EXPECT_EQ(EndedText(-(5 * kHour + 10 * kMin)), (TermText{"보스_종료_시간", {{"TAG", "5"}}}));
    EXPECT_EQ(EndedText(-3 * kMin), (TermText{"보스_종료_분", {{"TAG", "3"}}}));
    EXPECT_EQ(EndedText(0), (TermText{"보스_종료_분", {{"TAG", "0"}}})) << "an end not stamped yet";
}

// The share is cut to a whole percent, so 298,800 of 300,000, or 99.6%, shows 99%, and 100%
// appears only at full hit points. A living boss shows at least 1%, and values below zero show 0%.
// The last two cases do not fit in 32 bits.
TEST(WorldBossRules, ShareOfHitPointsLeft) {
    struct Case {
        std::int64_t hp, maxHp;
        const char* text;
    } cases[] = {{1, 300000, "1%"},        {298800, 300000, "99%"},  {150000, 300000, "50%"},
                 {300000, 300000, "100%"}, {0, 300000, "0%"},        {-20, 300000, "0%"},
                 {5'000'000'000, 10'000'000'000, "50%"}, {9'999'999'999, 10'000'000'000, "99%"}};
    for (const Case& c : cases) EXPECT_EQ(HpPercentText(c.hp, c.maxHp), c.text) << c.hp << " / " << c.maxHp;
}

TEST(WorldBossRules, RowReadingKeepsLargeNumbersAndOnlyCountedParticipants) {
    json flat = Row();
    flat["HP"] = "6000000000";  // numbers may come as their text
    flat["MaxHP"] = 9'000'000'000;
    // Limits the scan to the columns UDam1 to UDam3. UDam2 is absent and must be passed over
    // without ending the scan, which leaves two participants.
    flat["AllUser"] = 3;
    flat["UDam1"] = Record("a", 3'000'000'000);
    flat["UDam3"] = Record("me", 10);
    flat["UDam4"] = Record("late", 1);  // beyond "AllUser": not counted
    flat["UDam2x"] = Record("odd", 1);
    const BossRow row = ReadBossRow(flat);
    EXPECT_EQ(row.HP, 6'000'000'000);
    EXPECT_EQ(row.MaxHP, 9'000'000'000);
    ASSERT_EQ(row.participants.size(), 2u);
    EXPECT_EQ(row.participants.at(1).총피해량, 3'000'000'000);
    // The number is the one in the column's name and not a position among those found: "me" is the
    // second participant read, but has number 3. A claim needs it to write back to the right
    // column.
    EXPECT_EQ(FindParticipant(row, "me").number, 3);
    EXPECT_FALSE(FindParticipant(row, "late").found);

    flat["UDam2"] = Record("me", 5);
    EXPECT_EQ(FindParticipant(ReadBossRow(flat), "me").number, 3) << "the last match wins";
}

// The arguments are type, level, place counted from 0, and 1 for the place's reward or 0 for the
// finder's. Place 4 is therefore fifth. The result is tickets, then scrolls, and it is empty for a
// level outside 1 to 10 or an unknown type.
TEST(WorldBossRules, RewardLookupByTypeLevelAndPlace) {
    EXPECT_EQ(RewardRankData(0, 10, 0, 1), (std::vector<int>{3, 18}));
    EXPECT_EQ(RewardRankData(0, 10, 1, 1), (std::vector<int>{2, 12}));
    EXPECT_EQ(RewardRankData(0, 10, 2, 1), (std::vector<int>{1, 6}));
    EXPECT_EQ(RewardRankData(1, 3, 4, 1), (std::vector<int>{0, 1}));
    EXPECT_EQ(RewardRankData(1, 10, 0, 0), (std::vector<int>{3, 0}));
    EXPECT_TRUE(RewardRankData(0, 11, 0, 1).empty());
    EXPECT_TRUE(RewardRankData(0, 0, 0, 0).empty());
    EXPECT_TRUE(RewardRankData(2, 1, 0, 1).empty());
}

// A killed boss of `type` and `level` with these fighters (numbers 1, 2, ...).
json Killed(int type, int level, const std::vector<json>& fighters) {
    // AllUser is set to the number of fighters so that each of them is counted. LimitTime stays
    // "0", so the boss has ended without a settling time.
    json flat = Row();
    flat["BossNumber"] = type;
    flat["BossLv"] = level;
    flat["HP"] = 0;
    flat["AllUser"] = int(fighters.size());
    for (size_t i = 0; i < fighters.size(); ++i) flat["UDam" + std::to_string(i + 1)] = fighters[i];
    return flat;
}

TEST(WorldBossRules, WhatAKilledBossPaysToWhom) {
    // Equal totals stand on both sides of a smaller one, so the ranking has to sort and still keep
    // p1 before p3.
    const json fighters = json::array({Record("p1", 900), Record("p2", 500), Record("p3", 900)});
    struct Case {
        const char* what;
        json row;
        std::string account;
        bool paid;
        int rank;
        std::vector<int> find, byRank;
    } cases[] = {
        {"900 first of two equal totals", Killed(0, 10, fighters), "p1", true, 1, {}, {3, 18}},
        {"900 second of two equal totals", Killed(0, 10, fighters), "p3", true, 2, {}, {2, 12}},
        {"500 third", Killed(0, 10, fighters), "p2", true, 3, {}, {1, 6}},
        {"fifth on level 3 type 1",
         Killed(1, 3, {Record("a", 50), Record("b", 40), Record("c", 30), Record("d", 20), Record("me", 10)}), "me", true, 5,
         {}, {0, 1}},
        {"the finder fought and placed first", Killed(0, 1, {Record("finder", 70), Record("x", 60)}), "finder", true, 1,
         {2, 0}, {2, 4}},
        {"the finder never fought", Killed(0, 1, {Record("x", 60)}), "finder", true, 0, {2, 0}, {}},
        {"taken already, finder's part still open", Killed(0, 1, {Record("finder", 70, true)}), "finder", false, 0, {}, {}},
        {"neither fighter nor finder", Killed(0, 1, {Record("x", 60)}), "stranger", false, 0, {}, {}},
        {"level 11: queued, pays nothing", Killed(0, 11, {Record("me", 5)}), "me", true, 1, {}, {}},
    };
    // Rank 0 means that the account did not fight and is paid as finder only. A record already
    // taken gives no claim at all, even with the finder's part still open.
    for (const Case& c : cases) {
        const auto claim = RewardClaimFor(ReadBossRow(c.row), c.account, "lobby-name");
        // ASSERT, because the lines below use the claim's contents.
        ASSERT_EQ(claim.has_value(), c.paid) << c.what;
        if (!claim) continue;
        EXPECT_EQ(claim->reward.Rank, c.rank) << c.what;
        EXPECT_EQ(claim->reward.ItemCount_Find, c.find) << c.what;
        EXPECT_EQ(claim->reward.ItemCount_Rank, c.byRank) << c.what;
        // The finder's flag may be written only together with the finder's reward; otherwise that
        // part would be marked as taken without being paid.
        EXPECT_EQ(claim->columns.contains("FindUserRewardCheck"), !c.find.empty()) << c.what;
    }
}

TEST(WorldBossRules, AClaimMarksOnlyTheClaimersRecordAndKeepsItsCounts) {
    json flat = Killed(0, 2, {Record("x", 60), Record("finder", 70, false, 4)});
    auto claim = RewardClaimFor(ReadBossRow(flat), "finder", "lobby-name");
    ASSERT_TRUE(claim);
    // Just the claimer's own record and the finder's flag. A column for another fighter would
    // overwrite what that player has stored.
    EXPECT_EQ(claim->columns.size(), 2u);
    // Refers into `claim`, so it must not be used after `claim` is assigned again below.
    const json& rec = claim->columns["UDam2"]["0"];
    EXPECT_EQ(rec["OwnerIndate"], "finder");
    EXPECT_EQ(rec["보상획득확인"], true);
    // The column is written back whole, so tries and damage must be carried over with the new
    // flag. The name is the exception: it is replaced by the one passed in.
    EXPECT_EQ(rec["도전횟수"], 4);
    EXPECT_EQ(rec["총피해량"], 70);
    EXPECT_EQ(rec["아이디"], "lobby-name");
    EXPECT_EQ(claim->columns["FindUserRewardCheck"], true);

    // The finder is the row's owner, not whoever carries its name.
    json renamed = Killed(0, 1, {});
    renamed["FindUserName"] = "impostor";
    EXPECT_FALSE(RewardClaimFor(ReadBossRow(renamed), "impostor-account", "impostor"));
    EXPECT_TRUE(RewardClaimFor(ReadBossRow(renamed), "finder", "renamed finder"));

    flat["FindUserRewardCheck"] = true;
    claim = RewardClaimFor(ReadBossRow(flat), "finder", "lobby-name");
    ASSERT_TRUE(claim);
    EXPECT_TRUE(claim->reward.ItemCount_Find.empty()) << "the finder's part was taken before";
    EXPECT_FALSE(claim->columns.contains("FindUserRewardCheck"));
}

TEST(WorldBossRules, ClaimSumsKeepTheOrderInWhichItemsFirstAppear) {
    const std::vector<WorldBossRewardSave> pending = {
        {1, 3, 5, {}, {0, 1}},      // a scroll first
        {0, 1, 1, {2, 0}, {2, 4}},  // then tickets
        {0, 11, 1, {}, {}},         // nothing
    };
    // Each pair is an item number and its sum: scrolls 1 + 4 = 5 under 3, tickets 2 + 2 = 4 under
    // 17. Scrolls lead because the first entry has no tickets.
    EXPECT_EQ(ClaimSums(pending), (std::vector<std::pair<int, int>>{{3, 5}, {17, 4}}));
    EXPECT_TRUE(ClaimSums({}).empty());
}

// Sorted from the highest total down: 901, 900, then the two with 500. Those stay in participant
// order, a before c.
TEST(WorldBossRules, RecordLinesByTotalDamageEqualTotalsInParticipantOrder) {
    const BossRow row = ReadBossRow(Killed(0, 1, {Record("a", 500), Record("b", 900), Record("c", 500), Record("d", 901)}));
    std::vector<std::string> order;
    for (const auto& line : RecordLines(row)) order.push_back(line.OwnerIndate);
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "a", "c"}));
}

TEST(WorldBossRules, NameColoursComeFromTheirTags) {
    EXPECT_EQ(ColorOfTag(kMyNameColor), engine::Color::bytes(0xFF, 0xFC, 0xA8));
    EXPECT_EQ(ColorOfTag(kUserNameColor), engine::Color::bytes(0xBD, 0xE6, 0xFF));
    // "zz" is not a hexadecimal number, so the colour falls back to white.
    EXPECT_EQ(ColorOfTag("<color=#zz0000>"), engine::Color::white());
}

}  // namespace
