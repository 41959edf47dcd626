#pragma once
// The player's server row "AllData": its columns (the save keys of the fields it mirrors, plus a
// few of its own) in the order they are written, and the check and apply of a row read back.

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

class Singleton;

namespace all_data {

using ColumnList = std::vector<std::pair<std::string, nlohmann::json>>;

// The columns of a full write, in order, from the current fields. The six stamina columns go only
// into the first write of a new or reset account (PlayTimeNumber 0).
ColumnList Columns(const Singleton& s, const std::string& nickname);
nlohmann::json ToMap(const ColumnList& columns);

// Checks the whole row first (every column read must be there unless it is one that older rows
// lack, numbers must parse, booleans be true or false in any case); a row that fails changes
// nothing and `error` says why. A good row is laid over the local fields (lists and grids only up
// to their local sizes) and its keys are written to the save file in one write; when that write
// fails nothing changes either.
// The same check alone: true when Apply would take the row (and the save file could be written).
bool Check(const Singleton& s, const nlohmann::json& flatRow, const nlohmann::json& typedRow, std::string& error);
bool Apply(Singleton& s, const nlohmann::json& flatRow, const nlohmann::json& typedRow, std::string& error);

}  // namespace all_data
