/*
 * Passes the game's requests on to a shared `Service` and keeps the state of the signed-in player:
 * session token, account and nickname. Each request goes through `call`, which turns a missing
 * service or an exception into a failed `Reply` and notes when the session was taken over by
 * another sign-in. `initialize` has to succeed first, and a sign-in supplies the token that the
 * session-bound requests send. Two functions are meant to be called repeatedly: `poll` hands out
 * replies queued by `async`, and `pollErrorHandler` reports a takeover.
 */
#include "platform/server/Client.h"

#include <chrono>
#include <cstdio>

namespace platform::server {

using nlohmann::json;

Client::Client(std::shared_ptr<Service> service) : service_(std::move(service)) {}

// Runs `f` on the service without letting an exception reach the game. A duplicated login is only
// flagged here; the handler runs later from `pollErrorHandler`, so it never fires in the middle of
// a request.
template <class F>
Reply Client::call(F&& f) {
    if (!initialized_ || !service_) return Reply::unavailable("server client is not initialised");
    try {
        Reply r = f(*service_);
        if (r.errorCode == "DuplicatedLoginException") signedInElsewhere_ = true;
        return r;
    } catch (const std::exception& e) {
        // The exception's text goes to stderr only; the caller gets the general internal error.
        std::fprintf(stderr, "[server client] %s\n", e.what());
        return Reply::internalError();
    } catch (...) {
        return Reply::internalError();
    }
}

Reply Client::initialize() {
    if (!service_) return Reply::unavailable("server service could not be started");
    // Set before the probe because `call` refuses everything while it is false; the probe's result
    // then decides whether it stays set. After a failure, requests are refused until another
    // `initialize` succeeds.
    initialized_ = true;
    Reply r = call([](Service& s) { return s.serverTime(); });
    initialized_ = r.success;
    return r.success ? Reply::ok() : r;
}

// `fn` runs at once, on the calling thread, and blocks until it has its reply. Only `done` is put
// off, until the next `poll`.
void Client::async(const std::function<Reply(Client&)>& fn, Callback done) {
    Reply r;
    try {
        r = fn(*this);
    } catch (...) {
        r = Reply::internalError();
    }
    pending_.push_back({std::move(r), std::move(done)});
}

void Client::poll() {
    // Only the replies waiting now: a callback that queues a new call gets its reply next poll.
    size_t n = pending_.size();
    // The empty check matters when a callback calls `poll` itself: with three replies waiting, the
    // first callback's inner `poll` takes the other two, and this loop stops at i = 1 instead of
    // reading an empty queue.
    for (size_t i = 0; i < n && !pending_.empty(); ++i) {
        // Taken off the queue before its callback runs, so a callback may queue more calls or poll
        // again without meeting this entry twice.
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        if (!p.done) continue;
        try {
            p.done(p.reply);
        } catch (const std::exception& e) {
            // A failing handler loses only its own reply; the ones behind it are still delivered.
            std::fprintf(stderr, "[server client] reply handler failed: %s\n", e.what());
        }
    }
}

void Client::pollErrorHandler() {
    if (!signedInElsewhere_ && initialized_ && !session_.empty()) {
        using namespace std::chrono;
        int64_t nowMs = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
        // At most one check a second: after one at 5000 ms, a call at 5999 does nothing and one at
        // 6000 checks again.
        if (nowMs - lastSessionCheckMs_ >= 1000) {
            // Stamped before the request, so a check that fails also waits its full second.
            lastSessionCheckMs_ = nowMs;
            // The reply is dropped on purpose; what counts is the flag `call` sets on a duplicated
            // login.
            call([&](Service& s) { return s.checkSession(session_); });
        }
    }
    if (signedInElsewhere_) {
        // Flag and token are cleared before the handler runs, so it is told once per takeover and
        // a sign-in made inside it is not wiped afterwards.
        signedInElsewhere_ = false;
        session_.clear();
        if (elsewhereHandler_) elsewhereHandler_();
    }
}

// Shared end of the sign-in requests. A failed reply passes through and leaves the current session
// as it was.
Reply Client::afterSignIn(Reply r) {
    if (r.success) {
        session_ = r.json.value("accessToken", "");
        account_ = r.json.value("inDate", "");
        r.json.erase("accessToken");  // the token stays inside the client
        // Emptied first, so a failed lookup or an account without a nickname does not keep the
        // previous player's. `userInfo` sends `session_`, which must be set by now; its failure
        // does not fail the sign-in.
        nickname_.clear();
        Reply info = userInfo();
        if (info.success && info.json["row"]["nickname"].is_string())
            nickname_ = info.json["row"]["nickname"].get<std::string>();
    }
    return r;
}

Reply Client::customSignUp(const std::string& id, const std::string& pw) {
    return afterSignIn(call([&](Service& s) { return s.customSignUp(id, pw); }));
}
Reply Client::customSignIn(const std::string& id, const std::string& pw) {
    return afterSignIn(call([&](Service& s) { return s.customSignIn(id, pw); }));
}
Reply Client::federatedSignIn(const std::string& token, FederationKind kind, const std::string& text) {
    return afterSignIn(call([&](Service& s) { return s.federatedSignIn(token, kind, text); }));
}
// Skips `afterSignIn`: the token and account held here stay the same.
Reply Client::changeCustomToFederation(const std::string& token, FederationKind kind, const std::string& text) {
    return call([&](Service& s) { return s.changeCustomToFederation(session_, token, kind, text); });
}
Reply Client::userInfo() {
    return call([&](Service& s) { return s.userInfo(session_); });
}
Reply Client::createNickname(const std::string& name) {
    Reply r = call([&](Service& s) { return s.createNickname(session_, name); });
    // The local copy follows only a name the service accepted.
    if (r.success) nickname_ = name;
    return r;
}
Reply Client::updateNickname(const std::string& name) {
    Reply r = call([&](Service& s) { return s.updateNickname(session_, name); });
    if (r.success) nickname_ = name;
    return r;
}
Reply Client::logout() {
    Reply r = call([&](Service& s) { return s.logout(session_); });
    // Cleared after the request, which still needs the token, and whatever the reply, so a failed
    // logout also ends the session on this side.
    session_.clear();
    account_.clear();
    nickname_.clear();
    return r;
}
Reply Client::isAccessTokenAlive() {
    return call([&](Service& s) { return s.checkSession(session_); });
}

Reply Client::getMyRows(const std::string& table, int limit, const std::string& pageKey) {
    return call([&](Service& s) { return s.getMyRows(session_, table, limit, pageKey); });
}
Reply Client::getRows(const std::string& table, const Where& where, int limit, const std::string& pageKey) {
    return call([&](Service& s) { return s.getRows(session_, table, where, limit, pageKey); });
}
Reply Client::getRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate) {
    return call([&](Service& s) { return s.getRow(session_, table, inDate, ownerInDate); });
}
Reply Client::insert(const std::string& table, const json& columns) {
    return call([&](Service& s) { return s.insertRow(session_, table, columns); });
}
Reply Client::update(const std::string& table, const std::string& inDate, const json& columns) {
    return call([&](Service& s) { return s.updateRow(session_, table, inDate, columns); });
}
Reply Client::updateWhere(const std::string& table, const Where& where, const json& columns) {
    return call([&](Service& s) { return s.updateRowsWhere(session_, table, where, columns); });
}
// Selects rows by the account id remembered at sign-in.
Reply Client::updateMyRows(const std::string& table, const json& columns) {
    return updateWhere(table, {{"owner_inDate", CompareOp::Eq, account_}}, columns);
}
Reply Client::updateWithCalculation(const std::string& table, const std::string& inDate,
                                    const std::vector<Calculation>& calculations) {
    return call([&](Service& s) { return s.updateWithCalculation(session_, table, inDate, calculations); });
}
Reply Client::transaction(const std::vector<RowUpdate>& updates) {
    return call([&](Service& s) { return s.transactionWrite(session_, updates); });
}

