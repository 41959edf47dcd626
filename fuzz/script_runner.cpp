// Any bytes as a driver script, run against a small screen of widgets: every line is carried out
// or refused with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/WidgetTemplates.h"

namespace {
namespace fs = std::filesystem;

const char* kScreen = R"({"name": "Canvas", "components": [{"type": "RectTransform", "size": [1080, 1920]},
  {"type": "Canvas"}, {"type": "CanvasScaler", "referenceResolution": [1080, 1920]}],
  "children": [
    {"name": "Play", "components": [{"type": "RectTransform", "size": [300, 100]}, {"type": "Image"},
      {"type": "Button"}, {"type": "Text", "text": "Play"}]},
    {"name": "Name", "position": [0, 300, 0], "components": [{"type": "RectTransform", "size": [400, 80]},
      {"type": "InputField", "characterLimit": 8}]},
    {"name": "Volume", "position": [0, -300, 0], "components": [{"type": "RectTransform", "size": [400, 40]},
      {"type": "Slider", "min": 0, "max": 1, "value": 0.5}]},
    {"name": "List", "active": false, "children": [{"name": "Item"}, {"name": "Item"}]}]})";

// A frame of an empty screen is cheap, but millions of them are not: long runs are left out.
bool tooLong(const std::string& line) {
    auto words = engine::splitCommandLine(line);
    if (words.size() < 2 || (words[0] != "frames" && words[0] != "seconds")) return false;
    char* end = nullptr;
    double n = std::strtod(words[1].c_str(), &end);
    return !(n <= 120);  // NaN too
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::Log::setLevel(engine::LogLevel::Off);
        engine::registerWidgetComponents();
        engine::registerLocalizationComponents();
        return true;
    }();
    (void)ready;
    static const fs::path userDir = fs::temp_directory_path() / ("fuzz-script-" + std::to_string(::getpid()));
    static const nlohmann::json screen = nlohmann::json::parse(kScreen);

    engine::World world(engine::WorldConfig{userDir.string()});
    world.registerScene("Menu", [](engine::World& w, engine::Scene&) {
        w.adopt(engine::Resources::buildFromJson(w, screen, "Canvas"));
    });
    world.loadScene("Menu");
    world.step(1.0 / 60);

    std::ostringstream out, err;
    engine::ScriptRunner runner(world, out, err);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line, error;
    for (int n = 0; std::getline(in, line) && n < 64 && !runner.quitRequested(); ++n) {
        if (tooLong(line)) continue;
        runner.runLine(line, error);
    }
    engine::Log::setLevel(engine::LogLevel::Off);  // a "log" line may have switched it on
    return 0;
}
