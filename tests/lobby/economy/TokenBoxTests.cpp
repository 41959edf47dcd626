// Token boxes: the roll against the prize table, the window's count choice, the press that
// spends, rolls and books in one step, and the opening that only reveals.

#include <cmath>
#include <deque>

#include "engine/core/Random.h"
#include "lobby/economy/EconomyFixture.h"
#include "lobby/economy/tokenbox/TokenBoxRoll.h"

namespace {

using economy_test::EconomyFixture;

// Draws from a script: chances in order, amounts answered as the smallest value, every call noted.
struct ScriptedDraws {
    std::deque<float> chances;
    std::vector<std::pair<int, int>> amountCalls;
    int offset = 0;  // added to the smallest value
    // The returned functions keep a pointer to this object, so it must outlive them.
    TokenRollDraws draws() {
        return {[this] {
                    // front() on an empty deque is undefined, so a test has to queue one chance
                    // per prize for each box, six for a single box.
                    float c = chances.front();
                    chances.pop_front();
                    return c;
                },
                [this](int min, int max) {
                    amountCalls.push_back({min, max});
                    return min + offset;
                }};
    }
};

TEST(TokenBoxRollTest, EachPrizeIsWonAtItsChanceAndLostJustAbove) {
    const TokenPrizeTable table = TokenPrizeTableMake();
    // The six prizes in code order: gold, gem, normal stone, legend stone, normal ticket, legend ticket.
    const int codes[6] = {eItem_Gold, eItem_Gem, eItem_NormalArtifactStone, eItem_LegendArtifactStone,
                          eItem_NormalHeroTicket, eItem_LegendHeroTicket};
    // Percentages, in the same order as the codes above.
    const float chances[6] = {100, 30, 10, 0.5f, 10, 0.5f};
    for (int won = 0; won < 6; ++won) {
        ScriptedDraws script;
        // In each round one prize draws exactly its chance and the other five the next float above
        // theirs. A draw wins when it is less than or equal to the chance: 30 wins the gem and the
        // float just above 30 loses it. Even gold loses in this way, as its draw lies just above
        // 100.
        for (int i = 0; i < 6; ++i)
            script.chances.push_back(i == won ? chances[i] : std::nextafter(chances[i], 101.0f));
        const auto totals = TokenBoxRoll(table, 1, script.draws());
        EXPECT_TRUE(script.chances.empty()) << "one draw per prize";
        // The totals are indexed by item code, not by the position of the prize in the table.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(totals[size_t(codes[i])] > 0, i == won) << "prize " << i << " with prize " << won << " drawn at its chance";
    }
}

TEST(TokenBoxRollTest, TotalsAddUpOverBoxesWithTheTablesBounds) {
    const TokenPrizeTable table = TokenPrizeTableMake();
    ScriptedDraws script;
    // 0.01 lies below the smallest chance of 0.5, so all six prizes win in all three boxes. That
    // needs 3 x 6 = 18 draws and leads to as many amount calls.
    for (int box = 0; box < 3; ++box)
        for (int i = 0; i < 6; ++i) script.chances.push_back(0.01f);
    const auto totals = TokenBoxRoll(table, 3, script.draws());
    // The script answers with the smallest amount, so three boxes give 3 x 100 gold, 3 x 10 gems
    // and 3 x 1 of each ticket and stone.
    EXPECT_EQ(totals[eItem_Gold], 300);
    EXPECT_EQ(totals[eItem_Gem], 30);
    EXPECT_EQ(totals[eItem_NormalHeroTicket], 3);
    EXPECT_EQ(totals[eItem_LegendArtifactStone], 3);
    // Tokens are what a box costs and not a prize, so their total stays 0.
    EXPECT_EQ(totals[eItem_Token], 0);
    ASSERT_EQ(script.amountCalls.size(), 18u);
    // The bounds as passed to the amount draw. The upper one is exclusive in the game's generator,
    // so {100, 300} pays at most 299 and {10, 50} at most 49.
    const std::vector<std::pair<int, int>> perBox = {{100, 300}, {10, 50}, {1, 1}, {1, 1}, {1, 1}, {1, 1}};
    const std::vector<std::pair<int, int>> firstBox(script.amountCalls.begin(), script.amountCalls.begin() + 6);
    EXPECT_EQ(firstBox, perBox);
}

TEST(TokenBoxRollTest, WithTheGameGeneratorOneBoxPaysOneHundredTo299Gold) {
    const TokenPrizeTable table = TokenPrizeTableMake();
    // A fixed seed makes the run repeatable.
    engine::Random random(7);
    const TokenRollDraws draws{[&random] { return random.range(0.01f, 100.0f); },
                               [&random](int min, int max) { return random.range(min, max); }};
    // The starting values lie outside the range of 100 to 299, so the first box replaces both.
    int lowest = 1000, highest = 0, gems = 0;
    for (int i = 0; i < 4000; ++i) {
        const auto totals = TokenBoxRoll(table, 1, draws);
        lowest = std::min(lowest, totals[eItem_Gold]);
        highest = std::max(highest, totals[eItem_Gold]);
        if (totals[eItem_Gem] > 0) {
            ++gems;
            EXPECT_GE(totals[eItem_Gem], 10);
            EXPECT_LE(totals[eItem_Gem], 49);
        }
        EXPECT_LE(totals[eItem_LegendHeroTicket], 1);
    }
    // There are 200 possible gold amounts, so 4000 boxes give about 20 hits for each, enough to
    // expect both ends of the range to turn up.
    EXPECT_EQ(lowest, 100);
    EXPECT_EQ(highest, 299);
    // About 1200 of the 4000 boxes should hold gems. The tolerance of 0.03 allows 120 boxes either
    // way, roughly four standard deviations.
    EXPECT_NEAR(gems / 4000.0, 0.30, 0.03);
}

struct TokenBoxTest : EconomyFixture {
    MainScene* main = nullptr;
    void SetUp() override {
        EconomyFixture::SetUp();
        main = &lobby();
    }
    engine::GameObject* part(const std::string& name) { return w->findPath("TokenBoxOpenRoot/#0/" + name); }
    bool windowOpen() { return shown("TokenBoxOpenRoot/#0"); }
    // Lists the active reward cells in grid order as icon and amount, such as "Gold 150". Inactive
    // cells are skipped, so an empty list means nothing has been revealed yet.
    std::vector<std::string> shownCells() {
        std::vector<std::string> out;
        engine::GameObject* grid = part("RewardItemGrid");
        for (size_t i = 0; i < grid->childCount(); ++i)
            if (grid->child(i)->activeSelf())
                out.push_back(icon(grid->child(i)->findChild("ItemIcon")) + " " +
                              grid->child(i)->findChild("RewardNumberText")->getComponent<engine::Text>()->text());
        return out;
    }
    // The select child covers the choices that are not taken, so the chosen count is the one for
    // which this is false.
    bool shaded(int i) { return part("CountGrid")->child(size_t(i))->findChild("select")->activeSelf(); }
};

TEST_F(TokenBoxTest, TooFewTokensShowNoticeFourAndChangeNothing) {
    // One token short of the 100 that a box costs.
    S().TokenNumber = 99;
    S().BackButtonState = eMain_Home;
    tap("TokenOpenButton");
    EXPECT_EQ(shortNotice(), "재화부족");
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(S().BackButtonState, eMain_Home);
    EXPECT_EQ(S().TokenNumber, 99);
}

TEST_F(TokenBoxTest, TheOddsListShowsEachPrizeInCodeOrder) {
    // Read without opening the window, so the list has to be filled once the lobby is up.
    engine::GameObject* list = part("BoxRewardView/#0/#0");
    ASSERT_EQ(list->childCount(), 6u);
    std::vector<std::string> odds;
    for (size_t i = 0; i < list->childCount(); ++i)
        odds.push_back(icon(list->child(i)->findChild("ItemIcon")) + " " +
                       list->child(i)->findChild("PerText")->getComponent<engine::Text>()->text());
    EXPECT_EQ(odds, (std::vector<std::string>{"Gold 100%", "Gem 30%", "NormalArtifactStone 10%", "LegendArtifactStone 0.5%",
                                              "NormalHeroTicket 10%", "LegendHeroTicket 0.5%"}));
}

TEST_F(TokenBoxTest, MaxOpensEveryAffordableBoxAndBooksWithTheSpendAtThePress) {
    // Enough for two boxes at 100 tokens each, with 50 left over.
    S().TokenNumber = 250;
    const int gold = S().GoldNumber;
    tap("TokenOpenButton");
    ASSERT_TRUE(windowOpen());
    EXPECT_EQ(S().BackButtonState, eMain_Token);
    EXPECT_EQ(text("TokenBoxOpenRoot/#0/CountGrid/#1/MaxText"), "Max (2)");
    EXPECT_FALSE(shaded(0));
    EXPECT_TRUE(shaded(1) && shaded(2));
    // Choice 1 is Max, and choice 0, the one set when the window opens, is a single box.
    main->TokenBoxCountButtonTouch(1);
    EXPECT_TRUE(shaded(0) && shaded(2));
    EXPECT_FALSE(shaded(1));

    tap("TokenBoxOpenRoot/#0/boxCloseImage");
    // Spent, counted and won before any of the opening has played.
    EXPECT_EQ(S().TokenNumber, 50);
    EXPECT_EQ(saved(S().TokenNumber_Key), 50);
    EXPECT_EQ(S().MainQuestNumber[eQuest_TokenBoxOpen], 2);
    EXPECT_EQ(S().DailyQuestNumber[eQuest_TokenBoxOpen], 2);
    // Gold is won in every box, so two boxes pay between 2 x 100 and 2 x 299.
    EXPECT_GE(S().GoldNumber - gold, 200);
    EXPECT_LE(S().GoldNumber - gold, 598);
    EXPECT_EQ(saved(S().GoldNumber_Key), S().GoldNumber);
    EXPECT_EQ(text("TokenBoxOpenRoot/#0/TokenUseEffect/TokenNumText"), "-200");
    EXPECT_TRUE(main->TokenOpenLoadingCheck);
    EXPECT_TRUE(shownCells().empty()) << "the rewards wait for the opening";

    seconds(1.85);
    EXPECT_FALSE(main->TokenOpenLoadingCheck);
    const std::vector<std::string> cells = shownCells();
    ASSERT_FALSE(cells.empty());
    // Gold is first in code order, and its cell shows the sum of both boxes, which must match what
    // was booked at the press.
    EXPECT_EQ(cells[0], "Gold " + std::to_string(S().GoldNumber - gold));
    EXPECT_FALSE(shown("TokenBoxOpenRoot/#0/ResetButton")) << "50 tokens open no box";
    EXPECT_FALSE(shown("TokenBoxOpenRoot/#0/boxCloseImage"));
    EXPECT_TRUE(shown("TokenBoxOpenRoot/#0/boxOpenImage"));
    EXPECT_EQ(row()["Token"], 50);
    EXPECT_EQ(row()["Gold"], S().GoldNumber);
    // Both boxes together make one log entry.
    EXPECT_EQ(logs("TokenSave"), 1);
}

TEST_F(TokenBoxTest, TheBoxTheCloseButtonAndTheBackKeyWaitForTheOpening) {
    // After one box 200 tokens remain, enough for two more, so a second opening cannot fail for
    // lack of tokens.
    S().TokenNumber = 300;
    tap("TokenOpenButton");
    tap("TokenBoxOpenRoot/#0/boxCloseImage");
    EXPECT_EQ(S().TokenNumber, 200);
    seconds(0.5);
    // Half a second into the opening, the box, the close button and the back key must all be
    // ignored. Otherwise a second box would be paid for or the window would close under the
    // animation.
    tap("TokenBoxOpenRoot/#0/boxCloseImage");
    tap("TokenBoxOpenRoot/#0/Close_Button");
    main->BackButtonTouch();
    seconds(1.0);
    EXPECT_EQ(S().TokenNumber, 200) << "one box opened";
    EXPECT_EQ(S().MainQuestNumber[eQuest_TokenBoxOpen], 1);
    EXPECT_TRUE(windowOpen());
    EXPECT_EQ(S().BackButtonState, eMain_Token);
    seconds(0.4);
    ASSERT_FALSE(main->TokenOpenLoadingCheck);
    EXPECT_TRUE(shown("TokenBoxOpenRoot/#0/ResetButton"));
    // Another box, from the closed box with one chosen.
    tap("TokenBoxOpenRoot/#0/ResetButton");
    EXPECT_TRUE(shown("TokenBoxOpenRoot/#0/boxCloseImage"));
    EXPECT_FALSE(shown("TokenBoxOpenRoot/#0/RewardItemGrid"));
    // Choice 0 again, so the next press opens a single box.
    EXPECT_EQ(main->TokenBoxCountNumber, 0);
    // The same call that was ignored during the opening now closes the window.
    main->BackButtonTouch();
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(S().BackButtonState, eMain_Home);
}

TEST_F(TokenBoxTest, LeavingTheLobbyDuringTheOpeningKeepsSpendAndWinningsTogether) {
    S().TokenNumber = 100;
    const int gold = S().GoldNumber;
    tap("TokenOpenButton");
    tap("TokenBoxOpenRoot/#0/boxCloseImage");
    seconds(1.0);
    // The scene goes away before the rewards are shown. The spend and the winnings were both
    // booked at the press, so the save file must hold 0 tokens along with the gold of one box.
    w->loadScene("LoginScene");
    frames(3);
    EXPECT_EQ(saved(S().TokenNumber_Key), 0);
    EXPECT_GE(saved(S().GoldNumber_Key) - gold, 100);
    EXPECT_LE(saved(S().GoldNumber_Key) - gold, 299);
}

TEST_F(TokenBoxTest, TheRevealShowsTheWinnersInCodeOrderOneAfterAnother) {
    // The winnings are filled in by hand and the reveal is called directly, so neither tokens nor
    // a roll take part.
    main->TokenBoxWinnings = {};
    main->TokenBoxWinnings[eItem_Gold] = 150;
    main->TokenBoxWinnings[eItem_Gem] = 20;
    main->TokenBoxWinnings[eItem_NormalHeroTicket] = 1;
    main->TokenBoxOpenAfterEffect();
    EXPECT_EQ(shownCells(), (std::vector<std::string>{"Gold 150", "Gem 20", "NormalHeroTicket 1"}));
    engine::GameObject* grid = part("RewardItemGrid");
    // Active state cannot tell when a cell appears, since all three are active as soon as the
    // reveal starts. Their scale shows it instead.
    auto grown = [&](int i) { return grid->child(size_t(i))->localScale().x > 0.01f; };
    // Cell p starts to grow at p x 0.3 + 0.1 s.
    const struct {
        // Seconds since the reveal began. The cells start at 0.1, 0.4 and 0.7 s, and the samples
        // lie shortly before and after each start, such as 0.38 and 0.45 for the second cell.
        double at;
        bool cells[3];
    } timeline[] = {{0.05, {false, false, false}}, {0.15, {true, false, false}}, {0.38, {true, false, false}},
                    {0.45, {true, true, false}},   {0.68, {true, true, false}},  {0.75, {true, true, true}}};
    double t = 0;
    for (const auto& step : timeline) {
        // seconds() moves the time on by a step, so the absolute times are turned into
        // differences.
        seconds(step.at - t);
        t = step.at;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(grown(i), step.cells[i]) << "cell " << i << " at " << step.at << " s";
    }
    // This reaches 1.25 s, which gives the last cell 0.55 s to grow to full size.
    seconds(0.5);
    EXPECT_FLOAT_EQ(grid->child(2)->localScale().x, 1.0f);
}

}  // namespace
