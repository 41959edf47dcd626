/*
 * Plays battles with a mostly two-class team and checks what upgrade clicks do to gold, cell texts
 * and hero numbers. StartTwoClasses fills the team and refreshes the class rows before the battle
 * starts, so that the cells under UpgradeContent match the team. A test then sets GoldPoint,
 * presses buttons through Click, and reads the outcome from the scene's lists or, through Text,
 * from the labels. Kills enter through ExpGet, and the last test drives the same panel by script
 * instead of through the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/heroes/HeroBattleFixture.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "support/RunGame.h"

namespace {

// Heroes 1 (knight) and 2 (brawler) in turn, so the team has exactly two classes.
const std::vector<int> kTwoClasses = {1, 2, 1, 2, 1, 2, 1, 2};

GameScene* StartTwoClasses(HeroBattle& b) {
    // Team slots count from 1 while kTwoClasses counts from 0, so slot 1 takes entry 0 (hero 1)
    // and slot 8 takes entry 7 (hero 2). All teams are filled alike, so it does not matter which
    // one is selected.
    for (auto& team : b.S().HeroSelectNumber)
        for (int k = 1; k <= 8; ++k) team[k] = kTwoClasses[k - 1];
    b.S().HeroClassUpgradeSettingCode();  // what the lobby does after a team change
    return b.start(kTwoClasses);
}

// Buys the hero of team slot `slot` through card 0.
HeroInfo* Buy(HeroBattle& b, int slot) {
    // The slot has to be on the card before the touch, because the touch buys whatever the card
    // shows. The new hero is taken from the end of HeroList, so callers must have enough gold:
    // after a refused purchase the last entry would be an older hero.
    b.g->HeroBuySelectNumber[0] = slot;
    b.g->HeroBuyButtonTouch(0, b.g->HeroSelectBack->child(0));
    return b.g->HeroList.back();
}

// Invokes the handler directly, with no pointer input involved. The object must exist and carry a
// Button, as neither is checked.
void Click(engine::GameObject* o) { o->getComponent<engine::Button>()->onClick.invoke(); }

// A wrong path comes back as a readable marker, so the comparison fails with the path in its
// message instead of crashing on a null object.
std::string Text(engine::GameObject* root, const std::string& path) {
    engine::GameObject* o = root->find(path);
    return o ? o->getComponent<engine::Text>()->text() : "<missing " + path + ">";
}

}  // namespace

TEST(BattleUpgrades, EachRowCostsOneHundredMorePerLevelUpToTenThenRefuses) {
    HeroBattle b;
    GameScene* g = StartTwoClasses(b);
    ASSERT_EQ(g->StatContent->childCount(), 5u);
    ASSERT_EQ(g->UpgradeContent->childCount(), 2u);
    engine::GameObject* stat = g->StatContent->child(0);
    engine::GameObject* cls = g->UpgradeContent->child(1);
    EXPECT_EQ(Text(stat, "PriceRoot/PriceNumberText"), "100");
    EXPECT_EQ(Text(stat, "PriceRoot/UpButton/Text"), "+10%");
    EXPECT_EQ(Text(g->StatContent->child(3), "PriceRoot/UpButton/Text"), "+5%");
    auto* atkText = cls->find("PriceRoot/UpButton/ATKText")->getComponent<engine::LocalizedText>();
    EXPECT_EQ(atkText->term(), "UpgradeATKText");
    EXPECT_EQ(atkText->parameters().at("TAG1"), "35");

    for (engine::GameObject* cell : {stat, cls}) {
        SCOPED_TRACE(cell->name());
        engine::GameObject* up = cell->find("PriceRoot/UpButton");
        // Ten levels cost 100 + 200 + ... + 1000 = 5500, so 6000 leaves 500. The gold is set again
        // for the class cell so that both cells run through the same sums.
        g->GoldPoint = 6000;
        std::vector<int> paid;
        for (int i = 0; i < 10; ++i) {
            const int before = g->GoldPoint;
            Click(up);
            // The price is measured as the drop in gold, so a refused click would show up as 0 in
            // the list.
            paid.push_back(before - g->GoldPoint);
        }
        EXPECT_EQ(paid, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
        EXPECT_EQ(g->GoldPoint, 500);
        Click(up);
        EXPECT_EQ(g->GoldPoint, 500) << "an eleventh level is refused";
        EXPECT_FALSE(cell->findChild("PriceRoot")->activeSelf());
    }
    EXPECT_EQ(g->StatDataList[0].Level, 10);
    EXPECT_EQ(g->ClassUpgradeDataList[1].Level, 10);
    EXPECT_EQ(Text(stat, "PointNumber"), "MAX");
    // Ten levels of 10% give +100% here, and ten class levels of 35% give +350% below.
    EXPECT_EQ(Text(stat, "LevelStatTypeText/StatNumberText"), "+100%");
    EXPECT_EQ(Text(cls, "ExpText/ExpNumberText"), "+350%");
    EXPECT_EQ(Text(cls, "UpgradeImage/UpgradeLevelText"), "Lv 10");
    EXPECT_TRUE(cls->find("UpgradeImage/UpgradeLevelText")->child(0)->activeSelf());

    // Too little gold: nothing happens. The prices turn red, the points text too.
    g->GoldPoint = 99;
    // This row is still at level 0 and costs 100, so 99 gold is exactly one short.
    engine::GameObject* cri = g->StatContent->child(3);
    Click(cri->find("PriceRoot/UpButton"));
    EXPECT_EQ(g->StatDataList[3].Level, 0);
    // The test wrote GoldPoint directly, so both refreshes are called by hand before the colours
    // are read.
    g->HeroBuyTextColorSetting();
    g->StatTextSetting();
    const engine::Color red(1, 0.3f, 0.3f, 1);
    EXPECT_EQ(cri->find("PriceRoot/PriceNumberText")->getComponent<engine::Text>()->color(), red);
    EXPECT_EQ(cri->find("PointNumber")->getComponent<engine::Text>()->color(), red);
    EXPECT_EQ(g->UpgradeContent->child(0)->find("PriceRoot/PriceNumberText")->getComponent<engine::Text>()->color(), red);
}

TEST(BattleUpgrades, StatLevelsRecomputeEveryHeroAndClassLevelsOnlyTheAttackOfTheirClass) {
    HeroBattle b;
    GameScene* g = StartTwoClasses(b);
    // Plenty of gold, so that none of the purchases and upgrades below is refused for its price.
    g->GoldPoint = 100000;
    HeroInfo* knight = Buy(b, 1);
    HeroInfo* brawler = Buy(b, 2);
    // The factors below depend on row 0 being the knight's class and row 1 the brawler's, so a
    // different row order stops the test here.
    ASSERT_EQ(knight->ClassType, g->ClassUpgradeDataList[0].Class);
    ASSERT_EQ(brawler->ClassType, g->ClassUpgradeDataList[1].Class);
    const CharacterInfoData& k = g->HeroDataList[1];
    const CharacterInfoData& r = g->HeroDataList[2];
    // Taken before any upgrade, as the baseline for the values that class levels must leave alone.
    const float range = knight->HeroATKRange, speed = knight->CharacterATKSpeed_num, crit = knight->CriticalChance;

    engine::GameObject* knightCell = g->UpgradeContent->child(0);
    for (int i = 0; i < 2; ++i) Click(knightCell->find("PriceRoot/UpButton"));
    // Two class levels of 0.35 give 1 + 0.7 = 1.7 times the table attack. The skill attack is
    // derived from the result, so it has to be recomputed along with it.
    EXPECT_NEAR(knight->HeroATK, k.ATK * 1.7f, 1e-3);
    EXPECT_NEAR(knight->HeroSkillATK, knight->HeroATK * knight->HeroSkillATK_PerSave, 1e-3);
    EXPECT_FLOAT_EQ(knight->HeroATKRange, range);
    EXPECT_FLOAT_EQ(knight->CharacterATKSpeed_num, speed);
    EXPECT_FLOAT_EQ(brawler->HeroATK, r.ATK) << "another class is untouched";

    engine::GameObject* atk = g->StatContent->child(0);
    for (int i = 0; i < 3; ++i) Click(atk->find("PriceRoot/UpButton"));
    // Stat and class bonuses add up before multiplying: 1 + 0.7 + 0.3 = 2.0, where chained factors
    // would give 1.7 x 1.3 = 2.21. The brawler has no class level and gets 1.3.
    EXPECT_NEAR(knight->HeroATK, k.ATK * 2.0f, 1e-3);
    EXPECT_NEAR(brawler->HeroATK, r.ATK * 1.3f, 1e-3);
    EXPECT_EQ(Text(atk, "LevelStatTypeText/StatNumberText"), "+30%");
    EXPECT_EQ(Text(atk, "StatImage/LevelText"), "Lv 3");
    EXPECT_EQ(g->StatDataListLevel[0], 3) << "a level counts at once";

    Click(g->StatContent->child(3)->find("PriceRoot/UpButton"));
    Click(g->StatContent->child(4)->find("PriceRoot/UpButton"));
    Click(g->StatContent->child(2)->find("PriceRoot/UpButton"));
    // Critical chance grows by 5 points and critical attack by 0.1, both added, while range is
    // multiplied by 1.1.
    EXPECT_NEAR(knight->CriticalChance, crit + 5, 1e-4);
    EXPECT_NEAR(knight->CriticalATK, k.CriticalATK + 0.1f, 1e-5);
    EXPECT_NEAR(knight->HeroATKRange, range * 1.1f, 1e-5);
    for (int i = 0; i < 2; ++i) Click(g->StatContent->child(3)->find("PriceRoot/UpButton"));
    EXPECT_EQ(Text(g->StatContent->child(3), "LevelStatTypeText/StatNumberText"), "+15%");
    EXPECT_NEAR(knight->CriticalChance, crit + 15, 1e-4);

    // A hero bought later picks every level up through its own computation.
    HeroInfo* late = Buy(b, 1);
    EXPECT_NEAR(late->HeroATK, k.ATK * 2.0f, 1e-3);
    EXPECT_NEAR(late->CriticalChance, crit + 15, 1e-4);
}

TEST(BattleUpgrades, OneClassRowPerDistinctTeamClassAndKillThresholdsRefreshTheCells) {
    HeroBattle b;
    GameScene* g = StartTwoClasses(b);
    ASSERT_EQ(g->ClassUpgradeDataList.size(), 2u);
    EXPECT_EQ(g->ClassUpgradeDataList[0].Class, "기사");
    EXPECT_EQ(g->ClassUpgradeDataList[1].Class, "격투");
    EXPECT_FLOAT_EQ(g->ClassUpgradeDataList[0].UpgradeValue, 0.35f);

    std::vector<int> thresholds;
    int kills = 0;
    // Feeds one kill at a time and notes the kill count whenever StatLevel moves, then follows the
    // new level so that one step is recorded once.
    for (int level = g->StatLevel; kills < 45;) {
        g->ExpGet(1);
        ++kills;
        if (g->StatLevel != level) thresholds.push_back(kills), level = g->StatLevel;
    }
    // The gaps are 10, 15 and 20 kills, growing by 5, so the next one is the 25 held in
    // MaxStatExp.
    EXPECT_EQ(thresholds, (std::vector<int>{10, 25, 45}));
    EXPECT_EQ(g->MaxStatExp, 25);

    // Kill gold shows in the cells at the next threshold; affordability follows every kill.
    engine::GameObject* cell = g->StatContent->child(0);
    g->GoldPoint = 50;
    g->ExpGet(1);
    // One kill past the threshold the text still shows the 500 from the last refresh, while the
    // colour already follows the real 50, which is below the price of 100.
    EXPECT_EQ(Text(cell, "PointNumber"), "500/100");
    EXPECT_EQ(cell->find("PointNumber")->getComponent<engine::Text>()->color(), engine::Color(1, 0.3f, 0.3f, 1));
    // With the kill above this makes 25, the full gap, so the threshold at kill 70 rewrites the
    // text.
    for (int i = 0; i < 24; ++i) g->ExpGet(1);
    EXPECT_EQ(Text(cell, "PointNumber"), "50/100");
}

TEST(BattleUpgrades, TabsSwitchPanelsAndBadges) {
    HeroBattle b;
    GameScene* g = b.start({6});
    engine::GameObject* badge = nullptr;
    g->GoldPoint = 1000;
    b.buyRandom();
    badge = g->HeroGradeList[0];
    Click(b.find("UpgradeButton"));
    EXPECT_TRUE(g->UpgradeRoot->child(0)->activeSelf());
    EXPECT_FALSE(g->HeroBuyRoot->child(0)->activeSelf());
    // While the upgrade panel is open the badge shows ClassBack in place of the mana bar. Opening
    // the stat panel closes that panel and brings the bar back.
    EXPECT_TRUE(badge->findChild("ClassBack")->activeSelf());
    EXPECT_FALSE(badge->findChild("MpBar")->activeSelf());
    Click(b.find("LevelStatButton"));
    EXPECT_TRUE(g->LevelStatRoot->child(0)->activeSelf());
    EXPECT_FALSE(g->UpgradeRoot->child(0)->activeSelf());
    EXPECT_TRUE(badge->findChild("MpBar")->activeSelf());
    EXPECT_TRUE(b.find("LevelStatButton/BackImage/#0")->activeSelf());
    Click(b.find("LevelStatBackXButton"));
    EXPECT_FALSE(g->LevelStatRoot->child(0)->activeSelf());
}

TEST(BattleUpgrades, DriverThreeAttackLevelsCostMoreThanTheStartGold) {
    // The first two levels cost 100 + 200 and leave 200 gold. The third costs 300 and is refused,
    // so the bonus stays at +20%. A script result of 0 means that its expectations held.
    EXPECT_EQ(testing_support::runGameScript("set TutorialCountKey 3\n"
                                             "battle normal 1 1\n"
                                             "tap LevelStatButton\n"
                                             "tap StatContent/#0/PriceRoot/UpButton\n"
                                             "tap StatContent/#0/PriceRoot/UpButton\n"
                                             "tap StatContent/#0/PriceRoot/UpButton\n"
                                             "expect GoldPointNumberText text == 200\n"
                                             "expect StatContent/#0/LevelStatTypeText/StatNumberText text == +20%\n"),
              0);
}
