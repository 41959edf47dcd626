// The looks of the battle's panels. The controller finds every object by name (or child index,
// where the panels' code counts children), so the names and orders here are the contract.

#include "battle/results/panels/PanelLayout.h"

#include <string>

#include "battle/results/items/ItemInfo.h"
#include "battle/results/panels/DamageViewCellScript.h"
#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

const Color kPanel = Color::bytes(30, 34, 48, 240);
const Color kInner = Color::bytes(48, 56, 80);
const Color kButton = Color::bytes(70, 86, 120);
const Color kAccent = Color::bytes(220, 170, 60);
// Fire, water, wood, light, dark: the element icons' children in this order.
const Color kElement[5] = {{1, 0.3f, 0.3f, 1}, {0, 0.5f, 1, 1}, {0.1f, 0.6f, 0.1f, 1}, {1, 1, 0, 1}, {0.6f, 0, 1, 1}};

// A null object is skipped, so callers can pass the result of findChild("Text") straight in; a
// button without that child simply gets no translated caption.
void Localize(GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

// A picture that lets touches through to what is under it.
engine::Image* Deco(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, Color color,
                    const std::string& sprite = "") {
    engine::Image* img = ui::MakeImage(parent, name, pos, size, color, sprite);
    // With this left on, an icon or frame laid over a button would take the touch meant for it.
    img->raycastTarget = false;
    return img;
}

// Builds the text empty and gives it a translation term only when there is one. An empty term
// means a value filled in while the battle runs, such as a hero's name, which a LocalizedText must
// not own.
engine::Text* Label(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size, const std::string& term,
                    int fontSize, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    Color color = Color::white()) {
    engine::Text* t = ui::MakeText(parent, name, pos, size, "", fontSize, align, color);
    if (!term.empty()) Localize(t->gameObject(), term);
    return t;
}

// Five element icons, one shown at a time.
void ElementIcons(GameObject* parent, Vector2 pos, float size) {
    // All five icons share one spot and start hidden, so a fill has to switch the old one off
    // before showing another. The holder has no other children, so the child index equals the
    // element number.
    GameObject* icons = ui::MakeRect(parent, "ElementIcon", pos, {size, size});
    for (int e = 0; e < 5; ++e)
        Deco(icons, "Element" + std::to_string(e), {0, 0}, {size, size}, kElement[e],
             "5UI/Icon/Element" + std::to_string(e))
            ->gameObject()
            ->setActive(false);
}

// ---- pause menu

void BuildPause(GameObject* canvas, GameObject* canvas2) {
    // The button goes on the lower canvas and the menu on the upper one, so the open menu's
    // blocker also covers this button.
    ui::MakeButton(canvas, "GameStopButton", {-320, 500}, {70, 70}, kButton, "II");
    // PauseMake finds this root by name, and the handlers switch only its child 0. The root itself
    // stays active, and nothing may be inserted before the menu.
    GameObject* root = ui::MakeFullRect(canvas2, "PauseRoot");
    // Child 0: the menu over a dark blocker that keeps touches off the battle.
    GameObject* menu = ui::MakeImage(root, "PauseMenu", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject();
    GameObject* panel = ui::MakeImage(menu, "PausePanel", {0, 40}, {480, 560}, kPanel)->gameObject();
    Label(panel, "PauseTitle", {0, 220}, {400, 70}, "BattlePause", 44, engine::TextAnchor::MiddleCenter, kAccent);
    ui::MakeButton(panel, "CloseButton", {200, 240}, {60, 60}, kButton, "X", 26);
    // PauseMake wires these children by index and passes i + 1 on: 1 continues, 2 retries, 3
    // exits. Changing the order of the names, or adding another child in front, changes what each
    // button does.
    GameObject* grid = ui::MakeRect(panel, "ButtonGrid", {0, -40}, {360, 380});
    const char* names[] = {"ContinueButton", "RetryButton", "ExitButton"};
    const char* terms[] = {"BattleContinue", "BattleRetry", "BattleExit"};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at y = 120, 0 and -120; with a height of 96 that leaves gaps of 24. The
        // "-" caption only stands in until the term is set on the button's Text child.
        engine::Button* b = ui::MakeButton(grid, names[i], {0, 120.0f - 120.0f * i}, {320, 96},
                                           i == 2 ? Color::bytes(150, 70, 60) : kButton, "-", 32);
        Localize(b->gameObject()->findChild("Text"), terms[i]);
    }
    // Starts closed; GameStopButtonTouch shows it when it stops the time.
    menu->setActive(false);
}

// ---- hero detail panel

void BuildDetail(GameObject* canvas2) {
    GameObject* root = ui::MakeFullRect(canvas2, "DetailViewRoot");
    // Opens the detail panel for the selected hero; shown while a hero is selected, under the
    // panel once that is open.
    engine::Button* info = ui::MakeButton(root, "HeroDetailViewButton", {280, -180}, {120, 70}, kButton, "Info");
    Localize(info->gameObject()->findChild("Text"), "BattleHeroInfo");
    info->gameObject()->setActive(false);
    // Made with MakeImage and not Deco, so the open panel takes the touches that fall on it
    // instead of passing them to the info button below.
    GameObject* back = ui::MakeImage(root, "HeroDetailBack", {0, 60}, {660, 900}, kPanel)->gameObject();
    ui::MakeButton(back, "XButton", {290, 410}, {60, 60}, kButton, "X", 26);

    GameObject* heroBack = ui::MakeRect(back, "HeroBackImage", {-195, 255}, {210, 250});
    // The inner picture is 12 units smaller both ways (198 x 238 in 210 x 250), which leaves a rim
    // of 6 units on each side.
    engine::Image* cellBack = Deco(heroBack, "CellBackImage", {0, 0}, {210, 250}, Color::white());
    Deco(cellBack->gameObject(), "CellBackImageN", {0, 0}, {198, 238}, Color(1, 1, 1, 0.35f));
    // Here HeroImage is an empty holder and its child "Image" carries the picture. In the ranking
    // cell the object named HeroImage is the picture itself, so one lookup does not fit both.
    GameObject* picture = ui::MakeRect(heroBack, "HeroImage", {0, 0}, {180, 180});
    Deco(picture, "Image", {0, 0}, {180, 180}, Color::bytes(200, 200, 210));
    ElementIcons(heroBack, {80, 100}, 40);

    engine::Image* tier = Deco(back, "TierBack", {-195, 100}, {210, 46}, Color::white());
    Label(tier->gameObject(), "TierText", {0, 0}, {200, 44}, "", 24, engine::TextAnchor::MiddleCenter,
          Color::bytes(20, 20, 30));

    GameObject* type = ui::MakeRect(back, "ClassType", {115, 300}, {390, 150});
    Label(type, "NameText", {0, 40}, {380, 56}, "", 36, engine::TextAnchor::MiddleLeft, kAccent);
    Deco(type, "TypeImage", {-170, -25}, {44, 44}, Color::white());
    ui::MakeText(type, "TypeText", {-20, -25}, {240, 40}, "", 26, engine::TextAnchor::MiddleLeft);

    // Six stat rows: a name and its value "NText".
    static const char* const kStatTerms[] = {"ATK", "ATKSP", "ATKRG", "CRI", "CRIATK", "MPMAX"};
    // Holds nothing but the rows, so child k is Stat k, in the order of kStatTerms.
    GameObject* stats = ui::MakeRect(back, "StatViewRoot", {115, 145}, {390, 156});
    for (int k = 0; k < 6; ++k) {
        // Fills two columns row by row; k / 2 must stay an integer division. For k = 3 that gives
        // x = 98 and y = 52 - 52 * 1 = 0, the right cell of the middle row.
        const float x = k % 2 == 0 ? -98.0f : 98.0f, y = 52.0f - 52.0f * static_cast<float>(k / 2);
        GameObject* row = Deco(stats, "Stat" + std::to_string(k), {x, y}, {190, 48}, kInner)->gameObject();
        Label(row, "StatName", {-30, 0}, {120, 44}, kStatTerms[k], 18, engine::TextAnchor::MiddleLeft);
        ui::MakeText(row, "NText", {55, 0}, {70, 44}, "", 22, engine::TextAnchor::MiddleRight);
    }

    // Held items of a hero; the battle's bag never gives heroes any, so every fill hides it.
    GameObject* items = Deco(back, "ItemDetailBack", {0, -10}, {600, 60}, kInner)->gameObject();
    items->setActive(false);

    // The skill: its description and up to four stat lines, in a scroll view.
    GameObject* skillBack = Deco(back, "SkillBack", {0, -225}, {620, 390}, kInner)->gameObject();
    Label(skillBack, "SkillTitle", {-200, 170}, {200, 40}, "DetailSkill", 24, engine::TextAnchor::MiddleLeft, kAccent);
    GameObject* view = ui::MakeRect(skillBack, "SkillScrollView", {0, -20}, {600, 330});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeRect(view, "Viewport", {0, 0}, {600, 330});
    // Content starts at exactly the viewport's size, so there is nothing to scroll unless it is
    // made taller.
    GameObject* content = ui::MakeRect(port, "Content", {0, 0}, {600, 330});
    scroll->setViewport(port);
    scroll->setContent(content);
    GameObject* exp = ui::MakeRect(content, "SkillExpContent", {0, 70}, {600, 190});
    // ActiveText and PassiveText lie on the same spot, so only one may show at a time. The active
    // one is the starting state, and a passive skill needs both switched.
    Label(exp, "ActiveText", {-240, 75}, {110, 34}, "DetailSkillActive", 20, engine::TextAnchor::MiddleLeft,
          Color::bytes(120, 190, 255));
    Label(exp, "PassiveText", {-240, 75}, {110, 34}, "DetailSkillPassive", 20, engine::TextAnchor::MiddleLeft,
          Color::bytes(150, 230, 150))
        ->gameObject()
        ->setActive(false);
    GameObject* expBox = ui::MakeRect(exp, "SkillExp", {0, -20}, {580, 150});
    engine::Text* expText = ui::MakeText(expBox, "SkillExpText", {0, 0}, {580, 150}, "", 22,
                                         engine::TextAnchor::UpperLeft);
    expText->gameObject()->setActive(true);
    // Meets the description block at y = -25 (70 - 95 and -100 + 75). The lower stat row ends at
    // -100 - 35 - 30 = -165, just at the bottom edge of the 330-high content.
    GameObject* statLines = ui::MakeRect(content, "SkillStatContent", {0, -100}, {600, 150});
    for (int r = 0; r < 4; ++r) {
        // Two columns again: r = 3 gives x = 150 and y = 35 - 70 * 1 = -35.
        GameObject* line = ui::MakeRect(statLines, "SkillStat" + std::to_string(r),
                                        {r % 2 == 0 ? -150.0f : 150.0f, 35.0f - 70.0f * static_cast<float>(r / 2)},
                                        {290, 60});
        Deco(line, "SkillStatImage", {-120, 0}, {44, 44}, Color::white());
        ui::MakeText(line, "sText", {0, 0}, {180, 56}, "", 18, engine::TextAnchor::MiddleLeft);
        ui::MakeText(line, "NText", {110, 0}, {70, 56}, "", 22, engine::TextAnchor::MiddleRight, kAccent);
    }
    back->setActive(false);
}

// ---- damage ranking

void BuildDamageView(GameObject* canvas) {
    // Closed, the list waits just past the right edge with only its button showing; it slides
    // 173 units left to open.
    GameObject* root = ui::MakeRect(canvas, "DamageViewRoot", {0, 0}, {720, 1280});
    // The left edge is at 447 - 86.5 = 360.5, half a unit past the 360 where the 720-wide root
    // ends. Moved 173 to the left, the list spans 187.5 to 360.5. A change of width has to change
    // the start position and the slide distance too.
    GameObject* holder = ui::MakeRect(root, "DamageViewBack", {447, 120}, {173, 520});
    GameObject* list = ui::MakeRect(holder, "DamageScrollView", {0, 0}, {173, 520});
    Deco(list, "DamageListBack", {0, 0}, {173, 520}, Color::bytes(20, 24, 36, 210));
    auto* scroll = list->addComponent<engine::ScrollRect>();
    // A child of the list, so it travels with it. Closed, its centre is at 447 - 112 = 335 and it
    // spans 310 to 360, flush with the right edge of the screen.
    engine::Button* button = ui::MakeButton(list, "DamageViewButton", {-112, 200}, {50, 110}, kButton, "DMG", 16);
    (void)button;
    // Shifted left by 6 to span -86 to 74, which leaves room for the scrollbar at 75 to 85.
    GameObject* port = ui::MakeRect(list, "Viewport", {-6, 0}, {160, 510});
    GameObject* content = ui::MakeRect(port, "DamageViewContent", {0, 0}, {160, 510});
    // The group places the cells, so their own positions don't matter; cells 60 high with a
    // spacing of 2 lie 62 apart.
    auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 2;
    layout->padding = {0, 0, 2, 2};
    scroll->setViewport(port);
    scroll->setContent(content);
    // MakeImage keeps the bar open to touches, which Deco would switch off.
    engine::Image* barBack = ui::MakeImage(list, "Scrollbar Vertical", {80, 0}, {10, 510}, Color::bytes(60, 66, 90));
    auto* bar = barBack->gameObject()->addComponent<engine::Scrollbar>();
    scroll->setVerticalScrollbar(bar);
}

// Builds one ranking row outside any scene tree and hands ownership to the caller. The row is as
// wide as the list's viewport, 160.
std::unique_ptr<GameObject> BuildDamageCell(engine::World& world) {
    auto cell = GameObject::createDetached(world, "damageViewCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {160, 60};
    cell->addComponent<engine::Image>()->setColor(kInner);
    // The button sits on the row's root. The pictures laid over it come from Deco and let touches
    // through, so a press on the portrait still reaches it.
    cell->addComponent<engine::Button>();
    cell->addComponent<DamageViewCellScript>();
    GameObject* hero = ui::MakeRect(cell.get(), "HeroCell_A", {-50, 0}, {56, 56});
    Deco(hero, "CellBackImageN", {0, 0}, {56, 56}, Color(1, 1, 1, 0.6f));
    Deco(hero, "HeroImage", {0, 0}, {50, 50}, Color::bytes(200, 200, 210));
    ElementIcons(hero, {-20, 20}, 16);
    engine::Image* classBack = Deco(hero, "ClassBack", {20, 20}, {18, 18}, Color::bytes(20, 20, 30, 200));
    Deco(classBack->gameObject(), "ClassImage", {0, 0}, {16, 16}, Color::white());
    ui::MakeText(hero, "GradeNumberText", {-20, -18}, {20, 20}, "1", 16, engine::TextAnchor::MiddleCenter, kAccent);
    // Rank: child 2 holds the five grade marks, mark g - 1 showing g dots.
    GameObject* rank = ui::MakeRect(hero, "Rank", {8, -22}, {40, 10});
    // RankBack and RankFrame draw nothing here, but they hold indexes 0 and 1 so that RankMarks
    // stays child 2.
    ui::MakeRect(rank, "RankBack", {0, 0}, {40, 10});
    ui::MakeRect(rank, "RankFrame", {0, 0}, {40, 10});
    GameObject* marks = ui::MakeRect(rank, "RankMarks", {0, 0}, {40, 10});
    // Each mark is a complete set of dots from the left: g = 2 draws three, at x = -16, -8 and 0.
    // The marks overlap, so exactly one may be active; grade 1 is the start.
    for (int g = 0; g < 5; ++g) {
        GameObject* mark = ui::MakeRect(marks, "Grade" + std::to_string(g + 1), {0, 0}, {40, 10});
        for (int d = 0; d <= g; ++d)
            Deco(mark, "Dot", {-16.0f + 8.0f * static_cast<float>(d), 0}, {6, 6}, kAccent);
        mark->setActive(g == 0);
    }
    ui::MakeText(cell.get(), "DamageText", {30, 0}, {96, 50}, "0", 22, engine::TextAnchor::MiddleRight);
    // Added last, so the see-through highlight lies over the whole row; it stays off until the row
    // is selected.
    Deco(cell.get(), "SelectImageView", {0, 0}, {160, 60}, Color(1, 0.85f, 0.2f, 0.35f))->gameObject()->setActive(false);
    return cell;
}

// ---- tutorial

// A text box of a page; `name` is "Text" or, on the pages that count, "TutorialText".
GameObject* TutorialTextBox(GameObject* page, int k, const std::string& name, float y) {
    // The box and its text are siblings, so both need the same y, and the box comes first to be
    // drawn behind. The page number picks the term: page 3 shows "BattleTutorial3".
    GameObject* box = Deco(page, "TextBack", {0, y}, {640, 170}, Color::bytes(16, 20, 32, 235))->gameObject();
    // The text is the page's own child (over its box), where the battle finds it to count.
    Label(page, name, {0, y}, {600, 150}, "BattleTutorial" + std::to_string(k), 26);
    return box;
}

// Full-screen touch catcher of an explaining page: its child 0 is the button that goes on.
void TouchBlock(GameObject* page) {
    // Must be added before the page's other children, so that the text is drawn over the dimming
    // button and not under it.
    GameObject* block = ui::MakeRect(page, "TouchBlock", {0, 0}, {720, 1280});
    ui::MakeButton(block, "TouchButton", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.45f));
}

GameObject* Pointer(GameObject* page) {
    // Built at the page's centre and, like the hand, open to touches, so it does not block what it
    // points at.
    GameObject* point = Deco(page, "TutorialPoint", {0, 0}, {90, 90}, Color(1, 0.85f, 0.2f, 0.55f),
                             "4UI/Tutorial/TutorialPoint")
                            ->gameObject();
    return point;
}

GameObject* Hand(GameObject* page) {
    return Deco(page, "Hand", {0, 0}, {60, 80}, Color::bytes(255, 224, 190), "4UI/Tutorial/Hand")->gameObject();
}

std::unique_ptr<GameObject> BuildTutorial(engine::World& world) {
    auto root = GameObject::createDetached(world, "GameTutorial");
    root->addComponent<engine::RectTransform>();
    // The transform has to be added first, since the result is dereferenced without a check.
    // Anchors from 0 to 1 with no size difference make the root fill whatever parent it is later
    // attached to.
    engine::RectTransform& rt = *engine::rectTransformOf(*root);
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    for (int k = 0; k < 10; ++k) {
        GameObject* page = ui::MakeFullRect(root.get(), "Page" + std::to_string(k));
        // Pages 0 and 5 to 8 go on with a touch anywhere. Pages 1 to 4 have no catcher, so touches
        // reach the battle below, and page 9 has its own button.
        const bool touch = k == 0 || (k >= 5 && k <= 8);
        if (touch) TouchBlock(page);
        // Pages 1 to 4 put the box at y = 330, its lower edge at 330 - 85 = 245, which keeps the
        // middle of the screen free for play. The explaining pages and the last one centre it.
        // Pages 1 and 4 are the ones that count, hence "TutorialText".
        switch (k) {
            case 1: TutorialTextBox(page, k, "TutorialText", 330); break;
            case 4:
                TutorialTextBox(page, k, "TutorialText", 330);
                Hand(page);
                break;
            case 2: TutorialTextBox(page, k, "Text", 330); break;
            case 3:
                TutorialTextBox(page, k, "Text", 330);
                Pointer(page);
                Hand(page);
                break;
            case 8:
                TutorialTextBox(page, k, "Text", 0);
                Pointer(page);
                break;
            case 9: {
                GameObject* box = TutorialTextBox(page, k, "Text", 0);
                // Hangs from the box, whose lower edge is at -85; the button's top is at -130 + 40
                // = -90, 5 units below it. The box lets touches through, but that does not carry
                // over to its child.
                engine::Button* go = ui::MakeButton(box, "TouchImage", {0, -130}, {260, 80}, kAccent, "OK", 30);
                Localize(go->gameObject()->findChild("Text"), "BattleTutorialStart");
                break;
            }
            default: TutorialTextBox(page, k, "Text", 0); break;
        }
        // All pages start hidden, so whoever creates the tutorial must show the first one.
        page->setActive(false);
    }
    return root;
}

// ---- item bag

void BuildBag(GameObject* canvas) {
    // The fourth tab is the bag's button: the bag picture that pulses and the count of items.
    if (GameObject* tab = canvas->find("BottomButtonGroup/ItemButton")) {
        // The tab's plain caption is hidden, since the picture and ItemText take its place.
        // Without the tab only this part is skipped, and the slots below are still built.
        if (GameObject* label = tab->findChild("Text")) label->setActive(false);
        Deco(tab, "Image1", {-45, 0}, {54, 54}, Color::bytes(170, 120, 70), "5UI/Icon/ItemBag");
        Label(tab, "ItemText", {30, 0}, {110, 60}, "Item", 22);
    }
    // ItemRoot and its first child must already be on the canvas; if either is missing, the bag
    // gets no title and no slots.
    GameObject* itemRoot = canvas->findChild("ItemRoot");
    GameObject* panel = itemRoot ? itemRoot->child(0) : nullptr;
    if (!panel) return;
    Label(panel, "ItemTitle", {-270, 80}, {160, 40}, "BattleTabItem", 24, engine::TextAnchor::MiddleLeft, kAccent);
    GameObject* content = ui::MakeRect(panel, "ItemContent", {0, -15}, {680, 160});
    auto* grid = content->addComponent<engine::GridLayoutGroup>();
    grid->cellSize = {76, 76};
    grid->spacing = {8, 8};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Eight columns for eight slots make a single row: 8 * 76 + 7 * 8 = 664, which fits the
    // 680-wide content. More slots would start a second row.
    grid->constraintCount = 8;
    grid->childAlignment = engine::TextAnchor::MiddleCenter;
    for (int s = 0; s < 8; ++s) {
        // The zero position is only a filler, as the grid places the slots. Child 0 is the back
        // and child 1 the item's picture, hidden while the slot is empty.
        GameObject* slot = Deco(content, "ItemSlot" + std::to_string(s), {0, 0}, {76, 76}, kInner)->gameObject();
        slot->addComponent<ItemInfo>();
        // Dim while empty; an item's id colours it.
        Deco(slot, "Imageback", {0, 0}, {70, 70}, Color::bytes(70, 78, 104));
        Deco(slot, "ItemImage", {0, 0}, {60, 60}, Color::white())->gameObject()->setActive(false);
    }
}

}  // namespace

// Call once, after the canvas has its bottom tabs and ItemRoot, and before PauseMake looks up the
// pause objects by name. A second call would add a second set under the same names.
void BuildBattlePanels(GameObject* canvas, GameObject* canvas2) {
    BuildDamageView(canvas);
    BuildBag(canvas);
    BuildDetail(canvas2);
    // The tutorial lies over the battle and its panels; the pause menu over the tutorial.
    ui::MakeFullRect(canvas2, "TutorialRoot");
    BuildPause(canvas, canvas2);
}

// Registers the builder functions and not finished objects, so this has to run before either
// template is asked for by its name.
void RegisterPanelTemplates() {
    engine::Resources::registerTemplate("ETC/damageViewCell", BuildDamageCell);
    engine::Resources::registerTemplate("4UI/GameTutorial", BuildTutorial);
}
