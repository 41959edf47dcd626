// The hero page as a player uses it: the team and the two lists, a card's popup, level-ups for
// gold and copies, "use" mode and presets, the stat rows and skill card of the info panel, and the
// option slots with their rolls.

#include "lobby/shell/CollectionFixture.h"

#include <cmath>

#include "lobby/shell/heroes/HeroCell.h"

namespace {

using engine::GameObject;
using json = nlohmann::json;

// Indexed by level - 1: going from level 3 to 4 costs kPrice[2], 400. The last entry is shown as a
// price at level 10 but is not spent, as level 9 pays 7000 for the final step.
const int kPrice[10] = {100, 200, 400, 700, 1200, 2000, 3000, 4500, 7000, 10000};

// Works the hero page through MainScene's touch handlers and compares live state, widgets, the
// local save and the server row. Page children count from 0, while HeroSelectNumber keeps a team's
// slots from index 1, so teamCard(2) belongs to HeroSelectNumber[n][3]. Heroes 1 to 8 form the
// starting team, so tests that need a spare hero add 9.
struct HeroPageTest : collection_test::CollectionFixture {
    MainScene* m = nullptr;
    // `beforeStart` is for state that the first drawing must show. Anything written later appears
    // after a handler or HeroInfoSetting redraws it.
    void open(const std::function<void()>& beforeStart = {}) {
        m = &lobby(beforeStart);
        m->BottomMenuTapTouch(1);
    }
    HeroDataSave& hero(int h) { return S().HeroData_Save[size_t(h)]; }
    GameObject* teamCard(int slot) { return m->HeroSelectContent->child(size_t(slot)); }
    // Child 0 is plain info, 1 puts the hero to use, and 2 is info with the upgrade price.
    GameObject* popup(int i) { return m->HeroUseInfoRoot->child(size_t(i)); }
    GameObject* upgradeButton() { return m->HeroUpgradeAndUseRoot->child(0); }
    std::vector<int> ids(GameObject* list) {
        std::vector<int> out;
        for (size_t i = 0; i < list->childCount(); ++i) out.push_back(list->child(i)->getComponent<HeroCell>()->HeroNumber);
        return out;
    }
    GameObject* ownedCard(int h) {
        for (size_t i = 0; i < m->HaveHeroContent->childCount(); ++i)
            if (m->HaveHeroContent->child(i)->getComponent<HeroCell>()->HeroNumber == h) return m->HaveHeroContent->child(i);
        return nullptr;
    }
    // The flags are set directly, so the totals drawn from them have to be recounted.
    void own(std::initializer_list<int> heroes) {
        for (int h : heroes) S().HeroHaveCheck[size_t(h)] = true;
        S().RecountOwned();
    }
    // Rows run attack, attack speed, range, critical chance, critical attack, MaxMp.
    GameObject* statText(int row) { return m->StatViewRoot->child(size_t(row))->findChild("StatText"); }
    GameObject* plusText(int row) { return m->StatViewRoot->child(size_t(row))->findChild("StatPlusText"); }
    GameObject* optionRow(int i) { return m->HeroOptionBack->child(size_t(i)); }
    // Side 0 is the option the slot holds now, side 1 the roll on offer; choosing 0 keeps the old
    // one and choosing 1 stores the roll.
    GameObject* side(int k) { return m->HeroOptionChangeRoot->find("Window/BackGround/OptionChangeContent")->child(size_t(k)); }
    GameObject* changeButton() { return m->HeroOptionChangeRoot->find("Window/BackGround/OptionChangeButton"); }
};

TEST_F(HeroPageTest, ALevelUpSpendsGoldAndCopiesAndAnnouncesOptionSlotsAtEvenLevels) {
    open();
    // Each pass gives exactly the price and the copies of its level: at level 3 that is 400 gold
    // and 3 copies, and the press must leave level 4 with both at 0 and the next price, 700, on
    // the buttons.
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        hero(1).Level = level;
        hero(1).HaveNumber = level;
        S().GoldNumber = kPrice[level - 1];
        m->HeroSelectButton(teamCard(0), 1);
        EXPECT_TRUE(on(popup(2))) << "enough copies: the priced button";
        m->HeroInfoButtonTouch();
        ASSERT_TRUE(on(upgradeButton()));
        m->HeroUpgradeButtonTouch();
        EXPECT_EQ(S().GoldNumber, 0);
        EXPECT_EQ(hero(1).HaveNumber, 0);
        EXPECT_EQ(hero(1).Level, level + 1);
        EXPECT_EQ(text(upgradeButton()->findChild("PriceText")), std::to_string(kPrice[level]));
        EXPECT_EQ(text(popup(2)->findChild("PriceText")), std::to_string(kPrice[level]));
        EXPECT_EQ(text(m->GoldText->gameObject()), "0");
        EXPECT_EQ(S().BackButtonState, eMain_HeroPage_HeroInfo_Upgrade);
        EXPECT_FALSE(on(upgradeButton())) << "no copies left";
        w.frames(60);
        GameObject* display = m->HeroUpgradeEffectImageRoot;
        EXPECT_EQ(text(display->find("LevelBack/LevelText")), std::to_string(level + 1));
        // Even levels open an option slot: reaching 4 shows the notice, reaching 5 does not.
        EXPECT_EQ(on(display->find("Grid")->child(0)), (level + 1) % 2 == 0);
        GameObject* copies = teamCard(0)->find("HaveNumberBack/HaveNumberText");
        if (level + 1 < 10) {
            EXPECT_EQ(text(copies), "0/" + std::to_string(level + 1));
        } else {
            EXPECT_EQ(term(copies), "MaxLevel");
        }
        m->UpgradeEffectImageRoot_OKButtonTouch();
        EXPECT_FALSE(on(display));
        EXPECT_EQ(saved("HeroDataSave")[1]["Level"], level + 1);
        EXPECT_EQ(saved("Gold"), 0);
    }
    w.frames(3);
    EXPECT_EQ(row()["Gold"], 0);
    EXPECT_EQ(row()["HeroDataSave"][1]["Level"], 10) << "the whole hero list goes to the row";
}

