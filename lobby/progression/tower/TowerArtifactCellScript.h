#pragma once
// What one artifact cell of the tower page shows: the artifact id and its picture index (id - 1).

#include "engine/scene/Component.h"

class TowerArtifactCellScript : public engine::Component {
public:
    int ID = 0;
    int iNum = 0;
};
