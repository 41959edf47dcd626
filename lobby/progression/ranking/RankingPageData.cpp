// The weekly ranking page as data: the home page's "RankingStageButton", "RankingRoot" (the list,
// the own cell, the countdown, the status text) and "RankingUserDetailviewRoot" (another player's
// eight heroes and four artifacts), and the list cell template "4UI/RankingCell".

#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;
using ui::Hidden;
using ui::Term;

namespace {

const Color kPanel = Color::bytes(32, 40, 52, 245);
const Color kCell = Color::bytes(48, 58, 74);
// These size the cell template, the own row and the scroll content together. The offsets inside
// RankingCellInto are plain numbers and do not follow a change here.
constexpr float kCellWidth = 620, kCellHeight = 110;

// For display only: raycastTarget is switched off so that the image does not take clicks meant for
// a button or the scroll view behind it. The game object is returned so that further widgets can
// be nested under it.
GameObject* Picture(GameObject* parent, const char* name, engine::Vector2 pos, engine::Vector2 size, Color c) {
    engine::Image* image = ui::MakeImage(parent, name, pos, size, c);
    image->raycastTarget = false;
    return image->gameObject();
}

// The widgets of one ranking line, on an object that has its rect already.
void RankingCellInto(GameObject* cell) {
    // The background sits on the cell itself, not on a child, which lets RankingObjectsMake fetch
    // it with getComponent and recolour the own row.
    cell->addComponent<engine::Image>()->setColor(kCell);
    GameObject* rank = ui::MakeRect(cell, "Rank", {-255, 0}, {90, 90});
    ui::MakeText(rank, "RankText", {0, 0}, {90, 60}, "-", 32);
    static const Color kMedals[3] = {Color::bytes(240, 200, 60), Color::bytes(200, 205, 215), Color::bytes(205, 130, 70)};
    // The medals and RankText share one spot under Rank. The medals start hidden, so a fresh cell
    // shows the dash. Names and labels count from 1 but the colours from 0: m = 0 gives Medal1,
    // labelled 1, in kMedals[0].
    for (int m = 0; m < 3; ++m) {
        GameObject* medal = Hidden(Picture(rank, ("Medal" + std::to_string(m + 1)).c_str(), {0, 0}, {80, 80}, kMedals[m]));
        ui::MakeText(medal, "Text", {0, 0}, {80, 80}, std::to_string(m + 1), 34, engine::TextAnchor::MiddleCenter,
                     Color::bytes(40, 30, 20));
    }
    ui::MakeText(cell, "NameText", {-70, 22}, {260, 40}, "", 26, engine::TextAnchor::MiddleLeft);
    ui::MakeText(cell, "AllScoreText", {-70, -22}, {260, 36}, "0", 24, engine::TextAnchor::MiddleLeft,
                 Color::bytes(250, 220, 120));
    ui::MakeText(cell, "WaveCountText", {90, 22}, {130, 36}, "WAVE 0", 20);
    GameObject* reward = Picture(cell, "ItemBack", {90, -22}, {130, 36}, Color::bytes(30, 36, 46));
    Picture(reward, "GemIcon", {-45, 0}, {28, 28}, Color::bytes(90, 200, 230));
    ui::MakeText(reward, "GetNumberText", {12, 0}, {90, 36}, "0", 22);
    engine::Button* detail = ui::MakeButton(cell, "DetailButton", {240, 0}, {120, 70}, Color::bytes(70, 110, 170), " ", 22);
    // The visible label comes from the term set on the child named Text, so the button itself is
    // built with just a space.
    Term(detail->gameObject()->findChild("Text"), "MainScene_RankingDetail");
}

// Builder for the registered template. The RectTransform has to be in place before RankingCellInto
// fills the cell, and the caller owns the detached object through the returned pointer.
std::unique_ptr<GameObject> BuildRankingCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "RankingCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {kCellWidth, kCellHeight};
    RankingCellInto(cell.get());
    return cell;
}

