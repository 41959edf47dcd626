// The tower's artifact pick: what an offer shows, taking a card, the table built from the picks,
// and the limits of a run (no repeats, empty and doubled slots, taps during the first second).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "battle/combat/heroes/HeroInfo.h"
#include "battle/field/BattleFixture.h"
#include "core/tables/ArtifactEffectState.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"

using engine::GameObject;

namespace {

// Drives the tower's artifact pick in a real battle scene by calling its popup and touch methods
// directly and letting frames pass between them. A 16-slot set goes into the save data before the
// battle is entered. An offer then draws open slots into the cells, a tap moves one into the pick
// list, which counts from index 1, and the effect table is built from that list. The order
// matters: open the offer, let its first second pass, tap, then wait about half a second for the
// take to finish. Two tests also write the pick state by hand to reach a case without playing
// offers.
struct TowerPick : BattleFixture {
    GameScene* g = nullptr;

    // Slots 1..16 of the tower set in use hold `set`; every artifact at level 1.
    explicit TowerPick(const std::array<int, 16>& set) {
        S().TutorialCount = 3;
        // Set 2 is made the one in use, so it must match the index 2 written on the next line, or
        // the offers would draw from another set.
        S().M_ArtifactEquipNum = 2;
        // Saved slots count from 1 and the array from 0: set[0] goes to slot 1, set[15] to slot
        // 16.
        for (int k = 1; k <= 16; ++k) S().M_ArtifactSelectNumber[2][static_cast<size_t>(k)] = set[static_cast<size_t>(k - 1)];
        for (int& level : S().ArtifactData_Save_Level) level = 1;
        g = enter([](Singleton& s) {
            s.SpecialStageCheck = true;
            s.M_TowerStageCount = 1;
        });
    }
    // Slot k holds id k, so a test can compare a slot number with an artifact id directly.
    static std::array<int, 16> OneToSixteen() {
        std::array<int, 16> set{};
        for (int k = 0; k < 16; ++k) set[static_cast<size_t>(k)] = k + 1;
        return set;
    }
    GameObject* offer() { return find("MStageRoot/#0/CanvasGroup/ArtifactSelectBack"); }
    GameObject* cell(int c) { return offer()->findChild("Grid")->child(static_cast<size_t>(c)); }
    // Opens an offer, waits out its first second and takes cell `c`; back in the battle after.
    void pick(int c) {
        g->ArtifactSelectPopup();
        // At 60 frames a second, 61 frames just pass the first second, in which a tap is ignored.
        w.frames(61);
        g->ArtifactSelectButtonTouch(c);
        w.frames(31);
    }
    // Counts the cells that got an id above 0, so it means something only after an offer was
    // opened. The set {5, 5, 0, 7} gives 2.
    int offered() const {
        int n = 0;
        for (int c = 0; c < 3; ++c) n += g->M_ArtifactRandID[static_cast<size_t>(c)] > 0 ? 1 : 0;
        return n;
    }
};

}  // namespace

// A drawn number is a position in the list of open slots, not a slot number. With 2, 5, 7, 11 and
// 16 picked, the open list is 1, 3, 4, 6, 8, 9, 10, 12, 13, 14, 15, so a draw of 5, 2, 11 shows
// slots 3, 8 and 15.
TEST(TowerPick, AnOfferShowsTheDrawnOpenSlotsInSetOrder) {
    TowerPick t(TowerPick::OneToSixteen());
    const std::vector<int> picked = {2, 5, 7, 11, 16};
    for (int k : picked) t.g->M_SelectArtifactCheck[static_cast<size_t>(k)] = true;
    // The count is kept in step with the five marks set above, as real picks would leave it.
    t.g->M_SelectArtifactCount = 5;
    std::vector<int> open;
    for (int k = 1; k <= 16; ++k)
        if (std::find(picked.begin(), picked.end(), k) == picked.end()) open.push_back(k);
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        t.w->random().setSeed(static_cast<uint64_t>(seed));
        // No card was taken in the previous pass, so its offer is still marked open; clearing the
        // mark lets each seed start from a closed one.
        t.g->ArtifactSelectTimeCheck = false;
        t.g->ArtifactSelectPopup();
        std::vector<int> drawn(t.g->ArtifactRandSelect.begin(), t.g->ArtifactRandSelect.begin() + 3);
        // The draw comes in random order while the cells follow set order, so the copy is sorted
        // before the two are compared.
        std::sort(drawn.begin(), drawn.end());
        ASSERT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 3u);
        EXPECT_GE(drawn.front(), 1);
        // 16 slots less 5 picked leaves 11 positions to draw from.
        EXPECT_LE(drawn.back(), 11);
        for (int c = 0; c < 3; ++c) {
            const int slot = open[static_cast<size_t>(drawn[static_cast<size_t>(c)] - 1)];
            EXPECT_EQ(t.g->M_ArtifactRandNumber[static_cast<size_t>(c)], slot);
            EXPECT_EQ(t.g->M_ArtifactRandID[static_cast<size_t>(c)], slot);  // the set holds id k in slot k
            EXPECT_EQ(engine::LocalizedText::ensure(*t.cell(c)->find("ArtifactCell/NameText")).term(),
                      "ArtifactName" + std::to_string(slot));
        }
    }
}

