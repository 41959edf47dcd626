// The attendance table: the shipped one holds the whole cycle, and a table the calendar could not
// index safely is refused with the row and column named.

#include <gtest/gtest.h>

#include "core/tables/AttendanceTable.h"

namespace {

// Builds a well-formed cycle in which days divisible by five pay 300 Gem and the others 1000 Gold.
// Asking for 29 or 31 days changes only the length, so the row count alone is what gets those
// tables refused.
std::string cycleText(int days = 30) {
    std::string text = "day,item,count\n";
    for (int d = 1; d <= days; ++d) text += std::to_string(d) + (d % 5 == 0 ? ",Gem,300\n" : ",Gold,1000\n");
    return text;
}

// The search text starts with a line break so that day 3 finds its own row and not 13 or 23. The
// day must already have a row, as the position found is used directly.
std::string replaceRow(const std::string& text, int day, const std::string& row) {
    std::string out = text;
    const std::string start = "\n" + std::to_string(day) + ",";
    const size_t at = out.find(start);
    // The position found is the break before the row, so replacing from one past it up to the next
    // break leaves both breaks in place.
    out.replace(at + 1, out.find('\n', at + 1) - at - 1, row);
    return out;
}

TEST(AttendanceTable, TheShippedCycleHasThirtyDaysWithLargerRewardsEveryFifthDay) {
    std::string error;
    CSVTable rows = CSVReader::Read("AttendanceData", &error);
    ASSERT_TRUE(error.empty()) << error;
    TableError tableError;
    auto days = BuildAttendanceTable(rows, tableError);
    ASSERT_TRUE(days) << tableError.text();
    // Fatal on purpose: the loop below indexes up to 29.
    ASSERT_EQ(days->size(), 30u);
    // Every fifth day pays something other than the plain days around it.
    for (int d = 5; d <= 30; d += 5) {
        const AttendanceDay& big = (*days)[size_t(d - 1)];
        const AttendanceDay& before = (*days)[size_t(d - 2)];
        EXPECT_TRUE(big.item != before.item || big.count > before.count) << "day " << d;
    }
}

TEST(AttendanceTable, RefusesTablesTheCalendarCannotIndexOrPay) {
    const std::string good = cycleText();
    // Expected rows count from zero below the header, so day 12 is row 11. A wrong length belongs
    // to no single row and is reported as row -1 with no column.
    const struct {
        const char* what;
        std::string text;
        int row;
        const char* column;
    } cases[] = {
        {"one day short", cycleText(29), -1, ""},
        {"one day too many", cycleText(31), -1, ""},
        {"days out of order", replaceRow(good, 3, "4,Gold,1000"), 2, "day"},
        {"a day that is a word", replaceRow(good, 3, "three,Gold,1000"), 2, "day"},
        {"an item without a name", replaceRow(good, 7, "7,FightStamina,1"), 6, "item"},
        {"an unknown item", replaceRow(good, 7, "7,Diamond,1"), 6, "item"},
        {"a count of zero", replaceRow(good, 30, "30,Gem,0"), 29, "count"},
        {"a negative count", replaceRow(good, 12, "12,Gold,-100"), 11, "count"},
        {"a count that is not whole", replaceRow(good, 12, "12,Gold,1.5"), 11, "count"},
        {"a missing count", replaceRow(good, 12, "12,Gold"), 11, "count"},
    };
    for (const auto& c : cases) {
        TableError error;
        EXPECT_FALSE(BuildAttendanceTable(CSVReader::Parse(c.text), error)) << c.what;
        EXPECT_EQ(error.table, "AttendanceData") << c.what;
        EXPECT_EQ(error.row, c.row) << c.what;
        EXPECT_EQ(error.column, c.column) << c.what;
    }
    TableError none;
    auto days = BuildAttendanceTable(CSVReader::Parse(good), none);
    ASSERT_TRUE(days);
    // Index 4 is day 5, the first Gem day of the generated text.
    EXPECT_EQ((*days)[4].item, "Gem");
    EXPECT_EQ((*days)[4].count, 300);
}

}  // namespace
