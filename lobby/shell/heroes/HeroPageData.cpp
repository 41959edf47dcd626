// The hero page as data. The page scrolls: the team of the active preset with its preset tabs on
// top, then the owned heroes outside the team, then the heroes not owned yet; the card highlight
// and the action popup float over the lists. The info panel is a canvas of its own above the
// lobby, with the option change panel and the option type list above it.

#include "lobby/shell/CollectionPageData.h"

#include <memory>

#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/heroes/HeroCell.h"
#include "lobby/shell/heroes/PageBuild.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

using namespace page_build;

namespace {

// One set of looks shared by the page lists, the overlays, the card and the info window, so a
// change here reaches all of them. The template name must match the one registered at the end of
// the file and the one in kHeroPage. The remove term is null, in line with the page's null remove
// handler.
const collection_build::PageLooks kLooks{
    .noun = "Hero", .cardTemplate = "ETC/HeroCell_A", .cardHeight = 240, .contentHeight = 2000,
    .topBackHeight = 640, .topBackY = -340, .tabFocus = Color::bytes(74, 172, 247), .ownedListY = -720,
    .notOwnedListY = -1000, .useTerm = "HeroUseButton", .removeTerm = nullptr, .useRootY = -330,
    .useRootHeight = 340, .useHintY = 140, .useCloseY = 130, .useCardY = 0};

// Five element marks in the order fire, water, wood, light, dark; all hidden.
void ElementIcons(GameObject* parent, Vector2 pos, float size) {
    // HeroCellMake_2 shows one of these by its child position, so their order must match the
    // number HeroElementSetting returns. Nothing else may be added under this object ahead of
    // them.
    GameObject* icons = ui::MakeRect(parent, "ElementIcon", pos, {size, size});
    static const char* const kNames[5] = {"Fire", "Water", "Wood", "Light", "Dark"};
    static const Color kColors[5] = {Color::bytes(230, 80, 60), Color::bytes(70, 140, 240), Color::bytes(80, 190, 90),
                                     Color::bytes(250, 220, 90), Color::bytes(150, 90, 200)};
    // The marks lie on the same spot and differ only in picture, Element0 to Element4, so a card
    // should show one at a time.
    for (int e = 0; e < 5; ++e)
        Hidden(Picture(icons, kNames[e], {0, 0}, {size, size}, kColors[e],
                       std::string("1Character/ElementImage/Element") + std::to_string(e)));
}

// Builds a detached card and hands its ownership to the caller. HeroPage.cpp reaches the parts by
// path, such as "HeroImage/Portrait" and "ClassType/TypeImage", so renaming or moving an object
// here breaks the lookup there without a compile error.
std::unique_ptr<GameObject> BuildHeroCell(engine::World& w) {
    auto card = collection_build::Card(w, "HeroCell_A", kLooks.cardHeight);
    // Holds the hero id that a tap on the card reads back; without it the tap would count as hero
    // 0.
    card->addComponent<HeroCell>();
    GameObject* c = card.get();
    // The parent comes with the shared card, so this has to follow the call to Card. The tier's
    // back picture is set on it later.
    Picture(c->findChild("CellBackImage"), "CellBackImageN", {0, 0}, {154, 234}, Color(1, 1, 1, 0.35f));
    GameObject* portrait = ui::MakeRect(c, "HeroImage", {0, 28}, {130, 130});
    Picture(portrait, "Portrait", {0, 0}, {130, 130}, Color::white());
    collection_build::TierBand(c, kLooks.cardHeight);
    GameObject* type = ui::MakeRect(c, "ClassType", {0, -52}, {160, 56});
    Picture(type, "TypeImage", {-62, 12}, {26, 26}, Color::white());
    Label(type, "TypeText", {8, 12}, {110, 26}, 17, engine::TextAnchor::MiddleLeft, Color::bytes(200, 210, 220));
    Label(type, "NameText", {0, -14}, {156, 30}, 22);
    ElementIcons(c, {60, 102}, 28);
    collection_build::CardFoot(c, kLooks.cardHeight);
    return card;
}

// A plain row for the option type list, detached like the hero card. At 560 wide it fits the 580
// wide content of OptionTypeView, and its height of 50 plus the list's spacing of 6 puts rows 56
// apart.
std::unique_ptr<GameObject> BuildOptionTypeCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "HeroViewOptionCell");
    engine::ensureRectTransform(*cell).sizeDelta = {560, 50};
    cell->addComponent<engine::Image>()->setColor(Color::bytes(44, 52, 66));
    Label(cell.get(), "OptionText", {0, 0}, {540, 46}, 22, engine::TextAnchor::MiddleLeft);
    return cell;
}

