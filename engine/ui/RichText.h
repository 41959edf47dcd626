#pragma once
// The small rich-text markup labels understand: "<color=#RRGGBB>...</color>" (or #RRGGBBAA),
// nestable. Anything else, including a malformed tag, is plain text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
};

// The text split into runs of one colour (the base colour outside any tag); the front end draws
// them one after another.
std::vector<TextRun> parseRichText(std::string_view text, Color base);
// The text without its colour tags, for measuring.
std::string stripRichText(std::string_view text);

}  // namespace engine
