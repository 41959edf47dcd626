// Tower floors: the boss of each floor, the wave plans and health, the entrance cycle of the
// spawner, the set-up of the pick panel and the distinct draw the picks use.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/combat/monsters/MonsterPattern1.h"
#include "battle/field/BattleFixture.h"
#include "support/RunGame.h"

using engine::GameObject;

namespace {

// Enters a battle on a chosen tower floor and checks what the scene plans, spawns and shows there.
// The floor is set first and `more` runs after it, so a test can add to or override the save data
// while the battle is being set up. Wave tests then start a wave, let frames pass and read the
// monsters added to the scene's list, while the boss and health rules are static functions that
// need no battle. Tests that run waves first push the countdown far away, so that no wave starts
// by itself.
GameScene* Floor(BattleFixture& f, int floor, const std::function<void(Singleton&)>& more = {}) {
    return f.enter([&](Singleton& s) {
        s.SpecialStageCheck = true;
        s.M_TowerStageCount = floor;
        if (more) more(s);
    });
}

// Spawns of the running wave: (spawn number, entrance) in order, after `seconds` of game time.
std::vector<std::pair<int, int>> Spawns(BattleFixture& f, GameScene* g, float seconds) {
    // Monsters of earlier waves may still be in the list, so what was there before the wait is
    // left out. This relies on nothing leaving the list meanwhile, which would shift the indices.
    const size_t before = g->MonsterList.size();
    f.w.frames(static_cast<int>(seconds * 60));
    std::vector<std::pair<int, int>> out;
    for (size_t i = before; i < g->MonsterList.size(); ++i) {
        GameObject* root = g->MonsterList[i].get();
        auto* info = root->getComponent<MonsterInfo>();
        auto* p = root->child(0)->getComponent<MonsterPattern1>();
        // Kind and level fold back into one spawn number: 140 at level 1 is 140, at level 3 it is
        // 142.
        out.emplace_back(info->MonsterNumber + info->Level - 1, p->MoveLineHoleNumber);
    }
    return out;
}

}  // namespace

TEST(TowerFloor, BossOfEachFloor) {
    // Rounds start again at 6000 and grow by one floor: 1, then 2-3, 4-6, 7-10. The eleventh
    // round, floors 56 to 66, is the first with all eleven bosses, and from there the length stays
    // 11, so new rounds start at 67, 78 and 89. The order jumps from 6070 to 6100, which floors 63
    // and 64 pin down.
    const std::vector<std::pair<int, int>> cases = {
        {1, 6000},  {2, 6000},  {3, 6010},  {4, 6000},  {5, 6010},  {6, 6020},  {7, 6000},  {8, 6010},
        {9, 6020},  {10, 6030}, {11, 6000}, {55, 6110}, {56, 6000}, {63, 6070}, {64, 6100}, {65, 6110},
        {66, 6120}, {67, 6000}, {74, 6070}, {75, 6100}, {76, 6110}, {77, 6120}, {78, 6000}, {89, 6000},
    };
    for (const auto& [floor, boss] : cases) EXPECT_EQ(GameScene::TowerBossOfFloor(floor), boss) << "floor " << floor;
}

