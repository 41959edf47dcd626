// The attendance window as data: "AttendanceRoot" (its child 0 the window with the calendar grid
// and the close button) and the day cell template "4UI/AttendanceCell", itself a button.

#include "core/ui/UiBuild.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "lobby/economy/EconomyUi.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;
using namespace economy_ui;

namespace {

const Color kPanel = Color::bytes(32, 40, 52, 245);

// Builds one day cell outside the scene and hands it to the caller. The child names are a contract
// with MainScene, which finds each part by name, and the order of creation sets what lies on top.
std::unique_ptr<GameObject> BuildAttendanceCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "AttendanceCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {100, 130};
    cell->addComponent<engine::Image>()->setColor(Color::bytes(50, 58, 74));
    cell->addComponent<engine::Button>();
    // The frame of every fifth day, under the rest.
    Hidden(ui::MakeImage(cell.get(), "back2", {0, 0}, {100, 130}, Color::bytes(150, 110, 40))->gameObject())
        ->getComponent<engine::Image>()
        ->raycastTarget = false;
    // At 108 x 138 it stands out 4 units on each side of the 100 x 130 cell, so a rim stays
    // visible around it.
    Hidden(ui::MakeImage(cell.get(), "TodayEffect", {0, 0}, {108, 138}, Color(1, 0.9f, 0.4f, 0.35f))->gameObject())
        ->getComponent<engine::Image>()
        ->raycastTarget = false;
    ui::MakeText(cell.get(), "DayNumberText", {0, 48}, {100, 30}, "", 20);
    ItemIcons(cell.get(), {0, 2}, 56);
    ui::MakeText(cell.get(), "GetNumText", {0, -45}, {100, 30}, "", 20);
    // Dims the whole cell and takes no raycasts, so the cell's button still gets the press and a
    // taken day can show its item name.
    engine::Image* clear = ui::MakeImage(cell.get(), "Clear", {0, 0}, {100, 130}, Color(0, 0, 0, 0.6f));
    clear->raycastTarget = false;
    clear->gameObject()->setActive(false);
    ui::MakeText(clear->gameObject(), "Check", {0, 0}, {100, 60}, "V", 44, engine::TextAnchor::MiddleCenter,
                 Color::bytes(120, 230, 120));
    // The item's name, folded until a press unfolds it for a moment.
    GameObject* name = ui::MakeImage(cell.get(), "ItemNameRoot", {0, 85}, {180, 44}, Color(0, 0, 0, 0.85f))->gameObject();
    name->getComponent<engine::Image>()->raycastTarget = false;
    // A Y scale of 0 folds the label flat while it stays active; the tween on a press moves this
    // scale to 1 and back.
    name->setLocalScale({1, 0, 1});
    ui::MakeText(name, "ItemNameText", {0, 0}, {180, 44}, "", 20);
    return cell;
}

}  // namespace

// Has to run before AttendanceMake, which looks up "AttendanceRoot" by name. The grid is left
// empty; MainScene fills it on the first opening.
void AttendanceObjectsMake(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "AttendanceRoot", 230);
    // Has to stay the root's first child, because MainScene reaches the window by position and not
    // by name.
    GameObject* window =
        Hidden(ui::MakeImage(root, "AttendanceWindow", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))->gameObject());
    ui::MakeImage(window, "Back", {0, 0}, {680, 1000}, kPanel);
    Term(ui::MakeText(window, "TitleText", {0, 450}, {500, 60}, "", 34)->gameObject(), "Attendance_Title");
    engine::Button* close = ui::MakeButton(window, "CloseButton", {290, 450}, {70, 70}, Color::bytes(120, 60, 60), " ", 22);
    Term(close->gameObject()->findChild("Text"), "Attendance_Close");
    GameObject* grid = ui::MakeRect(window, "Grid", {0, -30}, {640, 840});
    auto* layout = grid->addComponent<engine::GridLayoutGroup>();
    layout->cellSize = {100, 130};
    layout->spacing = {8, 10};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Six columns fill the grid's width exactly: 6 x 100 + 5 x 8 = 640. Thirty days make five
    // rows, 5 x 130 + 4 x 10 = 690 of the 840 units of height.
    layout->constraintCount = 6;
}

// The name has to match the one AttendanceButtonTouch instantiates, and the registration has to
// come before the calendar is first opened.
void RegisterAttendanceTemplates() { engine::Resources::registerTemplate("4UI/AttendanceCell", BuildAttendanceCell); }
