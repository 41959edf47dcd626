/*
 * Checks the manager's local books: item counters, gem totals, quest progress and the funnel steps
 * it reports to the server. Item and quest bookings change a field, raise PlayTimeNumber by one
 * and write both to the save file, so the tests compare memory with savedValue. Funnel steps go
 * out as queued server logs, and their effect is looked at after poll() has brought in the
 * replies. What the server really stored is read straight from its database.
 */
#include <gtest/gtest.h>

#include "core/server/ManagerFixture.h"
#include "core/save/SavedFields.h"
#include "platform/server/Sqlite.h"

namespace manager_test {
namespace {

using json = nlohmann::json;

struct Books : ManagerFixture {
    // The funnel logs the server holds, oldest first: (type, step text).
    std::vector<std::pair<std::string, std::string>> funnelLogs() {
        platform::server::Sqlite db(w->service<GameServer>().databasePath().string());
        // The prefix takes in both funnel types, 퍼널분석 and 퍼널분석_글로벌, and id order is the order in
        // which the logs were stored.
        auto st = db.prepare("SELECT type, params FROM logs WHERE type LIKE '퍼널분석%' ORDER BY id");
        std::vector<std::pair<std::string, std::string>> out;
        while (st.step()) out.emplace_back(st.text(0), json::parse(st.text(1))["tutorial_complete"].get<std::string>());
        return out;
    }
};

TEST_F(Books, EveryItemCodeBooksOnItsOwnCounterAndSavesIt) {
    struct Case {
        const char* code;
        const char* key;  // the counter's save key; nullptr for codes without one
    };
    const Case cases[] = {
        {"Gold", "Gold"},
        {"Gem", "Gem"},
        {"WordBoss", nullptr},
        {"OptionScroll", "OptionScroll"},
        {"Token", "Token"},
        {"HonorCoin", "HonorCoin"},
        {"NormalArtifactStone", "NormalArtifactStoneNumber"},
        {"LegendArtifactStone", "LegendArtifactStoneNumber"},
        {"NormalHeroTicket", "NormalHeroTicketNumber"},
        {"LegendHeroTicket", "LegendHeroTicketNumber"},
        {"FightStamina", nullptr},
        {"SearchStamina", nullptr},
        {"WordBossStamina", nullptr},
        {"GoldTime", nullptr},
        {"GemTime", nullptr},
        {"HonorCoinTime", nullptr},
        {"TokenTime", nullptr},
        {"WorldBossTicket", "WorldBossTicket"},
        {"TowerStamina", "StaminaTowerStageKey"},
        {"gold", nullptr},  // codes match exactly
    };
    Singleton& s = start();
    const char* counters[] = {"Gold", "Gem", "OptionScroll", "Token", "HonorCoin", "NormalArtifactStoneNumber",
                              "LegendArtifactStoneNumber", "NormalHeroTicketNumber", "LegendHeroTicketNumber",
                              "WorldBossTicket", "StaminaTowerStageKey"};
    // The expected change counter. It rises by one per call, also for codes without a counter in
    // this table and for the unmatched "gold".
    int playTime = s.PlayTimeNumber;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Taken anew for each code because bookings add up over the loop. Comparing all eleven
        // counters also finds a code that moves a second one.
        std::map<std::string, json> before;
        for (const char* k : counters) before[k] = *SavedFields::getJson(s, k);
        s.ItemConnectCode_Add_Save(c.code, 5);
        EXPECT_EQ(s.PlayTimeNumber, ++playTime);
        EXPECT_EQ(savedValue("PlayTimeNumber"), playTime);
        for (const char* k : counters) {
            json now = *SavedFields::getJson(s, k);
            if (c.key && std::string(k) == c.key) {
                EXPECT_EQ(now, before[k].get<int>() + 5) << k;
                EXPECT_EQ(savedValue(k), now) << k;
            } else {
                EXPECT_EQ(now, before[k]) << k;
            }
        }
    }
    // Index 18 is the nineteenth code, and the table above holds nineteen codes plus "gold". A
    // list that got shorter or was reordered at that place fails here.
    EXPECT_EQ(s.Item.size() >= 19 ? s.Item[18] : "", "TowerStamina") << "the table covers the manager's codes";
}

TEST_F(Books, GemsKeepTheirAuditTotals) {
    Singleton& s = start();
    s.ItemConnectCode_Add_Save("Gem", 100);
    // Spending adds to its own total as a positive number: 100 got, 30 used, balance 70.
    s.ItemConnectCode_Add_Save("Gem", -30);
    EXPECT_EQ(s.GemNumber, 70);
    EXPECT_EQ(s.GemNumberGet, 100);
    EXPECT_EQ(s.GemNumberUse, 30);
    EXPECT_EQ(s.PlayTimeNumber, 2);
    // An amount of 0 moves no total but still counts as a change, so PlayTimeNumber goes from 2 to
    // 3.
    s.ItemConnectCode_Add_Save("Gem", 0);
    EXPECT_EQ(s.GemNumberGet, 100);
    EXPECT_EQ(s.PlayTimeNumber, 3);
    EXPECT_EQ(savedValue("Gem"), 70);
    EXPECT_EQ(savedValue("GemNumberGet"), 100);
    EXPECT_EQ(savedValue("GemNumberUse"), 30);

    // No balance check (callers test first); a total never wraps round.
    s.ItemConnectCode_Add_Save("Gold", -10);
    EXPECT_EQ(s.GoldNumber, -10);
    s.GoldNumber = INT_MAX - 1;
    // INT_MAX - 1 plus 5 would overflow an int, so the sum stops at INT_MAX.
    s.ItemConnectCode_Add_Save("Gold", 5);
    EXPECT_EQ(s.GoldNumber, INT_MAX);
}

TEST_F(Books, QuestProgressOfBothKinds) {
    Singleton& s = start();
    // The first argument picks the list, 1 for the main quests and 0 for the daily ones. The kind
    // is the index in it, which the saved lists below show as 0 for kills and 8 for the login.
    s.QuestCompleteCode(1, eQuest_MonsterKill, 25);
    s.QuestCompleteCode(0, eQuest_Login, 1);
    EXPECT_EQ(s.MainQuestNumber[eQuest_MonsterKill], 25);
    EXPECT_EQ(s.DailyQuestNumber[eQuest_MonsterKill], 0);
    EXPECT_EQ(s.DailyQuestNumber[eQuest_Login], 1);
    EXPECT_EQ(s.PlayTimeNumber, 2);
    EXPECT_EQ(savedValue("MainQuestNumber")[0], 25);
    EXPECT_EQ(savedValue("DailyQuestNumber")[8], 1);
    EXPECT_EQ(savedValue("PlayTimeNumber"), 2);
    s.QuestCompleteCode(1, 25, 1);  // no such kind: nothing changes
    EXPECT_EQ(s.PlayTimeNumber, 2);
}

TEST_F(Books, EachFunnelStepIsLoggedOnceAndNeverLowered) {
    Singleton& s = start();
    signIn();
    // A normal stage start logs 30 x chapter + stage - 21: stage 1-1 is step 10.
    s.InsertLogTutorialComplete(10);
    s.InsertLogTutorialComplete(10);  // its reply has not come yet
    poll();
    s.InsertLogTutorialComplete(10);
    EXPECT_EQ(s.FunnelSeq, 10);
    EXPECT_EQ(savedValue("FunnelSeqKey"), 10);

    // Two steps in flight whose replies come in any order never lower the counter.
    s.InsertLogTutorialComplete(13);
    s.InsertLogTutorialComplete(12);
    poll();
    EXPECT_EQ(s.FunnelSeq, 13);
    s.InsertLogTutorialComplete(12);
    s.InsertLogTutorialComplete(10);
    poll();

    // A failed log still counts, so it is not sent again.
    w->service<GameServer>().failNextCalls(1);
    s.InsertLogTutorialComplete(14);
    poll();
    EXPECT_EQ(s.FunnelSeq, 14);
    s.InsertLogTutorialComplete(14);
    poll();

    // Three rows from nine calls, in sending order. The repeats are missing, and so is 14, whose
    // one call failed.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"퍼널분석_글로벌", "Tutorial #10"}, {"퍼널분석_글로벌", "Tutorial #13"}, {"퍼널분석_글로벌", "Tutorial #12"}};
    EXPECT_EQ(funnelLogs(), expected);
}

TEST_F(Books, OnlyKoreanDevicesUseTheHomeFunnel) {
    for (const char* language : {"Korean", "Japanese"}) {
        SCOPED_TRACE(language);
        w->device().setSystemLanguage(language);
        Singleton& s = start();
        // A player of its own for each round, since the same server stays up and signIn signs up a
        // new account.
        signIn(std::string("player-") + language);
        // The first round leaves the counter at 1, which could keep step 1 from being sent in the
        // second.
        s.FunnelSeq = 0;
        s.InsertLogTutorialComplete(1);
        poll();
        ASSERT_FALSE(funnelLogs().empty());
        // The last log is the one of this round; that of the first round is still in the table.
        EXPECT_EQ(funnelLogs().back().first, std::string(language) == "Korean" ? "퍼널분석" : "퍼널분석_글로벌");
        client().logout();
    }
}

}  // namespace
}  // namespace manager_test
