// Guarded operations on pools of points (stamina) and the compare-and-write a re-sync uses. Each
// reads and writes under one write lock, so two devices of one player never both take the last
// point and a re-sync never overwrites a spend or a refill it did not see.

#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {

// Reads a pool's cell as a signed 64-bit count. Null counts as 0, so a column the row does not
// have yet is an empty pool. Text and fractions, even 3.0, give nullopt.
std::optional<int64_t> WholeNumber(const json& cell) {
    if (cell.is_null()) return 0;
    if (!cell.is_number_integer()) return std::nullopt;
    // An unsigned value above INT64_MAX would come out negative from the get below.
    if (cell.is_number_unsigned() && cell.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    return cell.get<int64_t>();
}

// Returns the refusal, or nullopt when the names may be used. Callers choose the column names, so
// inDate and owner_inDate are kept out of reach here. A null time means the operation has no time
// column.
std::optional<Reply> CheckPoolNames(const std::string& table, const std::string& count, const std::string* time) {
    if (!isSafeName(table)) return Reply::badRequest("table name is not allowed");
    if (!isSafeName(count) || count == "inDate" || count == "owner_inDate")
        return Reply::badRequest("column name is not allowed");
    // If both names were the same column, the count, written last, would replace the start time.
    if (time && (!isSafeName(*time) || *time == "inDate" || *time == "owner_inDate" || *time == count))
        return Reply::badRequest("column name is not allowed");
    return std::nullopt;
}

}  // namespace

// Takes one point from the caller's own row and restamps the time column when regeneration has to
// start anew. A refusal after tx begins leaves it uncommitted, so its destructor rolls back and
// nothing is stored.
Reply Service::spendPoint(const std::string& session, const std::string& table, const std::string& inDate,
                          const std::string& countColumn, const std::string& timeColumn, int64_t maximum,
                          const std::string& startTime) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (auto bad = CheckPoolNames(table, countColumn, &timeColumn)) return *bad;
        if (auto problem = valueProblem(json(startTime), "start time")) return Reply::badRequest(*problem);
        // Begun before the row is read, so the count checked below is still the stored one when it
        // is written back.
        Transaction tx(*db_);
        auto row = loadRow(table, inDate);
        if (!row) return Reply::notFound("row not found");
        if (row->owner != c.account) return Reply::forbidden("points are spent only from the caller's own row");
        // Indexing a missing column adds it as null, which reads as 0 and ends in the conflict
        // below.
        const std::optional<int64_t> count = WholeNumber(row->value[countColumn]);
        if (!count) return Reply::badRequest("column " + countColumn + " is not a whole 64-bit number");
        if (*count < 1) return Reply::conflict("no point left to spend");
        const json& time = row->value[timeColumn];
        // With a maximum of 5, going from 5 to 4 stamps a new start, while going from 4 to 3 keeps
        // the running one unless it is missing, empty or not text.
        const bool noTime = !time.is_string() || time.get<std::string>().empty();
        // Regeneration counts from the spend that takes a full pool below its maximum.
        if (*count >= maximum || noTime) row->value[timeColumn] = startTime.empty() ? formatUtc(now()) : startTime;
        row->value[countColumn] = *count - 1;
        storeRow(table, *row);
        tx.commit();
        return Reply::ok(json{{"row", renderRow(*row)}});
    });
}

// Adds one point and leaves the time column alone. A missing count starts at 0 and becomes 1.
Reply Service::raisePointBelow(const std::string& session, const std::string& table, const std::string& inDate,
                               const std::string& countColumn, int64_t maximum) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (auto bad = CheckPoolNames(table, countColumn, nullptr)) return *bad;
        Transaction tx(*db_);
        auto row = loadRow(table, inDate);
        if (!row) return Reply::notFound("row not found");
        if (row->owner != c.account) return Reply::forbidden("points are added only to the caller's own row");
        const std::optional<int64_t> count = WholeNumber(row->value[countColumn]);
        if (!count) return Reply::badRequest("column " + countColumn + " is not a whole 64-bit number");
        // A count above the maximum is refused, not cut down. Passing this check also means the
        // count is below INT64_MAX, so adding 1 cannot overflow.
        if (*count >= maximum) return Reply::conflict("the pool is full");
        row->value[countColumn] = *count + 1;
        storeRow(table, *row);
        tx.commit();
        return Reply::ok(json{{"row", renderRow(*row)}});
    });
}

// Compares the expected cells with the stored ones, then hands the write to applyUpdate inside the
// same transaction.
Reply Service::updateIfUnchanged(const std::string& session, const std::string& table, const std::string& inDate,
                                 const json& expected, const json& columns) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (!isSafeName(table)) return Reply::badRequest("table name is not allowed");
        // An empty set would match any row and turn this into an unconditional write.
        if (!expected.is_object() || expected.empty()) return Reply::badRequest("no expected values given");
        Transaction tx(*db_);
        auto row = loadRow(table, inDate);
        if (!row) return Reply::notFound("row not found");
        // The conflict answer tells whether a guessed value is the stored one, so the caller must
        // be allowed to read the row.
        if (!config_.rules.mayRead(config_.rules.ruleFor(table), row->owner == c.account))
            return Reply::forbidden("this row belongs to another player");
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (!isSafeName(it.key())) return Reply::badRequest("column name is not allowed");
            auto cell = row->value.find(it.key());
            // A missing column compares as null, so expecting null matches both an absent and a
            // null cell.
            const json stored = cell == row->value.end() ? json() : *cell;
            if (stored != it.value()) return Reply::conflict("column " + it.key() + " changed since it was read");
        }
        // A failed update is returned without a commit, which undoes whatever it had written.
        Reply r = applyUpdate(c, table, inDate, columns);
        if (r.success) tx.commit();
        return r;
    });
}

}  // namespace platform::server
