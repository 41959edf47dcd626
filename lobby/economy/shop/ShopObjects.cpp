// The shop page and the draw views, built in code. Names are what the shop's code looks up; the
// pictures are placeholders until the game's art arrives.

#include "lobby/economy/shop/ShopObjects.h"

#include <string>

#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui::Hidden;
using ui::Term;

namespace {

// Builds the shop's object trees in code. ShopPageObjectsMake hangs the page under the given menu,
// DrawViewObjectsMake puts two views on canvases of their own, and RegisterDrawEffectTemplates
// hands over builders that run later. Small helpers make texts, prices and buttons, the block
// builders combine them, and the page stacks the blocks. No click handler is attached and no
// player value is read here, so a number such as "0/40" is only a starting text. Other code
// reaches these objects by name and in places by child index, so both must stay stable.
const Color kPanel = Color::bytes(32, 40, 52, 240);
const Color kSection = Color::bytes(44, 54, 70, 230);
const Color kOffer = Color::bytes(70, 88, 120);
const Color kLegend = Color::bytes(150, 90, 170);
const Color kClose = Color::bytes(120, 60, 60);

// The icon colours of the currencies, so a price's currency reads at a glance.
struct Icon {
    // Used twice: as the name of the icon object and as the last part of its picture path,
    // "5UI/Item/" + name. A rename therefore changes both the look-up and the picture.
    const char* name;
    Color color;
};
const Icon kGem{"Gem", Color::bytes(90, 200, 230)};
const Icon kNormalHeroTicket{"NormalHeroTicket", Color::bytes(120, 200, 120)};
const Icon kLegendHeroTicket{"LegendHeroTicket", Color::bytes(230, 150, 60)};
const Icon kNormalArtifactStone{"NormalArtifactStone", Color::bytes(120, 160, 230)};
const Icon kLegendArtifactStone{"LegendArtifactStone", Color::bytes(220, 90, 200)};
const Icon kHonor{"Honor", Color::bytes(230, 200, 90)};
const Icon kBossTicket{"BossTicket", Color::bytes(200, 80, 80)};

// The text is made empty and its wording is left to the localization term. The object is returned
// so that a caller can hide it.
GameObject* Label(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const char* term,
                  int fontSize) {
    GameObject* o = ui::MakeText(parent, name, pos, size, "", fontSize)->gameObject();
    Term(o, term);
    return o;
}

// A price: a text with its currency icons as children, left of the number; all icons hidden
// until the shop shows the one that applies.
GameObject* Price(GameObject* parent, Vector2 pos, float width, std::initializer_list<Icon> icons) {
    // The icons become children in the order of the list, so child(0) is the first icon passed and
    // callers may pick one by index. They all sit at the same spot, 4 units in from the left edge:
    // for a width of 140 that is x = -140 / 2 + 4 = -66.
    GameObject* price = ui::MakeText(parent, "BuyPrice", pos, {width, 36}, "0", 24)->gameObject();
    for (const Icon& icon : icons)
        Hidden(ui::MakeImage(price, icon.name, {-width / 2 + 4, 0}, {30, 30}, icon.color,
                             std::string("5UI/Item/") + icon.name)
                   ->gameObject());
    return price;
}

GameObject* CloseButton(GameObject* parent, Vector2 pos) {
    return ui::MakeButton(parent, "CloseButton", pos, {60, 60}, kClose, "X", 26)->gameObject();
}

// One draw's block: four buttons, the odds button and the 40-card gauge with its claim button.
void DrawBlock(GameObject* content, const char* root, const char* back, const char* perButton, const char* gauge,
               const char* title, float y, Icon normal, Icon legend) {
    // The hero and artifact draws share this layout but are looked up under different names, so
    // the names come in as parameters. y is the centre of the block, as handed out by the page.
    GameObject* block = ui::MakeImage(content, root, {0, y}, {680, 300}, kSection)->gameObject();
    Label(block, "TitleText", {-150, 125}, {360, 40}, title, 28);
    ui::MakeButton(block, perButton, {300, 125}, {50, 44}, Color::bytes(80, 80, 110), "?", 24);
    GameObject* buttons = ui::MakeRect(block, back, {0, -10}, {680, 150});
    // price is text for display only; legend picks both the button's colour and the icons its
    // price gets.
    struct Face {
        const char* name;
        const char* term;
        const char* price;
        bool legend;
    };
    const Face faces[4] = {{"GemBuyButton_X1", "ShopDrawOne", "300", false},
                           {"GemBuyButton_X11", "ShopDrawEleven", "3000", false},
                           {"TicketBuyButton_X1", "ShopDrawLegendOne", "1", true},
                           {"TicketBuyButton_X11", "ShopDrawLegendTen", "10", true}};
    for (int i = 0; i < 4; ++i) {
        const Face& f = faces[i];
        // Four buttons of 160 at steps of 170 give x = -255, -85, 85 and 255, centred in the 680
        // wide block with gaps of 10.
        GameObject* b = ui::MakeButton(buttons, f.name, {-255.0f + 170.0f * float(i), 0}, {160, 140},
                                       f.legend ? kLegend : kOffer)
                            ->gameObject();
        Label(b, "NameText", {0, 35}, {150, 40}, f.term, 22);
        // A legend button takes one currency, so its icon is child 0. A normal button holds the
        // gem as child 0 and the draw's own currency as child 1.
        GameObject* price = f.legend ? Price(b, {0, -35}, 140, {legend}) : Price(b, {0, -35}, 140, {kGem, normal});
        price->getComponent<engine::Text>()->setText(f.price);
        // With a single icon there is nothing to choose, so it is shown at once; the two on a
        // normal button stay hidden until one is picked.
        if (f.legend) price->child(0)->setActive(true);
    }
    // The claim gauge: cards drawn toward the next bonus.
    GameObject* view = ui::MakeRect(block, gauge, {0, -115}, {680, 60});
    GameObject* reward = ui::MakeRect(view, "GachaReward", {0, 0}, {680, 60});
    GameObject* slider = ui::MakeImage(reward, "Slider", {-40, 0}, {480, 30}, Color::bytes(20, 20, 20))->gameObject();
    // The slider only displays progress, so the player must not be able to drag it.
    slider->addComponent<engine::Slider>()->setInteractable(false);
    engine::Image* fill = ui::MakeImage(slider, "Fill", {0, 0}, {480, 30}, Color::bytes(230, 150, 60));
    // Starts empty to agree with the "0/40" below; the picture and the text are separate and have
    // to be updated together.
    fill->setFillAmount(0);
    fill->raycastTarget = false;
    ui::MakeText(slider, "NText", {0, 0}, {480, 30}, "0/40", 20);
    GameObject* claim = ui::MakeButton(reward, "ItemBackButton", {270, 0}, {70, 56}, legend.color)->gameObject();
    // 84 x 70 around a button of 70 x 56: the light reaches 7 units past each edge.
    Hidden(ui::MakeImage(claim, "BackLight", {0, 0}, {84, 70}, Color::bytes(255, 240, 150, 140))->gameObject());
}

// A block of offer buttons under "<root>/BuyContent", each with its "BuyPrice".
GameObject* OfferBlock(GameObject* content, const char* root, const char* title, float y, float height) {
    // Returns the inner "BuyContent" rect, not the block, so callers place their buttons relative
    // to it. The content is 50 shorter than the block and shifted down by 20 to clear the title:
    // at height 240 the title is centred at y = 95 and ends at 75, where the content begins.
    GameObject* block = ui::MakeImage(content, root, {0, y}, {680, height}, kSection)->gameObject();
    Label(block, "TitleText", {0, height / 2 - 25}, {640, 40}, title, 28);
    return ui::MakeRect(block, "BuyContent", {0, -20}, {680, height - 50});
}

// Offer i of `count`, `perRow` to a row, centred in the block.
GameObject* OfferButton(GameObject* parent, int i, int count, int perRow, Vector2 size, Icon icon) {
    // The row count is rounded up: 6 offers at 3 to a row give (6 + 2) / 3 = 2, and 7 would give
    // 3. perRow must be above zero.
    const int row = i / perRow, col = i % perRow, rows = (count + perRow - 1) / perRow;
    // Centred on perRow, not on the offers a row really holds, so a short last row would start at
    // the left. At 3 to a row and a width of 210, x is -220, 0 and 220.
    const float x = (float(col) - float(perRow - 1) / 2) * (size.x + 10);
    // Row 0 is the top one, so y falls as the row grows: two rows of height 200 lie at 105 and
    // -105.
    const float y = (float(rows - 1) / 2 - float(row)) * (size.y + 10);
    // The numbering starts again at "Offer0" in each block, so a look-up has to begin at the
    // block's own root.
    GameObject* b = ui::MakeButton(parent, "Offer" + std::to_string(i), {x, y}, size, kOffer)->gameObject();
    GameObject* price = Price(b, {0, -size.y / 2 + 22}, size.x - 10, {icon});
    // An offer has exactly one icon, so it can be shown right away.
    price->child(0)->setActive(true);
    return b;
}

void GoldBlock(GameObject* content, float y) {
    GameObject* offers = OfferBlock(content, "GoldBuyContentRoot", "ShopGoldTitle", y, 240);
    for (int i = 0; i < 3; ++i) {
        GameObject* b = OfferButton(offers, i, 3, 3, {210, 170}, kGem);
        // Offers count from 0 but the pictures from 1: "Offer0" gets the picture GoldImage1. The
        // object itself is called "GoldImage1" only in the confirm view; here the picture's object
        // name carries the offer's number plus one as part of its path, not of its name.
        ui::MakeImage(b, "GoldImage", {0, 25}, {80, 80}, Color::bytes(230, 190, 60), "5UI/Shop/GoldImage" + std::to_string(i + 1));
        GameObject* get = ui::MakeText(b, "GetNumberText", {0, -30}, {200, 30}, "", 20)->gameObject();
        Term(get, "골드테그");
    }
}

// A slot of the honor or boss shop: the card sits in "CardRoot" once the collection's card
// template is there.
void DailyBlock(GameObject* content, const char* root, const char* title, float y, Icon icon) {
    // The honor and boss shops differ only in root name, title and currency. Two rows of 200 with
    // a gap of 10 need 410, which fits the 430 left for the content.
    GameObject* offers = OfferBlock(content, root, title, y, 480);
    for (int i = 0; i < 6; ++i) {
        GameObject* b = OfferButton(offers, i, 6, 3, {210, 200}, icon);
        // The card is a picture here: touches go through it to the slot's button.
        GameObject* card = ui::MakeRect(b, "CardRoot", {0, 18}, {160, 240});
        // At 0.55 the 160 x 240 card takes 88 x 132. Its lower edge at 18 - 66 = -48 stays above
        // the price, whose top edge is at -60.
        card->setLocalScale({0.55f, 0.55f, 1});
        card->addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    }
}

void FreeBlock(GameObject* content, float y) {
    GameObject* offers = OfferBlock(content, "FreeBuyContentRoot", "ShopFreeTitle", y, 240);
    // Matched to the offers by index, so the order here decides which button gets which name.
    const char* const terms[2] = {"ShopFreeBox", "ShopFreeNow"};
    for (int i = 0; i < 2; ++i) {
        GameObject* b = OfferButton(offers, i, 2, 2, {300, 170}, kGem);
        ui::MakeImage(b, "FreeBoxImage", {0, 25}, {80, 80}, Color::bytes(120, 200, 120), "5UI/Shop/FreeBoxImage");
        Label(b, "NameText", {0, -30}, {280, 30}, terms[i], 20);
        // OfferButton has already written "0" and shown the gem; a free offer has no currency, so
        // the text is replaced and the icon hidden again.
        GameObject* price = b->findChild("BuyPrice");
        price->getComponent<engine::Text>()->setText("FREE");
        price->child(0)->setActive(false);
    }
}

// The common confirm view (child 0 of "BuyView") of the gold, honor, boss and free shops.
void ConfirmView(GameObject* root) {
    // One window serves several shops: the pictures and currency icons of all of them lie here
    // hidden, and whoever opens it has to show the ones that apply.
    GameObject* view = ui::MakeFullRect(root, "BuyView");
    // Only the panel is hidden while "BuyView" stays active, so switching child 0 opens and closes
    // the window. An object added before it would take over that index.
    GameObject* panel = Hidden(ui::MakeImage(view, "BuyPanel", {0, 0}, {720, 1040}, Color(0, 0, 0, 0.6f))->gameObject());
    GameObject* box = ui::MakeImage(panel, "Box", {0, 0}, {560, 520}, kPanel)->gameObject();
    ui::MakeText(box, "TitleText", {0, 210}, {500, 50}, "", 30);
    GameObject* images = ui::MakeRect(box, "ItemImage", {0, 70}, {220, 200});
    // The three pictures share one spot, so no more than one should be active at a time.
    for (int i = 1; i <= 3; ++i)
        Hidden(ui::MakeImage(images, "GoldImage" + std::to_string(i), {0, 0}, {140, 140}, Color::bytes(230, 190, 60),
                             "5UI/Shop/GoldImage" + std::to_string(i))
                   ->gameObject());
    for (const char* name : {"HonorHeroImage", "BossArtifactImage"}) {
        GameObject* o = Hidden(ui::MakeRect(images, name, {0, 0}, {200, 200}));
        GameObject* card = ui::MakeRect(o, "CardRoot", {0, 0}, {160, 240});
        // The outer rect is what gets shown or hidden; the inner one stays active and carries the
        // scale, which makes the card 128 x 192 and fits it into 200 x 200.
        card->setLocalScale({0.8f, 0.8f, 1});
    }
    Hidden(ui::MakeImage(images, "FreeBoxImage", {0, 0}, {140, 140}, Color::bytes(120, 200, 120), "5UI/Shop/FreeBoxImage")
               ->gameObject());
    // The child order is gem 0, honor 1, boss ticket 2, and none is shown yet.
    Price(box, {0, -50}, 240, {kGem, kHonor, kBossTicket});
    ui::MakeText(box, "AText", {0, -110}, {500, 60}, "", 24);
    GameObject* confirm = ui::MakeButton(box, "BuyWindowButton", {0, -200}, {260, 80}, Color::bytes(70, 140, 90))->gameObject();
    Label(confirm, "Buy", {0, 0}, {240, 70}, "ShopBuy", 28);
    // Lies exactly on "Buy", so the two must be switched together or their words overlap.
    Hidden(Label(confirm, "Free", {0, 0}, {240, 70}, "ShopTake", 28));
    CloseButton(box, {240, 220});
    Hidden(ui::MakeButton(box, "ExpImageButton", {-240, 220}, {50, 50}, Color::bytes(80, 80, 110), "?", 24)->gameObject());
}

// The draw's buy window: picture by draw (child 0 heroes, 1 artifacts; in each child 0 normal and
// 1 legend, whose own child 0 marks a multi draw), price and confirm.
void BuyWindow(GameObject* root) {
    GameObject* window = Hidden(ui::MakeImage(root, "BuyWindow", {0, 0}, {720, 1040}, Color(0, 0, 0, 0.6f))->gameObject());
    GameObject* box = ui::MakeImage(window, "Box", {0, 0}, {560, 520}, kPanel)->gameObject();
    ui::MakeText(box, "TitleText", {0, 210}, {500, 50}, "", 30);
    GameObject* images = ui::MakeRect(box, "ItemImage", {0, 70}, {220, 200});
    // Two hidden levels: a picture appears only when both the draw's group and the kind inside it
    // are active. A legend artifact draw needs child 1 and, in it, child 1.
    for (const char* draw : {"HeroImage", "ArtifactImage"}) {
        GameObject* kinds = Hidden(ui::MakeRect(images, draw, {0, 0}, {200, 200}));
        for (const auto& [kind, color] : {std::pair{"Normal", kOffer}, std::pair{"Legend", kLegend}}) {
            // The picture path joins both names, so "HeroImage" and "Normal" give
            // "5UI/Shop/HeroImageNormal".
            GameObject* k = Hidden(ui::MakeImage(kinds, kind, {0, 0}, {150, 150}, color,
                                                 std::string("5UI/Shop/") + draw + kind)
                                       ->gameObject());
            Hidden(ui::MakeText(k, "MultiMark", {45, -55}, {80, 40}, "x10", 26)->gameObject());
        }
    }
    // The four draw currencies are children 0 to 3 in the order of the page's counters, and the
    // gem is child 4, whereas in the confirm view the gem is child 0.
    Price(box, {0, -50}, 240,
          {kNormalHeroTicket, kLegendHeroTicket, kNormalArtifactStone, kLegendArtifactStone, kGem});
    GameObject* confirm = ui::MakeButton(box, "BuyWindowButton", {0, -200}, {260, 80}, Color::bytes(70, 140, 90))->gameObject();
    Label(confirm, "Text", {0, 0}, {240, 70}, "ShopDraw", 28);
    CloseButton(box, {240, 220});
}

}  // namespace

