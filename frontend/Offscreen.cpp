#include "frontend/Offscreen.h"

#include <SDL_image.h>

#include "engine/driver/ScriptRunner.h"
#include "engine/scene/World.h"
#include "frontend/FontLibrary.h"
#include "frontend/SceneRenderer.h"

namespace frontend {

SurfacePtr renderOffscreen(engine::World& world, std::string& error) {
    FontLibrary& fonts = FontLibrary::shared();
    if (!fonts.open(error)) return nullptr;
    int w = world.device().screenWidth(), h = world.device().screenHeight();
    if (w <= 0 || h <= 0) {
        error = "the screen size is " + std::to_string(w) + " x " + std::to_string(h) + "; nothing to draw";
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        error = std::string("cannot make a picture of the screen: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    if (!renderer) {
        error = std::string("cannot draw off-screen: ") + SDL_GetError();
        return nullptr;
    }
    {
        SceneRenderer scene(renderer, fonts);
        scene.draw(world);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool saveScreenshot(engine::World& world, const std::string& file, std::string& error) {
    SurfacePtr surface = renderOffscreen(world, error);
    if (!surface) return false;
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

void attachFrontendToDriver(engine::ScriptRunner& runner) {
    runner.addCommand("screenshot", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& args, std::string& error) {
        if (args.size() != 1) {
            error = "usage: screenshot FILE";
            return false;
        }
        return saveScreenshot(r.world(), args[0], error);
    });
}

}  // namespace frontend
