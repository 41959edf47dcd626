/*
 * Exercises the popup notice, the short notice band and the loading overlay in a world set up by
 * the shared scene fixture. A test shows a notice by its integer code, presses OK through the
 * button's onClick, and then reads back the scene objects, their localization terms and the state
 * behind S(). Time moves when a test calls seconds() or frames(), so the order of those calls and
 * the checks between them is what pins down the timing. The popup's close is followed into the
 * scene fade that code 2 starts.
 */
#include <gtest/gtest.h>

#include "core/notices/Canvas_Loading_Script.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/CoreSceneFixture.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Button.h"

namespace {

struct Notices : CoreSceneFixture, ::testing::Test {
    NoticePopup_Script& popup() { return *NoticePopup_Script::Find(*w); }
    NoticeSimple_Script& simple() { return *NoticeSimple_Script::Find(*w); }
    void pressOK() { find("NoticeRoot/NoticePopup/OKButton")->getComponent<engine::Button>()->onClick.invoke(); }
};

TEST_F(Notices, EachCodeShowsItsTermAndCodesWithoutOneKeepTheText) {
    struct Case {
        int code;
        const char* modal;  // "" keeps the text
        const char* shortTerm;
    };
    // Codes 0, 1 and 4 set a term in both notices, 2, 3 and 5 to 9 in the popup alone, 13 to 16 in
    // the short notice alone, and 11 in neither.
    const Case cases[] = {
        {0, "스태미너부족", "스태미너부족"},
        {1, "아이템부족", "아이템부족"},
        {2, "MainScene_ServerConnectF", ""},
        {3, "MainScene_Post4", ""},
        {4, "재화부족", "재화부족"},
        {5, "MainScene_SettingSave", ""},
        {6, "로그인실패", ""},
        {7, "MainScene_SettingAccount_9", ""},
        {8, "MainScene_SettingAccount_11", ""},
        {9, "MainScene_SettingAccount_10", ""},
        {11, "", ""},
        {13, "", "아티팩트장착알림"},
        {14, "", "아이템이없음"},
        {15, "", "MainScene_Post2"},
        {16, "", "도전불가"},
    };
    auto& terms = w->service<engine::Localization>();
    for (const Case& c : cases) {
        // Both texts go back to a marker before each code. Without it the term left by the
        // previous row would still be there, and a code that sets nothing could not be told from
        // one that repeats it.
        engine::LocalizedText::ensure(*find("NoticeRoot/NoticePopup/SubText")).setTerm("Before");
        engine::LocalizedText::ensure(*find("NoticeRoot/NoticeSimple/SubText")).setTerm("Before");
        popup().NoticePopup(c.code);
        simple().NoticeSimple(c.code);
        EXPECT_EQ(popup().Type, c.code);
        // An empty expected term means the marker must survive: code 13 leaves the popup at
        // "Before" while the short notice moves to its own term.
        EXPECT_EQ(term("NoticeRoot/NoticePopup/SubText"), *c.modal ? c.modal : "Before") << c.code;
        EXPECT_EQ(term("NoticeRoot/NoticeSimple/SubText"), *c.shortTerm ? c.shortTerm : "Before") << c.code;
        // Every term a notice can show has a text in the table.
        for (const char* t : {c.modal, c.shortTerm}) {
            if (*t) {
                EXPECT_TRUE(terms.table().hasTerm(t)) << t;
            }
        }
    }
}

TEST_F(Notices, ClosingCodeTwoFadesOnceToLoginSceneOthersJustHide) {
    // Code 5 stands for the plain close: OK hides the popup, clears the back-button flag and
    // queues no scene fade.
    popup().NoticePopup(5);
    EXPECT_TRUE(S().BackButton_Popup);
    pressOK();
    EXPECT_FALSE(S().BackButton_Popup);
    EXPECT_FALSE(find("NoticeRoot/NoticePopup")->activeSelf());
    EXPECT_TRUE(S().PendingSceneFades.empty());

    popup().NoticePopup(2);
    EXPECT_FALSE(find("NoticeRoot/NoticePopup/TitleText")->activeSelf());
    EXPECT_TRUE(find("NoticeRoot/NoticePopup/NetImage")->activeSelf());
    popup().NoticePopup(7);  // only code 2 touches the title and the network picture
    EXPECT_FALSE(find("NoticeRoot/NoticePopup/TitleText")->activeSelf());
    EXPECT_TRUE(find("NoticeRoot/NoticePopup/NetImage")->activeSelf());

    popup().NoticePopup(2);
    pressOK();
    // The comparison with a one-element vector below is what catches a second fade: two presses
    // must still leave a single "LoginScene" entry.
    pressOK();  // an impatient second press changes nothing
    EXPECT_FALSE(S().BackButton_Popup);
    EXPECT_TRUE(find("NoticeRoot/NoticePopup")->activeSelf()) << "the notice stays up under the fade";
    EXPECT_EQ(S().PendingSceneFades, std::vector<std::string>{"LoginScene"});
    // 0.35 s lies just past the 0.3 s between the fade's start and the scene change, so the world
    // is in the loading scene; the next 1.5 s cover the loading bar and the entry into the login
    // scene.
    seconds(0.35);
    EXPECT_EQ(w->activeSceneName(), "LoadingScene");
    seconds(1.5);
    EXPECT_EQ(w->activeSceneName(), "LoginScene");
    EXPECT_FALSE(find("NoticeRoot/NoticePopup")->activeSelf()) << "a fresh scene, a fresh notice";
}

TEST_F(Notices, ShortNoticeShowsForAboutOneSecondAndALaterOneReplacesIt) {
    engine::GameObject* band = find("NoticeRoot/NoticeSimple");
    simple().NoticeSimple(0);
    EXPECT_TRUE(band->activeSelf());
    // The band opens by its vertical scale, from 0 at the call to 1 within 0.25 s, so being active
    // does not yet mean being visible.
    EXPECT_FLOAT_EQ(band->localScale().y, 0);
    seconds(0.25);
    EXPECT_FLOAT_EQ(band->localScale().y, 1);
    seconds(0.8);  // 1.05 s
    EXPECT_TRUE(band->activeSelf());
    seconds(0.1);  // 1.15 s
    EXPECT_FALSE(band->activeSelf());

    simple().NoticeSimple(0);
    seconds(0.5);
    simple().NoticeSimple(4);
    EXPECT_EQ(term("NoticeRoot/NoticeSimple/SubText"), "재화부족");
    // 0.5 + 0.65 = 1.15 s after the first show, the moment at which a single show was found hidden
    // above. The band is still up because the second show, 0.65 s old here, replaced the first
    // one's end.
    seconds(0.65);  // past the end of the first show: the second holds on
    EXPECT_TRUE(band->activeSelf());
    EXPECT_FLOAT_EQ(band->localScale().y, 1);
    seconds(0.5);  // 1.15 s after the second
    EXPECT_FALSE(band->activeSelf());
}

TEST_F(Notices, LoadingOverlaySpinnerTurnsClockwiseWithoutEnd) {
    engine::GameObject* overlay = Canvas_Loading_Script::Overlay(*w);
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->activeSelf());
    engine::GameObject* spinner = overlay->findChild("LoadingSpinner");
    ASSERT_NE(spinner->getComponent<Canvas_Loading_Script>(), nullptr);
    overlay->setActive(true);
    w.frames(1);  // the spinner starts
    seconds(0.25);
    // The angle between two rotations has no sign, so direction shows in the target: a
    // counterclockwise spinner would stand at +90 after 0.25 s, 180 degrees away from -90. After
    // 0.75 s a spinner that had started over at the half turn would be at -90 instead of -270,
    // again 180 degrees off.
    auto angleTo = [&](float z) {
        return engine::Quaternion::angle(spinner->localRotation(), engine::Quaternion::euler({0, 0, z}));
    };
    EXPECT_LT(angleTo(-90), 4.f);
    seconds(0.5);
    EXPECT_LT(angleTo(-270), 4.f) << "the second half turn carries on from the first";
}

}  // namespace
