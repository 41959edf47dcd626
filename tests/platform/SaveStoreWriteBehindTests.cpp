#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/save/SaveStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::save::FaultPoint;
using platform::save::SaveFiles;
using platform::save::SaveStore;
using platform::save::WriteMode;

struct WriteBehind : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("save_behind_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        file = dir / SaveStore::kDefaultName;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string text() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The file as one dump of the whole document writes it.
    static std::string wholeDump(const json& entries) {
        return json{{"entries", entries}, {"format", "castle-save/1"}}.dump();
    }
};

// The store writes each key's text once and joins them; the file must stay byte for byte what
// one dump of the whole document gives, through replacements that grow and shrink values, new
// keys in between old ones, keys that need escaping, failed writes and a delete.
TEST_F(WriteBehind, TheFileIsAlwaysTheDumpOfEverythingSaved) {
    std::mt19937 rng(17);
    const std::vector<std::string> keys = {"Gold", "Gem", "A", "zz", "용사", "quote\"d", "back\\slash", "tab\there",
                                           "HeroDataSave", "NStageClearCheck", "", "Gold2"};
    auto randomValue = [&]() -> json {
        switch (rng() % 6) {
            case 0: return int(rng() % 100000) - 500;
            case 1: return std::string(rng() % 40, 'x') + "é\"\n";
            case 2: return std::vector<bool>(rng() % 50, rng() % 2 == 0);
            case 3: return json::array({{{"Level", int(rng() % 9)}, {"OptionValue", {0.5, 1.25}}}});
            case 4: return double(rng() % 1000) / 8.0;
            default: return json::object();
        }
    };
    for (WriteMode mode : {WriteMode::Now, WriteMode::Behind}) {
        fs::remove(file);
        json expected = json::object();
        SaveStore s(file, mode);
        for (int step = 0; step < 300; ++step) {
            const int what = int(rng() % 10);
            if (what < 5) {
                const std::string& key = keys[rng() % keys.size()];
                json v = randomValue();
                ASSERT_TRUE(s.save(key, v));
                expected[key] = v;
            } else if (what < 8) {
                json many = json::object();
                for (int n = int(rng() % 5) + 1; n > 0; --n) many[keys[rng() % keys.size()]] = randomValue();
                ASSERT_TRUE(s.saveMany(many));
                expected.update(many);
            } else if (what == 8 && mode == WriteMode::Now) {
                // A failed write leaves memory (and so every later file) as it was.
                s.setFaultForTest(FaultPoint::BeforeRename);
                EXPECT_FALSE(s.save(keys[rng() % keys.size()], randomValue()));
                EXPECT_FALSE(s.saveMany({{keys[rng() % keys.size()], 1}, {"NewKey", 2}}));
                s.setFaultForTest(FaultPoint::None);
            } else if (what == 8) {
                // Behind, the failed file is written again with the next one.
                s.setFaultForTest(FaultPoint::BeforeFlush);
                const std::string& key = keys[rng() % keys.size()];
                json v = randomValue();
                EXPECT_TRUE(s.save(key, v));
                expected[key] = v;
                EXPECT_FALSE(s.flush());
                s.setFaultForTest(FaultPoint::None);
            } else if (step % 7 == 0) {
                ASSERT_TRUE(s.deleteAll());
                expected = json::object();
                continue;
            }
            ASSERT_TRUE(s.flush());
            if (!fs::exists(file)) {
                ASSERT_TRUE(expected.empty()) << "nothing written since a delete";
                continue;
            }
            ASSERT_EQ(text(), wholeDump(expected)) << "mode " << int(mode) << ", step " << step;
        }
        SaveStore reopened(file);
        for (const std::string& key : keys) EXPECT_EQ(reopened.hasKey(key), expected.contains(key)) << key;
        EXPECT_TRUE(reopened.lastError().empty()) << reopened.lastError();
    }
}

