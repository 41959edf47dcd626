/*
 * Drives the shop page in the real lobby: the countdown, the daily reroll, the purchases and the
 * faces of the draw buttons. Tests write balances straight into S(), then press a button or call a
 * MainScene handler, and compare S() with what the page shows. Most purchases take two steps, a
 * slot press that fills the shared confirm box and a confirm that pays. The server row is read
 * after a few frames, which give the changes time to be sent.
 */
#include "lobby/economy/ShopFixture.h"
#include "lobby/economy/shop/ShopTimer.h"

namespace {

using shop_test::ShopFixture;
using json = nlohmann::json;

TEST(ShopCountdown, CountsToMidnightUtcIgnoringSeconds) {
    // Seconds are dropped before the subtraction: at 10:30:15 there are 13 h 29 min 45 s left, yet
    // the tag reads 13:30. Midnight itself counts as a full day, so the tag runs from 24:00 down
    // to 00:01. The two leading spaces belong to the tag.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-01-05T10:30:15.000Z", "  13:30"},
        {"2026-01-05T10:00:00.000Z", "  14:00"},
        {"2026-01-05T23:59:00.000Z", "  00:01"},
        {"2026-01-05T00:00:00.000Z", "  24:00"},
    };
    for (const auto& [time, tag] : cases) {
        auto left = ShopCountdownAt(time);
        ASSERT_TRUE(left) << time;
        EXPECT_EQ(left->Tag(), tag) << time;
    }
    EXPECT_FALSE(ShopCountdownAt(""));
}

using Shop = ShopFixture;

// Three openings are compared: the first one ever, one later on the same UTC day and one just
// after midnight.
TEST_F(Shop, ANewDayRerollsTheDailyShopsAndSendsItsColumnsOnce) {
    MainScene& m = lobby("2026-01-05T10:30:15.000Z");
    openShop();
    // The first 16 characters end at the minute, because the server clock runs on while frames
    // pass and the seconds may differ.
    EXPECT_EQ(S().ShopTime.substr(0, 16), "2026-01-05T10:30");
    EXPECT_EQ(m.ShopTimer_Hour, 13);
    EXPECT_EQ(m.ShopTimer_Min, 30);
    // Slots 0 and 1 both offer tier 1, and slots 2 to 5 offer tiers 2 to 5.
    const int tiers[6] = {1, 1, 2, 3, 4, 5};
    for (int k = 0; k < 6; ++k) {
        const int hero = S().HonorShopHeroID[k], artifact = S().BossShopArtifactID[k];
        // Asserted before the ids are used as indexes, since 0 stands for an empty slot and has no
        // tier worth comparing.
        ASSERT_GE(hero, 1);
        ASSERT_GE(artifact, 1);
        EXPECT_EQ(S().HeroDataList[hero].Tier, tiers[k]) << "slot " << k;
        EXPECT_EQ(S().ArtifactDataList[artifact].등급, tiers[k]) << "slot " << k;
        EXPECT_TRUE(interactable(slot("HonorBuyContentRoot", k)));
        EXPECT_TRUE(interactable(slot("BossBuyContentRoot", k)));
    }
    const char* honor[6] = {"100", "100", "200", "400", "1000", "3000"};
    // Prices follow the slot, not the item drawn. A boss price is the honor price of the same slot
    // divided by 20, such as 3000 / 20 = 150 for slot 5.
    const char* boss[6] = {"5", "5", "10", "20", "50", "150"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(text("HonorBuyContentRoot/BuyContent/#" + std::to_string(k) + "/BuyPrice")->text(), honor[k]);
        EXPECT_EQ(text("BossBuyContentRoot/BuyContent/#" + std::to_string(k) + "/BuyPrice")->text(), boss[k]);
    }
    frames(3);
    const json r = row();
    EXPECT_EQ(r["ShopTimeKey"], S().ShopTime);
    EXPECT_EQ(r["HonorShopHeroIDKey"], json(S().HonorShopHeroID));
    EXPECT_EQ(r["BossShopArtifactIDKey"], json(S().BossShopArtifactID));
    EXPECT_EQ(r["FreeShopBuyCheckKey"], json(S().FreeShopBuyCheck));
    // The rerolled columns reach the row without a ShopResetSave log entry.
    EXPECT_EQ(logs("ShopResetSave"), 0);

    // Later the same day: the offers and the checks stay.
    S().HonorShopHeroBuyCheck[2] = true;
    // A copy, so that a reroll of the live list would show up in the comparison.
    const std::vector<int> offers = S().HonorShopHeroID;
    setClock("2026-01-05T23:00:00.000Z");
    openShop();
    EXPECT_EQ(S().HonorShopHeroID, offers);
    EXPECT_FALSE(interactable(slot("HonorBuyContentRoot", 2)));
    EXPECT_EQ(m.ShopTimer_Hour, 1);

    // The next day everything opens again.
    setClock("2026-01-06T00:01:00.000Z");
    // Just 61 minutes have passed since the last opening at 23:00, so it is the change of date
    // that triggers the reset, not the time elapsed.
    openShop();
    EXPECT_FALSE(S().HonorShopHeroBuyCheck[2]);
    EXPECT_TRUE(interactable(slot("HonorBuyContentRoot", 2)));
}

