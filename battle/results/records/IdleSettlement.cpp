// The first clear of a normal stage raises the idle rates, so the currencies it pays are settled
// up to now first, at the rates before the clear: the lobby's next settlement then counts the new
// rate from the clear on.

#include <array>
#include <string>

#include "battle/field/GameScene.h"
#include "battle/results/records/ServerRecordSteps.h"
#include "core/GameEnums.h"
#include "core/Singleton.h"
#include "core/rewards/TimeRewards.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

using platform::server::Client;
using platform::server::Reply;

namespace {

constexpr const char* kIdleRewardTable = "TimeRewards";

// Ties one idle currency to its two columns in the player's row and to the item code that picks
// its rate grid in StageRewardNum_First.
struct Currency {
    const char* timeColumn;
    const char* valueColumn;
    int itemCode;
};
// The position in this list is the index shared by Settlement::flagged and Settlement::rates, and
// it is the number logged with each update. Both arrays are sized 3, so a new currency has to
// widen them too.
constexpr std::array<Currency, 3> kCurrencies = {{{"RwdGetTime_Gold", "Gold", eItem_GoldTime},
                                                  {"RwdGetTime_Gem", "Gem", eItem_GemTime},
                                                  {"RwdGetTime_Token", "Token", eItem_TokenTime}}};

// Reads one stage's rate for an item code. Each level's size is checked before the next is
// indexed, since the inner vectors may differ in length, and an index out of range counts as a
// rate of 0.
int RateCell(const Singleton& s, int code, int t, int st) {
    const auto& grid = s.StageRewardNum_First;
    if (code < 0 || code >= static_cast<int>(grid.size()) || t < 0 || t >= static_cast<int>(grid[code].size()) ||
        st < 0 || st >= static_cast<int>(grid[code][t].size()))
        return 0;
    return grid[code][t][st];
}

// Carries what the asynchronous steps need from one reply to the next. ReadRow and CreateRow copy
// the whole struct into their callbacks, because the one in StageClearTimeRewardGet is a local
// that is gone once that method returns. Only the world is held by pointer, so it has to outlive
// the replies.
struct Settlement {
    engine::World* world = nullptr;
    // True for a currency the cleared stage pays; the others keep their amount and time untouched,
    // because their rate does not change.
    std::array<bool, 3> flagged{};
    // Hourly rates summed over the stages cleared before this one, in the order of kCurrencies.
    std::array<int, 3> rates{};
    std::string now;

    Client& client() const { return world->service<GameServer>().client(); }

    // Each flagged currency of the row as read, one update each.
    void SettleRow(const nlohmann::json& row) const {
        if (now.empty()) {
            engine::logInfo("records", "서버 시간이 없어 시간보상을 정산하지 않음");
            return;
        }
        // A flagged currency is settled even at a rate of 0. On the very first clear nothing is
        // owed, but the time still has to be written so that the new rate counts from here.
        for (size_t i = 0; i < kCurrencies.size(); ++i)
            if (flagged[i])
                GameScene::StageClearTimeRewardGet_Code(*world, row, kCurrencies[i].timeColumn,
                                                        kCurrencies[i].valueColumn, rates[i], kIdleRewardTable,
                                                        static_cast<int>(i), now);
    }

    // A player without a row gets one, settled once; a row another device made meanwhile is read
    // again and settled.
    void CreateRow() const {
        engine::logInfo("records", "시간보상테이블이 없으므로 생성한다.");
        // The ordered row goes through text to become the plain json that the insert and SettleRow
        // take.
        const nlohmann::json columns = nlohmann::json::parse(rewards::NewTimeRewardsRow().dump());
        Settlement self = *this;
        client().async([columns](Client& c) { return c.insert(kIdleRewardTable, columns); },
                       [self, columns](const Reply& r) {
                           if (r.success) {
                               engine::logInfo("records", "시간보상테이블이 없으므로 생성한다.//성공");
                               // The columns just sent, with the key from the reply, serve as the
                               // row, which spares a second read. Without "inDate" the updates
                               // would have no key to aim at.
                               nlohmann::json row = columns;
                               row["inDate"] = r.json.value("inDate", "");
                               self.SettleRow(row);
                           } else if (r.statusCode == "409") {
                               // Passing false ends the chain if the second read still finds no
                               // row; otherwise reading and creating could call each other without
                               // end.
                               self.ReadRow(false);
                           } else {
                               engine::logInfo("records", "시간보상테이블이 없으므로 생성한다.//실패 ", r.message);
                           }
                       });
    }

