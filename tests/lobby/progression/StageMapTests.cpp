// The stage map as the player sees it: the scene's objects, the look of cleared and reachable
// stages, a stage's info and rewards, title paging and the start of a normal stage.

#include "engine/ui/Slider.h"
#include "lobby/LobbyFixture.h"
#include "lobby/progression/StageLines.h"
#include "lobby/shell/MainScene.h"

namespace {

// Titles and stages count from 1 while the children in a path count from 0, so the helpers take
// one off the title. They read the scene's objects and not the saved progress, so they report what
// the player would see.
struct StageMapTest : lobby_test::LobbyBase {
    // beforeStart is the place to change the Singleton's progress, so that the map is first drawn
    // with it.
    MainScene& lobby(const std::function<void()>& beforeStart = {}) { return enterLobby("map-player", beforeStart); }
    engine::GameObject* button(int t, int n) {
        return w->findPath("StageScrollView/#0/#" + std::to_string(t - 1) + "/StageCell/Stage_" + std::to_string(n) + "/#1");
    }
    // "clear", "focus" or "default": what a stage button shows.
    std::string look(int t, int n) {
        engine::GameObject* b = button(t, n);
        if (!b) return "missing";
        // A button whose parts contradict each other falls through to "mixed", so a half-updated
        // look fails the comparison instead of passing as one of the three.
        if (b->findChild("Icon_Clear")->activeSelf() && b->findChild("Stage_Active")->activeSelf()) return "clear";
        if (b->findChild("Focus")->activeSelf() && !b->findChild("Stage_Default")->activeSelf()) return "focus";
        if (b->findChild("Stage_Default")->activeSelf() && !b->findChild("Focus")->activeSelf()) return "default";
        return "mixed";
    }
    // Lines stay active in both states; what tells them apart is the alpha of the first child's
    // image.
    bool lit(engine::GameObject* line) {
        return line->child(0)->getComponent<engine::Image>()->color().a > 0.5f;
    }
    engine::GameObject* line(int t, const std::string& name) {
        return w->findPath("StageScrollView/#0/#" + std::to_string(t - 1) + "/StageCell/StageLine/" + name);
    }
    // Returns one "icon text" entry per visible slot. The names of all active icons are joined, so
    // a slot with two icons lit by mistake gives a name that matches no expected entry.
    std::vector<std::string> row(const std::string& name) {
        std::vector<std::string> out;
        engine::GameObject* r = w->findPath("NormalStageBack/#0/" + name);
        for (size_t i = 0; i < r->childCount(); ++i) {
            engine::GameObject* slot = r->child(i);
            if (!slot->activeSelf()) continue;
            std::string icon;
            engine::GameObject* icons = slot->findChild("ItemIcon");
            for (size_t k = 0; k < icons->childCount(); ++k)
                if (icons->child(k)->activeSelf()) icon += icons->child(k)->name();
            out.push_back(icon + " " + slot->findChild("RewardNumberText")->getComponent<engine::Text>()->text());
        }
        return out;
    }
};

// A name needs the prefix, exactly two numbers from 1 to 30 and the closing underscore. The ends
// are kept in the order written, so Line_30_1_ gives 30 and 1. For a refused name only the flag is
// compared, as its numbers mean nothing.
TEST(StageLineNames, ParseOnlyLinesBetweenStagesOneToThirty) {
    struct Case {
        const char* name;
        bool valid;
        int a, b;
    };
    const Case cases[] = {{"Line_3_4_", true, 3, 4}, {"Line_30_1_", true, 30, 1}, {"Line_3_4", false, 0, 0},
                          {"Line_0_4_", false, 0, 0}, {"Line_3_31_", false, 0, 0}, {"Line__4_", false, 0, 0},
                          {"Line_3x_4_", false, 0, 0}, {"Lane_3_4_", false, 0, 0}, {"Line_3_4_5_", false, 0, 0}};
    for (const Case& c : cases) {
        StageLineEnds e = ParseStageLineName(c.name);
        EXPECT_EQ(e.valid, c.valid) << c.name;
        if (c.valid) EXPECT_EQ(std::make_pair(e.a, e.b), std::make_pair(c.a, c.b)) << c.name;
    }
}

// These objects are found by name or by child position, so renaming or reordering them in the
// scene breaks the lobby without a compile error. This test makes such a change visible.
TEST_F(StageMapTest, TheSceneHoldsEveryObjectTheLobbyLooksFor) {
    lobby();
    for (const char* name :
         {"MenuViewRoot", "StageSelectBack", "HeroSelectBack", "ArtifactSelectBack", "ShopBack", "BottomUI", "BottomBack",
          "Canvas_Loading", "HeroRoot", "RewardRoot", "ItemAllViewRoot", "NoticeRoot", "BackButton_Test", "VersionText",
          "BattlePassRoot", "PassPointInfoRoot", "BossStageBackRoot", "StageBackRoot", "StageBackRoot1", "GoldText",
          "GemText", "GoldPlusButton", "GemPlusButton", "TokenText", "TokenFillImage", "TokenOpenButton",
          "NormalStageButton", "StageScrollView", "NextUpdateRoot", "StageInfo", "NormalStageBack", "FightStageBack",
          "StagePrevNextRoot", "Button_BackButton0", "TitleText", "SettingButtonRoot", "DamageCheckMapButton"})
        EXPECT_NE(w->find(name), nullptr) << name;
    EXPECT_NE(w->findPath("RewardRoot/Panel2/#0/RewardGrid"), nullptr);
    EXPECT_NE(w->findPath("RewardRoot/Panel2/#0/CloseButton"), nullptr);
    engine::GameObject* pages = w->findPath("StageScrollView/#0");
    ASSERT_EQ(pages->childCount(), 9u);
    for (size_t t = 0; t < 9; ++t) {
        engine::GameObject* page = pages->child(t);
        engine::GameObject* cell = page->findChild("StageCell");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->child(0)->name(), "StageLine");
        // StageLine has to stay child 0 of the cell, because that makes the child index of a stage
        // equal to its number.
        for (int n = 1; n <= 30; ++n) EXPECT_EQ(cell->child(size_t(n))->name(), "Stage_" + std::to_string(n));
        engine::GameObject* lines = cell->child(0);
        // A line takes its two stages from its name, so a misspelt one in the scene fails here.
        for (size_t i = 0; i < lines->childCount(); ++i) EXPECT_TRUE(ParseStageLineName(lines->child(i)->name()).valid);
        EXPECT_EQ(page->find("BattleCell/StageLineBattle")->childCount(), 3u);
        EXPECT_NE(page->findChild("StageArrow"), nullptr);
    }
}

