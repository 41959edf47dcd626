/*
 * Supplies the drawn alpha of graphics, sets sprites by path and reports the state of images and
 * labels as JSON, with the colour fields shared through the base class.
 */
#include "engine/ui/Graphic.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {
std::string hex(Color c) {
    // Clamping first keeps each channel within two hex digits. A value of 0.5 becomes 127.5, which
    // rounds to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(std::nearbyint(math::clamp01(v) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}
}  // namespace

// Without an object there are no groups to multiply in, so the colour's own alpha stands.
float Graphic::effectiveAlpha() const { return gameObject() ? color_.a * groupAlpha(*gameObject()) : color_.a; }

void Graphic::describeColor(nlohmann::json& out) const {
    out["color"] = hex(color_);
    out["alpha"] = color_.a;
}

void Image::setSprite(const std::string& path) { sprite_ = path.empty() ? nullptr : Resources::sprite(path); }

std::string Image::spritePath() const { return sprite_ ? sprite_->path : std::string(); }

void Image::describe(nlohmann::json& out) const {
    describeColor(out);
    out["sprite"] = spritePath();
    out["fill"] = fill_;
}

std::string Text::plainText() const { return richText ? stripRichText(text_) : text_; }

void Text::describe(nlohmann::json& out) const {
    describeColor(out);
    out["text"] = text_;
    if (richText) out["plainText"] = plainText();
    out["fontSize"] = fontSize;
}

}  // namespace engine
