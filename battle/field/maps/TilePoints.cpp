/*
 * Turns tile numbers into world points, with columns running toward larger x and rows toward
 * smaller z.
 */
#include "battle/field/maps/TilePoints.h"

#include "battle/field/maps/MapRecord.h"

engine::Vector3 tileWorldPoint(int tile, engine::Vector3 origin) {
    const int row = tile / MapRecord::kColumns;
    const int column = tile % MapRecord::kColumns;
    const float across = float(column) * 0.78f - 2.34f;
    const float down = float(row) * 0.78f - 3.12f;
    // Neighbours lie 0.78 * 0.8 = 0.624 apart; tile 31 (row 4, column 3) lands on the origin's x
    // and z.
    return {origin.x + across * 0.8f, 0.05f, origin.z + down * -0.8f};
}

std::array<engine::Vector3, 65> tileWorldPoints(engine::Vector3 origin) {
    std::array<engine::Vector3, 65> points{};
    for (int k = 0; k < MapRecord::kTileCount; ++k) points[k] = tileWorldPoint(k, origin);
    return points;
}
