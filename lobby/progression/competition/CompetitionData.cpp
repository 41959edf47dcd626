/*
 * Puts the competition objects into the empty places the stage map keeps for them: a holder button
 * in each cell of every title page, and one stage panel shared by all cells. The builders only
 * make objects with start values; names, scores, trophies and limits are written later by
 * MainScene, which finds the objects by name or as first children. The map must therefore be built
 * before, and MainScene's click handlers tied after. A place that already has a child is left
 * alone, so running it again adds nothing.
 */
#include "lobby/progression/competition/CompetitionData.h"

#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

using engine::Color;
using engine::GameObject;
using ui::FirstChild;

namespace {

const Color kPanel = Color::bytes(32, 40, 52, 245);

// Sets the term and returns the label, so a caller can add a parameter in the same statement.
engine::LocalizedText& Term(GameObject* o, const char* term) {
    engine::LocalizedText& t = engine::LocalizedText::ensure(*o);
    t.setTerm(term);
    return t;
}

void Cell(GameObject* slot) {
    // The button has to be the slot's first child: click handlers and holder names reach it that
    // way and not by its name.
    engine::Button* b = ui::MakeButton(slot, "Button", {0, 0}, {120, 120}, Color::bytes(120, 60, 150));
    GameObject* button = b->gameObject();
    ui::MakeImage(button, "Icon", {0, 10}, {70, 70}, Color::bytes(200, 120, 230), "5UI/Stage/Icon_Battle")->raycastTarget =
        false;
    // "NameText" shows the holder through its parameter TAG.
    Term(ui::MakeText(button, "NameText", {0, -50}, {200, 34}, "", 20)->gameObject(), "MainScene_FightStageHolder")
        .setParameter("TAG", "");
    GameObject* trophy = ui::MakeImage(button, "TrophyBack", {44, 44}, {40, 40}, Color::bytes(250, 210, 70),
                                       "5UI/Stage/Trophy")
                             ->gameObject();
    trophy->getComponent<engine::Image>()->raycastTarget = false;
    // Off until the holders are read; BattleStageNameInfoView shows it only on stages the player
    // holds.
    trophy->setActive(false);
}

void Panel(GameObject* back) {
    // The holder was made as a bare rect, so it gets its dark full-screen image here.
    back->addComponent<engine::Image>()->setColor(Color(0, 0, 0, 0.6f));
    // Must be the first child of the holder, which is how the opening and the click setup get from
    // "FightStageBack" to the panel.
    GameObject* panel = ui::MakeImage(back, "FightStagePanel", {0, 0}, {620, 760}, kPanel)->gameObject();
    Term(ui::MakeText(panel, "TitleText", {0, 330}, {560, 50}, "", 32)->gameObject(), "MainScene_FightStageTitle");
    Term(ui::MakeText(panel, "NameText", {0, 260}, {560, 50}, "", 28)->gameObject(), "MainScene_FightStageHolder")
        .setParameter("TAG", "");
    Term(ui::MakeText(panel, "ScoreLabel", {-130, 190}, {260, 40}, "", 22)->gameObject(), "MainScene_FightStageTopScore");
    ui::MakeText(panel, "ScoreNumberText", {130, 190}, {260, 40}, "0", 24);
    Term(ui::MakeText(panel, "MyScoreLabel", {-130, 140}, {260, 40}, "", 22)->gameObject(), "MainScene_FightStageMyScore");
    ui::MakeText(panel, "MyScoreNumberText", {130, 140}, {260, 40}, "0", 24);
    // Starts with the term for no limit; BattleCellButtonTouch sets it anew for the cell opened.
    Term(ui::MakeText(panel, "LimitInfoText", {0, 20}, {580, 150}, "", 22)->gameObject(), "제한없음");
    GameObject* reward = ui::MakeRect(panel, "FirstRewardRoot", {0, -130}, {400, 60});
    // The reward text is found through the first child of "FirstRewardRoot", so this cell has to
    // stay in that place.
    GameObject* cell = ui::MakeImage(reward, "HonorCoinTime", {0, 0}, {400, 60}, Color::bytes(50, 58, 74))->gameObject();
    ui::MakeImage(cell, "Icon", {-160, 0}, {44, 44}, Color::bytes(230, 120, 80), "5UI/Item/HonorCoin")->raycastTarget = false;
    ui::MakeText(cell, "Text", {20, 0}, {300, 50}, "", 24);
    engine::Button* play = ui::MakeButton(panel, "PlayButton", {0, -280}, {280, 100}, Color::bytes(200, 140, 40), " ", 32);
    GameObject* p = play->gameObject();
    Term(p->findChild("Text"), "MainScene_StagePlay");
    ui::MakeText(p, "NumText", {100, -30}, {80, 30}, "-1", 20);
    GameObject* circle = ui::MakeImage(p, "LoadingCircle", {-110, 0}, {50, 50}, Color::bytes(250, 250, 250, 200),
                                       "5UI/Lobby/LoadingCircle")
                             ->gameObject();
    circle->getComponent<engine::Image>()->raycastTarget = false;
    circle->setActive(false);
    ui::MakeButton(panel, "Button_Close", {280, 350}, {60, 60}, Color::bytes(120, 60, 60), "X", 28);
}

}  // namespace

void CompetitionObjectsMake(engine::World& w) {
    // Any step of this walk may come back null, and then nothing is built.
    GameObject* page = FirstChild(w.find("StageBackRoot"));
    GameObject* view = page ? page->findChild("StageScrollView") : nullptr;
    GameObject* pages = FirstChild(view);
    // Goes by the pages that exist instead of a fixed title count, so a title added to the map
    // gets its cells too.
    for (size_t t = 0; pages && t < pages->childCount(); ++t) {
        GameObject* battle = pages->child(t)->findChild("BattleCell");
        for (int k = 1; battle && k <= 3; ++k)
            if (GameObject* slot = battle->findChild("Stage_Battle_" + std::to_string(k)))
                if (slot->childCount() == 0) Cell(slot);
    }
    GameObject* overlay = FirstChild(w.find("StageBackRoot1"));
    GameObject* info = overlay ? overlay->findChild("StageInfo") : nullptr;
    GameObject* back = info ? info->findChild("FightStageBack") : nullptr;
    // The emptiness test keeps a second call from stacking a second panel and a second image on
    // the holder.
    if (back && back->childCount() == 0) Panel(back);
}
