/*
 * Plays out hero merges in a running battle: heroes are bought onto the bench, dragged from tile
 * to tile, and the hero list, tile records, badges, effects and sounds are read back. In each
 * merge the dragged hero leaves, and the one it is dropped on stays and rises a grade. Purchases
 * fill the bench from tile 57 up, which is where the tile numbers in the drags come from. The last
 * test does the same through a text script instead of the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/heroes/HeroBattleFixture.h"
#include "engine/audio/Mixer.h"
#include "engine/ui/Graphic.h"
#include "support/RunGame.h"

namespace {

// nth counts from 0 and goes down only on flagged tiles, because && skips the decrement on the
// others. The range 0 to 48 leaves the bench out; -1 means there are too few flagged tiles.
int FieldTile(GameScene* g, int nth) {
    for (int t = 0; t <= 48; ++t)
        if (g->GoundHeroSpaceCheck[t] && nth-- == 0) return t;
    return -1;
}

// Active pooled effects of one name.
int ActiveEffects(HeroBattle& b, const std::string& name) {
    // The count stays 0 when there is no pool, since the loop condition tests the pointer before
    // using it.
    int n = 0;
    engine::GameObject* pool = b.w->find("EffectPool");
    for (size_t i = 0; pool && i < pool->childCount(); ++i)
        if (pool->child(i)->name() == name && pool->child(i)->activeSelf()) ++n;
    return n;
}

bool Hinted(HeroInfo* h) { return h->gameObject()->findChild("MergeViewEffectRoot")->child(0)->activeSelf(); }

// HeroList and HeroGradeList run in parallel: entry k of one is the badge of entry k of the other.
// A hero no longer listed gives a text that no expected badge matches.
std::string BadgeText(GameScene* g, HeroInfo* h) {
    for (size_t k = 0; k < g->HeroList.size(); ++k)
        if (g->HeroList[k] == h)
            return g->HeroGradeList[k]->find("GradeImageBack/GradeNumberText")->getComponent<engine::Text>()->text();
    return "<no badge>";
}

// Sets a bench hero's grade the way a merge leaves it: record, tile and badge agree.
void SetGrade(GameScene* g, HeroInfo* h, int grade) {
    for (size_t k = 0; k < g->HeroList.size(); ++k)
        if (g->HeroList[k] == h) g->HeroGradeImageView(h, grade, g->HeroGradeList[k]);
    // The tile holds its own copy of the grade, so it has to be set along with the hero's.
    g->GroundObject[h->GroundPoint]->HeroMergeGrade = grade;
}

}  // namespace

TEST(HeroMerge, TheDroppedHeroIsTakenOffAndItsEqualRisesAGradeKeepingWhatItHad) {
    HeroBattle b;
    // With 6 as the only kind given, random purchases come out equal and can merge.
    GameScene* g = b.start({6});
    g->GoldPoint = 10000;
    // One item with 10 attack, at index 0, which the item ids below refer to.
    g->ItemDataList.push_back({});
    g->ItemDataList[0].ATK = 10;
    HeroInfo* target = b.buyRandom();  // 57
    HeroInfo* held = b.buyRandom();    // 58
    const int f = FieldTile(g, 0);
    b.drag(57, f);
    ASSERT_EQ(target->GroundPoint, f);
    ASSERT_TRUE(Hinted(target) && Hinted(held));

    // The two heroes get different mana, item counts and damage totals, so a value carried over
    // from the dragged hero would show in the checks after the merge.
    target->Mp = 40;
    target->ItemHaveNumber = 1;
    target->ItemHaveID[0] = 0;
    held->Mp = 70;
    held->AllDamageNum = 999;
    held->ItemHaveNumber = 2;
    held->ItemHaveID = {0, 0, 0};
    b.drag(58, f);

    ASSERT_EQ(g->HeroList.size(), 1u);
    EXPECT_EQ(g->HeroList[0], target);
    EXPECT_EQ(g->HeroGradeList.size(), 1u);
    EXPECT_FALSE(held->gameObject()->activeSelf());
    EXPECT_EQ(target->GroundPoint, f);
    EXPECT_EQ(target->HeroMergeGrade, 2);
    EXPECT_EQ(g->GroundObject[f]->HeroMergeGrade, 2);
    EXPECT_EQ(g->GroundObject[f]->HeroNumber, 6);
    EXPECT_FALSE(g->GroundObject[58]->HeroCheck);
    EXPECT_EQ(g->GroundObject[58]->HeroNumber, 0);
    // The target keeps its own mana, item, lock and flags; nothing of the dragged hero comes along.
    EXPECT_FLOAT_EQ(target->Mp, 40);
    EXPECT_EQ(target->ItemHaveNumber, 1);
    EXPECT_FLOAT_EQ(target->AllDamageNum, 0);
    EXPECT_TRUE(target->UnableMoveCheck);
    EXPECT_FALSE(target->WaitingHeroCheck);
    const CharacterInfoData& row = g->HeroDataList[6];
    // Grade 2 applies the rise once: attack and critical chance are multiplied, attack speed is
    // added to. The item's 10 comes on top of the raised attack and is not multiplied itself.
    EXPECT_NEAR(target->HeroATK, row.ATK * row.ATK_UpValue + 10, 1e-3);
    EXPECT_NEAR(target->CriticalChance, row.CriticalChance * row.CriticalChance_UpValue, 1e-4);
    EXPECT_NEAR(target->CharacterATKSpeed_num, row.ATKSpeed + row.ATKSpeed_UpValue, 1e-5);
    EXPECT_FALSE(Hinted(target)) << "its only partner is gone";
}

TEST(HeroMerge, EffectSoundAndBadgeFollowTheNewGrade) {
    HeroBattle b;
    GameScene* g = b.start({6});
    g->GoldPoint = 10000;
    auto* played = b.w->service<engine::Mixer>().nullBackend();
    const std::string merge = b.S().SoundName_SFX[10], top = b.S().SoundName_SFX[11], place = b.S().SoundName_SFX[13];
    HeroInfo* target = b.buyRandom();  // stays on 57 and takes every merge
    // Moving the target to 61 frees 57 for later purchases, so their tile is read from
    // GroundPoint.
    b.drag(57, 61);
    ASSERT_EQ(target->GroundPoint, 61);

    struct Case {
        int grade;
        const char* effect;
        const char* badge;
    };
    const Case cases[] = {{2, "HeroMergeEffect1", "2"}, {3, "HeroMergeEffect1", "3"},
                          {4, "HeroMergeEffect2", "4"}, {5, "HeroMergeEffect3", "M"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grade);
        HeroInfo* held = b.buyRandom();
        // Only equal grades merge, and the target has c.grade - 1 from the case before: for the
        // last case both are 4 and the result is 5.
        SetGrade(g, held, c.grade - 1);
        // Grades 2 and 3 share one effect, and a flash from the case before may still be running,
        // so the check is for one more than before.
        const int effects = ActiveEffects(b, c.effect);
        // Cleared after the purchase so that only sounds of the drag are counted.
        played->clear();
        b.drag(held->GroundPoint, 61);
        EXPECT_EQ(target->HeroMergeGrade, c.grade);
        EXPECT_EQ(BadgeText(g, target), c.badge);
        EXPECT_EQ(ActiveEffects(b, c.effect), effects + 1);
        int merges = 0, tops = 0, places = 0;
        for (const auto& p : played->played()) {
            if (p.clip.find(merge) != std::string::npos) {
                ++merges;
                // The pitch climbs with the new grade: 0.9 for grade 2, 1.05 for grade 5.
                EXPECT_NEAR(p.pitch, 0.8f + 0.05f * static_cast<float>(c.grade), 1e-5);
            }
            tops += p.clip.find(top) != std::string::npos;
            places += p.clip.find(place) != std::string::npos;
        }
        EXPECT_EQ(merges, 1);
        // At the top grade this sound plays in addition to the merge sound, not in its place.
        EXPECT_EQ(tops, c.grade == 5 ? 1 : 0);
        EXPECT_EQ(places, 0) << "a merge plays its own sound instead of the place sound";
    }
    // The flashes go back to the pool after 3 s of game time.
    b.w.frames(200);
    EXPECT_EQ(ActiveEffects(b, "HeroMergeEffect1") + ActiveEffects(b, "HeroMergeEffect3"), 0);
}

TEST(HeroMerge, ALockedFieldHeroMergesIntoABenchPartnerWhichStaysWaiting) {
    HeroBattle b;
    GameScene* g = b.start({6});
    g->GoldPoint = 10000;
    HeroInfo* held = b.buyRandom();
    HeroInfo* target = b.buyRandom();
    const int f = FieldTile(g, 0);
    b.drag(57, f);
    // Pins the start: the hero is locked on the field and Artifact_HeroMoveNum is 0, so the drag
    // below works as a merge and not as a permitted move.
    ASSERT_TRUE(held->UnableMoveCheck);
    ASSERT_EQ(g->Artifact_HeroMoveNum, 0);
    b.drag(f, 58);
    ASSERT_EQ(g->HeroList.size(), 1u);
    EXPECT_EQ(g->HeroList[0], target);
    EXPECT_FALSE(g->GroundObject[f]->HeroCheck);
    EXPECT_EQ(target->GroundPoint, 58);
    EXPECT_EQ(target->HeroMergeGrade, 2);
    // The survivor never left the bench, so it neither starts fighting nor takes over the lock of
    // the hero merged into it.
    EXPECT_TRUE(target->WaitingHeroCheck);
    EXPECT_FALSE(target->UnableMoveCheck);
}

TEST(HeroMerge, HintsMarkHeroesWithAPartnerAndTopGradeHeroesNeverMerge) {
    HeroBattle b;
    GameScene* g = b.start({6});
    g->GoldPoint = 10000;
    HeroInfo* a = b.buyRandom();
    HeroInfo* c = b.buyRandom();
    SetGrade(g, a, 5);
    SetGrade(g, c, 5);
    // The grades were set without a merge, so the hints are worked out again by hand before they
    // are read.
    g->HeroMergeViewCode();
    EXPECT_FALSE(Hinted(a));
    EXPECT_FALSE(Hinted(c));
    // A drop on an equal hero of grade 5 changes nothing: both stay listed and the dragged one is
    // back on 57.
    b.drag(57, 58);
    EXPECT_EQ(g->HeroList.size(), 2u);
    EXPECT_EQ(a->GroundPoint, 57);
    EXPECT_EQ(c->HeroMergeGrade, 5);

    // Three of a kind and grade: all hinted; pressing one highlights its two partners.
    HeroInfo* d = b.buyRandom();  // 59
    HeroInfo* e = b.buyRandom();  // 60
    HeroInfo* f = b.buyRandom();  // 61
    EXPECT_TRUE(Hinted(d) && Hinted(e) && Hinted(f));
    // Press and release are sent apart, with a frame between, so the highlight can be read while
    // the hero is held. The two grade 5 heroes are of the same kind but do not count as partners.
    b.w->input().pointerDown(b.tile(59));
    b.w.frames(1);
    EXPECT_EQ(g->MergeViewEffectList.size(), 2u);
    b.w->input().pointerUp(b.tile(60));
    b.w.frames(1);
    EXPECT_TRUE(g->MergeViewEffectList.empty());
    // Left are the two of grade 5, e at grade 2 and f at grade 1. No two could merge except the
    // top pair, which never does, so no hint remains.
    ASSERT_EQ(g->HeroList.size(), 4u);
    EXPECT_EQ(e->HeroMergeGrade, 2);
    EXPECT_FALSE(Hinted(e));
    EXPECT_FALSE(Hinted(f)) << "its last partner of its grade is gone";
}

// The seed makes the random draw repeatable, which the tests above get by offering a single kind.
// The second hero, on 58, is dragged onto the first on 57, and the badge must then read 2.
TEST(HeroMerge, DriverTwoEqualRandomHeroesMergeByDrag) {
    // Under seed 4 the first two random heroes are the same kind.
    EXPECT_EQ(testing_support::runGameScript("set TutorialCountKey 3\n"
                                             "seed 4\n"
                                             "battle normal 1 1\n"
                                             "tap RandomHeroBuyButton\n"
                                             "tap RandomHeroBuyButton\n"
                                             "drag CharacterBackGround/#58 CharacterBackGround/#57\n"
                                             "expect GradeNumberText text == 2\n"
                                             "expect GoldPointNumberText text == 340\n"),
              0);
}
