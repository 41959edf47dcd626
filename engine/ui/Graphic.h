#pragma once
// Widgets that draw: images and texts. They hold what the front end draws; headless they only
// keep it. A graphic with raycastTarget takes touches over its rectangle (see PointerRouter.h),
// so an empty panel with a raycast image is a touch blocker.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Sprite;

class Graphic : public Component {
public:
    bool enabled = true;
    bool raycastTarget = true;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    // Alpha as drawn: the colour's alpha times the canvas groups above.
    float effectiveAlpha() const;

protected:
    void describeColor(nlohmann::json& out) const;
    Color color_ = Color::white();
};

class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial };

    // By resource path; a missing picture is a named placeholder (Resources::sprite).
    void setSprite(const std::string& path);
    void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    // The sprite's path, or "" when there is none.
    std::string spritePath() const;

    // Share of the picture drawn, 0..1 (gauges, health and mana bars).
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = math::clamp01(f); }
    FillMethod fillMethod = FillMethod::Horizontal;

    void describe(nlohmann::json& out) const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    float fill_ = 1;
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// A label. With richText on, "<color=#RRGGBB>...</color>" (or #RRGGBBAA) colours a part of the
// text; switch it off for text a player wrote, so their tags show as typed.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels let touches through unless asked

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    int fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    // The characters shown, without the markup when rich text is on (for measuring and wrapping).
    std::string plainText() const;

    void describe(nlohmann::json& out) const override;

private:
    std::string text_;
};

}  // namespace engine
