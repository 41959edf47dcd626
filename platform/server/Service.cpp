/*
 * Opens the service's database, prepares its tables, paging secret and seed rows, and answers the
 * calls for time, app version and game logs. It also holds the helpers for row stamps, session
 * checks and paging keys. A call that needs a player passes its session token through authorize,
 * which yields the account to act for. Page keys carry a list position to the client and back,
 * sealed with a secret kept in the meta table, so they stay valid across restarts on the same
 * database file.
 */
#include <sodium.h>

#include <random>

#include "engine/core/JsonChecks.h"
#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

// Turns the constructor's exceptions into a null result, with the reason in *error if the caller
// passed one.
std::shared_ptr<Service> Service::open(ServiceConfig config, std::string* error) {
    try {
        return std::make_shared<Service>(std::move(config));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

Service::Service(ServiceConfig config) : config_(std::move(config)) {
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure and a second Service can start in the same process.
    if (sodium_init() < 0) throw std::runtime_error("crypto library failed to start");
    db_ = std::make_unique<Sqlite>(config_.databasePath);
    if (config_.databasePath != ":memory:") db_->exec("PRAGMA journal_mode=WAL");
    db_->exec("PRAGMA foreign_keys=ON");
    createSchema();

    // Paging keys are signed so that a client can neither forge nor reuse one on another table.
    Transaction tx(*db_);
    auto sel = db_->prepare("SELECT value FROM meta WHERE key = 'page_key_secret'");
    std::string hex = sel.step() ? sel.text(0) : "";
    // 32 secret bytes are 64 hex digits. Any other length, including a missing entry, creates and
    // stores a new secret, and page keys signed with an earlier one then stop verifying.
    if (hex.size() != 64) {
        randombytes_buf(pageKeySecret_.data(), pageKeySecret_.size());
        char buf[65];
        sodium_bin2hex(buf, sizeof buf, pageKeySecret_.data(), pageKeySecret_.size());
        db_->prepare("INSERT OR REPLACE INTO meta(key, value) VALUES ('page_key_secret', ?1)").bind(1, buf).run();
    } else {
        sodium_hex2bin(pageKeySecret_.data(), pageKeySecret_.size(), hex.data(), hex.size(), nullptr, nullptr,
                       nullptr);
    }
    for (const SeedRow& seed : config_.seedRows) {
        // A malformed seed throws before the commit, so the service does not start with only part
        // of its seeds.
        if (!isSafeName(seed.table) || seed.inDate.empty() || seed.owner.empty() || !seed.columns.is_object())
            throw std::runtime_error("a seed row of " + seed.table + " is malformed");
        // OR IGNORE makes restarts harmless: a row already stored under this table and stamp keeps
        // its present value and times. Parameter ?5 fills both time columns, so they start equal.
        db_->prepare(
               "INSERT OR IGNORE INTO rows(tbl, in_date, owner_in_date, value, created_ms, updated_ms) "
               "VALUES (?1, ?2, ?3, ?4, ?5, ?5)")
            .bind(1, seed.table)
            .bind(2, seed.inDate)
            .bind(3, seed.owner)
            .bind(4, seed.columns.dump())
            .bind(5, now())
            .run();
    }
    tx.commit();
}

void Service::createSchema() {
    // Runs at each start, so each statement tolerates existing objects; editing a CREATE TABLE
    // here does not alter a table that is already in the database. nickname_key is UNIQUE but may
    // be NULL, and SQLite lets many NULLs coexist, so accounts without a nickname do not clash.
    // The composite primary keys permit one score per owner, board and period, one settlement per
    // board and period, and one receipt per mail and owner. board_records_rank puts equal scores
    // in order of the earlier achieved_ms.
    db_->exec(R"SQL(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS accounts (
  in_date TEXT PRIMARY KEY, nickname TEXT, nickname_key TEXT UNIQUE,
  blocked INTEGER NOT NULL DEFAULT 0, created_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS identities (
  kind TEXT NOT NULL, subject TEXT NOT NULL, account_in_date TEXT NOT NULL REFERENCES accounts(in_date),
  secret_hash TEXT, email TEXT, PRIMARY KEY (kind, subject));
CREATE INDEX IF NOT EXISTS identities_account ON identities(account_in_date);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY, account_in_date TEXT NOT NULL, created_ms INTEGER NOT NULL,
  expires_ms INTEGER NOT NULL, state INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS sessions_account ON sessions(account_in_date);
CREATE TABLE IF NOT EXISTS rows (
  tbl TEXT NOT NULL, in_date TEXT NOT NULL, owner_in_date TEXT NOT NULL, value TEXT NOT NULL,
  created_ms INTEGER NOT NULL, updated_ms INTEGER NOT NULL, PRIMARY KEY (tbl, in_date));
CREATE INDEX IF NOT EXISTS rows_owner ON rows(tbl, owner_in_date, created_ms, in_date);
CREATE INDEX IF NOT EXISTS rows_newest ON rows(tbl, created_ms, in_date);
CREATE TABLE IF NOT EXISTS boards (
  board_id TEXT PRIMARY KEY, tbl TEXT NOT NULL, score_column TEXT NOT NULL, extra_columns TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS board_rewards (
  board_id TEXT NOT NULL, position INTEGER NOT NULL, start_rank INTEGER NOT NULL, end_rank INTEGER NOT NULL,
  item TEXT NOT NULL, item_count INTEGER NOT NULL, PRIMARY KEY (board_id, position));
CREATE TABLE IF NOT EXISTS board_records (
  board_id TEXT NOT NULL, period_ms INTEGER NOT NULL, owner TEXT NOT NULL, score INTEGER NOT NULL,
  extra TEXT NOT NULL, achieved_ms INTEGER NOT NULL, PRIMARY KEY (board_id, period_ms, owner));
CREATE INDEX IF NOT EXISTS board_records_rank ON board_records(board_id, period_ms, score DESC, achieved_ms, owner);
CREATE TABLE IF NOT EXISTS board_settlements (board_id TEXT NOT NULL, period_ms INTEGER NOT NULL,
  PRIMARY KEY (board_id, period_ms));
CREATE TABLE IF NOT EXISTS mail (
  in_date TEXT PRIMARY KEY, kind INTEGER NOT NULL, target_owner TEXT, title TEXT NOT NULL, content TEXT NOT NULL,
  items TEXT NOT NULL, created_ms INTEGER NOT NULL, expires_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS mail_receipts (mail_in_date TEXT NOT NULL, owner TEXT NOT NULL,
  received_ms INTEGER NOT NULL, PRIMARY KEY (mail_in_date, owner));
CREATE TABLE IF NOT EXISTS logs (
  id INTEGER PRIMARY KEY, owner TEXT NOT NULL, type TEXT NOT NULL, params TEXT NOT NULL, server_ms INTEGER NOT NULL);
)SQL");
}

void Service::failNextCalls(int n) {
    std::lock_guard lock(mutex_);
    // Clears any pass count left by failCallsAfter, which would otherwise delay these failures. A
    // count of zero or less cancels pending ones.
    passBeforeFail_ = 0;
    failNext_ = n < 0 ? 0 : n;
}

void Service::failCallsAfter(int pass, int n) {
    std::lock_guard lock(mutex_);
    passBeforeFail_ = pass < 0 ? 0 : pass;
    failNext_ = n < 0 ? 0 : n;
}

// Stamps are the server time with three more digits, so they sort by creation and stay unique
// within a millisecond; a clash with another process is retried by the inserting code.
std::string Service::newStamp() {
    // Changes lastStampMs_ and stampSeq_ without locking, so the caller must hold mutex_.
    int64_t ms = now();
    if (ms == lastStampMs_) {
        ++stampSeq_;
        // Three digits hold 000 to 999; the next stamp in the same millisecond borrows the
        // following millisecond and restarts at 000.
        if (stampSeq_ > 999) {
            ++ms;
            stampSeq_ = 0;
        }
    } else {
        // A random start makes clashes between processes sharing the database unlikely. Starting
        // below 500 leaves room for at least 500 more stamps in that millisecond.
        stampSeq_ = static_cast<int>(randombytes_uniform(500));
    }
    if (ms < lastStampMs_) ms = lastStampMs_;
    lastStampMs_ = ms;
    std::string t = formatUtc(ms);  // ...ss.fffZ
    char seq[4];
    std::snprintf(seq, sizeof seq, "%03d", stampSeq_);
    // Puts the sequence in front of the final Z: with sequence 7, 2024-05-06T04:00:00.000Z becomes
    // 2024-05-06T04:00:00.000007Z.
    return t.substr(0, t.size() - 1) + seq + "Z";
}

// Returns a refusal, or nothing when the session is good; caller.account is filled in only in the
// second case, so check the result before using it.
std::optional<Reply> Service::authorize(const std::string& session, Caller& caller) {
    if (session.empty()) return Reply::unauthorized("not signed in");
    // The sessions table stores a hash of the token, not the token, so the lookup must hash it
    // exactly as the code that stored it did.
    unsigned char hash[32];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(session.data()), session.size(),
                       nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    auto s = db_->prepare(
        "SELECT s.account_in_date, s.expires_ms, s.state, a.blocked FROM sessions s "
        "JOIN accounts a ON a.in_date = s.account_in_date WHERE s.token_hash = ?1");
    s.bind(1, hex);
    if (!s.step()) return Reply::unauthorized("access token is not valid");
    // The order decides which answer the player gets: a blocked account hears that first, even on
    // an ended session. State 2 gets its own error code so the client can tell a sign-in elsewhere
    // from an ordinary expiry. Any other non-zero state is invalid, and so is a session whose
    // expiry equals the current time.
    if (s.integer(3) != 0) return Reply::forbidden("this account is blocked");
    if (s.integer(2) == 2)
        return Reply::failure("401", "DuplicatedLoginException", "the account signed in on another device");
    if (s.integer(2) != 0 || s.integer(1) <= now()) return Reply::unauthorized("access token is not valid");
    caller.account = s.text(0);
    return std::nullopt;
}

// The key is the JSON payload followed by its authentication code, in URL-safe base64. It names
// the table, creation time and stamp of a row, the last two matching the column order of the rows
// indexes.
std::string Service::makePageKey(const std::string& table, int64_t createdMs, const std::string& inDate) {
    std::string payload = json{{"t", table}, {"c", createdMs}, {"i", inDate}}.dump();
    unsigned char mac[crypto_auth_BYTES];
    crypto_auth(mac, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), pageKeySecret_.data());
    payload.append(reinterpret_cast<const char*>(mac), sizeof mac);
    std::string out(sodium_base64_encoded_len(payload.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // The encoded length counts the terminating zero, which must not remain in the string.
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

// Reverses makePageKey. The outputs are written only after every check has passed, so they are
// untouched on false.
bool Service::readPageKey(const std::string& key, const std::string& table, int64_t& createdMs, std::string& inDate) {
    std::string raw(key.size(), '\0');
    size_t len = 0;
    // Decoded bytes never outnumber the encoded characters, so a buffer of the key's size is
    // enough. A result no longer than the authentication code has no payload.
    if (key.size() > 2048 ||
        sodium_base642bin(reinterpret_cast<unsigned char*>(raw.data()), raw.size(), key.data(), key.size(), nullptr,
                          &len, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
        len <= crypto_auth_BYTES)
        return false;
    raw.resize(len);
    std::string payload = raw.substr(0, len - crypto_auth_BYTES);
    // Verification comes before parsing, so JSON is read only from a payload signed with this
    // database's secret.
    if (crypto_auth_verify(reinterpret_cast<const unsigned char*>(raw.data() + payload.size()),
                           reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                           pageKeySecret_.data()) != 0)
        return false;
    json j = json::parse(payload, nullptr, false);
    // A correctly signed key is still refused when it was made for a different table.
    if (!j.is_object() || j.value("t", "") != table || !j.contains("c") || !j["c"].is_number_integer() ||
        !j.contains("i") || !j["i"].is_string())
        return false;
    createdMs = j["c"].get<int64_t>();
    inDate = j["i"].get<std::string>();
    return true;
}

Reply Service::serverTime() {
    return guarded([&] { return Reply::ok(json{{"utcTime", formatUtc(now())}}); });
}

Reply Service::latestVersion() {
    return guarded([&]() -> Reply {
        auto s = db_->prepare("SELECT key, value FROM meta WHERE key IN ('latest_version', 'latest_version_type')");
        // The two settings may arrive in either order or be absent, so defaults are applied only
        // after the loop.
        json body = json::object();
        while (s.step()) body[s.text(0) == "latest_version" ? "version" : "type"] = s.text(1);
        if (!body.contains("version")) return Reply::notFound("no app version has been published");
        if (!body.contains("type")) body["type"] = "1";
        return Reply::ok(body);
    });
}

Reply Service::insertLog(const std::string& session, const std::string& type, const json& params) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (type.empty() || type.size() > 128) return Reply::badRequest("log type must be 1 to 128 bytes");
        if (!params.is_object()) return Reply::badRequest("log parameters must be a map");
        if (!engine::isValidUtf8(type)) return Reply::badRequest("log type must be valid UTF-8");
        // Text and values are checked before dump(), because the JSON library throws when it
        // serializes invalid UTF-8.
        if (auto problem = valueProblem(params, "log parameters")) return Reply::badRequest(*problem);
        std::string text = params.dump();
        // The limit applies to the serialized text that is stored: exactly 65536 bytes still
        // passes.
        if (text.size() > 64 * 1024) return Reply::badRequest("log parameters are too large");
        db_->prepare("INSERT INTO logs(owner, type, params, server_ms) VALUES (?1, ?2, ?3, ?4)")
            .bind(1, c.account)
            .bind(2, type)
            .bind(3, text)
            .bind(4, now())
            .run();
        return Reply::ok();
    });
}

}  // namespace platform::server