TEST(TowerFloor, WavePlansAndHealth) {
    using Row = std::vector<float>;  // delay, spawn number, count
    // Row w - 1 is the plan of wave w. In wave 4 the single 290 comes fifteenth, after fourteen
    // 140s, and the wave has 14 + 1 + 4 = 19 monsters.
    const std::vector<std::vector<Row>> plans = {
        {{1, 140, 6}},
        {{1, 140, 9}},
        {{1, 140, 13}},
        {{0.9f, 140, 14}, {0.9f, 290, 1}, {0.9f, 140, 4}},
        {{0.8f, 140, 23}},
        {{0.7f, 140, 30}},
        {{0.6f, 140, 35}},
        {{0.5f, 140, 35}, {0.5f, 280, 1}, {0.5f, 140, 5}},
        {{0.4f, 140, 50}},
        {{1, 6000, 1}},
    };
    BattleFixture f;
    GameScene* g = Floor(f, 1);
    for (int w = 1; w <= 10; ++w) {
        g->WaveNumber = w;
        // Without the clear, entries left from the battle's start or the previous wave could stand
        // in the plan being compared.
        g->StagePlan.clear();
        g->M_StageMonsterSetting();
        std::vector<Row> plan;
        for (const auto& e : g->StagePlan) plan.push_back({e.DelayTime, static_cast<float>(e.SelectNum), static_cast<float>(e.Count)});
        EXPECT_EQ(plan, plans[static_cast<size_t>(w - 1)]) << "wave " << w;
        EXPECT_EQ(g->WaveNumberAll, 10);
    }
    // Holds for wave 10, where the loop has left the scene: nine steps of growth by 1.5, then 25
    // times that for the boss. Floor 1 adds no floor growth.
    EXPECT_NEAR(g->RankingBossHP, 250 * std::pow(1.5, 9) * 25, 1);  // about 240271
    EXPECT_FLOAT_EQ(GameScene::TowerWaveHealth(1, 1), 250);
    // Wave 3 is two steps above wave 1, so 250 becomes 330.625.
    EXPECT_FLOAT_EQ(GameScene::TowerWaveHealth(1, 3), 250 * 1.15f * 1.15f);
    EXPECT_NEAR(GameScene::TowerWaveHealth(7, 5), 250 * std::pow(1.08, 6) * 3.0359583, 0.01);
    // Floor and wave growth multiply, and a wave's own rate is used for all its steps instead of
    // chaining the rates of earlier waves. Floor 3, wave 6 gives 250 * 1.21 * 5.37824, about
    // 1626.9.
    EXPECT_NEAR(GameScene::TowerWaveHealth(3, 6), 250 * std::pow(1.1, 2) * std::pow(1.4, 5), 0.01);
    // Floor 20, wave 4, to the last bit of single precision: powers of floats, not of doubles.
    EXPECT_EQ(GameScene::TowerWaveHealth(20, 4), 250.0f * std::pow(1.05f, 19.0f) * 1.953125f);
    // 1.953125 is 1.25 cubed, the growth over the three steps to wave 4.
    EXPECT_NEAR(GameScene::TowerWaveHealth(20, 4), 250 * std::pow(1.05, 19) * 1.953125, 0.01);
}

TEST(TowerFloor, WavesComeThroughTheEntrancesInTurnFromTheThirdOn) {
    BattleFixture f;
    GameScene* g = Floor(f, 1);
    // Keeps the countdown from starting a wave on its own while the spawns are being collected.
    g->WaveStartTime = 1e6f;
    g->WaveStartButtonTouch();
    EXPECT_EQ(g->MonsterAllNum, 6);
    // Six monsters one second apart need about six seconds; the extra 0.2 lets the last one
    // appear.
    const auto first = Spawns(f, g, 6.2f);
    // There are seven entrances, 0 to 6, and the n-th spawn counted from 0 uses (3 + n) % 7, so
    // the fifth wraps to 0.
    EXPECT_EQ(first, (std::vector<std::pair<int, int>>{{140, 3}, {140, 4}, {140, 5}, {140, 6}, {140, 0}, {140, 1}}));
    for (const auto& root : g->MonsterList) EXPECT_FLOAT_EQ(root.get()->getComponent<MonsterInfo>()->MaxHp, 250);
    // The next wave starts its cycle at entrance 3 again.
    g->WaveStartButtonTouch();
    const auto second = Spawns(f, g, 9.2f);
    std::vector<int> entrances;
    for (const auto& s : second) entrances.push_back(s.second);
    // Had the cycle run on from the first wave, this one would begin at 2. Nine spawns also pass
    // the full circle, so the eighth is back at 3.
    EXPECT_EQ(entrances, (std::vector<int>{3, 4, 5, 6, 0, 1, 2, 3, 4}));
}

