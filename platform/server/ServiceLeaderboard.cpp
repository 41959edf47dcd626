/*
 * Keeps weekly leaderboards in SQLite. A score is written to the player's own row first, and the
 * board then records what that row holds, one record per board, week and owner. Rank reads sort
 * the current week's records by score, then earlier time, then owner id, the same order
 * settleBoards pays by. Score writes and rank reads call settleBoards before they touch the new
 * week, so a finished one is paid first. Admin calls create boards and append reward ranges.
 */
#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {
struct Board {
    std::string table, scoreColumn;
    std::vector<std::string> extras;
};

// Empty when no board has this id. Parsing with exceptions off turns damaged extra_columns text
// into a value that is not an array, so such a board loads with no extras instead of failing; list
// entries that are not text are skipped.
std::optional<Board> loadBoard(Sqlite& db, const std::string& id) {
    auto s = db.prepare("SELECT tbl, score_column, extra_columns FROM boards WHERE board_id = ?1");
    if (!s.bind(1, id).step()) return std::nullopt;
    Board b{s.text(0), s.text(1), {}};
    json extras = json::parse(s.text(2), nullptr, false);
    if (extras.is_array())
        for (const auto& e : extras)
            if (e.is_string()) b.extras.push_back(e.get<std::string>());
    return b;
}

json rankRow(const std::string& nickname, int64_t score, int64_t rank, const std::string& extra,
             const std::string& owner) {
    json row = parseStored(extra, "leaderboard record of " + owner);
    // The four fixed fields are set after the stored extras, so an extra column named score or
    // rank is overwritten. A stored value that is not a map leaves just these four.
    if (!row.is_object()) row = json::object();
    row["nickname"] = nickname;
    row["score"] = std::to_string(score);
    row["rank"] = std::to_string(rank);
    row["owner_inDate"] = owner;
    return row;
}
}  // namespace

Reply Service::updateUserScore(const std::string& session, const std::string& boardId, const std::string& table,
                               const std::string& rowInDate, const json& columns) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (tallyHeld_) return Reply::failure("428", "PreconditionRequired", "the leaderboard is being tallied");
        // Runs ahead of the transaction below because it opens one of its own for each finished
        // week.
        settleBoards();
        auto board = loadBoard(*db_, boardId);
        if (!board) return Reply::notFound("leaderboard not found");
        // While last week's board is paid out, no new score is taken.
        if (inWeeklyTally(now())) return Reply::failure("428", "PreconditionRequired", "the weekly ranking is being tallied");
        if (table != board->table) return Reply::badRequest("this leaderboard ranks another table");
        auto scoreIt = columns.is_object() ? columns.find(board->scoreColumn) : columns.end();
        // A value above INT64_MAX fails here too: 2^64 - 1 reads as -1 when taken as int64_t and
        // is under 0.
        if (scoreIt == columns.end() || !scoreIt->is_number_integer() || scoreIt->get<int64_t>() < 0)
            return Reply::badRequest("the score column must hold a whole number of at least 0");
        Transaction tx(*db_);
        auto row = loadRow(table, rowInDate);
        if (!row) return Reply::notFound("row not found");
        if (row->owner != c.account) return Reply::forbidden("this row belongs to another player");
        // The board ranks what the caller's row holds. A raise-only score that would not raise the
        // row is left out of the write (re-sending the stored best is how a new week gets it).
        TableRule rule = config_.rules.ruleFor(table);
        // With a raise-only score stored as 900, sending score 900 and an ordinary column level 5
        // leaves only level in write; sending score 950 keeps both.
        json write = json::object();
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            const json& stored = row->value.contains(it.key()) ? row->value[it.key()] : json();
            if (AccessRules::isRaiseOnly(rule, it.key()) && isWhole64(stored) && isWhole64(it.value()) &&
                stored.get<int64_t>() >= it.value().get<int64_t>())
                continue;
            write[it.key()] = it.value();
        }
        // applyUpdate answers an empty map with a bad request, so it is skipped when nothing is
        // left to write. It opens no transaction, so its write and the board record below commit
        // together.
        if (!write.empty()) {
            Reply written = applyUpdate(c, table, rowInDate, write);
            if (!written.success) return written;
            row = loadRow(table, rowInDate);
        }
        // The score is taken from the row, not the request: if a raise-only row holds 900 and 700
        // is sent, the board gets 900. contains comes first because operator[] on a missing key
        // would add a null column.
        const json& stored = row->value.contains(board->scoreColumn) ? row->value[board->scoreColumn] : json();
        if (!isWhole64(stored) || stored.get<int64_t>() < 0)
            return Reply::badRequest("the row's score column does not hold a whole number of at least 0");
        int64_t score = stored.get<int64_t>();
        // The extras are stored with the score and change only when it rises: after 900 and then
        // 700 in a column that may fall, the row holds 700 but the board keeps 900 and the extras
        // of that time.
        json extra = json::object();
        for (const auto& col : board->extras)
            if (row->value.contains(col)) extra[col] = row->value[col];
        // Keep the week's best; an equal score keeps its earlier time.
        db_->prepare(
               "INSERT INTO board_records(board_id, period_ms, owner, score, extra, achieved_ms) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(board_id, period_ms, owner) DO UPDATE SET "
               "score = excluded.score, extra = excluded.extra, achieved_ms = excluded.achieved_ms "
               "WHERE excluded.score > board_records.score")
            .bind(1, boardId)
            .bind(2, periodStart(now()))
            .bind(3, c.account)
            .bind(4, score)
            .bind(5, extra.dump())
            .bind(6, now())
            .run();
        tx.commit();
        return Reply::ok();
    });
}