void HeroPage(GameObject* page) {
    GameObject* content = collection_build::PageLists(page, kLooks);
    // The button is a child of the scroll content, so it moves away with the team when the lists
    // are scrolled.
    At(TermButton(content, "ElementInfoViewButton", {0, 0}, {160, 60}, Color::bytes(90, 80, 140), "HeroElementChart", 22), 265,
       -85);
    // Added after the lists, because the highlight and the popup have to lie above them.
    collection_build::PageOverlays(page, kLooks);
}

// HeroUpgradeMake takes the tabs and rows by child index, not by name. Their number and order must
// therefore stay in step with its loops over five tabs and six rows.
void StatRows(GameObject* statRoot) {
    GameObject* grade = ui::MakeRect(statRoot, "GradeButtonRoot", {0, 140}, {420, 56});
    GameObject* tabs = ui::MakeRect(grade, "TapGrid", {0, 0}, {420, 56});
    for (int i = 0; i < 5; ++i) {
        // Tabs stand 84 apart around the middle: -168, -84, 0, 84 and 168. At 76 wide this leaves
        // a gap of 8 between neighbours.
        GameObject* tab =
            ui::MakeButton(tabs, "GradeTab" + std::to_string(i), {-168.0f + 84.0f * float(i), 0}, {76, 50}, kDark)
                ->gameObject();
        Hidden(Picture(tab, "SelectImage", {0, 0}, {76, 50}, Color::bytes(60, 90, 140)));
        Label(tab, "GradeText", {0, 0}, {76, 50}, 26);
    }
    GameObject* rows = ui::MakeRect(statRoot, "StatViewRoot", {0, -10}, {420, 240});
    for (int r = 0; r < 6; ++r) {
        // Rows run from y 100 down to -100 in steps of 40. With a height of 38 they leave 2 units
        // between them and just fit the 240 high area.
        GameObject* row = ui::MakeRect(rows, "StatRow" + std::to_string(r), {0, 100.0f - 40.0f * float(r)}, {420, 38});
        GameObject* iconBack = Picture(row, "StatImageBack", {-190, 0}, {34, 34}, Color::bytes(50, 60, 76));
        GameObject* icon = Picture(iconBack, "StatImage", {0, 0}, {28, 28}, Color::white());
        // Has to be the first child of the icon: HeroUpgradeMake shows it by index, and only on
        // the second row.
        Hidden(Picture(icon, "Mark", {8, 8}, {12, 12}, Color::bytes(250, 220, 90)));
        Label(row, "sText", {-90, 0}, {160, 36}, 20, engine::TextAnchor::MiddleLeft, Color::bytes(190, 200, 215));
        Label(row, "StatText", {70, 0}, {140, 36}, 22, engine::TextAnchor::MiddleRight);
        // Stays hidden until HeroUpgradeValueView finds that the hero can level up. Every row has
        // one, though only the first, second and fifth are ever filled there.
        Hidden(Label(row, "StatPlusText", {195, 0}, {90, 36}, 20, engine::TextAnchor::MiddleLeft,
                     Color::bytes(90, 230, 110))
                   ->gameObject());
    }
}