TEST_F(Shop, AnUnreadableClockShowsTheStoredOffersAndNamesNoHero) {
    lobby();
    // Armed after lobby() has made its own calls, so the failure falls on the shop's reading of
    // the server time.
    service().failNextCalls(1);
    openShop();
    EXPECT_EQ(S().ShopTime, "");
    // No reroll has ever run: the slots hold 0, which names nothing, and cannot be bought.
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(interactable(slot("HonorBuyContentRoot", k)));
    // More than the dearest honor price of 3000, so a shortage of coins cannot be what stops the
    // purchase.
    S().HonorCoinNumber = 5000;
    // Calling the handler directly goes past the disabled slot button, so the purchase code itself
    // has to refuse hero id 0.
    main->HonorBuyButtonTouch(0);
    confirm();
    EXPECT_EQ(S().HonorCoinNumber, 5000);
    EXPECT_EQ(S().HeroHaveCheck[0], false);
}

TEST_F(Shop, GoldOfferOneWithExactlyTheGems) {
    lobby();
    openShop();
    // Exactly the price of gold offer 1. A balance equal to the price counts as enough, so the
    // box's button is enabled and its price is white.
    S().GemNumber = 1000;
    const int gold = S().GoldNumber;
    slot("GoldBuyContentRoot", 1)->getComponent<engine::Button>()->onClick.invoke();
    engine::GameObject* box = confirmBox();
    ASSERT_TRUE(box->activeInHierarchy());
    EXPECT_TRUE(interactable(box->findChild("BuyWindowButton")));
    EXPECT_EQ(box->findChild("BuyPrice")->getComponent<engine::Text>()->color(), main->WhiteTextColor);
    EXPECT_EQ(S().BackButtonState, eMain_ShopPage_Gold);
    confirm();
    EXPECT_EQ(S().GemNumber, 0);
    EXPECT_EQ(S().GoldNumber, gold + 20000);
    EXPECT_TRUE(shown("RewardRoot/Panel2"));
    EXPECT_TRUE(box->activeInHierarchy()) << "the view stays open for another exchange";
    // With 0 gems left, the price on the page turns red while the one in the open box stays white.
    // The colour in the box therefore says nothing about the balance after a purchase.
    EXPECT_EQ(box->findChild("BuyPrice")->getComponent<engine::Text>()->color(), main->WhiteTextColor);
    EXPECT_EQ(text("GoldBuyContentRoot/BuyContent/#1/BuyPrice")->color(), main->RedTextColor);
    frames(3);
    EXPECT_EQ(row()["Gem"], 0);
    EXPECT_EQ(row()["Gold"], gold + 20000);

    // The balance is tested again at the confirm: no gems left, nothing is paid.
    confirm();
    EXPECT_TRUE(shortNoticeShown());
    EXPECT_EQ(S().GemNumber, 0);
    EXPECT_EQ(S().GoldNumber, gold + 20000);
}

TEST_F(Shop, TheFreeSlotsPayOnceUntilTheNextReset) {
    lobby();
    openShop();
    const int gems = S().GemNumber, gold = S().GoldNumber;
    slot("FreeBuyContentRoot", 1)->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_FALSE(confirmBox()->activeInHierarchy()) << "slot 1 pays at once";
    EXPECT_EQ(S().GemNumber, gems + 50);
    EXPECT_EQ(S().GoldNumber, gold + 500);
    EXPECT_FALSE(interactable(slot("FreeBuyContentRoot", 1)));

    slot("FreeBuyContentRoot", 0)->getComponent<engine::Button>()->onClick.invoke();
    engine::GameObject* box = confirmBox();
    ASSERT_TRUE(box->activeInHierarchy());
    // The confirm box is shared with the paid offers, so a free slot has to hide the price and
    // swap the Buy label for the Free one.
    EXPECT_EQ(box->findChild("TitleText")->getComponent<engine::Text>()->text(), "FREE");
    EXPECT_FALSE(box->findChild("BuyPrice")->activeSelf());
    EXPECT_FALSE(box->find("BuyWindowButton/Buy")->activeSelf());
    EXPECT_TRUE(box->find("BuyWindowButton/Free")->activeSelf());
    confirm();
    EXPECT_FALSE(box->activeInHierarchy());
    // Both slots are counted from the starting balance: slot 1 gave 50 gems and 500 gold, and slot
    // 0 adds 100 gems and 1000 gold.
    EXPECT_EQ(S().GemNumber, gems + 150);
    EXPECT_EQ(S().GoldNumber, gold + 1500);
    EXPECT_FALSE(interactable(slot("FreeBuyContentRoot", 0)));
    EXPECT_EQ(S().FreeShopBuyCheck, std::vector<bool>({true, true, false, false, false, false}));

    // A second grant of a taken slot (the refill panel's free grant) pays nothing.
    main->FreeRewardCode(0);
    // The grant was called without a button or the confirm box, so the refusal has to come from
    // the slot's flag in FreeShopBuyCheck.
    EXPECT_EQ(S().GemNumber, gems + 150);
    frames(3);
    EXPECT_EQ(row()["FreeShopBuyCheckKey"], json(S().FreeShopBuyCheck));
    EXPECT_EQ(row()["Gem"], gems + 150);
    EXPECT_FALSE(overlayShown());
}

