#include "battle/field/tower/TowerPanel.h"

#include <memory>
#include <string>

#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

using engine::Color;
using engine::GameObject;

namespace {

const Color kBack = Color::bytes(24, 28, 40, 235);
const Color kCard = Color::bytes(58, 64, 86);
const Color kButton = Color::bytes(70, 86, 120);
const Color kAccent = Color::bytes(220, 170, 60);

constexpr int kPickSlots = 8;  // a floor offers eight picks

void Localize(GameObject* textObject, const char* term) {
    if (textObject) engine::LocalizedText::ensure(*textObject).setTerm(term);
}

GameObject* Hidden(GameObject* o) {
    o->setActive(false);
    return o;
}

// An artifact's card: its frame, grade, name and picture ("ArtifactCell"), and its main effect
// with the three level effects under it ("ArtifactStatRoot"); the pick fills them in.
void BuildArtifactCard(GameObject* parent, float top) {
    GameObject* cell = ui::MakeRect(parent, "ArtifactCell", {0, top - 120}, {200, 240});
    ui::MakeImage(cell, "CellBackImage", {0, 0}, {200, 240}, kCard);
    GameObject* tier = ui::MakeImage(cell, "TierBack", {0, 100}, {120, 34}, kButton)->gameObject();
    ui::MakeText(tier, "TierText", {0, 0}, {120, 34}, "", 20);
    GameObject* picture = ui::MakeRect(cell, "ArtifactImage", {0, 10}, {120, 120});
    ui::MakeImage(picture, "Image", {0, 0}, {120, 120}, Color::white(), "1Character/ArtifactImage_2d/ArtifactImage0");
    // The name sits on a dark band: the frame takes the grade's colour, the lightest of which is white.
    ui::MakeImage(cell, "NameBack", {0, -90}, {196, 44}, Color(0, 0, 0, 0.55f));
    ui::MakeText(cell, "NameText", {0, -90}, {190, 44}, "", 22);

    // Four rows of up to four lines each: the main effect, then the three level effects.
    GameObject* stats = ui::MakeRect(parent, "ArtifactStatRoot", {0, top - 395}, {200, 300});
    GameObject* back = ui::MakeImage(stats, "StatBack", {0, 0}, {200, 300}, kCard)->gameObject();
    GameObject* grid = ui::MakeRect(back, "ArtifactExpGrid", {0, 0}, {196, 296});
    for (int row = 0; row < 4; ++row) {
        GameObject* r = ui::MakeRect(grid, "ExpRow" + std::to_string(row), {0, 111.0f - 74.0f * row}, {196, 72});
        GameObject* active = ui::MakeRect(r, "ActiveImage", {-88, 0}, {16, 16});
        ui::MakeImage(active, "On", {0, 0}, {14, 14}, kAccent);
        ui::MakeText(r, "ExpText", {8, 0}, {170, 70}, "", 14, engine::TextAnchor::MiddleLeft);
        Hidden(ui::MakeText(r, "ExpOpenText", {8, -20}, {170, 20}, "", 12, engine::TextAnchor::MiddleLeft)->gameObject());
        if (row > 0) r->setActive(false);  // a level effect row shows once its card is filled
    }
}

void BuildOffer(GameObject* group) {
    GameObject* offer = ui::MakeImage(group, "ArtifactSelectBack", {0, 90}, {690, 760}, kBack)->gameObject();
    Localize(ui::MakeText(offer, "TitleText", {0, 340}, {600, 60}, "Choose an artifact", 32, engine::TextAnchor::MiddleCenter,
                          kAccent)->gameObject(),
             "TowerArtifactPick");
    GameObject* grid = ui::MakeRect(offer, "Grid", {0, -20}, {660, 640});
    for (int c = 0; c < 3; ++c) {
        GameObject* cell = ui::MakeRect(grid, "ArtifactSelectCell" + std::to_string(c), {-220.0f + 220.0f * c, 0}, {210, 640});
        GameObject* effect = ui::MakeRect(cell, "Effect", {0, 0}, {210, 640});
        Hidden(ui::MakeImage(effect, "ViewEffect", {0, 0}, {210, 640}, Color(1, 0.85f, 0.4f, 0.25f))->gameObject());
        Hidden(ui::MakeImage(effect, "SelectEffect", {0, 0}, {214, 644}, Color(1, 1, 1, 0.5f))->gameObject());
        BuildArtifactCard(cell, 310);
        engine::Button* select = ui::MakeButton(cell, "SelectButton", {0, -280}, {180, 64}, kButton, "Select", 24);
        Localize(select->gameObject()->findChild("Text"), "TowerArtifactSelect");
    }
    offer->setActive(false);
}

void BuildChosenList(GameObject* group) {
    GameObject* view = ui::MakeRect(group, "ArtifactViewBack", {0, -400}, {700, 150});
    // One slot per pick, filled in pick order.
    GameObject* chosen = ui::MakeImage(view, "SelectedArtifactBack", {-60, 0}, {580, 100}, kBack)->gameObject();
    GameObject* slots = ui::MakeRect(chosen, "Slots", {0, 0}, {570, 90});
    for (int p = 0; p < kPickSlots; ++p) {
        GameObject* slot = ui::MakeImage(slots, "Slot" + std::to_string(p), {-248.0f + 71.0f * p, 0}, {64, 64}, kCard)->gameObject();
        GameObject* cell = ui::MakeRect(slot, "ArtifactCell", {0, 0}, {64, 64});
        GameObject* picture = ui::MakeRect(cell, "ArtifactImage", {0, 0}, {60, 60});
        ui::MakeImage(picture, "Image", {0, 0}, {60, 60}, Color::white());
        cell->setActive(false);
    }
    Localize(ui::MakeButton(view, "SelectedArtifactViewButton", {300, 0}, {90, 90}, kButton, "List", 22)
                 ->gameObject()
                 ->findChild("Text"),
             "TowerArtifactList");

    // The whole list of chosen artifacts, as cards, over the offer.
    GameObject* list = ui::MakeImage(view, "SelectedArtifactViewBack", {0, 620}, {690, 900}, kBack)->gameObject();
    GameObject* scrollObject = ui::MakeRect(list, "Scroll View", {0, -20}, {660, 840});
    auto* scroll = scrollObject->addComponent<engine::ScrollRect>();
    GameObject* viewport = ui::MakeRect(scrollObject, "Viewport", {0, 0}, {660, 840});
    GameObject* content = ui::MakeRect(viewport, "Content", {0, 0}, {660, 840});
    auto* layout = content->addComponent<engine::GridLayoutGroup>();
    layout->cellSize = {210, 580};
    layout->spacing = {10, 10};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 3;
    scroll->setViewport(viewport);
    scroll->setContent(content);
    list->setActive(false);
    Hidden(ui::MakeButton(view, "SelectedArtifactViewButton2", {300, 1040}, {80, 80}, kButton, "X", 28)->gameObject());
    view->setActive(false);
}

// One line of the list of chosen artifacts: the same card as an offer cell.
std::unique_ptr<GameObject> BuildListEntry(engine::World& w) {
    auto root = GameObject::createDetached(w, "SelectedArtifactViewCell");
    root->addComponent<engine::RectTransform>()->sizeDelta = {210, 580};
    BuildArtifactCard(root.get(), 280);
    return root;
}

}  // namespace

