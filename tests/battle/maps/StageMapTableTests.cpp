// The built-in map table: every map follows the rules, the table holds the ids the stages ask
// for, and an id it does not hold gets the default map.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "battle/field/maps/StageMaps.h"
#include "battle/maps/MapRules.h"

namespace {

using maprules::mapProblems;

// Starts a new line for each problem, so they list below the map id in the failure message.
std::string describe(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += "\n  " + p;
    return text;
}

// Excused from the ranges for authored maps only; the general rules still apply to them.
const std::set<int> kHandDrawnNormal = {1, 2, 23, 32, 179, 195};

// The default map is put in by hand because the walk over stageMaps() would not reach its layout.
TEST(StageMapTable, EveryMapFollowsTheRules) {
    std::vector<const MapRecord*> all = {&defaultStageMap()};
    for (const MapRecord& m : stageMaps()) all.push_back(&m);

    for (const MapRecord* m : all) {
        const std::vector<std::string> problems = mapProblems(*m);
        EXPECT_TRUE(problems.empty()) << "map " << m->id << describe(problems);
        // The rules accept one path or kMultiPathCount paths for any id, so which maps have
        // several is pinned here.
        const bool multi = m->id >= 3001 && m->id <= 3004;
        EXPECT_EQ(m->multiPath(), multi) << "map " << m->id;
    }
}

TEST(StageMapTable, AuthoredNormalMapsKeepToTheirRanges) {
    // The normal maps not drawn by hand: 9..21 field hero tiles, one path of 12..35 tiles,
    // every hero tile touching the path so that heroes placed anywhere get to fight.
    for (const MapRecord& m : stageMaps()) {
        if (m.id > 240 || kHandDrawnNormal.count(m.id)) continue;
        SCOPED_TRACE("map " + std::to_string(m.id));
        // The bench closes the hero list, so the first fieldHeroes entries are the field ones. The
        // cast comes before the subtraction so that a list shorter than the bench gives a negative
        // count, not a huge unsigned one.
        const int fieldHeroes = int(m.heroTiles.size()) - MapRecord::kBenchTileCount;
        EXPECT_GE(fieldHeroes, 9);
        EXPECT_LE(fieldHeroes, 21);
        ASSERT_EQ(m.paths.size(), 1u);
        const std::vector<int>& path = m.paths[0];
        EXPECT_GE(path.size(), 12u);
        EXPECT_LE(path.size(), 35u);
        const std::set<int> onPath(path.begin(), path.end());
        for (int i = 0; i < fieldHeroes; ++i) {
            const int t = m.heroTiles[i];
            bool touches = false;
            // Diagonal neighbours count as touching here, unlike in a path step. Row and column
            // are tested before they are joined into a number, or tile 7 with column -1 would
            // become 6, the far end of the row above.
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const int r = t / 7 + dr, c = t % 7 + dc;
                    const bool inside = r >= 0 && r < 7 && c >= 0 && c < 7;
                    if (inside && onPath.count(r * 7 + c)) touches = true;
                }
            }
            EXPECT_TRUE(touches) << "hero tile " << t << " is away from the path";
        }
    }
}

TEST(StageMapTable, HoldsEveryIdTheStagesUse) {
    std::set<int> expected;
    for (int id = 1; id <= 240; ++id) expected.insert(id);
    for (int id : {1001, 1002, 1004, 1005, 2000, 2001, 3001, 3002, 3003, 3004}) expected.insert(id);

    std::set<int> ids;
    int previous = 0;
    for (const MapRecord& m : stageMaps()) {
        // The set below would swallow a repeated id, so order and repeats are checked during the
        // walk. Starting from 0 also makes the first id positive.
        EXPECT_GT(m.id, previous) << "ids must ascend without repeats";
        previous = m.id;
        ids.insert(m.id);
    }
    EXPECT_EQ(ids, expected);
}

