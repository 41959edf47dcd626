// The endless tower page as data: the home page's "InfiniteTowerStageButton" with its lock,
// "InfiniteTowerStageBackRoot" (floor, stamina, the artifact set editor with its three tabs and
// info view, the play button), "TowerRewardRoot" (the reward preview), and the templates of the
// artifact cell and the preview's rows and item cells.

#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "lobby/progression/tower/TowerArtifactCellScript.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui::Hidden;
using ui::ItemIcons;
using ui::Term;

namespace {

// The common background of the info view, the artifact list and the reward preview, slightly
// see-through.
const Color kPanel = Color::bytes(32, 40, 52, 245);

// A picture for decoration only: with raycasts off it does not catch taps meant for a button it
// lies on.
GameObject* Picture(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color c) {
    engine::Image* image = ui::MakeImage(parent, name, pos, size, c);
    image->raycastTarget = false;
    return image->gameObject();
}

// Like Picture, it lets taps through, so a label can cover a button.
GameObject* Label(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, int fontSize,
                  const std::string& text = "") {
    engine::Text* t = ui::MakeText(parent, name, pos, size, text, fontSize);
    t->raycastTarget = false;
    return t->gameObject();
}

// The artifact card (the same as the collection's) on `root`, sized 130 x 170.
void ArtifactCard(GameObject* root, bool button) {
    // Child names and nesting here are what TowerArtifactViewCode looks up, so a change must be
    // made in both places.
    GameObject* back = Picture(root, "CellBackImage", {0, 0}, {130, 170}, Color::bytes(90, 90, 90));
    (void)back;
    // An empty frame whose first child carries the picture; the page code takes the first child
    // and not a name, so nothing may be added before it.
    GameObject* picture = ui::MakeRect(root, "ArtifactImage", {0, 10}, {96, 96});
    Picture(picture, "Image", {0, 0}, {96, 96}, Color::white());
    GameObject* tier = Picture(root, "TierBack", {0, 70}, {130, 28}, Color::bytes(60, 60, 60));
    Label(tier, "TierText", {0, 0}, {130, 28}, 16);
    GameObject* have = ui::MakeRect(root, "HaveNumberBack", {0, -62}, {130, 44});
    // The order of the two children matters: the page code hides the second one, "Shine", by its
    // index when the artifact is at its top level.
    GameObject* fill = Picture(have, "FillAmount", {0, -10}, {120, 18}, Color::bytes(110, 200, 110));
    Picture(fill, "Back", {0, 0}, {120, 18}, Color(0, 0, 0, 0.2f));
    Picture(fill, "Shine", {0, 0}, {120, 6}, Color(1, 1, 1, 0.3f));
    Label(have, "HaveNumberText", {0, -10}, {120, 18}, 14, "0/1");
    GameObject* level = Picture(have, "LevelBack", {-44, 14}, {40, 24}, Color(0, 0, 0, 0.6f));
    Label(level, "LevelText", {0, 0}, {40, 24}, 16, "1");
    Hidden(Picture(have, "UpgradeArrowImage", {48, 14}, {20, 20}, Color::bytes(90, 220, 90)));
    // The name sits on the card's button (in the list the tap goes there).
    GameObject* cell = button ? ui::MakeButton(root, "ArtifactCell", {0, 0}, {130, 170}, Color(1, 1, 1, 0.01f))->gameObject()
                              : ui::MakeRect(root, "ArtifactCell", {0, 0}, {130, 170});
    // Both variants have an object called "ArtifactCell", so the path "ArtifactCell/NameText"
    // works with or without a button.
    Label(cell, "NameText", {0, 44}, {126, 26}, 16);
}

// Builds one list cell outside any scene and hands its ownership to the caller.
std::unique_ptr<GameObject> BuildTowerArtifactCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "TowerAritfactCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {130, 170};
    // The script sits on the cell's root because both the page refresh and the tap handler ask the
    // root for it. Its id stays 0 until the refresh gives the cell an artifact.
    cell->addComponent<TowerArtifactCellScript>();
    ArtifactCard(ui::MakeRect(cell.get(), "ArtifactCellBack", {0, 0}, {130, 170}), true);
    GameObject* select = ui::MakeRect(cell.get(), "SelectView", {0, 0}, {130, 170});
    // This mark means "in the set" and may show on many cells at once, while "SelectImage" below
    // highlights the cell just tapped. They are separate objects so that one cell can show both.
    GameObject* in = Hidden(Picture(select, "SelectedImage1", {0, 0}, {130, 170}, Color::bytes(80, 200, 255, 90)));
    Label(in, "Text", {0, 0}, {60, 60}, 40, "V");
    // At 136 x 176 it is 3 units wider than the cell on each side, so a rim shows around it.
    Hidden(Picture(cell.get(), "SelectImage", {0, 0}, {136, 176}, Color::bytes(250, 220, 80, 110)));
    return cell;
}

