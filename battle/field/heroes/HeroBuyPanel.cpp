// The widgets of the purchase panel and the objects the placement shows (selection marker, sell
// bubble and target, pop-up hero card, drop marker parts). Built once per battle when the scene
// does not bring them.

#include "battle/field/BattleNames.h"
#include "battle/field/GameScene.h"
#include "battle/field/scene/BattleTemplates.h"
#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

using engine::Color;
using engine::GameObject;

namespace {

const Color kCard = Color::bytes(48, 56, 80);
const Color kButton = Color::bytes(70, 86, 120);
const Color kAccent = Color::bytes(220, 170, 60);

// The five icons are stacked on the same point and all start inactive, so a card shows no element
// until one of them is switched on. Each name in the list is both the object name and the end of
// the sprite path, so "Fire" loads "5UI/Icon/Element_Fire"; renaming one changes both.
void ElementIcons(GameObject* parent, engine::Vector2 pos) {
    GameObject* icons = ui::MakeRect(parent, "ElementIcon", pos, {24, 24});
    for (const char* e : {"Fire", "Water", "Wood", "Light", "Dark"})
        ui::MakeImage(icons, e, {0, 0}, {22, 22}, Color(1, 1, 1, 1), std::string("5UI/Icon/Element_") + e)->gameObject()->setActive(false);
}

// The parts a hero card shows; the purchase cards and the pop-up card share them.
void CardFace(GameObject* card, engine::Vector2 size) {
    // The face is laid over a card that may itself be a button, so its images are taken out of
    // raycasts; otherwise they could catch the touch meant for the card.
    GameObject* back = ui::MakeImage(card, "CellBackImage", {0, 0}, size, Color(1, 1, 1, 1))->gameObject();
    back->getComponent<engine::Image>()->raycastTarget = false;
    ui::MakeImage(back, "CellBackImageN", {0, 0}, size, Color(1, 1, 1, 0.5f))->raycastTarget = false;
    GameObject* image = ui::MakeRect(card, "HeroImage", {0, 20}, {100, 100});
    ui::MakeImage(image, "Portrait", {0, 0}, {100, 100}, Color(1, 1, 1, 1))->raycastTarget = false;
    GameObject* type = ui::MakeRect(card, "ClassType", {0, -45}, {size.x, 30});
    // Offsets follow the card width so that icon and text meet without overlapping. At width 150
    // the icon is centred on -61 and ends at -50, and the 120 wide texts centred on 10 start at
    // -50; at width 170 both meet at -60.
    ui::MakeImage(type, "TypeImage", {-size.x / 2 + 14, 0}, {22, 22}, Color(1, 1, 1, 1))->raycastTarget = false;
    ui::MakeText(type, "TypeText", {10, -14}, {size.x - 30, 16}, "", 14);
    ui::MakeText(type, "NameText", {10, 4}, {size.x - 30, 20}, "", 18);
    ElementIcons(card, {size.x / 2 - 16, size.y / 2 - 16});
}

void BuildPurchasePanel(GameObject* panel) {
    GameObject* select = ui::MakeRect(panel, "HeroSelectBack", {-110, 0}, {480, 200});
    // Card centres fall at -160, 0 and 160; with a width of 150 that leaves gaps of 10 and a
    // margin of 5 at either end of the 480 wide row.
    for (int k = 0; k < 3; ++k) {
        GameObject* card = ui::MakeButton(select, "HeroCard" + std::to_string(k), {-160.0f + 160.0f * k, 0}, {150, 196}, kCard)
                               ->gameObject();
        CardFace(card, {150, 196});
        // Despite its name this is a bare rect holding the price; the button made for the purchase
        // is the whole card.
        GameObject* buy = ui::MakeRect(card, "HeroBuyButton", {0, -80}, {120, 30});
        ui::MakeText(buy, "HeroPriceNumberText", {0, 0}, {120, 30}, "", 22, engine::TextAnchor::MiddleCenter, kAccent);
        ui::MakeButton(card, "HeroInfoButton", {-55, 78}, {34, 34}, kButton, "i", 20);
        // The flash covers the full card, including the info button, so it must not take raycasts
        // while it is active.
        GameObject* effect = ui::MakeImage(card, "HeroBuyEffect", {0, 0}, {150, 196}, Color(1, 1, 0.7f, 0.4f))->gameObject();
        effect->getComponent<engine::Image>()->raycastTarget = false;
        effect->addComponent<engine::ParticleEffect>(0.5f);
        effect->setActive(false);
    }
    engine::Button* reRoll = ui::MakeButton(panel, "ReRollButton", {220, 50}, {110, 90}, kButton);
    engine::LocalizedText::ensure(*ui::MakeText(reRoll->gameObject(), "ReRollText", {0, 15}, {100, 30}, "Reroll", 20)->gameObject())
        .setTerm("BattleReroll");
    ui::MakeImage(reRoll->gameObject(), "RImage", {-30, -20}, {20, 20}, kAccent)->raycastTarget = false;
    ui::MakeText(reRoll->gameObject(), "ReRollPriceText", {10, -20}, {70, 30}, "", 20, engine::TextAnchor::MiddleCenter, kAccent);
    engine::Button* random = ui::MakeButton(panel, "RandomHeroBuyButton", {220, -50}, {110, 90}, kButton);
    engine::LocalizedText::ensure(*ui::MakeText(random->gameObject(), "RandomSummonText", {0, 15}, {100, 30}, "Random", 20)->gameObject())
        .setTerm("BattleRandomSummon");
    ui::MakeImage(random->gameObject(), "RImage", {-30, -20}, {20, 20}, kAccent)->raycastTarget = false;
    ui::MakeText(random->gameObject(), "PriceText", {10, -20}, {70, 30}, "", 20, engine::TextAnchor::MiddleCenter, kAccent);
    ui::MakeButton(panel, "HeroBuyBackXButton", {320, 90}, {40, 40}, kButton, "X", 20);
}

// Only the holder is switched off at the end. The root stays active, and it is the name
// HeroBuyPanelMake looks for before building.
void BuildPopUpCard(GameObject* canvas) {
    GameObject* root = ui::MakeRect(canvas, "SelectHeroImageViewRoot", {-250, 200}, {170, 220});
    GameObject* holder = ui::MakeRect(root, "SelectHeroImageViewHolder", {0, 0}, {170, 220});
    GameObject* card = ui::MakeImage(holder, "SelectHeroImageView", {0, 0}, {170, 220}, kCard)->gameObject();
    card->getComponent<engine::Image>()->raycastTarget = false;
    CardFace(card, {170, 220});
    GameObject* tier = ui::MakeImage(card, "TierBack", {0, -95}, {100, 24}, Color(1, 1, 1, 1))->gameObject();
    tier->getComponent<engine::Image>()->raycastTarget = false;
    ui::MakeText(tier, "TierText", {0, 0}, {100, 24}, "", 16);
    holder->setActive(false);
}

}  // namespace