TEST_F(HeroPageTest, PressesThatCannotPayOrAreAtTheLastLevelChangeNothing) {
    open();
    // Enough copies, too little gold: offered, but red and off.
    hero(1).Level = 3;
    hero(1).HaveNumber = 3;
    // One below the 400 that level 3 costs, with the 3 copies it needs.
    S().GoldNumber = 399;
    m->HeroSelectButton(teamCard(0), 1);
    EXPECT_TRUE(on(popup(2)));
    EXPECT_EQ(color(popup(2)->findChild("PriceText")), m->UpgradeRedColor);
    m->HeroInfoButtonTouch();
    EXPECT_TRUE(on(upgradeButton()));
    EXPECT_FALSE(interactable(upgradeButton()));
    EXPECT_EQ(color(upgradeButton()->findChild("PriceText")), m->UpgradeRedColor);
    // Calling the handler goes past the disabled button, so it has to check the gold itself.
    m->HeroUpgradeButtonTouch();
    EXPECT_EQ(S().GoldNumber, 399);
    EXPECT_EQ(hero(1).Level, 3);
    EXPECT_EQ(hero(1).HaveNumber, 3);
    EXPECT_FALSE(on(m->HeroUpgradeEffectImageRoot));

    // Gold but too few copies: the handler refuses although the button is only hidden.
    S().GoldNumber = 100000;
    hero(1).HaveNumber = 2;
    m->HeroUpgradeButtonTouch();
    EXPECT_EQ(hero(1).Level, 3);
    EXPECT_EQ(hero(1).HaveNumber, 2);

    // The last level: no upgrade, whatever is held.
    hero(1).Level = 10;
    hero(1).HaveNumber = 50;
    m->HeroInfoSetting();
    EXPECT_EQ(term(teamCard(0)->find("HaveNumberBack/HaveNumberText")), "MaxLevel");
    EXPECT_FALSE(on(teamCard(0)->findChild("UpgradeArrowImage")));
    m->HeroSelectButton(teamCard(0), 1);
    EXPECT_TRUE(on(popup(0)));
    EXPECT_FALSE(on(popup(2)));
    m->HeroInfoButtonTouch();
    EXPECT_FALSE(on(upgradeButton()));
    m->HeroUpgradeButtonTouch();
    EXPECT_EQ(hero(1).Level, 10);
    EXPECT_EQ(hero(1).HaveNumber, 50);
    EXPECT_EQ(S().GoldNumber, 100000);
}

