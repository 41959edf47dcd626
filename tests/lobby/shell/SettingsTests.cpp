/*
 * Tests the settings panel, account linking, the nickname page and the tutorial through the
 * widgets a player touches. The base fixture signs a guest up directly at the server, fills the
 * shared state a sign-in would leave, and loads the lobby; the nickname and tutorial fixtures
 * build on it. Most checks click a button by its path and then read texts, marks, the shared state
 * and the save file. Everything set for a start has to be set before the scene loads, since the
 * menus are drawn from it then.
 */
#include "core/login/LoginFixture.h"
#include "core/login/GuestCredentials.h"
#include "engine/input/Input.h"
#include "engine/localization/Localization.h"
#include "engine/ui/ScreenKeyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "lobby/shell/MainScene.h"

namespace {

using json = nlohmann::json;
using engine::GameObject;

struct SettingsTest : login_test::LoginFixture {
    void SetUp() override {
        LoginFixture::SetUp();
        RegisterLobbyScenes(*w);
    }
    // A signed-in guest of this install with a row, in the lobby; the tutorial counter as given.
    MainScene& lobby(int tutorialCount = 3, bool autoNickname = false) {
        open(true);
        S().NickNameAutoUser = autoNickname;
        // Uses the credentials of this install, so the account at the server and CustomId agree.
        // Linking needs a real signed-in account; setting LoginStateNumber alone would not give it
        // one.
        GuestCredentials guest = GuestCredentials::ForInstall(*w);
        EXPECT_TRUE(client().initialize().success);
        EXPECT_TRUE(client().customSignUp(guest.id, guest.secret).success);
        S().CustomId = guest.id;
        S().LoginStateNumber = eLoginGuest;
        S().TutorialCount = tutorialCount;
        insertRow({});
        w->loadScene("MainScene");
        w.frames(2);
        return *w->findObjectOfType<MainScene>();
    }
    // Invokes the handler directly, so it works on a hidden or covered button too. A missing path
    // ends just this helper, not the calling test, which goes on with the failure recorded.
    void click(const std::string& path) {
        GameObject* o = w->findPath(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<engine::Button>()->onClick.invoke();
    }
    engine::Button* button(const std::string& path) {
        GameObject* o = w->findPath(path);
        return o ? o->getComponent<engine::Button>() : nullptr;
    }
    std::string text(const std::string& path) {
        GameObject* o = w->findPath(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    std::string term(const std::string& path) {
        GameObject* o = w->findPath(path);
        auto* t = o ? o->getComponent<engine::LocalizedText>() : nullptr;
        return t ? t->term() : "<none>";
    }
    // Opens the save file anew on each call, so it sees what was written and not what is in
    // memory. -99 marks a missing key.
    int saved(const std::string& key) { return platform::save::SaveStore(S().SaveFilePath()).load(key, -99); }
    platform::signin::LocalGoogleSignIn& google() { return w->service<DeviceSignIn>().google(); }
    void deviceGoogleUser(const std::string& subject) {
        google().setDeviceAccount(platform::signin::DeviceAccount{subject, subject + "@example.com", "Player"});
    }
    // A second player's client on the same service (not owning it).
    std::shared_ptr<platform::server::Service> sharedService() {
        // An empty owner with a plain pointer: the result points at the fixture's service but
        // never deletes it. A client made from it must not outlive that service.
        return std::shared_ptr<platform::server::Service>(std::shared_ptr<platform::server::Service>(), server().service());
    }
    static constexpr const char* kLinks = "SettingRoot/Panel/AccountSetting/Grid/LinkLine";
};

TEST_F(SettingsTest, TheAccountLineAndLinkButtonFollowTheSignInKind) {
    MainScene& main = lobby();
    const std::string links = kLinks;
    EXPECT_EQ(text("SettingRoot/Panel/AccountSetting/Grid/AccountLine/back/Text"), S().CustomId);
    EXPECT_TRUE(w->findPath(links + "/GoogleButton")->activeSelf());
    EXPECT_FALSE(w->findPath(links + "/AppleButton")->activeSelf());
    EXPECT_TRUE(button(links + "/GoogleButton")->interactable());

    struct Case {
        int state;
        const char* platform;
        const char* button;
        // nullptr leaves the account line unchecked for that row. An Apple account shows a fixed
        // word, a Google account the user's address from UserIDStr.
        const char* account;
        bool checked, clickable;
    } cases[] = {
        {eLoginGuest, "iPhone", "AppleButton", nullptr, false, true},
        {eLoginApple, "iPhone", "AppleButton", "Apple", true, false},
        {eLoginGoogle, "Android", "GoogleButton", "me@example.com", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // Platform and sign-in kind come first, then the redraw: LoginStateNumberCheckCode reads
        // both to choose the button and its state.
        w->device().setPlatform(c.platform);
        S().LoginStateNumber = c.state;
        S().UserIDStr = "me@example.com";
        main.LoginStateNumberCheckCode();
        const std::string b = links + "/" + c.button;
        EXPECT_TRUE(w->findPath(b)->activeSelf());
        EXPECT_EQ(w->findPath(b + "/CheckImage")->activeSelf(), c.checked);
        EXPECT_EQ(button(b)->interactable(), c.clickable);
        // The text is compared by its term, so the check does not depend on the language in use.
        EXPECT_EQ(term(b + "/Text"), c.checked ? "MainScene_SettingAccount_5" : "MainScene_SettingAccount_4");
        if (c.account) EXPECT_EQ(text("SettingRoot/Panel/AccountSetting/Grid/AccountLine/back/Text"), c.account);
    }
}

TEST_F(SettingsTest, PagesLanguageAndFrameRateAreShownAndSavedAtOnce) {
    MainScene& main = lobby();
    click("SettingButtonRoot/ImageButton");
    EXPECT_EQ(S().BackButtonState, eMain_Setting);
    EXPECT_TRUE(shown("SettingRoot/Panel/AccountSetting"));
    click("SettingRoot/Panel/Tapbar/Grid/Tab1");
    EXPECT_TRUE(shown("SettingRoot/Panel/GameSetting"));
    EXPECT_FALSE(shown("SettingRoot/Panel/AccountSetting"));
    EXPECT_TRUE(shown("SettingRoot/Panel/Tapbar/Grid/Tab1/Highlight"));
    EXPECT_FALSE(shown("SettingRoot/Panel/Tapbar/Grid/Tab0/Highlight"));

    const std::string lgrid = "SettingRoot/Panel/GameSetting/LGrid/";
    click(lgrid + "JpButton");
    EXPECT_EQ(w->service<engine::Localization>().language(), "일본어");
    // Read while the settings are still open: the choice is stored by the click, not by closing
    // the panel.
    EXPECT_EQ(saved(S().LanguageSelect_Key), 2);
    EXPECT_TRUE(shown(lgrid + "JpButton/CheckImage"));
    EXPECT_FALSE(shown(lgrid + "KorButton/CheckImage"));
    click(lgrid + "JpButton");  // the same language again keeps the marks
    EXPECT_TRUE(shown(lgrid + "JpButton/CheckImage"));

    const std::string fps = "SettingRoot/Panel/GameSetting/FPSGrid/";
    click(fps + "Button30");
    EXPECT_EQ(S().FPSSelect, 0);
    EXPECT_EQ(saved(S().FPSSelect_Key), 0);
    EXPECT_TRUE(shown(fps + "Button30/CheckImage"));
    EXPECT_FALSE(shown(fps + "Button60/CheckImage"));
    // A value from an edited save file marks nothing new.
    main.SettingFPSActiveCode(7);
    EXPECT_TRUE(shown(fps + "Button30/CheckImage"));

    click("SettingRoot/Panel/CloseButton");
    EXPECT_FALSE(shown("SettingRoot/Panel"));
    EXPECT_EQ(S().BackButtonState, eMain_Home);
    click("SettingButtonRoot/ImageButton");
    EXPECT_TRUE(shown("SettingRoot/Panel/GameSetting")) << "reopens on the page it showed last";
}

TEST_F(SettingsTest, TheQuitPopupFromTheHomePageAndItsBackKeyStates) {
    MainScene& main = lobby();
    w->input().backKey();  // home page: the quit confirmation, with the settings closed
    w.frames(1);
    EXPECT_EQ(S().BackButtonState, eMain_Quit);
    EXPECT_TRUE(shown("SettingRoot/SettingNoticePopup"));
    EXPECT_FALSE(shown("SettingRoot/Panel"));
    EXPECT_EQ(term("SettingRoot/SettingNoticePopup/Box/SubText"), "게임종료알림");
    EXPECT_EQ(term("SettingRoot/SettingNoticePopup/Box/YesButton/Text"), "종료하기");
    // "No" goes back to the home state, while the close button tested below lands in eMain_Setting
    // and needs one more back press to get home.
    click("SettingRoot/SettingNoticePopup/Box/NoButton");
    EXPECT_EQ(S().BackButtonState, eMain_Home);
    EXPECT_FALSE(shown("SettingRoot/SettingNoticePopup"));

    main.SettingEXITButtonTouch();
    click("SettingRoot/SettingNoticePopup/Box/CloseButton");
    EXPECT_EQ(S().BackButtonState, eMain_Setting);
    main.BackButtonTouch();  // runs the settings' close on an already hidden panel
    EXPECT_EQ(S().BackButtonState, eMain_Home);

    main.SettingEXITButtonTouch();
    // Opening the confirmation must not quit by itself; the request comes with the yes button.
    EXPECT_FALSE(w->quitRequested());
    click("SettingRoot/SettingNoticePopup/Box/YesButton");
    EXPECT_TRUE(w->quitRequested());
}

TEST_F(SettingsTest, LinkingTheGuestAccountEndsInOneNoticeAndNeverLeavesTheOverlayUp) {
    struct Case {
        // arrange sets up the Google side after the popup is open and before the confirmation.
        // linked says whether the account must end as a Google one or stay a guest.
        const char* name;
        std::function<void(SettingsTest&)> arrange;
        int notice;
        bool linked;
    } cases[] = {
        {"nobody signed in at Google", [](SettingsTest&) {}, 로그인실패, false},
        {"success", [](SettingsTest& t) { t.deviceGoogleUser("g-new"); }, 계정연동완료, true},
        {"Google account of another player",
         [](SettingsTest& t) {
             // Another account already holds this Google user.
             t.deviceGoogleUser("g-taken");
             // Signs the device in once just to obtain an identity token. The order is fixed:
             // configure asks for the token, activate applies it, authenticate signs in, and then
             // idToken has something to return.
             auto token = [&] {
                 t.google().configure(true, true);
                 t.google().activate();
                 t.google().authenticate([](bool) {});
                 return t.google().idToken();
             }();
             platform::server::Client other(t.sharedService());
             other.initialize();
             // Signing in with the token creates the other player's account and ties the Google
             // user to it. The assertion returns from this lambda alone, not from the test.
             ASSERT_TRUE(other.federatedSignIn(token, platform::server::FederationKind::Google, "gpgs").success);
             // Ends the device's session, so the link under test has to sign in by itself.
             t.google().signOut();
         },
         이미가입된계정, false},
        {"account already linked",
         [](SettingsTest& t) {
             t.deviceGoogleUser("g-first");
             // Links the account for real, so the server already holds a Google user for it when
             // the second link is tried.
             t.click("SettingRoot/SettingNoticePopup/Box/YesButton");  // the first link succeeds
             ASSERT_EQ(t.notice(), 계정연동완료);
             t.deviceGoogleUser("g-second");
             // Puts the local state back to guest, so the refusal has to come from the server and
             // not from the lobby's own knowledge of the link.
             t.S().LoginStateNumber = eLoginGuest;
         },
         잘못된요청, false},
        {"server down", [](SettingsTest& t) { t.deviceGoogleUser("g-down"); t.service().failNextCalls(1); },
         로그인실패, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A link is permanent for an account, so the cases must not share one.
        restart();
        MainScene& main = lobby();
        const std::string googleButton = std::string(kLinks) + "/GoogleButton";
        click(googleButton);
        EXPECT_EQ(S().BackButtonState, eMain_AccountConnect);
        EXPECT_EQ(term("SettingRoot/SettingNoticePopup/Box/SubText"), "MainScene_SettingAccount_8");
        c.arrange(*this);
        // The already linked case leaves its success notice open. Hidden here, it cannot be
        // mistaken for the result of the click below.
        if (notice() >= 0) NoticePopup_Script::Find(*w)->gameObject()->setActive(false);
        // Says that the popup's yes button means linking. It is set again because the already
        // linked case has gone through the popup once.
        main.SettingNoticeType = 1;
        click("SettingRoot/SettingNoticePopup/Box/YesButton");
        EXPECT_EQ(notice(), c.notice);
        EXPECT_FALSE(overlayShown());
        EXPECT_FALSE(shown("SettingRoot/SettingNoticePopup"));
        // A refused link must leave the kind of sign-in untouched; a half-made change would show
        // the account as Google while the server still has a guest.
        EXPECT_EQ(S().LoginStateNumber, c.linked ? eLoginGoogle : eLoginGuest);
        if (c.linked) {
            EXPECT_EQ(saved(S().LoginStateNumber_Key), eLoginGoogle);
            EXPECT_EQ(S().UserIDStr, "g-new@example.com");
            EXPECT_TRUE(w->findPath(googleButton + "/CheckImage")->activeSelf());
            EXPECT_FALSE(button(googleButton)->interactable());
        }
    }
}

TEST_F(SettingsTest, WithoutATokenNoFederationRequestIsSent) {
    MainScene& main = lobby();
    deviceGoogleUser("g-1");
    google().configure(true, false);  // signed in, but no identity token was asked for
    // The sign-in itself succeeds here, so the empty result below comes from the missing token
    // alone. GetTokens raises the notice itself, and its caller needs no second one.
    google().activate();
    google().authenticate([](bool) {});
    EXPECT_EQ(main.GetTokens(), "");
    EXPECT_EQ(notice(), 로그인실패);
    EXPECT_NE(noticeText().find("\n(GetToken: fail)"), std::string::npos);
    // The guest account is still unlinked: a later link with a token goes through.
    NoticePopup_Script::Find(*w)->gameObject()->setActive(false);
    // Leaves the session that has no token, so the next attempt signs in again and asks for one.
    google().signOut();
    main.SettingNoticeType = 1;
    main.SettingNoticeYesTouch();
    EXPECT_EQ(notice(), 계정연동완료);
}

TEST_F(SettingsTest, LogoutReachesTheSignInEvenWhenTheServerRefuses) {
    lobby();
    // Logging out clears the stored sign-in kind whatever the server answers. If it waited for a
    // success, a player without a connection could not leave the account.
    service().failNextCalls(1);
    click("SettingRoot/Panel/AccountSetting/LogOutButton");
    EXPECT_EQ(S().LoginStateNumber, eLoginNone);
    EXPECT_EQ(saved(S().LoginStateNumber_Key), 0);
    // At 60 frames a second this allows about five seconds for the loading in between.
    for (int i = 0; i < 300 && w->activeSceneName() != "LoginScene"; ++i) w.frames(1);
    EXPECT_EQ(w->activeSceneName(), "LoginScene");
}

// ---- nickname ------------------------------------------------------------------------------

struct NickNameTest : SettingsTest {
    void typeName(const std::string& name) {
        // The keyboard opens on the text typed before; clear it first.
        click("IDBackRoot/Panel/InputPage/IDInputButton");
        // Twenty backspaces are more than the longest name typed in these tests, and backspace on
        // an empty field does no harm. The newline confirms the text, and the frames let the page
        // take it over.
        w->input().text(std::string(20, '\b') + name + "\n");
        w.frames(2);
    }
    std::string result() { return term("IDBackRoot/Panel/IDCheckRoot/Box/IDCheckText"); }
    void send() {
        click("IDBackRoot/Panel/InputPage/IDOKButton");
        w.frames(2);
    }
};

TEST_F(NickNameTest, LengthsAreCountedInTextUnitsAndCheckedBeforeSending) {
    lobby(3, true);
    // The row of this emoji and eleven letters tells the ways of counting apart: 12 characters,
    // but 2 + 11 = 13 units, so it is refused. The emoji alone has one character but 2 units and
    // is sent, while "A" with 1 unit is not.
    const std::string emoji = "\xF0\x9F\x98\x80";  // one character, two units
    struct Case {
        std::string name;
        const char* term;
    } cases[] = {
        {"", "12글자입력가능"},
        {"A", "12글자입력가능"},
        {emoji + "abcdefghijk", "12글자입력가능"},  // 13 units
        {"abcdefghijklm", "12글자입력가능"},
        {emoji, "닉네임설정완료"},  // 2 units: sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typeName(c.name);
        // The field shows what was typed even if it is too short or too long; the length is judged
        // on sending.
        EXPECT_EQ(text("IDBackRoot/Panel/InputPage/IDInputButton/IDInputText"), c.name);
        send();
        EXPECT_EQ(result(), c.term);
        EXPECT_FALSE(overlayShown());
        // Closes the result box before the next name is typed.
        click("IDBackRoot/Panel/IDCheckRoot/Box/IDCheckButton");
    }
    // The refused names never reached the server, so the one it knows is the last row's.
    EXPECT_EQ(client().nickname(), emoji);
}

TEST_F(NickNameTest, ServerVerdictsAndTheChangeButtonGoneForGood) {
    lobby(3, true);
    // Someone already has the name.
    {
        // The other player lives in its own block and is gone before the lobby's requests; the
        // account and its name stay at the server.
        platform::server::Client other(sharedService());
        other.initialize();
        ASSERT_TRUE(other.customSignUp("other-player", "a-long-enough-password").success);
        ASSERT_TRUE(other.createNickname("Taken").success);
    }
    const std::string change = "SettingRoot/Panel/AccountSetting/Grid/NickNameLine/IDChangeButton";
    ASSERT_TRUE(shown("SettingRoot") && w->findPath(change)->activeSelf());
    click(change);
    EXPECT_EQ(S().BackButtonState, eMain_NickName);
    EXPECT_TRUE(shown("IDBackRoot/Panel"));

    typeName("Taken");
    send();
    EXPECT_EQ(result(), "중복된닉네임");
    typeName(" spaced ");
    send();
    EXPECT_EQ(result(), "잘못된닉네임");
    typeName("Fresh");
    // Set after typing, so the failure hits the request for the name. The player keeps the right
    // to change it, as the flag below shows.
    service().failNextCalls(1);
    send();
    EXPECT_EQ(result(), "닉네임만들기실패");
    EXPECT_TRUE(S().NickNameAutoUser);

    // Sent again without typing: a failed request leaves the text in place.
    send();
    EXPECT_EQ(result(), "닉네임설정완료");
    EXPECT_FALSE(S().NickNameAutoUser);
    EXPECT_EQ(S().NickNameStr, "Fresh");
    // The default is true, so a value that was never written would fail here.
    EXPECT_EQ(platform::save::SaveStore(S().SaveFilePath()).load(S().NickNameAutoUser_Key, true), false);
    EXPECT_FALSE(w->findPath(change)->activeSelf());
    click("IDBackRoot/Panel/IDCheckRoot/Box/IDCheckButton");
    EXPECT_FALSE(shown("IDBackRoot/Panel"));
    EXPECT_EQ(S().BackButtonState, eMain_NickName);
    EXPECT_EQ(text("SettingRoot/Panel/AccountSetting/Grid/NickNameLine/back/Text"), "Fresh");

    // The next lobby visit offers no change.
    w->loadScene("MainScene");
    // A new start has to hide the button from the stored flag, not just from the click that used
    // the change up.
    w.frames(2);
    EXPECT_FALSE(w->findPath(change)->activeSelf());
}

TEST_F(NickNameTest, ACancelledKeyboardKeepsThePreviousText) {
    MainScene& main = lobby(3, true);
    typeName("First");
    click("IDBackRoot/Panel/InputPage/IDInputButton");
    // No newline, so the text is typed but not confirmed when the keyboard is cancelled.
    w->input().text("Other");
    w.frames(1);
    // Cancelling must restore both the stored text and the one on screen; checking one alone would
    // miss a field still showing "Other".
    main.Keyboard->cancel();
    w.frames(2);
    EXPECT_EQ(main.InputText, "First");
    EXPECT_EQ(text("IDBackRoot/Panel/InputPage/IDInputButton/IDInputText"), "First");
}

// ---- tutorial ------------------------------------------------------------------------------

struct TutorialTest : SettingsTest {
    // The middle of the object on the screen, or -1, -1 if it is missing or has no rectangle.
    engine::Vector2 centre(const std::string& path) {
        GameObject* o = w->findPath(path);
        auto r = o ? engine::screenRect(*o) : std::nullopt;
        return r ? r->center() : engine::Vector2{-1, -1};
    }
};

TEST_F(TutorialTest, ThreePointedStepsLeadFromTheLobbyToThePlayButton) {
    // A counter of 0 is what starts the tutorial. It opens with a text alone; the frame and the
    // blockers appear after that text is touched.
    MainScene& main = lobby(0);
    EXPECT_TRUE(shown("TutorialRoot/Tutorial/TextBack"));
    EXPECT_FALSE(shown("TutorialRoot/Tutorial/TutorialPoint"));
    EXPECT_FALSE(shown("TutorialRoot/Tutorial/TouchBlock"));

    click("TutorialRoot/Tutorial/TextBack/TouchImage");
    EXPECT_FALSE(shown("TutorialRoot/Tutorial/TextBack"));
    EXPECT_FALSE(shown("TutorialRoot/Tutorial/TutorialText"));

    struct Step {
        const char* target;
        engine::Vector2 size;
    };
    // Checks that the frame lies on the target with the given size and that exactly the blocker of
    // this step is active. There is one blocker per step, so a leftover one would swallow touches
    // meant for a later target.
    auto expectStep = [&](int n, const Step& step) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(shown("TutorialRoot/Tutorial/TutorialPoint"));
        engine::Vector2 frame = centre("TutorialRoot/Tutorial/TutorialPoint");
        engine::Vector2 target = centre(step.target);
        EXPECT_NEAR(frame.x, target.x, 0.5f);
        EXPECT_NEAR(frame.y, target.y, 0.5f);
        auto* rt = w->findPath("TutorialRoot/Tutorial/TutorialPoint")->getComponent<engine::RectTransform>();
        EXPECT_NEAR(rt->sizeDelta.x, step.size.x, 1e-3);
        EXPECT_NEAR(rt->sizeDelta.y, step.size.y, 1e-3);
        EXPECT_TRUE(shown("TutorialRoot/Tutorial/HandImage"));
        GameObject* blocks = w->findPath("TutorialRoot/Tutorial/TouchBlock");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(blocks->child(size_t(i))->activeSelf(), i == n);
        // A touch on the target goes through; one beside it lands on the blocker.
        EXPECT_NE(engine::hitTestWidgets(*w, target), blocks->child(size_t(n)));
        EXPECT_EQ(engine::hitTestWidgets(*w, {target.x, target.y + 300}), blocks->child(size_t(n)));
    };
    expectStep(0, {"NormalStageButton", {253.2f, 103.9f}});

    engine::Vector2 stageButton = centre("NormalStageButton");
    // The tap is routed by position instead of invoking the button, so it succeeds only if the
    // blocker really lets it through.
    engine::routeTouch(*w, stageButton, 0);
    engine::routeTouch(*w, stageButton, 2);
    w.frames(1);
    EXPECT_EQ(S().BackButtonState, eMain_StagePage);
    auto* scroll = w->findPath("StageScrollView")->getComponent<engine::ScrollRect>();
    // The list is locked during the tutorial. If it could scroll, the stage would slide away from
    // the frame and the gap made for it.
    EXPECT_FALSE(scroll->vertical);
    w.frames(3);
    EXPECT_TRUE(w->findPath("TutorialRoot/Tutorial/TouchBlock")->child(0)->activeSelf()) << "not before 0.1 s";
    // Together with the frames before, this is 8 to 9 frames, about 0.14 s at 60 a second, and so
    // past the 0.1 s delay. After the first few the old blocker still had to be up.
    w.frames(5);
    const std::string slot = "StageScrollView/#0/#0/StageCell/Stage_1";
    expectStep(1, {slot.c_str(), {78, 78}});

    engine::Vector2 stage = centre(slot);
    engine::routeTouch(*w, stage, 0);
    engine::routeTouch(*w, stage, 2);
    w.frames(1);
    expectStep(2, {"NormalStageBack/#0/PlayButton", {202.2f, 94.7f}});

    // Reopening the stage page shows step 1 again after 0.1 s.
    main.NormalStageButtonTouch();
    // Eight frames are about 0.13 s, just past the same delay.
    w.frames(8);
    EXPECT_TRUE(w->findPath("TutorialRoot/Tutorial/TouchBlock")->child(1)->activeSelf());
}

TEST_F(TutorialTest, APlayerPastTheFirstBattleSeesNoTutorialAndScrollsFreely) {
    // Any counter above 0 ends this tutorial, though the back key waits for 3, so 1 and 2 are
    // tested as well.
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        restart();
        MainScene& main = lobby(count);
        EXPECT_FALSE(shown("TutorialRoot/Tutorial"));
        main.NormalStageButtonTouch();
        // Ten frames, about 0.17 s, outlast the delay of the second step; a tutorial wrongly
        // started would be visible by now.
        w.frames(10);
        EXPECT_TRUE(w->findPath("StageScrollView")->getComponent<engine::ScrollRect>()->vertical);
        EXPECT_FALSE(shown("TutorialRoot/Tutorial"));
    }
}

}  // namespace