// One floor's row in the reward preview: the floor label on the left and an empty grid beside it
// for item cells.
std::unique_ptr<GameObject> BuildTowerRewardViewCell(engine::World& w) {
    auto row = GameObject::createDetached(w, "TowerRewardViewCell");
    row->addComponent<engine::RectTransform>()->sizeDelta = {600, 110};
    row->addComponent<engine::Image>()->setColor(Color::bytes(48, 58, 74));
    GameObject* r = row.get();
    Hidden(Picture(r, "SImage", {0, 0}, {600, 110}, Color::bytes(230, 190, 60, 80)));
    Picture(r, "Image", {-235, 0}, {120, 90}, Color::bytes(30, 36, 46));
    Picture(r, "Image1", {-235, -30}, {120, 6}, Color::bytes(160, 100, 220));
    GameObject* floor = Label(r, "FText", {-235, 0}, {120, 60}, 26);
    engine::LocalizedText::ensure(*floor).setTerm("MainScene_TowerFloor");
    GameObject* grid = ui::MakeRect(r, "Grid", {70, 0}, {440, 100});
    // The layout lines up whatever is put into the grid from the left, 8 apart, so item cells need
    // no positions of their own.
    auto* layout = grid->addComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    // Spans the row's width and starts hidden, so a new row shows its floor and grid.
    GameObject* end = Hidden(Label(r, "End", {0, 0}, {560, 60}, 26));
    Term(end, "MainScene_TowerRewardEnd");
    return row;
}

// A single reward: the icons above and the number below, with "0" until a number is set.
std::unique_ptr<GameObject> BuildTowerRewardItemCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "TowerRewardItemCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {90, 100};
    cell->addComponent<engine::Image>()->setColor(Color::bytes(36, 44, 58));
    ItemIcons(cell.get(), {0, 12}, 60);
    Label(cell.get(), "RewardNumberText", {0, -36}, {90, 28}, 20, "0");
    return cell;
}

// The button is built in its open state. The shade, lock and note are hidden children, and
// TowerStagePlayLimitViewCode shows them while too few artifacts are owned.
void HomeButton(GameObject* home) {
    engine::Button* b = ui::MakeButton(home, "InfiniteTowerStageButton", {120, -150}, {220, 100}, Color::bytes(120, 70, 150), " ", 28);
    GameObject* button = b->gameObject();
    Term(button->findChild("Text"), "MainScene_TowerButton");
    Hidden(Picture(button, "backImage", {0, 0}, {220, 100}, Color(0, 0, 0, 0.55f)));
    Hidden(Picture(button, "Lock", {-92, 32}, {28, 28}, Color::bytes(200, 200, 200)));
    GameObject* note = Hidden(Label(button, "AText", {10, -28}, {200, 36}, 18));
    Term(note, "MainScene_TowerLock");
}

// The info view takes the place of the portal above the list, so the tapped cell's buttons
// stay in reach.
void InfoView(GameObject* editor) {
    // The root stays active and only the view inside it is hidden, so the page code can keep the
    // root and look the view up from it. The editor sits at y -150, which puts this centre at 490
    // - 150 = 340 on the page, next to the portal at 360.
    GameObject* root = ui::MakeRect(editor, "TowerArtifactInfoVeiwBack", {0, 490}, {700, 380});
    GameObject* view = Hidden(ui::MakeImage(root, "InfoViewBackImage", {0, 0}, {700, 380}, kPanel)->gameObject());
    ui::MakeButton(view, "ArtifactInfoCloseButton", {315, 155}, {56, 56}, Color::bytes(120, 60, 60), "X", 26);
    // The same card as in the list but without a button, as a tap on it has nothing to do here.
    ArtifactCard(ui::MakeRect(view, "ArtifactCellPos", {-260, 0}, {130, 170}), false);
    GameObject* stats = ui::MakeRect(view, "ArtifactStatRoot", {80, -10}, {500, 340});
    // A layer the page code steps through by taking the first child of "ArtifactStatRoot", so it
    // has to stay first.
    GameObject* block = ui::MakeRect(stats, "Block", {0, 0}, {500, 340});
    GameObject* grid = ui::MakeRect(block, "ArtifactExpGrid", {0, 0}, {500, 340});
    // Row 0 is for the main effect and rows 1 to 3 for the level effects. They are 72 high on a
    // step of 80, at y 120, 40, -40 and -120.
    for (int i = 0; i < 4; ++i) {
        GameObject* row = ui::MakeRect(grid, "ExpRow" + std::to_string(i), {0, 120.0f - 80.0f * float(i)}, {500, 72});
        GameObject* active = ui::MakeRect(row, "ActiveImage", {-235, 0}, {26, 26});
        // The lit mark is the first child of "ActiveImage" and is switched on its own, leaving the
        // frame around it in place.
        Hidden(Picture(active, "On", {0, 0}, {20, 20}, Color::bytes(90, 220, 90)));
        engine::Text* t = ui::MakeText(row, "ExpText", {15, 0}, {460, 72}, "", 18, engine::TextAnchor::MiddleLeft);
        t->raycastTarget = false;
        // Stays hidden: the page code only reads its text and adds it to the line above.
        Hidden(Label(row, "ExpOpenText", {15, -26}, {460, 22}, 15));
    }
}