TEST_F(HeroPageTest, ThePopupOffersWhatTheCardAllows) {
    open([&] { own({9}); });
    struct Case {
        int selectnum;
        bool enough, maxLevel;
        bool info, use, pricedInfo;
    };
    // Level 4 asks for 4 copies, so 10 are enough and 3 are not. Enough copies swap plain info for
    // priced info; level 10 swaps it back, as there is nothing left to buy. The use button depends
    // on the list alone: off for a team card, on for an owned one.
    const Case cases[] = {
        {1, false, false, true, false, false}, {1, true, false, false, false, true}, {1, true, true, true, false, false},
        {2, false, false, true, true, false},  {2, true, false, false, true, true},  {2, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selectnum) + (c.enough ? " enough" : "") + (c.maxLevel ? " max" : ""));
        const int h = c.selectnum == 1 ? 1 : 9;
        hero(h).Level = c.maxLevel ? 10 : 4;
        hero(h).HaveNumber = c.enough ? 10 : 3;
        GameObject* card = c.selectnum == 1 ? teamCard(0) : ownedCard(9);
        m->HeroSelectButton(card, c.selectnum);
        EXPECT_EQ(on(popup(0)), c.info);
        EXPECT_EQ(on(popup(1)), c.use);
        EXPECT_EQ(on(popup(2)), c.pricedInfo);
        EXPECT_EQ(S().BackButtonState, eMain_HeroPage_HeroSelect);
        EXPECT_EQ(m->HeroUseInfoRoot->localPosition().x, card->localPosition().x);
        // Scrolling closes the popup and resets the back state, so the next case starts from a
        // bare page.
        m->ScrollTouch();
        EXPECT_EQ(S().BackButtonState, eMain_HeroPage);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(on(popup(i)));
    }
    // A hero not owned opens its info at once, with neither upgrade nor use.
    GameObject* card = m->AllHeroContent->child(0);
    m->HeroSelectButton(card, 3);
    EXPECT_TRUE(shown("HeroInfoViewRoot/Panel"));
    EXPECT_FALSE(on(upgradeButton()));
    EXPECT_FALSE(on(m->HeroUpgradeAndUseRoot->child(1)));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(on(popup(i)));
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage_HeroInfo);
}

