// Laying a map on the field: tile points, walking points, arrows, hero tiles and warp gates.

#include <gtest/gtest.h>

#include "battle/field/maps/MapLayout.h"
#include "battle/field/maps/StageMaps.h"
#include "battle/field/maps/TilePoints.h"

namespace {

using engine::Vector3;

// The tile root sits off the world origin so that a point that ignores it shows.
const Vector3 kOrigin{0.5f, 1.0f, -2.0f};

void expectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

struct Field {
    std::array<Vector3, 65> points = tileWorldPoints(kOrigin);
    Vector3 at(int tile) const { return points[tile]; }
    StageMapLayout lay(const MapRecord& map, bool tower = false, float scale = 1.0f) const {
        return layoutStageMap(map, points, scale, tower);
    }
};

TEST(TilePoints, FollowTheGrid) {
    const Field f;
    expectNear(f.at(24), {0.5f, 0.05f, -2.0f + 0.624f}, "tile 24");
    expectNear(f.at(0), {0.5f - 1.872f, 0.05f, -2.0f + 2.496f}, "tile 0");
    expectNear(f.at(61), {0.5f + 1.248f, 0.05f, -2.0f - 2.496f}, "tile 61");
    EXPECT_EQ(f.at(63), Vector3{});
    EXPECT_EQ(f.at(64), Vector3{});
    // Exactly the single-precision formula, not a value rounded some other way.
    EXPECT_EQ(f.at(10).x, kOrigin.x + (3.0f * 0.78f - 2.34f) * 0.8f);
    EXPECT_EQ(f.at(10).z, kOrigin.z + (1.0f * 0.78f - 3.12f) * -0.8f);
    for (int k = 0; k + 1 < 63; ++k) {
        if (k % 7 != 6) {
            EXPECT_NEAR(f.at(k + 1).x - f.at(k).x, 0.624f, 1e-5f) << k;
        }
        if (k + 7 < 63) {
            EXPECT_NEAR(f.at(k).z - f.at(k + 7).z, 0.624f, 1e-5f) << k;
        }
    }
}

TEST(MapLayout, DamageTestMapHasOneArrowBeforeTheCastle) {
    const Field f;
    const float scale = 0.8f;
    const StageMapLayout lay = f.lay(stageMap(2000), false, scale);
    ASSERT_TRUE(lay.error.empty()) << lay.error;

    ASSERT_EQ(lay.moveLineCount, 2);
    ASSERT_EQ(lay.moveLinePoints.size(), 2u);
    expectNear(lay.moveLinePoints[0], {f.at(23).x, 0.05f, f.at(23).z}, "point 0");
    expectNear(lay.moveLinePoints[1], {f.at(24).x, 0.05f, f.at(24).z}, "point 1");
    expectNear(lay.castlePoint, {f.at(25).x, 0.0f, f.at(25).z}, "castle");
    EXPECT_EQ(lay.multiHoleCount, 0);
    EXPECT_TRUE(lay.moveLinePointsNew.empty());

    const TileMarkState& t23 = lay.tiles[23];
    EXPECT_TRUE(t23.pathMarkShown);
    EXPECT_EQ(t23.firstArrowCode, kArrowColumnRight);
    expectNear(t23.firstArrowPosition, {0.56f / scale, 0, 0}, "arrow of 23");
    EXPECT_FALSE(t23.secondArrowShown);

    const TileMarkState& t24 = lay.tiles[24];
    EXPECT_TRUE(t24.pathMarkShown);
    EXPECT_EQ(t24.firstArrowCode, kArrowNone);
    EXPECT_FALSE(t24.secondArrowShown);

    ASSERT_EQ(lay.warpGates.size(), 1u);
    EXPECT_EQ(lay.warpGates[0], lay.moveLinePoints[0]);
}

TEST(MapLayout, ArrowsOnTilesWalkedTwice) {
    const Field f;
    // Weekly ranking map: tile 18 is left toward column + 1, later toward row + 1.
    const StageMapLayout ranking = f.lay(stageMap(1001));
    const TileMarkState& t18 = ranking.tiles[18];
    EXPECT_EQ(t18.firstArrowCode, kArrowColumnRight);
    expectNear(t18.firstArrowPosition, {0.56f, 0, 0}, "first arrow of 18");
    EXPECT_TRUE(t18.secondArrowShown);
    EXPECT_EQ(t18.secondArrowCode, kArrowRowDown);
    expectNear(t18.secondArrowPosition, {0, -0.56f, 0}, "second arrow of 18");

    // Map 23 walks 8..12 twice in the same direction: one arrow each. 12 is left toward
    // row + 1 first and is the last tile the second time.
    const StageMapLayout map23 = f.lay(stageMap(23));
    for (int t : {8, 9, 10, 11}) {
        EXPECT_EQ(map23.tiles[t].firstArrowCode, kArrowColumnRight) << t;
        EXPECT_FALSE(map23.tiles[t].secondArrowShown) << t;
    }
    EXPECT_EQ(map23.tiles[12].firstArrowCode, kArrowRowDown);
    EXPECT_FALSE(map23.tiles[12].secondArrowShown);
    EXPECT_EQ(map23.moveLineCount, 22);

    // Every direction, and a tile listed twice in a row: an equal point and no arrow.
    const std::vector<int> path = {8, 8, 9, 16, 15, 8};
    const std::optional<PathLayout> walk = layoutPath(path, f.points, 2.0f);
    ASSERT_TRUE(walk.has_value());
    EXPECT_EQ(walk->points.size(), path.size());
    EXPECT_EQ(walk->points[0], walk->points[1]);
    EXPECT_EQ(walk->stepCodes, (std::vector<int>{kArrowNone, kArrowColumnRight, kArrowRowDown,
                                                 kArrowColumnLeft, kArrowRowUp, kArrowNone}));
    ASSERT_EQ(walk->marks.size(), 4u);  // 8, 9, 16, 15 in the order first reached
    const PathTileMark& m8 = walk->marks[0];
    EXPECT_EQ(m8.tile, 8);
    EXPECT_EQ(m8.firstCode, kArrowColumnRight);
    expectNear(m8.firstPosition, {0.28f, 0, 0}, "arrow of 8");
    EXPECT_FALSE(m8.secondShown);
    expectNear(walk->marks[1].firstPosition, {0, -0.28f, 0}, "arrow of 9");
    expectNear(walk->marks[2].firstPosition, {-0.28f, 0, 0}, "arrow of 16");
    expectNear(walk->marks[3].firstPosition, {0, 0.28f, 0}, "arrow of 15");
}

TEST(MapLayout, TowerHasSevenEntrancesWithGates) {
    const Field f;
    const StageMapLayout lay = f.lay(stageMap(3001), true);
    ASSERT_TRUE(lay.error.empty()) << lay.error;
    EXPECT_EQ(lay.multiHoleCount, 7);
    EXPECT_EQ(lay.moveLineCountNew, (std::vector<int>{9, 8, 7, 6, 7, 8, 9}));
    EXPECT_EQ(lay.moveLineCount, 9);
    EXPECT_TRUE(lay.moveLinePoints.empty());
    ASSERT_EQ(lay.moveLinePointsNew.size(), 7u);
    expectNear(lay.moveLinePointsNew[3][5], {f.at(22).x, 0.05f, f.at(22).z}, "end of path 3");

    const int gates[] = {6, 13, 20, 27, 34, 41, 48};
    ASSERT_EQ(lay.warpGates.size(), 7u);
    for (int h = 0; h < 7; ++h) {
        expectNear(lay.warpGates[h], {f.at(gates[h]).x, 0.05f, f.at(gates[h]).z},
                   "gate " + std::to_string(h));
    }
}

TEST(MapLayout, SharedTileShowsTheArrowOfThePathLaidLast) {
    const Field f;
    // Entrance 0 crosses tile 9 toward column + 1, entrance 1 toward row + 1. Each entrance
    // keeps its own record of first arrows, so the second one moves the first arrow of 9
    // instead of showing the second arrow.
    MapRecord crossing = stageMap(3001);
    crossing.paths[0] = {8, 9, 10};
    crossing.paths[1] = {2, 9, 16};
    const StageMapLayout lay = f.lay(crossing, true);
    ASSERT_TRUE(lay.error.empty()) << lay.error;
    EXPECT_EQ(lay.tiles[9].firstArrowCode, kArrowRowDown);
    expectNear(lay.tiles[9].firstArrowPosition, {0, -0.56f, 0}, "arrow of 9");
    EXPECT_FALSE(lay.tiles[9].secondArrowShown);
    EXPECT_EQ(lay.paths[0].marks[1].firstCode, kArrowColumnRight);
}

TEST(MapLayout, HeroTilesAndBench) {
    const Field f;
    // Map 1 with its first field hero tile listed a second time: the count has every entry,
    // the ascending list each tile once.
    MapRecord map = stageMap(1);
    map.heroTiles.insert(map.heroTiles.begin() + 3, map.heroTiles[0]);
    const StageMapLayout lay = f.lay(map);
    ASSERT_TRUE(lay.error.empty()) << lay.error;

    EXPECT_EQ(lay.heroSpaceNum, 20);
    EXPECT_EQ(lay.heroGroundSameNum,
              (std::vector<int>{8, 15, 17, 18, 19, 22, 24, 29, 33, 36, 37, 38, 39, 40,  //
                                57, 58, 59, 60, 61}));
    ASSERT_EQ(lay.benchBlockPoints.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const int tile = 57 + i;
        expectNear(lay.benchBlockPoints[i], {f.at(tile).x, 0.01f, f.at(tile).z}, "block");
        EXPECT_TRUE(lay.tiles[tile].benchBlock);
        EXPECT_TRUE(lay.tiles[tile].heroMarkShown);
    }
    EXPECT_TRUE(lay.tiles[8].heroMarkShown);
    EXPECT_FALSE(lay.tiles[8].benchBlock);
    EXPECT_FALSE(lay.tiles[8].pathMarkShown);
    EXPECT_FALSE(lay.tiles[0].heroTile);
    EXPECT_TRUE(lay.tiles[0].pathMarkShown);
    EXPECT_FALSE(lay.tiles[13].pathMarkShown);  // the castle
    EXPECT_FALSE(lay.tiles[50].heroMarkShown);
    EXPECT_EQ(lay.tiles.size(), 63u);
}

TEST(MapLayout, RecordNamingATileOffTheGridIsRefused) {
    const Field f;
    MapRecord map = stageMap(2000);
    map.paths[0].push_back(70);
    const StageMapLayout lay = f.lay(map);
    EXPECT_FALSE(lay.error.empty());
    EXPECT_TRUE(lay.tiles.empty());
    EXPECT_TRUE(lay.moveLinePoints.empty());

    map = stageMap(2000);
    map.heroTiles.push_back(-1);
    EXPECT_FALSE(f.lay(map).error.empty());

    const std::vector<int> path = {23, 24, 63};
    EXPECT_FALSE(layoutPath(path, f.points, 1.0f).has_value());
}

}  // namespace