void Page(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "InfiniteTowerStageBackRoot", 125);
    // The page must be the canvas's first child, as MainScene::TowerPage takes it by position. It
    // starts hidden, while the canvas stays active.
    GameObject* page = Hidden(ui::MakeImage(root, "TowerPage", {0, 0}, {720, 1280}, Color::bytes(26, 22, 40))->gameObject());
    GameObject* top = Picture(page, "TopBack", {0, 580}, {720, 120}, Color::bytes(18, 16, 28));
    GameObject* floor = Label(top, "CText", {0, 0}, {420, 60}, 34);
    engine::LocalizedText::ensure(*floor).setTerm("MainScene_TowerFloor");
    // The button lies in a rect of the same name, which is why the page code looks for
    // "BackButton/BackButton".
    GameObject* back = ui::MakeRect(page, "BackButton", {-290, 580}, {110, 80});
    Term(ui::MakeButton(back, "BackButton", {0, 0}, {110, 80}, Color::bytes(90, 70, 70), " ", 24)->gameObject()->findChild("Text"),
         "MainScene_Back");
    engine::Button* rewards = ui::MakeButton(page, "TowerRewardViewButton", {270, 580}, {150, 80}, Color::bytes(70, 110, 170), " ", 22);
    Term(rewards->gameObject()->findChild("Text"), "MainScene_TowerRewards");
    Picture(page, "TowerEffect_SoftPortalPurple", {0, 360}, {200, 110}, Color::bytes(160, 90, 220, 120));

    GameObject* stamina = ui::MakeRect(page, "InfiniteTowerStaminaViewRoot", {0, 470}, {360, 60});
    Picture(stamina, "Icon", {-150, 0}, {44, 44}, Color::bytes(160, 90, 220));
    Label(stamina, "StText", {-60, 0}, {130, 50}, 26);
    Label(stamina, "StTimeText", {60, 0}, {110, 50}, 22);
    ui::MakeButton(stamina, "StPlusButton", {150, 0}, {50, 50}, Color::bytes(70, 130, 70), "+", 26);

    GameObject* tabs = ui::MakeRect(page, "TapMenu_1", {-120, 260}, {420, 70});
    // The page code takes the first child of "TapMenu_1" as the row of tabs and each tab by its
    // index, so the order of creation decides which set a tab opens.
    GameObject* bar = ui::MakeRect(tabs, "Tabs", {0, 0}, {420, 70});
    for (int i = 0; i < 3; ++i) {
        // Tabs are 130 wide on a step of 140, centred at x -140, 0 and 140.
        GameObject* tab = ui::MakeButton(bar, "Tab" + std::to_string(i), {-140.0f + 140.0f * float(i), 0}, {130, 64}, Color::bytes(40, 48, 62))->gameObject();
        Hidden(Picture(tab, "Focus", {0, 0}, {130, 64}, Color::bytes(70, 110, 170)));
        Label(tab, "NText", {0, 0}, {130, 64}, 28, std::to_string(i + 1));
    }
    GameObject* count = Label(page, "SelectCountText", {230, 260}, {200, 60}, 30, "0/16");
    GameObject* pulse = Picture(count, "Pulse", {0, 0}, {200, 60}, Color::bytes(250, 100, 90, 255));
    // Made invisible through its alpha and not switched off, so the object itself remains active.
    pulse->getComponent<engine::Image>()->setAlpha(0);

    GameObject* editor = ui::MakeRect(page, "TowerArtifactSelectBack", {0, -150}, {720, 760});
    GameObject* view = ui::MakeImage(editor, "Scroll View", {0, 0}, {680, 740}, kPanel)->gameObject();
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    GameObject* content = ui::MakeRect(port, "TowerCellContent", {0, 0}, {660, 1800});
    // The grid places the cells, so they are added without positions. Four columns take 4 * 130 +
    // 3 * 14 = 562 of the 660 width, and UpperCenter splits the rest evenly.
    auto* layout = content->addComponent<engine::GridLayoutGroup>();
    layout->cellSize = {130, 170};
    layout->spacing = {14, 14};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 4;
    layout->padding.top = 10;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    scroll->setViewport(port);
    scroll->setContent(content);
    // Starts beside the viewport, where the page code looks it up once; from the first tap on it
    // lives inside the tapped cell.
    GameObject* use = ui::MakeRect(view, "TowerArtifactUseInfoRoot", {0, 0}, {130, 60});
    static const char* const kButtons[3][3] = {{"ArtifactUseButton", "MainScene_TowerUse", ""},
                                               {"ArtifactDelButton", "MainScene_TowerRemove", ""},
                                               {"ArtifactFullButton", "MainScene_TowerFull", ""}};
    const Color kColors[3] = {Color::bytes(70, 150, 90), Color::bytes(170, 70, 70), Color::bytes(90, 90, 90)};
    // The three buttons share one place and start hidden, since at most one of them is shown for a
    // tapped cell.
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = ui::MakeButton(use, kButtons[i][0], {0, 0}, {130, 56}, kColors[i], " ", 22);
        Term(b->gameObject()->findChild("Text"), kButtons[i][1]);
        Hidden(b->gameObject());
    }
    InfoView(editor);

    engine::Button* play = ui::MakeButton(page, "PlayButton", {0, -570}, {320, 100}, Color::bytes(200, 140, 40), " ", 34);
    GameObject* p = play->gameObject();
    Term(p->findChild("Text"), "MainScene_StagePlay");
    GameObject* cost = Picture(p, "StImage", {120, 0}, {60, 40}, Color(0, 0, 0, 0.3f));
    Label(cost, "Text", {0, 0}, {60, 40}, 22, "-1");
    // Shades the play button while the set has fewer than sixteen artifacts; TowerCountView
    // switches it.
    Hidden(Picture(p, "not", {0, 0}, {320, 100}, Color(0, 0, 0, 0.55f)));
    Hidden(Picture(p, "LoadingCircle", {-120, 0}, {50, 50}, Color::bytes(220, 220, 240, 200)));
}

