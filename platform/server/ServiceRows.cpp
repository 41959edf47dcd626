/*
 * Stores the players' rows: each is one JSON map in a single SQL table, keyed by table name and a
 * server-made stamp, with its owner beside it. Player calls pass through withCaller and the access
 * rules, then share listRows, insertOwned, applyUpdate or applyCalculation. The last two load a
 * row, change the copy and store it whole without opening a transaction, so their callers must
 * hold one from before the load until the commit. A refusal returns before that commit and leaves
 * the rows as they were. Admin calls go through guarded and skip the per-player rules.
 */
#include <cmath>
#include <limits>

#include "platform/server/Rendering.h"
#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {

// These two are SQL columns of their own and renderRow adds them to the output, so a stored column
// of the same name would be hidden by them.
bool reserved(const std::string& column) { return column == "inDate" || column == "owner_inDate"; }

// Empty means the columns may be stored; otherwise the first problem found is the reply to send.
// Inserts allow an empty map, a new row without values, while updates need at least one column.
std::optional<Reply> checkColumns(const json& columns, bool allowEmpty = false) {
    if (!columns.is_object()) return Reply::badRequest("row values must be a map of columns");
    if (columns.empty() && !allowEmpty) return Reply::badRequest("no columns given");
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        if (!isSafeName(it.key())) return Reply::badRequest("column name is not allowed");
        if (reserved(it.key())) return Reply::badRequest(it.key() + " is set by the server");
        if (auto problem = valueProblem(it.value(), "column " + it.key())) return Reply::badRequest(*problem);
    }
    return std::nullopt;
}

std::optional<Reply> checkTable(const std::string& table) {
    if (!isSafeName(table)) return Reply::badRequest("table name is not allowed");
    return std::nullopt;
}

const char* sqlOp(CompareOp op) {
    switch (op) {
        case CompareOp::Eq: return " = ";
        case CompareOp::Ne: return " != ";
        case CompareOp::Lt: return " < ";
        case CompareOp::Le: return " <= ";
        case CompareOp::Gt: return " > ";
        case CompareOp::Ge: return " >= ";
    }
    return " = ";
}

// is_number is also true for whole numbers, so they must be tested first: 2^53 + 1 bound as a
// double would become 2^53. Booleans become 1 and 0, as json_extract returns them. The last branch
// throws on null, lists and maps, which listRows refuses beforehand.
void bindJson(Statement& s, int index, const json& v) {
    if (v.is_boolean()) s.bind(index, static_cast<int64_t>(v.get<bool>() ? 1 : 0));
    else if (v.is_number_integer()) s.bind(index, v.get<int64_t>());
    else if (v.is_number()) s.bind(index, v.get<double>());
    else s.bind(index, v.get<std::string>());
}

}  // namespace

// nlohmann can hold a positive number as unsigned, and get<int64_t> would wrap a large one. So
// 2^63 - 1 passes, 2^63 does not, and 5.0 fails because it is a floating-point value.
bool isWhole64(const json& v) {
    return v.is_number_integer() && (!v.is_number_unsigned() || v.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX));
}

namespace {

int clampLimit(int limit) { return limit < 1 ? 10 : limit > kMaxPageSize ? kMaxPageSize : limit; }

}  // namespace

// A missing row is an empty result, but a stored value that is not a map throws, so no update can
// merge into it and overwrite it. listRows shows such a row without columns instead.
std::optional<Service::StoredRow> Service::loadRow(const std::string& table, const std::string& inDate) {
    auto s = db_->prepare("SELECT owner_in_date, value, created_ms FROM rows WHERE tbl = ?1 AND in_date = ?2");
    if (!s.bind(1, table).bind(2, inDate).step()) return std::nullopt;
    json value = parseStored(s.text(1), "row " + table + "/" + inDate);
    if (!value.is_object()) throw std::runtime_error("stored row " + table + "/" + inDate + " is not a map");
    return StoredRow{inDate, s.text(0), std::move(value), s.integer(2)};
}

