/*
 * Checks one map record and collects each broken rule as a line of text, so an empty list means
 * the record passed. The checks go over the hero tiles, then the castle, then each path, and a
 * failed one does not stop those after it, so one mistake can give several lines. Tiles are
 * numbered row by row on a grid seven wide.
 */
#pragma once
// The rules every map of the table must follow, as a list of what a record gets wrong.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "battle/field/maps/MapRecord.h"

namespace maprules {

inline bool fieldTile(int t) { return t >= 0 && t < MapRecord::kFieldTileCount; }

// Compares rows and columns, not the plain numbers: 41 is row 5, column 6 and 42 is row 6, column
// 0, so they give 1 + 6 = 7 and are no neighbours. A tile is not next to itself either, nor to a
// diagonal one.
inline bool nextTo(int a, int b) {
    const int ra = a / 7, ca = a % 7, rb = b / 7, cb = b % 7;
    return std::abs(ra - rb) + std::abs(ca - cb) == 1;
}

inline std::vector<std::string> mapProblems(const MapRecord& m) {
    std::vector<std::string> out;
    const std::vector<int>& heroes = m.heroTiles;
    const std::vector<int> bench = {57, 58, 59, 60, 61};

    if (heroes.size() < 14 || heroes.size() > 27) {
        out.push_back(std::to_string(heroes.size()) + " hero tiles");
    }
    if (heroes.size() <= bench.size()) out.push_back("no field hero tile");
    // The size test must come first: in a shorter list, heroes.end() - bench.size() would point
    // before the start. The five bench tiles must stand last and in this order.
    if (heroes.size() < bench.size() ||
        !std::equal(bench.begin(), bench.end(), heroes.end() - bench.size())) {
        out.push_back("hero list not closed by the bench");
    } else {
        for (auto it = heroes.begin(); it != heroes.end() - bench.size(); ++it) {
            if (!fieldTile(*it)) {
                out.push_back("hero tile " + std::to_string(*it) + " off the field");
            }
        }
    }
    if (std::set<int>(heroes.begin(), heroes.end()).size() != heroes.size()) {
        out.push_back("a hero tile listed twice");
    }
    if (!fieldTile(m.castleTile)) out.push_back("castle off the field");
    if (std::find(heroes.begin(), heroes.end(), m.castleTile) != heroes.end()) {
        out.push_back("castle on a hero tile");
    }

    if (m.paths.size() != 1 && m.paths.size() != MapRecord::kMultiPathCount) {
        out.push_back(std::to_string(m.paths.size()) + " paths");
    }
    for (std::size_t h = 0; h < m.paths.size(); ++h) {
        const std::vector<int>& path = m.paths[h];
        const std::string name = "path " + std::to_string(h) + ": ";
        // A boss summons onto a point before the last four, so a path needs five at least; the
        // damage test's map (2000) fields no boss.
        const std::size_t shortest = m.id == 2000 ? 2 : 5;
        if (path.size() < shortest || path.size() > 39) {
            out.push_back(name + std::to_string(path.size()) + " tiles");
        }
        for (std::size_t i = 0; i < path.size(); ++i) {
            const int t = path[i];
            if (!fieldTile(t)) out.push_back(name + "tile " + std::to_string(t) + " off the field");
            if (t == m.castleTile) out.push_back(name + "runs over the castle");
            if (std::find(heroes.begin(), heroes.end(), t) != heroes.end()) {
                out.push_back(name + "runs over hero tile " + std::to_string(t));
            }
            if (i > 0 && !nextTo(path[i - 1], t)) {
                out.push_back(name + std::to_string(path[i - 1]) + " -> " + std::to_string(t) +
                              " is no step");
            }
        }
        // An empty path has no back(); the length check above has already reported it.
        if (!path.empty() && !nextTo(path.back(), m.castleTile)) {
            out.push_back(name + "ends away from the castle");
        }
    }
    return out;
}

}  // namespace maprules
