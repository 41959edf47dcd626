// The mailbox: the expiry line, the list (admin posts before ranking posts), the dot, receiving
// one post, and receiving all with its failures told apart from an empty mailbox.

#include "lobby/economy/EconomyFixture.h"
#include "lobby/economy/mail/MailPosts.h"

namespace {

using economy_test::EconomyFixture;
using json = nlohmann::json;

// Checks the mailbox from its two pure helpers up to the buttons the player presses. The helpers
// turn an expiry into a term and a tag, and filter a post's items down to what may be paid. The
// window tests put posts on the test service, open the mailbox, receive one or all, and compare
// the list, the dot, the reward popup, the balances and the player's row. Failures are injected by
// counting service calls, so those tests depend on the order in which the game makes its calls:
// clock, admin list, ranking list, and admin receive before ranking receive.
TEST(MailExpiryTest, HoursUnderADayElseWholeDays) {
    const std::string now = "2024-05-06T12:00:00.000Z";
    const struct {
        const char* expires;
        const char* term;
        const char* tag;
    } cases[] = {
        {"2024-05-07T18:00:00.000Z", "MainScene_Post1", "1"},   // 30 h
        {"2024-05-07T12:00:00.000Z", "MainScene_Post1", "1"},   // exactly 24 h
        {"2024-05-07T11:50:00.000Z", "MainScene_Post5", "23"},  // 23 h 50
        {"2024-05-13T11:59:59.000Z", "MainScene_Post1", "6"},   // a second short of 7 days
        {"", "MainScene_Post5", "0"},                           // no expiry: due now
        {"next week", "MainScene_Post5", "0"},
        {"2024-05-06T11:00:00.000Z", "MainScene_Post5", "0"},   // past, with the clock a little ahead
    };
    for (const auto& c : cases) {
        const MailExpiryText t = MailExpiryTextMake(c.expires, now);
        EXPECT_EQ(t.term, c.term) << c.expires;
        EXPECT_EQ(t.tag, c.tag) << c.expires;
    }
    // Without a current time even a valid expiry gives an empty term, unlike an unreadable expiry,
    // which counts as 0 hours left.
    EXPECT_EQ(MailExpiryTextMake("2024-05-07T18:00:00.000Z", "").term, "") << "no server time, no line";
}

TEST(MailItemsTest, OnlyKnownCodesWithPositiveCountsAreBookable) {
    const std::vector<std::string> known = {"Gold", "Gem", "Token"};
    // Two entries pass: the first, and the last, whose "item" is a plain string instead of an
    // object. The others fail on a negative or zero count, an unknown code, a count above the int
    // range, a fraction, a code that is not a string, a missing item, and an entry that is no
    // object.
    const json items = json::parse(R"([
        {"item": {"Item": "Gold"}, "itemCount": 500},
        {"item": {"Item": "Gem"}, "itemCount": -50},
        {"item": {"Item": "Gem"}, "itemCount": 0},
        {"item": {"Item": "Diamond"}, "itemCount": 5},
        {"item": {"Item": "Token"}, "itemCount": 3000000000},
        {"item": {"Item": "Token"}, "itemCount": 2.5},
        {"item": {"Item": 7}, "itemCount": 1},
        {"itemCount": 1},
        "Gold",
        {"item": "Token", "itemCount": 30}
    ])");
    std::vector<std::string> got;
    for (const MailItem& i : MailBookableItems(items, known)) got.push_back(i.code + " " + std::to_string(i.count));
    EXPECT_EQ(got, (std::vector<std::string>{"Gold 500", "Token 30"}));
    // An object where the array should be gives no items instead of an error.
    EXPECT_TRUE(MailBookableItems(json::object(), known).empty());
}

