/*
 * Pins the numbers behind hero stats, element and class lookups, boss health and the size of the
 * attack-range circle. The stat tests fill a manager's hero table and saves by hand, call
 * HeroStatIncCal and then HeroStatCalMake_All, and read the results back from the same manager.
 * The other tests call one helper at a time, with a small World where scene objects are needed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Singleton.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace {

// atk and speed are passed twice: the level tests then see ATK grow while ATK_First still holds
// the value given here.
CharacterInfoData hero(float atk, float atkUp, float speed, float speedUp) {
    return CharacterInfoData(1, 1, atk, atkUp, 2, 0, speed, speedUp, 5, 1.1f, 1.5f, 1.05f, 100, 10, "기사", "불",
                             atk, 2, speed, 5, 1.5f, 100);
}

TEST(HeroStatRules, LevelGrowthFollowsTheGradeOneIncrements) {
    struct Case {
        const char* name;
        float atk, atkUp, speed, speedUp;
        int level;
        std::array<float, 6> atkInc;  // grades 0..5
        float atkNow, speedNow, speedIncGrade3, criAtkNow;
    };
    // The grade 1 attack step is a tenth of the attack, and each later grade multiplies it by
    // atkUp: 100 gives 10, then 15, then 22.5. Speed grows by addition instead: the grade 1 step
    // is 0.02, and grade 3 is 0.02 * (1 + 2 * 0.1) = 0.024. Level n adds n - 1 grade 1 steps, so
    // level 6 with attack 50 gives 50 + 5 * 5 = 75.
    const Case cases[] = {
        {"level 1 keeps the level-1 stats", 100, 1.5f, 1, 0.1f, 1, {0, 10, 15, 22.5f, 33.75f, 50.625f}, 100, 1, 0.024f,
         1.5f},
        {"level 11 adds ten grade-1 steps", 100, 1.5f, 1, 0.1f, 11, {0, 10, 15, 22.5f, 33.75f, 50.625f}, 200, 1.2f,
         0.024f, 1.8f},
        {"speed step per level", 50, 2.1f, 1, 0.1f, 6, {0, 5, 10.5f, 22.05f, 46.305f, 97.2405f}, 75, 1.1f, 0.024f,
         1.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<Singleton>();
        // Row 0 is a filler, so that hero 1 sits at index 1 in both the table and the saves.
        s->HeroDataList = {hero(0, 0, 1, 0), hero(c.atk, c.atkUp, c.speed, c.speedUp)};
        s->HeroData_Save = {HeroDataSave(), HeroDataSave(c.level, 0, {}, {})};
        s->HeroStatIncCal();
        s->HeroStatCalMake_All();
        for (int g = 0; g <= 5; ++g) EXPECT_NEAR(s->HeroStatIncValue[1][eATK][g], c.atkInc[g], 1e-3f) << g;
        EXPECT_NEAR(s->HeroStatIncValue[1][eATKSpeed][3], c.speedIncGrade3, 1e-6f);
        EXPECT_FLOAT_EQ(s->HeroStatIncValue[1][eCriticalATK][1], 0.03f);
        const CharacterInfoData& h = s->HeroDataList[1];
        EXPECT_NEAR(h.ATK, c.atkNow, 1e-3f);
        EXPECT_NEAR(h.ATKSpeed, c.speedNow, 1e-5f);
        EXPECT_NEAR(h.CriticalATK, c.criAtkNow, 1e-5f);
        // Range, critical chance and mana do not grow with the level.
        EXPECT_FLOAT_EQ(h.ATKRange, 2);
        EXPECT_FLOAT_EQ(h.CriticalChance, 5);
        EXPECT_FLOAT_EQ(h.MaxMp, 100);
        EXPECT_FLOAT_EQ(h.ATK_First, c.atk);
    }
}

TEST(HeroStatRules, HeroWithoutSavedEntryStaysAtLevelOne) {
    auto s = std::make_unique<Singleton>();
    s->HeroDataList = {hero(0, 0, 1, 0), hero(100, 1.5f, 1, 0.1f)};
    s->HeroData_Save = {HeroDataSave()};  // shorter than the table
    s->HeroStatIncCal();
    s->HeroStatCalMake_All();
    s->HeroStatCalMake_Select(7);  // past the table: nothing happens
    EXPECT_FLOAT_EQ(s->HeroDataList[1].ATK, 100);
}

// Keys must match exactly: a trailing space or an unknown word falls back to 0, the same index as
// the first element. The reverse lookup returns an empty string outside 0..4.
TEST(HeroStatRules, ElementAndClassKeys) {
    const std::pair<std::string, int> elements[] = {{"불", 0}, {"물", 1}, {"나무", 2}, {"빛", 3}, {"어둠", 4},
                                                    {"불 ", 0}, {"어둠 ", 0}, {"", 0}, {"fire", 0}};
    for (const auto& [key, index] : elements) EXPECT_EQ(Singleton::HeroElementSetting(key), index) << key;
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Singleton::HeroElementSetting(Singleton::HeroElementSetting_Switch(n)), n);
    EXPECT_EQ(Singleton::HeroElementSetting_Switch(5), "");
    EXPECT_EQ(Singleton::HeroElementSetting_Switch(-1), "");

    auto s = std::make_unique<Singleton>();
    for (int k = 0; k < 7; ++k) s->HeroClassSprite[k] = engine::Resources::sprite("icon" + std::to_string(k));
    engine::World world(engine::WorldConfig{::testing::TempDir()});
    auto& image = *world.createObject("ClassImage")->addComponent<engine::Image>();
    s->ClassImageSetting("궁수", image);
    EXPECT_EQ(image.sprite(), s->HeroClassSprite[eArcher]);
    s->ClassImageSetting("궁수 ", image);  // unknown key: unchanged
    EXPECT_EQ(image.sprite(), s->HeroClassSprite[eArcher]);
    s->ClassImageSetting("총사", image);
    EXPECT_EQ(image.sprite(), s->HeroClassSprite[eGunner]);
}

TEST(HeroStatRules, WorldBossHealth) {
    // Health is the base times the factor raised to the third argument minus one: 300000 * 2 * 2 =
    // 1200000. A third argument of 1 leaves the base as it is.
    EXPECT_FLOAT_EQ(Singleton::WorldBossMaxHpCal(300000, 2, 3), 1200000);
    EXPECT_FLOAT_EQ(Singleton::WorldBossMaxHpCal(200000, 1.5f, 3), 450000);
    EXPECT_FLOAT_EQ(Singleton::WorldBossMaxHpCal(200000, 1.5f, 1), 200000);
}

TEST(HeroStatRules, RangeCircleScalesWithRangeAndHeroScale) {
    engine::World world(engine::WorldConfig{::testing::TempDir()});
    engine::GameObject* heroRoot = world.createObject("Hero");
    engine::GameObject* rangeRoot = world.createObject("AttackRangeRoot", heroRoot);
    engine::GameObject* circle = world.createObject("Circle", rangeRoot);
    heroRoot->setLocalScale({2, 2, 2});
    Singleton::HeroATKRangeViewReset(*heroRoot, 3);
    // Under a hero scaled by 2, a local 0.57 comes to 1.14 in the world, which is 0.38 for each
    // unit of range 3.
    EXPECT_NEAR(circle->localScale().x, 0.57f, 1e-6f);
    EXPECT_NEAR(circle->localScale().z, 0.57f, 1e-6f);

    heroRoot->setLocalScale({0, 1, 1});  // no division by a zero scale
    Singleton::HeroATKRangeViewReset(*heroRoot, 5);
    // The circle keeps its earlier size, so the new range of 5 was not applied at all.
    EXPECT_NEAR(circle->localScale().x, 0.57f, 1e-6f);

    engine::GameObject* bare = world.createObject("BareHero");
    Singleton::HeroATKRangeViewReset(*bare, 3);  // no circle: nothing to do
}

}  // namespace
