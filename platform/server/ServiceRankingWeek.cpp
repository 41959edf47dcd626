// The weekly leaderboard's calendar: a week runs from Monday 04:00 in the service's zone; its
// first hour is the tally, in which no score is taken; a finished week pays each ranked player
// one ranking post (mail kind 2).
//
// The pay-out is marked in the same transaction as its posts, and runs from whichever call comes
// first after the week ended (a score, a list, the mail), so a week that ended while the service
// was stopped is paid after the restart, and never twice.

#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {

constexpr int64_t kDayMs = 86'400'000;
constexpr int64_t kHourMs = 3'600'000;
constexpr int64_t kResetHourMs = 4 * kHourMs;
constexpr int64_t kTallyMs = kHourMs;
constexpr int64_t kRankingMailLifetimeMs = 7 * kDayMs;
// The page lists the top 100 with their rewards; the pay-out stops at the same rank.
constexpr int64_t kPaidRanks = 100;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct Payout {
    std::string item;
    int64_t count = 0;
};

// What each rank 1..100 is paid, with the ranges laid end to end from rank 1 in their order, as
// the ranking page shows them: a range covers end - start + 1 places.
std::vector<Payout> PayoutsByRank(Sqlite& db, const std::string& board) {
    std::vector<Payout> byRank(kPaidRanks);
    auto ranges = db.prepare(
        "SELECT start_rank, end_rank, item, item_count FROM board_rewards WHERE board_id = ?1 ORDER BY position");
    ranges.bind(1, board);
    int64_t placed = 0;
    while (placed < kPaidRanks && ranges.step()) {
        const int64_t places = ranges.integer(1) - ranges.integer(0) + 1;
        if (places <= 0) continue;
        const int64_t stop = places >= kPaidRanks - placed ? kPaidRanks : placed + places;
        for (; placed < stop; ++placed) byRank[size_t(placed)] = {ranges.text(2), ranges.integer(3)};
    }
    return byRank;
}

}  // namespace

// Start of the week (Monday 04:00 at the configured offset) that holds `ms`.
int64_t Service::periodStart(int64_t ms) const {
    int64_t offset = static_cast<int64_t>(config_.leaderboardUtcOffsetMinutes) * 60'000;
    int64_t local = ms + offset - kResetHourMs;
    int64_t day = floorDiv(local, kDayMs);
    int64_t weekday = ((day + 3) % 7 + 7) % 7;  // 0 = Monday (1970-01-01 was a Thursday)
    return (day - weekday) * kDayMs + kResetHourMs - offset;
}

bool Service::inWeeklyTally(int64_t ms) const { return ms - periodStart(ms) < kTallyMs; }

void Service::settleBoards() {
    int64_t current = periodStart(now());
    auto due = db_->prepare(
        "SELECT DISTINCT r.board_id, r.period_ms FROM board_records r WHERE r.period_ms < ?1 AND NOT EXISTS "
        "(SELECT 1 FROM board_settlements s WHERE s.board_id = r.board_id AND s.period_ms = r.period_ms) "
        "ORDER BY r.period_ms, r.board_id");
    due.bind(1, current);
    std::vector<std::pair<std::string, int64_t>> periods;
    while (due.step()) periods.emplace_back(due.text(0), due.integer(1));
    for (const auto& [board, period] : periods) {
        Transaction tx(*db_);
        const std::vector<Payout> payouts = PayoutsByRank(*db_, board);
        auto ranked = db_->prepare(
            "SELECT owner FROM board_records WHERE board_id = ?1 AND period_ms = ?2 AND score > 0 "
            "ORDER BY score DESC, achieved_ms, owner LIMIT ?3");
        ranked.bind(1, board).bind(2, period).bind(3, kPaidRanks);
        int64_t rank = 0;
        while (ranked.step()) {
            const Payout& pay = payouts[size_t(rank++)];
            if (pay.item.empty() || pay.count <= 0) continue;
            json items = json::array({json{{"item", json{{"Item", pay.item}}}, {"itemCount", pay.count}}});
            db_->prepare(
                   "INSERT INTO mail(in_date, kind, target_owner, title, content, items, created_ms, expires_ms) "
                   "VALUES (?1, 2, ?2, ?3, ?4, ?5, ?6, ?7)")
                .bind(1, newStamp())
                .bind(2, ranked.text(0))
                .bind(3, "Weekly ranking reward")
                .bind(4, "Rank " + std::to_string(rank))
                .bind(5, items.dump())
                .bind(6, now())
                .bind(7, now() + kRankingMailLifetimeMs)
                .run();
        }
        db_->prepare("INSERT INTO board_settlements(board_id, period_ms) VALUES (?1, ?2)").bind(1, board).bind(2, period).run();
        tx.commit();
    }
}

Reply Service::adminSeedRewardRanges(const std::string& boardId, const std::vector<RewardRangeSeed>& ranges) {
    return guarded([&]() -> Reply {
        auto count = [this, &boardId](const char* sql) {
            auto s = db_->prepare(sql);
            return s.bind(1, boardId).step() ? s.integer(0) : 0;
        };
        if (count("SELECT COUNT(*) FROM boards WHERE board_id = ?1") == 0) return Reply::notFound("leaderboard not found");
        for (const auto& r : ranges)
            if (r.startRank < 1 || r.endRank < r.startRank || r.item.empty() || r.count <= 0)
                return Reply::badRequest("a reward range needs 1 <= start <= end, an item and a positive count");
        Transaction tx(*db_);
        if (count("SELECT COUNT(*) FROM board_rewards WHERE board_id = ?1") > 0) return Reply::ok();
        int64_t position = 0;
        for (const auto& r : ranges)
            db_->prepare(
                   "INSERT INTO board_rewards(board_id, position, start_rank, end_rank, item, item_count) VALUES "
                   "(?1, ?2, ?3, ?4, ?5, ?6)")
                .bind(1, boardId)
                .bind(2, position++)
                .bind(3, r.startRank)
                .bind(4, r.endRank)
                .bind(5, r.item)
                .bind(6, r.count)
                .run();
        tx.commit();
        return Reply::ok({}, "201");
    });
}

}  // namespace platform::server
