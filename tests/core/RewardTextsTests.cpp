/*
 * Checks that amounts get a comma every three digits, with the sign kept in front, and that the
 * reward kind picks the decoration around them.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"

TEST(RewardTexts, ThousandsAreGroupedAndRewardKindsDecorateTheAmount) {
    const std::pair<int, const char*> grouped[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-1234, "-1,234"}};
    for (auto [n, text] : grouped) EXPECT_EQ(Singleton::GetThousandCommaText(n), text) << n;

    EXPECT_EQ(Singleton::ItemRewardStrView(0, 1234), "1,234");
    EXPECT_EQ(Singleton::ItemRewardStrView(1, 1234), "+1,234 / h");
    EXPECT_EQ(Singleton::ItemRewardStrView(2, 15), "+15%");
    EXPECT_EQ(Singleton::ItemRewardStrView(3, 1234), "+1,234");
    // Kinds outside 0..3 give an empty text, not a bare number.
    EXPECT_EQ(Singleton::ItemRewardStrView(4, 1234), "");
    EXPECT_EQ(Singleton::ItemRewardStrView(-1, 1234), "");
}
