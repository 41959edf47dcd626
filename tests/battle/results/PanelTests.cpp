/*
 * Exercises the battle's panels by calling their handlers and reading the result back from the
 * scene: the hero detail view, the pause menu and the damage ranking. The text helpers turn a null
 * object or a missing component into a placeholder such as "<no text>", so a wrong path shows up
 * in the failed comparison. In the ranking, three things must agree after each change: a cell's
 * place among its siblings, the hero it points to, and that hero's DamageViewNum.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/heroes/HeroBattleFixture.h"
#include "battle/results/panels/DamageViewCellScript.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;

namespace {

std::string Term(GameObject* o) {
    auto* l = o ? o->getComponent<engine::LocalizedText>() : nullptr;
    return l ? l->term() : "<no term>";
}

std::string Sprite(GameObject* o) {
    auto* i = o ? o->getComponent<engine::Image>() : nullptr;
    return i && i->sprite() ? i->sprite()->path : "<no sprite>";
}

std::string TextOf(GameObject* o) {
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text() : "<no text>";
}

// Looked up by present sibling place, so after a sort or a removal the same index can give another
// cell.
GameObject* Cell(GameScene* g, size_t i) { return g->DamageViewContent->child(i); }
HeroInfo* CellHero(GameScene* g, size_t i) { return Cell(g, i)->getComponent<DamageViewCellScript>()->Hero.get(); }

}  // namespace

TEST(DetailPanel, StatRowsRoundAsTheyArePrinted) {
    // Attack, chance and critical become whole numbers with halves going to even: 12.5 gives 12,
    // 13.5 gives 14, and a critical of 2.125 is 212.5 and prints 212%. Speed keeps up to two
    // decimals and range one, without trailing zeros. Mp is cut instead of rounded, so 99.9 prints
    // 99.
    struct Case {
        const char* what;
        float atk, speed, range, chance, critical, mp;
        std::array<std::string, 6> shown;
    } cases[] = {
        {"two decimals of speed, critical damage as percent", 10, 0.8333f, 1.5f, 5, 1.5f, 100,
         {"10", "0.83", "1.5", "5%", "150%", "100"}},
        {"halves go to the even neighbour", 12.5f, 1, 2.25f, 2.5f, 1, 99.9f, {"12", "1", "2.2", "2%", "100%", "99"}},
        {"and upwards to an even one", 13.5f, 1.005f, 1, 3.5f, 2.125f, 0, {"14", "1", "1", "4%", "212%", "0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameScene::StatViewTexts(c.atk, c.speed, c.range, c.chance, c.critical, c.mp), c.shown) << c.what;
}

TEST(DetailPanel, AHeroFillsTheHeaderWhetherOrNotItIsInTheTeam) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3});
    GameObject* back = b.find("DetailViewRoot/HeroDetailBack");
    HeroInfo* hero = b.buyRandom();
    ASSERT_TRUE(back && hero);

    // A placed hero of the team: its slot's picture (slot k holds hero k here), its live stats, its name.
    const std::string id = std::to_string(hero->HeroNumber);
    g->AllDetailInfoReset(hero, hero->HeroNumber);
    EXPECT_EQ(Sprite(back->find("HeroBackImage/HeroImage")->child(0)), g->HeroSprite[static_cast<size_t>(hero->HeroNumber)]->path);
    EXPECT_EQ(Sprite(back->find("HeroBackImage/HeroImage")->child(0)), "1Character/Image_2d/CharacterImage" + id);
    // Only entry 0, the attack, is compared, so the other five arguments can be 0.
    EXPECT_EQ(TextOf(back->find("StatViewRoot/Stat0/NText")), GameScene::StatViewTexts(hero->HeroATK, 0, 0, 0, 0, 0)[0]);
    EXPECT_EQ(Term(back->find("ClassType/NameText")), "캐릭터이름" + id);
    EXPECT_EQ(Term(back->find("SkillBack/SkillScrollView/Viewport/Content/SkillExpContent/SkillExp/SkillExpText")),
              "SkillExp" + id);

    // An id no slot holds is shown as that hero, never read from the team's arrays.
    g->HeroDetailViewReset(20, 3, 1);
    EXPECT_EQ(Sprite(back->find("HeroBackImage/HeroImage")->child(0)), "1Character/Image_2d/CharacterImage20");
    EXPECT_EQ(Term(back->find("ClassType/NameText")), "캐릭터이름20");
    EXPECT_EQ(Term(back->find("TierBack/TierText")), "Rare");

    // A skill gauge of 0 is a passive skill; an empty stat key leaves its line blank.
    GameObject* content = back->find("SkillBack/SkillScrollView/Viewport/Content");
    g->HeroDataList[2].MaxMp = 0;
    // The key is text that also picks the picture: "11" gives the term HeroSkillStatExp11 and
    // sprite 11, while an empty key falls back to sprite 0.
    b.S().HeroSkillStatList[2].TransKey = {"", "11", "", ""};
    b.S().HeroSkillStatList[2].StatNum = {"", "200%", "", ""};
    g->AllDetailInfoReset_Base(g->HeroDataList[2], 2);
    EXPECT_TRUE(content->find("SkillExpContent/PassiveText")->activeSelf());
    EXPECT_FALSE(content->find("SkillExpContent/ActiveText")->activeSelf());
    GameObject* lines = content->findChild("SkillStatContent");
    EXPECT_EQ(TextOf(lines->child(0)->findChild("sText")), "");
    EXPECT_EQ(TextOf(lines->child(0)->findChild("NText")), "");
    EXPECT_EQ(Sprite(lines->child(0)->findChild("SkillStatImage")), b.S().HeroSkillStatSprite[0]->path);
    EXPECT_EQ(Term(lines->child(1)->findChild("sText")), "HeroSkillStatExp11");
    EXPECT_EQ(TextOf(lines->child(1)->findChild("NText")), "200%");
    EXPECT_EQ(Sprite(lines->child(1)->findChild("SkillStatImage")), b.S().HeroSkillStatSprite[11]->path);
    EXPECT_FALSE(back->findChild("ItemDetailBack")->activeSelf());
}

TEST(PauseMenu, StopsTheBattleAndGivesBackItsSpeed) {
    HeroBattle b;
    // A speed other than 1 shows that continuing restores the battle's own speed and not a
    // default. The fixed step grows with it: 0.02 times 2 is 0.04.
    b.S().GameSpeed = 2;
    GameScene* g = b.start({1, 2, 3});
    GameObject* menu = b.find("PauseRoot")->child(0);
    engine::Time& t = b.w->time();

    g->GameStopButtonTouch();
    EXPECT_TRUE(g->PauseCheck && menu->activeSelf());
    // Both the scale and the fixed step go to 0 in a pause, so resuming has to write both back.
    EXPECT_EQ(t.timeScale, 0);
    EXPECT_EQ(t.fixedDeltaTime, 0);
    g->PauseAfter_ButtonTouch(1);  // continue
    EXPECT_FALSE(g->PauseCheck || menu->activeSelf());
    EXPECT_FLOAT_EQ(t.timeScale, 2);
    EXPECT_FLOAT_EQ(t.fixedDeltaTime, 0.04f);

    g->GameStopButtonTouch();
    g->PauseCloseButtonTouch();
    EXPECT_FALSE(g->PauseCheck);
    EXPECT_FLOAT_EQ(t.timeScale, 2);

    g->GameStopButtonTouch();
    // Cleared first, so that the true found below can only come from the exit.
    b.S().StageToMainCheck = false;
    g->PauseAfter_ButtonTouch(3);  // exit
    // Leaving does not return to the battle's speed of 2: the next scene gets scale 1 and the
    // plain step of 0.02.
    EXPECT_FLOAT_EQ(t.timeScale, 1);
    EXPECT_FLOAT_EQ(t.fixedDeltaTime, 0.02f);
    EXPECT_TRUE(b.S().StageToMainCheck);
}

TEST(DamageRanking, SortsByDamageKeepingTiesAndNeverWhilePaused) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3});
    HeroInfo* first = b.buyRandom();
    HeroInfo* second = b.buyRandom();
    HeroInfo* third = b.buyRandom();
    ASSERT_TRUE(first && second && third);
    // Two heroes tie at 9, so the sorted order is second, third, first: the tied pair stays in the
    // order it was bought.
    first->AllDamageNum = 5, second->AllDamageNum = 9, third->AllDamageNum = 9;

    // The first sort comes 3 s into the battle, then one every second of game time; none while
    // the battle is paused.
    g->GameStopButtonTouch();
    // Five seconds of frames would be past the first sort at 3 s, so the unchanged order is due to
    // the pause alone.
    b.w.frames(60 * 5);
    EXPECT_EQ(CellHero(g, 0), first);
    g->PauseCloseButtonTouch();
    b.w.frames(60 * 4);
    EXPECT_EQ(CellHero(g, 0), second);
    EXPECT_EQ(CellHero(g, 1), third);
    EXPECT_EQ(CellHero(g, 2), first);
    // The sort must also renumber the heroes, since DamageViewNum is their link back to the cell's
    // place.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(CellHero(g, i)->DamageViewNum, static_cast<int>(i));
}

TEST(DamageRanking, ALeavingHeroSendsItsCellLastAndACellPressSelectsItsHero) {
    HeroBattle b;
    GameScene* g = b.start({1, 2, 3});
    std::vector<HeroInfo*> heroes;
    for (int i = 0; i < 4; ++i) heroes.push_back(b.buyRandom());
    // Kept as a pointer, because after the removal index 1 belongs to the next hero's cell.
    GameObject* sold = Cell(g, 1);

    g->HeroRemove(heroes[1], g->HeroGradeList[1]);
    EXPECT_EQ(sold->siblingIndex(), static_cast<int>(g->DamageViewContent->childCount()) - 1);
    EXPECT_FALSE(sold->activeSelf());
    // Heroes behind the one that left move up by one, so numbers 2 and 3 become 1 and 2, and the
    // hero before it keeps 0.
    EXPECT_EQ(heroes[0]->DamageViewNum, 0);
    EXPECT_EQ(heroes[2]->DamageViewNum, 1);
    EXPECT_EQ(heroes[3]->DamageViewNum, 2);
    EXPECT_EQ(CellHero(g, 1), heroes[2]);

    g->DamageViewCellButtonTouch(Cell(g, 2));
    // The press goes from the cell to its hero and then to that hero's index in HeroList; cell 2
    // now stands for the fourth hero bought.
    EXPECT_EQ(g->HeroList[static_cast<size_t>(g->GroundSelectHeroListNum)], heroes[3]);
    EXPECT_EQ(g->SelectHeroObj.get(), heroes[3]->gameObject());
    EXPECT_TRUE(g->HeroDamageViewButtonCheck);
    EXPECT_TRUE(g->HeroDetailViewButton->activeSelf());
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Cell(g, i)->findChild("SelectImageView")->activeSelf(), i == 2) << i;

    // A grade change shows on the cell; the top grade reads "M".
    heroes[3]->HeroMergeGrade = 5;
    g->HeroGradeColorSetting(heroes[3]);
    GameObject* hero = Cell(g, 2)->findChild("HeroCell_A");
    EXPECT_EQ(TextOf(hero->findChild("GradeNumberText")), "M");
    GameObject* marks = hero->findChild("Rank")->child(2);
    // One mark is lit at a time, at the grade minus one: grade 5 lights index 4 and leaves 0 to 3
    // dark.
    for (size_t m = 0; m < 5; ++m) EXPECT_EQ(marks->child(m)->activeSelf(), m == 4) << m;
}
