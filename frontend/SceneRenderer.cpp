/*
 * Sets up and closes a frame, and keeps the textures that drawing needs. draw() first works out
 * the scale from the device's screen to the renderer's output, which both toOutput() conversions
 * rely on, then clears, draws the world and puts the widgets on top. Pictures are cached by file
 * and rendered texts by content, size and colour; frame_ is the clock by which old texts are
 * dropped once the frame is done.
 */
#include "frontend/SceneRenderer.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "frontend/DrawPrimitives.h"
#include "frontend/FontLibrary.h"

namespace frontend {

namespace {
// Texts not drawn for this many frames give their texture back (counters change every frame).
constexpr uint64_t kTextKeepFrames = 30;
}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

// Must run while renderer_ still exists, since the textures belong to it. A picture that failed to
// load has an empty entry and nothing to free.
SceneRenderer::~SceneRenderer() {
    for (auto& [file, tex] : pictures_)
        if (tex) SDL_DestroyTexture(tex->texture);
    for (auto& [key, tex] : texts_) SDL_DestroyTexture(tex.texture);
}

void SceneRenderer::draw(engine::World& world) {
    ++frame_;
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    const engine::Device& device = world.device();
    screenH_ = static_cast<float>(device.screenHeight());
    scaleX_ = device.screenWidth() > 0 ? static_cast<float>(outW_) / static_cast<float>(device.screenWidth()) : 1;
    scaleY_ = device.screenHeight() > 0 ? static_cast<float>(outH_) / screenH_ : 1;

    // The clip rectangle stays set in the renderer between calls, so it is lifted here, before the
    // world is drawn, and again after the widgets.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_Color bg = toSdlColor(kBackground);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(renderer_);
    if (engine::Camera* camera = engine::Camera::main(world)) drawWorld(world, *camera);
    drawWidgets(world);
    SDL_RenderSetClipRect(renderer_, nullptr);
    dropUnusedText();
}

SDL_FPoint SceneRenderer::toOutput(engine::Vector2 p) const { return {p.x * scaleX_, (screenH_ - p.y) * scaleY_}; }

// The y axis flips, so the top edge, yMax, becomes the output's y. With a screen height of 960 and
// a scale of 2, a rectangle at y 100 with height 50 lands at (960 - 150) * 2 = 1620 and is 100
// high.
SDL_FRect SceneRenderer::toOutput(engine::Rect r) const {
    return {r.x * scaleX_, (screenH_ - r.yMax()) * scaleY_, r.width * scaleX_, r.height * scaleY_};
}

SceneRenderer::Texture* SceneRenderer::picture(const std::string& file) {
    auto it = pictures_.find(file);
    if (it == pictures_.end()) {
        std::optional<Texture> loaded;
        if (SDL_Surface* s = IMG_Load(file.c_str())) {
            Texture t;
            t.width = s->w;
            t.height = s->h;
            t.texture = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (t.texture) {
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                loaded = t;
            }
        }
        // A broken file is drawn as the placeholder; say so once rather than every frame.
        if (!loaded) engine::logWarning("frontend", "cannot read the picture ", file, ": ", IMG_GetError());
        // A failure is stored too, as an empty entry, so the file is not tried again in the next
        // frame.
        it = pictures_.emplace(file, loaded).first;
    }
    return it->second ? &*it->second : nullptr;
}

// The colour's alpha is left out of the key and the text is rendered opaque, so a fade reuses one
// texture and the alpha has to be applied when it is drawn. The result is null for empty text or
// when rendering fails.
SceneRenderer::Texture* SceneRenderer::textTexture(const std::string& text, int pixelSize, SDL_Color c) {
    uint32_t rgb = (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    TextKey key{text, pixelSize, rgb};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* font = fonts_.font(pixelSize);
    if (!font || text.empty()) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (!s) return nullptr;
    Texture t;
    t.width = s->w;
    t.height = s->h;
    t.texture = SDL_CreateTextureFromSurface(renderer_, s);
    t.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &texts_.emplace(key, t).first->second;
}

void SceneRenderer::dropUnusedText() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 100 survives frame 130 and is dropped at the end of frame 131.
        // The subtraction cannot go below zero, because lastUsed is copied from frame_, which only
        // grows.
        if (frame_ - it->second.lastUsed > kTextKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