// Even the eighth offer has 16 - 7 = 9 open slots, so three cells are filled each time and p % 3
// can tap cells 0, 1 and 2 in turn.
TEST(TowerPick, EightPicksNeverRepeatAndEachShowsInTheLists) {
    TowerPick t(TowerPick::OneToSixteen());
    std::set<int> ids;
    for (int p = 0; p < 8; ++p) {
        t.pick(p % 3);
        ids.insert(t.g->M_SelectArtifact[static_cast<size_t>(p + 1)]);
    }
    EXPECT_EQ(t.g->M_SelectArtifactCount, 8);
    // The set swallows duplicates, so a repeated artifact would leave fewer than 8 ids.
    EXPECT_EQ(ids.size(), 8u);
    GameObject* slots = t.find("MStageRoot/#0/CanvasGroup/ArtifactViewBack/SelectedArtifactBack/#0");
    for (int p = 0; p < 8; ++p) EXPECT_TRUE(slots->child(static_cast<size_t>(p))->findChild("ArtifactCell")->activeSelf()) << p;
    EXPECT_EQ(t.find("MStageRoot/#0/CanvasGroup/ArtifactViewBack/SelectedArtifactViewBack/Scroll View/#0/#0")->childCount(), 8u);
    // Every pick is in the table: of ids 1..16 at level 1, only artifact 1 gives attack.
    const float attack = ids.count(1) ? t.S().ArtifactDataList[1].기본값 : 0;
    EXPECT_FLOAT_EQ(t.g->ArtifactEffect(e공격력), attack);
}

// Slots 1 and 2 both hold 5, slot 4 holds 7 and the rest are 0: two different ids, so two cells
// show and the third is hidden.
TEST(TowerPick, EmptyAndDoubledSlotsAreNeverOfferedAndFewerCellsShow) {
    std::array<int, 16> set{};
    set[0] = 5;
    set[1] = 5;
    set[3] = 7;
    TowerPick t(set);
    t.g->ArtifactSelectPopup();
    EXPECT_EQ(t.offered(), 2);
    EXPECT_TRUE(t.cell(1)->activeSelf());
    EXPECT_FALSE(t.cell(2)->activeSelf());
    t.w.frames(61);
    t.g->ArtifactSelectButtonTouch(2);  // a hidden cell cannot be taken
    t.w.frames(31);
    // The frames before this would have finished a take, so a mark still set proves that the tap
    // did nothing.
    EXPECT_TRUE(t.g->ArtifactSelectTimeCheck);
    t.g->ArtifactSelectButtonTouch(0);
    t.w.frames(31);
    // One id is left by now, and it sits in cell 0.
    t.pick(0);
    EXPECT_EQ(t.g->M_SelectArtifactCount, 2);
    std::vector<int> picks = {t.g->M_SelectArtifact[1], t.g->M_SelectArtifact[2]};
    std::sort(picks.begin(), picks.end());
    EXPECT_EQ(picks, (std::vector<int>{5, 7}));
    // Nothing left: no offer, the countdown goes on.
    t.g->ArtifactSelectPopup();
    EXPECT_FALSE(t.g->ArtifactSelectTimeCheck);
    EXPECT_FALSE(t.offer()->activeInHierarchy());
}