TEST(TowerFloor, TheEpicMonsterOfWaveFourHasFiveTimesTheWaveHealth) {
    BattleFixture f;
    GameScene* g = Floor(f, 20);
    g->WaveStartTime = 1e6f;
    // Starting a wave raises the number first, so 3 here makes the next one wave 4.
    g->WaveNumber = 3;
    g->WaveStartButtonTouch();
    ASSERT_EQ(g->WaveNumber, 4);
    const float hp = GameScene::TowerWaveHealth(20, 4);
    EXPECT_FLOAT_EQ(g->RankingMonsterHPWave, hp);
    // The 290 is the fifteenth spawn at 0.9 seconds each, so about 810 frames are needed to reach
    // it; five more give it room.
    f.w.frames(static_cast<int>(15 * 0.9f * 60) + 5);
    bool epic = false;
    for (auto& w : g->MonsterList) {
        auto* info = w.get()->getComponent<MonsterInfo>();
        const bool isEpic = info->MonsterNumber == 290;
        epic |= isEpic;
        EXPECT_FLOAT_EQ(info->MaxHp, isEpic ? 5 * hp : hp);
    }
    // Without this, the health checks above would also pass if the 290 had never appeared.
    EXPECT_TRUE(epic);
}

TEST(TowerFloor, SetUpShowsThePickPanelAndLoadsThePresetPictures) {
    BattleFixture f;
    GameScene* g = Floor(f, 3, [](Singleton& s) {
        s.M_ArtifactEquipNum = 1;
        // Slots 1 to 16 get ids 11 to 26; the next line replaces the last, leaving 11 to 25 as the
        // ids with pictures.
        for (int k = 1; k <= 16; ++k) s.M_ArtifactSelectNumber[1][static_cast<size_t>(k)] = k + 10;
        s.M_ArtifactSelectNumber[1][16] = 999;  // not in the table: skipped
    });
    ASSERT_NE(g->MStageRoot, nullptr);
    EXPECT_TRUE(g->MStageRoot->child(0)->activeSelf());
    EXPECT_FALSE(g->MStageRoot->child(0)->findChild("testButton")->activeSelf());  // a developer's button
    ASSERT_NE(g->Artifact_HeroMove, nullptr);
    EXPECT_FALSE(g->Artifact_HeroMove->activeSelf());
    for (size_t i = 0; i < g->AddArtifactWaveSetting.size(); ++i)
        EXPECT_EQ(g->AddArtifactWaveSetting[i], i >= 1 && i <= 8) << i;
    // Seven entrances in each of the ten waves, matching the entrance numbers 0 to 6 the spawner
    // cycles through.
    for (int w = 0; w < 10; ++w) EXPECT_EQ(g->M_HoleCount[static_cast<size_t>(w)], 7);
    // The slot holding 999 still counts here, although it gets no picture.
    EXPECT_EQ(g->M_AllArtifactCount, 16);
    int largest = 0;
    for (const ArtifactInfoData& a : f.S().ArtifactDataList) largest = std::max(largest, a.ID);
    // Pictures are indexed by artifact id, so the list needs one place more than the largest id.
    // Ids outside the set stay null, which the loop below checks. It stops here on a wrong size,
    // as the loop would read past the end.
    ASSERT_EQ(g->ArtifactImageSprite.size(), static_cast<size_t>(largest + 1));
    for (int id = 0; id <= largest; ++id)
        EXPECT_EQ(g->ArtifactImageSprite[static_cast<size_t>(id)] != nullptr, id >= 11 && id <= 25) << id;
    EXPECT_TRUE(engine::Resources::hasTemplate(g->SelectedArtifactViewTemplate));
    EXPECT_FLOAT_EQ(g->LevelEffectColor_Black.a, 0.5f);

    // The panel's named parts are where the pick looks for them.
    GameObject* panel = g->MStageRoot->child(0);
    for (const char* path :
         {"TouchX", "CanvasGroup/ArtifactSelectBack/Grid", "CanvasGroup/ArtifactViewBack/SelectedArtifactBack",
          "CanvasGroup/ArtifactViewBack/SelectedArtifactViewBack/Scroll View",
          "CanvasGroup/ArtifactViewBack/SelectedArtifactViewButton",
          "CanvasGroup/ArtifactViewBack/SelectedArtifactViewButton2"})
        EXPECT_NE(panel->find(path), nullptr) << path;
    // Child 2 is the last of the three cells, so finding it also shows that the grid was filled.
    GameObject* cell = panel->find("CanvasGroup/ArtifactSelectBack/Grid")->child(2);
    for (const char* path : {"SelectButton", "Effect/ViewEffect", "Effect/SelectEffect", "ArtifactCell/NameText",
                             "ArtifactCell/TierBack/TierText", "ArtifactCell/CellBackImage", "ArtifactCell/ArtifactImage",
                             "ArtifactStatRoot"})
        EXPECT_NE(cell->find(path), nullptr) << path;
    EXPECT_EQ(cell->find("ArtifactStatRoot")->child(0)->findChild("ArtifactExpGrid")->childCount(), 4u);
}

