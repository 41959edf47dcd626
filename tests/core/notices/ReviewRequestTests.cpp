/*
 * Walks the two-page review request popup by pressing its buttons and checks the texts, the pop
 * animation and the store page it opens. The script's ReviewCount is the page state: the first
 * answer takes it to 1 and changes the texts, the second takes it to 2 and closes the popup, and
 * later presses leave it there. Opened pages are read from the device's list of URLs, which keeps
 * growing within a test.
 */
#include <gtest/gtest.h>

#include "core/CoreSceneFixture.h"
#include "core/notices/ReviewRequestPopupScript.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"

namespace {

struct ReviewRequest : CoreSceneFixture, ::testing::Test {
    engine::GameObject* popup = nullptr;
    // The popup is instantiated under its own root, and one frame runs before a test presses
    // anything, so the script has had a frame in the world.
    ReviewRequest() {
        engine::GameObject* root = w->createObject("ReviewRequestRoot");
        popup = engine::Resources::instantiate(*w, kReviewRequestPopupPath, root);
        w.frames(1);
    }
    ReviewRequestPopupScript& script() { return *popup->getComponent<ReviewRequestPopupScript>(); }
    void press(bool ok) {
        // The buttons are told apart by their order in the grid: child 0 is OK, child 1 the
        // refusal.
        popup->findChild("ButtonGrid")->child(ok ? 0 : 1)->getComponent<engine::Button>()->onClick.invoke();
    }
    const std::vector<std::string>& opened() { return w->device().openedURLs(); }
};

TEST_F(ReviewRequest, TheFirstAnswerTurnsThePageWithAPop) {
    for (bool ok : {true, false}) {
        // Both answers use the same popup, so the count is put back to 0 to make the next press a
        // first answer again.
        script().ReviewCount = 0;
        press(ok);
        EXPECT_EQ(script().ReviewCount, 1);
        EXPECT_EQ(term("ReviewRequestRoot/ReviewRequestPopup/SubText"), ok ? "리뷰요청2" : "리뷰요청5");
        EXPECT_EQ(term("ReviewRequestRoot/ReviewRequestPopup/ButtonGrid/#0/Text"), "리뷰요청3");
        EXPECT_EQ(term("ReviewRequestRoot/ReviewRequestPopup/ButtonGrid/#1/Text"), "리뷰요청4");
        EXPECT_TRUE(popup->activeSelf());
        seconds(0.1);
        // The pop swells to about 1.2 at 0.1 s and is back at 1 by 0.22 s.
        EXPECT_NEAR(popup->localScale().x, 1.2f, 0.01f);
        seconds(0.12);
        EXPECT_NEAR(popup->localScale().x, 1.f, 0.001f);
    }
    EXPECT_TRUE(opened().empty());
}

TEST_F(ReviewRequest, OnlyOKOnTheSecondPageOpensTheChannelsStorePageAndOnce) {
    struct Case {
        bool first, second;
        int channel;
        std::string page;  // "" none
    };
    const Case cases[] = {
        {true, true, 0, S().StoreAddress_Google},
        {false, true, 1, S().StoreAddress_Alternative},
        {true, false, 0, ""},
        {false, false, 1, ""},
    };
    // If both channels had the same address, the cases could not show that the channel number
    // picks the page.
    ASSERT_NE(S().StoreAddress_Google, S().StoreAddress_Alternative);
    for (const Case& c : cases) {
        engine::GameObject* root = find("ReviewRequestRoot");
        // The previous case closed its popup, so a new one is made; storing it in the member
        // points script() and press() at the new instance.
        popup = engine::Resources::instantiate(*w, kReviewRequestPopupPath, root);
        w.frames(1);
        S().InAppStoreCheckNumber = c.channel;
        // The list still holds the pages of earlier cases, so a case is judged by growth: one
        // entry when the second answer is OK, none otherwise, whatever the first answer was.
        size_t before = opened().size();
        press(c.first);
        press(c.second);
        EXPECT_EQ(script().ReviewCount, 2);
        EXPECT_FALSE(popup->activeSelf());
        press(true);  // a third press does nothing
        press(false);
        EXPECT_EQ(script().ReviewCount, 2);
        ASSERT_EQ(opened().size(), before + (c.page.empty() ? 0 : 1)) << c.first << c.second;
        if (!c.page.empty()) {
            EXPECT_EQ(opened().back(), c.page);
        }
    }
}

}  // namespace