// Builds the skill card inside a scroll view: the description on top, four stat rows below. The
// pictures, labels and rows get their values from HeroSkillExpView.
void SkillCard(GameObject* window) {
    GameObject* back = Picture(window, "SkillBack", {0, 105}, {650, 240}, Color::bytes(26, 32, 42));
    GameObject* view = ScrollView(back, "SkillScrollView", {0, 0}, {650, 240}, 240);
    // The first child of the scroll view is its viewport, and the first child of that is the
    // content. HeroUpgradeMake walks the same two steps, so this nesting must be kept.
    GameObject* content = view->child(0)->child(0);
    GameObject* exp = At(ui::MakeRect(content, "SkillExpContent", {0, 0}, {650, 130}), 0, -70);
    GameObject* image = Picture(exp, "SkillImage", {-270, 10}, {90, 90}, Color::bytes(40, 50, 70));
    // The three skill pictures are nested, and HeroSkillExpView finds each by its full path and
    // gives all of them the same icon.
    GameObject* image1 = Picture(image, "SkillImage1", {0, 0}, {80, 80}, Color(1, 1, 1, 0.25f));
    Picture(image1, "SkillImage2", {0, 0}, {70, 70}, Color::white());
    // The active and passive marks share one place. Both start hidden, and HeroSkillExpView then
    // shows exactly one of them.
    GameObject* active = Hidden(Picture(exp, "ActiveText", {-270, -50}, {90, 26}, Color::bytes(200, 110, 40)));
    Term(Label(active, "Text", {0, 0}, {90, 26}, 16)->gameObject(), "DetailSkillActive");
    GameObject* passive = Hidden(Picture(exp, "PassiveText", {-270, -50}, {90, 26}, Color::bytes(60, 120, 190)));
    Term(Label(passive, "Text", {0, 0}, {90, 26}, 16)->gameObject(), "DetailSkillPassive");
    GameObject* text = ui::MakeRect(exp, "SkillExp", {50, 0}, {520, 120});
    Label(text, "SkillExpText", {0, 0}, {520, 120}, 20, engine::TextAnchor::UpperLeft);
    // Sits right below the description: that block is 130 high around -70 and ends at -135, while
    // this one is 100 high around -190 and starts at -140. Together they fill the 240 high view.
    GameObject* stats = At(ui::MakeRect(content, "SkillStatContent", {0, 0}, {650, 100}), 0, -190);
    for (int i = 0; i < 4; ++i) {
        // Lays the rows out two by two: 0 and 1 on the upper line, 2 and 3 on the lower. Row 3,
        // for example, lands at 160, -22.
        const float x = i % 2 == 0 ? -160.0f : 160.0f, y = i < 2 ? 22.0f : -22.0f;
        GameObject* row = ui::MakeRect(stats, "SkillStat" + std::to_string(i), {x, y}, {310, 40});
        Picture(row, "SkillStatImage", {-135, 0}, {32, 32}, Color::white());
        Label(row, "sText", {-30, 0}, {170, 36}, 18, engine::TextAnchor::MiddleLeft, Color::bytes(190, 200, 215));
        Label(row, "NText", {105, 0}, {90, 36}, 20, engine::TextAnchor::MiddleRight);
    }
}

// Builds five option rows, the last of which is twice as high and holds two option texts.
void OptionRows(GameObject* window) {
    GameObject* root = ui::MakeRect(window, "HeroOptionUpgradeRoot", {0, -225}, {650, 420});
    Picture(root, "Back", {0, 0}, {650, 420}, Color::bytes(26, 32, 42));
    GameObject* view = ScrollView(root, "HeroOptionScrollView", {0, 0}, {650, 420}, 420);
    GameObject* content = view->child(0)->child(0);
    GameObject* back = At(ui::MakeRect(content, "HeroOptionBack", {0, 0}, {650, 420}), 0, -210);
    for (int i = 0; i < 5; ++i) {
        const bool two = i == 4;
        // The first four rows sit at 170, 98, 26 and -46. The last of them ends at -79, and the
        // double row, 120 high around -140, begins at -80, so the two just do not overlap.
        const float y = two ? -140.0f : 170.0f - 72.0f * float(i);
        GameObject* row = ui::MakeRect(back, "OptionRow" + std::to_string(i), {0, y}, {630, two ? 120.0f : 66.0f});
        Picture(row, "Back", {0, 0}, {630, two ? 116.0f : 62.0f}, Color::bytes(40, 48, 62));
        // In the double row the first text moves up by 26 and the second down by 26. The level and
        // the change button use the same shift and so line up with the first text.
        const float line = two ? 26.0f : 0.0f;
        if (two) Hidden(Picture(row, "BackImage3", {0, 0}, {630, 116}, Color::bytes(48, 56, 72)));
        GameObject* level = Picture(row, "LevelBack", {-270, line}, {80, 40}, Color::bytes(20, 20, 20, 220));
        Label(level, "LevelText", {0, 0}, {80, 40}, 20);
        Label(row, "OptionText", {20, line}, {420, 50}, 21, engine::TextAnchor::MiddleLeft);
        if (two) Label(row, "OptionText2", {20, -line}, {420, 50}, 21, engine::TextAnchor::MiddleLeft);
        TermButton(row, "OptionChangeButton", {260, line}, {100, 50}, kButton, "HeroOptionChange", 20);
        // Made after the other parts of the row so that it can cover them. It is not hidden here,
        // so a new row looks locked until other code hides the cover.
        GameObject* lock = Picture(row, "LockImage", {0, line}, {630, two ? 116.0f : 60.0f}, Color(0, 0, 0, 0.6f), "5UI/Lobby/Lock");
        Term(Label(lock, "Text", {40, 0}, {400, 50}, 20)->gameObject(), "HeroOptionLocked");
    }
}

