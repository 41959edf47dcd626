// The quest window as data ("QuestRoot"), the home page's row of small feature buttons
// ("ETCButtonRoot": quests, mail, attendance) and the quest cell template "4UI/QuestCell".

#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;
using ui::Hidden;
using ui::Term;

namespace {

// Builds the quest interface as trees of named objects, with sizes, colours and text terms written
// in code. QuestObjectsMake lays out the home buttons and a hidden window with two tabs and two
// lists in one scroll view; the lists start without cells. Cells come from BuildQuestCell, which
// RegisterQuestCellTemplate hands to Resources under a path, so registration has to come before
// the first request for that path. Names matter as much as layout, since parts such as "Text" and
// "DailyContent" are looked up by name.
const Color kPanel = Color::bytes(32, 40, 52, 245);
const Color kCell = Color::bytes(48, 58, 74);
const Color kDot = Color::bytes(230, 50, 50);
constexpr float kCellWidth = 600, kCellHeight = 120, kCellGap = 8;

// The dot starts hidden and takes no raycasts, so once shown it does not swallow touches meant for
// the button beneath it.
GameObject* Dot(GameObject* parent, engine::Vector2 pos) {
    engine::Image* dot = ui::MakeImage(parent, "NoticeDot", pos, {22, 22}, kDot);
    dot->raycastTarget = false;
    return Hidden(dot->gameObject());
}

// A list of cells stacked from the top, tall enough for `cells` of them.
GameObject* List(GameObject* viewport, const char* name, int cells) {
    // A gap is counted for every cell, one more than the layout puts between them: 7 cells give 7
    // * 128 = 896, of which 8 are spare.
    const float height = float(cells) * (kCellHeight + kCellGap);
    GameObject* list = ui::MakeRect(viewport, name, {0, 0}, {kCellWidth, height});
    auto* layout = list->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = kCellGap;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    return list;
}

void EtcRow(GameObject* home) {
    // Quests, mail and attendance, each a small button with its dot.
    GameObject* root = ui::MakeRect(home, "ETCButtonRoot", {300, 120}, {110, 330});
    GameObject* back = ui::MakeRect(root, "Back", {0, 0}, {110, 330});
    GameObject* grid = ui::MakeRect(back, "ETCGrid", {0, 0}, {110, 330});
    static const char* const kButtons[3][2] = {{"QuestButton", "MainScene_Quest"},
                                               {"MailButton", "MainScene_EtcMail"},
                                               {"AttendanceButton", "MainScene_EtcAttendance"}};
    for (int i = 0; i < 3; ++i) {
        // The row runs from y 110 through 0 to -110; buttons 96 high on a step of 110 leave 14
        // between them.
        engine::Button* b =
            ui::MakeButton(grid, kButtons[i][0], {0, 110.0f - 110.0f * float(i)}, {100, 96}, Color::bytes(70, 90, 130), " ", 20);
        Term(b->gameObject()->findChild("Text"), kButtons[i][1]);
        Dot(b->gameObject(), {40, 38});
    }
}

void Tab(GameObject* grid, const char* name, const char* term, float x) {
    engine::Button* b = ui::MakeButton(grid, name, {x, 0}, {290, 80}, Color::bytes(40, 48, 62));
    GameObject* tab = b->gameObject();
    // The brighter image covers the whole tab and starts hidden; without raycasts it lets touches
    // through to the tab's button when shown.
    Hidden(ui::MakeImage(tab, "Image", {0, 0}, {290, 80}, Color::bytes(70, 110, 170))->gameObject())
        ->getComponent<engine::Image>()
        ->raycastTarget = false;
    Term(ui::MakeText(tab, "Text", {0, 0}, {290, 80}, "", 28, engine::TextAnchor::MiddleCenter, Color(1, 1, 1, 0.5f))
             ->gameObject(),
         term);
    Dot(tab, {130, 30});
}

std::unique_ptr<GameObject> BuildQuestCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "QuestCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {kCellWidth, kCellHeight};
    cell->addComponent<engine::Image>()->setColor(kCell);
    GameObject* c = cell.get();
    // The premium-login quest at the top of each list is framed.
    Hidden(ui::MakeImage(c, "FImage", {0, 0}, {kCellWidth, kCellHeight}, Color::bytes(230, 190, 60, 90))->gameObject())
        ->getComponent<engine::Image>()
        ->raycastTarget = false;
    // Measured from the centre of the 600 wide cell, the level box takes -290 to -220, the text
    // and bar -220 to 100, and the claim button 140 to 290.
    GameObject* level = ui::MakeImage(c, "SImage", {-255, 20}, {70, 56}, Color::bytes(30, 36, 46))->gameObject();
    ui::MakeText(level, "QuestSeqText", {0, 0}, {70, 56}, "0", 24);
    ui::MakeText(c, "QuestText", {-60, 28}, {320, 44}, "", 26, engine::TextAnchor::MiddleLeft);
    engine::Image* barBack = ui::MakeImage(c, "Slider", {-60, -26}, {320, 30}, Color::bytes(20, 24, 30));
    // The slider displays progress and is not interactive, so a player cannot drag it; its fill
    // starts at 0 to match "0/0".
    barBack->gameObject()->addComponent<engine::Slider>()->setInteractable(false);
    engine::Image* fill = ui::MakeImage(barBack->gameObject(), "Fill", {0, 0}, {320, 30}, Color::bytes(110, 200, 110));
    fill->setFillAmount(0);
    fill->raycastTarget = false;
    ui::MakeText(barBack->gameObject(), "NText", {0, 0}, {320, 30}, "0/0", 20);
    Hidden(ui::MakeImage(c, "FImage1", {120, 44}, {40, 24}, Color::bytes(230, 190, 60))->gameObject())
        ->getComponent<engine::Image>()
        ->raycastTarget = false;
    GameObject* claim = ui::MakeButton(c, "ItemBack", {215, 0}, {150, 100}, Color::bytes(200, 140, 40))->gameObject();
    ui::ItemIcons(claim, {-38, 8}, 56);
    ui::MakeText(claim, "GetNumberText", {30, 0}, {84, 50}, "0", 24);
    // The cover starts hidden and spans the whole cell; its text is centred at x 215 like the
    // claim button, so it stands in the button's place.
    GameObject* clear = Hidden(ui::MakeImage(c, "Clear", {0, 0}, {kCellWidth, kCellHeight}, Color(0, 0, 0, 0.55f))->gameObject());
    Term(ui::MakeText(clear, "Text", {215, 0}, {150, 60}, "", 30, engine::TextAnchor::MiddleCenter, Color::bytes(120, 230, 120))
             ->gameObject(),
         "MainScene_QuestClear");
    return cell;
}

}  // namespace

