#pragma once
// Draws what a world holds into an SDL renderer (a window's, or a software one on a surface):
// the world objects through the main camera, then the widgets in canvas order. One call draws
// one whole frame; nothing is presented here.
//
// World: sprite renderers as quads (their picture, or a labelled placeholder; 100 picture
// pixels per world unit, a missing picture one unit), mesh renderers as coloured discs using
// their property colours ("_Color" tints, "_RimColor" flashes), line renderers as strips, and
// playing particle effects as a small burst. Sorting order first, then far before near.
//
// Widgets: images (sprite, colour, alpha, fill), texts with their rich-text colour runs, the
// dimmed look of a selectable that is not interactable, clipping to scroll views' viewports, and
// canvas groups' alpha.

#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
class World;
}  // namespace engine

namespace frontend {

class FontLibrary;

class SceneRenderer {
public:
    // Both must outlive this renderer.
    SceneRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    static constexpr engine::Color kBackground{0.11f, 0.12f, 0.15f, 1};

    void draw(engine::World& world);

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    using TextKey = std::tuple<std::string, int, uint32_t>;

    void drawWorld(engine::World& world, engine::Camera& camera);
    void drawWidgets(engine::World& world);
    void drawImage(const engine::Image& image, SDL_FRect rect, engine::Color color);
    void drawText(const engine::Text& text, SDL_FRect rect, float scale, float alphaScale, engine::Color tint);
    void drawLabel(const std::string& label, SDL_FRect rect);

    // Screen maths: engine points (origin bottom left) to output pixels (origin top left).
    SDL_FPoint toOutput(engine::Vector2 screen) const;
    SDL_FRect toOutput(engine::Rect screen) const;

    Texture* picture(const std::string& file);
    Texture* textTexture(const std::string& text, int pixelSize, SDL_Color color);
    void dropUnusedText();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    int outW_ = 0, outH_ = 0;
    float scaleX_ = 1, scaleY_ = 1, screenH_ = 0;
    uint64_t frame_ = 0;
    std::map<std::string, std::optional<Texture>> pictures_;  // nullopt: the file did not load
    std::map<TextKey, Texture> texts_;
};

}  // namespace frontend
