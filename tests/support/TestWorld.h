/*
 * Creates a uniquely named folder under the system's temporary directory, builds a world on it,
 * and steps that world only when a test asks for frames.
 */
#pragma once
// A world for tests: its own temporary user folder, a fixed 1/60 s frame.

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/scene/World.h"

namespace testing_support {

inline std::string makeTempDir(const std::string& prefix) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

struct TestWorld {
    // Declared before the world, whose initializer reads it.
    std::string dir = makeTempDir("game-test");
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(engine::WorldConfig{dir});
    ~TestWorld() {
        // The world goes first, while its folder still exists; the error_code overload keeps a
        // failed removal from throwing out of the destructor.
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    engine::World& operator*() { return *world; }
    engine::World* operator->() { return world.get(); }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world->step(dt);
    }
};

}  // namespace testing_support
