#pragma once
// How a picture we do not have yet is drawn: a coloured shape, its colour from the path, so the
// same picture always looks the same and neighbouring cards tell apart. The label names what the
// path stands for ("1Character/Image_2d/CharacterImage12" -> "Hero 12", "1Character/ClassImage/
// Warrior" -> "Warrior") for tools and logs; on screen only actors carry a label, the one the
// game sets on their renderer (engine::Renderer::label).

#include <string>

#include "engine/core/Math.h"

namespace frontend {

struct PlaceholderArt {
    std::string label;
    engine::Color color;
};

PlaceholderArt placeholderFor(const std::string& path);

}  // namespace frontend
