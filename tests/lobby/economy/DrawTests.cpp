/*
 * Checks what a summon costs, which cards it gives and what is stored. The first tests call the
 * rule functions with plain numbers; the rest run the real shop: set the balances, buy, then turn
 * the cards. Local state changes at once, while the server row and the log are read a few frames
 * later. Tests that need certain cards replace the scene's tier and member rolls.
 */
#include "lobby/economy/ShopFixture.h"
#include "core/sound/SoundSlots.h"
#include "lobby/economy/draws/DrawRules.h"

namespace {

using shop_test::ShopFixture;
using json = nlohmann::json;

// The percentages add up to the limits 35, 67, 85, 95 and 100, and a roll equal to a limit still
// belongs to the lower tier.
TEST(DrawRules, TierThresholds) {
    const std::vector<int> per = {35, 32, 18, 10, 5};
    const std::pair<float, int> cases[] = {{0, 1},  {35, 1},  {35.001f, 2}, {67, 2},
                                           {85, 3}, {95, 4}, {95.01f, 5}, {100, 5}};
    for (const auto& [r, tier] : cases) EXPECT_EQ(GachaTier(r, per), tier) << r;
}

// A tier's percentage is shared equally among its members: 35 / 10 is 3.5, and 32 / 12 is
// 2.666..., shown with two decimals.
TEST(DrawRules, MemberOdds) {
    EXPECT_EQ(GachaMemberOddsText(35, 10), "3.5%");
    EXPECT_EQ(GachaMemberOddsText(32, 12), "2.67%");
}

TEST(DrawRules, WhatPaysForADraw) {
    using P = DrawPayment;
    // The first three fields are what the player owns, the three flags describe the draw, and the
    // rest is the expected payment and number of cards.
    struct Case {
        int normal, legend, gems;
        bool multi, legendKind, gemsAllowed;
        P::Kind kind;
        int amount, cards;
    };
    // A multi draw costs ten tickets or ten times the gem price and gives 11 cards, but legend
    // tickets give only 10. Nine tickets are not topped up with gems, and a legend draw takes no
    // gems however many there are.
    const Case cases[] = {
        {12, 0, 0, true, false, true, P::NormalTickets, 10, 11},
        {0, 0, 3000, true, false, true, P::Gems, 3000, 11},
        {9, 0, 2999, true, false, true, P::None, 0, 0},
        {0, 10, 0, true, true, true, P::LegendTickets, 10, 10},
        {0, 9, 99999, true, true, true, P::None, 0, 0},
        {1, 0, 0, false, false, true, P::NormalTickets, 1, 1},
        {0, 0, 300, false, false, true, P::Gems, 300, 1},
        {0, 0, 300, false, false, false, P::None, 0, 0},  // a re-draw after tickets never takes gems
        {0, 1, 0, false, true, true, P::LegendTickets, 1, 1},
    };
    for (const Case& c : cases) {
        const P p = DrawPaymentFor(c.normal, c.legend, c.gems, 300, c.multi, c.legendKind, c.gemsAllowed);
        EXPECT_EQ(p.kind, c.kind) << c.normal << " " << c.legend << " " << c.gems;
        EXPECT_EQ(p.amount, c.amount);
        EXPECT_EQ(p.cards, c.cards);
    }
}

// Adds the purchase, card and sound helpers to the shop fixture. The tests open the lobby and the
// shop themselves before calling them.
struct Draw : ShopFixture {
    // Opens the shop and the buy window for a draw: shop 0 heroes, 1 artifacts.
    void buy(int num, int shop, bool legend) {
        // The first call opens the window for the offer, the second confirms and pays. num is 1
        // for a multi draw and 0 for a single one.
        main->BuyButtonTouch(num, shop, legend);
        main->BuyWindowButtonTouch();
    }
    // The multi draw lays its cards under the _All content and the single draw under the _One
    // content; k counts from 0.
    engine::GameObject* card(const char* content, int k) {
        return at(std::string("HeroBuyView/#0/") + content + "/#" + std::to_string(k));
    }
    // A running total, so tests take it before the action and compare the difference. Clips are
    // compared by leaf name because the backend records them with their path.
    int played(int slot) {
        const std::string name = S().SoundName_SFX[slot];
        int n = 0;
        for (const auto& p : w->service<engine::Mixer>().nullBackend()->played())
            if (engine::Resources::leafName(p.clip) == name) ++n;
        return n;
    }
};

TEST_F(Draw, TwelveTicketsPayAMultiDrawOfElevenCards) {
    MainScene& m = lobby();
    openShop();
    S().NormalHeroTicketNumber = 12;
    const int quest = S().MainQuestNumber[3], count = S().HeroGachaCount;
    buy(1, 0, false);
    EXPECT_EQ(S().NormalHeroTicketNumber, 2);
    EXPECT_EQ(m.GachaList_Log.size(), 11u);
    EXPECT_EQ(S().MainQuestNumber[3], quest + 11);
    EXPECT_EQ(S().HeroGachaCount, count + 11);
    // Set by a ticket draw and left false by a gem draw; it goes with the rule that tickets are
    // not followed by gems in a re-draw.
    EXPECT_TRUE(m.TicketChangeGemCheck);
    EXPECT_TRUE(m.GachaRunningCheck);
    // The local save already holds the new balance while the overlay is still up; the server row
    // is read only after the overlay has gone.
    EXPECT_EQ(saved(S().NormalHeroTicketNumber_Key), 2);
    EXPECT_TRUE(overlayShown());
    frames(4);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(row()["NormalHeroTicketNumber"], 2);
    EXPECT_EQ(row()["HeroGachaCountKey"], count + 11);
    EXPECT_EQ(logs("영웅_소환데이터저장_성공로그"), 1);

    // All turned: 2 tickets left and a ticket draw is not repeated with gems.
    S().GemNumber = 5000;
    m.HeroBuyAllOpenButtonTouch();
    EXPECT_EQ(S().BackButtonState, eMain_ShopPage_Gacha);
    EXPECT_FALSE(m.HeroReBuyButton->activeSelf());
    EXPECT_TRUE(m.HeroBuyOpenAfter_OKButton->activeSelf());
    m.HeroBuyOpenAfter_OKButtonTouch();
    EXPECT_FALSE(m.GachaRunningCheck);
    EXPECT_FALSE(at("HeroBuyView/#0")->activeSelf());
}

TEST_F(Draw, GemsPayWhenTicketsDoNot) {
    MainScene& m = lobby();
    openShop();
    S().NormalHeroTicketNumber = 0;
    S().GemNumber = 3000;
    const int used = S().GemNumberUse;
    buy(1, 0, false);
    // Exactly the price is enough, and the spent gems are added to the running total of use.
    EXPECT_EQ(S().GemNumber, 0);
    EXPECT_EQ(S().GemNumberUse, used + 3000);
    EXPECT_FALSE(m.TicketChangeGemCheck);
    frames(4);
    EXPECT_EQ(row()["Gem"], 0);
    EXPECT_EQ(row()["GemNumberUse"], used + 3000);
    EXPECT_EQ(row()["GemNumberGet"], S().GemNumberGet);
}

TEST_F(Draw, TenLegendTicketsDrawTenLegendsAndCountElevenForTheQuest) {
    MainScene& m = lobby();
    openShop();
    S().LegendHeroTicketNumber = 10;
    const int quest = S().MainQuestNumber[3], count = S().HeroGachaCount;
    int rolls = 0;
    // A roll of 1 would normally give tier 1, so the tier 5 cards below show that the legend draw
    // does not use the result.
    m.DrawTierRoll = [&] {
        ++rolls;
        return 1.0f;
    };
    buy(1, 0, true);
    EXPECT_EQ(rolls, 10) << "a legend card still rolls r";
    EXPECT_EQ(S().LegendHeroTicketNumber, 0);
    ASSERT_EQ(m.GachaList_Log.size(), 10u);
    for (const auto& g : m.GachaList_Log) EXPECT_EQ(g.Tier, 5);
    // The view has room for 11 cards; the last one, index 10, stays hidden in a ten-card draw.
    EXPECT_FALSE(card("HeroBuyViewContent_All", 10)->activeSelf());
    // The two counters differ here: the quest gets 11 for a multi draw, while the gacha count gets
    // the 10 cards really drawn.
    EXPECT_EQ(S().MainQuestNumber[3], quest + 11);
    EXPECT_EQ(S().HeroGachaCount, count + 10);
    // Ten cards are all the view waits for.
    for (int k = 0; k < 10; ++k)
        m.HeroBuyViewContent_HeroCellTouch(card("HeroBuyViewContent_All", k), 2, k);
    EXPECT_EQ(S().BackButtonState, eMain_ShopPage_Gacha);
}

TEST_F(Draw, TwoCopiesOfANewHeroInOneDraw) {
    MainScene& m = lobby();
    openShop();
    S().NormalHeroTicketNumber = 10;
    // Every card: tier 2, its third member, a hero the fresh save does not own.
    m.DrawTierRoll = [] { return 50.0f; };
    // The member roll counts from 0, so 2 is the third member.
    m.DrawMemberRoll = [](int) { return 2; };
    int id = 0, seen = 0;
    // seen only advances on tier 2 heroes, because the tier is tested first. The loop therefore
    // stops at the third of them in id order, the one the rolls above will pick.
    for (int h = 1; h <= S().AllHeroNumber && !id; ++h)
        if (S().HeroDataList[h].Tier == 2 && seen++ == 2) id = h;
    ASSERT_FALSE(S().HeroHaveCheck[id]);
    const int owned = S().HaveHeroNumber, copies = S().HeroData_Save[id].HaveNumber;
    buy(1, 0, false);
    EXPECT_TRUE(S().HeroHaveCheck[id]);
    // Owned heroes are counted once per hero: of 11 equal cards the first unlocks it and the other
    // ten become copies.
    EXPECT_EQ(S().HaveHeroNumber, owned + 1);
    EXPECT_EQ(S().HeroData_Save[id].HaveNumber, copies + 10);
    // The new hero is noted once, yet both cards turned below carry the new mark.
    EXPECT_EQ(m.HeroNewNumber[0], id);
    EXPECT_EQ(m.HeroNewNumber[1], 0);
    for (int k : {0, 1}) {
        m.HeroBuyViewContent_HeroCellTouch(card("HeroBuyViewContent_All", k), 2, k);
        EXPECT_TRUE(card("HeroBuyViewContent_All", k)->findChild("NewBack")->activeSelf()) << k;
    }
}

TEST_F(Draw, ElevenCardsTurnedInOneFramePlayEachSoundOnce) {
    MainScene& m = lobby();
    openShop();
    S().NormalHeroTicketNumber = 10;
    int k = 0;
    // k++ advances once per roll, so rolls 0 and 1 return 100 and the other nine return 10.
    m.DrawTierRoll = [&] { return k++ < 2 ? 100.0f : 10.0f; };  // two legends, nine commons
    buy(1, 0, false);
    const int normal = played(eSound_카드뽑기_일반), legend = played(eSound_카드뽑기_전설);
    m.HeroBuyAllOpenButtonTouch();
    // Nine common cards turned together make one sound, and so do the two legends.
    EXPECT_EQ(played(eSound_카드뽑기_일반), normal + 1);
    EXPECT_EQ(played(eSound_카드뽑기_전설), legend + 1);
    // More effects than cards exist after the turn; the OK button below has to remove them all.
    EXPECT_GT(w->find("CardOpenEffectRoot")->childCount(), 11u);
    m.HeroBuyOpenAfter_OKButtonTouch();
    EXPECT_EQ(w->find("CardOpenEffectRoot")->childCount(), 0u);

    // One by one, more than 0.02 s apart: a sound for every card.
    S().NormalHeroTicketNumber = 10;
    m.DrawTierRoll = [] { return 10.0f; };
    buy(1, 0, false);
    frames(2);
    const int before = played(eSound_카드뽑기_일반);
    for (int c = 0; c < 3; ++c) {
        m.HeroBuyViewContent_HeroCellTouch(card("HeroBuyViewContent_All", c), 2, c);
        frames(2);
    }
    EXPECT_EQ(played(eSound_카드뽑기_일반), before + 3);
}

TEST_F(Draw, TheBackKeyWaitsWhileTheCardsAreOnScreen) {
    MainScene& m = lobby();
    openShop();
    S().TutorialCount = 3;
    S().NormalHeroTicketNumber = 1;
    m.BuyButtonTouch(0, 0, false);
    EXPECT_EQ(S().BackButtonState, eMain_ShopPage_BuyWindow);
    // Back means something different at each stage: it closes the buy window, does nothing while
    // cards are face down, and ends the draw once all are turned.
    m.BackButtonTouch();
    EXPECT_FALSE(at("BuyWindow")->activeSelf());
    m.BuyButtonTouch(0, 0, false);
    m.BuyWindowButtonTouch();
    m.BackButtonTouch();
    EXPECT_TRUE(at("HeroBuyView/#0")->activeSelf()) << "face-down cards wait for the player";
    m.HeroBuyAllOpenButtonTouch();
    m.BackButtonTouch();
    EXPECT_FALSE(at("HeroBuyView/#0")->activeSelf());
    EXPECT_FALSE(m.GachaRunningCheck);
}

TEST_F(Draw, TheRedrawOffersTheSameCurrencyOnly) {
    MainScene& m = lobby();
    openShop();
    struct Case {
        int num;
        bool legend;
        int normal, legendTickets, gems;
        bool offered;
        const char* icon;
        const char* text;
    };
    // The balances are those before the first draw, and the offer depends on what is left after
    // it. With 20 legend tickets 10 remain and a re-draw is offered; with 10 none remain and it is
    // not.
    const Case cases[] = {
        {1, true, 0, 20, 0, true, "LegendHeroTicket", "10"},
        {1, true, 0, 10, 0, false, "", ""},
        {1, false, 20, 0, 0, true, "NormalHeroTicket", "10"},
        {1, false, 0, 0, 6000, true, "Gem", "3000"},
        {0, true, 0, 2, 0, true, "LegendHeroTicket", "1"},
        {0, false, 2, 0, 0, true, "NormalHeroTicket", "1"},
        {0, false, 0, 0, 600, true, "Gem", "300"},
        {0, false, 0, 0, 300, false, "", ""},
    };
    for (const Case& c : cases) {
        // All three balances are set anew on each pass, as the previous draw has spent from them.
        S().NormalHeroTicketNumber = c.normal;
        S().LegendHeroTicketNumber = c.legendTickets;
        S().GemNumber = c.gems;
        buy(c.num, 0, c.legend);
        m.HeroBuyAllOpenButtonTouch();
        EXPECT_EQ(m.HeroReBuyButton->activeSelf(), c.offered) << c.num << c.legend << c.normal << c.gems;
        if (c.offered) {
            engine::GameObject* price = m.HeroReBuyButton->findChild("BuyPrice");
            EXPECT_TRUE(price->findChild(c.icon)->activeSelf()) << c.icon;
            EXPECT_EQ(price->getComponent<engine::Text>()->text(), c.text);
        }
        m.HeroBuyOpenAfter_OKButtonTouch();
    }
    // A single draw paid with 300 gems, 300 left: the re-draw pays with gems at once.
    S().NormalHeroTicketNumber = 0;
    S().GemNumber = 600;
    buy(0, 0, false);
    m.HeroBuyAllOpenButtonTouch();
    ASSERT_TRUE(m.HeroReBuyButton->activeSelf());
    // No buy window comes up in between: 600 gems pay 300 for the draw and 300 for this one.
    m.HeroReBuyButtonTouch();
    EXPECT_EQ(S().GemNumber, 0);
    EXPECT_TRUE(card("HeroBuyViewContent_One", 0)->findChild("BuyBackImage")->activeSelf());
}

TEST_F(Draw, ARefusedPaymentChangesNothingLocallyOrOnTheServer) {
    MainScene& m = lobby();
    openShop();
    S().GemNumber = 3000;
    m.BuyButtonTouch(1, 0, false);
    EXPECT_TRUE(at("BuyWindow")->activeSelf());
    // The window opened with enough gems, so the refusal must come from a second look at the
    // balance on confirming.
    S().GemNumber = 2999;  // spent meanwhile
    const int count = S().HeroGachaCount, quest = S().MainQuestNumber[3], playTime = S().PlayTimeNumber;
    const json before = row();
    m.BuyWindowButtonTouch();
    EXPECT_TRUE(shortNoticeShown());
    EXPECT_FALSE(m.GachaRunningCheck);
    EXPECT_TRUE(m.GachaList_Log.empty());
    EXPECT_EQ(S().GemNumber, 2999);
    EXPECT_EQ(S().HeroGachaCount, count);
    EXPECT_EQ(S().MainQuestNumber[3], quest);
    EXPECT_EQ(S().PlayTimeNumber, playTime);
    EXPECT_FALSE(at("BuyWindow")->activeSelf());
    EXPECT_EQ(S().BackButtonState, eMain_ShopPage);
    frames(4);
    // Four frames are what a successful draw gets to reach the server in the tests above, so a
    // wrongly sent save would show here.
    EXPECT_EQ(row(), before);
    // Neither a success nor a failure line: no save was even tried.
    EXPECT_EQ(logs("영웅_소환데이터저장_성공로그") + logs("영웅_소환데이터저장_실패로그"), 0);
}

TEST_F(Draw, TheFortiethCardEarnsALegendTicket) {
    MainScene& m = lobby();
    openShop();
    S().HeroGachaCount = 39;
    S().NormalHeroTicketNumber = 10;
    buy(1, 0, false);
    // 39 + 11 = 50. The count is not capped at 40, and the claim takes off 40 and leaves 10 for
    // the next ticket.
    EXPECT_EQ(S().HeroGachaCount, 50);
    engine::GameObject* claim = at("HeroBuyContentRoot/GachaCountView/GachaReward/ItemBackButton");
    EXPECT_TRUE(interactable(claim));
    EXPECT_EQ(text("HeroBuyContentRoot/GachaCountView/GachaReward/Slider/NText")->text(), "50/40");
    const int tickets = S().LegendHeroTicketNumber;
    m.HeroGachaRewardButtonTouch();
    EXPECT_EQ(S().HeroGachaCount, 10);
    EXPECT_EQ(S().LegendHeroTicketNumber, tickets + 1);
    EXPECT_FALSE(interactable(claim));
    // Called directly, past the disabled button, so the method itself has to check the count.
    m.HeroGachaRewardButtonTouch();
    EXPECT_EQ(S().HeroGachaCount, 10) << "below 40 nothing";
}

TEST_F(Draw, TheMemberIsTheJthOfItsTierInIdOrder) {
    MainScene& m = lobby();
    // Empties tier 1 first, so that it holds exactly heroes 1, 4 and 9 afterwards.
    for (int id = 1; id <= S().AllHeroNumber; ++id)
        if (S().HeroDataList[id].Tier == 1) S().HeroDataList[id].Tier = 2;
    for (int id : {1, 4, 9}) S().HeroDataList[id].Tier = 1;
    // The member count of tier 1 is kept apart from the hero list and is handed to the member
    // roll, so it has to follow the change by hand.
    m.HeroTierNumP[0] = 3;
    m.DrawMemberRoll = [](int count) {
        EXPECT_EQ(count, 3);
        return 2;
    };
    // Roll 2 picks the third of 1, 4 and 9.
    EXPECT_EQ(m.HeroBuyPerSetting_Tier(1, nullptr), 9);
}

TEST_F(Draw, TheArtifactDrawMakesItsCardsOnFirstUse) {
    MainScene& m = lobby();
    openShop();
    // The artifact view holds no cards until a draw needs them, so this has to be read before the
    // purchase.
    EXPECT_EQ(at("HeroBuyView/#0/ArtifactBuyViewContent_One")->childCount(), 0u);
    S().NormalArtifactStoneNumber = 1;
    const int stones = S().ArtifactGachaCount;
    buy(0, 1, false);
    EXPECT_EQ(S().NormalArtifactStoneNumber, 0);
    EXPECT_EQ(S().ArtifactGachaCount, stones + 1);
    ASSERT_EQ(m.GachaList_Log.size(), 1u);
    EXPECT_TRUE(S().ArtifactHaveCheck[m.GachaList_Log[0].ID]);
    frames(4);
    EXPECT_EQ(logs("아티팩트_소환데이터저장_성공로그"), 1);
}

}  // namespace
