#pragma once
// The built-in map table. A stage picks a map by id; an id the table does not hold (the
// competition stages use 1003) gets the default map.

#include <vector>

#include "battle/field/maps/MapRecord.h"

// The map of id, or the default map when the table has no such id.
const MapRecord& stageMap(int id);

// The default map; its id is 0, which no stage names.
const MapRecord& defaultStageMap();

// Every map of the table in ascending id (the default map not included).
const std::vector<MapRecord>& stageMaps();
