#pragma once
// The player's saved state of one hero (saved under its field names).

#include <array>

struct HeroDataSave {
    int Level = 1;
    int HaveNumber = 0;               // spare copies
    std::array<int, 6> OptionID{};    // option id per option slot entry
    std::array<float, 6> OptionValue{};  // rolled value per entry; 0 is an empty slot

    HeroDataSave() = default;
    HeroDataSave(int level, int haveNumber, std::array<int, 6> optionId, std::array<float, 6> optionValue)
        : Level(level), HaveNumber(haveNumber), OptionID(optionId), OptionValue(optionValue) {}
};