TEST_F(WriteBehind, SavesLandInOrderAndEveryReaderSeesTheNewest) {
    {
        SaveStore s(file, WriteMode::Behind);
        // Saving on while the writer renames files into place: its own writes are never taken for
        // someone else's change (which would make the world's store read the file again).
        int gold = 0;
        while (s.filesWritten() < 3 && gold < 5'000'000) {
            ASSERT_TRUE(s.save("Gold", ++gold));
            ASSERT_TRUE(s.matchesDisk()) << gold;
        }
        for (int i = 0; i < 200; ++i) ASSERT_TRUE(s.save("Gold", ++gold));
        ASSERT_GT(gold, 200);
        ASSERT_TRUE(s.saveMany({{"Gem", 5}, {"Token", 6}}));
        EXPECT_EQ(s.load("Gold", 0), gold);
        // A store opened by path waits for the queued file, as a test or another screen would.
        SaveStore reader(file);
        EXPECT_EQ(reader.load("Gold", 0), gold);
        EXPECT_EQ(reader.load("Token", 0), 6);
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
        EXPECT_LT(s.filesWritten(), uint64_t(gold)) << "queued files are replaced by newer ones, not all written";
        EXPECT_GE(s.filesWritten(), 1u);
        EXPECT_TRUE(s.matchesDisk()) << "its own writes are not someone else's change";
        for (int i = 1; i <= 30; ++i) ASSERT_TRUE(s.save("Gold", 1000 * 1000 * 10 + i));
    }  // closing waits for the last write
    EXPECT_EQ(SaveStore(file).load("Gold", 0), 10'000'030);
    EXPECT_EQ(SaveStore(file).load("Gem", 0), 5);
}

TEST_F(WriteBehind, AFailedWriteKeepsMemoryIsReportedOnceAndLandsWithTheNextWrite) {
    for (FaultPoint p : {FaultPoint::BeforeWrite, FaultPoint::HalfWritten, FaultPoint::BeforeFlush,
                         FaultPoint::BeforeRename}) {
        fs::remove(file);
        SaveStore s(file, WriteMode::Behind);
        ASSERT_TRUE(s.saveMany({{"Gold", 1}, {"Gem", 2}}));
        ASSERT_TRUE(s.flush());
        s.setFaultForTest(p);
        EXPECT_TRUE(s.save("Gold", 100)) << "the call does not wait for the disk";
        EXPECT_TRUE(s.save("Token", 3));
        EXPECT_FALSE(s.flush()) << int(p);
        EXPECT_FALSE(fs::exists(file.string() + ".tmp")) << "a failed write leaves nothing beside the file";
        EXPECT_NE(s.lastError().find("was not written"), std::string::npos) << s.lastError();
        EXPECT_FALSE(s.takeWriteFailure()) << "flush already reported it";
        EXPECT_EQ(s.load("Gold", 0), 100) << "memory keeps the newest values";
        {
            SaveStore onDisk(file);
            EXPECT_EQ(onDisk.load("Gold", 0), 1) << "the file is the previous complete one, " << int(p);
            EXPECT_FALSE(onDisk.hasKey("Token"));
            EXPECT_TRUE(onDisk.lastError().empty()) << onDisk.lastError();
        }

        // Without a flush the failure waits to be taken, once.
        ASSERT_TRUE(s.save("Level", 4));
        ASSERT_TRUE(s.save("Level", 5));
        { SaveStore wait(file); }
        std::optional<std::string> failure = s.takeWriteFailure();
        ASSERT_TRUE(failure) << int(p);
        EXPECT_EQ(*failure, s.lastError());
        EXPECT_FALSE(s.takeWriteFailure());

        s.setFaultForTest(FaultPoint::None);
        ASSERT_TRUE(s.save("Gem", 20));
        ASSERT_TRUE(s.flush());
        SaveStore onDisk(file);
        EXPECT_EQ(onDisk.load("Gold", 0), 100) << "the failed saves land with the next write";
        EXPECT_EQ(onDisk.load("Token", 0), 3);
        EXPECT_EQ(onDisk.load("Level", 0), 5);
        EXPECT_EQ(onDisk.load("Gem", 0), 20);
    }
}