TEST_F(HeroPageTest, ListsRunByTierThenIdAndTheLayoutFollowsTheirRows) {
    open([&] { own({9, 10, 11, 12, 24}); });
    EXPECT_EQ(ids(m->HeroSelectContent), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Heroes 10 and 12 come before 9 although their ids are higher, because the tier is compared
    // first; within a tier the id decides.
    EXPECT_EQ(ids(m->HaveHeroContent), (std::vector<int>{10, 12, 9, 11, 24}));
    const std::vector<int> notOwned = ids(m->AllHeroContent);
    // Fatal, since the slice of four and back() below need a filled list. The 23 are what is left
    // of 36 heroes after 8 in the team and 5 in the list.
    ASSERT_EQ(notOwned.size(), 23u);
    EXPECT_EQ(std::vector<int>(notOwned.begin(), notOwned.begin() + 4), (std::vector<int>{14, 19, 29, 33}));
    EXPECT_EQ(notOwned.back(), 36);
    EXPECT_TRUE(on(m->AllHeroContent->child(0)->findChild("HaveNot")));
    EXPECT_FALSE(on(m->AllHeroContent->child(0)->findChild("HaveNumberBack")));
    // Two owned rows (5 cards), six rows not owned (23 cards).
    const float haveY = m->HaveHeroContentRoot->localPosition().y;
    EXPECT_FLOAT_EQ(m->AllHeroContentRoot->localPosition().y, haveY - (260 * 2 + 200));
    EXPECT_FLOAT_EQ(engine::rectTransformOf(*m->HeroAllContent)->sizeDelta.y, 260 * 6 + 260 * 2 + 200 + 1030 + 30);
    GameObject* haveBack = m->HaveHeroContentRoot->findChild("BackImage");
    EXPECT_FLOAT_EQ(engine::rectTransformOf(*haveBack)->sizeDelta.y, 260 * 2 + 90);
    // With a centred pivot, moving down 130 for each row of 260 keeps the top edge in place: half
    // of 610 minus 240 is 65, and the same sum gives 65 for any number of rows.
    EXPECT_FLOAT_EQ(haveBack->localPosition().y, -130 * 2 + 20);
    GameObject* allBack = m->AllHeroContentRoot->findChild("BackImage");
    EXPECT_FLOAT_EQ(engine::rectTransformOf(*allBack)->sizeDelta.y, 260 * 6 + 60);
    EXPECT_FLOAT_EQ(allBack->localPosition().y, -130 * 6 + 35);
    // Card five starts the second owned row.
    EXPECT_FLOAT_EQ(m->HaveHeroContent->child(4)->localPosition().y, m->HaveHeroContent->child(0)->localPosition().y - 260);

    // Fewer owned heroes than team slots: no owned rows rather than negative ones.
    for (int h : {1, 2, 3, 4}) S().HeroHaveCheck[size_t(h)] = false;
    for (int h : {9, 10, 11, 12, 24}) S().HeroHaveCheck[size_t(h)] = false;
    S().RecountOwned();
    m->HeroInfoSetting();
    EXPECT_EQ(m->HaveHeroContent->childCount(), 0u);
    EXPECT_FLOAT_EQ(engine::rectTransformOf(*haveBack)->sizeDelta.y, 90);
    EXPECT_FLOAT_EQ(m->AllHeroContentRoot->localPosition().y, haveY - 200);
}

TEST_F(HeroPageTest, ANewHeroIsMarkedOnceAndACardShowsItsRow) {
    open([&] {
        own({9});
        S().HeroNewOpenViewNum = {9, 12};
        S().HeroData_Save[9].HaveNumber = 2;
    });
    GameObject* card = ownedCard(9);
    EXPECT_TRUE(on(card->findChild("NewBack")));
    // Drawing the card takes hero 9 off the list, so the mark is gone at the next rebuild; 12
    // stays until there is an owned card to show it on.
    EXPECT_EQ(S().HeroNewOpenViewNum, std::vector<int>{12}) << "hero 12 is not owned: its mark waits";
    // Two copies are held and 1 is needed at level 1, which also turns on the arrow and the second
    // fill image.
    EXPECT_EQ(text(card->find("HaveNumberBack/HaveNumberText")), "2/1");
    EXPECT_TRUE(on(card->findChild("UpgradeArrowImage")));
    EXPECT_TRUE(on(card->find("HaveNumberBack/FillAmount")->child(1)));
    EXPECT_EQ(term(card->find("ClassType/NameText")), "캐릭터이름9");
    EXPECT_EQ(term(card->find("TierBack/TierText")), "Uncommon");
    EXPECT_EQ(card->find("HeroImage/Portrait")->getComponent<engine::Image>()->spritePath(),
              "1Character/Image_2d/CharacterImage9");
    m->HeroInfoSetting();
    EXPECT_FALSE(on(ownedCard(9)->findChild("NewBack")));
}

TEST_F(HeroPageTest, UseModePutsTheHeroIntoTheTappedSlotAndSavesOnlyLocally) {
    open([&] { own({9}); });
    const json before = row()["HeroSelectNumber"];
    m->HeroSelectButton(ownedCard(9), 2);
    // Use mode hides the owned list and stops the scrolling, leaving the team cards as the targets
    // for the next tap.
    m->HeroUseButtonTouch();
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage_HeroUse);
    EXPECT_FALSE(on(m->HaveHeroContentRoot));
    EXPECT_TRUE(on(m->HeroUseRoot));
    EXPECT_FALSE(m->HeroScrollView->getComponent<engine::ScrollRect>()->vertical);
    EXPECT_FALSE(on(m->HeroUseRoot->find("HeroCell_A/HaveNumberBack")));
    // Team card 2 is entry 3 of the preset: hero 3 goes out and 9 comes in.
    m->HeroSelectButton(teamCard(2), 1);
    EXPECT_EQ(S().HeroSelectNumber[0][3], 9);
    EXPECT_FALSE(m->HeroSelectUseCheck);
    EXPECT_TRUE(on(m->HaveHeroContentRoot));
    EXPECT_EQ(ids(m->HaveHeroContent), std::vector<int>{3}) << "the replaced hero returns to the list";
    EXPECT_EQ(teamCard(2)->getComponent<HeroCell>()->HeroNumber, 9);
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage);
    EXPECT_EQ(saved("HeroSelectNumber")[0][3], 9);
    w.frames(3);
    EXPECT_EQ(row()["HeroSelectNumber"], before) << "the team reaches the row with the next full save";

    // A preset switch in "use" mode leaves it without a swap.
    m->HeroSelectButton(ownedCard(3), 2);
    m->HeroUseButtonTouch();
    // Unlike the artifact page, where preset taps wait during replace mode, this one drops the
    // pending hero and switches.
    m->HeroSelectSaveTapBarTouch(1);
    EXPECT_FALSE(m->HeroSelectUseCheck);
    EXPECT_EQ(S().HeroEquipNum, 1);
    EXPECT_EQ(saved("HeroEquipNum"), 1);
    EXPECT_EQ(S().HeroSelectNumber[1][3], 3);
    EXPECT_EQ(text(m->HeroSelectContentRoot->find("TapMenu_1/TapGrid")->child(1)->findChild("NText")),
              "<color=#FFFFFF>2</color>");
    EXPECT_TRUE(on(m->HeroScrollView->find("Viewport/HeroAllContent/AllHeroContentRoot")));
}