void ShopPageObjectsMake(GameObject* menu) {
    // The whole page is built hidden and appears once "ShopBack" is activated.
    GameObject* shop = Hidden(ui::MakeFullRect(menu, "ShopBack"));
    ui::MakeImage(shop, "Back", {0, 0}, {700, 1000}, kPanel);
    const char* const counters[4] = {"NHeroTicketViewRoot", "LHeroTicketViewRoot", "NArtifactStoneViewRoot",
                                     "LArtifactStoneViewRoot"};
    // Paired with the counters by index; if the orders differed, a counter would carry another
    // currency's icon.
    const Icon icons[4] = {kNormalHeroTicket, kLegendHeroTicket, kNormalArtifactStone, kLegendArtifactStone};
    for (int i = 0; i < 4; ++i) {
        GameObject* c = ui::MakeRect(shop, counters[i], {-165.0f + 155.0f * float(i), 470}, {150, 50});
        ui::MakeImage(c, icons[i].name, {-50, 0}, {36, 36}, icons[i].color, std::string("5UI/Item/") + icons[i].name);
        ui::MakeText(c, "NumText", {20, 0}, {100, 50}, "0", 24);
    }
    GameObject* timeBack = ui::MakeImage(shop, "ShopTimeBack", {180, 420}, {320, 40}, Color::bytes(20, 24, 30, 200))->gameObject();
    GameObject* timer = ui::MakeText(timeBack, "ShopTimeText", {0, 0}, {320, 40}, "", 22)->gameObject();
    Term(timer, "ShopTimerText");

    GameObject* view = ui::MakeRect(shop, "ShopScrollView", {0, -70}, {700, 860});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    // The six blocks need 300 + 300 + 240 + 480 + 480 + 240 = 2040, and five gaps of 10 make 2090.
    // A new or taller block needs a larger value here.
    constexpr float kHeight = 2100;
    GameObject* content = ui::MakeRect(port, "Content", {0, 0}, {700, kHeight});
    float top = kHeight / 2;
    // Hands out the centre of the next block and moves top below it. Each call changes top, so
    // call it once per block, in the order seen on the page. The first block of 300 gets 1050 -
    // 150 = 900 and leaves top at 740; the second gets 590.
    auto next = [&top](float h) {
        const float y = top - h / 2;
        top -= h + 10;
        return y;
    };
    DrawBlock(content, "HeroBuyContentRoot", "HeroBuyBack", "HeroPerViewButton", "GachaCountView", "ShopHeroDrawTitle",
              next(300), kNormalHeroTicket, kLegendHeroTicket);
    DrawBlock(content, "ArtifactBuyContentRoot", "ArtifactBuyBack", "ArtifactPerViewButton", "ArtifactGachaCountView",
              "ShopArtifactDrawTitle", next(300), kNormalArtifactStone, kLegendArtifactStone);
    GoldBlock(content, next(240));
    DailyBlock(content, "HonorBuyContentRoot", "ShopHonorTitle", next(480), kHonor);
    DailyBlock(content, "BossBuyContentRoot", "ShopBossTitle", next(480), kBossTicket);
    FreeBlock(content, next(240));
    GameObject* bar = ui::MakeRect(view, "Scrollbar Vertical", {340, 0}, {16, 860});
    auto* scrollbar = bar->addComponent<engine::Scrollbar>();
    // The view shows 860 of the 2100 units, which leaves 1240 to scroll.
    scroll->setViewport(port);
    scroll->setContent(content);
    scroll->setVerticalScrollbar(scrollbar);

    // The windows hang outside the scrolled content, so they keep their place while the page
    // moves.
    GameObject* overlay = ui::MakeFullRect(shop, "ShopContentRoot");
    ConfirmView(overlay);
    BuyWindow(overlay);
}