struct MailTest : EconomyFixture {
    // Looked up afresh on each call, because a scene reload or a new listing can replace the
    // objects an older pointer refers to.
    engine::GameObject* content() { return w->findPath("MailRoot/#0/Scroll View/Viewport/MailContent"); }
    std::vector<std::string> titles() {
        std::vector<std::string> out;
        // A missing list object gives an empty vector rather than a crash, so a failed comparison
        // still prints readable titles.
        for (size_t i = 0; content() && i < content()->childCount(); ++i)
            out.push_back(content()->child(i)->findChild("TitleText")->getComponent<engine::Text>()->text());
        return out;
    }
    bool dot() { return shown("ETCGrid/#1/NoticeDot"); }
    void openMail() {
        tap("ETCGrid/#1");
        // The list is filled from service replies that arrive on later frames, so reading it
        // straight after the tap would be too early.
        frames(3);
    }
};

TEST_F(MailTest, TheDotShowsAtTheStartOnlyWhenAPostWaits) {
    lobby();
    frames(2);
    EXPECT_FALSE(dot());
    post(2, "Weekly rank 3", {{"Gem", 300}});
    // The post was made while the lobby was already running; loading the scene again repeats the
    // start, which is where the dot is decided here.
    w->loadScene("MainScene");
    frames(4);
    EXPECT_TRUE(dot());
}

TEST_F(MailTest, AdminPostsAreListedBeforeRankingPostsWithTheirFirstItemAndExpiry) {
    // The two kinds are posted interleaved, so the expected order can come only from grouping by
    // kind and not from posting time alone.
    post(2, "rank A", {{"Gem", 300}});
    post(0, "admin 1", {{"Gold", 1000}, {"Gem", 5}});
    post(2, "rank B", {{"Token", 50}});
    // 30 hours is over a day and selects the day term, while the 23 h 50 min of the next post
    // selects the hour term. The spare 50 minutes keep the tag at 23 although a few frames pass
    // before the listing.
    post(0, "admin 2", {{"Gem", 10}}, 30LL * 3'600'000);
    post(0, "admin 3", {{"LegendHeroTicket", 1}}, 23LL * 3'600'000 + 50 * 60'000);
    MainScene& main = lobby();
    openMail();
    EXPECT_EQ(S().BackButtonState, eMain_Mail);
    EXPECT_FALSE(overlayShown());
    // The server lists each kind newest first.
    EXPECT_EQ(titles(), (std::vector<std::string>{"admin 3", "admin 2", "admin 1", "rank B", "rank A"}));
    EXPECT_FALSE(shown("MailRoot/#0/EmptyMailText"));
    engine::GameObject* admin3 = content()->child(0);
    EXPECT_EQ(icon(admin3->find("ItemBack/ItemIcon")), "LegendHeroTicket");
    EXPECT_EQ(admin3->find("ItemBack/ItemNumText")->getComponent<engine::Text>()->text(), "1");
    EXPECT_EQ(term(admin3->findChild("TimeText")), "MainScene_Post5");
    EXPECT_EQ(admin3->findChild("TimeText")->getComponent<engine::LocalizedText>()->parameters().at("TAG"), "23");
    EXPECT_EQ(term(content()->child(1)->findChild("TimeText")), "MainScene_Post1");
    EXPECT_EQ(icon(content()->child(2)->find("ItemBack/ItemIcon")), "Gold") << "the first item";

    // Opening again lists afresh; closing goes home.
    openMail();
    // Five and not ten: the cells of the first opening must be gone before the second listing is
    // added.
    EXPECT_EQ(titles().size(), 5u);
    main.MailCloseButtonTouch();
    EXPECT_FALSE(shown("MailRoot/#0"));
    EXPECT_EQ(S().BackButtonState, eMain_Home);
}

TEST_F(MailTest, WithoutTheClockThePostsAreStillListedWithoutExpiry) {
    post(0, "admin", {{"Gold", 10}});
    lobby();
    // Set after the lobby has started, since calls made by the start would otherwise use up the
    // failure.
    service().failNextCalls(1);  // the clock read at the opening
    openMail();
    ASSERT_EQ(titles(), (std::vector<std::string>{"admin"}));
    EXPECT_EQ(content()->child(0)->findChild("TimeText")->getComponent<engine::Text>()->text(), "");
    EXPECT_FALSE(overlayShown());
}

TEST_F(MailTest, AFailedAdminListHidesTheOverlayAndListsNothing) {
    post(0, "admin", {{"Gold", 10}});
    post(2, "rank", {{"Gold", 10}});
    lobby();
    // The ranking list is not made to fail, yet its post is expected to stay out: a failed admin
    // list ends the whole listing.
    service().failNextCalls(2);  // the clock read and the admin list
    openMail();
    EXPECT_TRUE(titles().empty());
    EXPECT_FALSE(overlayShown());
    EXPECT_TRUE(shown("MailRoot/#0/EmptyMailText"));
}

TEST_F(MailTest, ReceivingOnePostBooksItsItemsAndTheLastOneClearsTheDot) {
    post(0, "first", {{"Gold", 1000}, {"Gem", 5}});
    post(0, "second", {{"Token", 30}});
    lobby();
    frames(2);
    ASSERT_TRUE(dot());
    openMail();
    ASSERT_EQ(titles(), (std::vector<std::string>{"second", "first"}));
    // Balances are compared as differences from here, so the test does not depend on what a new
    // player starts with.
    const int gold = S().GoldNumber, gem = S().GemNumber, token = S().TokenNumber;

    // Newest first puts "second" at #0, so #1 is the older post with two items.
    tap("MailRoot/#0/Scroll View/Viewport/MailContent/#1/GetButton");
    // Checked before any frame runs: the overlay has to be up from the press itself, while the
    // reply is still pending.
    EXPECT_TRUE(overlayShown());
    frames(3);
    EXPECT_EQ(S().GoldNumber, gold + 1000);
    EXPECT_EQ(S().GemNumber, gem + 5);
    EXPECT_EQ(S().TokenNumber, token) << "only the pressed post";
    EXPECT_TRUE(shown("RewardRoot/Panel2"));
    EXPECT_EQ(rewardCells(), (std::vector<std::string>{"Gold 1000", "Gem 5"}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"second"}));
    EXPECT_TRUE(dot()) << "a post is still listed";
    EXPECT_EQ(row()["Gold"], gold + 1000);
    // One log for the whole post, not one for each of its two items.
    EXPECT_EQ(logs("PostSave"), 1);

    tap("MailRoot/#0/Scroll View/Viewport/MailContent/#0/GetButton");
    frames(3);
    EXPECT_EQ(S().TokenNumber, token + 30);
    // The popup was left open by the first receive, so its Gold and Gem cells must be replaced,
    // not added to.
    EXPECT_EQ(rewardCells(), (std::vector<std::string>{"Token 30"}));
    EXPECT_TRUE(titles().empty());
    EXPECT_FALSE(dot());
}

