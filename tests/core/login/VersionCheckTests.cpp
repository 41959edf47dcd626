/*
 * Checks the comparison of app and server versions on its own, and then the update popup that the
 * login scene builds on it. The popup holds the sign-in back: a forced update leaves no way past
 * it, while an optional one can be closed and the sign-in continues.
 */
#include "core/login/LoginFixture.h"
#include "engine/ui/Button.h"

namespace login_test {
namespace {

TEST(VersionCheck, OnlyAHigherMajorOrMinorAsksForAnUpdate) {
    struct Case {
        const char* app;
        const char* server;
        std::optional<bool> needed;
    };
    // Parts compare as numbers, so 10 is above 2 in "1.10.0". The major part goes first: app 2.0.0
    // needs nothing from 1.9.9 although its minor part is lower. An unreadable version gives no
    // answer rather than false.
    const Case cases[] = {
        {"1.2.9", "1.3.0", true},  {"1.3.0", "1.2.9", false}, {"2.0.0", "1.9.9", false},
        {"1.2.3", "1.2.7", false}, {"1.9.0", "2.0.0", true},  {"1.2.0", "1.10.0", true},
        {"1.2.0", "1.2", false},   // the server's patch is never needed
        {"1.2", "1.3.0", std::nullopt},  // an app version needs all three parts
        {"1.2.0", "1.x.0", std::nullopt}, {"1.2.0", "2", std::nullopt}, {"1.2.0", "", std::nullopt},
        {"a.2.0", "1.2.0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LoginScene::UpdateNeeded(c.app, c.server), c.needed) << c.app << " vs " << c.server;
}

struct VersionPopupTest : LoginFixture {};

TEST_F(VersionPopupTest, AForcedUpdateWaitsAndAnOptionalOneCanBeClosed) {
    for (const char* type : {"2", "1"}) {
        SCOPED_TRACE(type);
        restart();
        w->device().setAppVersion("1.2.9");
        // Published before the scene opens, since the check runs while it opens. Type "2" is the
        // forced update and "1" the optional one.
        ASSERT_TRUE(service().adminSetLatestVersion("1.3.0", type).success);
        LoginScene& login = open();
        EXPECT_TRUE(login.UpdateCheck);
        EXPECT_TRUE(shown("UpdateNoticRoot/UpdatePopup"));
        auto* sub = w->findPath("UpdateNoticRoot/UpdatePopup/SubText")->getComponent<engine::LocalizedText>();
        EXPECT_EQ(sub->term(), type == std::string("2") ? "새로운업데이트2" : "새로운업데이트1");
        EXPECT_FALSE(shown("LoginRoot/LoginPanel") && shown("LanguageRoot/LanguagePanel"));

        w->findPath("UpdateNoticRoot/UpdatePopup/OKButton")->getComponent<engine::Button>()->onClick.invoke();
        // The restart gives each type a new world, so the count starts from zero.
        EXPECT_EQ(w->device().openedURLs().size(), 1u);
        EXPECT_TRUE(shown("UpdateNoticRoot/UpdatePopup")) << "the popup stays after the store opened";

        const bool optional = type == std::string("1");
        EXPECT_EQ(shown("UpdateNoticRoot/UpdatePopup/CloseButton"), optional);
        if (optional) {
            w->findPath("UpdateNoticRoot/UpdatePopup/CloseButton")->getComponent<engine::Button>()->onClick.invoke();
            EXPECT_FALSE(shown("UpdateNoticRoot/UpdatePopup"));
            EXPECT_TRUE(shown("LanguageRoot/LanguagePanel")) << "the sign-in goes on";
        }
    }
}

TEST_F(VersionPopupTest, NoPublishedVersionLetsTheSignInGoOn) {
    LoginScene& login = open();
    EXPECT_FALSE(login.UpdateCheck);
    // With no version to compare, the scene goes on to wait for a sign-in button.
    EXPECT_TRUE(login.WaitingForButton());
}

}  // namespace
}  // namespace login_test
