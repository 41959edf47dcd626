// The parts the hero page and the artifact page build alike (see CollectionPageData.h).

#include "lobby/shell/CollectionPageData.h"

#include <string>

#include "core/ui/UiBuild.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/heroes/PageBuild.h"

using namespace page_build;

namespace collection_build {

// Builds a detached card that the caller owns through the returned pointer; `c` is only a borrowed
// view for hanging children on it. The sizes nest: the picture is 6 units smaller than the card,
// so 3 units of the dark image show on each side, and the inside is smaller again and 4 units
// lower. At height 240 that leaves 12 units of tier colour at the top, 4 at the bottom and 7 at
// the sides.
std::unique_ptr<GameObject> Card(engine::World& w, const char* name, float height) {
    auto card = GameObject::createDetached(w, name);
    engine::ensureRectTransform(*card).sizeDelta = {160, height};
    card->addComponent<engine::Image>()->setColor(kDark);
    card->addComponent<engine::Button>();
    GameObject* c = card.get();
    Picture(c, "CellBackImage", {0, 0}, {154, height - 6}, Color::white());
    // The tier colour shows as a frame; texts sit on the dark inside.
    Picture(c, "Inner", {0, -4}, {140, height - 22}, Color(0.08f, 0.1f, 0.14f, 0.8f));
    return card;
}

// Positions count from the card's centre, so the 28-unit band runs from 4 to 32 units below the
// top edge whatever the height. It overlaps the dark inside, which is why it is added to a card
// that already has it.
void TierBand(GameObject* c, float height) {
    GameObject* tier = Picture(c, "TierBack", {0, height / 2 - 18}, {110, 28}, Color::white());
    Label(tier, "TierText", {0, 0}, {110, 28}, 18, engine::TextAnchor::MiddleCenter, Color::bytes(24, 24, 28));
}

void CardFoot(GameObject* c, float height) {
    // Half of the strip's 44 units above the bottom edge, so the strip ends exactly on that edge:
    // at height 240 its centre is at -98 and it spans -120 to -76.
    const float footY = 22 - height / 2;
    GameObject* have = ui::MakeRect(c, "HaveNumberBack", {0, footY}, {160, 44});
    // The offset is within the foot strip, so the height cancels out: 22 - height / 2 + height / 2
    // puts the level 22 units above the card's centre on a card of any height.
    GameObject* level = Picture(have, "LevelBack", {-52, height / 2}, {56, 24}, Color::bytes(20, 20, 20, 220));
    Label(level, "LevelText", {0, 0}, {56, 24}, 18);
    GameObject* fill = Picture(have, "FillAmount", {0, 0}, {146, 22}, Color::bytes(80, 200, 110));
    Picture(fill, "Frame", {0, 0}, {146, 22}, Color(1, 1, 1, 0.15f));
    Hidden(Picture(fill, "Full", {0, 0}, {146, 22}, Color::bytes(250, 230, 120, 200)));
    // A child of the strip, not of the gauge, and added after it, so the count lies over the bar
    // and its full overlay.
    Label(have, "HaveNumberText", {0, 0}, {146, 22}, 18);
    Hidden(Picture(c, "UpgradeArrowImage", {60, 60 - height / 2}, {28, 34}, Color::bytes(90, 230, 110),
                   "5UI/Lobby/UpgradeArrow"));
    // Added after the foot so that it covers the gauge; its text sits at the same `footY`, where
    // the count would be.
    GameObject* haveNot = Hidden(Picture(c, "HaveNot", {0, 0}, {154, height - 6}, Color(0, 0, 0, 0.55f)));
    Term(Label(haveNot, "Text", {0, footY}, {150, 30}, 20)->gameObject(), "HeroNotOwned");
    GameObject* fresh = Hidden(Picture(c, "NewBack", {-50, height / 2 - 18}, {56, 28}, Color::bytes(230, 60, 60)));
    Label(fresh, "Text", {0, 0}, {56, 28}, 17)->setText("NEW");
}

// The viewport has to stay the view's first child and the content the viewport's first child,
// because PageOverlays reaches them by index.
GameObject* PageLists(GameObject* page, const PageLooks& looks) {
    const std::string noun = looks.noun;
    GameObject* view = ui::MakeRect(page, noun + "ScrollView", {0, 0}, {720, 1040});
    view->addComponent<engine::ScrollRect>();
    view->addComponent<engine::EventTrigger>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    GameObject* content = ui::MakeRect(port, noun + "AllContent", {0, 0}, {720, looks.contentHeight});
    // With the pivot at the top, a change of height extends the content downwards; 520 is half the
    // view's 1040, which lines its top up with the view's.
    engine::ensureRectTransform(*content).pivot = {0.5f, 1};
    At(content, 0, 520);

    GameObject* top = At(ui::MakeRect(content, noun + "SelectContentRoot", {0, 0}, {720, 100}), 0, 0);
    At(Picture(top, "BackImage", {0, 0}, {700, looks.topBackHeight}, Color::bytes(26, 32, 42, 230)), 0, looks.topBackY);
    At(PresetTabs(top, looks.tabFocus), -20, -85);
    At(ui::MakeRect(top, noun + "SelectContent", {0, 0}, {720, 10}), 0, -110);
    ListRoot(content, ("Have" + noun + "ContentRoot").c_str(), ("Have" + noun + "Content").c_str(),
             (noun + "OwnedTitle").c_str(), looks.ownedListY);
    // The not-owned list goes by the prefix "All" in its object names; only its title says
    // "NotOwned".
    ListRoot(content, ("All" + noun + "ContentRoot").c_str(), ("All" + noun + "Content").c_str(),
             (noun + "NotOwnedTitle").c_str(), looks.notOwnedListY);
    return content;
}

// Needs PageLists to have run on the same page, since it looks up the view and its children. What
// must travel with the cards goes into the content, what must stay put into the viewport or the
// view.
void PageOverlays(GameObject* page, const PageLooks& looks) {
    const std::string noun = looks.noun;
    GameObject* view = page->findChild(noun + "ScrollView");
    GameObject* port = view->child(0);
    GameObject* content = port->child(0);
    const float h = looks.cardHeight;

    // Parked at x -1000 instead of hidden: the content reaches only 360 units either side of its
    // centre. Both backs stand out 13 units around a 160-wide card, which is added last to lie
    // over them.
    GameObject* highlight = At(ui::MakeRect(content, noun + "SelectImageRoot", {0, 0}, {200, h + 40}), -1000, 0);
    Picture(highlight, "back1", {0, 0}, {186, h + 26}, Color::bytes(250, 210, 80));
    Picture(highlight, "back2", {0, 0}, {186, h + 26}, Color::bytes(120, 220, 250));
    engine::Resources::instantiate(page->world(), looks.cardTemplate, highlight);

    // The root stays active and its buttons are hidden one by one. The two info buttons share one
    // place and "use" and remove share another, so at most one of each pair should show at a time.
    GameObject* popup = ui::MakeRect(content, noun + "UseInfoRoot", {0, 0}, {170, 130});
    Hidden(TermButton(popup, "InfoButton", {0, 0}, {160, 56}, kButton, "HeroInfoButton"));
    Hidden(TermButton(popup, "UseButton", {0, -62}, {160, 56}, kGreen, looks.useTerm));
    GameObject* priced = Hidden(TermButton(popup, "InfoPriceButton", {0, 0}, {160, 56}, kButton, "HeroInfoButton", 20));
    At(priced->findChild("Text"), 0, 10);
    Picture(priced, "GoldIcon", {-40, -14}, {20, 20}, Color::bytes(230, 190, 60), "5UI/Item/Gold");
    Label(priced, "PriceText", {12, -14}, {100, 24}, 18);
    // Last of the buttons, so a page without a remove term simply has three and the order of the
    // others is the same on both pages.
    if (looks.removeTerm) Hidden(TermButton(popup, "RemoveButton", {0, -62}, {160, 56}, kClose, looks.removeTerm));

    // Under the viewport, not the content, so the banner keeps its place while the content
    // scrolls.
    GameObject* use = Hidden(ui::MakeRect(port, noun + "UseRoot", {0, looks.useRootY}, {720, looks.useRootHeight}));
    Picture(use, "Back", {0, 0}, {700, looks.useRootHeight - 10}, Color::bytes(20, 30, 44, 240));
    Term(Label(use, "HintText", {0, looks.useHintY}, {660, 40}, 24)->gameObject(), (noun + "UseHint").c_str());
    engine::Resources::instantiate(page->world(), looks.cardTemplate, use)->setLocalPosition({0, looks.useCardY, 0});
    CloseButton(use, "UseXButton", {300, looks.useCloseY});

    // Joins the view after the viewport, which therefore keeps index 0.
    GameObject* bar = ui::MakeRect(view, "Scrollbar Vertical", {352, 0}, {12, 1040});
    bar->addComponent<engine::Scrollbar>();
    auto* scroll = view->getComponent<engine::ScrollRect>();
    scroll->setViewport(port);
    scroll->setContent(content);
}

// Only the outer panel is hidden, and it is the parent of the window returned here; showing the
// page's info means activating that parent, not the window.
GameObject* InfoWindow(GameObject* canvas, const PageLooks& looks, float windowHeight, Vector2 closeAt, Vector2 cardAt) {
    const std::string noun = looks.noun;
    GameObject* panel = Hidden(ui::MakeImage(canvas, "Panel", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))->gameObject());
    GameObject* window = ui::MakeImage(panel, "Window", {0, 0}, {690, windowHeight}, kPanel)->gameObject();
    CloseButton(window, (noun + "InfoCloseButton").c_str(), closeAt);
    GameObject* pos = ui::MakeRect(window, noun + "CellPos", cardAt, {160, looks.cardHeight});
    engine::Resources::instantiate(canvas->world(), looks.cardTemplate, pos);
    return window;
}