TEST_F(MailTest, AFailedReceiveKeepsTheCellAndBooksNothing) {
    post(0, "gift", {{"Gold", 1000}});
    lobby();
    openMail();
    const int gold = S().GoldNumber;
    // Armed after the mailbox has been listed, so that the receive call is the one that fails.
    service().failNextCalls(1);
    tap("MailRoot/#0/Scroll View/Viewport/MailContent/#0/GetButton");
    frames(3);
    EXPECT_EQ(S().GoldNumber, gold);
    EXPECT_EQ(titles(), (std::vector<std::string>{"gift"}));
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(shown("RewardRoot/Panel2"));
}

TEST_F(MailTest, ReceivingAllWithOnlyRankingPostsShowsTheirItemsOnce) {
    post(2, "rank week 1", {{"Gem", 300}});
    post(2, "rank week 2", {{"Gem", 100}, {"Token", 20}});
    lobby();
    openMail();
    const int gem = S().GemNumber;
    tap("MailRoot/#0/AllGetButton");
    frames(4);
    EXPECT_EQ(S().GemNumber, gem + 400);
    EXPECT_TRUE(shown("RewardRoot/Panel2"));
    // Cells follow the newest-first order of the posts and equal codes are not merged: Gem 100 and
    // Gem 300 stay apart, while the balance rises by their sum, 400.
    EXPECT_EQ(rewardCells(), (std::vector<std::string>{"Gem 100", "Token 20", "Gem 300"}));
    EXPECT_TRUE(titles().empty());
    EXPECT_TRUE(shown("MailRoot/#0/EmptyMailText"));
    EXPECT_FALSE(dot());
    // Having no admin posts must not raise the no-mail notice when ranking posts were received.
    EXPECT_EQ(shortNotice(), "");
    EXPECT_EQ(row()["Gem"], gem + 400);
    EXPECT_EQ(logs("PostSave"), 1);
}

