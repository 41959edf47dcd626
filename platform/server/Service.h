#pragma once
// The game-server service: accounts and sessions, tables of rows under access rules, a weekly
// leaderboard, mail, game logs, the server clock and the latest app version, over one embedded
// SQLite database. Every call answers a Reply; nothing throws out.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/server/AccessRules.h"
#include "platform/server/Clock.h"
#include "platform/server/Reply.h"
#include "platform/server/Sqlite.h"
#include "platform/signin/IdentityToken.h"

namespace platform::server {

enum class FederationKind { Google, Apple };
enum class PasswordCost { Interactive, Minimum };  // Minimum keeps tests fast; still a salted Argon2id hash

// A shared row every database starts with (for example the nickname counter), under a fixed stamp
// that the game knows from its settings. It is made once, when missing; an existing row is left
// exactly as it is.
struct SeedRow {
    std::string table;
    std::string inDate;
    std::string owner;
    nlohmann::json columns;
};

// The 15 stages of both competition tables ("FightStage", "FightStage_World"): "Battle" 1..15,
// no holder, "TopScore" 0, "Check" false, under the stamps "FightStage-01" ... "FightStage-15".
std::vector<SeedRow> competitionStageSeeds();

// A reward range a leaderboard starts with (the game's settings).
struct RewardRangeSeed {
    int startRank = 1, endRank = 1;
    std::string item;
    int64_t count = 0;
};

struct ServiceConfig {
    std::string databasePath = ":memory:";
    Clock clock = systemClock();
    std::optional<signin::IdentityKey> identityKey;  // verifies federated identity tokens
    std::string appId = "castle-defence";            // audience identity tokens must name
    PasswordCost passwordCost = PasswordCost::Interactive;
    int64_t sessionLifetimeMs = 30LL * 24 * 3600 * 1000;
    int leaderboardUtcOffsetMinutes = 0;  // the weekly board resets Monday 04:00 at this offset
    AccessRules rules = AccessRules::game();
    std::vector<SeedRow> seedRows;
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
struct Condition {
    std::string column;  // a column name, or "inDate" / "owner_inDate"
    CompareOp op = CompareOp::Eq;
    nlohmann::json value;  // number, text or bool
};
using Where = std::vector<Condition>;

enum class CalcOp { Add, Subtract };
struct Calculation {
    std::string column;
    CalcOp op = CalcOp::Add;
    int64_t amount = 0;
};

struct RowUpdate {
    std::string table;
    std::string inDate;
    nlohmann::json columns;
};

class Service {
public:
    static constexpr const char* kSystemOwner = "system";

    // nullptr (and *error) when the database cannot be opened or prepared.
    static std::shared_ptr<Service> open(ServiceConfig config, std::string* error = nullptr);
    explicit Service(ServiceConfig config);  // throws; prefer open()

    // Test switch: the next n calls fail with "503" before touching anything.
    void failNextCalls(int n);
    // The same after `pass` more calls have gone through (to fail one step of a sequence).
    void failCallsAfter(int pass, int n);

    // Accounts. Sign-in replies carry "accessToken" and "inDate".
    Reply customSignUp(const std::string& id, const std::string& password);
    Reply customSignIn(const std::string& id, const std::string& password);
    Reply federatedSignIn(const std::string& identityToken, FederationKind kind, const std::string& federationText);
    Reply changeCustomToFederation(const std::string& session, const std::string& identityToken,
                                   FederationKind kind, const std::string& federationText);
    Reply userInfo(const std::string& session);
    Reply createNickname(const std::string& session, const std::string& nickname);
    Reply updateNickname(const std::string& session, const std::string& nickname);
    Reply logout(const std::string& session);
    Reply checkSession(const std::string& session);

    // Rows. Reads answer "rows" in the typed rendering and, for lists, "firstKey" (empty at the end).
    Reply getMyRows(const std::string& session, const std::string& table, int limit, const std::string& pageKey);
    Reply getRows(const std::string& session, const std::string& table, const Where& where, int limit,
                  const std::string& pageKey);
    Reply getRow(const std::string& session, const std::string& table, const std::string& inDate,
                 const std::string& ownerInDate);
    Reply insertRow(const std::string& session, const std::string& table, const nlohmann::json& columns);
    Reply updateRow(const std::string& session, const std::string& table, const std::string& inDate,
                    const nlohmann::json& columns);
    Reply updateRowsWhere(const std::string& session, const std::string& table, const Where& where,
                          const nlohmann::json& columns);
    Reply updateWithCalculation(const std::string& session, const std::string& table, const std::string& inDate,
                                const std::vector<Calculation>& calculations);
    Reply transactionWrite(const std::string& session, const std::vector<RowUpdate>& updates);

    // Competition stage `battle` (1..15) of `stageTable` ("FightStage" or "FightStage_World"),
    // taken with `score` in one transaction: refused with "409" and nothing written unless the
    // stored "TopScore" is lower (a tie keeps the holder). On success the stage names the caller
    // (nickname and account from its sign-in), the previous holder's "TimeRewards" row (when it
    // has one) gets "LoseTime"+n = now, and the caller's gets "Score"+n, "LoseTime"+n = "" and,
    // unless it already held the stage, "WinTime"+n = now. "404" when the stage or the caller's
    // "TimeRewards" row is missing. Answers "utcTime" (the time written) and "previousHolder".
    Reply competitionTakeover(const std::string& session, const std::string& stageTable, int battle, int64_t score);
    // One fight's `damage` on world-boss row `inDate` of `bossTable` ("WorldBoss" or
    // "WorldBoss_World"), in one transaction: "HP" minus the damage, never below 0; "ConnectUser"
    // minus 1; the caller's participant record "UDam"+n gets one more try, the damage on its total
    // and the larger best, or, on a first fight, the next number ("AllUser" plus 1) and a new
    // record; "FindUserName" follows the finder's current nickname. Negative damage: "400".
    // Answers the row as stored ("row", typed), "number" and "firstFight".
    Reply worldBossDamage(const std::string& session, const std::string& bossTable, const std::string& inDate,
                          int64_t damage);