// Each part is built only if its own name is not found, so objects placed in the scene are kept as
// they are. GroundPoint must already be filled by GroundPointMake and GroundMoveEffect looked up
// by GameStart, since the sell target and the drop marker depend on them.
void GameScene::HeroBuyPanelMake() {
    engine::World& w = world();
    GameObject* panel = HeroBuyRoot ? HeroBuyRoot->child(0) : nullptr;
    // HeroSelectBack stands for the whole panel: a scene panel that has it gets none of the other
    // widgets added.
    if (panel && !panel->findChild("HeroSelectBack")) BuildPurchasePanel(panel);
    GameObject* canvas = w.find(battle_names::Canvas);
    if (canvas && !w.find("SelectHeroImageViewRoot")) BuildPopUpCard(canvas);
    if (canvas && !w.find("HeroSellGoldViewRoot")) {
        GameObject* bubble = ui::MakeImage(canvas, "HeroSellGoldViewRoot", {0, 0}, {90, 40}, Color(0, 0, 0, 0.7f))->gameObject();
        bubble->getComponent<engine::Image>()->raycastTarget = false;
        ui::MakeText(bubble, "GoldText", {0, 0}, {90, 40}, "", 22, engine::TextAnchor::MiddleCenter, kAccent);
        bubble->setActive(false);
    }
    if (!w.find("HeroSelectGroundImage")) {
        GameObject* ring = w.createObject("HeroSelectGroundImage");
        // A quarter turn about X lays the upright sprite flat on the field.
        ring->setLocalEulerAngles({90, 0, 0});
        ring->setLocalScale({0.7f, 0.7f, 0.7f});
        ring->addComponent<engine::SpriteRenderer>("1Character/HeroEffect/SelectRing")->setColor(Color(0.4f, 1, 0.4f, 0.9f));
        ring->setActive(false);
    }
    if (!w.find("HeroMakeViewEffect")) w.createObject("HeroMakeViewEffect")->setActive(false);
    // The sell target sits on the free seventh bench column, a little above the tile there.
    if (!w.find("TrashCan")) {
        GameObject* trash = w.createObject("TrashCan");
        trash->setTag("TrashCan");
        // GameStart switches off collisions between this layer and every other, so the box makes
        // no trigger pairs and is there for ray casts, as the tiles are. The tag lets a hit on it
        // be told from a hit on a tile.
        trash->setLayer(battle_layers::GroundTouch);
        // 62 is the last index of the 63 tiles (8 * 7 + 6).
        trash->setPosition(GroundPoint[62] + engine::Vector3{0, 0.1f, 0});
        trash->setLocalEulerAngles({90, 0, 0});
        trash->addComponent<engine::SpriteRenderer>("3Ground/TrashCan")->setColor(Color::bytes(150, 60, 60));
        auto* box = trash->addComponent<engine::BoxCollider>();
        // The size is in the object's own axes; after the quarter turn the thin 0.1 side points
        // up.
        box->setSize({0.62f, 0.62f, 0.1f});
        box->setTrigger(true);
    }
    // The drop marker: child 0 shows a merge, child 1 a move; hidden by being moved far away.
    if (GroundMoveEffect) {
        // The child count decides what is made next: with no children the merge mark comes first
        // and then the move mark, while a scene that brings one child gets only the move mark.
        // This keeps the child indices fixed.
        while (GroundMoveEffect->childCount() < 2) {
            const bool merge = GroundMoveEffect->childCount() == 0;
            GameObject* part = w.createObject(merge ? "MergeMark" : "MoveMark", GroundMoveEffect);
            part->addComponent<engine::SpriteRenderer>(merge ? "1Character/HeroEffect/MergeMark" : "1Character/HeroEffect/MoveMark")
                ->setColor(merge ? Color(1, 0.8f, 0.2f, 0.8f) : Color(0.4f, 0.9f, 1, 0.8f));
        }
        GroundMoveEffect->setPosition(kParkedPosition);
        // The marker stays active from here on, so its position alone decides whether it is seen.
        GroundMoveEffect->setActive(true);
    }
}
