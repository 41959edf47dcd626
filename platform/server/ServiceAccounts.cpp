/*
 * Signs players up and in with an id and password or a verified Google or Apple token, links the
 * two, and keeps nicknames and sessions. Public entry points run inside guarded or withCaller,
 * which hold the service mutex and turn exceptions into replies; the helpers startSession,
 * verifyFederation and setNickname take no lock themselves and count on that. An account is one
 * accounts row plus one identities row per way of signing in. Every successful sign-up or sign-in
 * ends in startSession, inside the same transaction as the rows it depends on.
 */
#include <sodium.h>

#include "engine/core/JsonChecks.h"
#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {

// Counted in bytes, not letters, and checked before any hashing, so an oversized password never
// reaches the slow hash.
constexpr size_t kMaxPasswordBytes = 256;

// The limit is 128 bytes, so 43 three-byte letters (129 bytes) are too many. Bytes from 0x80 up
// pass the loop, which leaves non-ASCII letters to the UTF-8 check.
bool validCustomId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (unsigned char c : id)
        if (c <= 0x20 || c == 0x7f) return false;
    return engine::isValidUtf8(id);
}

// These strings are stored in identities.kind and searched for again at sign-in, so changing one
// would cut existing accounts off from their rows.
const char* kindName(FederationKind k) { return k == FederationKind::Google ? "google" : "apple"; }

// Length in UTF-16 units, as players count letters; -1 when the text is not valid UTF-8 (checked
// first and strictly: an overlong or surrogate form could otherwise pass as a second spelling of
// a taken name) or holds a control character.
int utf16Length(const std::string& s) {
    if (!engine::isValidUtf8(s)) return -1;
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length: 0xE2 >> 4 is 14, so three bytes. A
        // stray continuation byte such as 0x80 matches no case, gets 0 and is refused on the next
        // line.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return -1;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return -1;
        if (len == 1 && (c < 0x20 || c == 0x7f)) return -1;
        // A four-byte sequence lies above U+FFFF and takes a surrogate pair in UTF-16, so "a"
        // followed by one emoji of that size counts as 3.
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

// Folds ASCII capitals only, so "Ann" and "ANN" share the key "ann" while letters of other scripts
// must match exactly. Bytes of multi-byte sequences never fall between 'A' and 'Z', so the text
// stays valid UTF-8.
std::string nicknameKey(const std::string& s) {
    std::string k = s;
    for (auto& ch : k)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return k;
}

}  // namespace