// A cleared stage opens the stages on both sides of it. With only stage 3 cleared, stages 2 and 4
// get the focus and 5 stays default; stage 1 is open as well, as it is for a new player.
TEST_F(StageMapTest, TheMapShowsClearedReachableAndProgressStages) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cleared;
        std::pair<int, int> progress;
        std::vector<std::string> looks;  // title 1, stages 1..5
    };
    const Case cases[] = {
        {"new player", {}, {1, 1}, {"focus", "default", "default", "default", "default"}},
        {"1-3 cleared", {{1, 1}, {1, 2}, {1, 3}}, {1, 4}, {"clear", "clear", "clear", "focus", "default"}},
        {"only 3 cleared", {{1, 3}}, {1, 1}, {"focus", "focus", "clear", "focus", "default"}},
    };
    for (const Case& c : cases) {
        // The scenes are registered again after the restart, before the lobby is entered, because
        // each case works with a new world.
        restart();
        RegisterLobbyScenes(*w);
        lobby([&] {
            for (auto [t, s] : c.cleared) S().N_StageClearCheck[size_t(t)][size_t(s)] = true;
            S().ProgressTitle = c.progress.first;
            S().ProgressStage = c.progress.second;
        });
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(look(1, n), c.looks[size_t(n - 1)]) << c.what << " stage " << n;
    }
    // The last case: Line_3_4_ starts at the cleared stage, Line_2_3_ does not.
    EXPECT_TRUE(lit(line(1, "Line_3_4_")));
    EXPECT_FALSE(lit(line(1, "Line_2_3_")));
    EXPECT_TRUE(w->find("Icon_Boss") != nullptr);
    // Stages 15 and 30 carry the boss icon; 14 is checked to show that its neighbour does not.
    for (int n : {14, 15, 30}) EXPECT_EQ(button(2, n)->find("Icon/Icon_Boss")->activeSelf(), n != 14) << n;
}