// Builds the preview's frame only. The list starts empty, and its rows come from the
// "TowerRewardViewCell" template.
void RewardPreview(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "TowerRewardRoot", 135);
    // Hidden under an active canvas like the tower page, and likewise reached as the first child,
    // where the page code looks for "CloseButton".
    GameObject* panel = Hidden(ui::MakeImage(root, "TowerRewardPanel", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))->gameObject());
    ui::MakeImage(panel, "Back", {0, 0}, {660, 1100}, kPanel);
    Term(Label(panel, "TitleText", {0, 500}, {500, 60}, 32), "MainScene_TowerRewards");
    ui::MakeButton(panel, "CloseButton", {290, 500}, {64, 64}, Color::bytes(120, 60, 60), "X", 28);
    GameObject* view = ui::MakeRect(panel, "Scroll View", {0, -40}, {620, 960});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    // The height is fixed for 21 rows: each is 110 high with 8 between them, so 21 * 118 = 2478.
    // More rows, or a change of row height or spacing, need a new number here.
    GameObject* content = ui::MakeRect(port, "Content", {0, 0}, {600, 21 * 118});
    auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    scroll->setViewport(port);
    scroll->setContent(content);
}

}  // namespace

// Must run before MainScene::InfiniteTowerMake, which looks these objects up by name. The home
// button needs "StageSelectBack" and is left out without it, while the page and the preview are
// made in either case. Nothing checks for an earlier call, so it is meant for one call per world.
void TowerObjectsMake(engine::World& w) {
    if (GameObject* home = w.find("StageSelectBack")) HomeButton(home);
    Page(w);
    RewardPreview(w);
}

// Ties each path to its builder. The tower page asks for "ETC/TowerAritfactCell" with exactly this
// spelling, and it has to be registered before the page first opens, because that is when the list
// makes its cells.
void RegisterTowerPageTemplates() {
    engine::Resources::registerTemplate("ETC/TowerAritfactCell", BuildTowerArtifactCell);
    engine::Resources::registerTemplate("ETC/TowerRewardViewCell", BuildTowerRewardViewCell);
    engine::Resources::registerTemplate("ETC/TowerRewardItemCell", BuildTowerRewardItemCell);
}
