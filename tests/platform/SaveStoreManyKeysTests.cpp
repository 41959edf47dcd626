/*
 * Checks that saveMany treats a batch of keys as one unit: on success the whole batch lands and
 * other keys stay, and after a stopped write or a refused value none of it does. The fixture gives
 * every test a folder of its own. Results are read from the live store, and for the first two
 * tests also from a second store on the same path, which has only the file to go by.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <random>

#include "platform/save/SaveStore.h"

namespace {

namespace fs = std::filesystem;
using platform::save::FaultPoint;
using platform::save::SaveStore;

struct SaveManyKeys : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        std::random_device rd;
        // Two random numbers in the name keep runs that share the temp folder apart, so the
        // TearDown of one does not delete the files of another.
        dir = fs::temp_directory_path() / ("save_many_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        file = dir / SaveStore::kDefaultName;
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SaveManyKeys, AllKeysLandTogetherAndKeepTheOthers) {
    {
        SaveStore s(file);
        ASSERT_TRUE(s.save("Gold", 5));
        ASSERT_TRUE(s.save("Token", 7));
        ASSERT_TRUE(s.saveMany({{"Gold", 1234}, {"Gem", 30}, {"HeroHaveCheck", std::vector<bool>(60, true)}}));
        EXPECT_EQ(s.load("Gold", 0), 1234);
    }
    SaveStore s(file);
    EXPECT_EQ(s.load("Gold", 0), 1234);
    EXPECT_EQ(s.load("Gem", 0), 30);
    EXPECT_EQ(s.load("Token", 0), 7);
    EXPECT_EQ(s.load("HeroHaveCheck", std::vector<bool>{}).size(), 60u);
}

TEST_F(SaveManyKeys, AStopAtAnyStepLeavesEveryOldValue) {
    for (FaultPoint p : {FaultPoint::BeforeWrite, FaultPoint::HalfWritten, FaultPoint::BeforeFlush,
                         FaultPoint::BeforeRename}) {
        // Without this, Level and Gem from the round before would still be in the file and could
        // satisfy the checks below.
        fs::remove(file);
        {
            SaveStore s(file);
            ASSERT_TRUE(s.saveMany({{"Gold", 1}, {"Gem", 2}}));
            s.setFaultForTest(p);
            EXPECT_FALSE(s.saveMany({{"Gold", 100}, {"Gem", 200}, {"Token", 300}}));
            // Memory keeps the old values too, so the next save cannot write half of the failed one.
            EXPECT_EQ(s.load("Gold", 0), 1);
            EXPECT_FALSE(s.hasKey("Token"));
            s.setFaultForTest(FaultPoint::None);
            ASSERT_TRUE(s.save("Level", 3));
        }
        SaveStore s(file);
        EXPECT_EQ(s.load("Gold", 0), 1) << int(p);
        EXPECT_EQ(s.load("Gem", 0), 2) << int(p);
        EXPECT_FALSE(s.hasKey("Token")) << int(p);
        EXPECT_EQ(s.load("Level", 0), 3) << int(p);
    }
}

TEST_F(SaveManyKeys, OneBadValueRefusesThemAll) {
    SaveStore s(file);
    // Gold is valid by itself and is refused only because of the NaN beside it.
    EXPECT_FALSE(s.saveMany({{"Gold", 5}, {"SFXVolumeKey", std::nan("")}}));
    EXPECT_FALSE(s.hasKey("Gold"));
    // A batch has to be an object, as a list has no keys to save under.
    EXPECT_FALSE(s.saveMany(nlohmann::json::array({1, 2})));
    EXPECT_FALSE(fs::exists(file));
    // An empty batch counts as success.
    EXPECT_TRUE(s.saveMany(nlohmann::json::object()));
}

}  // namespace
