/*
 * Starts SDL_ttf and then SDL_image's PNG support on the first call, and answers later calls from
 * the stored result.
 */
#include "frontend/SdlLibraries.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

namespace frontend {

bool startDrawingLibraries(std::string& error) {
    static bool started = false;
    static std::string failure;
    if (!started) {
        // Set before the attempts, so a failure is remembered, not tried again.
        started = true;
        if (TTF_Init() != 0) failure = std::string("cannot start the font library: ") + TTF_GetError();
        else if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            failure = std::string("cannot start the PNG library: ") + IMG_GetError();
    }
    error = failure;
    return failure.empty();
}

}  // namespace frontend
