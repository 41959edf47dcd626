/*
 * Draws one frame of a world without a window and saves it as a PNG. renderOffscreen() runs the
 * scene renderer over a software surface, encodePng() turns that surface into bytes in memory, and
 * saveScreenshot() writes the bytes out; the driver's command is a thin wrapper around the last.
 * Each step reports failure by filling `error`, and the later steps are then skipped.
 */
#include "frontend/Offscreen.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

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
    // The software renderer draws straight into these pixels but does not own them. SurfacePtr
    // frees them on an early return and otherwise passes them to the caller.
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
        // The inner block ends the scene renderer's life before SDL_DestroyRenderer, because its
        // destructor frees textures that belong to that renderer. Its picture and text caches
        // start empty on each call.
        SceneRenderer scene(renderer, fonts);
        scene.draw(world);
        // SDL may hold drawing commands back in a batch; presenting makes sure they have reached
        // the surface before it is returned.
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

namespace {

// The PNG is encoded into memory first, so a full disk or a short write is seen when the bytes
// go out, and a picture is never reported saved when only part of it reached the file.
size_t appendToBuffer(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* buffer = static_cast<std::vector<unsigned char>*>(ops->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    buffer->insert(buffer->end(), bytes, bytes + size * count);
    // SDL expects the number of items, not bytes: with size 4 and count 3, twelve bytes are added
    // and 3 is returned.
    return count;
}

bool encodePng(SDL_Surface* surface, std::vector<unsigned char>& png, std::string& error) {
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) return error = std::string("cannot encode the picture: ") + SDL_GetError(), false;
    ops->type = SDL_RWOPS_UNKNOWN;
    // The stream only borrows the caller's vector, which has to outlive it; it does, since the
    // stream is closed before this function returns.
    ops->hidden.unknown.data1 = &png;
    ops->size = [](SDL_RWops*) -> Sint64 { return -1; };
    ops->seek = [](SDL_RWops* o, Sint64, int whence) -> Sint64 {
        // Only "where am I" is answered: the writer appends and never goes back.
        if (whence != RW_SEEK_CUR) return -1;
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(o->hidden.unknown.data1)->size());
    };
    ops->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    ops->write = appendToBuffer;
    ops->close = [](SDL_RWops* o) -> int {
        SDL_FreeRW(o);
        return 0;
    };
    // The last argument hands the stream to SDL_image, which closes it through the callback above,
    // so it must not be freed again here.
    if (IMG_SavePNG_RW(surface, ops, 1) != 0) return error = std::string("cannot encode the picture: ") + IMG_GetError(), false;
    return true;
}

}  // namespace

bool saveScreenshot(engine::World& world, const std::string& file, std::string& error) {
    SurfacePtr surface = renderOffscreen(world, error);
    if (!surface) return false;
    std::vector<unsigned char> png;
    if (!encodePng(surface.get(), png, error)) return false;
    // Opening with "wb" empties an existing file, so it comes after drawing and encoding: if
    // either fails, an older picture is left untouched.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return error = "cannot write " + file + ": " + std::strerror(errno), false;
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    // fwrite may only have filled the C library's buffer, so a full disk can first show up here or
    // in fclose. All three calls are made whatever the earlier ones returned, and the file is
    // closed in each case.
    const bool flushed = std::fflush(out) == 0;
    // Kept before fclose, which may overwrite errno.
    const int savedErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !flushed || !closed) {
        error = "cannot write " + file + " completely: " + std::strerror(savedErrno ? savedErrno : errno);
        // A partial picture is not left behind looking like a good one (a device is left alone).
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) std::filesystem::remove(file, ec);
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
