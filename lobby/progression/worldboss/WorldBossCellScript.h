#pragma once
// On every world-boss list cell and on the record view's boss cell: the "inDate" of the row the
// cell shows, so a press can find its boss again.

#include <string>

#include "engine/scene/Component.h"

class WorldBossCellScript : public engine::Component {
public:
    std::string KeyIndate;
};
