/*
 * Checks how the whole row travels between the manager and the server, and what the player sees
 * meanwhile. Server_SaveData takes the mode first (0 and 2 finish within the call, 1 is queued
 * until poll()) and then 0 to insert or 1 to update the own row, so a test that updates inserts
 * first. Server_LoadData is queued too and reports through a callback. Results are read from the
 * server's row, its log table, the popup and the overlay, and failNextCalls makes a chosen call
 * fail.
 */
#include <gtest/gtest.h>

#include "core/server/ManagerFixture.h"
#include "core/notices/NoticePopupCodeState.h"
#include "platform/server/Sqlite.h"

namespace manager_test {
namespace {

using json = nlohmann::json;

// The log parameter that holds the outcome of a write, "성공" or "실패".
const std::string kMarker = std::string(64, '-') + "저장2";

struct RowTransports : ManagerFixture {
    // The game logs of the server whose type starts with `type`, oldest first: (type, params).
    std::vector<std::pair<std::string, json>> logs(const std::string& type) {
        platform::server::Sqlite db(w->service<GameServer>().databasePath().string());
        // Compares the start of the type literally, where LIKE would treat an underscore as a
        // wildcard. Types with a suffix, such as the gem audit's "_조작", are found as well.
        auto st = db.prepare("SELECT type, params FROM logs WHERE substr(type, 1, length(?1)) = ?1 ORDER BY id");
        st.bind(1, type);
        std::vector<std::pair<std::string, json>> out;
        while (st.step()) out.emplace_back(st.text(0), json::parse(st.text(1)));
        return out;
    }
    json myRow() {
        json rows = client().getMyRows("AllData").flatRows();
        EXPECT_EQ(rows.size(), 1u);
        // EXPECT does not stop the test, so a missing row yields an empty object and the caller's
        // comparisons fail without reading past the end.
        return rows.empty() ? json::object() : rows[0];
    }
    Singleton& signedIn() {
        Singleton& s = start();
        signIn();
        return s;
    }
    bool overlayShown() { return overlay() && overlay()->activeSelf(); }
};

TEST_F(RowTransports, BlockingWritesInsertAndThenUpdateTheOwnRow) {
    Singleton& s = signedIn();
    s.GoldNumber = 100;
    // Switched on by hand, so that it would be noticed if a mode-0 write hid it.
    overlay()->setActive(true);
    s.Server_SaveData(0, 0, true, overlay());
    EXPECT_TRUE(overlayShown()) << "mode 0 leaves the overlay to its caller";
    EXPECT_FALSE(popup()->gameObject()->activeSelf());
    json row = myRow();
    EXPECT_EQ(row["Gold"], 100);
    EXPECT_EQ(row["StaminaBattle"], 5) << "the first write of a new account";
    EXPECT_EQ(row["PlayTime"], 0);

    // What the economy's callers rely on: after bookings, a mode-0 update carries the counter.
    s.ItemConnectCode_Add_Save("Gold", 50);
    s.QuestCompleteCode(0, eQuest_Login, 1);
    ASSERT_EQ(s.PlayTimeNumber, 2);
    s.Server_SaveData(0, 1, true, overlay());
    row = myRow();
    EXPECT_EQ(row["Gold"], 150);
    EXPECT_EQ(row["PlayTime"], 2);
    EXPECT_EQ(row["DailyQuestNumber"][eQuest_Login], 1);

    auto all = logs("AllData");
    ASSERT_EQ(all.size(), 2u);
    for (const auto& [type, params] : all) {
        EXPECT_EQ(params[kMarker], "성공");
        EXPECT_EQ(params["NickName"], client().nickname());
    }
    // The log carries the values of its own write: 100 + 50 = 150.
    EXPECT_EQ(all[1].second["Gold"], 150);
}

TEST_F(RowTransports, TheSettingsSaveShowsSavedAndHidesTheOverlay) {
    Singleton& s = signedIn();
    // The update below needs a row to change, so one is inserted first without overlay or notice.
    s.Server_SaveData(0, 0, false, nullptr);
    overlay()->setActive(true);
    s.Server_SaveData(2, 1, true, overlay());
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(popup()->gameObject()->activeSelf());
    EXPECT_EQ(popup()->Type, 데이터저장완료);
}

TEST_F(RowTransports, AFailedWriteShowsTheConnectionNoticeAndChangesNothingLocally) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Singleton& s = start();
        // A new player for each mode, so that no row exists yet and an empty result afterwards
        // means nothing was written.
        signIn("player-" + std::to_string(mode));
        s.ItemConnectCode_Add_Save("Gold", 7);
        const int playTime = s.PlayTimeNumber;
        const json savedBefore = savedValue("PlayTimeNumber");
        popup()->gameObject()->setActive(false);
        overlay()->setActive(true);
        // Only one call fails. A silent second attempt would succeed and leave a row, which the
        // check for empty rows would catch.
        w->service<GameServer>().failNextCalls(1);
        s.Server_SaveData(mode, 0, true, overlay());
        // Mode 1 gets its reply only here; the other two modes are already done.
        poll();
        EXPECT_TRUE(popup()->gameObject()->activeSelf());
        EXPECT_EQ(popup()->Type, 서버와접속끊어짐);
        // On failure the overlay is hidden in mode 0 as well, although a successful mode-0 write
        // leaves it to the caller.
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(s.PlayTimeNumber, playTime);
        EXPECT_EQ(savedValue("PlayTimeNumber"), savedBefore);
        EXPECT_TRUE(client().getMyRows("AllData").json["rows"].empty()) << "no second attempt";
        auto all = logs("AllData");
        ASSERT_FALSE(all.empty());
        EXPECT_EQ(all.back().second[kMarker], "실패");
        client().logout();
    }
}

