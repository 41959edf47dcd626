/*
 * Checks which copy of the game state survives a sign-in: the one on this install or the account's
 * row on the server. The choice depends on the saved account stamp and on the play time, which
 * serves as a change counter. Each test opens the scene with the sign-in held, signs an account
 * up, arranges the local state and the row, and then calls LoginCode() and runs frames until the
 * lobby or a notice appears. A failure at any tested step must leave the local state and the stamp
 * as they were.
 */
#include <filesystem>

#include "core/login/AccountReset.h"
#include "core/login/LoginFixture.h"

namespace login_test {
namespace {

struct ReconcileTest : LoginFixture {};

enum class Expect { Write, Load, Keep };

// S (the stamp kept on this install) against the account's row: what the sign-in does with it.
TEST_F(ReconcileTest, TheStampAndTheChangeCounterPickOneCopy) {
    struct Case {
        const char* stamp;  // "A" = this account, "B" = another one
        std::optional<int> rowCounter;
        Expect expect;
    };
    // The local counter is 10 in each case. Without a row, the local copy is written. With stamp
    // "0" or "B" an existing row is loaded whatever its counter. With stamp "A" the counters
    // decide: 20 is above 10 and is loaded, 5 and the equal 10 are overwritten, and -1 leaves both
    // copies alone.
    const Case cases[] = {
        {"0", std::nullopt, Expect::Write}, {"0", -1, Expect::Load}, {"0", 5, Expect::Load},
        {"0", 10, Expect::Load},            {"0", 20, Expect::Load}, {"A", std::nullopt, Expect::Write},
        {"A", -1, Expect::Keep},            {"A", 5, Expect::Write}, {"A", 10, Expect::Write},
        {"A", 20, Expect::Load},            {"B", std::nullopt, Expect::Write}, {"B", -1, Expect::Load},
        {"B", 5, Expect::Load},             {"B", 10, Expect::Load}, {"B", 20, Expect::Load},
    };
    for (const Case& c : cases) {
        const std::string label = std::string("S=") + c.stamp + " row=" +
                                  (c.rowCounter ? std::to_string(*c.rowCounter) : std::string("none"));
        SCOPED_TRACE(label);
        restart();
        LoginScene& login = open(true);
        // The index of the case in the array makes the account id differ from case to case.
        const std::string account = signUp("player-" + std::to_string(&c - cases));
        S().PlayTimeNumber = 10;
        // Gold is 777 in the row and 0 locally, so the gold found afterwards tells which copy was
        // taken. The row is made from the local state, so the local counter is set before it.
        if (c.rowCounter) insertRow({{"PlayTime", *c.rowCounter}, {"Gold", 777}});
        S().UserIDSave = c.stamp == std::string("A") ? account : c.stamp == std::string("B") ? "another-account" : "0";
        S().SaveKeys({S().UserIDSave_Key, S().PlayTimeNumber_Key});

        login.LoginCode();
        runSignIn();
        ASSERT_TRUE(inLobby()) << "notice " << notice();
        EXPECT_EQ(S().UserIDSave, account);
        EXPECT_EQ(platform::save::SaveStore(S().SaveFilePath()).load(S().UserIDSave_Key, std::string()), account);
        const bool reset = c.stamp == std::string("B");
        switch (c.expect) {
            case Expect::Write:
                // For another account's stamp the local copy is reset before it is written, so the
                // row gets 0 and not 10.
                EXPECT_EQ(row()["PlayTime"], reset ? 0 : 10);
                EXPECT_EQ(row()["UserIDSave"], account) << "the row carries the account it belongs to";
                break;
            case Expect::Load:
                EXPECT_EQ(S().PlayTimeNumber, *c.rowCounter);
                EXPECT_EQ(S().GoldNumber, 777);
                break;
            case Expect::Keep:
                EXPECT_EQ(S().PlayTimeNumber, 10);
                EXPECT_EQ(S().GoldNumber, 0);
                EXPECT_EQ(row()["PlayTime"], -1);
                break;
        }
    }
}

TEST_F(ReconcileTest, AnotherAccountReplacesTheLocalCopyButKeepsTheSettings) {
    LoginScene& login = open(true);
    signUp("player-b");
    S().UserIDSave = "the-last-account";
    S().GoldNumber = 500;
    S().BattleStageSaveData_AllScore[3] = 9000;
    S().BattleStageSaveData_Stage[3] = true;
    S().WorldBossRewardList.push_back(WorldBossRewardSave{});
    S().NickNameAutoUser = true;
    S().LanguageSelect = eJapanese;
    S().SFXVolume = 0.2f;
    S().FPSSelect = 0;
    S().LoginStateNumber = eLoginGuest;
    // The whole state goes to disk first, because the test later looks for the old gold in the
    // file that is set aside.
    std::vector<std::string> keys;
    for (const auto& e : SavedFields::All())
        if (e.value) keys.push_back(e.key);
    ASSERT_TRUE(S().SaveKeys(keys));

    login.LoginCode();
    runSignIn();
    ASSERT_TRUE(inLobby());
    EXPECT_EQ(S().GoldNumber, 0);
    EXPECT_EQ(S().BattleStageSaveData_AllScore[3], 0) << "the last account's competition scores are gone";
    EXPECT_FALSE(S().BattleStageSaveData_Stage[3]);
    EXPECT_TRUE(S().WorldBossRewardList.empty()) << "and so are its pending rewards";
    EXPECT_EQ(S().LanguageSelect, eJapanese);
    EXPECT_FLOAT_EQ(S().SFXVolume, 0.2f);
    EXPECT_EQ(S().FPSSelect, 0);
    EXPECT_EQ(S().LoginStateNumber, eLoginGuest);
    EXPECT_EQ(row()["Gold"], 0) << "the reset copy became the account's first row";

    platform::save::SaveStore previous(S().SaveFilePath().string() + kPreviousSaveSuffix);
    EXPECT_EQ(previous.load(S().GoldNumber_Key, 0), 500) << "the last account's file is kept aside";
    platform::save::SaveStore now(S().SaveFilePath());
    // The default of -1 differs from the expected 0, so a key missing from the file would fail
    // here.
    EXPECT_EQ(now.load(S().GoldNumber_Key, -1), 0);
    EXPECT_EQ(now.load(S().LanguageSelect_Key, -1), int(eJapanese));
}

TEST_F(ReconcileTest, AFailedStepEndsTheSignInAndKeepsTheOldStamp) {
    struct Case {
        const char* what;
        bool row;
        const char* stamp;
        json rowChanges;
        // The number of server calls let through before one fails: 0 hits the user info read, 1
        // the own-row read and 2 the full write.
        int passBeforeFail;  // -1: no server failure
    };
    const Case cases[] = {
        {"the user info read fails", false, "0", {}, 0},
        {"the own-row read fails", false, "0", {}, 1},
        {"the full write fails", false, "0", {}, 2},
        {"the row's counter is no 32-bit integer", true, "0", {{"PlayTime", 5000000000LL}}, -1},
        {"the row does not pass its check (load)", true, "0", {{"Gold", "lots"}}, -1},
        {"another account's row does not pass its check", true, "B", {{"Gold", "lots"}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        LoginScene& login = open(true);
        signUp(std::string("player-") + std::to_string(&c - cases));
        S().GoldNumber = 42;
        if (c.row) insertRow(c.rowChanges);
        const std::string stamp = c.stamp == std::string("B") ? "the-last-account" : "0";
        S().UserIDSave = stamp;
        // Set last, since the sign-up and the row insert above are server calls too and would be
        // counted.
        if (c.passBeforeFail >= 0) service().failCallsAfter(c.passBeforeFail, 1);

        login.LoginCode();
        runSignIn();
        EXPECT_FALSE(inLobby());
        EXPECT_EQ(notice(), 2);
        EXPECT_FALSE(overlayShown());
        EXPECT_EQ(S().UserIDSave, stamp);
        // In the case with stamp "B" this also shows that the row is checked before the local copy
        // is reset; a reset would have left 0.
        EXPECT_EQ(S().GoldNumber, 42) << "the local copy is untouched";
        EXPECT_FALSE(login.SignInRunning());
    }
}

}  // namespace
}  // namespace login_test
