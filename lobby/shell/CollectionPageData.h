#pragma once
// The collection pages as data. The hero page: the page under the lobby's menu root, its info
// panel (stats, skill card, options, level-up display), the option change panel and the option
// type list, and the card templates "ETC/HeroCell_A" and "ETC/HeroViewOptionCell". The artifact
// page: the page, its info panel (main effect, three level effects, level-up display) and the card
// template "ETC/ArtifactCell". Below them, the parts both pages build alike.

#include <memory>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

void HeroPageObjectsMake(engine::GameObject* menu);
void ArtifactPageObjectsMake(engine::GameObject* menu);
void HeroInfoViewObjectsMake(engine::World& world);
void ArtifactInfoViewObjectsMake(engine::World& world);
void RegisterHeroPageTemplates();
void RegisterArtifactPageTemplates();

namespace collection_build {

// A card of `height` (160 wide): its frame, which shows the tier colour, and the dark inside.
std::unique_ptr<engine::GameObject> Card(engine::World& world, const char* name, float height);
// The card's tier band, at its top.
void TierBand(engine::GameObject* card, float height);
// The card's foot: the level and the copies gauge, the level-up arrow, the "not owned" cover and
// the "new" mark.
void CardFoot(engine::GameObject* card, float height);

// How a page's parts are laid out (what is not here is the same on both pages).
struct PageLooks {
    const char* noun;  // names the objects: "HeroScrollView", "HaveHeroContentRoot", ...
    const char* cardTemplate;
    float cardHeight;
    float contentHeight;
    float topBackHeight, topBackY;  // the back behind the top row and its tabs
    engine::Color tabFocus;
    float ownedListY, notOwnedListY;
    const char* useTerm;      // the popup's and the info panel's "use" button
    const char* removeTerm;   // the popup's fourth button, or null
    float useRootY, useRootHeight, useHintY, useCloseY, useCardY;  // the "use" banner
};

// The scroll view with its top row (the preset tabs and the row's content) and the two lists.
// Returns the scroll content.
engine::GameObject* PageLists(engine::GameObject* page, const PageLooks& looks);
// Over the lists: the tapped card's highlight and its popup; the "use" banner; the scrollbar.
void PageOverlays(engine::GameObject* page, const PageLooks& looks);

// The info panel's window: the panel over the lobby, the window of `windowHeight` with its close
// button and the entry's card at `cardAt`. Returns the window.
engine::GameObject* InfoWindow(engine::GameObject* canvas, const PageLooks& looks, float windowHeight,
                               engine::Vector2 closeAt, engine::Vector2 cardAt);
// The window's level-up and "use" buttons, at `y`.
void InfoActions(engine::GameObject* window, const PageLooks& looks, float y);
// The level-up display over the window; returns the grid that holds its banner.
engine::GameObject* UpgradeDisplay(engine::GameObject* window, const PageLooks& looks, float height);

}  // namespace collection_build