TEST_F(RowTransports, AQueuedWriteEndsInWhateverSceneIsCurrentWhenItsReplyComes) {
    Singleton& s = signedIn();
    s.Server_SaveData(0, 0, false, nullptr);
    s.GoldNumber = 321;
    s.Server_SaveData(1, 1, true, overlay());
    EXPECT_TRUE(overlayShown()) << "a queued update shows the overlay until its reply";
    poll();
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(myRow()["Gold"], 321);

    // The battle ends with a queued write and the player is back in the lobby when it fails.
    w->service<GameServer>().failNextCalls(1);
    // The overlay handed over belongs to the scene that is about to be left. The reply must
    // therefore work on the popup and overlay of the scene that is current when it arrives.
    s.Server_SaveData(1, 1, true, overlay());
    w->loadScene("TestScene");
    w.frames(1);
    ASSERT_FALSE(popup()->gameObject()->activeSelf());
    poll();
    EXPECT_TRUE(popup()->gameObject()->activeSelf()) << "the notice of the current scene";
    EXPECT_EQ(popup()->Type, 서버와접속끊어짐);
    EXPECT_FALSE(overlayShown()) << "the new scene's overlay was never shown";
    EXPECT_EQ(logs("AllData").back().second[kMarker], "실패");
}

TEST_F(RowTransports, TheGemAuditNamesABalanceThatDoesNotAddUp) {
    Singleton& s = signedIn();
    s.ItemConnectCode_Add_Save("Gem", 100);
    s.ItemConnectCode_Add_Save("Gem", -30);
    s.Server_SaveData(0, 0, false, nullptr);
    // Set past ItemConnectCode_Add_Save, so the totals still give 100 - 30 = 70 while the balance
    // says 5000. The difference is what adds "_조작" to the log type.
    s.GemNumber = 5000;  // changed outside the books
    s.Server_SaveData(1, 1, false, nullptr);
    poll();
    auto gems = logs("보석_획득사용계산");
    ASSERT_EQ(gems.size(), 2u);
    EXPECT_EQ(gems[0].first, "보석_획득사용계산");
    EXPECT_EQ(gems[0].second,
              json({{"다이아획득", 100}, {"다이아사용", 30}, {"(획득-사용)=계산값", 70}, {"현재다이아", 70}}));
    EXPECT_EQ(gems[1].first, "보석_획득사용계산_조작");
    EXPECT_EQ(gems[1].second["현재다이아"], 5000);
}

TEST_F(RowTransports, LoadingTheRowRestoresTheServerCopyAndEndsWithItsCaller) {
    Singleton& s = signedIn();
    s.ItemConnectCode_Add_Save("Gold", 900);
    s.HeroHaveCheck[20] = true;
    s.Server_SaveData(0, 0, false, nullptr);
    s.SaveData();  // this device's copy is reset; the server keeps the player's
    ASSERT_EQ(s.GoldNumber, 900) << "the local file still holds the gold";
    // Both fields now differ from the server's row, so 900 and true can only come back through the
    // load.
    s.GoldNumber = 1;
    s.HeroHaveCheck[20] = false;

    std::vector<bool> results;
    // Called once per load, after failures too, so results ends with one entry for each of the
    // three loads.
    auto done = [&](bool ok) { results.push_back(ok); };
    s.Server_LoadData(true, overlay(), done);
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(results.empty()) << "the read is queued";
    poll();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(s.GoldNumber, 900);
    EXPECT_TRUE(s.HeroHaveCheck[20]);
    EXPECT_EQ(s.HaveHeroNumber, 9);
    EXPECT_EQ(s.PlayTimeNumber, 1);
    EXPECT_EQ(savedValue("Gold"), 900);

    // A failed read and a row that fails its check both change nothing and say so.
    s.GoldNumber = 2;
    w->service<GameServer>().failNextCalls(1);
    s.Server_LoadData(true, overlay(), done);
    poll();
    // Gold is a good value here and "maybe" is no boolean, so the whole row is refused and the 5
    // does not arrive.
    ASSERT_TRUE(client().updateMyRows("AllData", {{"Gold", 5}, {"NickNameAutoUserKey", "maybe"}}).success);
    s.Server_LoadData(true, overlay(), done);
    poll();
    EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.GoldNumber, 2);
    EXPECT_EQ(savedValue("Gold"), 900);
    EXPECT_FALSE(overlayShown());
}

}  // namespace
}  // namespace manager_test