// The draw buttons' faces for N normal and L legend tickets.
TEST_F(Shop, DrawButtonFacesFollowTheTickets) {
    lobby();
    openShop();
    // With no gems at all, any change in the faces between the rows comes from the tickets.
    S().GemNumber = 0;
    struct Row {
        int count;
        bool x1Ticket, x11Ticket;
        const char *x1Text, *x11Text;
        bool legendX1White, legendX11White;
    };
    // One ticket covers the x1 button and ten cover the x11 button; below that the normal draws
    // fall back to the gem prices 300 and 3000. Nine is the last count at which x11 still asks for
    // gems. The legend buttons have no gem price to fall back to, so they turn red instead.
    const Row rows[] = {
        {0, false, false, "300", "3000", false, false},
        {1, true, false, "1", "3000", true, false},
        {9, true, false, "1", "3000", true, false},
        {10, true, true, "1", "10", true, true},
    };
    const std::string back = "HeroBuyContentRoot/HeroBuyBack/";
    for (const Row& r : rows) {
        S().NormalHeroTicketNumber = S().LegendHeroTicketNumber = r.count;
        // Called by hand because the loop writes the ticket counts straight into S().
        main->ShopBuyTextColorPriceReset();
        engine::GameObject* x1 = at(back + "GemBuyButton_X1/BuyPrice");
        engine::GameObject* x11 = at(back + "GemBuyButton_X11/BuyPrice");
        // Under the price, child 1 is the ticket face and child 0 the gem face, and on x1 exactly
        // one of them may be active.
        EXPECT_EQ(x1->child(1)->activeSelf(), r.x1Ticket) << r.count;
        EXPECT_EQ(x1->child(0)->activeSelf(), !r.x1Ticket) << r.count;
        EXPECT_EQ(x11->child(1)->activeSelf(), r.x11Ticket) << r.count;
        EXPECT_EQ(x1->getComponent<engine::Text>()->text(), r.x1Text) << r.count;
        EXPECT_EQ(x11->getComponent<engine::Text>()->text(), r.x11Text) << r.count;
        auto legend = [&](const char* name) { return text(back + name + "/BuyPrice"); };
        EXPECT_EQ(legend("TicketBuyButton_X1")->color(), r.legendX1White ? main->WhiteTextColor : main->RedTextColor);
        EXPECT_EQ(legend("TicketBuyButton_X11")->color(), r.legendX11White ? main->WhiteTextColor : main->RedTextColor);
        EXPECT_EQ(legend("TicketBuyButton_X11")->text(), "10") << "a red legend price keeps its count";
    }
}

TEST_F(Shop, HonorSlotFiveWithExactlyTheCoins) {
    MainScene& m = lobby();
    openShop();
    S().HonorCoinNumber = 3000;
    const int id = S().HonorShopHeroID[5];
    // The hero in slot 5 comes from a random roll and may or may not be owned already, so the
    // state before the purchase is kept and both outcomes are covered.
    const bool owned = S().HeroHaveCheck[id];
    const int copies = S().HeroData_Save[id].HaveNumber, ownedCount = S().HaveHeroNumber;
    m.HonorBuyButtonTouch(5);
    EXPECT_EQ(S().BackButtonState, eMain_ShopPage_Honor);
    EXPECT_EQ(confirmBox()->findChild("TitleText")->getComponent<engine::Text>()->text(), "x 1");
    confirm();
    EXPECT_EQ(S().HonorCoinNumber, 0);
    EXPECT_TRUE(S().HeroHaveCheck[id]);
    // A hero already owned gains a copy and HaveHeroNumber stays. A new hero leaves HaveNumber as
    // it was and raises HaveHeroNumber by one. Two copies become three, for example, while a first
    // copy is recorded by HeroHaveCheck alone.
    EXPECT_EQ(S().HeroData_Save[id].HaveNumber, owned ? copies + 1 : copies);
    EXPECT_EQ(S().HaveHeroNumber, owned ? ownedCount : ownedCount + 1);
    EXPECT_TRUE(S().HonorShopHeroBuyCheck[5]);
    EXPECT_FALSE(confirmBox()->activeInHierarchy());
    frames(3);
    EXPECT_EQ(row()["HonorCoin"], 0);
    EXPECT_EQ(row()["HonorShopHeroBuyCheckKey"], json(S().HonorShopHeroBuyCheck));
    // Reopened the same day, the slot stays sold; a second purchase is refused.
    openShop();
    EXPECT_FALSE(interactable(slot("HonorBuyContentRoot", 5)));
    // The coins are refilled so that the sold flag is the one reason left to refuse.
    S().HonorCoinNumber = 3000;
    m.HonorBuyButtonTouch(5);
    confirm();
    EXPECT_EQ(S().HonorCoinNumber, 3000);
}