TEST(StageMapTable, LayoutsAreDistinctBut195Repeats179) {
    using Layout = std::tuple<std::vector<int>, int, std::vector<std::vector<int>>>;
    // Seeded with the default layout under 0, so a table map equal to it fails as a repeat of map
    // 0.
    std::map<Layout, int> seen = {
        {{defaultStageMap().heroTiles, defaultStageMap().castleTile, defaultStageMap().paths}, 0}};
    for (const MapRecord& m : stageMaps()) {
        // emplace keeps the entry already there, so on a repeat it->second is the id of the
        // earlier map. Ids ascend, so 195 finds 179 and not the other way round.
        auto [it, added] = seen.emplace(Layout{m.heroTiles, m.castleTile, m.paths}, m.id);
        if (!added) {
            EXPECT_TRUE(m.id == 195 && it->second == 179)
                << "map " << m.id << " repeats map " << it->second;
        }
    }
    // The loop permits this repeat but does not demand it; these lines do.
    const MapRecord& a = stageMap(179);
    const MapRecord& b = stageMap(195);
    EXPECT_EQ(b.id, 195);
    EXPECT_EQ(a.heroTiles, b.heroTiles);
    EXPECT_EQ(a.castleTile, b.castleTile);
    EXPECT_EQ(a.paths, b.paths);
}

TEST(StageMapTable, UnknownIdsGetTheDefaultMap) {
    for (int id : {0, -1, 241, 1003, 2002, 3005}) {
        const MapRecord& m = stageMap(id);
        // Compares addresses, so an equal copy of the default map would not pass.
        EXPECT_EQ(&m, &defaultStageMap()) << "id " << id;
    }
    const MapRecord& d = defaultStageMap();
    EXPECT_EQ(d.castleTile, 17);
    ASSERT_EQ(d.paths.size(), 1u);
    EXPECT_EQ(d.paths[0].size(), 24u);
    EXPECT_EQ(d.paths[0].front(), 45);
    EXPECT_EQ(d.paths[0].back(), 24);

    // 240, 1002 and 3004 are the last ids before gaps probed above, so a lookup that falls back
    // one id too early shows here.
    for (int id : {1, 3, 240, 1001, 1002, 2000, 3001, 3004}) EXPECT_EQ(stageMap(id).id, id);
    EXPECT_EQ(stageMap(2000).paths, (std::vector<std::vector<int>>{{23, 24}}));
    EXPECT_EQ(stageMap(2000).castleTile, 25);
}

TEST(StageMapRules, CatchBrokenRecords) {
    // The walk climbs column 0 from 42 to 28, steps right to 29 and up to 22, which lies beside
    // the castle at 21. Both lists have the smallest length allowed, 14 hero tiles and 5 path
    // tiles, so a case below that shortens one of them breaks the length rule as well.
    const std::vector<std::vector<int>> walk = {{42, 35, 28, 29, 22}};
    const MapRecord good = {9, {1, 2, 3, 4, 5, 6, 8, 9, 10, 57, 58, 59, 60, 61}, 21, walk};
    ASSERT_TRUE(mapProblems(good).empty()) << describe(mapProblems(good));

    struct Case {
        const char* what;
        MapRecord map;
    };
    const Case cases[] = {
        {"hero tile twice", {9, {1, 1, 3, 4, 5, 6, 8, 9, 10, 57, 58, 59, 60, 61}, 21, walk}},
        {"bench not last", {9, {57, 58, 59, 60, 61, 1, 2, 3, 4, 5, 6, 8, 9, 10}, 21, walk}},
        {"too few hero tiles", {9, {1, 2, 3, 57, 58, 59, 60, 61}, 21, walk}},
        {"step skips a tile", {9, good.heroTiles, 21, {{42, 28, 29, 22}}}},
        {"wraps round a row", {9, good.heroTiles, 21, {{41, 42, 35, 28, 29, 22}}}},
        {"ends away from castle", {9, good.heroTiles, 21, {{42, 35, 28, 29, 30}}}},
        {"over a hero tile", {9, good.heroTiles, 21, {{10, 17, 24, 23, 22}}}},
        {"over the castle", {9, good.heroTiles, 28, {{42, 35, 28, 21}}}},
        {"castle on hero tile", {9, good.heroTiles, 8, {{42, 35, 28, 21, 14, 15}}}},
        {"one tile path", {9, good.heroTiles, 21, {{22}}}},
        {"off the field", {9, good.heroTiles, 41, {{55, 48}}}},
        {"three paths", {9, good.heroTiles, 21, {{22}, {28}, {14}}}},
    };
    for (const Case& c : cases) EXPECT_FALSE(mapProblems(c.map).empty()) << c.what;
}

}  // namespace
