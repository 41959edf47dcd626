#pragma once
// The game's side of the server service. Blocking calls return their reply. Queued calls are
// applied at once, in the order they are made; their replies wait until poll() hands them to
// their callbacks, in the same order, never inside the request.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/server/Service.h"

namespace platform::server {

class Client {
public:
    using Callback = std::function<void(const Reply&)>;

    explicit Client(std::shared_ptr<Service> service);

    Reply initialize();
    bool isInitialized() const { return initialized_; }
    void poll();
    // Queues `call` (any blocking call of this client); `done` receives its reply in a later poll().
    void async(const std::function<Reply(Client&)>& call, Callback done);
    size_t pendingReplies() const { return pending_.size(); }

    // Raised by a reply that says the account signed in on another device; checked (at most once a
    // second) by pollErrorHandler(), which then runs the handler once.
    void setSignedInElsewhereHandler(std::function<void()> handler) { elsewhereHandler_ = std::move(handler); }
    void pollErrorHandler();

    const std::string& userInDate() const { return account_; }
    const std::string& nickname() const { return nickname_; }
    bool isSignedIn() const { return !session_.empty(); }

    // Accounts
    Reply customSignUp(const std::string& id, const std::string& password);
    Reply customSignIn(const std::string& id, const std::string& password);
    Reply federatedSignIn(const std::string& identityToken, FederationKind kind, const std::string& federationText);
    Reply changeCustomToFederation(const std::string& identityToken, FederationKind kind,
                                   const std::string& federationText);
    Reply userInfo();
    Reply createNickname(const std::string& nickname);
    Reply updateNickname(const std::string& nickname);
    Reply logout();
    Reply isAccessTokenAlive();

    // Rows
    Reply getMyRows(const std::string& table, int limit = 10, const std::string& pageKey = "");
    Reply getRows(const std::string& table, const Where& where, int limit = 10, const std::string& pageKey = "");
    Reply getRow(const std::string& table, const std::string& inDate, const std::string& ownerInDate = "");
    Reply insert(const std::string& table, const nlohmann::json& columns);
    Reply update(const std::string& table, const std::string& inDate, const nlohmann::json& columns);
    Reply updateWhere(const std::string& table, const Where& where, const nlohmann::json& columns);
    Reply updateMyRows(const std::string& table, const nlohmann::json& columns);  // where owner_inDate is mine
    Reply updateWithCalculation(const std::string& table, const std::string& inDate,
                                const std::vector<Calculation>& calculations);
    Reply transaction(const std::vector<RowUpdate>& updates);
    // The service's guarded operations on shared rows (see Service).
    Reply competitionTakeover(const std::string& stageTable, int battle, int64_t score);
    Reply worldBossDamage(const std::string& bossTable, const std::string& inDate, int64_t damage);

    // Leaderboard
    Reply updateUserScore(const std::string& boardId, const std::string& table, const std::string& rowInDate,
                          const nlohmann::json& columns);
    Reply myRank(const std::string& boardId);
    Reply topRanks(const std::string& boardId, int limit = 100);
    Reply rewardRanges(const std::string& boardId);

    // Mail
    Reply postList(int kind, int limit);
    Reply receivePost(int kind, const std::string& postInDate);
    Reply receiveAllPosts(int kind);

    Reply insertLog(const std::string& type, const nlohmann::json& params);
    Reply utcTime();
    Reply latestVersion();

private:
    template <class F>
    Reply call(F&& f);
    Reply afterSignIn(Reply r);

    struct Pending {
        Reply reply;
        Callback done;
    };

    std::shared_ptr<Service> service_;
    bool initialized_ = false;
    std::string session_, account_, nickname_;
    std::deque<Pending> pending_;
    bool signedInElsewhere_ = false;
    int64_t lastSessionCheckMs_ = 0;
    std::function<void()> elsewhereHandler_;
};

}  // namespace platform::server