TEST_F(Shop, ABossPurchaseShortOfTicketsChangesNothing) {
    MainScene& m = lobby();
    openShop();
    // One short of the 5 tickets that slot 0 costs.
    S().WorldBossTicketNumber = 4;
    m.BossBuyButtonTouch(0);
    EXPECT_FALSE(interactable(confirmBox()->findChild("BuyWindowButton")));
    EXPECT_EQ(confirmBox()->findChild("BuyPrice")->getComponent<engine::Text>()->color(), m.RedTextColor);
    // The whole list is copied, so a copy added to any artifact would be noticed, not just to the
    // one on offer.
    const auto before = S().ArtifactData_Save_HaveNumber;
    // The box's button is disabled, so the purchase is called directly to show that it tests the
    // balance itself.
    m.BossShopArtifactBuy();
    EXPECT_TRUE(shortNoticeShown());
    EXPECT_EQ(S().WorldBossTicketNumber, 4);
    EXPECT_EQ(S().ArtifactData_Save_HaveNumber, before);
    EXPECT_FALSE(S().BossShopArtifactBuyCheck[0]);
}

TEST_F(Shop, TheRerollTakesTheDrawnPositionOfEachTier) {
    MainScene& m = lobby();
    openShop();
    // Tier 1 holds heroes 1, 4 and 9 only; tier 4 none.
    for (int id = 1; id <= S().AllHeroNumber; ++id) {
        // A reference, so the assignment changes the hero table the reroll reads.
        int& tier = S().HeroDataList[id].Tier;
        if (tier == 1 || tier == 4) tier = 2;
    }
    for (int id : {1, 4, 9}) S().HeroDataList[id].Tier = 1;
    // HeroTierNumP holds the number of heroes per tier at index tier - 1. It has to be rebuilt
    // along with the tiers, because the reroll passes these counts to DrawMemberRoll.
    m.HeroTierNumP = {3, 0, 0, 0, 0};
    for (int id = 1; id <= S().AllHeroNumber; ++id)
        if (S().HeroDataList[id].Tier >= 2) m.HeroTierNumP[S().HeroDataList[id].Tier - 1] += 1;
    ASSERT_EQ(m.HeroTierNumP[3], 0);
    // A marker value that must survive, since tier 4, which slot 4 draws from, has no members now.
    S().HonorShopHeroID[4] = 17;
    // Each answer is a zero-based position among the tier's heroes in id order. Among heroes 1, 4
    // and 9, position 2 is hero 9 and position 1 is hero 4.
    std::vector<int> script = {2, 1, 0, 0, 0, 0};
    std::vector<int> counts;
    size_t next = 0;
    // The lambda refers to locals of this test, so it may run only while the test body does.
    m.DrawMemberRoll = [&](int count) {
        counts.push_back(count);
        return script[next++];
    };
    m.ResetHonorShop();
    // One roll is made per slot, in slot order. The empty tier is rolled too, with a count of 0,
    // so it uses up one of the six scripted answers.
    EXPECT_EQ(counts, std::vector<int>({3, 3, m.HeroTierNumP[1], m.HeroTierNumP[2], 0, m.HeroTierNumP[4]}));
    EXPECT_EQ(S().HonorShopHeroID[0], 9);
    EXPECT_EQ(S().HonorShopHeroID[1], 4);
    EXPECT_EQ(S().HonorShopHeroID[4], 17) << "a tier without members keeps the slot's offer";
    int firstOfTier5 = 0;
    for (int id = 1; id <= S().AllHeroNumber && !firstOfTier5; ++id)
        if (S().HeroDataList[id].Tier == 5) firstOfTier5 = id;
    EXPECT_EQ(S().HonorShopHeroID[5], firstOfTier5);
}

}  // namespace
