// The artifact page as a player uses it: equipping into the first free slot, replace mode with
// four full slots, removing, presets, level-ups for gold and copies, and the effect rows.

#include "lobby/shell/CollectionFixture.h"

#include "lobby/shell/artifacts/ArtifactCellScript.h"

namespace {

using engine::GameObject;
using json = nlohmann::json;

// Drives the artifact page through MainScene's touch handlers, then reads back live state,
// widgets, the local save and the server row. Page positions count from 0 while
// ArtifactSelectNumber keeps its slots at 1 to 4, so slot(2) shows ArtifactSelectNumber[n][3].
struct ArtifactPageTest : collection_test::CollectionFixture {
    MainScene* m = nullptr;
    // Ownership and preset 0 are written after the sign-in and before the pages are built, so the
    // first drawing already shows them. `preset` must hold at least four entries, as they are read
    // unchecked. Artifact 33 is owned without being passed in: the first test finds it in the
    // owned list although it asks for 2, 5 and 7.
    void open(std::vector<int> preset, std::initializer_list<int> owned) {
        m = &lobby([&] {
            for (int a : owned) S().ArtifactHaveCheck[size_t(a)] = true;
            for (size_t slot = 1; slot <= 4; ++slot) S().ArtifactSelectNumber[0][slot] = preset[slot - 1];
            S().RecountOwned();
        });
        m->BottomMenuTapTouch(2);
    }
    GameObject* slot(int i) { return m->ArtifactSelectContent->child(size_t(i)); }
    // Child 1 offers equipping and child 3 removing; child 2 carries the level-up price.
    GameObject* popup(int i) { return m->ArtifactUseInfoRoot->child(size_t(i)); }
    GameObject* upgradeButton() { return m->ArtifactUpgradeAndUseRoot->child(0); }
    // Reads the preset chosen by ArtifactEquipNum, so its answer changes after a preset switch;
    // entry 0 is no slot and is left out.
    std::vector<int> preset() {
        const auto& p = S().ArtifactSelectNumber[size_t(S().ArtifactEquipNum)];
        return {p[1], p[2], p[3], p[4]};
    }
    std::vector<int> ids(GameObject* list) {
        std::vector<int> out;
        for (size_t i = 0; i < list->childCount(); ++i)
            out.push_back(list->child(i)->getComponent<ArtifactCellScript>()->ArtifactNumber);
        return out;
    }
    // Looks the card up by number on each call, because equipping and removing change the list's
    // children. An equipped artifact gives nullptr.
    GameObject* ownedCard(int a) {
        for (size_t i = 0; i < m->HaveArtifactContent->childCount(); ++i)
            if (m->HaveArtifactContent->child(i)->getComponent<ArtifactCellScript>()->ArtifactNumber == a)
                return m->HaveArtifactContent->child(i);
        return nullptr;
    }
    bool empty(int i) { return on(slot(i)->findChild("ArtifactEmptyCell")); }
    GameObject* effectRow(int i) { return m->ArtifactExpGrid->child(size_t(i)); }
};

TEST_F(ArtifactPageTest, EquippingFillsTheFirstFreeSlotAndSavesOnlyLocally) {
    open({0, 5, 0, 7}, {2, 5, 7});
    const json before = row()["ArtifactSelectNumber"];
    EXPECT_TRUE(empty(0));
    EXPECT_FALSE(empty(1));
    EXPECT_EQ(ids(m->HaveArtifactContent), (std::vector<int>{2, 33})) << "grade 1, by id";
    m->ArtifactSelectButton(ownedCard(2), 2);
    EXPECT_TRUE(on(popup(1)));
    EXPECT_FALSE(on(popup(3)));
    m->ArtifactUseButtonTouch();
    // The first zero in {0, 5, 0, 7} is slot 1; the next equip skips the filled entries and lands
    // at index 3.
    EXPECT_EQ(preset(), (std::vector<int>{2, 5, 0, 7}));
    EXPECT_FALSE(empty(0));
    EXPECT_EQ(slot(0)->getComponent<ArtifactCellScript>()->ArtifactNumber, 2);
    EXPECT_EQ(S().BackButtonState, eMain_ArtifactPage);
    m->ArtifactSelectButton(ownedCard(33), 2);
    m->ArtifactUseButtonTouch();
    EXPECT_EQ(preset(), (std::vector<int>{2, 5, 33, 7}));
    EXPECT_EQ(m->HaveArtifactContent->childCount(), 0u);
    EXPECT_EQ(saved("ArtifactSelectNumber")[0][3], 33);
    // A few frames give a server save the time to arrive, so an unchanged row means none was sent.
    w.frames(3);
    EXPECT_EQ(row()["ArtifactSelectNumber"], before) << "equip changes reach the row with the next full save";
}

TEST_F(ArtifactPageTest, WithFourFullSlotsTheTappedSlotIsReplaced) {
    open({33, 5, 7, 2}, {1, 2, 5, 7});
    const float rootY = m->ArtifactSelectContentRoot->localPosition().y;
    m->ArtifactSelectButton(ownedCard(1), 2);
    // With no free slot this press equips nothing yet: it starts replace mode and waits for a slot
    // tap.
    m->ArtifactUseButtonTouch();
    EXPECT_TRUE(m->ArtifactSelectUseCheck);
    EXPECT_EQ(S().BackButtonState, eMain_ArtifactPage_ArtifactSelect_Use);
    EXPECT_FALSE(on(m->HaveArtifactContentRoot));
    EXPECT_TRUE(on(m->ArtifactUseRoot));
    EXPECT_FLOAT_EQ(m->ArtifactSelectContentRoot->localPosition().y, rootY - 150);
    m->ArtifactSelectSaveTapBarTouch(1);
    EXPECT_EQ(S().ArtifactEquipNum, 0) << "the presets wait while a slot is chosen";
    // Page slot 2 is entry 3 of the preset, so 7 gives way to 1: {33, 5, 7, 2} becomes {33, 5, 1,
    // 2}.
    m->ArtifactSelectButton(slot(2), 1);
    EXPECT_EQ(preset(), (std::vector<int>{33, 5, 1, 2}));
    EXPECT_FALSE(m->ArtifactSelectUseCheck);
    EXPECT_EQ(ids(m->HaveArtifactContent), std::vector<int>{7}) << "the replaced one returns to the list";
    EXPECT_TRUE(on(m->HaveArtifactContentRoot));
    EXPECT_FLOAT_EQ(m->ArtifactSelectContentRoot->localPosition().y, rootY);
    EXPECT_EQ(S().BackButtonState, eMain_ArtifactPage);
    EXPECT_EQ(saved("ArtifactSelectNumber")[0][3], 1);
}

TEST_F(ArtifactPageTest, RemovingEmptiesTheSlotWhichThenOnlyTakesTheTap) {
    open({33, 5, 0, 0}, {5});
    m->ArtifactSelectButton(slot(0), 1);
    EXPECT_TRUE(on(popup(3)));
    EXPECT_FALSE(on(popup(1)));
    m->ArtifactDelButtonTouch();
    EXPECT_EQ(preset(), (std::vector<int>{0, 5, 0, 0}));
    EXPECT_TRUE(empty(0));
    EXPECT_FALSE(on(slot(0)->findChild("HaveNumberBack")));
    EXPECT_EQ(slot(0)->getComponent<ArtifactCellScript>()->ArtifactNumber, 0);
    EXPECT_EQ(ids(m->HaveArtifactContent), std::vector<int>{33});
    EXPECT_EQ(saved("ArtifactSelectNumber")[0][1], 0);
    // The emptied slot still accepts the press and moves the back state to the selection, but
    // number 0 leaves nothing to remove or inspect, so no popup shows.
    m->ArtifactSelectButton(slot(0), 1);
    EXPECT_EQ(S().BackButtonState, eMain_ArtifactPage_ArtifactSelect);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(on(popup(i)));

    // Another preset shows its own slots, and is saved.
    S().ArtifactSelectNumber[2] = {0, 7, 0, 0, 0};
    m->ArtifactSelectSaveTapBarTouch(2);
    EXPECT_EQ(saved("ArtifactEquipNum"), 2);
    EXPECT_EQ(slot(0)->getComponent<ArtifactCellScript>()->ArtifactNumber, 7);
    EXPECT_TRUE(empty(1));
    EXPECT_EQ(text(m->ArtifactSelectContentRoot->find("TapMenu_1/TapGrid")->child(0)->findChild("NText")),
              "<color=#6CCB6D>1</color>");
}

TEST_F(ArtifactPageTest, ALevelUpNeedsTheLevelCapGoldAndCopies) {
    open({33, 0, 0, 0}, {});
    struct Case {
        const char* what;
        int level, copies, gold;
        bool up;
    };
    // A level-up at level n takes n copies. Gold at 1199 is one short of the 1200 that the hero
    // tests list for level 5, and 4 copies are one short of 5. The last case holds exactly 9
    // copies and 7000 gold, so both must end at 0.
    const Case cases[] = {
        {"last level", 10, 20, 100000, false},
        {"gold short", 5, 5, 1199, false},
        {"copies short", 5, 4, 100000, false},
        {"9 to 10", 9, 9, 7000, true},
    };
    // The cases share one scene, and the one that succeeds runs last: its effect display stays up
    // until the OK press, and the checks after the loop read the state it leaves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        S().ArtifactData_Save_Level[33] = c.level;
        S().ArtifactData_Save_HaveNumber[33] = c.copies;
        S().GoldNumber = c.gold;
        m->ArtifactSelectButton(slot(0), 1);
        m->ArtifactInfoButtonTouch();
        // The handler is called directly, whether or not the button could be pressed, so it has to
        // refuse by itself.
        m->ArtifactUpgradeButtonTouch();
        EXPECT_EQ(S().ArtifactData_Save_Level[33], c.up ? c.level + 1 : c.level);
        EXPECT_EQ(S().ArtifactData_Save_HaveNumber[33], c.up ? 0 : c.copies);
        EXPECT_EQ(S().GoldNumber, c.up ? 0 : c.gold);
        EXPECT_EQ(on(m->ArtifactUpgradeEffectImageRoot), c.up);
    }
    EXPECT_EQ(text(upgradeButton()->findChild("PriceText")), "10000");
    EXPECT_EQ(text(popup(2)->findChild("PriceText")), "10000");
    EXPECT_FALSE(on(upgradeButton()));
    EXPECT_EQ(S().BackButtonState, eMain_ArtifactPage_ArtifactSelect_Info_Upgrade);
    EXPECT_EQ(term(slot(0)->find("HaveNumberBack/HaveNumberText")), "MaxLevel");
    // The local save has the new level at once; the row is read after the display has run and been
    // closed.
    EXPECT_EQ(saved("ArtifactDataSaveLevel")[33], 10);
    w.frames(60);
    EXPECT_EQ(text(m->ArtifactUpgradeEffectImageRoot->find("LevelBack/LevelText")), "10");
    m->ArtifactUpgradeEffectImageRoot_OKButtonTouch();
    EXPECT_EQ(S().BackButtonState, eMain_ArtifactPage_ArtifactSelect_Info);
    EXPECT_EQ(row()["ArtifactDataSaveLevel"][33], 10);
    EXPECT_EQ(row()["Gold"], 0);
}

