// The draws and the honor and boss shops pick members by tier: a shipped table without a member
// of some tier stops the start instead of dividing by zero later.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/Singleton.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace {

namespace fs = std::filesystem;

// Starts the manager on a copy of the shipped tables in which `edit` changed one file.
std::string StartUpError(const char* file, const std::regex& pattern, const char* replacement) {
    const std::string original = engine::Resources::dataRoot();
    const fs::path dir = fs::path(::testing::TempDir()) / "tier-tables";
    fs::create_directories(dir);
    for (const char* name : {"HeroInfoData.csv", "HeroOptionData.csv", "ArtifactInfoData.csv"})
        fs::copy_file(fs::path(original) / name, dir / name, fs::copy_options::overwrite_existing);
    std::ifstream in(dir / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::ofstream(dir / file) << std::regex_replace(text, pattern, replacement);
    engine::Resources::setDataRoot(dir.string());
    std::string error;
    {
        engine::World world(engine::WorldConfig{::testing::TempDir()});
        world.registerScene("LoginScene",
                            [](engine::World& w, engine::Scene&) { w.createObject("Singleton")->addComponent<Singleton>(); });
        world.loadScene("LoginScene");
        world.step(1.0 / 60);
        if (Singleton::instance) error = Singleton::instance->StartupError;
    }
    engine::Resources::setDataRoot(original);
    return error;
}

TEST(TierTableCheck, EveryTierNeedsAHeroAndAnArtifact) {
    // Every tier-5 hero becomes tier 4; every grade-3 artifact grade 2.
    const std::string heroes = StartUpError("HeroInfoData.csv", std::regex("\n([0-9]+),5,"), "\n$1,4,");
    EXPECT_NE(heroes.find("HeroInfoData"), std::string::npos) << heroes;
    EXPECT_NE(heroes.find("tier 5"), std::string::npos) << heroes;
    const std::string artifacts =
        StartUpError("ArtifactInfoData.csv", std::regex("\n([0-9]+),(ArtifactName[0-9]+),3,"), "\n$1,$2,2,");
    EXPECT_NE(artifacts.find("ArtifactInfoData"), std::string::npos) << artifacts;
    EXPECT_NE(artifacts.find("grade 3"), std::string::npos) << artifacts;
}

}  // namespace