void BuildTowerObjects(GameObject* canvas, GameObject* canvas2) {
    // The relocation counter belongs to the artifact that grants relocations; it shows only
    // when one is in effect.
    GameObject* move = ui::MakeImage(canvas, "Artifact_HeroMove", {-300, 420}, {110, 50}, kBack)->gameObject();
    ui::MakeText(move, "Artifact_HeroMoveNumText", {0, 0}, {110, 50}, "0", 26, engine::TextAnchor::MiddleCenter, kAccent);
    move->setActive(false);

    GameObject* root = ui::MakeFullRect(canvas2, "MStageRoot");
    GameObject* panel = ui::MakeFullRect(root, "TowerArtifactPanel");
    // While an offer opens, touches stop here.
    Hidden(ui::MakeImage(panel, "TouchX", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.01f))->gameObject());
    Hidden(ui::MakeButton(panel, "testButton", {300, 330}, {100, 60}, Color::bytes(150, 60, 150), "Pick", 22)->gameObject());
    GameObject* group = ui::MakeFullRect(panel, "CanvasGroup");
    group->addComponent<engine::CanvasGroup>();
    BuildOffer(group);
    BuildChosenList(group);
    panel->setActive(false);
}

void RegisterTowerTemplates() { engine::Resources::registerTemplate("4UI/SelectedArtifactViewCell", BuildListEntry); }