// Fills the window with the stats, the skill card, the options and the actions, top to bottom.
// HeroUpgradeMake finds the parts by the names "HeroStatRoot" and "SkillBack" within this window.
void InfoPanel(GameObject* canvas) {
    GameObject* window = collection_build::InfoWindow(canvas, kLooks, 1210, {305, 575}, {-225, 385});
    GameObject* stat = ui::MakeRect(window, "HeroStatRoot", {95, 380}, {420, 340});
    StatRows(stat);
    SkillCard(window);
    OptionRows(window);
    collection_build::InfoActions(window, kLooks, -515);
    GameObject* grid = collection_build::UpgradeDisplay(window, kLooks, 1200);
    // Hidden at first, and placed in the level-up display rather than in the option list.
    GameObject* banner = Hidden(Picture(grid, "OptionBanner", {0, 0}, {560, 64}, Color::bytes(200, 140, 40)));
    Term(Label(banner, "Text", {0, 0}, {540, 60}, 24)->gameObject(), "HeroNewOptionSlot");
}

// The chart opens and closes through the two element handlers in HeroPage.cpp, which find it by
// the names "ElementInfoViewRoot" and "Back/CloseButton". The dark picture behind it spans 720 by
// 1280 and is hidden until then.
void ElementChart(GameObject* canvas) {
    GameObject* root = Hidden(ui::MakeImage(canvas, "ElementInfoViewRoot", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))
                                  ->gameObject());
    GameObject* back = Picture(root, "Back", {0, 0}, {620, 560}, kPanel);
    Term(Label(back, "TitleText", {0, 230}, {560, 50}, 30)->gameObject(), "HeroElementChart");
    // The same five colours in the same order as in ElementIcons, kept as a second table. Change
    // both together, or the chart and the cards will disagree.
    static const Color kColors[5] = {Color::bytes(230, 80, 60), Color::bytes(70, 140, 240), Color::bytes(80, 190, 90),
                                     Color::bytes(250, 220, 90), Color::bytes(150, 90, 200)};
    // Each entry is both the object's name and the localization term of its text, so it must
    // remain a valid term.
    static const char* const kTerms[5] = {"불", "물", "나무", "빛", "어둠"};
    // Indexed like the colours and terms: the first three marks form a triangle and the last two a
    // pair beneath it.
    static const Vector2 kAt[5] = {{-170, 110}, {170, 110}, {0, -60}, {-150, -190}, {150, -190}};
    for (int e = 0; e < 5; ++e) {
        GameObject* mark = Picture(back, kTerms[e], kAt[e], {120, 60}, kColors[e]);
        Term(Label(mark, "Text", {0, 0}, {120, 60}, 24, engine::TextAnchor::MiddleCenter, Color::bytes(20, 20, 20))
                 ->gameObject(),
             kTerms[e]);
    }
    Term(Label(back, "RuleText", {0, 30}, {580, 40}, 20)->gameObject(), "HeroElementRule");
    CloseButton(back, "CloseButton", {270, 240});
}

