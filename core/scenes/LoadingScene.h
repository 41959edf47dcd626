#pragma once
// "LoadingScene": loads `nextScene` in the background behind a progress bar and lets it replace
// this scene once the bar shows 100 %. The bar eases toward the load's progress at a rate that
// grows with the time since it last caught up, so it never jumps, and reaches 1 at most one
// second after the load is ready.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
struct AsyncLoad;
class Slider;
class Text;
class World;
}  // namespace engine

class LoadingScene : public engine::Behaviour {
public:
    // The scene to load; set before "LoadingScene" is loaded, keeps its last value.
    static std::string nextScene;
    // Starts the background load; tests put a scripted loader here.
    using Loader = std::function<std::shared_ptr<engine::AsyncLoad>(engine::World&, const std::string&)>;
    static Loader StartLoad;

    engine::Weak<engine::Slider> ProgressBar;
    engine::Weak<engine::Text> ProgressNumber;
    // Seconds since the bar last caught up with the load.
    float LoadTimer = 0;

    void start() override;

    // nextScene = sceneName, then loads "LoadingScene".
    static void LoadScene(engine::World& world, const std::string& sceneName);
    // "Loading...45%": the bar in percent, rounded half to even.
    static std::string ProgressText(float bar);

private:
    engine::Routine LoadSceneProcess();
    void ShowBar(float value);
};

// Registers "LoadingScene" (canvas with "Slider_LoadingBar" and its "Text", a spinner, the
// notices).
void RegisterLoadingScene(engine::World& world);