// While the flag is set, updateUserScore refuses scores with 428 at any hour, not just in the
// weekly tally hour; rank reads do not look at it.
void Service::holdLeaderboardTally(bool held) {
    std::lock_guard lock(mutex_);
    tallyHeld_ = held;
}

Reply Service::myRank(const std::string& session, const std::string& boardId) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        settleBoards();
        if (!loadBoard(*db_, boardId)) return Reply::notFound("leaderboard not found");
        int64_t period = periodStart(now());
        auto s = db_->prepare(
            "SELECT r.score, r.extra, r.achieved_ms, COALESCE(a.nickname, '') FROM board_records r "
            "LEFT JOIN accounts a ON a.in_date = r.owner WHERE r.board_id = ?1 AND r.period_ms = ?2 AND r.owner = ?3");
        if (!s.bind(1, boardId).bind(2, period).bind(3, c.account).step())
            return Reply::notFound("no score this week");
        int64_t score = s.integer(0), achieved = s.integer(2);
        // The rank is one more than the number of records that sort ahead. With 500 at time 10,
        // 500 at time 20 and 300, the second player has one ahead and gets rank 2. The tie rules
        // must match the ORDER BY in topRanks and settleBoards, or the shown and paid ranks would
        // differ.
        auto better = db_->prepare(
            "SELECT COUNT(*) FROM board_records WHERE board_id = ?1 AND period_ms = ?2 AND (score > ?3 OR "
            "(score = ?3 AND (achieved_ms < ?4 OR (achieved_ms = ?4 AND owner < ?5))))");
        better.bind(1, boardId).bind(2, period).bind(3, score).bind(4, achieved).bind(5, c.account).step();
        json row = rankRow(s.text(3), score, better.integer(0) + 1, s.text(1), c.account);
        return Reply::ok(json{{"rows", json::array({row})}});
    });
}