// The resulting string carries its own salt and cost settings. Verification therefore needs
// nothing else, and hashes made under one passwordCost still verify after the setting changes.
std::string Service::hashPassword(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    bool fast = config_.passwordCost == PasswordCost::Minimum;
    if (crypto_pwhash_str(out, password.data(), password.size(),
                          fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

// Callers hold an open transaction, so retiring the old sessions and adding the new one take
// effect together. The plain token exists only in the reply; the table keeps its hash.
Reply Service::startSession(const std::string& account) {
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    char token[65];
    sodium_bin2hex(token, sizeof token, raw, sizeof raw);
    unsigned char hash[32];
    // The hash covers the 64 hex characters, not the 32 raw bytes, so a lookup by token_hash must
    // hash the token in its text form.
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token), 64, nullptr, 0);
    char hashHex[65];
    sodium_bin2hex(hashHex, sizeof hashHex, hash, sizeof hash);
    // One live session per account: older ones learn that the account signed in elsewhere.
    db_->prepare("UPDATE sessions SET state = 2 WHERE account_in_date = ?1 AND state = 0").bind(1, account).run();
    db_->prepare("INSERT INTO sessions(token_hash, account_in_date, created_ms, expires_ms) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, hashHex)
        .bind(2, account)
        .bind(3, now())
        .bind(4, now() + config_.sessionLifetimeMs)
        .run();
    return Reply::ok(json{{"accessToken", token}, {"inDate", account}});
}

Reply Service::customSignUp(const std::string& id, const std::string& password) {
    return guarded([&]() -> Reply {
        if (!validCustomId(id)) return Reply::badRequest("id must be 1 to 128 visible characters");
        if (password.empty() || password.size() > kMaxPasswordBytes)
            return Reply::badRequest("password must be 1 to 256 bytes");
        // Hashing is slow on purpose, so it finishes before the transaction opens.
        std::string hash = hashPassword(password);
        Transaction tx(*db_);
        auto exists = db_->prepare("SELECT 1 FROM identities WHERE kind = 'custom' AND subject = ?1");
        if (exists.bind(1, id).step()) return Reply::conflict("this id is already taken");
        std::string account;
        // A new stamp may collide with an existing in_date. Attempts 0 to 5 retry with a fresh
        // stamp; a seventh collision, or any other database error, is rethrown to guarded.
        for (int attempt = 0;; ++attempt) {
            account = newStamp();
            try {
                db_->prepare("INSERT INTO accounts(in_date, created_ms) VALUES (?1, ?2)")
                    .bind(1, account)
                    .bind(2, now())
                    .run();
                break;
            } catch (const SqliteError& e) {
                if (!e.isUniqueViolation() || attempt > 5) throw;
            }
        }
        db_->prepare("INSERT INTO identities(kind, subject, account_in_date, secret_hash) VALUES ('custom', ?1, ?2, ?3)")
            .bind(1, id)
            .bind(2, account)
            .bind(3, hash)
            .run();
        // Account, identity and first session share one commit, so a failure before it cannot
        // leave an id taken without a usable account.
        Reply r = startSession(account);
        tx.commit();
        r.statusCode = "201";
        return r;
    });
}

Reply Service::customSignIn(const std::string& id, const std::string& password) {
    return guarded([&]() -> Reply {
        // Unknown id and wrong password answer alike; the block shows only to the right password.
        const char* refused = "id or password is wrong";
        // An empty password needs no check of its own: sign-up refuses one, so it cannot match a
        // stored hash.
        if (!validCustomId(id) || password.size() > kMaxPasswordBytes) return Reply::unauthorized(refused);
        std::string account, hash;
        bool blocked = false;
        {
            // The read ends before the password check and the write: a connection still reading
            // could not wait for the write lock when another connection holds it.
            auto s = db_->prepare(
                "SELECT i.account_in_date, i.secret_hash, a.blocked FROM identities i "
                "JOIN accounts a ON a.in_date = i.account_in_date WHERE i.kind = 'custom' AND i.subject = ?1");
            if (!s.bind(1, id).step()) return Reply::unauthorized(refused);
            account = s.text(0), hash = s.text(1);
            blocked = s.integer(2) != 0;
        }
        if (crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) != 0)
            return Reply::unauthorized(refused);
        if (blocked) return Reply::forbidden("this account is blocked");
        Transaction tx(*db_);
        Reply r = startSession(account);
        tx.commit();
        return r;
    });
}

// Returns the refusal to send, or nothing on success. Only success fills subject and email, so
// callers must test the result before using them.
std::optional<Reply> Service::verifyFederation(const std::string& token, FederationKind kind,
                                               const std::string& text, std::string& subject, std::string& email) {
    const char* expectedText = kind == FederationKind::Google ? "gpgs" : "siwa";
    if (text != expectedText) return Reply::badRequest("federation text does not match the federation kind");
    if (!config_.identityKey) return Reply::unauthorized("federated sign-in is not configured");
    std::string why;
    auto claims = signin::verifyIdentityToken(token, *config_.identityKey,
                                              kind == FederationKind::Google ? signin::kGoogleIssuer
                                                                             : signin::kAppleIssuer,
                                              config_.appId, now(), why);
    if (!claims) return Reply::unauthorized(why);
    subject = claims->subject;
    email = claims->email;
    return std::nullopt;
}

// Serves as both sign-up and sign-in: an unknown subject gets a new account and status 201, a
// known one just a new session. The token is verified before the transaction opens.
Reply Service::federatedSignIn(const std::string& token, FederationKind kind, const std::string& text) {
    return guarded([&]() -> Reply {
        std::string subject, email;
        if (auto refused = verifyFederation(token, kind, text, subject, email)) return *refused;
        Transaction tx(*db_);
        auto s = db_->prepare(
            "SELECT i.account_in_date, a.blocked FROM identities i JOIN accounts a ON a.in_date = i.account_in_date "
            "WHERE i.kind = ?1 AND i.subject = ?2");
        std::string account;
        bool created = false;
        if (s.bind(1, kindName(kind)).bind(2, subject).step()) {
            if (s.integer(1) != 0) return Reply::forbidden("this account is blocked");
            account = s.text(0);
        } else {
            account = newStamp();
            db_->prepare("INSERT INTO accounts(in_date, created_ms) VALUES (?1, ?2)").bind(1, account).bind(2, now()).run();
            // The email is written only when the identity is created; later sign-ins here leave
            // the stored one as it is.
            db_->prepare("INSERT INTO identities(kind, subject, account_in_date, email) VALUES (?1, ?2, ?3, ?4)")
                .bind(1, kindName(kind))
                .bind(2, subject)
                .bind(3, account)
                .bind(4, email)
                .run();
            created = true;
        }
        Reply r = startSession(account);
        tx.commit();
        if (created) r.statusCode = "201";
        return r;
    });
}

// Adds a second identity to the caller's account and leaves the custom one in place, so the id and
// password keep working. No session is started, so the caller's token stays the live one.
Reply Service::changeCustomToFederation(const std::string& session, const std::string& token, FederationKind kind,
                                        const std::string& text) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        std::string subject, email;
        if (auto refused = verifyFederation(token, kind, text, subject, email)) return *refused;
        Transaction tx(*db_);
        auto kinds = db_->prepare("SELECT kind FROM identities WHERE account_in_date = ?1");
        kinds.bind(1, c.account);
        // Each identity row sets one flag, custom for "custom" and federated for any other kind.
        // An account holding "custom" and "google" sets both and is refused.
        bool custom = false, federated = false;
        while (kinds.step()) (kinds.text(0) == "custom" ? custom : federated) = true;
        if (!custom || federated) return Reply::badRequest("only a guest account that is not linked yet can be linked");
        // The caller has no federated identity at this point, so a match here must belong to
        // another account.
        auto taken = db_->prepare("SELECT 1 FROM identities WHERE kind = ?1 AND subject = ?2");
        if (taken.bind(1, kindName(kind)).bind(2, subject).step())
            return Reply::conflict("this sign-in already belongs to another account");
        db_->prepare("INSERT INTO identities(kind, subject, account_in_date, email) VALUES (?1, ?2, ?3, ?4)")
            .bind(1, kindName(kind))
            .bind(2, subject)
            .bind(3, c.account)
            .bind(4, email)
            .run();
        tx.commit();
        return Reply::ok();
    });
}