TEST(TowerPick, TapsWaitASecondTheCountdownHoldsAndHeroesTakeThePick) {
    std::array<int, 16> set{};
    set[5] = 1;  // attack
    TowerPick t(set);
    HeroInfo* hero = nullptr;
    t.g->GoldPoint = 1000;
    t.g->HeroBuyButtonTouch(0, nullptr);
    t.w.frames(1);
    ASSERT_FALSE(t.g->HeroList.empty());
    hero = t.g->HeroList.back();
    const float attack = hero->HeroATK;
    // Read before the offer opens, as the value the countdown must keep for as long as the offer
    // is up.
    const float countdown = t.g->WaveStartTime;
    t.g->ArtifactSelectPopup();
    EXPECT_TRUE(t.offer()->activeInHierarchy());
    EXPECT_EQ(t.offered(), 1);
    EXPECT_FALSE(t.g->WaveStartButton->activeSelf());
    // 50 frames are still inside the first second, so the tap that follows must not start a take.
    t.w.frames(50);
    t.g->ArtifactSelectButtonTouch(0);
    EXPECT_FALSE(t.g->ArtifactPickTaking);
    t.w.frames(240);
    EXPECT_EQ(t.g->WaveStartTime, countdown);
    t.g->ArtifactSelectButtonTouch(0);
    EXPECT_TRUE(t.g->ArtifactPickTaking);
    t.w.frames(31);
    EXPECT_FALSE(t.offer()->activeInHierarchy());
    EXPECT_FALSE(t.g->ArtifactSelectTimeCheck);
    EXPECT_TRUE(t.g->WaveStartButton->activeSelf());
    // The effect is a percentage: 10 would turn an attack of 100 into 110. The hero was bought
    // before the pick, so this shows that heroes already on the field are updated too.
    EXPECT_FLOAT_EQ(hero->HeroATK, attack * (1 + t.g->ArtifactEffect(e공격력) * 0.01f));
    t.w.frames(130);
    EXPECT_LT(t.g->WaveStartTime, countdown);
}

TEST(TowerPick, TheTableIsBuiltAnewFromThePicks) {
    TowerPick t(TowerPick::OneToSixteen());
    Singleton& s = t.S();
    s.ArtifactData_Save_Level[22] = 6;  // its level-6 effect: the castle's shield
    // Skips the offers: writes the whole pick list from index 1, then its effects are rebuilt.
    // Each call repeats the earlier ids, as a growing run would.
    auto picks = [&](std::vector<int> ids) {
        t.g->M_SelectArtifactCount = static_cast<int>(ids.size());
        for (size_t p = 0; p < ids.size(); ++p) t.g->M_SelectArtifact[p + 1] = ids[p];
        t.g->ArtifactSelectCode();
    };
    picks({23});
    EXPECT_TRUE(t.g->isInvoking("ArtifactApply_TowerAttack"));
    EXPECT_FALSE(t.g->ArtifactOn(e타워가첫번째공격을방어));
    EXPECT_FALSE(t.g->Artifact_HeroMove->activeSelf());
    picks({23, 22});
    EXPECT_TRUE(t.g->ArtifactOn(e타워가첫번째공격을방어));
    // The next rebuild must bring the shield back, because 22 is still among the picks.
    t.g->ArtifactEffectValue[e타워가첫번째공격을방어] = 0;  // spent on a castle hit
    picks({23, 22, 30});
    EXPECT_TRUE(t.g->ArtifactOn(e타워가첫번째공격을방어));
    EXPECT_EQ(t.g->Artifact_HeroMoveNum, 1);
    EXPECT_TRUE(t.g->Artifact_HeroMove->activeSelf());
    // Unlike the shield, this use must stay spent: a later rebuild that still holds 30 may not
    // hand it out again.
    t.g->Artifact_HeroMoveNum = 0;  // used up
    picks({23, 22, 30, 1, 2});
    EXPECT_EQ(t.g->Artifact_HeroMoveNum, 0);
    // Rows are compared with the untouched base rows, so bonuses cannot pile up over rebuilds.
    // Attack and attack speed scale by percent, while critical chance is a plain sum: 5 with an
    // effect of 3 gives 8.
    for (int id : t.g->HeroSelectNumber) {
        const CharacterInfoData& base = t.g->HeroDataListBase[static_cast<size_t>(id)];
        const CharacterInfoData& row = t.g->HeroDataList[static_cast<size_t>(id)];
        EXPECT_EQ(row.ATK, base.ATK * (1 + t.g->ArtifactEffect(e공격력) * 0.01f)) << id;
        EXPECT_EQ(row.ATKSpeed, base.ATKSpeed * (1 + t.g->ArtifactEffect(e공격속도) * 0.01f)) << id;
        EXPECT_EQ(row.CriticalChance, base.CriticalChance + t.g->ArtifactEffect(e치명타확률)) << id;
    }
}
