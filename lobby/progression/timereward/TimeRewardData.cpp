/*
 * Builds the stage page's idle reward box and its popup in one pass. Both hang under the first
 * child of "StageBackRoot1", which must therefore exist before the call. Fixed captions get a
 * localization term, while the rate and amount texts start empty. No clicks are wired here.
 */
#include "lobby/progression/timereward/TimeRewardData.h"

#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

using engine::Color;
using engine::GameObject;
using ui::FirstChild;
using ui::Term;

namespace {

}  // namespace

void TimeRewardObjectsMake(engine::World& w) {
    GameObject* overlay = FirstChild(w.find("StageBackRoot1"));
    // The popup root doubles as the "already built" mark, so a second call adds nothing.
    if (!overlay || overlay->findChild("GetTimeItemRoot")) return;
    GameObject* box = ui::MakeButton(overlay, "BoxItemGetButton", {290, 390}, {100, 100}, Color::bytes(170, 120, 60))
                          ->gameObject();
    // The icon takes no raycasts, so a tap on it is left to the button underneath.
    ui::MakeImage(box, "Icon", {0, 8}, {64, 56}, Color::bytes(220, 170, 80), "5UI/Lobby/TimeRewardBox")->raycastTarget = false;
    Term(ui::MakeText(box, "Text", {0, -36}, {110, 28}, "", 18)->gameObject(), "MainScene_TimeRewardBox");

    GameObject* root = ui::MakeFullRect(overlay, "GetTimeItemRoot");
    GameObject* panel = ui::MakeImage(root, "GetTimeItemBack", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject();
    // Only the panel is switched off; its parent root stays active.
    panel->setActive(false);
    GameObject* view = ui::MakeImage(panel, "ItemView", {0, 0}, {600, 700}, Color::bytes(32, 40, 52, 245))->gameObject();
    Term(ui::MakeText(view, "TitleText", {0, 300}, {540, 60}, "", 32)->gameObject(), "MainScene_TimeRewardTitle");
    GameObject* rows = ui::MakeRect(view, "GetItemBack", {0, 20}, {560, 440});
    static const char* const kIcons[4] = {"Gold", "Gem", "Token", "HonorCoin"};
    static const Color kColors[4] = {Color::bytes(230, 190, 60), Color::bytes(90, 200, 230), Color::bytes(120, 220, 120),
                                     Color::bytes(230, 120, 80)};
    for (int i = 0; i < 4; ++i) {
        // Rows are 100 high on a step of 110, which leaves a gap of 10: y runs 165, 55, -55, -165.
        // The object name joins "Row" and the icon name, as in "RowGold".
        GameObject* row = ui::MakeImage(rows, std::string("Row") + kIcons[i], {0, 165.0f - 110.0f * float(i)}, {560, 100},
                                        Color::bytes(44, 54, 70))
                              ->gameObject();
        ui::MakeImage(row, "Icon", {-230, 0}, {70, 70}, kColors[i], std::string("5UI/Item/") + kIcons[i])->raycastTarget =
            false;
        ui::MakeText(row, "NTextPlus", {-60, 22}, {240, 40}, "", 24, engine::TextAnchor::MiddleLeft,
                     Color::bytes(150, 240, 160));
        ui::MakeText(row, "NText", {-60, -22}, {240, 40}, "", 26, engine::TextAnchor::MiddleLeft);
        Term(ui::MakeText(row, "PerHourText", {180, 22}, {160, 36}, "", 20)->gameObject(), "MainScene_TimeRewardPerHour");
    }
    ui::MakeButton(panel, "Button_Close", {270, 320}, {60, 60}, Color::bytes(120, 60, 60), "X", 28);
    engine::Button* get = ui::MakeButton(panel, "GetButton", {0, -270}, {260, 90}, Color::bytes(70, 150, 90), " ", 32);
    Term(get->gameObject()->findChild("Text"), "MainScene_TimeRewardGet");
}
