// Any bytes as a template file: the loader builds an object tree or refuses the file with a
// message, never more.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/WidgetTemplates.h"

namespace {
namespace fs = std::filesystem;

// Made once and shared by all inputs: the folder, the component registrations and the world.
struct Setup {
    // The process id keeps fuzzers running side by side out of each other's files.
    fs::path root = fs::temp_directory_path() / ("fuzz-templates-" + std::to_string(::getpid()));
    std::unique_ptr<engine::World> world;
    Setup() {
        // Opening a file for writing does not create its folder.
        fs::create_directories(root / "Fuzz");
        engine::Log::setLevel(engine::LogLevel::Off);
        engine::Resources::setDataRoot(root.string());
        engine::registerWidgetComponents();
        engine::registerLocalizationComponents();
        engine::registerAudioComponents();
        engine::registerAnimatorComponent();
        world = std::make_unique<engine::World>(engine::WorldConfig{(root / "user").string()});
    }
    ~Setup() {
        // The world goes first, as its user folder lies inside the tree removed next. With `ec`,
        // remove_all reports errors without throwing from the destructor.
        world.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    {
        // The inner block closes the stream, so the bytes are on file before the loader reads
        // them.
        std::ofstream out(setup.root / "Fuzz" / "Template.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Each input uses the same template name, so a cached copy would hide the new bytes.
    engine::Resources::clearCaches();
    std::unique_ptr<engine::GameObject> tree = engine::Resources::build(*setup.world, "Fuzz/Template");
    (void)tree;
    return 0;
}
