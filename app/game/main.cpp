// The game executable.
//   game                            opens the window on the first scene (needs a display)
//   game --headless --script FILE   runs the headless driver (FILE "-" reads standard input)
// Options: --frame-step S (headless, default 1/60), --log LEVEL, --user-dir DIR, --data-dir DIR.
// Exit status: 0 a normal end, 1 a failed driver command, 2 bad options or no window, 3 the game
// could not start (a broken data table; the reason goes to standard error).

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/AppName.h"
#include "DemoScene.h"
#include "battle/field/GameScene.h"
#include "battle/field/driver/BattleCommands.h"
#include "core/driver/CoreCommands.h"
#include "core/Singleton.h"
#include "core/scenes/GameScenes.h"
#include "engine/core/Log.h"
#include "lobby/shell/MainScene.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/resources/Resources.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/UiDriver.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/WidgetTemplates.h"
#include "frontend/GameWindow.h"
#include "frontend/Offscreen.h"

namespace {
int usage() {
    std::cerr << "usage: game [--log LEVEL] [--user-dir DIR] [--data-dir DIR]\n"
                 "       game --headless --script FILE [--frame-step S] [--log LEVEL] [--user-dir DIR]"
                 " [--data-dir DIR]\n"
                 "       Without --headless the game opens its window. FILE '-' reads the script from\n"
                 "       standard input; see docs/headless-driver.md\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    engine::Log::configureFromEnvironment();
    bool headless = false;
    std::string script, userDir;
    double frameStep = 1.0 / 60.0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (a == "--headless") headless = true;
        else if (a == "--script") script = next();
        else if (a == "--frame-step") {
            std::string text = next();
            auto step = engine::parseNumber(text);
            if (!step || *step <= 0 || *step > 1) {
                std::cerr << "game: --frame-step takes seconds above 0 and at most 1, not '" << text << "'\n";
                return usage();
            }
            frameStep = *step;
        }
        else if (a == "--user-dir") userDir = next();
        else if (a == "--data-dir") engine::Resources::setDataRoot(next());
        else if (a == "--log") {
            engine::LogLevel level;
            if (!engine::Log::parseLevel(next(), level)) return usage();
            engine::Log::setLevel(level);
        } else return usage();
    }
    if (headless == script.empty()) return usage();

    engine::registerWidgetComponents();

    engine::registerLocalizationComponents();
    engine::registerAnimatorComponent();
    engine::registerAudioComponents();
    engine::World world(engine::WorldConfig{userDir, kGameAppName});
    demo::registerDemoScene(world);
    RegisterCoreScenes(world);
    RegisterGameScene(world);
    RegisterQuickBattleScene(world);
    RegisterLobbyScenes(world);

    if (!headless) {
        frontend::WindowOptions window;
        // A run starts where a player starts: the sign-in, which leads to the lobby.
        window.firstScene = "LoginScene";
        // The settings screen's choice: 0 is 30 frames a second, 1 is 60; anything else keeps the rate.
        window.frameRateSetting = [] {
            if (!Singleton::instance) return 0;
            return Singleton::instance->FPSSelect == 0 ? 30 : Singleton::instance->FPSSelect == 1 ? 60 : 0;
        };
        return frontend::runWindow(world, window);
    }

    engine::ScriptRunner runner(world, std::cout, std::cerr);
    runner.setFrameStep(frameStep);
    // World objects are touched where the main camera shows them; widgets at their centre.
    runner.screenPointOf = [&world](engine::GameObject& o) { return engine::screenPointOfObject(world, o); };
    engine::attachWidgetsToDriver(runner);
    AddCoreDriverCommands(runner);
    AddSignInDriverCommands(runner);
    frontend::attachFrontendToDriver(runner);
    AddBattleDriverCommands(runner);

    if (script == "-") return runner.run(std::cin, "stdin");
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(script, ec)) in.open(script);
    if (!in.is_open() || !in) {
        std::cerr << "game: cannot open the script " << script
                  << (std::filesystem::is_directory(script, ec) ? " (it is a folder)" : "") << "\n";
        return 2;
    }
    return runner.run(in, script);
}
