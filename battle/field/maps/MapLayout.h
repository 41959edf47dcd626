#pragma once
// What applying a map does to the field, worked out without touching any object: the hero
// tiles, the castle point, the monsters' walking points, the path marks with their arrows and
// the warp gates. The battle scene applies the result to its tile objects.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/field/maps/MapRecord.h"
#include "engine/core/Math.h"

// Where the next tile of a path lies, as drawn by a tile's arrow.
enum PathArrowCode : int {
    kArrowNone = 0,
    kArrowRowDown = 1,     // next tile in row + 1 (smaller z)
    kArrowRowUp = 2,       // next tile in row - 1
    kArrowColumnRight = 3, // next tile in column + 1 (larger x)
    kArrowColumnLeft = 4,  // next tile in column - 1
};

// The path mark of one tile after a path has been laid. The first arrow (child 0 of the mark)
// points the way the path first leaves the tile; a later visit that leaves another way shows
// the second arrow (child 2) instead, and the last such visit decides where it points.
struct PathTileMark {
    int tile = 0;
    int firstCode = kArrowNone;      // kArrowNone: the first arrow was not moved
    engine::Vector3 firstPosition;   // local position of the first arrow
    bool secondShown = false;
    int secondCode = kArrowNone;
    engine::Vector3 secondPosition;  // local position of the second arrow
};

struct PathLayout {
    std::vector<engine::Vector3> points;  // (x, 0.05, z) of each tile, in walking order
    std::vector<int> stepCodes;           // direction of step i; kArrowNone for the last tile
                                          // and for a tile listed again right after itself
    std::vector<PathTileMark> marks;      // every tile once, in the order it is first reached
};

// Lays one path. tilePoints[k] is the world point of tile k; pathMarkScaleX is the x of the
// local scale of the tiles' path marks (the arrows sit 0.56 world units off the tile centre).
// Gives nothing when the path names a tile without a point.
std::optional<PathLayout> layoutPath(std::span<const int> path,
                                     std::span<const engine::Vector3> tilePoints,
                                     float pathMarkScaleX);

// The state one tile object should end in once the whole map is applied.
struct TileMarkState {
    bool heroTile = false;       // heroes may stand here
    bool heroMarkShown = false;  // the hero-tile mark (child 0)
    bool benchBlock = false;     // bench tile: a block goes under it and the mark's two sprites
                                 // are switched off, leaving only its highlight
    bool pathMarkShown = false;  // the path mark (child 1)
    int firstArrowCode = kArrowNone;  // kArrowNone: the first arrow stays where it is
    engine::Vector3 firstArrowPosition;
    bool secondArrowShown = false;
    int secondArrowCode = kArrowNone;
    engine::Vector3 secondArrowPosition;
};

struct StageMapLayout {
    int mapId = 0;          // the record applied (0 for the default map)
    std::string error;      // not empty when the record could not be applied

    // Hero tiles.
    int heroSpaceNum = 0;                // entries of the hero list, bench included
    std::vector<int> heroGroundSameNum;  // each hero tile once, ascending (bench last)
    std::vector<engine::Vector3> benchBlockPoints;  // (x, 0.01, z) per bench tile, ascending

    engine::Vector3 castlePoint;         // (x, 0, z) of the castle tile

    // Single-path map: the walking points. Multi-path map: the points of path h in [h].
    std::vector<engine::Vector3> moveLinePoints;
    std::vector<std::vector<engine::Vector3>> moveLinePointsNew;
    std::vector<int> moveLineCountNew;
    int moveLineCount = 0;   // points of the single path, or of the path laid last
    int multiHoleCount = 0;  // paths laid on a multi-path map; 0 otherwise

    // One warp gate per entrance in the tower, otherwise one at the first point of the path.
    std::vector<engine::Vector3> warpGates;

    std::vector<PathLayout> paths;     // each path as laid, in order
    std::vector<TileMarkState> tiles;  // one per tile with a point
};

// Applies a map record: hero tiles first, then the castle, then the paths in order, so a tile
// shared by several entrances ends with the arrow of the path laid last. towerBattle places a
// gate at the start of every entrance.
StageMapLayout layoutStageMap(const MapRecord& map, std::span<const engine::Vector3> tilePoints,
                              float pathMarkScaleX, bool towerBattle);