TEST_F(ArtifactPageTest, LevelEffectsOpenAtLevelsThreeSixAndTen) {
    open({33, 0, 0, 0}, {});
    const ArtifactInfoData& a = S().ArtifactDataList[33];
    struct Case {
        int level, active;
    };
    // Level 2 stops just short of the first threshold; 3, 6 and 10 open one, two and three
    // effects.
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{6, 2}, Case{10, 3}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        S().ArtifactData_Save_Level[33] = c.level;
        S().ArtifactData_Save_HaveNumber[33] = 0;
        m->ArtifactSelectButton(slot(0), 1);
        m->ArtifactInfoButtonTouch();
        auto* main = effectRow(0)->findChild("ExpText")->getComponent<engine::LocalizedText>();
        EXPECT_EQ(main->term(), "ArtifactEffect" + std::to_string(a.번역키));
        // Growth counts from level 1, so the factor is 0 there and 2 at level 3.
        EXPECT_EQ(main->parameters().at("TAG1"), engine::text::formatGeneral(a.기본값 + a.성장값 * float(c.level - 1)));
        for (int i = 1; i <= 3; ++i) {
            GameObject* row = effectRow(i);
            // Row 0 is the main effect, so effect i sits in row i; a locked one is drawn at half
            // opacity with its "Lv." requirement in the text.
            const bool open = i <= c.active;
            EXPECT_EQ(on(row->find("ActiveImage")->child(0)), open) << i;
            EXPECT_FLOAT_EQ(color(row->findChild("ExpText")).a, open ? 1.0f : 0.5f) << i;
            const std::string t = text(row->findChild("ExpText"));
            EXPECT_EQ(t.find("Lv.") != std::string::npos, !open) << i << ": " << t;
        }
    }
    // Enough copies show the growth of a level-up, at the last level too.
    S().ArtifactData_Save_HaveNumber[33] = 10;
    m->ArtifactInfoButtonTouch();
    const std::string t = text(effectRow(0)->findChild("ExpText"));
    EXPECT_NE(t.find("<color=#00FF00> (+1%)</color>"), std::string::npos) << t;
    EXPECT_EQ(term(effectRow(2)->find("ExpOpenText")), "ArtifactLevelEffectOpen");
}