TEST_F(WriteBehind, AFailedLastWriteIsTriedAgainWhenTheStoreCloses) {
    {
        SaveStore s(file, WriteMode::Behind);
        s.setFaultForTest(FaultPoint::BeforeRename);
        ASSERT_TRUE(s.save("Gold", 9));
        { SaveStore wait(file); }
        s.setFaultForTest(FaultPoint::None);
    }
    EXPECT_EQ(SaveStore(file).load("Gold", 0), 9);
}

// A change made to the file by someone else while a save waits to be written wins, as it does
// when it comes between two saves: the queued file is not renamed over it.
TEST_F(WriteBehind, AFileChangedBySomeoneElseIsNotWrittenOver) {
    SaveStore s(file, WriteMode::Behind);
    ASSERT_TRUE(s.save("Gold", 1));
    ASSERT_TRUE(s.flush());

    fs::remove(file);
    ASSERT_TRUE(s.save("Gold", 2));
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(file)) << "a removed file stays removed";
    EXPECT_FALSE(s.matchesDisk());
    s.reload();
    EXPECT_FALSE(s.hasKey("Gold"));

    ASSERT_TRUE(s.save("Gold", 3));
    ASSERT_TRUE(s.flush());
    {
        SaveStore other(file);  // someone else's write
        ASSERT_TRUE(other.save("Gem", 7));
    }
    ASSERT_TRUE(s.save("Gold", 4));
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(SaveStore(file).load("Gem", 0), 7);
    EXPECT_EQ(SaveStore(file).load("Gold", 0), 3);
    s.reload();
    EXPECT_EQ(s.load("Gem", 0), 7);
    ASSERT_TRUE(s.save("Gold", 5));
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(SaveStore(file).load("Gold", 0), 5);
    EXPECT_EQ(SaveStore(file).load("Gem", 0), 7);
    EXPECT_TRUE(s.matchesDisk());
}

TEST_F(WriteBehind, DeleteAllDropsWhatIsQueued) {
    SaveStore s(file, WriteMode::Behind);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(s.save("Gold", i));
    ASSERT_TRUE(s.deleteAll());
    EXPECT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(s.save("Gem", 1));
    ASSERT_TRUE(s.flush());
    SaveStore onDisk(file);
    EXPECT_FALSE(onDisk.hasKey("Gold"));
    EXPECT_EQ(onDisk.load("Gem", 0), 1);
}

// The world's files: a failed write reaches the game's log at the end of the next frame, and the
// world's end waits for the last write.
TEST_F(WriteBehind, TheWorldReportsFailedWritesAndWaitsForTheLastOne) {
    std::vector<std::string> errors;
    const engine::LogLevel level = engine::Log::level();
    engine::Log::setLevel(engine::LogLevel::Error);
    engine::Log::setSink([&](engine::LogLevel level, std::string_view channel, std::string_view text) {
        if (level == engine::LogLevel::Error && channel == "save") errors.emplace_back(text);
    });
    {
        engine::World world(engine::WorldConfig{dir.string()});
        SaveStore& s = world.service<SaveFiles>().open(file);
        EXPECT_EQ(s.writeMode(), WriteMode::Behind);
        s.setFaultForTest(FaultPoint::BeforeFlush);
        ASSERT_TRUE(s.save("Gold", 1));
        { SaveStore wait(file); }
        EXPECT_TRUE(errors.empty()) << "reported on the game thread, not by the writer";
        world.step(1.0 / 60.0);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("was not written"), std::string::npos) << errors[0];
        world.step(1.0 / 60.0);
        EXPECT_EQ(errors.size(), 1u) << "once";
        EXPECT_FALSE(world.service<SaveFiles>().flush(file));
        EXPECT_EQ(errors.size(), 2u);

        s.setFaultForTest(FaultPoint::None);
        for (int gold = 2; gold <= 40; ++gold) ASSERT_TRUE(world.service<SaveFiles>().open(file).save("Gold", gold));
    }
    engine::Log::setSink(nullptr);
    engine::Log::setLevel(level);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(SaveStore(file).load("Gold", 0), 40);
}

}  // namespace