    void ReadRow(bool mayCreate) const {
        Settlement self = *this;
        client().async([](Client& c) { return c.getMyRows(kIdleRewardTable, 1); }, [self, mayCreate](const Reply& r) {
            if (!r.success) {
                engine::logInfo("records", "시간보상 데이터 받기 실패: ", r.message);
                return;
            }
            const nlohmann::json rows = r.flatRows();
            if (!rows.empty()) self.SettleRow(rows[0]);
            else if (mayCreate) self.CreateRow();
        });
    }
};

}  // namespace

// Gathers flags, old rates and the time while still in the call, then hands them to ReadRow, which
// settles the row or creates it first.
void GameScene::StageClearTimeRewardGet() {
    Singleton& s = S();
    const int t = s.TitleStageSelect, st = s.StageSelect;
    Settlement settle;
    settle.world = &world();
    for (size_t i = 0; i < kCurrencies.size(); ++i) settle.flagged[i] = RateCell(s, kCurrencies[i].itemCode, t, st) > 0;
    engine::logInfo("records", "클리어! 시간보상 계산");
    // The rates before this clear: the stage just cleared pays its new rate only from now on.
    for (int i = 1; i <= s.AllTitleNumber && i < static_cast<int>(s.N_StageClearCheck.size()); ++i)
        for (int j = 1; j <= s.OneTilteAllStageNumber && j < static_cast<int>(s.N_StageClearCheck[i].size()); ++j) {
            // The cleared stage is left out even if it is already marked. With earlier stages
            // paying 10 and 20 an hour and this one 5, the time up to now is settled at 30, not
            // 35.
            if (!s.N_StageClearCheck[i][j] || (i == t && j == st)) continue;
            for (size_t c = 0; c < kCurrencies.size(); ++c) settle.rates[c] += RateCell(s, kCurrencies[c].itemCode, i, j);
        }
    // The time is taken before the row is requested, so waiting for replies does not lengthen the
    // settled span.
    settle.now = ServerTimeGet_R();
    settle.ReadRow(true);
}

// Settles one currency and sends it as an update of its own, so a failure here does not hold back
// the other currencies.
void GameScene::StageClearTimeRewardGet_Code(engine::World& world, const nlohmann::json& row,
                                             const std::string& timeColumn, const std::string& valueColumn, int rate,
                                             const std::string& tableName, int index, const std::string& now) {
    const auto settled = rewards::SettleCurrencyToNow(row, timeColumn, valueColumn, rate, now);
    if (!settled) {
        // A stored time that is no time is left for the lobby to show as it is.
        engine::logWarning("records", "시간보상 시간을 읽을 수 없음: ", timeColumn);
        return;
    }
    const std::string key = row.value("inDate", "");
    // Amount and time travel in one update because they belong together: a new time with the old
    // amount would lose the earnings, and a new amount with the old time would pay them again.
    const nlohmann::json columns = {{valueColumn, server_records::ShortestDecimal(settled->amount)},
                                    {timeColumn, settled->time}};
    world.service<GameServer>().client().async(
        [tableName, key, columns](Client& c) { return c.update(tableName, key, columns); },
        [index](const Reply& r) {
            if (r.success) engine::logInfo("records", "업데이트 성공// ", index);
            else engine::logInfo("records", "업데이트 실패:", r.message);
        });
}

long long GameScene::TimeRewardTimeCal(const nlohmann::json& row, int addHours, const std::string& timeColumn,
                                       const std::string& now) {
    // The contains test must come first, since reading a missing key of a const json object is
    // undefined. An empty value is only logged, and the calculation still runs.
    if (!row.contains(timeColumn) || row[timeColumn] == "") engine::logInfo("records", "값이 비어있음");
    // A result of 0 can mean either no time passed or no usable time; callers cannot tell the two
    // apart.
    return rewards::TimeRewardTimeCal(row, addHours, timeColumn, now).value_or(0);
}
