#pragma once
// The two renderings of a row. Typed: every column is an object naming its kind
// ("S" text, "N" number as text, "BOOL", "L" list, "M" map, "NULL"). Flattened: plain JSON values.
#include <nlohmann/json.hpp>

namespace platform::server {

nlohmann::json toTyped(const nlohmann::json& value);
nlohmann::json fromTyped(const nlohmann::json& typed);

// Row-level helpers: every column of an object row.
nlohmann::json typedRow(const nlohmann::json& flatRow);
nlohmann::json flattenRow(const nlohmann::json& typedRow);

}  // namespace platform::server