TEST(HeroStatRounding, ShownValuesRoundHalfToEven) {
    struct Case {
        float base, up;
        int grade;
        float two, one;
    };
    // GradeCal_float_2 gives base + up x (grade - 1) to two decimals, GradeCal_float_1 gives base
    // x up^(grade - 1) to one. With 2.25, 2 and grade 2 they give 4.25 and 4.5. The inputs are
    // exact binary fractions, so the ties are real: 1.125 goes to 1.12 and 1.375 to 1.38, both to
    // the even digit.
    const Case cases[] = {{1.125f, 0, 1, 1.12f, 1.1f}, {1.375f, 0, 1, 1.38f, 1.4f}, {1, 0.0625f, 3, 1.12f, 0},
                          {2.25f, 1, 1, 2.25f, 2.2f},  {2.25f, 2, 2, 4.25f, 4.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MainScene::GradeCal_float_2(c.base, c.up, c.grade), c.two) << c.base << " " << c.grade;
        EXPECT_FLOAT_EQ(MainScene::GradeCal_float_1(c.base, c.up, c.grade), c.one) << c.base << " " << c.grade;
    }
}

TEST_F(HeroPageTest, StatRowsFollowTheGradeAndPreviewTheNextLevel) {
    open();
    // Edits the loaded hero table in place before the panel opens, so the expected texts follow
    // from the numbers here and not from the loaded ones.
    CharacterInfoData& r = S().HeroDataList[1];
    r.ATK = 10.5f;
    r.ATK_UpValue = 2;
    r.ATKSpeed_First = 1.125f;
    r.ATKSpeed_UpValue = 0.25f;
    r.ATKRange = 2.25f;
    r.CriticalChance = 5;
    r.CriticalChance_UpValue = 1.5f;
    r.CriticalATK = 1.5f;
    r.CriticalATK_UpValue = 1;
    // A MaxMp of 0 is what brings up PassiveText instead of ActiveText in the checks after the
    // grades.
    r.MaxMp = 0;
    auto& inc = S().HeroStatIncValue[1];
    for (int g = 1; g <= 5; ++g) {
        // These steps tell cutting from rounding: 2.27 previews as +2.2 and 0.0189 as +0.01, where
        // rounding would give 2.3 and 0.02. The critical attack step of 0.03 is shown in percent,
        // as +3.
        inc[eATK][size_t(g)] = 2.27f;
        inc[eATKSpeed][size_t(g)] = 0.0189f;
        inc[eCriticalATK][size_t(g)] = 0.03f;
    }
    hero(1).Level = 1;
    hero(1).HaveNumber = 0;
    m->HeroSelectButton(teamCard(0), 1);
    m->HeroInfoButtonTouch();
    struct Row {
        int grade;
        const char* atk;
        const char* speed;
        const char* cri;
    };
    // Speed at grade g: 1.125 + 0.25 (g - 1): 1.125 -> 1.12, 1.375 -> 1.38, 1.625 -> 1.62, 2.125 -> 2.12.
    const Row rows[] = {{1, "10", "1.12", "5%"}, {2, "21", "1.38", "7%"}, {3, "42", "1.62", "11%"}, {5, "168", "2.12", "25%"}};
    for (const Row& row : rows) {
        // The handler takes the grade counted from 0, while HeroSelectGradeNum and the step table
        // count from 1.
        m->HeroGradeStatButtonTouch(m->GradeButtonRoot->child(size_t(row.grade - 1)), row.grade - 1);
        EXPECT_EQ(text(statText(0)), row.atk) << row.grade;
        EXPECT_EQ(text(statText(1)), row.speed) << row.grade;
        EXPECT_EQ(text(statText(2)), "2.2") << "range to one decimal, the same at every grade";
        EXPECT_EQ(text(statText(3)), row.cri) << row.grade;
        EXPECT_EQ(text(statText(4)), "150%");
        EXPECT_EQ(text(statText(5)), "0");
        EXPECT_FALSE(on(plusText(0))) << "no copies, no preview";
    }
    EXPECT_EQ(text(m->GradeButtonRoot->child(4)->findChild("GradeText")), "M");
    EXPECT_EQ(m->HeroSelectGradeNum, 5);
    EXPECT_TRUE(on(m->GradeButtonRoot->child(4)->findChild("SelectImage")));
    EXPECT_FALSE(on(m->GradeButtonRoot->child(0)->findChild("SelectImage")));
    EXPECT_TRUE(on(m->SkillExpContent->findChild("PassiveText")));
    EXPECT_FALSE(on(m->SkillExpContent->findChild("ActiveText")));

    // Speed grows from the level-1 value by the grade's own step per level.
    hero(1).Level = 3;
    hero(1).HaveNumber = 3;
    m->HeroGradeStatButtonTouch(m->GradeButtonRoot->child(0), 0);
    EXPECT_EQ(text(statText(1)), "1.16") << "1.125 + 2 x 0.0189";
    EXPECT_EQ(text(plusText(0)), "+2.2");
    EXPECT_EQ(text(plusText(1)), "+0.01");
    EXPECT_EQ(text(plusText(4)), "+3");
    EXPECT_FALSE(on(plusText(2)));
    hero(1).Level = 10;
    m->HeroUpgradeValueView(1);
    EXPECT_FALSE(on(plusText(0))) << "the last level has nothing to preview";
}