TEST_F(ArtifactPageTest, CardsShowNameGradeAndCopies) {
    open({33, 0, 0, 0}, {17});
    S().ArtifactData_Save_HaveNumber[17] = 3;
    S().ArtifactData_Save_Level[17] = 2;
    S().ArtifactNewOpenViewNum = {17};
    // The fields above were written after the page was drawn, so the page is rebuilt before the
    // card is read.
    m->ArtifactInfoSetting();
    GameObject* card = ownedCard(17);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(term(card->findChild("NameText")), "ArtifactName17");
    EXPECT_EQ(term(card->find("TierBack/TierText")), S().LocalizationKey_Tier[3]);
    EXPECT_EQ(color(card->findChild("CellBackImage")), S().HeroTierColor[3]);
    // Three copies are held against the 2 that level 2 asks for, which is also why the arrow
    // shows.
    EXPECT_EQ(text(card->find("HaveNumberBack/HaveNumberText")), "3/2");
    EXPECT_TRUE(on(card->findChild("UpgradeArrowImage")));
    EXPECT_TRUE(on(card->findChild("NewBack")));
    EXPECT_EQ(card->find("ArtifactImage/Picture")->getComponent<engine::Image>()->spritePath(),
              "1Character/ArtifactImage_2d/ArtifactImage17");
    GameObject* notOwned = m->AllArtifactContent->child(0);
    EXPECT_TRUE(on(notOwned->findChild("HaveNot")));
    EXPECT_FALSE(on(notOwned->findChild("HaveNumberBack")));
    // Layout: one owned row, the artifacts not owned in rows of four.
    const int missing = int(m->AllArtifactContent->childCount());
    // Adding 3 before the integer division rounds up: 4 cards give 1 row and 5 give 2.
    const int rows = (missing + 3) / 4;
    // Artifact 33 is equipped, so 17 alone fills the owned row. Three rows of unowned cards, for
    // example, would give 720 + 240 + 200 + 750 + 30 = 1940.
    EXPECT_FLOAT_EQ(engine::rectTransformOf(*m->ArtifactAllContent)->sizeDelta.y,
                    240.0f * float(rows) + 240 + 200 + 750 + 30);
    EXPECT_FLOAT_EQ(m->AllArtifactContentRoot->localPosition().y,
                    m->HaveArtifactContentRoot->localPosition().y - (240 + 200));
}

TEST_F(ArtifactPageTest, TheBackKeyLeavesReplaceModeAndClosesTheInfoPanel) {
    open({33, 5, 7, 2}, {1, 2, 5, 7});
    const float rootY = m->ArtifactSelectContentRoot->localPosition().y;
    m->ArtifactSelectButton(ownedCard(1), 2);
    m->ArtifactInfoButtonTouch();
    // The info panel closes first and the selection underneath survives, so the use press below
    // still applies to artifact 1.
    m->BackButtonTouch();
    EXPECT_FALSE(shown("ArtifactInfoViewRoot/Panel"));
    EXPECT_EQ(S().BackButtonState, eMain_ArtifactPage_ArtifactSelect);
    m->ArtifactUseButtonTouch();
    m->BackButtonTouch();
    EXPECT_FALSE(m->ArtifactSelectUseCheck);
    EXPECT_FLOAT_EQ(m->ArtifactSelectContentRoot->localPosition().y, rootY);
    EXPECT_EQ(preset(), (std::vector<int>{33, 5, 7, 2})) << "left without a swap";
    EXPECT_EQ(S().BackButtonState, eMain_ArtifactPage);
}

}  // namespace
