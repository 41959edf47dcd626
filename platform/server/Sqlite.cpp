/*
 * Runs SQL on one SQLite connection and turns failing result codes into SqliteError, so callers
 * handle exceptions instead of codes. A Sqlite opens the connection and hands out Statements,
 * which are bound, stepped and read column by column, and reset before they are bound again. A
 * Transaction takes the write lock at its start and rolls back unless it is committed. Statements
 * and Transactions use the connection without owning it, so the Sqlite must outlive them.
 */
#include "platform/server/Sqlite.h"

#include <sqlite3.h>

#include <thread>

namespace platform::server {

namespace {
// Prefers the connection's extended code, which isUniqueViolation needs, and falls back to rc when
// the connection reports none.
[[noreturn]] void fail(sqlite3* db, int rc) {
    throw SqliteError(sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc,
                      std::string("database: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}
}  // namespace

bool SqliteError::isUniqueViolation() const {
    return code_ == SQLITE_CONSTRAINT_UNIQUE || code_ == SQLITE_CONSTRAINT_PRIMARYKEY;
}

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool SqliteError::isBusy() const { return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED; }

// SQLITE_OPEN_NOMUTEX drops the connection's own lock, so two threads must not use it at the same
// time.
Sqlite::Sqlite(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message is copied before
        // the close frees it, and the close is done here because a throwing constructor never
        // reaches the destructor.
        std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc, "database: cannot open " + path + ": " + msg);
    }
    sqlite3_extended_result_codes(db_, 1);
    // SQLite keeps this pointer for later calls, so the object must stay at its address.
    sqlite3_busy_handler(db_, &Sqlite::waitForLock, this);
}

// Polls for the lock every millisecond. The stock wait backs off to 100 ms between tries, and
// under many writers such a waiter keeps missing the moments the lock is free until it gives up.
int Sqlite::waitForLock(void* self, int attempt) {
    auto* db = static_cast<Sqlite*>(self);
    auto now = std::chrono::steady_clock::now();
    // Attempt 0 marks a new wait, so each wait gets the full kLockWaitMs. Returning 0 gives up and
    // the statement fails as busy; 1 makes SQLite try again.
    if (attempt == 0) db->waitStart_ = now;
    if (now - db->waitStart_ >= std::chrono::milliseconds(kLockWaitMs)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// Statements must be gone by now: sqlite3_close refuses while one is not finalized.
Sqlite::~Sqlite() { sqlite3_close(db_); }

void Sqlite::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // Copied first, because err is freed before the throw.
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw SqliteError(sqlite3_extended_errcode(db_), "database: " + msg);
    }
}

Statement Sqlite::prepare(std::string_view sql) { return Statement(db_, sql); }

int64_t Sqlite::changes() const { return sqlite3_changes64(db_); }

// The length is passed along, so sql needs no terminating zero. Only the first statement in it is
// compiled.
Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db, rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source is left with null, which its destructor can finalize without effect.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

// Indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so the view may end right after
// the call.
Statement& Statement::bind(int index, std::string_view text) {
    int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bind(int index, int64_t value) {
    int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    int rc = sqlite3_bind_double(stmt_, index, value);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

Statement& Statement::bindNull(int index) {
    int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(db_, rc);
}

void Statement::run() {
    while (step()) {
    }
}

// sqlite3_reset keeps the bindings, so they are cleared separately; a parameter not bound again is
// then NULL. The code it returns only repeats a failure step() has already thrown.
void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// The length is asked for after the text, since the conversion can change it, and it keeps
// embedded zero bytes. NULL gives an empty string; only isNull tells the two apart.
std::string Statement::text(int col) const {
    const unsigned char* p = sqlite3_column_text(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
}

int64_t Statement::integer(int col) const { return sqlite3_column_int64(stmt_, col); }
double Statement::real(int col) const { return sqlite3_column_double(stmt_, col); }
// Ask before text(), integer() or real(): a conversion may leave the reported type undefined.
bool Statement::isNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

// Walks the connection's statements for one that was stepped but neither finished nor reset.
Transaction::Transaction(Sqlite& db) : db_(db) {
    for (sqlite3_stmt* s = sqlite3_next_stmt(db_.handle(), nullptr); s; s = sqlite3_next_stmt(db_.handle(), s))
        if (sqlite3_stmt_busy(s))
            throw std::logic_error("database: a write transaction was begun while a read was still open: " +
                                   std::string(sqlite3_sql(s)));
    db_.exec("BEGIN IMMEDIATE");
}

// Also runs while an exception unwinds, where a second one would end the program, so a failed
// rollback is swallowed.
Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    db_.exec("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace platform::server