// Child 0 of the groups answers to stage 10, child 1 to stage 20 and child 2 to stage 30. Title 2
// is page #1, and the last check makes sure that its progress does not light title 1.
TEST_F(StageMapTest, CompetitionGroupsLightAsStagesTenTwentyAndThirtyAreCleared) {
    lobby([&] {
        S().N_StageClearCheck[2][10] = true;
        S().N_StageClearCheck[2][20] = true;
    });
    engine::GameObject* groups = w->findPath("StageScrollView/#0/#1/BattleCell/StageLineBattle");
    EXPECT_TRUE(lit(groups->child(0)));
    EXPECT_TRUE(lit(groups->child(1)));
    EXPECT_FALSE(lit(groups->child(2)));
    EXPECT_FALSE(lit(w->findPath("StageScrollView/#0/#0/BattleCell/StageLineBattle")->child(0)));
}

// The info opens for a stage that cannot be played yet; only the play button depends on
// reachability. Stage 2 needs its neighbour cleared, while stage 1 of title 1 needs nothing.
TEST_F(StageMapTest, AStageInfoShowsItsRowsAndThePlayButtonOnlyWhenReachable) {
    MainScene& main = lobby();
    auto& s = S();
    // Stage 1-2 with made-up rewards: an honor-coin rate that is never shown, a rate and a chance.
    s.StageRewardNum_First[eItem_HonorCoinTime][1][2] = 50;
    s.StageRewardName_First[eItem_HonorCoinTime][1][2] = "HonorCoinTime";
    // A rate is shown with thousands separators and "/ h", a search reward as a percentage, so
    // 1234 reads "+1,234 / h" and 3 reads "+3%".
    s.StageRewardNum_First[eItem_GoldTime][1][2] = 1234;
    s.StageRewardName_First[eItem_GoldTime][1][2] = "GoldTime";
    s.StageRewardNum_Search[eItem_Gem][1][2] = 3;
    s.StageRewardName_Search[eItem_Gem][1][2] = "Gem";
    main.NormalStageButtonTouch();
    main.StageCellButtonTouch(2);
    EXPECT_EQ(s.BackButtonState, eMain_NormalStage);
    EXPECT_TRUE(shown("NormalStageBack"));
    EXPECT_FALSE(shown("NormalStageBack/#0/PlayButton")) << "stage 1 is not cleared";
    EXPECT_EQ(w->findPath("NormalStageBack/#0/StageText")->getComponent<engine::Text>()->text(), "STAGE 1-2");
    const auto first = row("FirstRewardRoot");
    // The entries are searched for instead of compared as a whole list, since the stage's built-in
    // rewards may fill other slots of the same row.
    EXPECT_NE(std::find(first.begin(), first.end(), "GoldTime +1,234 / h"), first.end());
    for (const auto& r : first) EXPECT_EQ(r.find("HonorCoinTime"), std::string::npos);
    const auto search = row("SearchRewardRoot");
    EXPECT_NE(std::find(search.begin(), search.end(), "Gem +3%"), search.end());
    // This RewardRoot lies under NormalStageBack. The scene holds another object of that name for
    // the reward panel, which is why row() goes by the full path.
    EXPECT_EQ(row("RewardRoot").size(), 2u);
    main.StageCellButtonTouch(1);
    EXPECT_TRUE(shown("NormalStageBack/#0/PlayButton")) << "title 1 is open";
    main.NormalStageInfo_CloseButtonTouch();
    EXPECT_FALSE(shown("NormalStageBack"));
    EXPECT_EQ(s.BackButtonState, eMain_StagePage);
}