    // Weekly leaderboard.
    Reply updateUserScore(const std::string& session, const std::string& boardId, const std::string& table,
                          const std::string& rowInDate, const nlohmann::json& columns);
    Reply myRank(const std::string& session, const std::string& boardId);
    Reply topRanks(const std::string& session, const std::string& boardId, int limit);
    Reply rewardRanges(const std::string& session, const std::string& boardId);
    // Test switch: while held, score submissions answer "428" (the board is being tallied).
    void holdLeaderboardTally(bool held);

    // Mail: kind 0 admin posts, 2 ranking rewards.
    Reply postList(const std::string& session, int kind, int limit);
    Reply receivePost(const std::string& session, int kind, const std::string& postInDate);
    Reply receiveAllPosts(const std::string& session, int kind);

    Reply insertLog(const std::string& session, const std::string& type, const nlohmann::json& params);
    Reply serverTime();     // "utcTime"
    Reply latestVersion();  // "version", "type"

    // Operator calls, used by the admin tool (no player session).
    Reply adminPostMail(int kind, const std::string& title, const std::string& content, const nlohmann::json& items,
                        const std::string& targetOwner, int64_t lifetimeMs);
    Reply adminSetLatestVersion(const std::string& version, const std::string& type);
    Reply adminSetBlocked(const std::string& accountInDate, bool blocked);
    Reply adminInsertRow(const std::string& table, const nlohmann::json& columns);
    Reply adminCreateBoard(const std::string& boardId, const std::string& table, const std::string& scoreColumn,
                           const std::vector<std::string>& extraColumns);
    Reply adminAddRewardRange(const std::string& boardId, int startRank, int endRank, const std::string& item,
                              int64_t count);
    Reply adminListTables();
    // The rows of one table, newest first, each flat with its "inDate" and "owner_inDate".
    Reply adminListRows(const std::string& table, int limit);
    Reply adminSettleBoards();
    // Gives a leaderboard these reward ranges when it has none yet; ranges it holds already (an
    // earlier start's or an operator's) are kept as they are.
    Reply adminSeedRewardRanges(const std::string& boardId, const std::vector<RewardRangeSeed>& ranges);

private:
    struct Caller {
        std::string account;
    };
    struct StoredRow {
        std::string inDate, owner;
        nlohmann::json value;
        int64_t createdMs = 0;
    };

    template <class F>
    Reply guarded(F&& body);
    template <class F>
    Reply withCaller(const std::string& session, F&& body);
    std::optional<Reply> authorize(const std::string& session, Caller& caller);

    void createSchema();
    std::string newStamp();
    int64_t now() const { return config_.clock(); }

    Reply startSession(const std::string& account);
    Reply setNickname(const Caller& c, const std::string& nickname);
    std::string hashPassword(const std::string& password);
    std::optional<Reply> verifyFederation(const std::string& token, FederationKind kind, const std::string& text,
                                          std::string& subject, std::string& email);

    std::optional<StoredRow> loadRow(const std::string& table, const std::string& inDate);
    void storeRow(const std::string& table, const StoredRow& row);
    nlohmann::json renderRow(const StoredRow& row) const;
    Reply listRows(const Caller& c, const std::string& table, const Where& where, bool ownOnly, int limit,
                   const std::string& pageKey);
    Reply insertOwned(const std::string& owner, const std::string& table, const nlohmann::json& columns);
    Reply applyUpdate(const Caller& c, const std::string& table, const std::string& inDate,
                      const nlohmann::json& columns, nlohmann::json* rendered = nullptr);
    Reply applyCalculation(const Caller& c, const std::string& table, const std::string& inDate,
                           const std::vector<Calculation>& calculations);
    // World-boss rows (ServiceWorldBoss.cpp): a refusal, or nothing when the change may go ahead.
    // The insert check also puts the finder's name from its sign-in into `columns`.
    std::optional<Reply> worldBossInsertRefusal(const Caller& c, nlohmann::json& columns);
    std::optional<Reply> worldBossWriteRefusal(const Caller& c, const StoredRow& row, const nlohmann::json& columns);

    int64_t periodStart(int64_t ms) const;
    // The first hour of a week, while the week before is paid: scores are refused ("428").
    bool inWeeklyTally(int64_t ms) const;
    void settleBoards();
    std::string makePageKey(const std::string& table, int64_t createdMs, const std::string& inDate);
    bool readPageKey(const std::string& key, const std::string& table, int64_t& createdMs, std::string& inDate);

    ServiceConfig config_;
    std::unique_ptr<Sqlite> db_;
    std::recursive_mutex mutex_;
    int failNext_ = 0;
    int passBeforeFail_ = 0;
    bool tallyHeld_ = false;
    int64_t lastStampMs_ = -1;
    int stampSeq_ = 0;
    std::array<unsigned char, 32> pageKeySecret_{};
};

}  // namespace platform::server