// Writes the whole value back, so row must come from a load in the same transaction, or a change
// made in between would be lost. created_ms stays, which keeps the row's place in paging.
void Service::storeRow(const std::string& table, const StoredRow& row) {
    db_->prepare("UPDATE rows SET value = ?1, updated_ms = ?2 WHERE tbl = ?3 AND in_date = ?4")
        .bind(1, row.value.dump())
        .bind(2, now())
        .bind(3, table)
        .bind(4, row.inDate)
        .run();
}

// Works on a copy, so the two server fields never reach the stored value. In the typed form inDate
// becomes a map with the text under "S", which updateRowsWhere relies on.
json Service::renderRow(const StoredRow& row) const {
    json flat = row.value;
    flat["inDate"] = row.inDate;
    flat["owner_inDate"] = row.owner;
    return typedRow(flat);
}

Reply Service::listRows(const Caller& c, const std::string& table, const Where& where, bool ownOnly, int limit,
                        const std::string& pageKey) {
    if (auto bad = checkTable(table)) return *bad;
    TableRule rule = config_.rules.ruleFor(table);
    // Rows of a private table are filtered in the query itself, whatever the condition says.
    bool ownerFilter = ownOnly || !rule.publicRead;
    // Plain ? marks are numbered as they appear, so the binds below must follow the order in which
    // this text is built: table, owner, conditions, page key, limit.
    std::string sql = "SELECT in_date, owner_in_date, value, created_ms FROM rows WHERE tbl = ?";
    if (ownerFilter) sql += " AND owner_in_date = ?";
    // A condition score >= 100 adds " AND json_extract(value, ?) >= ?", bound to the path and to
    // 100. A row without the column yields NULL and matches no comparison, not even !=.
    for (const auto& cond : where) {
        if (cond.column == "inDate") sql += " AND in_date";
        else if (cond.column == "owner_inDate") sql += " AND owner_in_date";
        else if (isSafeName(cond.column)) sql += " AND json_extract(value, ?)";
        else return Reply::badRequest("column name is not allowed in a condition");
        if (!(cond.value.is_number() || cond.value.is_string() || cond.value.is_boolean()))
            return Reply::badRequest("a condition compares with a number, a text or a boolean");
        sql += sqlOp(cond.op);
        sql += "?";
    }
    int64_t afterMs = 0;
    std::string afterInDate;
    if (!pageKey.empty()) {
        // The key holds the time and stamp of the last row shown. After (1000, b) come rows older
        // than 1000 and those of 1000 with a stamp below b, so newer rows added meanwhile do not
        // shift the pages.
        if (!readPageKey(pageKey, table, afterMs, afterInDate)) return Reply::badRequest("paging key is not valid");
        sql += " AND (created_ms < ? OR (created_ms = ? AND in_date < ?))";
    }
    sql += " ORDER BY created_ms DESC, in_date DESC LIMIT ?";

    auto s = db_->prepare(sql);
    int i = 1;
    s.bind(i++, table);
    if (ownerFilter) s.bind(i++, c.account);
    for (const auto& cond : where) {
        if (cond.column != "inDate" && cond.column != "owner_inDate") s.bind(i++, "$.\"" + cond.column + "\"");
        bindJson(s, i++, cond.value);
    }
    if (!pageKey.empty()) {
        s.bind(i++, afterMs);
        s.bind(i++, afterMs);
        s.bind(i++, afterInDate);
    }
    int n = clampLimit(limit);
    // One row more than asked shows whether another page exists. With n = 10 an eleventh row sets
    // more and is dropped before last is touched, so firstKey points at the tenth and the next
    // page begins with the eleventh.
    s.bind(i++, static_cast<int64_t>(n + 1));

    json rows = json::array();
    StoredRow last;
    bool more = false;
    while (s.step()) {
        if (static_cast<int>(rows.size()) == n) {
            more = true;
            break;
        }
        json value = parseStored(s.text(2), "row " + table + "/" + s.text(0));
        if (!value.is_object()) value = json::object();
        last = StoredRow{s.text(0), s.text(1), std::move(value), s.integer(3)};
        rows.push_back(renderRow(last));
    }
    return Reply::ok(json{{"rows", rows}, {"firstKey", more ? makePageKey(table, last.createdMs, last.inDate) : ""}});
}

