// Exploration's lottery: chances from the cleared stages, the rolls of a run with a scripted
// generator, and the finder's level once its boss is over.

#include <gtest/gtest.h>

#include <deque>

#include "core/Singleton.h"
#include "lobby/progression/search/SearchRules.h"

namespace {

using search::Win;

// Each test gets its own Singleton, so cleared stages set in one do not raise the chances in
// another. SetUp fills the tables that Chances and Rolls are given.
struct SearchRulesTest : ::testing::Test {
    std::unique_ptr<Singleton> s = std::make_unique<Singleton>();
    void SetUp() override {
        s->ItemCodeMake();
        s->StageRewardMake();
    }
    std::vector<float> chances(bool alive = false) {
        return search::Chances(s->SearchRewardPer, s->StageRewardNum_Search, s->N_StageClearCheck, 9, 30, alive);
    }
    static std::vector<float> firstFive(const std::vector<float>& per) { return {per.begin(), per.begin() + 5}; }
};

// Chance draws in order, and amounts that tell their range apart.
struct Script {
    // Once the draws run out, each further one is 100, which loses against a chance below 100. The
    // amount is the highest the range allows, hi - 1. The dice keep a pointer to this Script, so
    // it has to outlive them.
    std::deque<float> draws;
    std::vector<std::pair<int, int>> ranges;
    search::Dice dice() {
        return {[this] {
                    float r = draws.empty() ? 100.0f : draws.front();
                    if (!draws.empty()) draws.pop_front();
                    return r;
                },
                [this](int lo, int hi) {
                    ranges.emplace_back(lo, hi);
                    return hi - 1;
                }};
    }
};

// Clearing all 30 stages of title 1 lifts the first chance from 100 to 145, while the fourth stays
// at 15 because not each item gains.
TEST_F(SearchRulesTest, ChancesGrowWithTheClearedStages) {
    EXPECT_EQ(firstFive(chances()), (std::vector<float>{100, 10, 5, 15, 20}));
    for (int stage = 1; stage <= 30; ++stage) s->N_StageClearCheck[1][stage] = true;
    EXPECT_EQ(firstFive(chances()), (std::vector<float>{145, 13, 7, 15, 30}));
    EXPECT_EQ(chances(true)[search::kBossCode], 0) << "no discovery while the player's boss is alive";
}

TEST_F(SearchRulesTest, EachChanceRollsOncePerHundredPercent) {
    std::vector<float> per(20, 0);
    // Items with a chance of 0 take no draw. If they did, the two between gold and the scroll
    // would use up the scripted values.
    per[0] = 145;  // gold: one sure win, a second at 45 %
    per[3] = 15;
    Script script;
    // gold roll 1 (sure), gold roll 2 at 45.01 > 45 loses, scroll at 15 wins.
    script.draws = {100, 45.01f, 15};
    auto wins = search::Rolls(per, s->SearchRewardNumberMin, s->SearchRewardNumberMax, 19, false, script.dice());
    EXPECT_EQ(wins, (std::vector<Win>{{0, 199}, {3, 4}}));
    EXPECT_EQ(script.ranges, (std::vector<std::pair<int, int>>{{50, 200}, {1, 5}})) << "maximum excluded";

    script.draws = {0.01f, 45, 15.01f};
    // A draw equal to the chance wins, so 45 passes at 45 % and 15.01 fails at 15 %.
    wins = search::Rolls(per, s->SearchRewardNumberMin, s->SearchRewardNumberMax, 19, false, script.dice());
    EXPECT_EQ(wins.size(), 2u) << "both gold rolls win, the scroll loses";
}

// A discovery is won with an amount of 0. The same draw of 7 finds nothing while the player's own
// boss is alive.
TEST_F(SearchRulesTest, ADiscoveryNeedsItsRollAndNoBossOfThePlayer) {
    std::vector<float> per(20, 0);
    per[search::kBossCode] = 7;
    Script script;
    script.draws = {7};
    EXPECT_EQ(search::Rolls(per, s->SearchRewardNumberMin, s->SearchRewardNumberMax, 19, false, script.dice()),
              (std::vector<Win>{{search::kBossCode, 0}}));
    script.draws = {7};
    EXPECT_TRUE(search::Rolls(per, s->SearchRewardNumberMin, s->SearchRewardNumberMax, 19, true, script.dice()).empty());
    script.draws = {7.01f};
    EXPECT_TRUE(search::Rolls(per, s->SearchRewardNumberMin, s->SearchRewardNumberMax, 19, false, script.dice()).empty());
}

// The level moves by one first and is then held within 1 to 10, so a stored 12 becomes 13 and ends
// at 10, and a stored 0 ends at 1.
TEST(SearchRules, LevelsMoveByOneWithinOneToTen) {
    struct Case {
        int level;
        bool killed;
        int after;
    } cases[] = {{1, true, 2}, {10, true, 10}, {5, false, 4}, {1, false, 1}, {0, false, 1}, {12, true, 10}};
    for (const Case& c : cases) EXPECT_EQ(search::SettledLevel(c.level, c.killed), c.after) << c.level << c.killed;
}

}  // namespace
