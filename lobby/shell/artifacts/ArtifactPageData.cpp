// The artifact page as data. Like the hero page it scrolls: the four equip slots of the active
// preset with the preset tabs, then the owned artifacts not equipped, then those not owned yet;
// the info panel is a canvas of its own above the lobby.

#include "lobby/shell/CollectionPageData.h"

#include <memory>

#include "core/ui/UiBuild.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/artifacts/ArtifactCellScript.h"
#include "lobby/shell/heroes/PageBuild.h"

using namespace page_build;

namespace {

// The builders of the page and the info panel share these numbers, and BuildArtifactCell reads
// cardHeight too, so the card, its tier band and its foot stay the same height. The page kind in
// the header sets rows 240 units apart, so a height of 220 leaves 20 units between rows; change
// the two together.
const collection_build::PageLooks kLooks{
    .noun = "Artifact", .cardTemplate = "ETC/ArtifactCell", .cardHeight = 220, .contentHeight = 1500,
    .topBackHeight = 370, .topBackY = -205, .tabFocus = Color::bytes(108, 203, 109), .ownedListY = -480,
    .notOwnedListY = -760, .useTerm = "ArtifactUseButton", .removeTerm = "ArtifactRemoveButton", .useRootY = -230,
    .useRootHeight = 320, .useHintY = 128, .useCloseY = 120, .useCardY = -20};

// Returns the card to its caller as owner; the raw pointers used here point to its children. The
// template name is written out in kLooks, in kArtifactPage and in the registration below, and the
// three have to agree.
std::unique_ptr<GameObject> BuildArtifactCell(engine::World& w) {
    auto card = collection_build::Card(w, "ArtifactCell", kLooks.cardHeight);
    card->addComponent<ArtifactCellScript>();
    GameObject* c = card.get();
    GameObject* picture = ui::MakeRect(c, "ArtifactImage", {0, 22}, {120, 120});
    Picture(picture, "Picture", {0, 0}, {120, 120}, Color::white());
    collection_build::TierBand(c, kLooks.cardHeight);
    Label(c, "NameText", {0, -54}, {156, 30}, 20);
    collection_build::CardFoot(c, kLooks.cardHeight);
    // Only the equip cards ever show it: a free slot.
    GameObject* empty = Hidden(Picture(c, "ArtifactEmptyCell", {0, 0}, {160, 220}, Color::bytes(30, 36, 46)));
    // The term goes on the text's own object. As a child of the hidden cell, the text appears and
    // disappears with it.
    Term(Label(empty, "Text", {0, 0}, {150, 40}, 22, engine::TextAnchor::MiddleCenter, Color::bytes(150, 160, 175))
             ->gameObject(),
         "ArtifactEmptySlot");
    return card;
}

void ArtifactPage(GameObject* page) {
    collection_build::PageLists(page, kLooks);
    collection_build::PageOverlays(page, kLooks);
}

// MainScene picks these rows by child index, 0 for the main effect and 1 to 3 for the level
// effects, so the order in which they are made is part of the contract.
void EffectRows(GameObject* window) {
    GameObject* stat = ui::MakeRect(window, "ArtifactStatRoot", {0, -40}, {650, 520});
    GameObject* back = Picture(stat, "ExpBack", {0, 0}, {650, 520}, Color::bytes(26, 32, 42));
    GameObject* grid = ui::MakeRect(back, "ArtifactExpGrid", {0, 0}, {630, 500});
    for (int i = 0; i < 4; ++i) {
        const bool main = i == 0;
        // The main row sits at 180, the level rows at 60, -50 and -160. The step of 110 with a
        // height of 96 leaves 14 units between level rows.
        GameObject* row = ui::MakeRect(grid, main ? "MainEffect" : "LevelEffect" + std::to_string(i),
                                       {0, main ? 180.0f : 60.0f - 110.0f * float(i - 1)}, {630, main ? 110.0f : 96.0f});
        Picture(row, "Back", {0, 0}, {630, main ? 106.0f : 92.0f}, Color::bytes(40, 48, 62));
        if (!main) {
            GameObject* mark = Picture(row, "ActiveImage", {-280, 0}, {40, 40}, Color::bytes(20, 20, 20));
            // Has to stay the first child of ActiveImage, since ArtifactLevelEffectViewCode
            // reaches it by index 0. It starts hidden, as for a locked effect.
            Hidden(Picture(mark, "Mark", {0, 0}, {30, 30}, Color::bytes(90, 230, 110), "5UI/Lobby/Check"));
            // Its text is copied behind the effect; it is not drawn itself.
            Label(row, "ExpOpenText", {0, 0}, {10, 10}, 2, engine::TextAnchor::MiddleCenter, Color(1, 1, 1, 0));
        }
        // Level rows move the text 30 units right and make it 60 narrower, which keeps the right
        // edge in place and frees the left for the mark.
        Label(row, "ExpText", {main ? 0.0f : 30.0f, 0}, {main ? 600.0f : 540.0f, 90}, 22,
              engine::TextAnchor::MiddleLeft);
    }
}

void InfoPanel(GameObject* canvas) {
    GameObject* window = collection_build::InfoWindow(canvas, kLooks, 1110, {300, 510}, {0, 360});
    EffectRows(window);
    collection_build::InfoActions(window, kLooks, -450);
    GameObject* grid = collection_build::UpgradeDisplay(window, kLooks, 1100);
    Hidden(Picture(grid, "Banner", {0, 0}, {560, 64}, Color::bytes(200, 140, 40)));
}

}  // namespace

void ArtifactPageObjectsMake(GameObject* menu) {
    GameObject* page = Hidden(ui::MakeFullRect(menu, "ArtifactSelectBack"));
    ArtifactPage(page);
}

void ArtifactInfoViewObjectsMake(engine::World& w) { InfoPanel(ui::MakeCanvas(w, "ArtifactInfoViewRoot", 150)); }

// Has to run before a card is instantiated by this name.
void RegisterArtifactPageTemplates() { engine::Resources::registerTemplate("ETC/ArtifactCell", BuildArtifactCell); }