Reply Service::getMyRows(const std::string& session, const std::string& table, int limit, const std::string& pageKey) {
    return withCaller(session, [&](const Caller& c) { return listRows(c, table, {}, true, limit, pageKey); });
}

// On a private table the owner filter still applies, so a condition naming another owner finds
// nothing.
Reply Service::getRows(const std::string& session, const std::string& table, const Where& where, int limit,
                       const std::string& pageKey) {
    return withCaller(session, [&](const Caller& c) { return listRows(c, table, where, false, limit, pageKey); });
}

Reply Service::getRow(const std::string& session, const std::string& table, const std::string& inDate,
                      const std::string& ownerInDate) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (auto bad = checkTable(table)) return *bad;
        auto row = loadRow(table, inDate);
        if (!row || (!ownerInDate.empty() && row->owner != ownerInDate)) return Reply::notFound("row not found");
        if (!config_.rules.mayRead(config_.rules.ruleFor(table), row->owner == c.account))
            return Reply::forbidden("this row belongs to another player");
        return Reply::ok(json{{"rows", json::array({renderRow(*row)})}});
    });
}

// Does not check the table name or who may insert; the callers do that first.
Reply Service::insertOwned(const std::string& owner, const std::string& table, const json& columns) {
    if (auto bad = checkColumns(columns, true)) return *bad;
    std::string text = columns.dump();
    if (text.size() > kMaxRowBytes) return Reply::badRequest("row is too large");
    // A taken stamp is a unique violation, and the next round tries a new one; the seventh such
    // failure is thrown. SQLite undoes just the failed statement, so retrying also works inside
    // insertRow's transaction.
    for (int attempt = 0;; ++attempt) {
        std::string stamp = newStamp();
        try {
            db_->prepare(
                   "INSERT INTO rows(tbl, in_date, owner_in_date, value, created_ms, updated_ms) "
                   "VALUES (?1, ?2, ?3, ?4, ?5, ?5)")
                .bind(1, table)
                .bind(2, stamp)
                .bind(3, owner)
                .bind(4, text)
                .bind(5, now())
                .run();
            return Reply::ok(json{{"inDate", stamp}}, "201");
        } catch (const SqliteError& e) {
            if (!e.isUniqueViolation() || attempt > 5) throw;
        }
    }
}

Reply Service::insertRow(const std::string& session, const std::string& table, const json& columns) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (auto bad = checkTable(table)) return *bad;
        TableRule rule = config_.rules.ruleFor(table);
        if (!rule.playersInsert) return Reply::forbidden("players do not add rows to " + table);
        if (config_.rules.guardFor(table) == RowGuard::WorldBoss) {
            json checked = columns;
            if (auto refused = worldBossInsertRefusal(c, checked)) return *refused;
            return insertOwned(c.account, table, checked);
        }
        if (!rule.onePerOwner) return insertOwned(c.account, table, columns);
        if (auto bad = checkColumns(columns, true)) return *bad;
        Transaction tx(*db_);  // the test and the insert under one write lock: two racing inserts make one row
        if (db_->prepare("SELECT 1 FROM rows WHERE tbl = ?1 AND owner_in_date = ?2 LIMIT 1")
                .bind(1, table)
                .bind(2, c.account)
                .step())
            return Reply::conflict("this player already has a row in " + table);
        Reply r = insertOwned(c.account, table, columns);
        if (r.success) tx.commit();
        return r;
    });
}

