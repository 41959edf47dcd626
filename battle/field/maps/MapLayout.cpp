#include "battle/field/maps/MapLayout.h"

#include <algorithm>
#include <utility>

namespace {

// Tiles that can carry marks: the 63 tiles of the grid, as far as the caller has points.
int usableTiles(std::span<const engine::Vector3> tilePoints) {
    return int(std::min<std::size_t>(tilePoints.size(), MapRecord::kTileCount));
}

bool onGrid(int tile, int usable) { return tile >= 0 && tile < usable; }

// The direction of the step from a to b. Neighbouring tiles are 0.624 apart, so 0.4 tells a
// real step from the same tile listed twice.
int stepCode(engine::Vector3 a, engine::Vector3 b) {
    if (a.z > b.z + 0.4f) return kArrowRowDown;
    if (a.z < b.z - 0.4f) return kArrowRowUp;
    if (a.x < b.x - 0.4f) return kArrowColumnRight;
    if (a.x > b.x + 0.4f) return kArrowColumnLeft;
    return kArrowNone;
}

engine::Vector3 arrowOffset(int code, float step) {
    switch (code) {
        case kArrowRowDown: return {0, -step, 0};
        case kArrowRowUp: return {0, step, 0};
        case kArrowColumnRight: return {step, 0, 0};
        case kArrowColumnLeft: return {-step, 0, 0};
        default: return {};
    }
}

engine::Vector3 firstPoint(const std::vector<engine::Vector3>& points) {
    return points.empty() ? engine::Vector3{} : points.front();
}

}  // namespace

std::optional<PathLayout> layoutPath(std::span<const int> path,
                                     std::span<const engine::Vector3> tilePoints,
                                     float pathMarkScaleX) {
    const int usable = usableTiles(tilePoints);
    for (int t : path) {
        if (!onGrid(t, usable)) return std::nullopt;
    }

    PathLayout out;
    out.points.reserve(path.size());
    out.stepCodes.assign(path.size(), kArrowNone);
    // The first direction drawn on each tile, and where that tile's mark sits in out.marks.
    std::vector<int> firstCode(usable, kArrowNone);
    std::vector<int> markIndex(usable, -1);
    const float step = 0.56f / pathMarkScaleX;

    for (std::size_t i = 0; i < path.size(); ++i) {
        const int t = path[i];
        const engine::Vector3 p = tilePoints[t];
        out.points.push_back({p.x, 0.05f, p.z});
        if (markIndex[t] < 0) {
            markIndex[t] = int(out.marks.size());
            PathTileMark mark;
            mark.tile = t;
            out.marks.push_back(mark);
        }
        if (i + 1 == path.size()) break;

        const int code = stepCode(p, tilePoints[path[i + 1]]);
        out.stepCodes[i] = code;
        if (code == kArrowNone) continue;
        PathTileMark& mark = out.marks[markIndex[t]];
        if (firstCode[t] == kArrowNone) {
            firstCode[t] = code;
            mark.firstCode = code;
            mark.firstPosition = arrowOffset(code, step);
        } else if (firstCode[t] != code) {
            mark.secondShown = true;
            mark.secondCode = code;
            mark.secondPosition = arrowOffset(code, step);
        }
    }
    return out;
}

StageMapLayout layoutStageMap(const MapRecord& map, std::span<const engine::Vector3> tilePoints,
                              float pathMarkScaleX, bool towerBattle) {
    StageMapLayout out;
    out.mapId = map.id;
    const int usable = usableTiles(tilePoints);

    auto offGrid = [&](int t) { return !onGrid(t, usable); };
    bool bad = offGrid(map.castleTile) ||
               std::any_of(map.heroTiles.begin(), map.heroTiles.end(), offGrid);
    for (const std::vector<int>& path : map.paths) {
        bad = bad || std::any_of(path.begin(), path.end(), offGrid);
    }
    if (bad) {
        out.error = "map " + std::to_string(map.id) + " names a tile outside the grid";
        return out;
    }

    out.tiles.assign(usable, TileMarkState{});

    // Hero tiles. The count is of list entries; the ascending list has each tile once.
    for (int t : map.heroTiles) out.tiles[t].heroTile = true;
    out.heroSpaceNum = int(map.heroTiles.size());
    for (int k = 0; k < usable; ++k) {
        TileMarkState& tile = out.tiles[k];
        if (!tile.heroTile) continue;
        out.heroGroundSameNum.push_back(k);
        tile.heroMarkShown = true;
        if (k > MapRecord::kFieldTileCount) {
            tile.benchBlock = true;
            out.benchBlockPoints.push_back({tilePoints[k].x, 0.01f, tilePoints[k].z});
        }
    }

    out.castlePoint = {tilePoints[map.castleTile].x, 0.0f, tilePoints[map.castleTile].z};

    const bool multi = map.multiPath();
    for (const std::vector<int>& tiles : map.paths) {
        PathLayout path = *layoutPath(tiles, tilePoints, pathMarkScaleX);
        for (int t : tiles) {
            out.tiles[t].heroMarkShown = false;
            out.tiles[t].pathMarkShown = true;
        }
        // Each path starts its own record of first arrows, so a later path moves the first
        // arrow of a shared tile again; a second arrow once shown stays shown.
        for (const PathTileMark& mark : path.marks) {
            TileMarkState& tile = out.tiles[mark.tile];
            if (mark.firstCode != kArrowNone) {
                tile.firstArrowCode = mark.firstCode;
                tile.firstArrowPosition = mark.firstPosition;
            }
            if (mark.secondShown) {
                tile.secondArrowShown = true;
                tile.secondArrowCode = mark.secondCode;
                tile.secondArrowPosition = mark.secondPosition;
            }
        }
        out.moveLineCount = int(path.points.size());
        if (multi) {
            out.moveLinePointsNew.push_back(path.points);
            out.moveLineCountNew.push_back(out.moveLineCount);
            ++out.multiHoleCount;
        } else {
            out.moveLinePoints = path.points;
        }
        out.paths.push_back(std::move(path));
    }

    if (towerBattle) {
        for (const std::vector<engine::Vector3>& points : out.moveLinePointsNew) {
            out.warpGates.push_back(firstPoint(points));
        }
    } else {
        // A multi-path map outside the tower leaves the single path unset, so this gate
        // lands on the origin.
        out.warpGates.push_back(firstPoint(out.moveLinePoints));
    }
    return out;
}
