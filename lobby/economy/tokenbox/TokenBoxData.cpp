// The token box window as data: "TokenBoxOpenRoot" (its child 0 the window with the box, the
// count choice, the opening effects, the six reward cells and the odds list), and a plain odds
// list cell for builds that do not have the exploration's own one.

#include "core/ui/UiBuild.h"
#include "engine/render/ParticleEffect.h"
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

// A count option: a button with its label and the "select" shade drawn over it when not chosen.
GameObject* CountOption(GameObject* grid, const char* name, float x, const char* labelName, const char* term,
                        bool button) {
    GameObject* o = button ? ui::MakeButton(grid, name, {x, 0}, {180, 70}, Color::bytes(70, 110, 160))->gameObject()
                           : ui::MakeImage(grid, name, {x, 0}, {180, 70}, Color::bytes(60, 66, 80))->gameObject();
    engine::Text* label = ui::MakeText(o, labelName, {0, 0}, {180, 70}, "", 24);
    if (term) Term(label->gameObject(), term);
    engine::Image* shade = ui::MakeImage(o, "select", {0, 0}, {180, 70}, Color(0, 0, 0, 0.55f));
    shade->raycastTarget = false;
    return o;
}

void TokenWindow(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "TokenBoxOpenRoot", 210);
    GameObject* window = Hidden(ui::MakeImage(root, "TokenBoxWindow", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))->gameObject());
    ui::MakeImage(window, "Back", {0, 40}, {640, 1000}, kPanel);
    ui::MakeText(window, "TitleText", {0, 490}, {500, 60}, "", 34);
    Term(window->findChild("TitleText"), "TokenBox_Title");

    // The glow behind the box as it opens.
    GameObject* glow = Hidden(ui::MakeImage(window, "BoxOpenEffect", {0, 230}, {50, 50}, Color(1, 0.9f, 0.5f, 0.25f))->gameObject());
    glow->getComponent<engine::Image>()->raycastTarget = false;
    glow->addComponent<engine::ParticleEffect>(1.0f, true);

    // The box: closed it is the button that opens; open it shows while the rewards come.
    ui::MakeButton(window, "boxCloseImage", {0, 230}, {220, 200}, Color::bytes(170, 110, 50));
    Hidden(ui::MakeImage(window, "boxOpenImage", {0, 230}, {240, 200}, Color::bytes(230, 180, 80))->gameObject());
    ui::MakeText(window, "OpenText", {0, 90}, {560, 50}, "", 26);
    Term(window->findChild("OpenText"), "TokenBox_OpenText");

    GameObject* grid = ui::MakeRect(window, "CountGrid", {0, -10}, {600, 80});
    CountOption(grid, "OneButton", -200, "Text", "TokenBox_One", true);
    CountOption(grid, "MaxButton", 0, "MaxText", nullptr, true);
    // The price of a box, shaded with the options it stands beside.
    CountOption(grid, "PriceInfo", 200, "Text", "TokenBox_Price", false);

    GameObject* use = Hidden(ui::MakeRect(window, "TokenUseEffect", {-40, 250}, {240, 60}));
    ui::MakeText(use, "TokenNumText", {0, 0}, {240, 60}, "", 34, engine::TextAnchor::MiddleCenter,
                 Color::bytes(255, 120, 110));

    Hidden(ui::MakeImage(window, "RewardItemBack", {0, -170}, {600, 180}, Color::bytes(22, 28, 38))->gameObject());
    GameObject* rewards = Hidden(ui::MakeRect(window, "RewardItemGrid", {0, -170}, {600, 180}));
    auto* layout = rewards->addComponent<engine::GridLayoutGroup>();
    layout->cellSize = {90, 130};
    layout->spacing = {8, 8};
    for (int i = 0; i < 6; ++i) {
        GameObject* cell = Hidden(ui::MakeImage(rewards, "RewardCell" + std::to_string(i), {0, 0}, {90, 130},
                                                Color::bytes(50, 58, 74))
                                      ->gameObject());
        ItemIcons(cell, {0, 15}, 70);
        ui::MakeText(cell, "RewardNumberText", {0, -48}, {90, 32}, "0", 22);
    }

    TermButton(window, "Close_Button", {270, 490}, {70, 70}, Color::bytes(120, 60, 60), "TokenBox_Close", 22);
    Hidden(TermButton(window, "ResetButton", {0, -310}, {300, 80}, Color::bytes(70, 140, 90), "TokenBox_Again", 26));

    // The odds: one line per prize.
    GameObject* odds = ui::MakeRect(window, "BoxRewardView", {0, -400}, {600, 120});
    GameObject* list = ui::MakeRect(odds, "List", {0, 0}, {600, 120});
    GameObject* content = ui::MakeRect(list, "Content", {0, 0}, {600, 120});
    auto* line = content->addComponent<engine::GridLayoutGroup>();
    line->cellSize = {96, 110};
    line->spacing = {4, 4};

    // Over everything: the flash of the opening (it takes no touches).
    engine::Image* white = ui::MakeImage(window, "FullWhite", {0, 0}, {720, 1280}, Color(1, 1, 1, 0));
    white->raycastTarget = false;
}

std::unique_ptr<GameObject> BuildOddsCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "SearchItemListCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {96, 110};
    cell->addComponent<engine::Image>()->setColor(Color::bytes(44, 52, 66));
    ItemIcons(cell.get(), {0, 15}, 64);
    ui::MakeText(cell.get(), "PerText", {0, -40}, {96, 30}, "", 20);
    return cell;
}

}  // namespace

void TokenBoxObjectsMake(engine::World& world) { TokenWindow(world); }

void RegisterTokenBoxTemplates() {
    // The exploration list's cell serves the odds list; its own builder replaces this one.
    if (!engine::Resources::hasTemplate("4UI/SearchItemListCell"))
        engine::Resources::registerTemplate("4UI/SearchItemListCell", BuildOddsCell);
}
