#pragma once
// The normal maps authored by tools/maps/make_normal_maps.py (ids 3..240 that are not drawn by
// hand in StageMaps.cpp).

#include <vector>

#include "battle/field/maps/MapRecord.h"

void appendAuthoredNormalMaps(std::vector<MapRecord>& maps);
