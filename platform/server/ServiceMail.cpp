/*
 * Delivers posts through two tables: mail holds one row per post, for one account or for all, and
 * mail_receipts marks who has taken which. A post is open to a caller until it expires or has
 * their receipt, so taking one adds a receipt and leaves the post itself in place. Posts come from
 * adminPostMail or from settleBoards, which postList and receiveAllPosts run first. Two more admin
 * calls store the latest version and block accounts.
 */
#include "engine/core/JsonChecks.h"
#include "platform/server/ServiceDetail.h"

namespace platform::server {

using nlohmann::json;

namespace {
bool validKind(int kind) { return kind >= 0 && kind <= 9; }

// Reads columns by place, so it depends on the SELECT list of kOpenPosts: 4 is the items and 5 the
// expiry. Items that are not a list are shown as an empty one.
json postJson(Statement& s) {
    json items = parseStored(s.text(4), "items of post " + s.text(0));
    return json{{"inDate", s.text(0)},
                {"title", s.text(1)},
                {"content", s.text(2)},
                {"sentDate", formatUtc(s.integer(3))},
                {"items", items.is_array() ? items : json::array()},
                {"expirationDate", formatUtc(s.integer(5))}};
}

// Posts of a kind that the caller may still receive, newest first.
constexpr const char* kOpenPosts =
    "SELECT m.in_date, m.title, m.content, m.created_ms, m.items, m.expires_ms FROM mail m "
    "WHERE m.kind = ?1 AND (m.target_owner IS NULL OR m.target_owner = ?2) AND m.expires_ms > ?3 "
    "AND NOT EXISTS (SELECT 1 FROM mail_receipts r WHERE r.mail_in_date = m.in_date AND r.owner = ?2) ";
}  // namespace

Reply Service::postList(const std::string& session, int kind, int limit) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (!validKind(kind)) return Reply::badRequest("unknown post kind");
        // Pays weeks that have ended, so their ranking posts are already in this list.
        settleBoards();
        int n = limit < 1 ? 10 : limit > 100 ? 100 : limit;
        // kOpenPosts uses ?1 to ?3 and ends in a space, so what is appended starts at ?4.
        auto s = db_->prepare(std::string(kOpenPosts) + "ORDER BY m.created_ms DESC, m.in_date DESC LIMIT ?4");
        s.bind(1, kind).bind(2, c.account).bind(3, now()).bind(4, static_cast<int64_t>(n));
        json list = json::array();
        while (s.step()) list.push_back(postJson(s));
        return Reply::ok(json{{"postList", list}});
    });
}

Reply Service::receivePost(const std::string& session, int kind, const std::string& postInDate) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (!validKind(kind)) return Reply::badRequest("unknown post kind");
        // The open test and the receipt share one transaction, so of two calls for one post the
        // second finds the receipt and gets nothing. Expired, already taken and other players'
        // posts get the same answer.
        Transaction tx(*db_);
        auto s = db_->prepare(std::string(kOpenPosts) + "AND m.in_date = ?4");
        s.bind(1, kind).bind(2, c.account).bind(3, now()).bind(4, postInDate);
        if (!s.step()) return Reply::notFound("no post to receive");
        json post = postJson(s);
        db_->prepare("INSERT INTO mail_receipts(mail_in_date, owner, received_ms) VALUES (?1, ?2, ?3)")
            .bind(1, postInDate)
            .bind(2, c.account)
            .bind(3, now())
            .run();
        tx.commit();
        return Reply::ok(json{{"postItems", post["items"]}});
    });
}

Reply Service::receiveAllPosts(const std::string& session, int kind) {
    return withCaller(session, [&](const Caller& c) -> Reply {
        if (!validKind(kind)) return Reply::badRequest("unknown post kind");
        settleBoards();
        Transaction tx(*db_);
        auto s = db_->prepare(std::string(kOpenPosts) + "ORDER BY m.created_ms DESC, m.in_date DESC");
        s.bind(1, kind).bind(2, c.account).bind(3, now());
        // One entry per post, each a list: posts holding one and two items give [[a], [b, c]],
        // while receivePost returns the flat list of its one post.
        json all = json::array();
        // The ids are gathered first and the receipts added after the loop, because the query
        // tests mail_receipts and that table must not change while the query is being stepped.
        std::vector<std::string> ids;
        while (s.step()) {
            json post = postJson(s);
            ids.push_back(post["inDate"].get<std::string>());
            all.push_back(post["items"]);
        }
        if (ids.empty()) return Reply::notFound("no post to receive");
        for (const auto& id : ids)
            db_->prepare("INSERT INTO mail_receipts(mail_in_date, owner, received_ms) VALUES (?1, ?2, ?3)")
                .bind(1, id)
                .bind(2, c.account)
                .bind(3, now())
                .run();
        tx.commit();
        return Reply::ok(json{{"postItems", all}});
    });
}