Reply Service::userInfo(const std::string& session) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        auto s = db_->prepare("SELECT nickname FROM accounts WHERE in_date = ?1");
        if (!s.bind(1, c.account).step()) return Reply::notFound("account not found");
        json row{{"inDate", c.account}, {"nickname", s.isNull(0) ? json(nullptr) : json(s.text(0))}};
        auto ids = db_->prepare("SELECT kind, email FROM identities WHERE account_in_date = ?1 AND kind != 'custom'");
        ids.bind(1, c.account);
        // Set to null first so that the key is present for guests too; emailForFindPassword
        // appears only for linked accounts.
        row["federationType"] = nullptr;
        // One step is enough, because linking refuses an account that already has a federated
        // identity.
        if (ids.step()) {
            row["federationType"] = ids.text(0);
            row["emailForFindPassword"] = ids.text(1);
        }
        return Reply::ok(json{{"row", row}});
    });
}

Reply Service::setNickname(const Caller& c, const std::string& nickname) {
    if (!engine::isValidUtf8(nickname)) return Reply::badRequest("nickname is not valid UTF-8 text");
    // With invalid UTF-8 already refused, -1 now means a control character, and it fails the lower
    // bound below. An empty name gives 0 and fails there too, before front() and back() could
    // touch an empty string.
    int len = utf16Length(nickname);
    // The game's own rule for names a player types: 2 to 12 text units.
    if (len < 2 || len > 12 || nickname.front() == ' ' || nickname.back() == ' ')
        return Reply::badRequest("nickname must be 2 to 12 letters without surrounding spaces");
    // Uniqueness is left to the database, with no lookup beforehand. Changing one's own "Ann" to
    // "ANN" rewrites the same row with the same key, so it does not clash with itself.
    try {
        db_->prepare("UPDATE accounts SET nickname = ?1, nickname_key = ?2 WHERE in_date = ?3")
            .bind(1, nickname)
            .bind(2, nicknameKey(nickname))
            .bind(3, c.account)
            .run();
    } catch (const SqliteError& e) {
        if (e.isUniqueViolation()) return Reply::conflict("this nickname is taken");
        // Other database errors go on to guarded, which tells a busy database from an internal
        // fault.
        throw;
    }
    return Reply::ok();
}

Reply Service::createNickname(const std::string& session, const std::string& nickname) {
    return withCaller(session, [&](const Caller& c) { return setNickname(c, nickname); });
}

// Shares setNickname with createNickname, so either call replaces whatever nickname the account
// has.
Reply Service::updateNickname(const std::string& session, const std::string& nickname) {
    return withCaller(session, [&](const Caller& c) { return setNickname(c, nickname); });
}

// State 1 marks a session ended by its player, state 2 one displaced by a newer sign-in. Only live
// rows, state 0, are changed, so displaced sessions keep their 2.
Reply Service::logout(const std::string& session) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        db_->prepare("UPDATE sessions SET state = 1 WHERE account_in_date = ?1 AND state = 0").bind(1, c.account).run();
        return Reply::ok();
    });
}

// The body is empty because the answer comes from withCaller: a session that authorize refuses
// never gets this far.
Reply Service::checkSession(const std::string& session) {
    return withCaller(session, [&](const Caller&) { return Reply::ok(); });
}

}  // namespace platform::server