TEST_F(HeroPageTest, TheSkillCardShowsTheHerosLinesAndBlanksTheRest) {
    open();
    // Key 11 finds its icon; 99 lies past the end and x does not parse, and both fall back to icon
    // 0 instead of failing.
    S().HeroSkillStatList[1].TransKey = {"11", "", "99", "x"};
    S().HeroSkillStatList[1].StatNum = {"200%", "", "5", "7"};
    m->HeroSelectButton(teamCard(0), 1);
    m->HeroInfoButtonTouch();
    auto icon = [&](int i) {
        return m->SkillStatContent->child(size_t(i))->findChild("SkillStatImage")->getComponent<engine::Image>()->sprite();
    };
    EXPECT_EQ(term(m->SkillExpContent->find("SkillExp/SkillExpText")), "SkillExp1");
    EXPECT_TRUE(on(m->SkillExpContent->findChild("ActiveText")));
    EXPECT_EQ(term(m->SkillStatContent->child(0)->findChild("sText")), "HeroSkillStatExp11");
    EXPECT_EQ(text(m->SkillStatContent->child(0)->findChild("NText")), "200%");
    EXPECT_EQ(icon(0), S().HeroSkillStatSprite[11]);
    EXPECT_EQ(text(m->SkillStatContent->child(1)->findChild("sText")), "");
    EXPECT_EQ(icon(1), S().HeroSkillStatSprite[0]);
    EXPECT_EQ(icon(2), S().HeroSkillStatSprite[0]) << "a key past the icons";
    EXPECT_EQ(icon(3), S().HeroSkillStatSprite[0]) << "a key that is no number";
}

TEST(HeroOptionRolls, ARollNearTheMaximumIsTheMaximumAndKeepsTwoDecimals) {
    struct Case {
        float value, max, kept;
    };
    // A roll within one percent of its maximum becomes the maximum: 19.85 of 20 is 99.25 percent
    // and gives 20, while 9.89 of 10 stays. Right at 99 percent the float decides: the nearest one
    // to 0.99 lies just above and snaps to 1, the nearest to 9.9 just below and stays. Other
    // values round half to even at two decimals, so 0.125 gives 0.12 and 0.375 gives 0.38.
    const Case cases[] = {{9.95f, 10, 10}, {9.9f, 10, 9.9f}, {0.99f, 1, 1}, {9.89f, 10, 9.89f}, {3.14159f, 10, 3.14f},
                          {0.125f, 10, 0.12f}, {0.375f, 10, 0.38f}, {19.85f, 20, 20}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MainScene::OptionRollValue(c.value, c.max), c.kept) << c.value;
}

