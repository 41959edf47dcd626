#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/field/maps/MapLayout.h"
#include "battle/field/maps/StageMaps.h"
#include "battle/field/maps/TilePoints.h"

// A monster stops short of the castle along the axis the castle lies on; that needs the castle
// more than 0.2 away from the last path point on x or z in every map and every entrance.
TEST(MapCastle, EveryPathEndsBesideTheCastleOnOneAxis) {
    const auto points = tileWorldPoints({0, 0, 0});
    for (const MapRecord& map : stageMaps()) {
        StageMapLayout layout = layoutStageMap(map, points, 1, map.multiPath());
        ASSERT_TRUE(layout.error.empty()) << map.id << ": " << layout.error;
        auto check = [&](const std::vector<engine::Vector3>& path, int count, const std::string& what) {
            size_t n = std::min(path.size(), static_cast<size_t>(std::max(count, 0)));
            if (n == 0) return;
            engine::Vector3 last = path[n - 1];
            bool apart = std::abs(layout.castlePoint.x - last.x) > 0.2f || std::abs(layout.castlePoint.z - last.z) > 0.2f;
            EXPECT_TRUE(apart) << "map " << map.id << " " << what;
        };
        check(layout.moveLinePoints, layout.moveLineCount, "path");
        for (size_t h = 0; h < layout.moveLinePointsNew.size(); ++h)
            check(layout.moveLinePointsNew[h], layout.moveLineCountNew[h], "entrance " + std::to_string(h));
    }
}
