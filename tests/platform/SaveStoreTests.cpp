/*
 * Checks what a store opened on a path promises: values of many types survive a reopen, a read
 * that cannot be met gives the caller's default, and a failed or refused save leaves earlier
 * values as they were. It also covers a path holding unreadable content or a folder. Many tests
 * save through one store and then open another on the same file, so that what is checked comes
 * from disk and not from memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/save/SaveStore.h"

namespace {

namespace fs = std::filesystem;
using platform::save::FaultPoint;
using platform::save::SaveStore;

struct SaveStoreTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("save_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed and test name can repeat between runs, so a folder left by a run that never
        // reached TearDown is cleared before use.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / SaveStore::kDefaultName;
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SaveStoreTest, EveryTypeRoundTripsThroughTheFile) {
    std::vector<std::vector<int>> grid{{0, 1, 2, 3}, {0, 5, 6, 7}, {0, 9, 10, 11}};
    std::vector<std::vector<bool>> flags(20, std::vector<bool>(40, false));
    // A single true at row 1, column 0 makes a grid with swapped or shifted positions compare
    // unequal.
    flags[1][0] = true;
    nlohmann::json heroes = nlohmann::json::array(
        {{{"Level", 3}, {"HaveNumber", 1}, {"OptionID", {1, 2, 0, 0, 0, 0}}, {"OptionValue", {0.5, 1.25, 0, 0, 0, 0}}}});
    {
        SaveStore s(file);
        EXPECT_TRUE(s.save("Gold", 1200));
        // Above the int maximum of 2,147,483,647, so this value needs a 64-bit integer all the way
        // through.
        EXPECT_TRUE(s.save("RankingScoreKey", 3'000'000'000LL));
        EXPECT_TRUE(s.save("SFXVolumeKey", 0.25f));
        EXPECT_TRUE(s.save("ReviewCheckKey", true));
        EXPECT_TRUE(s.save("UserIDSave", std::string("2024-05-06T12:53:20.000123Z")));
        EXPECT_TRUE(s.save("ArtifactDataSaveLevel", std::vector<int>(50, 1)));
        EXPECT_TRUE(s.save("BattleStageSaveData_servertime_Key", std::vector<std::string>(40, "")));
        EXPECT_TRUE(s.save("HeroSelectNumber", grid));
        EXPECT_TRUE(s.save("NStageClearCheck", flags));
        EXPECT_TRUE(s.save("HeroDataSave", heroes));
    }
    // The first store is closed, so these values come from the file. Each default differs from
    // what was saved, so a load that fell back to it would fail here. The default's type also
    // picks the type to read, which is why the long is loaded with 0LL.
    SaveStore s(file);
    EXPECT_EQ(s.load("Gold", 0), 1200);
    EXPECT_EQ(s.load("RankingScoreKey", 0LL), 3'000'000'000LL);
    EXPECT_FLOAT_EQ(s.load("SFXVolumeKey", 0.5f), 0.25f);
    EXPECT_TRUE(s.load("ReviewCheckKey", false));
    EXPECT_EQ(s.load("UserIDSave", std::string("0")), "2024-05-06T12:53:20.000123Z");
    EXPECT_EQ(s.load("ArtifactDataSaveLevel", std::vector<int>{}), std::vector<int>(50, 1));
    EXPECT_EQ(s.load("BattleStageSaveData_servertime_Key", std::vector<std::string>{}).size(), 40u);
    EXPECT_EQ(s.load("HeroSelectNumber", std::vector<std::vector<int>>{}), grid);
    EXPECT_EQ(s.load("NStageClearCheck", std::vector<std::vector<bool>>{}), flags);
    EXPECT_EQ(s.load("HeroDataSave", nlohmann::json()), heroes);
    EXPECT_TRUE(s.lastError().empty());
}

TEST_F(SaveStoreTest, MissingKeysAndWrongTypesGiveTheDefault) {
    SaveStore s(file);
    EXPECT_FALSE(s.hasKey("FPSSelectKey"));
    EXPECT_EQ(s.load("FPSSelectKey", 1), 1);
    ASSERT_TRUE(s.save("Gold", std::string("lots")));
    ASSERT_TRUE(s.save("Big", 3'000'000'000LL));
    // A key counts as present whatever type its value has, while load also needs the type to
    // match: the text under Gold cannot be read as an int, so the default 7 comes back.
    EXPECT_TRUE(s.hasKey("Gold"));
    EXPECT_EQ(s.load("Gold", 7), 7);
    EXPECT_EQ(s.load("Big", 5), 5) << "a long that does not fit an int is not truncated";
    EXPECT_NE(s.lastError().find("Big"), std::string::npos);
}

TEST_F(SaveStoreTest, AStopAtAnyStepOfASaveLeavesThePreviousFile) {
    for (FaultPoint p : {FaultPoint::BeforeWrite, FaultPoint::HalfWritten, FaultPoint::BeforeFlush,
                         FaultPoint::BeforeRename}) {
        {
            SaveStore s(file);
            // From the second round on, the file still holds the Gold of 101 saved at the end of
            // the round before, so these saves restore the starting values.
            ASSERT_TRUE(s.save("Gold", 100));
            ASSERT_TRUE(s.save("Gem", 5));
            s.setFaultForTest(p);
            EXPECT_FALSE(s.save("Gold", 999));
            // The fault stays in force until it is set to something else, so this second save
            // fails as well.
            EXPECT_FALSE(s.save("Token", 1));
            EXPECT_EQ(s.load("Gold", 0), 100) << "memory keeps what the file holds";
            EXPECT_FALSE(s.hasKey("Token"));
            EXPECT_FALSE(s.lastError().empty());
        }
        SaveStore reopened(file);  // as after a kill and restart
        EXPECT_TRUE(reopened.lastError().empty()) << static_cast<int>(p);
        EXPECT_EQ(reopened.load("Gold", 0), 100);
        EXPECT_EQ(reopened.load("Gem", 0), 5);
        EXPECT_FALSE(reopened.hasKey("Token"));
        // Whatever a stopped write left in the temporary file beside the save must be gone once
        // the store has been reopened.
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        EXPECT_TRUE(reopened.save("Gold", 101));
        EXPECT_EQ(SaveStore(file).load("Gold", 0), 101);
    }
}

TEST_F(SaveStoreTest, AnUnreadableFileIsKeptAsideAndReported) {
    // The last one parses, but is nested deeper than writing it back could survive.
    std::string deep = "{\"format\":\"castle-save/1\",\"entries\":{\"Gold\":" + std::string(200'000, '[') +
                       std::string(200'000, ']') + "}}";
    // The first text is a save cut off before its closing braces. The third is valid JSON, but a
    // list where the store needs an object.
    for (const std::string& content : {std::string("{\"format\":\"castle-save/1\",\"entries\":{\"Gold\":1"),
                                       std::string("not json"), std::string("[1,2]"), deep}) {
        // An empty folder for each round keeps a file set aside earlier from passing for this
        // round's.
        fs::remove_all(dir);
        fs::create_directories(dir);
        { std::ofstream(file) << content; }
        SaveStore s(file);
        EXPECT_FALSE(s.hasKey("Gold"));
        // Only the first 60 characters go into the message, as the nested text is over 400,000
        // long.
        EXPECT_NE(s.lastError().find("kept"), std::string::npos) << content.substr(0, 60);
        ASSERT_FALSE(s.keptAside().empty());
        std::ifstream kept(s.keptAside());
        std::string text((std::istreambuf_iterator<char>(kept)), {});
        EXPECT_EQ(text, content) << "the broken file is kept byte for byte";
        EXPECT_TRUE(s.save("Gold", 3));
        EXPECT_TRUE(fs::exists(s.keptAside())) << "a new save does not touch the kept file";
    }
}

TEST_F(SaveStoreTest, AValueThatCannotBeStoredIsRefusedAndLeavesTheStoreAsItWas) {
    nlohmann::json deep = 1;
    // The loop runs once more than the bound, so the value ends up one list too deep: with a bound
    // of 2, three passes would give [[[1]]].
    for (size_t i = 0; i <= SaveStore::kMaxValueDepth; ++i) deep = nlohmann::json::array({deep});
    // The cases save values of different types, so each wraps its own call and one loop can run
    // the same checks on them all. NaN and infinity are among them because JSON has no number for
    // either, and the library would write null instead.
    struct Case {
        const char* what;
        std::function<bool(SaveStore&)> save;
    } cases[] = {
        {"overlong UTF-8", [](SaveStore& s) { return s.save("Name", std::string("\xC0\xAF")); }},
        {"an encoded surrogate", [](SaveStore& s) { return s.save("Name", std::string("a\xED\xA0\x80")); }},
        {"a cut-off letter in a list", [](SaveStore& s) { return s.save("Name", std::vector<std::string>{"ok", "\xEA\xB0"}); }},
        {"a key that is not UTF-8", [](SaveStore& s) { return s.save(std::string("\xFF"), 1); }},
        {"NaN", [](SaveStore& s) { return s.save("Volume", std::numeric_limits<float>::quiet_NaN()); }},
        {"infinity", [](SaveStore& s) { return s.save("Volume", std::vector<double>{1, HUGE_VAL}); }},
        {"nesting too deep", [&](SaveStore& s) { return s.save("Grid", deep); }},
    };
    SaveStore s(file);
    // Name and Volume are the keys that most cases try to overwrite, so a refused value that got
    // through would show in the checks below.
    ASSERT_TRUE(s.save("Name", std::string("용사")));
    ASSERT_TRUE(s.save("Volume", 0.5f));
    for (const Case& c : cases) {
        EXPECT_FALSE(c.save(s)) << c.what;
        EXPECT_NE(s.lastError().find("refused"), std::string::npos) << c.what;
        EXPECT_EQ(s.load("Name", std::string()), "용사") << c.what;
        EXPECT_FLOAT_EQ(s.load("Volume", 0.0f), 0.5f) << c.what;
        EXPECT_FALSE(s.hasKey("Grid")) << c.what;
        // This also shows that nothing unwritable stayed in memory, where it could spoil a later
        // write.
        EXPECT_TRUE(s.save("Gold", 7)) << "the next save still works after " << c.what;
    }
    // Taking the inner list removes one level: with a bound of 2, [[[1]]] becomes [[1]], which is
    // accepted and must also be readable after a reopen.
    deep = deep[0];  // just within the bound
    EXPECT_TRUE(s.save("Grid", deep));
    SaveStore reopened(file);
    EXPECT_TRUE(reopened.lastError().empty()) << reopened.lastError();
    EXPECT_EQ(reopened.load("Name", std::string()), "용사");
    EXPECT_EQ(reopened.load("Grid", nlohmann::json()), deep);
}

TEST_F(SaveStoreTest, AFolderWhereTheFileBelongsIsLeftAlone) {
    // This makes the save path itself a folder, and the child inside it shows whether its contents
    // survive.
    fs::create_directories(file / "inside");
    SaveStore s(file);
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_TRUE(s.keptAside().empty());
    EXPECT_FALSE(s.save("Gold", 1));
    EXPECT_FALSE(s.deleteAll());
    EXPECT_TRUE(fs::is_directory(file / "inside")) << "the folder is neither renamed nor removed";
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    // The default name must be the only entry, so a leftover temporary file or a copy set aside
    // would fail here too.
    EXPECT_EQ(names, std::vector<fs::path>{SaveStore::kDefaultName});
}

TEST_F(SaveStoreTest, DeleteAllRemovesTheFileAndEveryKey) {
    SaveStore s(file);
    ASSERT_TRUE(s.save("Gold", 1));
    EXPECT_TRUE(s.deleteAll());
    EXPECT_FALSE(fs::exists(file));
    // The open store answers from its memory and the new one from disk, so both have to have
    // forgotten the key.
    EXPECT_FALSE(s.hasKey("Gold"));
    EXPECT_FALSE(SaveStore(file).hasKey("Gold"));
}

}  // namespace
