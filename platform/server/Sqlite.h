#pragma once
// Thin RAII layer over SQLite: one connection, prepared statements with bound parameters only.
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::server {

class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }
    bool isUniqueViolation() const;
    // Another connection holds the lock: worth trying again later.
    bool isBusy() const;

private:
    int code_;
};

class Statement;

class Sqlite {
public:
    // path ":memory:" opens a private in-memory database.
    explicit Sqlite(const std::string& path);
    ~Sqlite();
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    void exec(const char* sql);  // only for fixed statements without parameters
    Statement prepare(std::string_view sql);
    int64_t changes() const;
    sqlite3* handle() { return db_; }

    // How long a statement waits for another connection's lock before it answers "busy".
    static constexpr int kLockWaitMs = 5000;

private:
    static int waitForLock(void* self, int attempt);

    sqlite3* db_ = nullptr;
    std::chrono::steady_clock::time_point waitStart_;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bindNull(int index);

    bool step();  // true while a row is available
    void run();   // step to completion
    void reset();

    std::string text(int col) const;
    int64_t integer(int col) const;
    double real(int col) const;
    bool isNull(int col) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back unless commit() ran. It must begin while no statement of
// the connection is still reading: a connection that holds a read cannot wait for the write lock
// (the other writer might be waiting for that read to end), so SQLite refuses at once with
// "database is locked". Beginning one then is a programming fault and throws.
class Transaction {
public:
    explicit Transaction(Sqlite& db);
    ~Transaction();
    void commit();

private:
    Sqlite& db_;
    bool done_ = false;
};

}  // namespace platform::server
