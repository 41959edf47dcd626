// The stage page as data: "StageBackRoot" holds the map (one page of thirty stage slots per
// title, joined by lines "Line_a_b_"), "StageBackRoot1" the page's overlay (title, paging, back
// button and the stage info panel). Also the stage button template.

#include <cmath>

#include "core/GameEnums.h"
#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui::Hidden;
using ui::Term;

namespace {

// TitlePage numbers titles from 1 and reads kGround[t - 1], so a tenth title needs a tenth ground
// colour as well as a higher count here.
constexpr int kTitles = 9;
constexpr int kStages = 30;
// The height has to hold the whole path. Stage 1 lies at y = -1440 + 160 = -1280 and stage 30 at
// -1280 + 29 * 90 = 1330, which leaves 110 units below the top edge at 1440. More stages or a
// wider step need a taller page.
constexpr float kPageHeight = 2880;
const Color kPanel = Color::bytes(32, 40, 52, 245);

// Where stage n sits on its page: a path winding up from the bottom.
Vector2 StagePos(int n) {
    // One full swing of the path takes eight stages: out to 230 on the right, back through the
    // middle and out to 230 on the left. Stages 1, 9, 17 and 25 therefore all lie at x = 0.
    static const float kX[8] = {0, 150, 230, 150, 0, -150, -230, -150};
    // n counts from 1; 0 would give the index -1. Stage 10 reads kX[9 % 8] = 150 and gets y =
    // -1280 + 810 = -470.
    return {kX[(n - 1) % 8], -kPageHeight / 2 + 160 + 90.0f * float(n - 1)};
}

// A line of three segments from a to b; each segment is an image holding an image.
void Line(GameObject* parent, const std::string& name, Vector2 a, Vector2 b) {
    GameObject* line = ui::MakeRect(parent, name, {0, 0}, {10, 10});
    // The segments lie at 0.25, 0.5 and 0.75 of the way, so neither end gets one and the stage
    // slots there stay uncovered. From y = -1280 to -1190 they fall on -1257.5, -1235 and -1212.5.
    for (int i = 1; i <= 3; ++i) {
        const float f = 0.25f * float(i);
        const Vector2 p{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
        GameObject* seg = ui::MakeImage(line, "Segment", p, {16, 16}, Color(1, 1, 1, 0.3f))->gameObject();
        // Segments are decoration. As raycast targets they would catch presses and drags meant for
        // the stage buttons and the scroll view.
        seg->getComponent<engine::Image>()->raycastTarget = false;
        ui::MakeImage(seg, "Inner", {0, 0}, {8, 8}, Color(0, 0, 0, 0.5f))->raycastTarget = false;
    }
}

// Builds the page of title t, counted from 1. The slots are left empty here: the stage buttons
// come from a template of their own and the competition cells from CompetitionObjectsMake, which
// both rely on the object names given below.
void TitlePage(GameObject* viewport, int t) {
    static const Color kGround[kTitles] = {Color::bytes(52, 84, 58),  Color::bytes(88, 78, 52),  Color::bytes(50, 70, 92),
                                           Color::bytes(84, 56, 56),  Color::bytes(60, 60, 84),  Color::bytes(70, 88, 84),
                                           Color::bytes(92, 72, 88),  Color::bytes(46, 56, 46),  Color::bytes(80, 80, 80)};
    GameObject* page = ui::MakeRect(viewport, "StageMap" + std::to_string(t), {0, 0}, {720, kPageHeight});
    ui::MakeImage(page, "Ground", {0, 0}, {720, kPageHeight}, kGround[t - 1])->raycastTarget = false;

    // Page, cell and line holders all sit at 0,0 with the same size, so StagePos gives positions
    // that fit the lines and the slots alike.
    GameObject* cell = ui::MakeRect(page, "StageCell", {0, 0}, {720, kPageHeight});
    GameObject* lines = ui::MakeRect(cell, "StageLine", {0, 0}, {720, kPageHeight});
    // Each stage but the last has a line to the next one, which makes 29 lines for 30 stages, from
    // "Line_1_2_" to "Line_29_30_".
    for (int n = 1; n < kStages; ++n)
        Line(lines, "Line_" + std::to_string(n) + "_" + std::to_string(n + 1) + "_", StagePos(n), StagePos(n + 1));
    for (int n = 1; n <= kStages; ++n) {
        GameObject* slot = ui::MakeRect(cell, "Stage_" + std::to_string(n), StagePos(n), {100, 100});
        ui::MakeImage(slot, "Pad", {0, -6}, {104, 40}, Color(0, 0, 0, 0.25f))->raycastTarget = false;
    }

    // The competition cells beside stages 10, 20 and 30, each reached by its line group.
    GameObject* battle = ui::MakeRect(page, "BattleCell", {0, 0}, {720, kPageHeight});
    // This group has to be the first child of "BattleCell". The competition code takes child(1) to
    // child(3) as the cells 1 to 3, so another object made before or between them would shift
    // every cell.
    GameObject* groups = ui::MakeRect(battle, "StageLineBattle", {0, 0}, {720, kPageHeight});
    for (int k = 1; k <= 3; ++k) {
        const Vector2 from = StagePos(10 * k);
        // The cell goes 200 units across the middle at the height of its stage, so it stays on the
        // page. Stages 10 and 20 have x = 150 and give -50; stage 30 has x = -150 and gives 50.
        const Vector2 to{from.x > 0 ? from.x - 200 : from.x + 200, from.y};
        Line(groups, "BattleLine_" + std::to_string(k), from, to);
        // The slot must stay without children here, because CompetitionObjectsMake fills only
        // slots that are empty.
        ui::MakeRect(battle, "Stage_Battle_" + std::to_string(k), to, {100, 100});
    }
    Hidden(ui::MakeImage(page, "StageArrow", {0, 0}, {44, 44}, Color::bytes(250, 220, 80), "5UI/Lobby/StageArrow")
               ->gameObject())
        ->getComponent<engine::Image>()
        ->raycastTarget = false;
}

// Builds one reward row with its label. The label is found again by name to receive its term, so
// the name has to be unique within the panel.
void RewardRow(GameObject* panel, const char* name, const char* term, float y) {
    ui::MakeText(panel, std::string(name) + "Label", {-200, y + 50}, {220, 30}, "", 22, engine::TextAnchor::MiddleLeft);
    Term(panel->findChild(std::string(name) + "Label"), term);
    GameObject* row = ui::MakeRect(panel, name, {0, y}, {560, 80});
    for (int i = 0; i < 5; ++i) {
        // Five slots of width 104 stand 112 apart, from x = -224 to 224, which fits the row's
        // width of 560 with gaps of 8. They start hidden, so a row with fewer rewards needs no
        // clearing of the rest.
        GameObject* slot = Hidden(ui::MakeImage(row, "Slot" + std::to_string(i), {-224.0f + 112.0f * float(i), 0}, {104, 76},
                                                Color::bytes(50, 58, 74))
                                      ->gameObject());
        GameObject* icons = ui::MakeRect(slot, "ItemIcon", {0, 8}, {44, 44});
        // One icon for each item code lies on the same spot, all hidden, so showing an item means
        // switching on a single child. The loop index is the item code, so kItemCodeNames must
        // keep the order of the enum and name every item in it.
        for (int c = 0; c < eItem_Count; ++c)
            Hidden(ui::MakeImage(icons, kItemCodeNames[c], {0, 0}, {44, 44}, Color::bytes(230, 190, 60),
                                 std::string("5UI/Item/") + kItemCodeNames[c])
                       ->gameObject());
        ui::MakeText(slot, "RewardNumberText", {0, -24}, {104, 28}, "", 18);
        Hidden(ui::MakeImage(slot, "RewardGet", {30, 20}, {30, 30}, Color::bytes(90, 200, 90))->gameObject());
    }
}

void InfoPanel(GameObject* info) {
    GameObject* normal = Hidden(ui::MakeImage(info, "NormalStageBack", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject());
    GameObject* panel = ui::MakeImage(normal, "NormalStagePanel", {0, 0}, {620, 700}, kPanel)->gameObject();
    ui::MakeText(panel, "StageText", {0, 300}, {560, 60}, "", 36);
    // The rows stand 140 apart: each takes 80 for its slots, and its label sits above them at y +
    // 50.
    RewardRow(panel, "RewardRoot", "MainScene_StageRewardEvery", 160);
    RewardRow(panel, "FirstRewardRoot", "MainScene_StageRewardFirst", 20);
    RewardRow(panel, "SearchRewardRoot", "MainScene_StageRewardSearch", -120);
    engine::Button* play = ui::MakeButton(panel, "PlayButton", {0, -270}, {260, 90}, Color::bytes(200, 140, 40), " ", 34);
    Term(play->gameObject()->findChild("Text"), "MainScene_StagePlay");
    ui::MakeButton(panel, "Button_Close", {270, 310}, {60, 60}, Color::bytes(120, 60, 60), "X", 28);
    // Only an empty, hidden holder. CompetitionObjectsMake builds the panel in it and does so only
    // while it has no child.
    Hidden(ui::MakeFullRect(info, "FightStageBack"));
}

// Builds the button detached from any scene and hands its ownership to the caller. The raw pointer
// b is valid as long as root or whoever takes it over keeps the object.
std::unique_ptr<GameObject> BuildStageCellButton(engine::World& w) {
    auto root = GameObject::createDetached(w, "StageCellButton");
    GameObject* b = root.get();
    b->addComponent<engine::RectTransform>()->sizeDelta = {96, 96};
    // Nearly transparent, but still a graphic that can be hit: the pictures on top have their
    // raycasts off, so this image is what receives the press.
    b->addComponent<engine::Image>()->setColor(Color(1, 1, 1, 0.02f));
    b->addComponent<engine::Button>();
    // The name serves twice, as the child's name and as the last part of the sprite path: "Focus"
    // loads "5UI/Stage/Focus". Renaming a child therefore changes its picture too.
    auto look = [b](const char* name, Vector2 size, Color c, bool shown) {
        engine::Image* image = ui::MakeImage(b, name, {0, 0}, size, c, std::string("5UI/Stage/") + name);
        image->raycastTarget = false;
        image->gameObject()->setActive(shown);
    };
    // A fresh button shows the plain look: both default layers on; focus, active, clear and boss
    // pictures off until the stage's state is known.
    look("Stage_Default", {86, 86}, Color::bytes(110, 110, 110), true);
    look("Stage_Default2", {66, 66}, Color::bytes(70, 70, 70), true);
    look("Focus", {92, 92}, Color::bytes(250, 210, 80), false);
    look("Stage_Active", {86, 86}, Color::bytes(80, 170, 220), false);
    GameObject* clear = ui::MakeImage(b, "Icon_Clear", {30, -30}, {30, 30}, Color::bytes(90, 210, 90), "5UI/Stage/Icon_Clear")
                            ->gameObject();
    clear->getComponent<engine::Image>()->raycastTarget = false;
    clear->setActive(false);
    // The holder "Icon" stays active and only "Icon_Boss" in it is switched off, so showing the
    // boss mark takes one switch on the inner object.
    GameObject* icon = ui::MakeRect(b, "Icon", {0, 40}, {40, 40});
    engine::Image* boss = ui::MakeImage(icon, "Icon_Boss", {0, 0}, {40, 32}, Color::bytes(210, 60, 60), "5UI/Stage/Icon_Boss");
    boss->raycastTarget = false;
    boss->gameObject()->setActive(false);
    ui::MakeText(b, "StageNumberText", {0, 0}, {80, 50}, "", 30);
    return root;
}

}  // namespace

void RegisterStageCellButtonTemplate() { engine::Resources::registerTemplate("4UI/StageCellButton", BuildStageCellButton); }

// Has to run before CompetitionObjectsMake, which looks up both canvases by name and then goes
// down through first children. "StagePage", "Viewport" and "StageOverlay" must therefore stay the
// first child of their parents.
void StageMapObjectsMake(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "StageBackRoot", 100);
    GameObject* page = Hidden(ui::MakeImage(root, "StagePage", {0, 0}, {720, 1280}, Color::bytes(24, 30, 30))->gameObject());
    GameObject* view = ui::MakeRect(page, "StageScrollView", {0, -60}, {720, 1160});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    // Made before the scrollbar so that it is the view's first child, which is where the title
    // pages are looked for.
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    for (int t = 1; t <= kTitles; ++t) TitlePage(port, t);
    // All nine pages lie on the same spot, so only one may be active. Title t is child t - 1; the
    // loop starts at 2 and leaves title 1 on.
    for (int t = 2; t <= kTitles; ++t) port->child(size_t(t - 1))->setActive(false);
    GameObject* bar = ui::MakeRect(view, "Scrollbar Vertical", {352, 0}, {12, 1160});
    bar->addComponent<engine::Image>()->setColor(Color(1, 1, 1, 0.15f));
    bar->addComponent<engine::Scrollbar>();
    scroll->setViewport(port);
    // The content is the page of title 1, matching the one left active above. The active page and
    // the scroll content belong together, or the drag would move a page that is not seen.
    scroll->setContent(port->child(0));
    GameObject* soon = Hidden(ui::MakeImage(page, "NextUpdateRoot", {0, 420}, {420, 70}, Color(0, 0, 0, 0.5f))->gameObject());
    ui::MakeText(soon, "Text", {0, 0}, {420, 70}, "", 26);
    Term(soon->findChild("Text"), "MainScene_NextUpdate");

    GameObject* top = ui::MakeCanvas(w, "StageBackRoot1", 110);
    GameObject* overlay = Hidden(ui::MakeFullRect(top, "StageOverlay"));
    GameObject* title = ui::MakeImage(overlay, "TitleBack", {0, 580}, {720, 120}, Color::bytes(18, 26, 24))->gameObject();
    Term(ui::MakeText(title, "TitleText", {0, 0}, {460, 70}, "", 34)->gameObject(), "스테이지타이틀1");
    GameObject* paging = ui::MakeRect(overlay, "StagePrevNextRoot", {0, 580}, {720, 120});
    ui::MakeButton(paging, "NextButton", {290, 0}, {90, 80}, Color::bytes(70, 110, 90), ">", 36);
    // The page starts at title 1, which has no title before it, so this button starts hidden.
    Hidden(ui::MakeButton(paging, "PrevButton", {-290, 0}, {90, 80}, Color::bytes(70, 110, 90), "<", 36)->gameObject());
    GameObject* back = ui::MakeRect(overlay, "BackButton", {-280, -560}, {130, 90});
    engine::Button* b = ui::MakeButton(back, "Button_BackButton0", {0, 0}, {130, 90}, Color::bytes(90, 70, 70), " ", 26);
    Term(b->gameObject()->findChild("Text"), "MainScene_Back");
    InfoPanel(ui::MakeFullRect(overlay, "StageInfo"));
}