// The position stays at zero because the grid's layout group places the cell. The size repeats the
// cellSize passed to Grid for the heroes, so change both together.
void HeroCell(GameObject* grid, int i) {
    GameObject* cell = ui::MakeRect(grid, "HeroCell" + std::to_string(i), {0, 0}, {140, 190});
    GameObject* back = Picture(cell, "CellBackImage", {0, 0}, {140, 190}, Color::bytes(90, 90, 90));
    Picture(back, "CellBackImageN", {0, 0}, {130, 180}, Color(1, 1, 1, 0.15f));
    GameObject* picture = ui::MakeRect(cell, "HeroImage", {0, 10}, {110, 110});
    Picture(picture, "Image", {0, 0}, {110, 110}, Color::white());
    GameObject* tier = Picture(cell, "TierBack", {0, 80}, {140, 30}, Color::bytes(60, 60, 60));
    ui::MakeText(tier, "TierText", {0, 0}, {140, 30}, "", 18);
    GameObject* level = Picture(cell, "LevelBack", {-45, 45}, {44, 30}, Color(0, 0, 0, 0.6f));
    ui::MakeText(level, "LevelText", {0, 0}, {44, 30}, "1", 18);
    GameObject* elements = ui::MakeRect(cell, "ElementIcon", {48, 45}, {30, 30});
    static const Color kElements[5] = {Color::bytes(230, 80, 60), Color::bytes(70, 140, 230), Color::bytes(90, 190, 80),
                                       Color::bytes(250, 230, 120), Color::bytes(130, 80, 170)};
    // The five icons lie on top of each other and start hidden, so show one at a time. Names count
    // from 0 here, Element0 to Element4, unlike the medals.
    for (int e = 0; e < 5; ++e) Hidden(Picture(elements, ("Element" + std::to_string(e)).c_str(), {0, 0}, {30, 30}, kElements[e]));
    GameObject* type = ui::MakeRect(cell, "ClassType", {0, -70}, {140, 50});
    Picture(type, "TypeImage", {-50, 0}, {30, 30}, Color::white());
    ui::MakeText(type, "TypeText", {20, 10}, {100, 24}, "", 16);
    ui::MakeText(type, "NameText", {20, -12}, {100, 24}, "", 18);
}

// Uses the hero cell's child names for background, tier and level, but has no element or class
// widgets, and NameText hangs directly under the cell instead of under ClassType.
void ArtifactCell(GameObject* grid, int i) {
    GameObject* cell = ui::MakeRect(grid, "ArtifactCell" + std::to_string(i), {0, 0}, {140, 170});
    Picture(cell, "CellBackImage", {0, 0}, {140, 170}, Color::bytes(90, 90, 90));
    GameObject* picture = ui::MakeRect(cell, "ArtifactImage", {0, 5}, {100, 100});
    Picture(picture, "Image", {0, 0}, {100, 100}, Color::white());
    GameObject* tier = Picture(cell, "TierBack", {0, 70}, {140, 30}, Color::bytes(60, 60, 60));
    ui::MakeText(tier, "TierText", {0, 0}, {140, 30}, "", 18);
    GameObject* level = Picture(cell, "LevelBack", {-45, 40}, {44, 30}, Color(0, 0, 0, 0.6f));
    ui::MakeText(level, "LevelText", {0, 0}, {44, 30}, "1", 18);
    ui::MakeText(cell, "NameText", {0, -65}, {140, 36}, "", 18);
}

// Both callers pass cells 140 wide, so a row takes 4 * 140 + 3 * 12 = 596 of the 620 units. Wider
// cells or gaps must keep that sum within the width.
GameObject* Grid(GameObject* parent, const char* name, float y, engine::Vector2 cell, float height) {
    GameObject* grid = ui::MakeRect(parent, name, {0, y}, {620, height});
    auto* layout = grid->addComponent<engine::GridLayoutGroup>();
    layout->cellSize = cell;
    layout->spacing = {12, 12};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 4;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    return grid;
}

}  // namespace

