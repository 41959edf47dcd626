// Reading a normal stage's waves from its table row and cutting a wave into chunks.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/field/GameScene.h"
#include "core/tables/CSVReader.h"

namespace {

using Columns = std::vector<std::pair<int, int>>;  // (spawn number, count) per chunk column

Columns ColumnsOf(const std::array<std::vector<int>, 2>& table) {
    Columns out;
    for (size_t c = 0; c < table[0].size(); ++c) out.emplace_back(table[0][c], table[1][c]);
    return out;
}

}  // namespace

TEST(StageData, RowIndexIsStageMajorWithinTitles) {
    struct Case {
        int title, stage, row;
    } cases[] = {{1, 1, 0}, {1, 30, 29}, {2, 1, 30}, {2, 5, 34}, {9, 30, 269}};
    for (const Case& c : cases) EXPECT_EQ(GameScene::StageDataRowIndex(c.title, c.stage), c.row) << c.title << "-" << c.stage;
}

TEST(StageData, WaveTextGivesItsGroupsInOrder) {
    struct Case {
        const char* text;
        std::vector<int> ids, counts;
    } cases[] = {
        {"{142,6}{150,2}", {142, 150}, {6, 2}},
        {" x{10,3} , {20,1}y ", {10, 20}, {3, 1}},  // characters outside the braces are ignored
        {"", {}, {}},
        {"no groups", {}, {}},
        {"{10,4}{20,", {10}, {4}},    // an unfinished group at the end is dropped
        {"{1a,4}{20,5}", {20}, {5}},  // a group that is not numbers is skipped, the rest is kept
    };
    for (const Case& c : cases) {
        GameScene::StageData wave;
        GameScene::StageDataWaveParse(c.text, wave);
        EXPECT_EQ(wave.ID, c.ids) << c.text;
        EXPECT_EQ(wave.MCount, c.counts) << c.text;
    }
}

TEST(StageData, ARowGivesWaveCountMapAndWaves) {
    const CSVTable rows = CSVReader::Parse(
        "Title,Stage,WaveCount,Map,Div1,Wave1,Div2,Wave2,Div3,Wave3\n"
        "1,1,2,7,3,\"{140,7}{150,2}\",1,\"{10,1}\",9,\"{99,9}\"\n"
        "1,2,1,8,1,\"{20,5}\",,,,\n");
    GameScene g;
    g.StageDataCode(rows, 0);
    EXPECT_EQ(g.WaveNumberAll, 2);
    EXPECT_EQ(g.StageMap, 7);
    ASSERT_EQ(g.StageDataList.size(), 2u);  // columns past WaveCount are not read
    EXPECT_EQ(g.StageDataList[0].Div, 3);
    EXPECT_EQ(g.StageDataList[0].ID, (std::vector<int>{140, 150}));
    EXPECT_EQ(g.StageDataList[0].MCount, (std::vector<int>{7, 2}));
    EXPECT_EQ(g.StageDataList[1].ID, (std::vector<int>{10}));

    g.StageDataCode(rows, 1);  // rebuilt from scratch
    EXPECT_EQ(g.WaveNumberAll, 1);
    EXPECT_EQ(g.StageMap, 8);
    ASSERT_EQ(g.StageDataList.size(), 1u);

    g.StageDataCode(rows, 5);  // a row the table does not have: no waves, no crash
    EXPECT_EQ(g.WaveNumberAll, 0);
    EXPECT_TRUE(g.StageDataList.empty());
}

TEST(StageData, ChunksDealTheRemainderOntoTheLastChunks) {
    struct Case {
        const char* what;
        std::vector<int> ids, counts;
        int div;
        Columns columns;
    } cases[] = {
        {"7 and 2 in 3", {140, 150}, {7, 2}, 3, {{140, 2}, {150, 0}, {140, 2}, {150, 1}, {140, 3}, {150, 1}}},
        {"3 and 1 in 2", {140, 150}, {3, 1}, 2, {{140, 1}, {150, 0}, {140, 2}, {150, 1}}},
        {"div 1 keeps the table order", {10, 20, 30}, {4, 1, 2}, 1, {{10, 4}, {20, 1}, {30, 2}}},
        {"div 0 cuts nothing", {10}, {4}, 0, {}},
        {"no groups", {}, {}, 3, {}},
    };
    for (const Case& c : cases) {
        GameScene g;
        g.StageDataList.push_back({c.ids, c.counts, c.div});
        EXPECT_EQ(ColumnsOf(g.StageDataDivCode(0)), c.columns) << c.what;
        EXPECT_EQ(g.StageDataResultCount, static_cast<int>(c.columns.size())) << c.what;
    }
    GameScene g;
    EXPECT_TRUE(ColumnsOf(g.StageDataDivCode(0)).empty());  // a wave the stage does not have
}