void DrawViewObjectsMake(engine::World& w) {
    // The result view lies over the lobby, under the reward popup and the notices.
    GameObject* canvas = ui::MakeCanvas(w, "HeroBuyViewCanvas", 250);
    GameObject* view = ui::MakeFullRect(canvas, "HeroBuyView");
    GameObject* back = Hidden(ui::MakeImage(view, "HeroBuyViewBack", {0, 0}, {720, 1280}, Color(0.02f, 0.03f, 0.05f, 0.92f))
                                  ->gameObject());
    // Eleven cards of the collection's size in four columns, drawn at three quarters.
    for (const char* name : {"HeroBuyViewContent_All", "ArtifactBuyViewContent_All"}) {
        GameObject* all = Hidden(ui::MakeRect(back, name, {0, 110}, {700, 780}));
        all->setLocalScale({0.75f, 0.75f, 1});
        auto* grid = all->addComponent<engine::GridLayoutGroup>();
        // Four columns need 4 * 160 + 3 * 12 = 676 of the 700 width, and eleven cards fill three
        // rows, 3 * 240 + 2 * 20 = 760 of the 780 height. Larger cells or gaps would spill out of
        // the rect.
        grid->cellSize = {160, 240};
        grid->spacing = {12, 20};
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 4;
        grid->childAlignment = engine::TextAnchor::UpperCenter;
    }
    // A single card needs no grid: the rect has the card's own size and the scale brings it to 208
    // x 312.
    for (const char* name : {"HeroBuyViewContent_One", "ArtifactBuyViewContent_One"})
        Hidden(ui::MakeRect(back, name, {0, 120}, {160, 240}))->setLocalScale({1.3f, 1.3f, 1});
    GameObject* open = ui::MakeButton(back, "AllOpenButton", {0, -400}, {280, 90}, Color::bytes(70, 120, 200))->gameObject();
    Label(open, "Text", {0, 0}, {260, 80}, "ShopOpenAll", 28);
    // This and "ReBuyButton" start hidden because they share the row with "AllOpenButton": that
    // one spans x from -140 to 140, this one from -270 to -30.
    GameObject* ok = Hidden(ui::MakeButton(back, "OKButton", {-150, -400}, {240, 90}, Color::bytes(70, 120, 200))->gameObject());
    Label(ok, "Text", {0, 0}, {220, 80}, "NoticeOK", 28);
    GameObject* again = Hidden(ui::MakeButton(back, "ReBuyButton", {150, -400}, {240, 90}, Color::bytes(70, 140, 90))->gameObject());
    Label(again, "Text", {0, 15}, {220, 40}, "ShopDrawAgain", 24);
    // The same icon order as in BuyWindow, so an index means the same currency in both.
    Price(again, {0, -22}, 200, {kNormalHeroTicket, kLegendHeroTicket, kNormalArtifactStone, kLegendArtifactStone, kGem});
    // Hung on the view and not on "HeroBuyViewBack", so hiding the back does not hide what is
    // placed here.
    ui::MakeFullRect(view, "CardOpenEffectRoot");

    // The higher number, 260 against 250, places the odds above the draw result.
    GameObject* perCanvas = ui::MakeCanvas(w, "HeroGachaPerViewCanvas", 260);
    GameObject* per = ui::MakeFullRect(perCanvas, "HeroGachaPerView");
    GameObject* panel = Hidden(ui::MakeImage(per, "PerPanel", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject());
    GameObject* box = ui::MakeImage(panel, "Box", {0, 0}, {640, 560}, kPanel)->gameObject();
    CloseButton(box, {280, 240});
    // Four columns: tier, chance of the tier, members, chance of one member.
    GameObject* headers = ui::MakeRect(box, "Grid1", {0, 180}, {600, 50});
    // Headers and columns use the same formula, x = -225, -75, 75 and 225, and must change
    // together to stay aligned.
    for (int c = 0; c < 4; ++c) ui::MakeText(headers, "H" + std::to_string(c), {-225.0f + 150.0f * float(c), 0}, {150, 50}, "", 20);
    // "Grid1" is the header row, so column c is "Grid" plus c + 2: the tier is in "Grid2" and the
    // chance of one member in "Grid5".
    const char* const columns[4] = {"Grid2", "Grid3", "Grid4", "Grid5"};
    for (int c = 0; c < 4; ++c) {
        GameObject* col = ui::MakeRect(box, columns[c], {-225.0f + 150.0f * float(c), -30}, {150, 360});
        for (int t = 0; t < 5; ++t) {
            // One row per tier, from y = 140 down to -140 in steps of 70.
            ui::MakeText(col, "Row" + std::to_string(t), {0, 140.0f - 70.0f * float(t)}, {150, 60}, "", 22);
        }
    }
}

// Registers builders only; no object exists until a template is used, and each use builds a new
// tree in the world it is given. Call it before the first effect is asked for.
void RegisterDrawEffectTemplates() {
    // 1 and 2: a short flash; 3 and 4: a frame that stays (its children take the card's scale);
    // 5: a burst, then a frame that stays. Sized like a card of the collection.
    struct Effect {
        const char* path;
        Color color;
        // True builds four bars around the card, false a flat colour over all of it.
        bool frame;
    };
    static const Effect kEffects[5] = {
        {"99UIEffect/HeroBuyEffect2", Color(1, 1, 1, 0.25f), false},
        {"99UIEffect/HeroBuyEffect_Tier3", Color(0.3f, 0.6f, 1, 0.9f), true},
        {"99UIEffect/HeroBuyEffect_Tier4", Color(0.8f, 0.4f, 1, 0.9f), true},
        {"99UIEffect/HeroBuyEffect_Legend", Color(1, 0.85f, 0.3f, 0.35f), false},
        {"99UIEffect/HeroBuyEffect_Legend2", Color(1, 0.75f, 0.2f, 1), true},
    };
    for (const Effect& e : kEffects) {
        // The effect is captured by copy because the builder outlives this loop.
        engine::Resources::registerTemplate(e.path, [e](engine::World& w) {
            std::string name = e.path;
            // The object is named after the part behind the slash, so "99UIEffect/HeroBuyEffect2"
            // becomes "HeroBuyEffect2".
            auto root = GameObject::createDetached(w, name.substr(name.find('/') + 1));
            // Ten more than the 160 x 240 card each way, so the effect stands out by 5 on every
            // side.
            root->addComponent<engine::RectTransform>()->sizeDelta = {170, 250};
            if (e.frame) {
                // A glowing frame around the card, four bars in one scaled child.
                GameObject* frame = ui::MakeRect(root.get(), "Frame", {0, 0}, {170, 250});
                // Each bar is 8 thick and ends flush with the rect: 121 + 4 = 125 is half the
                // height, 81 + 4 = 85 half the width.
                const std::pair<Vector2, Vector2> bars[4] = {
                    {{0, 121}, {170, 8}}, {{0, -121}, {170, 8}}, {{-81, 0}, {8, 250}}, {{81, 0}, {8, 250}}};
                for (const auto& [pos, size] : bars) ui::MakeImage(frame, "Bar", pos, size, e.color)->raycastTarget = false;
            } else {
                engine::Image* flash = root->addComponent<engine::Image>();
                flash->setColor(e.color);
                // An effect is only a picture and must not take the touches of what lies under it;
                // the bars are switched off the same way.
                flash->raycastTarget = false;
            }
            return root;
        });
    }
}
