// The looks of the stat-level and class-upgrade panels: the two cell templates and the panels'
// frames (back button and the content the cells go into), built when the scene brings none.

#include "battle/field/GameScene.h"
#include "battle/field/upgrades/UpgradeTemplates.h"
#include "core/ui/UiBuild.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;

namespace {

const Color kCell = Color::bytes(48, 56, 80);
const Color kButton = Color::bytes(70, 120, 86);
const Color kAccent = Color::bytes(220, 170, 60);

engine::Image* Deco(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size, Color color,
                    const std::string& sprite = "") {
    engine::Image* img = ui::MakeImage(parent, name, pos, size, color, sprite);
    img->raycastTarget = false;  // only the cell's button takes the touch
    return img;
}

std::unique_ptr<GameObject> CellRoot(engine::World& world, const std::string& name, engine::Vector2 size) {
    auto root = GameObject::createDetached(world, name);
    root->addComponent<engine::RectTransform>()->sizeDelta = size;
    auto* back = root->addComponent<engine::Image>();
    back->setColor(kCell);
    back->raycastTarget = false;
    return root;
}

// A points-spending pair the cell keeps for its level texts' logic; this panel buys with gold
// only, so they stay out of sight.
void HiddenButton(GameObject* cell, const std::string& name) {
    ui::MakeButton(cell, name, {0, 0}, {10, 10}, kButton)->gameObject()->setActive(false);
}

// One stat row: icon with its level, the stat's name and value, gold against price, the buy button.
std::unique_ptr<GameObject> BuildStatCell(engine::World& world) {
    auto cell = CellRoot(world, "StatCell", {132, 196});
    GameObject* image = ui::MakeRect(cell.get(), "StatImage", {0, 64}, {132, 56});
    engine::Image* icon = Deco(image, "StatImage", {-36, 0}, {46, 46}, Color(1, 1, 1, 1));
    Deco(icon->gameObject(), "StatImageSub", {10, -10}, {26, 26}, Color(1, 1, 1, 0.9f))->gameObject()->setActive(false);
    ui::MakeText(image, "LevelText", {24, 0}, {76, 30}, "Lv 0", 20);
    engine::Text* type = ui::MakeText(cell.get(), "LevelStatTypeText", {0, 20}, {128, 24}, "", 18);
    ui::MakeText(type->gameObject(), "StatNumberText", {0, -22}, {128, 24}, "+0%", 20);
    ui::MakeText(cell.get(), "PointNumber", {0, -26}, {128, 22}, "", 16);
    HiddenButton(cell.get(), "LevelUpButton");
    HiddenButton(cell.get(), "LevelDownButton");
    GameObject* price = ui::MakeRect(cell.get(), "PriceRoot", {0, -70}, {124, 50});
    engine::Button* up = ui::MakeButton(price, "UpButton", {0, 0}, {124, 50}, kButton);
    ui::MakeText(up->gameObject(), "Text", {0, 11}, {120, 24}, "", 18);
    ui::MakeText(price, "PriceNumberText", {0, -11}, {120, 24}, "", 18, engine::TextAnchor::MiddleCenter, kAccent);
    return cell;
}

// One class row: class name, icon and level, the bonus so far, the buy button with its step.
std::unique_ptr<GameObject> BuildUpgradeCell(engine::World& world) {
    auto cell = CellRoot(world, "UpgradeCell", {168, 96});
    GameObject* image = ui::MakeRect(cell.get(), "UpgradeImage", {-42, 0}, {80, 92});
    ui::MakeText(image, "ClassTypeText", {0, 32}, {80, 24}, "", 16);
    Deco(image, "ClassImage", {0, 2}, {36, 36}, Color(1, 1, 1, 1));
    engine::Text* level = ui::MakeText(image, "UpgradeLevelText", {0, -30}, {80, 24}, "Lv 0", 18);
    // The mark of a finished row.
    ui::MakeText(level->gameObject(), "MaxMark", {26, 0}, {40, 24}, "MAX", 14, engine::TextAnchor::MiddleCenter, kAccent)
        ->gameObject()
        ->setActive(false);
    GameObject* exp = ui::MakeRect(cell.get(), "ExpText", {40, 28}, {84, 26});
    ui::MakeText(exp, "ExpNumberText", {0, 0}, {84, 26}, "+0%", 20);
    GameObject* price = ui::MakeRect(cell.get(), "PriceRoot", {40, -16}, {84, 58});
    engine::Button* up = ui::MakeButton(price, "UpButton", {0, 0}, {84, 58}, kButton);
    ui::MakeText(up->gameObject(), "ATKText", {0, 12}, {82, 24}, "", 14);
    ui::MakeText(price, "PriceNumberText", {0, -12}, {82, 24}, "", 18, engine::TextAnchor::MiddleCenter, kAccent);
    return cell;
}

// The panel's frame: a back button and the content four levels down (back, view, viewport,
// content), the way a scroll view nests its cells.
void BuildPanel(GameObject* panel, const char* backButton, const char* content, bool grid) {
    GameObject* back = ui::MakeRect(panel, std::string(content) + "Back", {0, 0}, {700, 210});
    GameObject* view = ui::MakeRect(back, std::string(content) + "View", {-16, 0}, {668, 204});
    GameObject* port = ui::MakeRect(view, "Viewport", {0, 0}, {668, 204});
    GameObject* cells = ui::MakeRect(port, content, {0, 0}, {668, 204});
    if (grid) {
        auto* layout = cells->addComponent<engine::GridLayoutGroup>();
        layout->cellSize = {162, 96};
        layout->spacing = {6, 6};
        layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        layout->constraintCount = 4;
        layout->padding = {4, 0, 4, 0};
    } else {
        auto* layout = cells->addComponent<engine::HorizontalLayoutGroup>();
        layout->spacing = 1;
        layout->padding = {0, 0, 4, 0};
    }
    ui::MakeButton(panel, backButton, {334, 118}, {40, 40}, Color::bytes(70, 86, 120), "X", 20);
}

}  // namespace

void RegisterUpgradeTemplates() {
    engine::Resources::registerTemplate("ETC/StatCell", BuildStatCell);
    engine::Resources::registerTemplate("ETC/UpgradeCell", BuildUpgradeCell);
}

void GameScene::UpgradePanelsMake() {
    GameObject* stat = LevelStatRoot ? LevelStatRoot->child(0) : nullptr;
    if (stat && stat->childCount() == 0) BuildPanel(stat, "LevelStatBackXButton", "StatContent", false);
    GameObject* upgrade = UpgradeRoot ? UpgradeRoot->child(0) : nullptr;
    if (upgrade && upgrade->childCount() == 0) BuildPanel(upgrade, "UpgradeBackXButton", "UpgradeContent", true);
}
