#include <gtest/gtest.h>

#include <algorithm>

#include "battle/combat/ObjectPool.h"
#include "engine/audio/Mixer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "battle/heroes/HeroBattleFixture.h"

using engine::GameObject;

namespace {

int FieldTile(GameScene* g, int nth) {
    for (int t = 0; t <= 48; ++t)
        if (g->GoundHeroSpaceCheck[t] && nth-- == 0) return t;
    return -1;
}

}  // namespace

TEST(HeroPurchase, SpendsGoldAndFillsTheBenchInOrderUntilItIsFull) {
    HeroBattle b;
    GameScene* g = b.start({6});
    ASSERT_EQ(g->GoldPoint, 500);
    EXPECT_EQ(g->RandomHeroPrice, 80);
    EXPECT_EQ(g->ReRollPrice, 50);
    EXPECT_EQ(g->HeroPriceA[1], 100);

    g->GoldPoint = 100;  // exactly a card's price
    g->HeroBuyButtonTouch(1, g->HeroSelectBack->child(1));
    EXPECT_EQ(g->GoldPoint, 0);
    ASSERT_EQ(g->HeroList.size(), 1u);
    HeroInfo* first = g->HeroList[0];
    EXPECT_EQ(first->GroundPoint, 57);
    EXPECT_EQ(first->HeroMergeGrade, 1);
    EXPECT_TRUE(first->WaitingHeroCheck);
    EXPECT_TRUE(g->GroundObject[57]->HeroCheck);
    EXPECT_EQ(g->GroundObject[57]->HeroNumber, 6);
    EXPECT_EQ(g->HeroGradeList.size(), 1u);

    g->GoldPoint = 79;  // one short of the random hero
    g->HeroBuyButtonTouch(0, nullptr);
    EXPECT_EQ(g->GoldPoint, 79);
    EXPECT_EQ(g->HeroList.size(), 1u);

    g->GoldPoint = 10000;
    for (int i = 0; i < 4; ++i) g->HeroBuyButtonTouch(0, nullptr);
    for (int t = 57; t <= 61; ++t) EXPECT_EQ(g->HeroList[t - 57]->GroundPoint, t);
    const int gold = g->GoldPoint;
    g->HeroBuyButtonTouch(0, nullptr);
    g->HeroBuyButtonTouch(2, g->HeroSelectBack->child(2));
    EXPECT_EQ(g->GoldPoint, gold) << "a full bench takes no gold";
    EXPECT_EQ(g->HeroList.size(), 5u);
}

TEST(HeroPurchase, TutorialRandomHeroesAreTheFirstTeamSlotsAndFailuresDoNotCount) {
    HeroBattle b;
    GameScene* g = b.start({11, 12, 13, 14, 15, 16, 17, 18}, 0);
    g->GoldPoint = 50;  // too little: the tutorial's count stays
    g->HeroBuyButtonTouch(0, nullptr);
    EXPECT_EQ(g->TutorialHeroRandMakeCount, 1);
    g->GoldPoint = 1000;
    for (int i = 0; i < 3; ++i) g->HeroBuyButtonTouch(0, nullptr);
    ASSERT_EQ(g->HeroList.size(), 3u);
    EXPECT_EQ(g->HeroList[0]->HeroNumber, 11);
    EXPECT_EQ(g->HeroList[1]->HeroNumber, 12);
    EXPECT_EQ(g->HeroList[2]->HeroNumber, 13);
}

TEST(HeroPurchase, ARedrawCostsItsPriceAndAFreeOneWorksWithoutGold) {
    HeroBattle b;
    GameScene* g = b.start({6});
    g->GoldPoint = 49;
    g->ReRollButtonTouch(g->ReRollPrice);
    EXPECT_EQ(g->GoldPoint, 49);
    g->GoldPoint = 0;
    g->ReRollButtonTouch(0);
    EXPECT_EQ(g->GoldPoint, 0);
    engine::GameObject* price = g->HeroSelectBack->child(0)->find("HeroBuyButton/HeroPriceNumberText");
    EXPECT_EQ(price->getComponent<engine::Text>()->color(), engine::Color(1, 0.3f, 0.3f, 1)) << "unaffordable is red";
}

