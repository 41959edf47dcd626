/*
 * Sets a sprite by path through the shared sprite cache, and puts the sprite's fields after the
 * base renderer's in the JSON description.
 */
#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

namespace engine {

void SpriteRenderer::setSprite(const std::string& path) {
    sprite_ = path.empty() ? nullptr : Resources::sprite(path);
}

void SpriteRenderer::describe(nlohmann::json& out) const {
    Renderer::describe(out);
    out["rendererSprite"] = spritePath();
    out["rendererColor"] = {color_.r, color_.g, color_.b, color_.a};
    out["sortingOrder"] = sortingOrder_;
}

}  // namespace engine
