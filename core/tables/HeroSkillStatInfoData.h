#pragma once
// The lines of one hero's skill description: per line a skill-stat key (the decimal text of a
// number 0..25, or empty for no line) and the value text shown on it.

#include <array>
#include <string>

struct HeroSkillStatInfoData {
    std::array<std::string, 4> TransKey;
    std::array<std::string, 4> StatNum;
};