// The two 280-wide buttons at -160 and 160 leave 40 units between them and fit the 650-wide row.
// The upgrade text is raised by 14 to make room for the price beneath it.
void InfoActions(GameObject* window, const PageLooks& looks, float y) {
    GameObject* actions = ui::MakeRect(window, "UpgradeAndUseRoot", {0, y}, {650, 90});
    GameObject* upgrade = TermButton(actions, "UpgradeButton", {-160, 0}, {280, 80}, kGreen, "HeroUpgradeButton", 24);
    At(upgrade->findChild("Text"), 0, 14);
    Picture(upgrade, "GoldIcon", {-50, -18}, {24, 24}, Color::bytes(230, 190, 60), "5UI/Item/Gold");
    Label(upgrade, "PriceText", {20, -18}, {140, 30}, 22);
    TermButton(actions, "UseButton", {160, 0}, {280, 80}, kButton, looks.useTerm, 26);
}

// Returns the empty grid for the caller to fill, not the hidden root, which is the grid's parent.
// Call it after the window's other parts are made, so that the display lies over them.
GameObject* UpgradeDisplay(GameObject* window, const PageLooks& looks, float height) {
    GameObject* root = Hidden(ui::MakeImage(window, "UpgradeEffectImageRoot", {0, 0}, {680, height}, Color(0, 0, 0, 0.8f))
                                  ->gameObject());
    // Shares its centre with the card and is added before it, so the rays turn behind the card.
    Picture(root, "RImage", {0, 120}, {420, 420}, Color::bytes(250, 220, 120, 90), "5UI/Lobby/UpgradeRays");
    engine::Resources::instantiate(root->world(), looks.cardTemplate, root)->setLocalPosition({0, 120, 0});
    GameObject* level = Picture(root, "LevelBack", {0, -60}, {160, 60}, Color::bytes(20, 20, 20, 230));
    // Starts reduced: the 160 by 60 plate shows at 112 by 42, and its text shrinks with it.
    level->setLocalScale({0.7f, 0.7f, 1});
    Label(level, "LevelText", {0, 0}, {160, 60}, 36);
    GameObject* grid = ui::MakeRect(root, "Grid", {0, -170}, {600, 70});
    TermButton(root, "OKButton", {0, -300}, {240, 80}, kButton, "NoticeOK", 28);
    return grid;
}

}  // namespace collection_build
