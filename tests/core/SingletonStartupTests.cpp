/*
 * Runs the manager's start-up inside a real World, from loading the login scene to the finished
 * tables. The fixture registers a scene that creates a manager, and startLoginScene loads it,
 * steps one frame and returns the live instance. Device settings and the data folder have to be
 * set before that call, because start-up reads them. The tests cover the shipped data, language
 * and screen choices, a second manager and a broken table; the last one builds a manager by hand
 * to check the team's class list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Singleton.h"
#include "core/tables/CSVReader.h"
#include "engine/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"

namespace {

// Each load of "LoginScene" creates a new manager object, which the test with a second manager
// relies on. The fixture owns the world, and resetting it ends the manager along with it, so that
// the next test can start its own.
class SingletonStartup : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(engine::WorldConfig{::testing::TempDir()});
        world->registerScene("LoginScene", [](engine::World& w, engine::Scene&) {
            w.createObject("Singleton")->addComponent<Singleton>();
        });
    }
    void TearDown() override { world.reset(); }

    Singleton& startLoginScene() {
        world->loadScene("LoginScene");
        world->step(1.0 / 60);
        EXPECT_NE(Singleton::instance, nullptr);
        return *Singleton::instance;
    }

    std::unique_ptr<engine::World> world;
};

TEST_F(SingletonStartup, BuildsEveryTableFromTheShippedData) {
    Singleton& s = startLoginScene();
    EXPECT_TRUE(s.StartupError.empty()) << s.StartupError;
    EXPECT_TRUE(s.FirstCheck);
    EXPECT_FALSE(world->quitRequested());
    // This is the highest hero id, not the row count: the table has 37 rows including row 0.
    EXPECT_EQ(s.AllHeroNumber, 36);
    EXPECT_EQ(s.HeroOptionList.size(), 13u);
    // These lists run parallel to the hero table and are indexed by the same id, so their sizes
    // must agree.
    EXPECT_EQ(s.HeroOptionValueList.size(), s.HeroDataList.size());
    EXPECT_EQ(s.HeroSkillStatList.size(), s.HeroDataList.size());
    EXPECT_EQ(s.ArtifactEffectDataList.size(), s.ArtifactDataList.size());
    EXPECT_GE(s.AllArtifactNumber, 33);
    EXPECT_EQ(s.Item[eItem_Gold], "Gold");
    EXPECT_EQ(s.StageRewardNum_Basic[eItem_Gold][1][1], 40);
    EXPECT_EQ(s.LocalizationKey_SkillExp[36], "SkillExp36");
    EXPECT_EQ(s.WorldBossDataList.size(), 2u);
    // Index 0 is a filler, and the prices start at 1.
    EXPECT_EQ(s.HeroPriceA, (std::vector<int>{0, 100, 100, 100, 100, 100}));
    // The amount needed equals the index up to 10, and the 0 at 11 ends the hero list. Artifacts
    // go one step further, to 11.
    EXPECT_EQ(s.HeroUpgradeNeedNum[10], 10);
    EXPECT_EQ(s.HeroUpgradeNeedNum[11], 0);
    EXPECT_EQ(s.ArtifactUpgradeNeedNum[11], 11);
    EXPECT_EQ(s.ArtifactLevelEffectNum, (std::vector<int>{0, 3, 6, 10}));
    EXPECT_EQ(s.HeroTierColor[2], engine::Color(0.1647059f, 0.5796852f, 1.0f));
    ASSERT_TRUE(s.HeroClassSprite[eGunner]);
    EXPECT_EQ(s.HeroClassSprite[eGunner]->path, "1Character/ClassImage/btn_icon_ring");
    EXPECT_FALSE(s.HeroClassSprite[7]);
    ASSERT_TRUE(s.HeroSkillStatSprite[25]);
    EXPECT_EQ(s.HeroSkillStatSprite[21]->path, "1Character/Skill/SkillStatImage/btn_icon_light");
    // Every skill line of the shipped table names an icon the info panels can show.
    for (size_t h = 1; h < s.HeroSkillStatList.size(); ++h)
        for (const std::string& key : s.HeroSkillStatList[h].TransKey) {
            if (key.empty()) continue;
            const auto n = CSVReader::ParseInt(key);
            // The range is asserted first because the next line uses the number as an index.
            ASSERT_TRUE(n && *n >= 0 && size_t(*n) < s.HeroSkillStatSprite.size()) << "hero " << h << " key " << key;
            EXPECT_TRUE(s.HeroSkillStatSprite[size_t(*n)]) << "hero " << h << " key " << key;
        }
    EXPECT_EQ(s.StaminaGoldBuyLimit, (std::vector<int>{5, 5, 5, 5, 0}));
    EXPECT_EQ(s.HeroData_Save_Key, "HeroDataSave");
    EXPECT_EQ(s.TutorialCount_Key, "TutorialCountKey");
    EXPECT_EQ(s.SavePath, "SaveData1");
    // The manager's object survives scene loads.
    world->loadScene("MainScene");
    world->step(1.0 / 60);
    EXPECT_EQ(Singleton::instance, &s);
    // The object lives in the persistent scene, which is why loading another scene does not remove
    // it.
    EXPECT_EQ(s.gameObject()->scene(), &world->persistentScene());
}

TEST_F(SingletonStartup, DeviceLanguagePicksInterfaceLanguageAndTableSet) {
    struct Case {
        const char* device;
        const char* language;
        int languageSelect;
        const char* ranking;
        const char* fight;
        const char* boss;
    };
    // Japanese and Korean share the plain table names. The other two devices fall back to English
    // and the names ending in "_World", even though one of them is set to a form of Chinese.
    const Case cases[] = {
        {"Japanese", "일본어", eJapanese, "RankingTable", "FightStage", "WorldBoss"},
        {"Korean", "한국어", eKorean, "RankingTable", "FightStage", "WorldBoss"},
        {"French", "영어", eEnglish, "RankingTable_World", "FightStage_World", "WorldBoss_World"},
        {"ChineseTraditional", "영어", eEnglish, "RankingTable_World", "FightStage_World", "WorldBoss_World"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Each case needs a fresh world, since a manager left from the previous case would stay
        // the live one and start-up would not run again. The language is set between SetUp and the
        // scene load for the same reason. The fixture's own TearDown later finds the world already
        // gone and has nothing to do.
        SetUp();
        world->device().setSystemLanguage(c.device);
        Singleton& s = startLoginScene();
        EXPECT_EQ(world->service<engine::Localization>().language(), c.language);
        EXPECT_EQ(s.LanguageSelect, c.languageSelect);
        EXPECT_EQ(s.RankingDataTableName, c.ranking);
        EXPECT_EQ(s.FightStageTableStr, c.fight);
        EXPECT_EQ(s.WorldBossTableName, c.boss);
        EXPECT_FALSE(s.RankingUUID.empty());
        TearDown();
    }
}

TEST_F(SingletonStartup, TallScreenFromRatioTwoPointFour) {
    // With a width of 1080 the limit of 2.4 falls exactly on 2592, which counts as tall; 2580
    // gives about 2.39 and does not.
    const std::pair<int, bool> heights[] = {{2592, true}, {2580, false}, {3000, true}, {1920, false}};
    for (auto [height, tall] : heights) {
        SCOPED_TRACE(height);
        SetUp();
        world->device().setScreenSize(1080, height);
        EXPECT_EQ(startLoginScene().ScreenRateZFlip, tall);
        TearDown();
    }
}

TEST_F(SingletonStartup, SecondManagerLeavesTheFirstAndItsStateAlone) {
    Singleton& first = startLoginScene();
    // These values differ from what start-up would produce, so a second run would be seen as a
    // lost change.
    first.GoldNumber = 1234;
    first.LanguageSelect = eTurkish;
    first.BasicStageCheck = true;
    first.HeroDataList[1].ATK = 999;
    const size_t heroes = first.HeroDataList.size();
    world->device().setSystemLanguage("Korean");  // would pick other tables if start-up ran again

    Singleton& live = startLoginScene();  // "LoginScene" again: a second manager is made
    EXPECT_EQ(&live, &first);
    // One more frame passes before the count, so that a removal put off to the end of a frame is
    // done by then.
    world->step(1.0 / 60);
    auto managers = world->findObjectsOfType<Singleton>(true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], &first);
    EXPECT_EQ(first.GoldNumber, 1234);
    EXPECT_EQ(first.LanguageSelect, eTurkish);
    EXPECT_TRUE(first.BasicStageCheck);
    EXPECT_FLOAT_EQ(first.HeroDataList[1].ATK, 999);
    EXPECT_EQ(first.HeroDataList.size(), heroes);
    // A second start-up would have followed the Korean setting and changed this to "RankingTable".
    EXPECT_EQ(first.RankingDataTableName, "RankingTable_World");
}

TEST_F(SingletonStartup, BrokenShippedTableStopsStartUpWithoutPartialTables) {
    namespace fs = std::filesystem;
    // The data root is shared by all tests in the process. It is put back right after start-up,
    // before the checks, so that a failure below cannot leave later tests reading the broken
    // folder.
    const std::string original = engine::Resources::dataRoot();
    const fs::path dir = fs::path(::testing::TempDir()) / "broken-tables";
    fs::create_directories(dir);
    // The folder may remain from an earlier run, so existing copies are overwritten.
    for (const char* name : {"HeroInfoData.csv", "HeroOptionData.csv", "ArtifactInfoData.csv"})
        fs::copy_file(fs::path(original) / name, dir / name, fs::copy_options::overwrite_existing);
    {
        // Artifact 5's base value no longer reads as a number.
        std::ifstream in(dir / "ArtifactInfoData.csv");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is opened for writing further down.
        in.close();
        // The leading line break ties the match to the start of a row; without it "5," could also
        // match inside the row of artifact 15.
        const std::string row = "\n5,ArtifactName5,1,";
        size_t at = text.find(row);
        ASSERT_NE(at, std::string::npos);
        // Overwrites the first two characters after the grade, which is where the base value
        // begins.
        text.replace(at + row.size(), 2, "x0");
        std::ofstream(dir / "ArtifactInfoData.csv") << text;
    }
    engine::Resources::setDataRoot(dir.string());
    Singleton& s = startLoginScene();
    engine::Resources::setDataRoot(original);

    EXPECT_TRUE(world->quitRequested());
    // The message has to name the table, the row and the column, so that whoever edits the data
    // can find the bad cell.
    EXPECT_NE(s.StartupError.find("ArtifactInfoData"), std::string::npos) << s.StartupError;
    EXPECT_NE(s.StartupError.find("row 5"), std::string::npos) << s.StartupError;
    EXPECT_NE(s.StartupError.find("기본값"), std::string::npos) << s.StartupError;
    EXPECT_TRUE(s.ArtifactDataList.empty());
    EXPECT_TRUE(s.ArtifactEffectDataList.empty());
    // The highest id is the row count minus one, so an empty table gives -1.
    EXPECT_EQ(s.AllArtifactNumber, -1);
    // Nothing after the table step ran.
    EXPECT_TRUE(s.WorldBossDataList.empty());
    EXPECT_TRUE(s.RankingDataTableName.empty());
}

TEST(HeroClassUpgradeSetting, DistinctClassesInFirstSeenOrderSkippingBadIds) {
    auto s = std::make_unique<Singleton>();
    const char* classes[] = {"", "기사", "마법사", "궁수", "총사"};
    for (int id = 0; id <= 4; ++id) {
        CharacterInfoData h;
        h.ID = id;
        h.ClassType = classes[id];
        s->HeroDataList.push_back(h);
    }
    s->AllHeroNumber = 4;
    // Selects which row of HeroSelectNumber is read as the team.
    s->HeroEquipNum = 2;
    // knight, knight, wizard, archer, wizard, knight, archer, gunner
    s->HeroSelectNumber[2] = {0, 1, 1, 2, 3, 2, 1, 3, 4};
    s->HeroClassUpgradeSettingCode();
    EXPECT_EQ(s->HeroClassUpgrade, (std::vector<std::string>{"기사", "마법사", "궁수", "총사"}));
    // HeroClass counts from 0 while the slots count from 1, so slot 8 lands at index 7.
    EXPECT_EQ(s->HeroClass[7], "총사");

    // Ids outside 1..AllHeroNumber (a damaged save) are skipped, not looked up.
    s->HeroSelectNumber[2] = {0, 0, 3, 99, -4, 2, 5, 3, 4};
    s->HeroClassUpgradeSettingCode();
    EXPECT_EQ(s->HeroClassUpgrade, (std::vector<std::string>{"궁수", "마법사", "총사"}));
    // Slot 1 held a knight in the first run. The empty text shows that a skipped id clears its
    // entry and does not keep the old class.
    EXPECT_EQ(s->HeroClass[0], "");
    EXPECT_EQ(s->HeroClass[2], "");

    s->HeroEquipNum = 7;  // no such team
    s->HeroClassUpgradeSettingCode();
    // The list from the previous call is emptied, not left standing, when the team number has no
    // row.
    EXPECT_TRUE(s->HeroClassUpgrade.empty());
}

}  // namespace