// Builds the panel for changing an option: the current and the new option one above the other, the
// effects and the button with its price.
void OptionChangePanel(GameObject* canvas) {
    GameObject* root = Hidden(ui::MakeImage(canvas, "HeroOptionChangeRoot", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))
                                  ->gameObject());
    GameObject* window = ui::MakeImage(root, "Window", {0, 0}, {660, 820}, kPanel)->gameObject();
    CloseButton(window, "HeroOptionCloseButton", {290, 370});
    TermButton(window, "OptionTypeCheckButton", {-220, 370}, {180, 56}, Color::bytes(90, 80, 140), "HeroOptionTypes", 20);
    // The current side sits 280 above the new one; the choice effects play where they are.
    GameObject* back = ui::MakeRect(window, "BackGround", {0, -90}, {640, 700});
    Label(back, "LevelText", {40, 460}, {260, 50}, 26);
    GameObject* sides = ui::MakeRect(back, "OptionChangeContent", {0, 0}, {640, 480});
    for (int k = 0; k < 2; ++k) {
        // The sides are 220 high, so with centres 280 apart there are 60 units free between them.
        GameObject* side = ui::MakeImage(sides, k == 0 ? "CurrentSide" : "NewSide", {0, k == 0 ? 280.0f : 0.0f},
                                         {620, 220}, Color::bytes(40, 48, 62))
                               ->gameObject();
        Label(side, "TText", {-190, 80}, {220, 40}, 22, engine::TextAnchor::MiddleLeft, Color::bytes(250, 220, 120));
        Label(side, "OptionText", {-40, 22}, {500, 44}, 22, engine::TextAnchor::MiddleLeft);
        Label(side, "OptionText2", {-40, -30}, {500, 44}, 22, engine::TextAnchor::MiddleLeft);
        // Both choice buttons start hidden. The upper side offers to keep the present option, the
        // lower one to take the new one.
        Hidden(TermButton(side, "SelectButton", {230, -75}, {140, 56}, kGreen,
                          k == 0 ? "HeroOptionKeep" : "HeroOptionTake", 22));
    }
    for (const char* name : {"OptionChangeEffect", "OptionSelectEffect"}) {
        // Both effects start at 0, 0, the place of the new side, and are nearly its size. To play
        // over the current side an effect has to be moved up by 280.
        GameObject* effect = ui::MakeRect(back, name, {0, 0}, {600, 220});
        // Only the inner picture is hidden; its parent stays active, so it can be moved while
        // nothing is visible.
        GameObject* particles = Hidden(Picture(effect, "Particles", {0, 0}, {600, 220}, Color::bytes(250, 230, 140, 90)));
        particles->addComponent<engine::ParticleEffect>(0.6f);
    }
    GameObject* change = ui::MakeButton(back, "OptionChangeButton", {0, -200}, {320, 90}, kGreen)->gameObject();
    Term(Label(change, "Text", {0, 18}, {300, 40}, 24)->gameObject(), "HeroOptionRoll");
    // The two price pictures share one spot and both start visible, so they overlap until one of
    // them is hidden.
    GameObject* icons = ui::MakeRect(change, "PriceImage", {-100, -20}, {28, 28});
    Picture(icons, "Gold", {0, 0}, {28, 28}, Color::bytes(230, 190, 60), "5UI/Item/Gold");
    Picture(icons, "Scroll", {0, 0}, {28, 28}, Color::bytes(200, 170, 240), "5UI/Item/OptionScroll");
    Label(change, "Price", {20, -20}, {220, 34}, 22);
}

// Builds the list by hand instead of with ScrollView, because its content uses a layout group that
// places the rows.
void OptionTypeView(GameObject* canvas) {
    GameObject* root = Hidden(ui::MakeImage(canvas, "HeroOptionTypeView", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))
                                  ->gameObject());
    GameObject* back = Picture(root, "Back", {0, 0}, {620, 820}, kPanel);
    Term(Label(back, "TitleText", {0, 370}, {500, 50}, 28)->gameObject(), "HeroOptionTypes");
    CloseButton(back, "CloseButton", {270, 370});
    GameObject* view = ui::MakeRect(back, "ScrollView", {0, -30}, {600, 720});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    GameObject* content = ui::MakeRect(port, "Content", {0, 0}, {580, 720});
    // With the pivot on the top edge, the position 360 below puts that edge at the top of the 720
    // high viewport, and the content can grow downwards from there.
    engine::ensureRectTransform(*content).pivot = {0.5f, 1};
    At(content, 0, 360);
    auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 6;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // The scroll view needs both: the viewport as the visible window and the content as what moves
    // within it.
    scroll->setViewport(port);
    scroll->setContent(content);
}

}  // namespace

// The page is created hidden under the lobby's menu. HeroSelectMenuMake needs these objects to
// exist before it connects the buttons.
void HeroPageObjectsMake(GameObject* menu) {
    GameObject* page = Hidden(ui::MakeFullRect(menu, "HeroSelectBack"));
    HeroPage(page);
}

// The info panel must stay the first child, since HeroUseButtonTouch and HeroUpgradeMake reach it
// by index 0. The others follow in the order in which they should lie above it.
void HeroInfoViewObjectsMake(engine::World& w) {
    GameObject* canvas = ui::MakeCanvas(w, "HeroInfoViewRoot", 150);
    InfoPanel(canvas);
    ElementChart(canvas);
    OptionChangePanel(canvas);
    OptionTypeView(canvas);
}

// Must run before the page makes its first card. The names have to match those used when the
// templates are requested, letter for letter.
void RegisterHeroPageTemplates() {
    engine::Resources::registerTemplate("ETC/HeroCell_A", BuildHeroCell);
    engine::Resources::registerTemplate("ETC/HeroViewOptionCell", BuildOptionTypeCell);
}
