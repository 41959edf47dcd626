#pragma once
// World points of the field tiles. The tile root sits at `origin`; tiles are 0.624 apart,
// column 3 lies on origin.x and row 4 on origin.z, and row numbers grow toward smaller z.
// Computed in single precision, the way the rest of the battle sees them.

#include <array>

#include "engine/core/Math.h"

// Point of tile k (0..62), at height 0.05.
engine::Vector3 tileWorldPoint(int tile, engine::Vector3 origin);

// Slot k holds the point of tile k; the two slots after the last tile stay at the world origin.
std::array<engine::Vector3, 65> tileWorldPoints(engine::Vector3 origin);