void RankingObjectsMake(engine::World& w) {
    // If StageSelectBack is not in the world yet, only the home button is left out; the ranking
    // page and the detail view are still built.
    if (GameObject* home = w.find("StageSelectBack")) {
        engine::Button* b = ui::MakeButton(home, "RankingStageButton", {-120, -150}, {220, 100}, Color::bytes(90, 70, 160), " ", 28);
        Term(b->gameObject()->findChild("Text"), "MainScene_RankingButton");
    }

    GameObject* root = ui::MakeCanvas(w, "RankingRoot", 130);
    GameObject* page = Hidden(ui::MakeImage(root, "RankingPage", {0, 0}, {720, 1280}, Color::bytes(24, 28, 40))->gameObject());
    Term(ui::MakeText(page, "TitleText", {0, 570}, {500, 60}, "", 36)->gameObject(), "MainScene_RankingTitle");
    ui::MakeButton(page, "CloseButton", {310, 570}, {70, 70}, Color::bytes(120, 60, 60), "X", 30);
    GameObject* reset = ui::MakeText(page, "RankingResetText", {0, 505}, {600, 40}, "", 24)->gameObject();
    engine::LocalizedText::ensure(*reset).setTerm("MainScene_RankingReset");
    // Placeholder until a real countdown is set. It has the same two leading spaces that
    // ResetCountdownTag puts before the hours.
    engine::LocalizedText::ensure(*reset).setParameter("TAG", "  --");
    GameObject* view = ui::MakeImage(page, "Scroll View", {0, 40}, {kCellWidth + 20, 820}, kPanel)->gameObject();
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    // The height is fixed for 100 rows of 110 plus 6 spacing: 100 * 116 = 11600. A longer list
    // needs a larger value here.
    GameObject* content = ui::MakeRect(port, "RankingContent", {0, 0}, {kCellWidth, 100 * (kCellHeight + 6)});
    auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    scroll->setViewport(port);
    scroll->setContent(content);
    Hidden(Picture(page, "LoadingCircle", {0, 40}, {90, 90}, Color::bytes(200, 200, 220, 200)));
    GameObject* status = Hidden(ui::MakeText(page, "TextA", {0, 40}, {600, 120}, "", 28)->gameObject());
    // A child of TextA, so it is shown and hidden along with the status text.
    Picture(status, "Decoration", {0, 80}, {60, 60}, Color::bytes(230, 190, 60));
    GameObject* own = ui::MakeRect(page, "RankingCell", {0, -440}, {kCellWidth, kCellHeight});
    RankingCellInto(own);
    // Has to come after RankingCellInto, which adds the Image recoloured here.
    own->getComponent<engine::Image>()->setColor(Color::bytes(60, 80, 110));
    engine::Button* play = ui::MakeButton(page, "PlayButton", {0, -560}, {300, 90}, Color::bytes(200, 140, 40), " ", 34);
    Term(play->gameObject()->findChild("Text"), "MainScene_StagePlay");

    GameObject* detailRoot = ui::MakeCanvas(w, "RankingUserDetailviewRoot", 140);
    GameObject* detail = Hidden(ui::MakeImage(detailRoot, "DetailView", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject());
    ui::MakeImage(detail, "Panel", {0, 0}, {660, 820}, kPanel);
    ui::MakeButton(detail, "CloseButton", {290, 370}, {64, 64}, Color::bytes(120, 60, 60), "X", 28);
    ui::MakeText(detail, "NickNameText", {0, 360}, {460, 56}, "", 32);
    // Eight cells in four columns make two rows: 2 * 190 + 12 = 392, which fits the height of 400.
    GameObject* heroes = Grid(detail, "HeroGrid", 100, {140, 190}, 400);
    for (int i = 0; i < 8; ++i) HeroCell(heroes, i);
    GameObject* artifacts = Grid(detail, "ArtifactGrid", -290, {140, 170}, 180);
    for (int i = 0; i < 4; ++i) ArtifactCell(artifacts, i);
}

// Registers the builder, not a finished cell, so this has to run before the template is requested
// by its path.
void RegisterRankingCellTemplate() { engine::Resources::registerTemplate("4UI/RankingCell", BuildRankingCell); }