TEST_F(MailTest, ReceivingAllSkipsPostsWithoutItemsAndCountsThatWouldTake) {
    post(0, "empty", {});
    // The service stores this post although the command-line tool would refuse its items, so the
    // filtering on the game's side is what keeps 500 gold from being taken.
    post(0, "taking", {{"Gold", -500}, {"Diamond", 5}});
    post(0, "giving", {{"Gem", 10}});
    lobby();
    openMail();
    const int gold = S().GoldNumber, gem = S().GemNumber;
    tap("MailRoot/#0/AllGetButton");
    frames(4);
    EXPECT_EQ(S().GoldNumber, gold);
    EXPECT_EQ(S().GemNumber, gem + 10);
    EXPECT_EQ(rewardCells(), (std::vector<std::string>{"Gem 10"}));
    EXPECT_TRUE(titles().empty()) << "all three were taken from the server";
}

TEST_F(MailTest, ReceivingAllWithNothingThereSaysNoMail) {
    MainScene& main = lobby();
    openMail();
    main.MailAllGetButtonTouch();
    frames(4);
    // An empty mailbox gives the short notice and leaves the other notice at -1; a lost connection
    // does the reverse.
    EXPECT_EQ(shortNotice(), "MainScene_Post2");
    EXPECT_EQ(notice(), -1);
    EXPECT_FALSE(shown("RewardRoot/Panel2"));
    EXPECT_TRUE(shown("MailRoot/#0/EmptyMailText"));
    EXPECT_EQ(logs("PostSave"), 0);
}

TEST_F(MailTest, ALostConnectionWhileReceivingAllIsNotReportedAsNoMail) {
    post(0, "admin", {{"Gold", 1000}});
    post(2, "rank", {{"Gem", 300}});
    lobby();
    frames(2);
    openMail();
    const int gold = S().GoldNumber, gem = S().GemNumber;
    // Both receives fail, the admin one and the ranking one, so nothing may be booked and both
    // cells must stay.
    service().failNextCalls(2);
    tap("MailRoot/#0/AllGetButton");
    frames(4);
    EXPECT_EQ(notice(), 서버와접속끊어짐);
    EXPECT_EQ(shortNotice(), "");
    EXPECT_EQ(titles(), (std::vector<std::string>{"admin", "rank"}));
    EXPECT_TRUE(dot());
    // The empty text would tell the player that the posts are gone, though they still wait on the
    // server.
    EXPECT_FALSE(shown("MailRoot/#0/EmptyMailText"));
    EXPECT_EQ(S().GoldNumber, gold);
    EXPECT_EQ(S().GemNumber, gem);
}

TEST_F(MailTest, WhenOnlyTheRankingReceiveFailsTheAdminPostsAreBookedAndTheRankingCellsStay) {
    post(0, "admin", {{"Gold", 1000}});
    post(2, "rank", {{"Gem", 300}});
    lobby();
    openMail();
    const int gold = S().GoldNumber;
    tap("MailRoot/#0/AllGetButton");  // the admin receive is made at once
    // Armed before the tap, the failure would hit the admin receive instead and the gold would not
    // be booked.
    service().failNextCalls(1);       // the ranking receive, made from its reply
    frames(4);
    EXPECT_EQ(S().GoldNumber, gold + 1000);
    EXPECT_EQ(rewardCells(), (std::vector<std::string>{"Gold 1000"}));
    EXPECT_EQ(titles(), (std::vector<std::string>{"rank"}));
    // A partial success shows both results: the popup for what was booked and the connection
    // notice for what was not.
    EXPECT_EQ(notice(), 서버와접속끊어짐);
    EXPECT_EQ(row()["Gold"], gold + 1000);
    EXPECT_EQ(logs("PostSave"), 1);
}

}  // namespace