// Merges columns into the row: {a: 1, b: 2} updated with {b: 3} becomes {a: 1, b: 3}. The columns
// are all checked before one is changed. rendered is optional and filled only on success.
Reply Service::applyUpdate(const Caller& c, const std::string& table, const std::string& inDate, const json& columns,
                           json* rendered) {
    if (auto bad = checkTable(table)) return *bad;
    if (auto bad = checkColumns(columns)) return *bad;
    if (inDate.empty()) return Reply::badRequest("row key is empty");
    auto row = loadRow(table, inDate);
    if (!row) return Reply::notFound("row not found");
    TableRule rule = config_.rules.ruleFor(table);
    bool owner = row->owner == c.account;
    if (config_.rules.guardFor(table) == RowGuard::WorldBoss) {
        if (auto refused = worldBossWriteRefusal(c, *row, columns)) return *refused;
    } else {
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            if (!config_.rules.mayWriteColumn(rule, owner, it.key()))
                return Reply::forbidden(AccessRules::isServerOnly(rule, it.key())
                                            ? "column " + it.key() + " of " + table + " changes only through its own operation"
                                            : "column " + it.key() + " of " + table + " belongs to another player");
            if (AccessRules::isRaiseOnly(rule, it.key())) {
                if (!isWhole64(it.value())) return Reply::badRequest("column " + it.key() + " takes a whole 64-bit number");
                // Compared in the same write lock as the write, so of two racing raises the higher stays.
                const json& stored = row->value.contains(it.key()) ? row->value[it.key()] : json();
                // With 900 stored, 900 is refused and 901 passes. A missing or non-whole stored
                // value is not compared, so a first score goes in.
                if (isWhole64(stored) && stored.get<int64_t>() >= it.value().get<int64_t>())
                    return Reply::conflict("column " + it.key() + " already holds as much or more");
            }
        }
    }
    for (auto it = columns.begin(); it != columns.end(); ++it) row->value[it.key()] = it.value();
    // Measured after the merge, since a small update can push a nearly full row over the limit.
    if (row->value.dump().size() > kMaxRowBytes) return Reply::badRequest("row is too large");
    storeRow(table, *row);
    if (rendered) *rendered = renderRow(*row);
    return Reply::ok();
}

Reply Service::updateRow(const std::string& session, const std::string& table, const std::string& inDate,
                         const json& columns) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        Transaction tx(*db_);
        Reply r = applyUpdate(c, table, inDate, columns);
        if (r.success) tx.commit();
        return r;
    });
}

// Changes at most kMaxPageSize rows, the newest that match, and all of them or none: the first
// refused row ends the call without a commit. On a public table the condition can match other
// players' rows, which applyUpdate then judges by their owner.
Reply Service::updateRowsWhere(const std::string& session, const std::string& table, const Where& where,
                               const json& columns) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        Transaction tx(*db_);
        Reply found = listRows(c, table, where, false, kMaxPageSize, "");
        if (!found.success) return found;
        if (found.json["rows"].empty()) return Reply::notFound("no row matches the condition");
        for (const auto& row : found.json["rows"]) {
            Reply r = applyUpdate(c, table, row["inDate"]["S"].get<std::string>(), columns);
            if (!r.success) return r;
        }
        tx.commit();
        return Reply::ok();
    });
}

// Calculations run in order on the loaded copy, so a later one sees an earlier result: 10, plus 5,
// then minus 3 in one column ends at 12. Nothing is stored until the last has passed.
Reply Service::applyCalculation(const Caller& c, const std::string& table, const std::string& inDate,
                                const std::vector<Calculation>& calculations) {
    if (auto bad = checkTable(table)) return *bad;
    if (calculations.empty()) return Reply::badRequest("no calculation given");
    auto row = loadRow(table, inDate);
    if (!row) return Reply::notFound("row not found");
    TableRule rule = config_.rules.ruleFor(table);
    if (config_.rules.guardFor(table) == RowGuard::WorldBoss)
        return Reply::forbidden("the counters of " + table + " change only by the fight's own operation");
    bool owner = row->owner == c.account;
    for (const auto& calc : calculations) {
        if (!isSafeName(calc.column) || reserved(calc.column)) return Reply::badRequest("column name is not allowed");
        const bool raiseByOne = calc.op == CalcOp::Add && calc.amount == 1;
        if (!config_.rules.mayCalculateColumn(rule, owner, calc.column, raiseByOne))
            return Reply::forbidden(AccessRules::isServerOnly(rule, calc.column)
                                        ? "column " + calc.column + " of " + table + " changes only through its own operation"
                                        : "column " + calc.column + " of " + table + " belongs to another player");
        // Subtracting -5 would also raise the value but is refused; only Add with a positive
        // amount counts as going up.
        if (AccessRules::isRaiseOnly(rule, calc.column) && !(calc.op == CalcOp::Add && calc.amount > 0))
            return Reply::conflict("column " + calc.column + " of " + table + " only goes up");
        // operator[] adds a missing column as null, which then counts as 0, so adding 3 to it
        // gives 3. cell refers into the loaded row, so assigning to it below changes what storeRow
        // writes.
        json& cell = row->value[calc.column];
        if (cell.is_null()) cell = 0;
        // Only whole numbers that fit 64 signed bits take part: a stored 2^64 - 1 would otherwise
        // read as -1, and a fraction would drift.
        if (!isWhole64(cell)) return Reply::badRequest("column " + calc.column + " is not a whole 64-bit number");
        int64_t result = 0;
        int64_t current = cell.get<int64_t>();
        // The builtins return true when the exact result does not fit, so INT64_MAX plus 1 is
        // refused instead of being undefined behaviour.
        bool overflow = calc.op == CalcOp::Add ? __builtin_add_overflow(current, calc.amount, &result)
                                               : __builtin_sub_overflow(current, calc.amount, &result);
        if (overflow) return Reply::badRequest("column " + calc.column + " would overflow");
        cell = result;
    }
    storeRow(table, *row);
    return Reply::ok(json{{"row", renderRow(*row)}});
}

