/*
 * Builds the stamina screens from plain widgets and gives them no behaviour of their own.
 * StaminaObjectsMake is the entry: it puts pool views on the stage and boss pages where the page
 * exists and lacks them, then makes the refill panel. StaminaTextOf looks up the views and their
 * texts by the names given here, so a rename has to be made in both places.
 */
#include "lobby/progression/stamina/StaminaData.h"

#include "core/GameEnums.h"
#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

using engine::Color;
using engine::GameObject;
using ui::FirstChild;
using ui::Hidden;
using ui::Term;
using ui::TermButton;

namespace {

const Color kPanel = Color::bytes(32, 40, 52, 245);

// The icons, the refill buttons and the close button are children of StaminaPlusBack, next to
// Panel rather than inside it, so their paths start at StaminaPlusBack. The canvas root is active
// while StaminaPlusBack starts hidden.
void RefillPanel(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "StamiaPlusRoot", 250);
    GameObject* back = Hidden(ui::MakeImage(root, "StaminaPlusBack", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject());
    GameObject* panel = ui::MakeImage(back, "Panel", {0, 0}, {600, 640}, kPanel)->gameObject();
    Term(ui::MakeText(panel, "TitleText", {0, 260}, {520, 60}, "", 32)->gameObject(), "MainScene_StaminaPlusTitle");
    ui::MakeButton(back, "CloseButton", {260, 280}, {60, 60}, Color::bytes(120, 60, 60), "X", 28);
    GameObject* icons = ui::MakeRect(back, "ItemRoot", {0, 140}, {120, 120});
    // Each name serves as child name and as image path, and the color with the same index belongs
    // to it. The four icons lie on one spot, all hidden, so one has to be switched on for the pool
    // in question.
    static const char* const kIcons[4] = {"SearchStamina", "FightStamina", "WordBossStamina", "TowerStamina"};
    static const Color kColors[4] = {Color::bytes(120, 220, 120), Color::bytes(230, 120, 80), Color::bytes(200, 90, 200),
                                     Color::bytes(90, 200, 230)};
    for (int i = 0; i < 4; ++i)
        Hidden(ui::MakeImage(icons, kIcons[i], {0, 0}, {110, 110}, kColors[i], std::string("5UI/Item/") + kIcons[i])
                   ->gameObject());
    Term(ui::MakeText(back, "InfoText", {0, 40}, {520, 50}, "", 24)->gameObject(), "MainScene_StaminaPlusInfo");
    GameObject* buttons = ui::MakeRect(back, "ButtonContent", {0, -130}, {560, 200});
    GameObject* gold = ui::MakeButton(buttons, "GoldButton", {-140, 0}, {250, 170}, Color::bytes(200, 150, 50))->gameObject();
    Term(ui::MakeText(gold, "Text", {0, 50}, {240, 40}, "", 24)->gameObject(), "MainScene_StaminaPlusGold");
    ui::MakeText(gold, "PriceText", {0, 0}, {240, 40}, "", 24);
    ui::MakeText(gold, "LimitText", {0, -50}, {240, 40}, "", 22);
    GameObject* free = ui::MakeButton(buttons, "FreeButton", {140, 0}, {250, 170}, Color::bytes(70, 150, 90))->gameObject();
    Term(ui::MakeText(free, "Text", {0, 50}, {240, 40}, "", 24)->gameObject(), "MainScene_StaminaPlusFree");
    ui::MakeText(free, "LimitText", {0, -50}, {240, 40}, "", 22);
    Hidden(ui::MakeText(free, "TimerText", {0, 0}, {240, 40}, "", 22)->gameObject());

    // A question laid over the whole refill panel, hidden at first.
    GameObject* ads = Hidden(ui::MakeImage(back, "AdsWindow", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.5f))->gameObject());
    GameObject* box = ui::MakeImage(ads, "Box", {0, 0}, {480, 320}, Color::bytes(40, 50, 64))->gameObject();
    Term(ui::MakeText(box, "Text", {0, 70}, {440, 90}, "", 26)->gameObject(), "MainScene_StaminaFreeAsk");
    // The FreeButton in here shares its name with the one in ButtonContent, so a lookup has to go
    // by path, BuyContent/FreeButton for this one.
    GameObject* content = ui::MakeRect(ads, "BuyContent", {0, -80}, {440, 90});
    TermButton(content, "FreeButton", {0, 0}, {240, 80}, Color::bytes(70, 150, 90), "NoticeOK", 28);
    ui::MakeButton(ads, "CloseButton", {210, 130}, {56, 56}, Color::bytes(120, 60, 60), "X", 26);
}

}  // namespace

GameObject* StaminaViewMake(GameObject* parent, const std::string& name, engine::Vector2 pos, const std::string& itemCode) {
    GameObject* view = ui::MakeImage(parent, name, pos, {250, 64}, Color::bytes(16, 20, 26, 220))->gameObject();
    // A code other than these two, SearchStamina included, gets the green.
    const Color tint = itemCode == "FightStamina"      ? Color::bytes(230, 120, 80)
                       : itemCode == "WordBossStamina" ? Color::bytes(200, 90, 200)
                                                       : Color::bytes(120, 220, 120);
    ui::MakeImage(view, "Icon", {-100, 0}, {44, 44}, tint, "5UI/Item/" + itemCode)->raycastTarget = false;
    ui::MakeText(view, "StText", {-20, 10}, {120, 36}, "", 26);
    // StaminaTickCode writes the countdown here and empties it again when the pool is full.
    ui::MakeText(view, "StTimeText", {-20, -18}, {120, 26}, "", 18, engine::TextAnchor::MiddleCenter,
                 Color::bytes(200, 210, 200));
    ui::MakeButton(view, "StPlusButton", {90, 0}, {50, 50}, Color::bytes(70, 130, 70), "+", 28);
    return view;
}

void StaminaObjectsMake(engine::World& w) {
    if (GameObject* overlay = FirstChild(w.find("StageBackRoot1"))) {
        // The check by name keeps a second call from adding a second view.
        if (!overlay->findChild("StaminaViewRoot")) StaminaViewMake(overlay, "StaminaViewRoot", {-200, 480}, "SearchStamina");
        if (!overlay->findChild("FStaminaViewRoot")) StaminaViewMake(overlay, "FStaminaViewRoot", {80, 480}, "FightStamina");
    }
    // The boss page may be absent; its view is then left out, and StaminaTextOf returns null for
    // that pool, which the stamina code's SetText accepts.
    if (GameObject* bossPage = FirstChild(w.find("BossStageBackRoot")))
        if (!bossPage->findChild("BossStaminaViewRoot")) StaminaViewMake(bossPage, "BossStaminaViewRoot", {200, 480}, "WordBossStamina");
    RefillPanel(w);
}
