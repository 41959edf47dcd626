/*
 * Runs the game in a desktop window. The loop in runWindow turns waiting events into input, steps
 * the world, draws and presents it, then sleeps off what is left of the frame; input goes in
 * before the step so the world sees it in the same frame. Setup goes from the display check to the
 * font, SDL, the window and the renderer, with a guard object after each SDL step so that an early
 * return undoes just what was made.
 */
#include "frontend/GameWindow.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerRouter.h"
#include "frontend/FontLibrary.h"
#include "frontend/SceneRenderer.h"
#include "frontend/SdlAudioBackend.h"

namespace frontend {

namespace {

// Created only once SDL_Init has succeeded, and before the window and renderer guards, so SDL_Quit
// runs after both of those are destroyed.
struct SdlSession {
    ~SdlSession() { SDL_Quit(); }
};

// Turns the window's events into the frame's input. Moves are merged until the next press or
// release so a fast drag is one move a frame, as on a phone.
class EventPump {
public:
    EventPump(engine::World& world, SDL_Window* window, SDL_Renderer* renderer)
        : world_(world), window_(window), renderer_(renderer) {}

    // False once the window was closed.
    bool poll() {
        SDL_Event e;
        bool open = true;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                // Closing does not cut the loop short: the rest of the queue is still handled and
                // a waiting move is sent before poll() returns false.
                case SDL_QUIT: open = false; break;
                case SDL_MOUSEBUTTONDOWN:
                    // While held_ is set a further press is ignored, so the world sees one touch
                    // at a time: press, moves, release.
                    if (e.button.button != SDL_BUTTON_LEFT || held_) break;
                    flushMove();
                    held_ = true;
                    engine::routeTouch(world_, toScreen(e.button.x, e.button.y), 0);
                    break;
                case SDL_MOUSEMOTION:
                    if (!held_) break;
                    // Overwrites the earlier position: five motions in a row within one poll reach
                    // the world as a single move to the last point.
                    pendingMove_ = toScreen(e.motion.x, e.motion.y);
                    hasMove_ = true;
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button != SDL_BUTTON_LEFT || !held_) break;
                    // The waiting move goes out before the release so the two keep their order.
                    // The last argument of routeTouch is 0 for a press, 1 for a move and 2 for a
                    // release.
                    flushMove();
                    held_ = false;
                    engine::routeTouch(world_, toScreen(e.button.x, e.button.y), 2);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) world_.input().backKey();
                    else if (e.key.keysym.sym == SDLK_BACKSPACE) world_.input().text("\b");
                    else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) world_.input().text("\n");
                    break;
                case SDL_TEXTINPUT: world_.input().text(e.text.text); break;
                case SDL_WINDOWEVENT: window(e.window); break;
                default: break;
            }
        }
        flushMove();
        return open;
    }

    void followWindowSize() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        // The size is in output pixels, the same unit toScreen() produces. A zero size is ignored,
        // and an unchanged one is not set again.
        if (w > 0 && h > 0 && (w != world_.device().screenWidth() || h != world_.device().screenHeight()))
            world_.device().setScreenSize(w, h);
    }

private:
    // paused_ keeps the pause calls in pairs: a second focus loss with no gain in between sends
    // nothing.
    void window(const SDL_WindowEvent& e) {
        if (e.event == SDL_WINDOWEVENT_FOCUS_LOST && !paused_) {
            paused_ = true;
            world_.sendApplicationPause(true);
        } else if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED && paused_) {
            paused_ = false;
            world_.sendApplicationPause(false);
        } else if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            followWindowSize();
        }
    }

    void flushMove() {
        if (!hasMove_) return;
        hasMove_ = false;
        engine::routeTouch(world_, pendingMove_, 1);
    }

    // Window coordinates (origin top left, in window units) to screen pixels (origin bottom left).
    engine::Vector2 toScreen(int x, int y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        // On a high-density display the output has more pixels than the window has units. With a
        // 540 x 960 window and a 1080 x 1920 output both factors are 2, so the mouse at (270, 240)
        // becomes (540, 1920 - 480) = (540, 1440).
        float sx = ww > 0 ? float(ow) / float(ww) : 1, sy = wh > 0 ? float(oh) / float(wh) : 1;
        return {float(x) * sx, float(oh) - float(y) * sy};
    }

    engine::World& world_;
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool held_ = false, paused_ = false, hasMove_ = false;
    engine::Vector2 pendingMove_;
};

}  // namespace