Reply Service::updateWithCalculation(const std::string& session, const std::string& table, const std::string& inDate,
                                     const std::vector<Calculation>& calculations) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        Transaction tx(*db_);  // read and write under one write lock: concurrent fighters never lose a hit
        Reply r = applyCalculation(c, table, inDate, calculations);
        if (r.success) tx.commit();
        return r;
    });
}

Reply Service::transactionWrite(const std::string& session, const std::vector<RowUpdate>& updates) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (updates.empty() || updates.size() > 10) return Reply::badRequest("a transaction holds 1 to 10 updates");
        Transaction tx(*db_);
        // Each update loads its row afresh inside the transaction, so two updates of one row build
        // on each other. A failure undoes the earlier ones; the message counts from 1, so i = 1
        // reads "update 2: ...".
        for (size_t i = 0; i < updates.size(); ++i) {
            Reply r = applyUpdate(c, updates[i].table, updates[i].inDate, updates[i].columns);
            if (!r.success) {
                r.message = "update " + std::to_string(i + 1) + ": " + r.message + "; nothing was written";
                return r;
            }
        }
        tx.commit();
        return Reply::ok();
    });
}

// The row belongs to kSystemOwner, and the player rules on inserting and on one row per owner are
// not asked.
Reply Service::adminInsertRow(const std::string& table, const json& columns) {
    return guarded([&]() -> Reply {
        if (auto bad = checkTable(table)) return *bad;
        Reply r = insertOwned(kSystemOwner, table, columns);
        if (r.success) r.json["owner_inDate"] = kSystemOwner;
        return r;
    });
}

// Table names are read from the rows themselves, so a table without rows is not listed.
Reply Service::adminListTables() {
    return guarded([&]() -> Reply {
        auto s = db_->prepare("SELECT tbl, COUNT(*) FROM rows GROUP BY tbl ORDER BY tbl");
        json rows = json::array();
        while (s.step()) rows.push_back(json{{"table", s.text(0)}, {"rows", s.integer(1)}});
        return Reply::ok(json{{"rows", rows}});
    });
}

Reply Service::adminListRows(const std::string& table, int limit) {
    return guarded([&]() -> Reply {
        if (auto bad = checkTable(table)) return *bad;
        int n = limit < 1 ? 100 : limit > 1000 ? 1000 : limit;
        auto s = db_->prepare(
            "SELECT in_date, owner_in_date, value FROM rows WHERE tbl = ?1 ORDER BY created_ms DESC, in_date DESC "
            "LIMIT ?2");
        s.bind(1, table).bind(2, static_cast<int64_t>(n));
        json rows = json::array();
        while (s.step()) {
            json value = parseStored(s.text(2), "row " + table + "/" + s.text(0));
            if (!value.is_object()) value = json::object();
            // Values stay plain here, not in the typed form of renderRow. The two fields are set
            // last, so they hold the SQL columns' values even if the stored map has keys of the
            // same name.
            value["inDate"] = s.text(0);
            value["owner_inDate"] = s.text(1);
            rows.push_back(std::move(value));
        }
        return Reply::ok(json{{"rows", rows}});
    });
}

}  // namespace platform::server