TEST(HeroPurchase, APooledHeroComesBackWithoutItsEarlierItemsAndState) {
    HeroBattle b;
    GameScene* g = b.start({6});
    g->ItemDataList.assign(1, ItemData{});
    g->ItemDataList[0].ATK = 1000;
    HeroInfo* h = b.buyRandom();
    h->ItemHaveNumber = 1;
    h->ItemHaveID[0] = 0;
    h->SilenceCheck = true;
    h->Mp = 30;
    b.drag(57, 62);  // the sell target
    ASSERT_TRUE(g->HeroList.empty());
    b.w.frames(static_cast<int>(21 * 60));  // back in the pool after 20 s
    HeroInfo* again = b.buyRandom();
    ASSERT_EQ(again, h) << "the pool hands the same object out again";
    EXPECT_EQ(again->ItemHaveNumber, 0);
    EXPECT_FALSE(again->SilenceCheck);
    EXPECT_EQ(again->Mp, 0);
    EXPECT_FLOAT_EQ(again->HeroATK, g->HeroDataList[6].ATK);
}

TEST(HeroPurchase, SavedOptionsChangeOnlyTheBattleCopyOfTheTable) {
    HeroBattle b;
    b.S().HeroData_Save.resize(b.S().HeroDataList.size());
    b.S().HeroData_Save[6].OptionID = {0, 0, 3, 5, 13, 0};
    b.S().HeroData_Save[6].OptionValue = {10, 10, 4, 100, 50, 0};
    for (auto& preset : b.S().ArtifactSelectNumber) std::fill(preset.begin(), preset.end(), 0);  // options only
    GameScene* g = b.start({6});
    const CharacterInfoData& global = b.S().HeroDataList[6];
    EXPECT_FLOAT_EQ(g->HeroDataList[6].ATK, global.ATK * 1.2f);
    EXPECT_FLOAT_EQ(g->HeroDataList[6].CriticalChance, global.CriticalChance + 4);
    EXPECT_FLOAT_EQ(g->HeroDataList[6].ATK_First, global.ATK);
    EXPECT_FLOAT_EQ(b.S().HeroOptionValueList[6].높은등급소환, 100);
    HeroInfo* h = b.buyRandom();
    EXPECT_EQ(h->HeroMergeGrade, 2) << "a summed higher-grade option of 100 always gives a grade more";
}

TEST(HeroPlacement, TouchesMovePlaceSwapAndSellByTheRules) {
    HeroBattle b;
    GameScene* g = b.start({11, 12, 13, 14, 15, 16, 17, 18}, 0);
    g->GoldPoint = 10000;
    HeroInfo* a = b.buyRandom();  // hero 11 on 57
    HeroInfo* c = b.buyRandom();  // hero 12 on 58
    const int f1 = FieldTile(g, 0), f2 = FieldTile(g, 1);

    // The tutorial's first step refuses placements; the hero glides back and is never left held.
    b.drag(57, f1);
    EXPECT_EQ(a->GroundPoint, 57);
    EXPECT_FALSE(a->SelectTouchCheck);
    b.S().TutorialCount = 3;

    b.drag(57, f1);
    EXPECT_EQ(a->GroundPoint, f1);
    EXPECT_TRUE(a->UnableMoveCheck);
    EXPECT_FALSE(a->WaitingHeroCheck);
    EXPECT_FALSE(g->GroundObject[57]->HeroCheck);
    EXPECT_EQ(g->GroundObject[f1]->HeroNumber, 11);

    b.drag(f1, f2);  // locked on the field without a charge
    EXPECT_EQ(a->GroundPoint, f1);
    b.drag(58, f1);  // a bench hero onto a field hero of another kind goes back
    EXPECT_EQ(c->GroundPoint, 58);
    b.drag(58, 60);  // bench to bench is free
    EXPECT_EQ(c->GroundPoint, 60);

    HeroInfo* d = b.buyRandom();  // hero 13 on 57
    b.drag(57, 60);               // two bench heroes of different kinds exchange
    EXPECT_EQ(d->GroundPoint, 60);
    EXPECT_EQ(c->GroundPoint, 57);

    g->Artifact_HeroMoveNum = 2;
    b.drag(f1, f2);
    EXPECT_EQ(a->GroundPoint, f2);
    EXPECT_EQ(g->Artifact_HeroMoveNum, 1);
    b.drag(f2, 59);  // back to the bench with the last charge
    EXPECT_EQ(a->GroundPoint, 59);
    EXPECT_FALSE(a->UnableMoveCheck);
    EXPECT_TRUE(a->WaitingHeroCheck);
    EXPECT_EQ(g->Artifact_HeroMoveNum, 0);

    // Released outside every tile: back home.
    b.drag(b.tile(59), engine::Vector2{5, 1900});
    EXPECT_EQ(a->GroundPoint, 59);
}