Reply Service::adminPostMail(int kind, const std::string& title, const std::string& content, const json& items,
                             const std::string& targetOwner, int64_t lifetimeMs) {
    return guarded([&]() -> Reply {
        if (!validKind(kind)) return Reply::badRequest("unknown post kind");
        if (title.empty() || title.size() > 256 || content.size() > 4096)
            return Reply::badRequest("a post needs a title of up to 256 bytes and content of up to 4096");
        // nlohmann's dump throws on text that is not UTF-8, so such a post would break the replies
        // that list it.
        if (!engine::isValidUtf8(title) || !engine::isValidUtf8(content))
            return Reply::badRequest("title and content must be valid UTF-8");
        if (!items.is_array()) return Reply::badRequest("items must be a list");
        if (auto problem = valueProblem(items, "items")) return Reply::badRequest(*problem);
        for (const auto& it : items)
            if (!it.is_object() || !it.contains("itemCount") || !it["itemCount"].is_number_integer() ||
                !it.contains("item"))
                return Reply::badRequest("every item needs \"item\" and a whole \"itemCount\"");
        // The LL makes the product 64-bit: 3,153,600,000,000 does not fit a 32-bit int. The cap
        // also keeps now() + lifetimeMs from overflowing.
        constexpr int64_t kMaxLifetimeMs = 100LL * 365 * 24 * 3600 * 1000;
        if (lifetimeMs <= 0 || lifetimeMs > kMaxLifetimeMs)
            return Reply::badRequest("a post needs a lifetime of more than 0 and at most 100 years");
        if (!targetOwner.empty()) {
            auto a = db_->prepare("SELECT 1 FROM accounts WHERE in_date = ?1");
            if (!a.bind(1, targetOwner).step()) return Reply::notFound("account not found");
        }
        std::string stamp = newStamp();
        auto ins = db_->prepare(
            "INSERT INTO mail(in_date, kind, target_owner, title, content, items, created_ms, expires_ms) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        ins.bind(1, stamp).bind(2, kind);
        // NULL marks a post for all accounts, including those made later while it lasts;
        // kOpenPosts tests IS NULL, which an empty text would fail.
        if (targetOwner.empty()) ins.bindNull(3);
        else ins.bind(3, targetOwner);
        ins.bind(4, title).bind(5, content).bind(6, items.dump()).bind(7, now()).bind(8, now() + lifetimeMs).run();
        return Reply::ok(json{{"inDate", stamp}}, "201");
    });
}

Reply Service::adminSetLatestVersion(const std::string& version, const std::string& type) {
    return guarded([&]() -> Reply {
        int parts = 0;
        size_t start = 0;
        // For 1.2.3 start moves through 0, 2 and 4, and the last part ends the loop with parts at
        // 3. After a trailing dot start equals the length, which substr allows, and the empty part
        // is refused, as it is in 1..3.
        for (;;) {
            size_t dot = version.find('.', start);
            std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos)
                return Reply::badRequest("version must be numbers separated by dots, like 1.2.3");
            ++parts;
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        if (parts != 3) return Reply::badRequest("version must have three parts, like 1.2.3");
        if (type != "1" && type != "2") return Reply::badRequest("type is 1 (optional update) or 2 (forced)");
        // Both rows change together, so a reader never pairs a new version with the old type.
        Transaction tx(*db_);
        db_->prepare("INSERT OR REPLACE INTO meta(key, value) VALUES ('latest_version', ?1)").bind(1, version).run();
        db_->prepare("INSERT OR REPLACE INTO meta(key, value) VALUES ('latest_version_type', ?1)").bind(1, type).run();
        tx.commit();
        return Reply::ok();
    });
}

Reply Service::adminSetBlocked(const std::string& accountInDate, bool blocked) {
    return guarded([&]() -> Reply {
        db_->prepare("UPDATE accounts SET blocked = ?1 WHERE in_date = ?2")
            .bind(1, static_cast<int64_t>(blocked ? 1 : 0))
            .bind(2, accountInDate)
            .run();
        // SQLite counts a matched row even if the flag already had this value, so 0 means that the
        // account does not exist, and blocking twice still succeeds.
        if (db_->changes() == 0) return Reply::notFound("account not found");
        return Reply::ok();
    });
}

}  // namespace platform::server