TEST_F(HeroPageTest, OptionSlotsOpenEverySecondLevelAndValuesTakeTheirColour) {
    open();
    m->HeroSelectButton(teamCard(0), 1);
    struct Case {
        int level, open;
    };
    // Half the level, cut down, gives the open slots: level 9 opens 4 and level 10 the fifth.
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{9, 4}, Case{10, 5}}) {
        hero(1).Level = c.level;
        m->HeroInfoButtonTouch();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(on(optionRow(i)->findChild("LockImage")), i >= c.open) << c.level << " row " << i;
            EXPECT_EQ(on(optionRow(i)->findChild("OptionChangeButton")), i < c.open) << c.level << " row " << i;
        }
        EXPECT_EQ(on(optionRow(4)->findChild("OptionText2")), c.open == 5);
    }
    // A stored value of 0 is an empty slot, whatever id it holds.
    hero(1).OptionID = {3, 4, 0, 0, 0, 0};
    hero(1).OptionValue = {1.5f, 0, 0, 0, 0, 0};
    m->HeroOptionSetting();
    EXPECT_EQ(term(optionRow(1)->findChild("OptionText")), "None");
    auto* label = optionRow(0)->findChild("OptionText")->getComponent<engine::LocalizedText>();
    EXPECT_EQ(label->term(), "HeroOptionCriticalChance");
    EXPECT_EQ(label->parameters().at("TAG1"), "<color=#FF9900>1.5") << "three quarters of the slot's maximum of 2";

    struct Colour {
        float value;
        const char* tag;
    };
    // The 75 percent mark belongs to the lower band: 7.5 of 10 has the colour that 1.5 of 2 has
    // above, and 7.6 takes the next one.
    for (const Colour& c : {Colour{2.5f, "<color=#FFFFFF>"}, Colour{5, "<color=#FFCC00>"}, Colour{7.5f, "<color=#FF9900>"},
                            Colour{7.6f, "<color=#FF0000>"}})
        EXPECT_EQ(m->OptionValueColorOf(c.value, 10), c.tag) << c.value;
}

TEST_F(HeroPageTest, AShortBalanceNeitherPaysNorRolls) {
    open();
    hero(1).Level = 2;
    // One below the 1000 gold that a roll of the first slot costs.
    S().GoldNumber = 999;
    m->HeroSelectButton(teamCard(0), 1);
    m->HeroInfoButtonTouch();
    m->HeroOptionChangeOpenTouch_Cell(0);
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage_HeroInfo_Option);
    EXPECT_EQ(text(changeButton()->findChild("Price")), "999 / <color=#FF3333>1000</color>");
    EXPECT_FALSE(interactable(changeButton()));
    EXPECT_TRUE(on(changeButton()->find("PriceImage")->child(0)));
    EXPECT_FALSE(on(changeButton()->find("PriceImage")->child(1)));
    m->HeroOptionChangeTouch();
    EXPECT_EQ(S().GoldNumber, 999);
    EXPECT_FALSE(on(side(1)->findChild("SelectButton")));
    EXPECT_EQ(term(side(1)->findChild("OptionText")), "None");
}