// The flag goes in through `more`, so it is already set when the panel is built.
TEST(TowerFloor, TestModeShowsTheDevelopersPickButton) {
    BattleFixture f;
    GameScene* g = Floor(f, 1, [](Singleton& s) { s.TestModeCheck = true; });
    EXPECT_TRUE(g->MStageRoot->child(0)->findChild("testButton")->activeSelf());
}

TEST(TowerFloor, OtherBattlesKeepThePickPanelHidden) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    // The panel is looked up in the world because the scene's own pointer to it stays null outside
    // the tower, as the next line checks.
    EXPECT_FALSE(f.w->find("MStageRoot")->child(0)->activeSelf());
    EXPECT_EQ(g->MStageRoot, nullptr);
}

TEST(TowerFloor, TheDistinctDrawIsCutToItsRange) {
    BattleFixture f;
    GameScene* g = Floor(f, 1);
    // Asks for three different numbers where the range holds two: the draw must give both and
    // stop, not repeat one or search on for a third. Both ends of the range are included.
    std::vector<int> two = g->GetRandomInt(3, 1, 2);
    std::sort(two.begin(), two.end());
    EXPECT_EQ(two, (std::vector<int>{1, 2}));
    std::vector<int> three = g->GetRandomInt(3, 1, 11);
    ASSERT_EQ(three.size(), 3u);
    std::sort(three.begin(), three.end());
    // Once sorted, equal numbers would stand side by side, so looking at neighbours is enough to
    // find a repeat.
    EXPECT_TRUE(std::adjacent_find(three.begin(), three.end()) == three.end());
    EXPECT_GE(three.front(), 1);
    EXPECT_LE(three.back(), 11);
}

TEST(TowerFloor, DriverScriptOfAFloorAndAWorldBoss) {
    // The script's lines run in order, each on the state the previous ones left, and the second
    // battle command replaces the tower with the world boss. A result of 0 means that every
    // expectation held.
    EXPECT_EQ(testing_support::runGameScript("battle tower 1\n"
                                             "expect StageText text == 1F\n"
                                             "expect MStageRoot/#0 active == true\n"
                                             "expect Artifact_HeroMove active == false\n"
                                             "tap WaveStartButton\n"
                                             "expect WaveNumberText text == \"WAVE 1/10\"\n"
                                             "expect RemainMonsterNumText text == 6\n"
                                             "battle worldboss 0 4\n"
                                             "tap WaveStartButton\n"
                                             "seconds 26\n"
                                             "expect MonsterSkillEffect_Unstoppable active == true\n"
                                             "expect RemainMonsterNumText text == 4\n"),
              0);
}