// A row has five slots, so a stage with a sixth reward would have nowhere to show it. All 270
// stages of the built-in tables are counted, which guards later changes to those tables.
TEST_F(StageMapTest, NoBuiltInStageNeedsMoreThanFiveSlotsInARow) {
    lobby();
    auto& s = S();
    for (int t = 1; t <= 9; ++t)
        for (int st = 1; st <= 30; ++st) {
            int first = 0, search = 0;
            // The first row takes both the rates and the one-time rewards, so an item with both
            // needs two slots. HonorCoinTime is left out because the info does not show it.
            for (int i = 0; i < s.ItemTypeNumber; ++i) {
                if (s.StageRewardNum_First[i][t][st] > 0 && s.StageRewardName_First[i][t][st] != "HonorCoinTime") ++first;
                if (s.StageRewardNum_First_Normal[i][t][st] > 0) ++first;
            }
            // Only these four kinds appear in the search row, and a chance below 1 takes no slot.
            for (int i : {eItem_WordBoss, eItem_Gold, eItem_Gem, eItem_Token})
                if (s.StageRewardNum_Search[i][t][st] >= 1) ++search;
            EXPECT_LE(first, 5) << t << "-" << st;
            EXPECT_LE(search, 5) << t << "-" << st;
        }
}

// Eight presses lead from title 1 to title 9, so twelve make sure that some arrive at the end and
// have to be ignored. The arrow that leads nowhere is hidden: #0 at the last title and #1 at the
// first.
TEST_F(StageMapTest, PagingStopsAtTheFirstAndLastTitles) {
    MainScene& main = lobby();
    main.NormalStageButtonTouch();
    main.PrevTitleButtonTouch();
    EXPECT_EQ(S().TitleStageSelect, 1);
    for (int i = 0; i < 12; ++i) main.NextTitleButtonTouch();
    EXPECT_EQ(S().TitleStageSelect, 9);
    EXPECT_FALSE(shown("StagePrevNextRoot/#0"));
    EXPECT_TRUE(shown("NextUpdateRoot"));
    EXPECT_TRUE(shown("StageScrollView/#0/#8"));
    EXPECT_FALSE(shown("StageScrollView/#0/#0"));
    EXPECT_EQ(w->find("TitleText")->getComponent<engine::LocalizedText>()->term(), "스테이지타이틀9");
    for (int i = 0; i < 12; ++i) main.PrevTitleButtonTouch();
    EXPECT_EQ(S().TitleStageSelect, 1);
    EXPECT_FALSE(shown("StagePrevNextRoot/#1"));
    EXPECT_FALSE(shown("NextUpdateRoot"));
}

// All other kinds are marked beforehand, as if left over from earlier starts. The start has to
// leave the normal one as the only mark, and it stores the scroll position before the scene goes
// away.
TEST_F(StageMapTest, ANormalStartClearsTheOtherKindsSavesTheScrollAndIgnoresASecondPress) {
    MainScene& main = lobby();
    main.NormalStageButtonTouch();
    w.frames(5);
    w->findPath("StageScrollView/Scrollbar Vertical")->getComponent<engine::Scrollbar>()->setValue(0.4f);
    S().FightStageCheck = S().RankingStageCheck = S().WorldBossStageCheck = S().DamageCheckStageCheck =
        S().SpecialStageCheck = true;
    main.NormalStagePlayButtonTouch();
    EXPECT_TRUE(S().BasicStageCheck);
    EXPECT_FALSE(S().FightStageCheck || S().RankingStageCheck || S().WorldBossStageCheck || S().DamageCheckStageCheck ||
                 S().SpecialStageCheck);
    EXPECT_NEAR(S().StageScrollViewValue, 0.4f, 1e-5);
    EXPECT_TRUE(main.PlayButtonCheck);
    // Cleared by hand, so that a second press that got past PlayButtonCheck would be seen setting
    // it again.
    S().BasicStageCheck = false;
    main.NormalStagePlayButtonTouch();
    EXPECT_FALSE(S().BasicStageCheck) << "the guard holds until the scene is left";
}

}  // namespace
