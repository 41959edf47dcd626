#pragma once
// How a picture we do not have yet is drawn: a coloured shape with a short label, so a screen
// with missing art can still be read. Portraits show what they stand for and their id
// ("1Character/Image_2d/CharacterImage12" -> "Hero 12"); icons show their key
// ("1Character/ClassImage/Warrior" -> "Warrior"). The colour comes from the path, so the same
// picture always looks the same and neighbouring cards tell apart.

#include <string>

#include "engine/core/Math.h"

namespace frontend {

struct PlaceholderArt {
    std::string label;
    engine::Color color;
};

PlaceholderArt placeholderFor(const std::string& path);

}  // namespace frontend
