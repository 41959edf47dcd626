// The mail window as data: "MailRoot" (its child 0 the window with the list, the receive-all
// and close buttons and the empty-list line) and the post cell template "4UI/MailCell".

#include "core/ui/UiBuild.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "lobby/economy/EconomyUi.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;
using namespace economy_ui;

namespace {

const Color kPanel = Color::bytes(32, 40, 52, 245);

// Builds one detached post cell and hands ownership to the caller through the unique_ptr; the
// parts are made under cell.get() and go with it. Read from the centre, the 600 wide cell splits
// into item box -285 to -185, texts -170 to 130 and button 155 to 285, so widening one part means
// moving its neighbours.
std::unique_ptr<GameObject> BuildMailCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "MailCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {600, 120};
    cell->addComponent<engine::Image>()->setColor(Color::bytes(50, 58, 74));
    GameObject* back = ui::MakeImage(cell.get(), "ItemBack", {-235, 0}, {100, 100}, Color::bytes(30, 36, 48))->gameObject();
    ItemIcons(back, {0, 10}, 70);
    // The item count, title and time start empty because they differ per post; the button caption
    // is a fixed term.
    ui::MakeText(back, "ItemNumText", {0, -36}, {100, 30}, "", 20);
    ui::MakeText(cell.get(), "TitleText", {-20, 22}, {300, 44}, "", 24, engine::TextAnchor::MiddleLeft);
    ui::MakeText(cell.get(), "TimeText", {-20, -26}, {300, 36}, "", 20, engine::TextAnchor::MiddleLeft,
                 Color::bytes(200, 200, 160));
    TermButton(cell.get(), "GetButton", {220, 0}, {130, 70}, Color::bytes(70, 140, 90), "Mail_Get", 24);
    return cell;
}

}  // namespace

void MailObjectsMake(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "MailRoot", 220);
    // MailWindow is the one direct child made under the root, which keeps it at child 0. Add
    // further parts under the window, not under the root.
    GameObject* window = Hidden(ui::MakeImage(root, "MailWindow", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))->gameObject());
    ui::MakeImage(window, "Back", {0, 0}, {660, 1000}, kPanel);
    Term(ui::MakeText(window, "TitleText", {0, 450}, {500, 60}, "", 34)->gameObject(), "Mail_Title");
    TermButton(window, "CloseButton", {280, 450}, {70, 70}, Color::bytes(120, 60, 60), "Mail_Close", 22);
    TermButton(window, "AllGetButton", {0, -440}, {300, 80}, Color::bytes(70, 120, 200), "Mail_GetAll", 26);
    GameObject* view = ui::MakeRect(window, "Scroll View", {0, 0}, {620, 800});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    // Content and view both start at 620 by 800. With cells 120 high and a spacing of 10, a cell
    // takes 130, so six fit and 20 units of a seventh show.
    GameObject* content = ui::MakeRect(port, "MailContent", {0, 0}, {620, 800});
    auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 10;
    scroll->setViewport(port);
    scroll->setContent(content);
    Hidden(Term(ui::MakeText(window, "EmptyMailText", {0, 0}, {500, 60}, "", 26)->gameObject(), "MainScene_Post2"));
}

// Hands over the builder function, not a finished cell, so no world is needed yet. It has to run
// before the first request for "4UI/MailCell".
void RegisterMailTemplates() { engine::Resources::registerTemplate("4UI/MailCell", BuildMailCell); }
