#pragma once
// What the hero page and the artifact page have in common. Each scrolls through a top row of
// cards (the team, the equip slots) under three preset tabs, then the owned cards outside that
// row, then the cards not owned yet; a tapped card pops up enlarged with a popup of actions under
// it; "use" mode (replace mode on the artifact page) trades the lists for a banner with the chosen
// card; the info panel offers the level-up, whose display turns the old level into the new one.
// The pages differ in data (a `PageKind`) and in their own rules, which stay in their own files.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
class MainScene;
class Singleton;

namespace collection {

// Where the cards of a list sit: `columns` to a row, rows `rowHeight` apart, below the list's top.
struct CardGrid {
    int columns;
    float rowHeight;
    float columnWidth;
    float firstCellY;
};

struct PageKind {
    const char* noun;          // names the page's objects: "HeroSelectBack", "HaveHeroContent", ...
    const char* cardTemplate;  // "ETC/HeroCell_A"
    const char* cardName;      // the name a card of that template has
    CardGrid grid;
    size_t topSlots;           // team or equip cards
    size_t popupButtons;
    float topHeight;           // the part of the scroll content that is not the lists' rows
    const char* idleTabColour; // the number of a preset tab that is not the active one
};

// The hero page: cards four to a row, rows 260 units apart below the list's top; eight team slots;
// a popup of three buttons; 1030 units of the scroll content for the team and its tabs.
inline constexpr PageKind kHeroPage{
    "Hero", "ETC/HeroCell_A", "HeroCell_A", {4, 260, 170, -130}, 8, 3, 1030, "<color=#4AACF7>"};
// The artifact page: rows 240 units apart; four equip slots; a popup of four buttons (the fourth
// removes); 750 units of the scroll content for the slots and their tabs.
inline constexpr PageKind kArtifactPage{
    "Artifact", "ETC/ArtifactCell", "ArtifactCell", {4, 240, 170, -120}, 4, 4, 750, "<color=#6CCB6D>"};

// The page's objects as the lobby's controller keeps them (its fields, bound by reference).
struct PageObjects {
    engine::GameObject*& back;
    engine::GameObject*& scrollView;
    engine::GameObject*& useRoot;
    engine::GameObject*& allContent;
    engine::GameObject*& topContentRoot;
    engine::GameObject*& topContent;
    engine::GameObject*& haveContentRoot;
    engine::GameObject*& haveContent;
    engine::GameObject*& notOwnedContentRoot;
    engine::GameObject*& notOwnedContent;
    engine::GameObject*& popup;      // the action popup under a tapped card
    engine::GameObject*& highlight;  // the enlarged copy of the tapped card
    engine::GameObject*& infoViewRoot;
    engine::GameObject*& upgradeAndUseRoot;
    engine::GameObject*& upgradeEffectImageRoot;
};

// What the page's buttons call on the lobby's controller. `remove` is the popup's fourth button,
// where the page has one; `select` gets a tapped card and where it lies (1 the top row).
struct PageCalls {
    using Step = void (MainScene::*)();
    Step closePopup, leaveUse, info, closeInfo, upgrade, use, closeUpgrade, remove;
    void (MainScene::*select)(engine::GameObject* card, int selectnum);
    void (MainScene::*presetTap)(int preset);
};

// Finds the page's objects, binds its buttons, makes the top row's cards and starts the level-up
// display's turning rays. Returns the info panel's window.
engine::GameObject* PageMake(MainScene& scene, const PageKind& kind, const PageObjects& page, const PageCalls& calls);

void PresetTabsView(engine::GameObject* topContentRoot, int active, const char* idleColour);

// Where a list's card at `index` sits.
void PlaceCard(engine::GameObject* card, size_t index, const CardGrid& grid);
// A card's y in the page's content: its own, its list's and its list root's.
float ContentY(engine::GameObject* card);

// Slots 1..slots of a preset (slot 0 is unused).
bool InSlots(const std::vector<int>& preset, size_t slots, int id);
// The first of those slots that holds `from` takes `to`; nothing changes when none holds it.
void ReplaceInSlots(std::vector<int>& preset, size_t slots, int from, int to);

// Rebuilds the owned and the not-owned list: grade by grade (1 to 5), then by id, a card of every
// owned entry outside the top row and of every entry not owned. Returns how many are not owned.
int RebuildLists(engine::World& world, const PageObjects& page, int lastId, const std::function<int(int id)>& gradeOf,
                 const std::function<bool(int id)>& owned, const std::function<bool(int id)>& onTop,
                 const std::function<void(engine::GameObject* list, int id, int gradeIndex, int buttonNum)>& make);
// Sizes the lists for their cards (fewer than none make no rows, not negative ones), puts the
// not-owned list under the owned one and scrolls to the top.
void LayoutLists(const PageObjects& page, const PageKind& kind, int ownedCards, int notOwnedCards);

// The card a list shows: the top row's card at `i` (buttonNum 1), else a new card after the
// list's others, which is `select`ed with its buttonNum when tapped.
engine::GameObject* ListCard(MainScene& scene, const PageKind& kind, engine::GameObject* content, int i, int buttonNum,
                             void (MainScene::*select)(engine::GameObject* card, int selectnum));
// The marks of a list: a card not owned (3) shows "HaveNot" instead of its level; an owned card
// (2) shows "NewBack" the first time it is drawn after the entry was obtained (it leaves the
// manager's list `fresh`).
void ListMarks(engine::GameObject* card, int buttonNum, std::vector<int> Singleton::*fresh, int id);
// A card's tier colours and term, by tier (or grade) index 0..4.
void TierLooks(const Singleton& s, engine::GameObject* card, size_t tierIndex);
// A card's level, and its copies against the copies the level needs (full at the last level).
void LevelGauge(engine::GameObject* card, int level, int maxLevel, int copies, int need);

// The tapped card's enlarged copy over it, popping; `fill` draws the entry on it.
void Highlight(engine::World& world, const PageKind& kind, engine::GameObject* highlight, engine::GameObject* card,
               const std::function<void(engine::GameObject* big)>& fill);
// The popup under a tapped card (not one of the cards not owned): the info button with the
// level-up price when the copies are there, else without, and "use" on an owned list card; at
// level 10 and above only the plain info button.
void ShowPopup(engine::GameObject* popup, engine::GameObject* card, int selectnum, bool enough, int level);
void HidePopup(engine::GameObject* popup, size_t buttons);

// "Use" mode: the lists give way to the banner with the chosen card (`fill` draws it), and the
// page stops scrolling at its top, where the top row is in view. Leaving brings the lists back.
void EnterUseMode(const PageObjects& page, const PageKind& kind, const std::function<void(engine::GameObject*)>& fill);
void LeaveUseMode(const PageObjects& page);

// Whole level-ups the spare copies pay for (0 when the level needs none).
float WholeLevelUps(int copies, int need);
// The info panel's buttons: the level-up for a card of the top row or the owned list with the
// copies for it, never at the last level; "use" for an owned list card.
void InfoButtons(engine::GameObject* upgradeAndUseRoot, int buttonCheck, bool enough, bool atMaxLevel);
// The level-up prices in red, and the info panel's level-up off, while the gold is short.
void PriceColour(engine::GameObject* upgradeAndUseRoot, engine::GameObject* popup, bool goldShort,
                 engine::Color shortColour);
void ShowPrice(engine::GameObject* button, int price);
// After a level-up the popup offers the priced info button while copies for another are there.
void PopupAfterLevelUp(engine::GameObject* popup, bool enough);
// The level-up display with its sound at `volume` (of the player's effect volume): the card
// (`fill` draws it) and its level, which turns over to the new one as the sequence runs
// (`levelNow` reads it). Returns the sequence for the page to extend, or null without a display.
engine::TweenPtr PlayLevelUpDisplay(engine::World& world, const PageKind& kind, engine::GameObject* root, float volume,
                                    const std::function<void(engine::GameObject* card)>& fill,
                                    const std::function<int()>& levelNow);

// A close button: the click, the back key's state it returns to, and the panel gone.
void Close(int backState, engine::GameObject* panel);

}  // namespace collection