Reply Client::competitionTakeover(const std::string& stageTable, int battle, int64_t score) {
    return call([&](Service& s) { return s.competitionTakeover(session_, stageTable, battle, score); });
}

// Sends the amount of damage, not a new "HP": `AccessRules` makes that column server-only, even
// for the row's owner.
Reply Client::worldBossDamage(const std::string& bossTable, const std::string& inDate, int64_t damage) {
    return call([&](Service& s) { return s.worldBossDamage(session_, bossTable, inDate, damage); });
}

Reply Client::updateUserScore(const std::string& boardId, const std::string& table, const std::string& rowInDate,
                              const json& columns) {
    return call([&](Service& s) { return s.updateUserScore(session_, boardId, table, rowInDate, columns); });
}
Reply Client::myRank(const std::string& boardId) {
    return call([&](Service& s) { return s.myRank(session_, boardId); });
}
Reply Client::topRanks(const std::string& boardId, int limit) {
    return call([&](Service& s) { return s.topRanks(session_, boardId, limit); });
}
Reply Client::rewardRanges(const std::string& boardId) {
    return call([&](Service& s) { return s.rewardRanges(session_, boardId); });
}

Reply Client::postList(int kind, int limit) {
    return call([&](Service& s) { return s.postList(session_, kind, limit); });
}
Reply Client::receivePost(int kind, const std::string& postInDate) {
    return call([&](Service& s) { return s.receivePost(session_, kind, postInDate); });
}
Reply Client::receiveAllPosts(int kind) {
    return call([&](Service& s) { return s.receiveAllPosts(session_, kind); });
}

Reply Client::insertLog(const std::string& type, const json& params) {
    return call([&](Service& s) { return s.insertLog(session_, type, params); });
}
// Sends no session, so it works before sign-in once the client is initialised.
Reply Client::utcTime() {
    return call([](Service& s) { return s.serverTime(); });
}
Reply Client::latestVersion() {
    return call([](Service& s) { return s.latestVersion(); });
}

}  // namespace platform::server
