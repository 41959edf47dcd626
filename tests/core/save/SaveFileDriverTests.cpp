// The save file as a player meets it: the real game, started on a user folder holding a file an
// older version wrote, driven by a script.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/save/SaveStore.h"
#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Gives a test its own user folder, so runs cannot see one another's save, and removes it with its
// contents at the end.
struct SaveFileDriver : ::testing::Test {
    std::string dir = testing_support::makeTempDir("save-driver");
    ~SaveFileDriver() override { fs::remove_all(dir); }

    // A missing or empty file gives no lines at all, so callers check for that before taking the
    // first one.
    std::vector<std::string> outputLines(const std::string& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

TEST_F(SaveFileDriver, AnOlderFileLoadsIntoTheCurrentTables) {
    // Works on a copy, because the game writes into its user folder and the fixture in the source
    // tree must stay as it is.
    fs::copy_file(fs::path(GAME_SOURCE_DIR) / "tests/fixtures/older-save/SaveData1", fs::path(dir) / "SaveData1");
    const std::string out = dir + "/out.txt";
    // The get command prints the heroes to the output file, and the expect-saved lines are checked
    // inside the run. An exit code of 0 means they held; a failed one gives 1, as the next test
    // shows.
    ASSERT_EQ(testing_support::runGameScriptIn(dir,
                                               "scene LoginScene\n"
                                               "get HeroDataSave\n"
                                               "expect-saved Gold == 1234\n"
                                               "expect-saved FPSSelectKey == 1\n"
                                               "expect-saved ProgressStage >= 12\n"
                                               "expect-saved UserIDSave == 2024-02-28T09:15:00.000123Z\n",
                                               false, out),
              0);
    auto lines = outputLines(out);
    ASSERT_FALSE(lines.empty());
    // Exceptions are turned off, so a line that is not JSON gives a discarded value; the array
    // check then fails and prints the line.
    json heroes = json::parse(lines[0], nullptr, false);
    ASSERT_TRUE(heroes.is_array()) << lines[0];
    ASSERT_EQ(heroes.size(), 37u);
    EXPECT_EQ(heroes[4]["Level"], 6);
    EXPECT_EQ(heroes[4]["OptionValue"][1], 12.0);
    for (size_t k = 31; k <= 36; ++k) EXPECT_EQ(heroes[k]["Level"], 1) << k;

    // Opened after the game has exited, so this is what the run left on disk, including the stage
    // flags at their current length of 40.
    platform::save::SaveStore file(fs::path(dir) / "SaveData1");
    auto stages = file.load("BattleStageSaveData_Stage_Key", std::vector<bool>{});
    ASSERT_EQ(stages.size(), 40u);
    EXPECT_TRUE(stages[3]);
    EXPECT_EQ(file.load("Gold", 0), 1234);
}

TEST_F(SaveFileDriver, SetWritesTheFileAndTheNextStartReadsItBack) {
    // The runs share one folder, so a later start reads the file an earlier one wrote. The order
    // of the runs below is part of the test.
    const auto run = [&](const std::string& script) { return testing_support::runGameScriptIn(dir, script, true); };
    ASSERT_EQ(run("scene LoginScene\nset Gold 77\nset SFXVolumeKey 0.25\n"), 0);
    EXPECT_EQ(platform::save::SaveStore(fs::path(dir) / "SaveData1").load("Gold", 0), 77);
    EXPECT_EQ(run("scene LoginScene\nset HeroHaveCheck [true]\n"), 1) << "a value of the wrong shape";
    // Records keep the quotes of their JSON keys.
    std::string heroes = "[";
    // Builds a list of 37 records, the size of the hero table, with a comma before each but the
    // first. Hero 4 alone gets level 7, so its place can be checked after the round trip.
    for (int i = 0; i < 37; ++i)
        heroes += std::string(i ? "," : "") + R"({"Level": )" + (i == 4 ? "7" : "1") +
                  R"(, "HaveNumber": 0, "OptionID": [0,0,0,0,0,0], "OptionValue": [0,0,0,0,0,0]})";
    heroes += "]";
    ASSERT_EQ(run("scene LoginScene\nset HeroDataSave " + heroes + "\n"), 0);
    auto saved = platform::save::SaveStore(fs::path(dir) / "SaveData1").load("HeroDataSave", json());
    ASSERT_TRUE(saved.is_array());
    EXPECT_EQ(saved[4]["Level"], 7);
    // A start that sets nothing sees the values of the first run again, and UserIDSave, which no
    // script has set, reads as its default 0.
    EXPECT_EQ(run("scene LoginScene\nexpect-saved Gold == 77\nexpect-saved SFXVolumeKey == 0.25\n"
                  "expect-saved UserIDSave == 0\nexpect-saved HeroHaveCheck != []\n"),
              0);
    // 77 > 100 is false, and the next line asks for an unknown key; either way the run must fail
    // and not pass silently.
    EXPECT_EQ(run("scene LoginScene\nexpect-saved Gold > 100\n"), 1);
    EXPECT_EQ(run("scene LoginScene\nexpect-saved NoSuchKey == 1\n"), 1);
}

}  // namespace
