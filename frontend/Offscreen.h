#pragma once
// Pictures of a world without a display: the same drawing as the window, into a software
// surface the size of the device's screen, saved as PNG. Used by the driver's `screenshot FILE`
// and by tests.

#include <SDL.h>

#include <memory>
#include <string>

namespace engine {
class ScriptRunner;
class World;
}  // namespace engine

namespace frontend {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The current frame of the world as an RGBA surface; nullptr with `error` on failure (no font,
// a screen size of zero, out of memory).
SurfacePtr renderOffscreen(engine::World& world, std::string& error);
// Renders and writes a PNG; false with `error` when drawing or writing failed.
bool saveScreenshot(engine::World& world, const std::string& file, std::string& error);

// Adds `screenshot FILE` to the driver.
void attachFrontendToDriver(engine::ScriptRunner& runner);

}  // namespace frontend
