/*
 * Drives the whole sign-in through the login scene's buttons and through the sign-in kind saved by
 * an earlier run. A successful run ends in the lobby with the kind remembered; a refused one ends
 * on a notice with the loading overlay hidden. Several tests open the scene twice: a first time,
 * held or not, to set up accounts and saved values, and a second time to see what a later start
 * does with them.
 */
#include <sys/stat.h>

#include "core/login/GuestCredentials.h"
#include "core/login/LoginFixture.h"
#include "engine/ui/Button.h"

namespace login_test {
namespace {

struct SignInTest : LoginFixture {
    void deviceAccounts() {
        // Puts a Google and an Apple account on the device, so the test's platform and saved kind
        // decide which one is used.
        DeviceSignIn& device = w->service<DeviceSignIn>();
        device.google().setDeviceAccount(platform::signin::DeviceAccount{"g-1", "player@example.com", "Player"});
        device.apple().setDeviceAccount(platform::signin::DeviceAccount{"a-1", "player@example.org", "Player"});
    }
    LoginScene& login() { return *w->findObjectOfType<LoginScene>(); }
    void press(const std::string& path) {
        engine::GameObject* o = w->findPath(path);
        ASSERT_NE(o, nullptr) << path;
        // Fires the click event directly, without asking whether the button is visible, and then
        // runs a frame for its effects. Tests that care about visibility check it with shown().
        o->getComponent<engine::Button>()->onClick.invoke();
        w.frames(1);
    }
    void tapPicker(const std::string& name) { press("LanguageRoot/LanguagePanel/" + name); }
    void saveKind(int kind) {
        // Changes the value in memory and in the save file, as a finished sign-in of an earlier
        // run would have left it. The manager must exist, so a scene has to be open.
        S().LoginStateNumber = kind;
        ASSERT_TRUE(S().SaveKey(S().LoginStateNumber_Key));
    }
};

TEST_F(SignInTest, AFirstRunShowsThePanelAndTheLanguagePickerUntilALanguageIsSaved) {
    open();
    EXPECT_TRUE(shown("LoginRoot/LoginPanel"));
    EXPECT_TRUE(shown("LanguageRoot/LanguagePanel"));
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(shown("UpdateNoticRoot/UpdatePopup"));

    tapPicker("JpButton");
    EXPECT_FALSE(shown("LanguageRoot/LanguagePanel"));
    EXPECT_TRUE(shown("LoginRoot/LoginPanel")) << "the panel stays for a sign-in button";
    EXPECT_EQ(S().LanguageSelect, eJapanese);
    EXPECT_EQ(platform::save::SaveStore(S().SaveFilePath()).load(S().LanguageSelect_Key, -1), int(eJapanese));

    open();  // kind 0 again, with "LanguageSelectKey" in the file: no picker
    EXPECT_TRUE(shown("LoginRoot/LoginPanel"));
    EXPECT_FALSE(shown("LanguageRoot/LanguagePanel"));
}

TEST_F(SignInTest, TheSavedKindSignsInAgainWithoutAButton) {
    for (int kind : {eLoginGoogle, eLoginApple, eLoginGuest}) {
        SCOPED_TRACE(kind);
        restart();
        // The platform is set before the scene opens, because the scene chooses its federated
        // button by it.
        w->device().setPlatform(kind == eLoginApple ? "iPhone" : "Android");
        // Held, so that the manager is there to save the kind but nobody is signed in before the
        // accounts are ready.
        open(true);
        deviceAccounts();
        saveKind(kind);
        open();
        runSignIn();
        ASSERT_TRUE(inLobby()) << "notice " << notice() << " " << noticeText();
        EXPECT_EQ(S().LoginStateNumber, kind);
        EXPECT_EQ(S().UserIDStr, kind == eLoginGoogle ? "player@example.com" : kind == eLoginApple ? "Apple" : "");
        // The restart gives each kind an empty database, so the counter begins at 1 again.
        EXPECT_EQ(S().NickNameStr, "Player1");
    }
}

TEST_F(SignInTest, TheGuestSignsUpOnceAndItsSecretStaysInThePreferenceStore) {
    open();
    press("LoginRoot/LoginPanel/GuestLoginButton");
    runSignIn();
    ASSERT_TRUE(inLobby());
    EXPECT_EQ(S().LoginStateNumber, eLoginGuest);
    const std::string account = S().UserIDSave;

    GuestCredentials guest = GuestCredentials::ForInstall(*w);
    EXPECT_EQ(guest.id, w->device().uniqueIdentifier());
    EXPECT_EQ(guest.id, S().CustomId);
    // 32 characters give 128 bits even at four bits each, as in hexadecimal text.
    EXPECT_GE(guest.secret.size(), 32u) << "at least 128 bits";
    EXPECT_NE(guest.secret, guest.id);
    const std::string prefs = w->preferences().file();
    EXPECT_NE(fileText(prefs).find(guest.secret), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(prefs.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "only the owner may read the store";
    // The write-ahead log is searched as well, since SQLite can hold recent changes there before
    // they reach the main database file.
    for (const char* other : {"SaveData1", "game-server.db", "game-server.db-wal"})
        EXPECT_EQ(fileText(std::filesystem::path(w.dir) / other).find(guest.secret), std::string::npos) << other;

    // A later run signs the same account in.
    open();
    runSignIn();
    ASSERT_TRUE(inLobby());
    EXPECT_EQ(S().UserIDSave, account);
}

TEST_F(SignInTest, AGuestThatCannotSignInEndsOnNoticeTwoWithTheOverlayHidden) {
    struct Case {
        const char* what;
        std::function<void(SignInTest&)> prepare;
    };
    // In the first case one call passes, the sign-in that answers 401 for an unknown account, and
    // the sign-up after it fails. In the second the sign-in itself fails, with something other
    // than 401. In the third the id is already registered with a different secret, so the
    // install's own one does not match.
    const Case cases[] = {
        {"the sign-up after 401 fails", [](SignInTest& t) { t.service().failCallsAfter(1, 1); }},
        {"the sign-in fails otherwise", [](SignInTest& t) { t.service().failNextCalls(1); }},
        {"the install's secret is not the account's",
         [](SignInTest& t) {
             GuestCredentials guest = GuestCredentials::ForInstall(*t.w);
             ASSERT_TRUE(t.client().customSignUp(guest.id, "a-secret-made-elsewhere").success);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        open();
        // Runs after the scene has opened, so that calls made while opening cannot use up the
        // planned failure.
        c.prepare(*this);
        press("LoginRoot/LoginPanel/GuestLoginButton");
        runSignIn();
        EXPECT_FALSE(inLobby());
        EXPECT_EQ(notice(), 2);
        EXPECT_FALSE(overlayShown());
        // A failed attempt leaves no kind behind.
        EXPECT_EQ(S().LoginStateNumber, eLoginNone);
    }
}

TEST_F(SignInTest, ABlockedAccountSeesTheBlockedNoticeWhichOnlyHides) {
    for (int kind : {eLoginGuest, eLoginGoogle, eLoginApple}) {
        SCOPED_TRACE(kind);
        restart();
        w->device().setPlatform(kind == eLoginApple ? "iPhone" : "Android");
        open(true);
        deviceAccounts();
        saveKind(kind);
        open();
        runSignIn();
        // The first sign-in has to succeed, because it creates the account and the stamp by which
        // the server is told to block it.
        ASSERT_TRUE(inLobby());
        ASSERT_TRUE(service().adminSetBlocked(S().UserIDSave, true).success);

        open();
        runSignIn();
        EXPECT_EQ(noticeTerm(), "MainScene_BlockUser");
        EXPECT_FALSE(overlayShown());
        NoticePopup_Script::Find(*w)->NoticePopupClose();
        w.frames(30);
        EXPECT_EQ(w->activeSceneName(), "LoginScene") << "closing it does not start the sign-in over";
        EXPECT_FALSE(shown("NoticeRoot/NoticePopup"));
    }
}

TEST_F(SignInTest, GoogleRefusalsShowNoticeSixWithTheirReason) {
    w->device().setPlatform("Android");
    open();
    press("LoginRoot/LoginPanel/GoogleLoginButton");
    w.frames(10);
    EXPECT_EQ(notice(), 6) << "nobody is signed in with Google on this device";
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(S().LoginStateNumber, eLoginNone);
    NoticePopup_Script::Find(*w)->NoticePopupClose();

    deviceAccounts();
    // Lets no call pass, so the next one, the server's part of the Google sign-in, fails after the
    // device's part has worked.
    service().failCallsAfter(0, 1);
    press("LoginRoot/LoginPanel/GoogleLoginButton");
    w.frames(10);
    EXPECT_EQ(notice(), 6);
    EXPECT_NE(noticeText().find("\n(service unavailable)"), std::string::npos) << noticeText();
    EXPECT_FALSE(w->service<DeviceSignIn>().google().isAuthenticated()) << "signed out of Google";
    EXPECT_FALSE(overlayShown());
}

TEST_F(SignInTest, NoGoogleTokenSaysSoAndTheServerRefuses) {
    open(true);
    // Skips the button and the device sign-in, so there is no token to send. The notice is up when
    // the call returns; no frame is needed.
    login().GoogleLoginCode();
    EXPECT_EQ(notice(), 6);
    EXPECT_NE(noticeText().find("\n("), std::string::npos);
    EXPECT_EQ(S().LoginStateNumber, eLoginNone);
}

TEST_F(SignInTest, ThePlatformDecidesWhichFederatedButtonShows) {
    // Linux stands for a platform that is neither phone system and gets the Google button. Exactly
    // one of the two federated buttons shows in each case, and the guest button always does.
    for (auto [platform, google] : {std::pair{"Android", true}, std::pair{"iPhone", false}, std::pair{"Linux", true}}) {
        SCOPED_TRACE(platform);
        restart();
        w->device().setPlatform(platform);
        open();
        EXPECT_EQ(shown("LoginRoot/LoginPanel/GoogleLoginButton"), google);
        EXPECT_EQ(shown("LoginRoot/LoginPanel/AppleLoginButton"), !google);
        EXPECT_TRUE(shown("LoginRoot/LoginPanel/GuestLoginButton"));
    }
}

}  // namespace
}  // namespace login_test