TEST(HeroPlacement, SellingPaysThirtyPercentByGradeAndNeedsTheTutorialPlacementDone) {
    HeroBattle b;
    GameScene* g = b.start({6}, 1);
    g->GoldPoint = 100;
    HeroInfo* h = b.buyRandom();
    b.drag(57, 62);
    EXPECT_EQ(g->HeroList.size(), 1u) << "refused while the tutorial still places";
    EXPECT_EQ(h->GroundPoint, 57);
    b.S().TutorialCount = 3;
    h->HeroMergeGrade = 3;
    g->GroundObject[57]->HeroMergeGrade = 3;
    b.drag(57, 62);
    EXPECT_TRUE(g->HeroList.empty());
    EXPECT_EQ(g->GoldPoint, 20 + 120);
    EXPECT_FALSE(g->GroundObject[57]->HeroCheck);
    EXPECT_FALSE(h->gameObject()->activeSelf());
}

TEST(BattlePanels, ThePurchaseTabAndTheTwoDetailButtons) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3, 4, 5, 6, 7, 8});
    HeroInfo* hero = b.buyRandom();
    ASSERT_NE(hero, nullptr);
    GameObject* detail = b.find("DetailViewRoot/HeroDetailBack");
    GameObject* detailButton = b.find("DetailViewRoot/HeroDetailViewButton");
    ASSERT_NE(detailButton, nullptr);
    ASSERT_EQ(g->HeroDetailViewButton, detailButton);

    // The purchase tab puts out the cards' glow and turns the badges back to mana bars.
    for (size_t k = 0; k < 3; ++k) g->HeroSelectBack->child(k)->findChild("HeroBuyEffect")->setActive(true);
    g->UpgradeClassImageView(true);
    g->HeroButtonTouch();
    for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(g->HeroSelectBack->child(k)->findChild("HeroBuyEffect")->activeSelf()) << k;
    GameObject* badge = g->HeroGradeList.back();
    EXPECT_TRUE(badge->findChild("MpBar")->activeSelf());
    EXPECT_FALSE(badge->findChild("ClassBack")->activeSelf());
    EXPECT_TRUE(g->HeroBuyRoot->child(0)->activeSelf());

    // A card's info button opens the detail and drops the selection and its detail button.
    g->HeroSelectGroundImage->setActive(true);
    detailButton->setActive(true);
    g->HeroImageButtonTouch(1);
    EXPECT_TRUE(detail->activeSelf());
    EXPECT_FALSE(g->HeroSelectGroundImage->activeSelf());
    EXPECT_FALSE(detailButton->activeSelf());

    // The selected hero's detail button is bound and opens the same panel.
    detail->setActive(false);
    detailButton->setActive(true);
    g->GroundSelectHeroListNum = 0;
    detailButton->getComponent<engine::Button>()->onClick.invoke();
    EXPECT_TRUE(detail->activeSelf());
}

// A refused purchase or move is no error: the click (or the place sound) is all the player gets.
TEST(HeroPurchase, RefusalsPlayTheirOneSoundAndShowNothing) {
    HeroBattle b;
    GameScene* g = b.start({6});
    auto* sound = b.w->service<engine::Mixer>().nullBackend();
    auto activeNotices = [&] {
        int n = 0;
        if (GameObject* root = b.find("NoticeRoot"))
            for (auto& c : root->children()) n += c->activeInHierarchy() ? 1 : 0;
        return n;
    };
    const int noticesBefore = activeNotices();

    g->GoldPoint = 10;  // too little gold
    sound->clear();
    g->HeroBuyButtonTouch(0, nullptr);
    ASSERT_EQ(sound->played().size(), 1u);
    EXPECT_NE(sound->played()[0].clip.find(b.S().SoundName_SFX[0]), std::string::npos) << "the click";

    g->GoldPoint = 10000;
    for (int i = 0; i < 5; ++i) g->HeroBuyButtonTouch(0, nullptr);
    sound->clear();
    g->HeroBuyButtonTouch(0, nullptr);  // the bench is full
    EXPECT_EQ(sound->played().size(), 1u);

    // A hero dropped on a path tile goes back to its bench tile with the place sound.
    int path = -1;
    for (int t = 0; t <= 48 && path < 0; ++t)
        if (!g->GoundHeroSpaceCheck[t]) path = t;
    ASSERT_GE(path, 0);
    HeroInfo* hero = b.heroOn(57);
    ASSERT_NE(hero, nullptr);
    sound->clear();
    b.drag(57, path);
    b.w.frames(30);
    EXPECT_EQ(hero->GroundPoint, 57);
    int placeSounds = 0;
    for (const auto& p : sound->played()) placeSounds += p.clip.find(b.S().SoundName_SFX[13]) != std::string::npos;
    EXPECT_EQ(placeSounds, 1);
    EXPECT_EQ(activeNotices(), noticesBefore);
}
