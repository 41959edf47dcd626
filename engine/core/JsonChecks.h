#pragma once
// Checks for JSON that comes from outside (save files, server rows, templates) before code that
// walks it recursively sees it: nesting depth, UTF-8 text and finite numbers. Every check here is
// iterative, so a hostile value cannot exhaust the stack while it is being looked at.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// True when `text` is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no encoded surrogates, nothing past U+10FFFF.
bool isValidUtf8(std::string_view text);

// How deeply arrays and objects nest in JSON text ("1" is 0, "[[1]]" is 2), counted without
// parsing; brackets inside strings do not count. Stops counting once past `stopAt`.
size_t jsonTextDepth(std::string_view text, size_t stopAt = static_cast<size_t>(-1));

// What is wrong with a value, or nothing when it nests at most `maxDepth` arrays and objects deep
// (a scalar is 0 deep), every text and key is valid UTF-8 and every number is finite.
std::optional<std::string> jsonValueProblem(const nlohmann::json& value, size_t maxDepth);

}  // namespace engine
