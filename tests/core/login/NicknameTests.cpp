/*
 * Checks how a new account gets its automatic nickname from a counter row that all players share.
 * An attempt reads the number, raises the row by one and asks the server for prefix plus number; a
 * refusal leads to another attempt a second later, up to four in all. The tests arrange the
 * counter or the names already taken, start the step through the fixture, and then poll the server
 * and run frames until the lobby opens.
 */
#include "core/login/LoginFixture.h"

namespace login_test {
namespace {

struct NicknameTest : LoginFixture {
    // The counter starts at `n` in this install's database.
    void counterAt(int n) {
        // Seeds the database file at the path the world's own game server uses, so it has to run
        // before step() loads the scene.
        platform::server::ServiceConfig config;
        config.databasePath = GameServer::DatabasePathFor(w.dir).string();
        config.seedRows.push_back({"UserNumber", deployment::UserNumberRowInDate, deployment::UserNumberOwnerInDate,
                                   json{{"UserN", n}}});
        ASSERT_NE(platform::server::Service::open(config), nullptr);
    }
    // Signs a new account in and runs the nickname step alone, as the sign-in ends with it.
    LoginScene& step(const std::string& id = "new-player") {
        // The sign-in is held back so that nothing but the direct call below starts the nickname
        // step.
        LoginScene& login = open(true);
        signUp(id);
        S().FunnelSeq = 1;  // no funnel log in between
        login.NickNameAutoMake(client().userInfo().json);
        return login;
    }
    // Other players who already hold these nicknames.
    void taken(std::initializer_list<const char*> names) {
        // May run before any sign-up, when the client is not initialized yet.
        if (!client().isInitialized()) {
            ASSERT_TRUE(client().initialize().success);
        }
        int i = 0;
        for (const char* name : names) {
            // A nickname goes to the account signed in at that moment, so each name needs an
            // account of its own. The later signUp() in step() moves the client on to the player
            // under test.
            ASSERT_TRUE(client().customSignUp("other-" + std::to_string(i++), "a-long-enough-password").success);
            ASSERT_TRUE(client().createNickname(name).success);
        }
    }
};

TEST_F(NicknameTest, AnAccountWithANicknameGoesStraightToTheLobby) {
    LoginScene& login = open(true);
    signUp("named");
    ASSERT_TRUE(client().createNickname("Hero").success);
    login.NickNameAutoMake(client().userInfo().json);
    runSignIn();
    EXPECT_TRUE(inLobby());
    EXPECT_EQ(S().NickNameStr, "Hero");
    EXPECT_EQ(counterRow()["UserN"], 1) << "no number was taken";
    EXPECT_FALSE(S().NickNameAutoUser);
}

TEST_F(NicknameTest, AKoreanDeviceGetsTheKoreanPrefixAndTheCounterMovesOn) {
    counterAt(1523);
    w->device().setSystemLanguage("Korean");
    step();
    runSignIn();
    ASSERT_TRUE(inLobby());
    EXPECT_EQ(S().NickNameStr, "플레이어1523");
    EXPECT_EQ(client().nickname(), "플레이어1523");
    EXPECT_EQ(counterRow()["UserN"], 1524);
    EXPECT_TRUE(S().NickNameAutoUser);
    EXPECT_EQ(platform::save::SaveStore(S().SaveFilePath()).load(S().NickNameAutoUser_Key, false), true);
}

TEST_F(NicknameTest, ATakenNumberIsRetriedASecondLaterWithTheNextOne) {
    open(true);
    taken({"Player1"});
    LoginScene& login = step();
    // Thirty frames are half a second at 60 a second, too short for the retry.
    for (int i = 0; i < 30 && !inLobby(); ++i) {
        server().poll();
        w.frames(1);
    }
    EXPECT_FALSE(inLobby()) << "the retry waits a second";
    EXPECT_EQ(login.NickNameAutoMake_ErrRepeatCount, 1);
    runSignIn();
    ASSERT_TRUE(inLobby());
    EXPECT_EQ(S().NickNameStr, "Player2");
    // The counter starts at 1: the refused Player1 raised it to 2, and Player2 raised it to 3.
    EXPECT_EQ(counterRow()["UserN"], 3);
}

TEST_F(NicknameTest, FourRefusalsOpenTheLobbyWithoutANickname) {
    open(true);
    taken({"Player1", "Player2", "Player3", "Player4", "Player5"});
    step();
    // Four attempts a second apart; the lobby follows a second after the fourth.
    int framesToLobby = 0;
    for (; framesToLobby < 600 && !inLobby(); ++framesToLobby) {
        server().poll();
        w.frames(1);
    }
    ASSERT_TRUE(inLobby());
    // Four waits of one second at 60 frames each make 240 frames.
    EXPECT_GE(framesToLobby, 4 * 60);
    EXPECT_EQ(counterRow()["UserN"], 5) << "four numbers were taken, no fifth request";
    EXPECT_EQ(S().NickNameStr, "");
    EXPECT_FALSE(S().NickNameAutoUser);
}

TEST_F(NicknameTest, AFailedRaiseStillAsksForTheNumberRead) {
    open(true);
    step();  // queues the read at once
    // Has to come after step(): set earlier, the failure would be used up by one of the calls made
    // there. The counter therefore stays at 1 while the name still uses the 1 that was read.
    service().failNextCalls(1);  // the raise
    runSignIn();
    ASSERT_TRUE(inLobby());
    EXPECT_EQ(S().NickNameStr, "Player1");
    EXPECT_EQ(counterRow()["UserN"], 1);
}

TEST_F(NicknameTest, ACounterThatIsNoWholeNumberCountsAsAFailedAttempt) {
    platform::server::ServiceConfig config;
    config.databasePath = GameServer::DatabasePathFor(w.dir).string();
    config.seedRows.push_back({"UserNumber", deployment::UserNumberRowInDate, deployment::UserNumberOwnerInDate,
                               json{{"UserN", "many"}}});
    ASSERT_NE(platform::server::Service::open(config), nullptr);
    LoginScene& login = step();
    // Ten frames end well before the one-second retry, so the count is still 1.
    for (int i = 0; i < 10; ++i) {
        server().poll();
        w.frames(1);
    }
    EXPECT_EQ(login.NickNameAutoMake_ErrRepeatCount, 1);
    EXPECT_EQ(client().nickname(), "");
}

}  // namespace
}  // namespace login_test
