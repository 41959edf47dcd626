/*
 * Makes the castle already in the scene a trigger on its own layer, then adds the health display
 * to one canvas and the fade image to the other. CastleMake later finds the health objects by
 * name, so renaming one here silently drops it from the display.
 */
#include "battle/field/castle/CastleScene.h"

#include "battle/results/stageend/StageEndScene.h"
#include "core/ui/UiBuild.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

using engine::Color;
using engine::GameObject;

void BuildCastleObjects(engine::World& w, GameObject* canvas, GameObject* canvas2) {
    w.service<engine::Physics>().layers().setName(battle_layers::Tower, "Tower");
    if (GameObject* castle = w.find("Castle")) {
        castle->setLayer(battle_layers::Tower);
        castle->setTag("Tower");
        auto* box = castle->addComponent<engine::BoxCollider>();
        box->setSize({0.8f, 0.8f, 0.8f});
        box->setTrigger(true);
    }

    GameObject* hpRoot = ui::MakeRect(canvas, "CastleHpRoot", {0, 0}, {160, 40});
    ui::MakeImage(hpRoot, "HpBack", {0, 0}, {150, 22}, Color::bytes(40, 20, 20, 220));
    engine::Image* bar = ui::MakeImage(hpRoot, "Hpbar", {0, 0}, {146, 18}, Color::bytes(220, 60, 60));
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    ui::MakeText(hpRoot, "HpText", {0, 0}, {150, 30}, "100", 20);

    GameObject* fade = ui::MakeImage(canvas2, "FadeImage", {0, 0}, {720, 1280}, Color(0, 0, 0, 0))->gameObject();
    // The image covers 720 by 1280 even at zero alpha, so as a raycast target it would take
    // touches meant for what lies under it.
    fade->getComponent<engine::Image>()->raycastTarget = false;

    BuildStageEndObjects(w, canvas2);
}