Reply Service::topRanks(const std::string& session, const std::string& boardId, int limit) {
    return withCaller(session, [&](const Caller&) -> Reply {
        settleBoards();
        if (!loadBoard(*db_, boardId)) return Reply::notFound("leaderboard not found");
        int n = limit < 1 ? 100 : limit > 100 ? 100 : limit;
        auto s = db_->prepare(
            "SELECT r.owner, r.score, r.extra, COALESCE(a.nickname, '') FROM board_records r "
            "LEFT JOIN accounts a ON a.in_date = r.owner WHERE r.board_id = ?1 AND r.period_ms = ?2 "
            "ORDER BY r.score DESC, r.achieved_ms, r.owner LIMIT ?3");
        s.bind(1, boardId).bind(2, periodStart(now())).bind(3, static_cast<int64_t>(n));
        json rows = json::array();
        int64_t rank = 0;
        while (s.step()) rows.push_back(rankRow(s.text(3), s.integer(1), ++rank, s.text(2), s.text(0)));
        return Reply::ok(json{{"rows", rows}});
    });
}

// Rows come back in position order, in which PayoutsByRank lays them end to end. That order
// decides the paid ranks, so it must not become an order by start_rank.
Reply Service::rewardRanges(const std::string& session, const std::string& boardId) {
    return withCaller(session, [&](const Caller&) -> Reply {
        if (!loadBoard(*db_, boardId)) return Reply::notFound("leaderboard not found");
        auto s = db_->prepare(
            "SELECT start_rank, end_rank, item, item_count FROM board_rewards WHERE board_id = ?1 ORDER BY position");
        s.bind(1, boardId);
        json rows = json::array();
        while (s.step())
            rows.push_back(json{{"startRank", std::to_string(s.integer(0))},
                                {"endRank", std::to_string(s.integer(1))},
                                {"rewardItem", s.text(2)},
                                {"rewardItemCount", std::to_string(s.integer(3))}});
        return Reply::ok(json{{"rows", rows}});
    });
}

Reply Service::adminCreateBoard(const std::string& boardId, const std::string& table, const std::string& scoreColumn,
                                const std::vector<std::string>& extraColumns) {
    return guarded([&]() -> Reply {
        if (boardId.empty() || boardId.size() > 128) return Reply::badRequest("board id must be 1 to 128 bytes");
        if (!isSafeName(table) || !isSafeName(scoreColumn)) return Reply::badRequest("table or column name is not allowed");
        for (const auto& e : extraColumns)
            if (!isSafeName(e)) return Reply::badRequest("column name is not allowed");
        // The insert itself tests for an existing id, so no separate lookup is needed; other
        // database errors go on to guarded.
        try {
            db_->prepare("INSERT INTO boards(board_id, tbl, score_column, extra_columns) VALUES (?1, ?2, ?3, ?4)")
                .bind(1, boardId)
                .bind(2, table)
                .bind(3, scoreColumn)
                .bind(4, json(extraColumns).dump())
                .run();
        } catch (const SqliteError& e) {
            if (e.isUniqueViolation()) return Reply::conflict("leaderboard exists");
            throw;
        }
        return Reply::ok({}, "201");
    });
}

// The new range takes the next position and is paid after those already there, by its length and
// not its printed start. Behind a 1 to 3 range, adding 11 to 20 covers ten places and so pays
// ranks 4 to 13.
Reply Service::adminAddRewardRange(const std::string& boardId, int startRank, int endRank, const std::string& item,
                                   int64_t count) {
    return guarded([&]() -> Reply {
        if (!loadBoard(*db_, boardId)) return Reply::notFound("leaderboard not found");
        if (startRank < 1 || endRank < startRank || item.empty() || count <= 0)
            return Reply::badRequest("a reward range needs 1 <= start <= end, an item and a positive count");
        db_->prepare(
               "INSERT INTO board_rewards(board_id, position, start_rank, end_rank, item, item_count) VALUES "
               "(?1, (SELECT COUNT(*) FROM board_rewards WHERE board_id = ?1), ?2, ?3, ?4, ?5)")
            .bind(1, boardId)
            .bind(2, startRank)
            .bind(3, endRank)
            .bind(4, item)
            .bind(5, count)
            .run();
        return Reply::ok({}, "201");
    });
}

Reply Service::adminSettleBoards() {
    return guarded([&]() -> Reply {
        settleBoards();
        return Reply::ok();
    });
}

}  // namespace platform::server