void QuestObjectsMake(engine::World& w) {
    // The home page must already exist under this name; without it the row is skipped and the
    // window is still built.
    if (GameObject* home = w.find("StageSelectBack")) EtcRow(home);
    GameObject* root = ui::MakeCanvas(w, "QuestRoot", 160);
    GameObject* window = Hidden(ui::MakeImage(root, "QuestWindow", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject());
    GameObject* panel = ui::MakeImage(window, "Panel", {0, 0}, {660, 1040}, kPanel)->gameObject();
    Term(ui::MakeText(panel, "TitleText", {0, 470}, {500, 60}, "", 34)->gameObject(), "MainScene_Quest");
    ui::MakeButton(window, "CloseButton", {290, 480}, {64, 64}, Color::bytes(120, 60, 60), "X", 28);
    GameObject* bar = ui::MakeRect(window, "Tapbar", {0, 390}, {620, 80});
    GameObject* grid = ui::MakeRect(bar, "Grid", {0, 0}, {620, 80});
    Tab(grid, "DailyTab", "MainScene_QuestDaily", -155);
    Tab(grid, "MainTab", "MainScene_QuestMain", 155);
    GameObject* view = ui::MakeRect(window, "Scroll View", {0, -70}, {kCellWidth + 20, 820});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    List(port, "DailyContent", 7);
    // Both lists share one viewport, so one of them has to be hidden. This one is 11 * 128 = 1408
    // high against a view of 820.
    Hidden(List(port, "MainContent", 11));
    scroll->setViewport(port);
    // The scroll view moves a single content object, at first the daily list; showing the main
    // list needs this switched as well as the visibility.
    scroll->setContent(port->findChild("DailyContent"));
}

void RegisterQuestCellTemplate() { engine::Resources::registerTemplate("4UI/QuestCell", BuildQuestCell); }
