/*
 * Checks the board a battle builds: the tile grid, the marks, castle and gates of several maps,
 * and the list of objects the pool is asked to prepare. Each test enters one or more stage kinds
 * and compares the scene's arrays with the objects placed in the world. Tile numbers tie the two
 * together: number k is an index into the scene's point and record arrays and also the child index
 * under CharacterBackGround. The pool test sets team and artifacts on the manager before entering,
 * because the entries are derived from them.
 */
#include <gtest/gtest.h>

#include "battle/field/BattleFixture.h"
#include "battle/combat/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"

using engine::GameObject;
using engine::Vector3;

namespace {
// Compares within a tolerance, since the points come from float sums of tile steps.
void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
// The highlight is the second child of a tile's first mark, and it counts as off when its alpha is
// 0.
float highlightAlpha(GameObject* tile) {
    return tile->child(0)->child(1)->getComponent<engine::SpriteRenderer>()->color().a;
}
}  // namespace

TEST(BattleField, TheGridHas63TilesOnTheirPointsWithEmptyRecords) {
    BattleFixture f;
    GameScene* g = f.enterNormal();
    GameObject* root = f.find("CharacterBackGround");
    ASSERT_EQ(root->childCount(), 63u);
    Vector3 o = root->position();
    // The grid has 7 columns and 9 rows with a step of 0.624. Tile 24 is row 3, column 3: the
    // middle column, so x is the root's, and z is 2.496 - 3 * 0.624 = 0.624. Tile 61 is row 8,
    // column 5, which gives x = -1.872 + 5 * 0.624 = 1.248 and z = 2.496 - 8 * 0.624 = -2.496.
    expectNear(g->GroundPoint[24], {o.x, 0.05f, o.z + 0.624f});
    expectNear(g->GroundPoint[0], {o.x - 1.872f, 0.05f, o.z + 2.496f});
    expectNear(g->GroundPoint[61], {o.x + 1.248f, 0.05f, o.z - 2.496f});
    // Index 63 is one past the last tile; the entry exists but must stay zero.
    expectNear(g->GroundPoint[63], {});
    for (int k = 0; k < 63; ++k) {
        ASSERT_NE(g->GroundObject[k], nullptr);
        EXPECT_EQ(g->GroundObject[k]->HeroNumber, 0);
        EXPECT_FALSE(g->GroundObject[k]->HeroCheck);
        expectNear(root->child(k)->position(), g->GroundPoint[k]);
    }

    // Drag highlight: a hero tile lights up; another tile lights the held hero's tile instead.
    int heroTile = g->HeroGround_SameNum[0];
    g->GroundColorChange(heroTile, false);
    EXPECT_FLOAT_EQ(highlightAlpha(root->child(heroTile)), 0.6f);
    // Tile 57 stands for the place the held hero came from, the one to light when the pointer is
    // over a tile that takes no hero.
    g->SelectGroundNumber = 57;
    g->GroundColorChange(13, false);  // map 1's castle tile
    EXPECT_FLOAT_EQ(highlightAlpha(root->child(heroTile)), 0);
    EXPECT_FLOAT_EQ(highlightAlpha(root->child(57)), 0.6f);
    // Passing true clears the highlight on the whole board, not only on the tile given.
    g->GroundColorChange(0, true);
    for (int k = 0; k < 63; ++k) EXPECT_FLOAT_EQ(highlightAlpha(root->child(k)), 0) << k;
}

