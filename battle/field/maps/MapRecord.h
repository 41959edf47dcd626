#pragma once
// One stage map: where heroes may stand, where the castle is and which tiles the monsters walk.
// Tiles are numbered row * 7 + column; 0..48 are the field, 57..61 the bench.

#include <vector>

struct MapRecord {
    static constexpr int kColumns = 7;
    static constexpr int kTileCount = 63;       // 9 rows of 7
    static constexpr int kFieldTileCount = 49;  // rows 0..6
    static constexpr int kFirstBenchTile = 57;
    static constexpr int kBenchTileCount = 5;
    static constexpr int kMultiPathCount = 7;   // entrances of a multi-path map

    int id = 0;
    // Field hero tiles, then the bench 57..61, which closes every list.
    std::vector<int> heroTiles;
    int castleTile = 0;
    // One path in walking order, or seven on a map with several entrances (3001..3004).
    std::vector<std::vector<int>> paths;

    bool multiPath() const { return paths.size() > 1; }
};
