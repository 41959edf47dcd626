#pragma once
// What the record on a collection card shows the driver's dump: the entry the card shows and the
// tier a draw result gave it, under the card kind's own word ("heroNumber", "artifactTier").

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/Component.h"

namespace collection {

inline void DescribeCard(nlohmann::json& out, const std::string& kind, int number, int tier) {
    out[kind + "Number"] = number;
    out[kind + "Tier"] = tier;
}

}  // namespace collection