TEST(BattleField, MapsMarkTheirTilesPlaceTheCastleAndOpenTheirGates) {
    BattleFixture f;
    // Damage test: a path of two tiles, 23 then 24, castle on 25.
    GameScene* g = f.enter([](Singleton& s) { s.DamageCheckStageCheck = true; });
    GameObject* root = f.find("CharacterBackGround");
    EXPECT_EQ(g->MoveLineCount, 2);
    expectNear(g->MonsterMoveLinePoint[0], g->GroundPoint[23]);
    expectNear(f.find("Castle")->position(), {g->GroundPoint[25].x, 0, g->GroundPoint[25].z});
    // A tile's child 1 is its path mark and child 0 its hero mark, so a path tile shows the first
    // and hides the second.
    EXPECT_TRUE(root->child(23)->child(1)->activeSelf());
    EXPECT_TRUE(root->child(24)->child(1)->activeSelf());
    EXPECT_FALSE(root->child(23)->child(0)->activeSelf());
    // The arrow of tile 23 points toward 24 (column + 1), the last tile has none moved.
    EXPECT_GT(root->child(23)->child(1)->child(0)->localPosition().x, 0);
    EXPECT_FALSE(root->child(23)->child(1)->child(2)->activeSelf());
    GameObject* gates = f.find("EffectPool");
    ASSERT_EQ(gates->childCount(), 1u);
    expectNear(gates->child(0)->position(), g->MonsterMoveLinePoint[0]);
    EXPECT_TRUE(gates->child(0)->activeSelf());
    // A map with a single entrance reports 0 here, not 1, although it has one gate.
    EXPECT_EQ(g->MultiHoleCount, 0);

    // Tower: seven entrances, each with its gate.
    g = f.enter([](Singleton& s) { s.SpecialStageCheck = true; });
    EXPECT_EQ(g->MultiHoleCount, 7);
    EXPECT_EQ(g->MoveLineCount, 9);
    EXPECT_EQ(f.find("EffectPool")->childCount(), 7u);
    // Each entrance has its own path length, shortest for the middle one. MoveLineCount above
    // equals the longest, 9.
    const int counts[] = {9, 8, 7, 6, 7, 8, 9};
    for (int h = 0; h < 7; ++h) EXPECT_EQ(g->MoveLineCountNew[h], counts[h]);

    // Competition: the default map; bench tiles get blocks and hide their mark sprites.
    g = f.enter([](Singleton& s) { s.FightStageCheck = true; });
    expectNear(f.find("Castle")->position(), {g->GroundPoint[17].x, 0, g->GroundPoint[17].z});
    EXPECT_EQ(g->MoveLineCount, 24);
    EXPECT_EQ(f.find("HeroGround")->childCount(), 5u);
    GameObject* bench = f.find("CharacterBackGround")->child(58);
    // The mark object must stay active while its sprite is off, because the highlight is its child
    // and would vanish with it.
    EXPECT_TRUE(bench->child(0)->activeSelf());
    EXPECT_FALSE(bench->child(0)->getComponent<engine::SpriteRenderer>()->enabled());
    // The hero tiles are counted together, 12 on the field and 5 on the bench, and tile 61 closes
    // the list.
    EXPECT_EQ(g->GoundHeroSpaceNum, 12 + 5);
    EXPECT_EQ(g->HeroGround_SameNum[g->HeroGround_SameCount - 1], 61);
}

TEST(BattlePools, EntriesFollowTheTeamTheArtifactsAndTheStage) {
    BattleFixture f;
    GameScene* g = f.enter([](Singleton& s) {
        s.BasicStageCheck = true;
        s.TitleStageSelect = 9;
        s.HeroEquipNum = 0;
        // Slot 0 is not one of the eight team places, yet its 0 still yields CharacterRoot0 below,
        // though no skill effect.
        s.HeroSelectNumber[0] = {0, 2, 3, 5, 18, 20, 26, 31, 36};
        s.ArtifactEquipNum = 0;
        s.ArtifactSelectNumber[0] = {0, 1, 2, 3, 4};
    });
    std::vector<std::string> keys;
    for (auto& [key, path] : g->PoolEntries()) keys.push_back(key);
    // The order is part of the check: one root per slot, followed at once by its weapon for heroes
    // 3, 18, 20 and 36, then the shared effects, then the skill effects hero by hero.
    const std::vector<std::string> heroes = {
        "CharacterRoot0",  "CharacterRoot2",  "CharacterRoot3",    "Character3_Weapon", "CharacterRoot5",
        "CharacterRoot18", "Character18_Weapon", "CharacterRoot20", "Character20_Weapon", "CharacterRoot26",
        "CharacterRoot31", "CharacterRoot36", "Character36_Weapon", "MergeViewEffect",  "HeroMakeEffect",
        "HeroMergeEffect1", "HeroMergeEffect2", "HeroMergeEffect3", "HeroMoveEffect",   "SkillEffect_2",
        "SkillEffect_3",   "SkillEffect_5",   "SkillEffect_5_1",   "SkillEffect_5_2",   "SkillEffect_18",
        "SkillEffect_18_1", "SkillEffect_18_2", "SkillEffect_18_3", "SkillEffect_20",   "SkillEffect_26",
        "SkillEffect_26_1", "SkillEffect_26_2", "SkillEffect_31",  "SkillEffect_36"};
    // Stops the test before the next line could build a range past the end of keys.
    ASSERT_GE(keys.size(), heroes.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + heroes.size()), heroes);
    // Counts the keys that start with the prefix. It holds keys by reference, so after the refill
    // below it counts the tower's entries.
    auto count = [&](const std::string& prefix) {
        return std::count_if(keys.begin(), keys.end(), [&](const std::string& k) { return k.rfind(prefix, 0) == 0; });
    };
    EXPECT_EQ(count("MonsterRoot"), 32);      // chapter 9: the common monsters only
    EXPECT_EQ(count("ArtifactEffect"), 0);    // no artifact with an effect object
    EXPECT_EQ(keys.back(), "TowerGetHitEffect");
    ObjectPool* pool = ObjectPool::Instance(*f.w);
    EXPECT_NE(pool->GetPoolItem("DamageTextRoot"), nullptr);

    g = f.enter([](Singleton& s) { s.SpecialStageCheck = true; });
    keys.clear();
    for (auto& [key, path] : g->PoolEntries()) keys.push_back(key);
    // The equipped artifacts are not changed here, so the eight effects come from the stage kind;
    // the tower also asks for three more monsters than chapter 9.
    EXPECT_EQ(count("ArtifactEffect"), 8);
    EXPECT_EQ(count("MonsterRoot"), 35);
}