TEST_F(HeroPageTest, ARollIsPaidOnceAndTakenOrLetGo) {
    open();
    // A fixed seed makes the rolled ids and values repeat from run to run; the checks use ranges
    // rather than numbers tied to it.
    w->random().setSeed(31);
    hero(1).Level = 10;
    // Enough gold for two rolls and scrolls for one. The 1000 left after the first roll must
    // survive the second, which is paid in scrolls.
    S().GoldNumber = 2000;
    S().OptionScrollNumber = 5;
    const int quest = S().MainQuestNumber[7];
    m->HeroSelectButton(teamCard(0), 1);
    m->HeroInfoButtonTouch();

    m->HeroOptionChangeOpenTouch_Cell(0);
    m->HeroOptionChangeTouch();
    EXPECT_EQ(S().GoldNumber, 1000);
    EXPECT_EQ(saved("Gold"), 1000);
    EXPECT_EQ(S().MainQuestNumber[7], quest + 1);
    EXPECT_TRUE(on(side(0)->findChild("SelectButton")));
    // The rolled id selects the limits, and the maximum depends on the slot: OptionMax_1 here,
    // OptionMax_5 for the fifth slot.
    const HeroOptionData& o = S().HeroOptionList[size_t(m->OptionId_rand[0])];
    const float v = m->OptionValue_rand[0];
    EXPECT_GE(v, o.OptionMin);
    EXPECT_LE(v, o.OptionMax_1);
    EXPECT_NEAR(v * 100, std::round(v * 100), 1e-3) << "two decimals";
    m->HeroOptionSelectButtonTouch(0);
    EXPECT_EQ(hero(1).OptionValue[0], 0) << "kept: nothing stored, the gold is gone";
    EXPECT_FALSE(on(side(1)->findChild("SelectButton")));

    // The fifth slot: one payment of 5 scrolls rolls two options, both within its maxima.
    m->HeroOptionChangeOpenTouch_Cell(4);
    EXPECT_TRUE(on(side(0)->findChild("OptionText2")));
    EXPECT_EQ(text(changeButton()->findChild("Price")), "5 / <color=#00FF00>5</color>");
    m->HeroOptionChangeTouch();
    EXPECT_EQ(S().OptionScrollNumber, 0);
    EXPECT_EQ(S().GoldNumber, 1000);
    for (int k = 0; k < 2; ++k) {
        const HeroOptionData& ok = S().HeroOptionList[size_t(m->OptionId_rand[size_t(k)])];
        EXPECT_GE(m->OptionValue_rand[size_t(k)], ok.OptionMin) << k;
        EXPECT_LE(m->OptionValue_rand[size_t(k)], ok.OptionMax_5) << k;
    }
    // Side 1 stores the pair together: roll 0 into entry 4 and roll 1 into entry 5.
    m->HeroOptionSelectButtonTouch(1);
    EXPECT_EQ(hero(1).OptionID[4], m->OptionId_rand[0]);
    EXPECT_EQ(hero(1).OptionValue[4], m->OptionValue_rand[0]);
    EXPECT_EQ(hero(1).OptionID[5], m->OptionId_rand[1]);
    EXPECT_EQ(hero(1).OptionValue[5], m->OptionValue_rand[1]);
    EXPECT_FLOAT_EQ(saved("HeroDataSave")[1]["OptionValue"][5].get<float>(), m->OptionValue_rand[1]);
    EXPECT_NE(term(optionRow(4)->findChild("OptionText2")), "None");
    w.frames(3);
    EXPECT_FLOAT_EQ(row()["HeroDataSave"][1]["OptionValue"][4].get<float>(), m->OptionValue_rand[0]);
    EXPECT_EQ(row()["OptionScroll"], 0);

    // The list of option types quotes maxima for the slot being rolled, still the fifth here.
    m->OptionTypeCheckButtonTouch();
    auto* first = m->HeroOptionTypeView->find("Back/ScrollView/Viewport/Content")->child(0)->findChild("OptionText");
    EXPECT_EQ(first->getComponent<engine::LocalizedText>()->parameters().at("TAG2"), "20%</color>") << "slot 5 maxima";
    m->HeroOptionTypeViewCloseTouch();
    m->HeroOptionCloseButtonTouch();
    EXPECT_FALSE(on(m->HeroOptionChangeRoot));
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage_HeroInfo);
}

TEST_F(HeroPageTest, TheBackKeyClosesTheHeroScreensInnermostFirst) {
    open([&] { own({9}); });
    hero(1).Level = 2;
    hero(1).HaveNumber = 2;
    // Pays for the level-up further down: level 2 takes 2 copies and 200 gold. Level 2 also opens
    // the first option slot, and the copies make popup 2 the one that shows.
    S().GoldNumber = 200;
    m->HeroSelectButton(teamCard(0), 1);
    m->HeroInfoButtonTouch();
    m->HeroOptionChangeOpenTouch_Cell(0);
    m->OptionTypeCheckButtonTouch();
    struct Step {
        int state;
        GameObject* closes;
    };
    // Each entry names the state after the press and the object it closes. The type list goes
    // first and leaves the option window's state in place, and the fourth press ends at the bare
    // page.
    const Step steps[] = {{eMain_HeroPage_HeroInfo_Option, m->HeroOptionTypeView},
                          {eMain_HeroPage_HeroInfo, m->HeroOptionChangeRoot},
                          {eMain_HeroPage_HeroSelect, m->HeroInfoViewRoot->child(0)},
                          {eMain_HeroPage, popup(2)}};
    for (const Step& st : steps) {
        // Checked before the press, since an object already hidden would make the next check pass
        // for nothing.
        ASSERT_TRUE(on(st.closes)) << st.state;
        m->BackButtonTouch();
        EXPECT_FALSE(on(st.closes)) << st.state;
        EXPECT_EQ(S().BackButtonState, st.state);
    }
    // The level-up display and "use" mode close the same way.
    m->HeroSelectButton(teamCard(0), 1);
    m->HeroInfoButtonTouch();
    m->HeroUpgradeButtonTouch();
    m->BackButtonTouch();
    EXPECT_FALSE(on(m->HeroUpgradeEffectImageRoot));
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage_HeroInfo);
    m->HeroInfoCloseButtonTouch();
    m->HeroSelectButton(ownedCard(9), 2);
    m->HeroUseButtonTouch();
    m->BackButtonTouch();
    EXPECT_FALSE(m->HeroSelectUseCheck);
    EXPECT_TRUE(on(m->HaveHeroContentRoot));
    EXPECT_EQ(S().BackButtonState, eMain_HeroPage);
}

}  // namespace