bool isWebAddress(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t rest = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (rest == 0 || url.size() <= rest || url[rest] == '/') return false;
    // The unsigned type matters: bytes of 0x80 and above would be negative in a signed char, and
    // would be refused as if they were control characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return true;  // the caller chose a driver; let SDL say whether it works
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

int runWindow(engine::World& world, const WindowOptions& options) {
    if (!displayAvailable()) {
        std::cerr << "game: the window needs a display (DISPLAY or WAYLAND_DISPLAY is not set).\n"
                     "Run the headless driver instead: game --headless --script FILE (see docs/headless-driver.md)\n";
        return 2;
    }
    std::string error;
    FontLibrary& fonts = FontLibrary::shared();
    if (!fonts.open(error)) {
        std::cerr << "game: " << error << "\n";
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "game: cannot open a window: " << SDL_GetError() << "\n"
                  << "Run the headless driver instead: game --headless --script FILE (see docs/headless-driver.md)\n";
        return 2;
    }
    SdlSession session;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::cerr << "game: cannot open a window: " << SDL_GetError() << "\n";
        return 2;
    }
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> windowGuard(window, SDL_DestroyWindow);
    // No vertical sync is asked for, so the delay at the end of the loop is what holds the frame
    // rate.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) {
        std::cerr << "game: cannot draw into the window: " << SDL_GetError() << "\n";
        return 2;
    }
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> rendererGuard(renderer, SDL_DestroyRenderer);

    if (auto audio = SdlAudioBackend::openDevice(error)) world.service<engine::Mixer>().setBackend(std::move(audio));
    else std::cerr << "game: " << error << "; playing without sound\n";

    EventPump pump(world, window, renderer);
    // Done before the first scene is loaded, so that scene is laid out for the real output size
    // and not the one the device had before.
    pump.followWindowSize();
    world.setClock(std::make_unique<engine::RealClock>());
    SDL_StartTextInput();
    // Declared after the renderer guard, so it is destroyed first and can still free its textures
    // through a live renderer.
    SceneRenderer scene(renderer, fonts);
    // Pages go to the desktop's own opener, which starts no shell; only web addresses are
    // handed over, whatever the settings hold.
    world.device().urlOpener = [](const std::string& url) {
        if (!isWebAddress(url)) {
            engine::logWarning("frontend", "not a web address, not opened: ", url);
            return;
        }
        if (SDL_OpenURL(url.c_str()) != 0) engine::logWarning("frontend", "cannot open ", url, ": ", SDL_GetError());
    };
    if (!options.firstScene.empty()) world.loadScene(options.firstScene);

    int frameRate = options.frameRate > 0 ? options.frameRate : 60;
    const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
    Uint64 frameStart = SDL_GetPerformanceCounter();
    while (true) {
        if (!pump.poll()) {
            world.sendApplicationQuit();
            break;
        }
        world.stepClock();
        // Checked right after the step, so the frame in which the game asks to quit is not drawn.
        if (world.quitRequested()) {
            world.sendApplicationQuit();
            break;
        }
        scene.draw(world);
        SDL_RenderPresent(renderer);

        // A value of 0 keeps the last rate in use, not the one from the options: after 30 and then
        // 0 the loop stays at 30.
        if (options.frameRateSetting)
            if (int wanted = options.frameRateSetting(); wanted > 0) frameRate = wanted;
        const Uint64 frameTicks = ticksPerSecond / static_cast<Uint64>(frameRate);
        Uint64 now = SDL_GetPerformanceCounter();
        if (now - frameStart < frameTicks) {
            // With 1,000,000,000 ticks a second and a rate of 60, a frame is 16,666,666 ticks;
            // after 4,000,000 of work 12,666,666 are left, which rounds down to a 12 ms delay.
            SDL_Delay(static_cast<Uint32>((frameTicks - (now - frameStart)) * 1000 / ticksPerSecond));
            now = SDL_GetPerformanceCounter();
        }
        // The next frame is measured from here and not from an ideal timetable, so a slow frame is
        // not followed by a rush of short ones to catch up.
        frameStart = now;
    }
    SDL_StopTextInput();
    // Sound stops with the window: the device goes away with SDL.
    world.service<engine::Mixer>().setBackend(nullptr);
    // The window guard is still alive here, so the message box can have the window as its parent.
    if (const std::string& failure = world.startupFailure(); !failure.empty()) {
        // The person who started the game sees why it closes, in the terminal and on screen.
        std::cerr << "game: " << failure << "\n";
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, (options.title + ": cannot start").c_str(), failure.c_str(),
                                 window);
        return 3;
    }
    return 0;
}

}  // namespace frontend
