/*
 * Runs small CSV texts through the parser and the table builders, then checks either the built
 * table or the error left behind. A builder returns a result that tests false when it refuses the
 * data, and fills the caller's TableError with the table, row and column. Rows count from 0 at the
 * first line after the header, so the second hero is row 1.
 */
#include <gtest/gtest.h>

#include "core/tables/TableBuilders.h"

namespace {

const char* HeroHeader =
    "ID,티어,공격력,공격력등급업계수,공격범위,계열,공격속도,공격속도등급업계수,치명타확률,치명타확률등급업계수,"
    "치명타공격력,치명타공격력등급업계수,마나최대치,마나획득량,직업,속성,스킬스탯번역키1,스킬스탯번역키2,"
    "스킬스탯번역키3,스킬스탯번역키4,스탯값1,스탯값2,스탯값3,스탯값4\n";

// Fills the 24 columns of HeroHeader in order. The attack value is a string so that a test can
// pass text such as "abc". The growth default of 9 matches no tier value checked below, which
// shows where a result came from.
std::string heroRow(int id, int tier, const std::string& atk = "20", const std::string& upValue = "9") {
    return std::to_string(id) + "," + std::to_string(tier) + "," + atk + "," + upValue +
           ",1.5,0,1,0.1,5,1.1,1.5,1.05,100,10,기사,불,07,,,,1.50,,,\n";
}

TEST(HeroTableBuilder, ReadsEveryColumnAndTakesGrowthFromTheTier) {
    TableError error;
    auto table = BuildHeroTable(CSVReader::Parse(std::string(HeroHeader) + heroRow(0, 0) + heroRow(1, 3) +
                                                 heroRow(2, 5, "30")),
                                error);
    ASSERT_TRUE(table) << error.text();
    ASSERT_EQ(table->heroes.size(), 3u);
    EXPECT_FLOAT_EQ(table->heroes[0].ATK_UpValue, 9);     // tier 0 keeps the column
    EXPECT_FLOAT_EQ(table->heroes[1].ATK_UpValue, 1.74f);  // tier 3
    EXPECT_FLOAT_EQ(table->heroes[2].ATK_UpValue, 2.1f);   // tier 5
    const CharacterInfoData& h = table->heroes[2];
    EXPECT_EQ(h.ID, 2);
    EXPECT_FLOAT_EQ(h.ATK, 30);  // an int read for a float column
    EXPECT_FLOAT_EQ(h.ATK_First, 30);
    EXPECT_FLOAT_EQ(h.ATKRange_First, 1.5f);
    EXPECT_EQ(h.ClassType, "기사");
    EXPECT_EQ(h.Element, "불");
    // Numeric-looking texts come back through the number type.
    EXPECT_EQ(table->skillStats[2].TransKey[0], "7");
    EXPECT_EQ(table->skillStats[2].StatNum[0], "1.5");
    EXPECT_EQ(table->skillStats[2].TransKey[1], "");
}

TEST(HeroTableBuilder, DataErrorsNameTableRowAndColumn) {
    struct Case {
        const char* name;
        std::string text;
        int row;
        std::string column;
    };
    std::string missingColumn = "ID,티어\n0,1\n";
    // Replacing the character at position 2 of "1,1,20,..." swaps the tier, giving "1,1.5,20,...".
    // The short row ends after three cells, so the fourth column is the one reported.
    std::vector<Case> cases = {
        {"bad number", std::string(HeroHeader) + heroRow(0, 1) + heroRow(1, 1, "abc"), 1, "공격력"},
        {"float in an int column", std::string(HeroHeader) + heroRow(0, 1) + heroRow(1, 1).replace(2, 1, "1.5"), 1,
         "티어"},
        {"missing column", missingColumn, 0, "공격력"},
        {"short row", std::string(HeroHeader) + "0,1,20\n", 0, "공격력등급업계수"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableError error;
        EXPECT_FALSE(BuildHeroTable(CSVReader::Parse(c.text), error));
        EXPECT_EQ(error.table, "HeroInfoData");
        EXPECT_EQ(error.row, c.row);
        EXPECT_EQ(error.column, c.column);
        EXPECT_NE(error.text().find(c.column), std::string::npos);
    }
}

TEST(HeroTableBuilder, RefusesMoreHeroesThanTheGameHasRoomFor) {
    std::string text = HeroHeader;
    // Ids 0 to 39 make 40 rows and are accepted; id 40 makes 41 and is refused.
    for (int id = 0; id <= 39; ++id) text += heroRow(id, 1);
    TableError error;
    EXPECT_TRUE(BuildHeroTable(CSVReader::Parse(text), error)) << error.text();  // 39 heroes fit
    text += heroRow(40, 1);
    EXPECT_FALSE(BuildHeroTable(CSVReader::Parse(text), error));
    EXPECT_EQ(error.table, "HeroInfoData");
    EXPECT_NE(error.text().find("40 heroes"), std::string::npos);
}

TEST(ArtifactTableBuilder, BuildsLevelArraysAndRejectsEffectIdsPastTheTable) {
    const std::string header =
        "ID,이름,등급,기본값,성장값,퍼센트,Lv3Value,Lv6Value,Lv10Value,번역키,Lv3번역키,Lv6번역키,Lv10번역키\n";
    TableError error;
    auto table = BuildArtifactTable(CSVReader::Parse(header + "0,N0,1,0,0,,0,0,0,69,69,69,69\n"
                                                              "1,N1,2,3,1,%,4,5,6,1,4,45,45\n"),
                                    error);
    ASSERT_TRUE(table) << error.text();
    const ArtifactInfoData& a = (*table)[1];
    EXPECT_EQ(a.이름, "N1");
    EXPECT_EQ(a.퍼센트, "%");
    // Slot 0 stays 0 and does not take the base value 3; the Lv3, Lv6 and Lv10 values follow it.
    // The key array below does use its slot 0, for the plain key column.
    EXPECT_EQ(a.LevelValue, (std::array<float, 4>{0, 4, 5, 6}));
    EXPECT_EQ(a.레벨번역키, (std::array<int, 4>{1, 4, 45, 45}));

    // Key 69 passed above, so 70 is the first one refused.
    EXPECT_FALSE(BuildArtifactTable(CSVReader::Parse(header + "0,N0,1,0,0,,0,0,0,69,69,70,69\n"), error));
    EXPECT_EQ(error.column, "Lv6번역키");
    EXPECT_EQ(error.row, 0);
}

TEST(TableBuilders, EmptyTablesBuildEmpty) {
    TableError error;
    // This input has no header either: missing columns are no error when there is no row to read.
    EXPECT_TRUE(BuildHeroTable({}, error)->heroes.empty());
    EXPECT_TRUE(BuildHeroOptionTable({}, error)->empty());
    EXPECT_TRUE(BuildArtifactTable({}, error)->empty());
}

}  // namespace
