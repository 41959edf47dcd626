#pragma once
// A sprite drawn in the world (ground, backgrounds): sprite by resource path,
// a tint colour and a sorting order (higher draws later).

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const std::string& spritePath) { setSprite(spritePath); }

    // A missing picture comes back as a named placeholder (Resources::sprite); "" clears it.
    void setSprite(const std::string& path);
    void setSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    std::string spritePath() const { return sprite_ ? sprite_->path : std::string(); }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int o) { sortingOrder_ = o; }

    // Adds "rendererSprite", "rendererColor" [r,g,b,a] and "sortingOrder".
    void describe(nlohmann::json& out) const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    Color color_ = Color::white();
    int sortingOrder_ = 0;
};

}  // namespace engine
