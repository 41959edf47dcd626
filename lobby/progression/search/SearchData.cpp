// Exploration as data: "SearchButton" and "SearchViewRoot" on the stage page's overlay (the panel
// with the chance list and the start button, the run's bar, its rewards and the discovery
// display), and the chance list's row template.

#include "core/GameEnums.h"
#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/progression/search/SearchData.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui::Hidden;
using ui::TermButton;

namespace {

const Color kPanel = Color::bytes(32, 40, 52, 245);

// Carries one icon for every item code, all hidden on the same spot. Each child is named by its
// code, which is what ShowIcon in Search.cpp compares when it turns one on.
std::unique_ptr<GameObject> BuildSearchItemListCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "SearchItemListCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {520, 70};
    cell->addComponent<engine::Image>()->setColor(Color::bytes(46, 54, 70));
    GameObject* icons = ui::MakeRect(cell.get(), "ItemIcon", {-200, 0}, {56, 56});
    for (const char* code : kItemCodeNames) {
        GameObject* icon =
            Hidden(ui::MakeImage(icons, code, {0, 0}, {56, 56}, Color::bytes(200, 180, 90), std::string("5UI/Item/") + code)
                       ->gameObject());
        // The boss's icon wears a mark while the player's own boss is alive.
        if (std::string(code) == "WordBoss")
            Hidden(ui::MakeImage(icon, "AliveMark", {0, 0}, {56, 56}, Color::bytes(20, 20, 20, 170))->gameObject());
    }
    // SearchTouch_PerCalView finds this text by name, writes the percentage and turns the boss's
    // red while a living boss blocks discoveries.
    ui::MakeText(cell.get(), "PerText", {120, 0}, {240, 56}, "", 28, engine::TextAnchor::MiddleRight);
    return cell;
}

// SearchPanel has to stay the first child of SearchInfoView: SearchMake and StaminaActionButton
// reach it by position and then look up the buttons by name. The view starts hidden until
// SearchButtonTouch shows it.
void InfoView(GameObject* root) {
    GameObject* info = Hidden(ui::MakeImage(root, "SearchInfoView", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject());
    GameObject* panel = ui::MakeImage(info, "SearchPanel", {0, 0}, {620, 820}, kPanel)->gameObject();
    engine::LocalizedText::ensure(*ui::MakeText(panel, "TitleText", {0, 360}, {500, 60}, "", 34)->gameObject())
        .setTerm("Search_Title");
    // Viewport and Content must each be the first child of their parent, since SearchMake walks
    // down by position to find where the rows go.
    GameObject* view = ui::MakeRect(panel, "RewardScrollView", {0, 40}, {540, 520});
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    GameObject* content = ui::MakeRect(port, "Content", {0, 0}, {540, 520});
    auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 8;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    scroll->setViewport(port);
    scroll->setContent(content);
    // The button also reflects the exploration pool: StaminaActionButtonView blocks it and shows
    // LoadingCircle while the pool is busy, and StaminaResyncCode colours NumText white, or red
    // with no point left.
    GameObject* start = TermButton(panel, "SearchStartButton", {0, -320}, {320, 100}, Color::bytes(70, 150, 90), "Search_Start", 30);
    // Moves the label up to leave room for NumText beneath it.
    start->findChild("Text")->getComponent<engine::RectTransform>()->setAnchoredPosition({0, 14});
    ui::MakeText(start, "NumText", {0, -28}, {200, 30}, "", 20);
    Hidden(ui::MakeImage(start, "LoadingCircle", {0, 0}, {70, 70}, Color::bytes(230, 230, 230, 220), "5UI/Icon/Loading")
               ->gameObject());
    ui::MakeButton(panel, "Button_Close", {270, 370}, {60, 60}, Color::bytes(120, 60, 60), "X", 28);
}

// Three states share this view: the bar while a run goes on, then RewardBack, and BossFindBack on
// a discovery. The last two start hidden and are shown by SearchLoading.
void ResultView(GameObject* root) {
    GameObject* result = Hidden(ui::MakeImage(root, "SearchImage", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.7f))->gameObject());
    engine::Image* bar = ui::MakeImage(result, "LoadingBar", {0, 0}, {500, 40}, Color::bytes(40, 44, 60));
    auto* slider = bar->gameObject()->addComponent<engine::Slider>();
    // The slider serves as a progress bar: the run sets its value and the player cannot drag it.
    slider->setInteractable(false);
    engine::Image* fill = ui::MakeImage(bar->gameObject(), "Fill", {0, 0}, {500, 40}, Color::bytes(110, 200, 110));
    fill->raycastTarget = false;
    fill->setFillAmount(0);
    // The slider's handler may outlive the fill image, so it holds a weak reference and does
    // nothing once the image is gone.
    engine::Weak<engine::Image> ref = fill;
    slider->onValueChanged.add([ref](float v) {
        if (engine::Image* f = ref.get()) f->setFillAmount(v);
    });

    GameObject* rewards = Hidden(ui::MakeImage(result, "RewardBack", {0, 0}, {620, 560}, kPanel)->gameObject());
    engine::LocalizedText::ensure(*ui::MakeText(rewards, "TitleText", {0, 220}, {500, 60}, "", 32)->gameObject())
        .setTerm("Search_Result");
    GameObject* grid = ui::MakeRect(rewards, "ItemGrid", {0, 10}, {560, 320});
    auto* layout = grid->addComponent<engine::GridLayoutGroup>();
    layout->cellSize = {130, 150};
    layout->spacing = {10, 10};
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    TermButton(rewards, "OKButton", {0, -220}, {240, 80}, Color::bytes(70, 120, 200), "NoticeOK", 28);

    GameObject* found = Hidden(ui::MakeImage(result, "BossFindBack", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.8f))->gameObject());
    ui::MakeImage(found, "bossImage1", {0, 60}, {360, 360}, Color::bytes(250, 200, 80, 160), "5UI/Search/BossFindLight");
    ui::MakeImage(found, "bossImage2", {0, 60}, {260, 260}, Color::bytes(120, 30, 30), "5UI/Search/BossFindMark");
    // Almost transparent, since the pictures inside are what is seen; the button itself takes the
    // tap that closes the display.
    GameObject* boss = Hidden(ui::MakeButton(found, "boss", {0, 60}, {420, 420}, Color(0, 0, 0, 0.01f))->gameObject());
    // Two pictures, matching the cap on the type in SearchLoading; a third type needs both places
    // changed.
    for (int type = 0; type < 2; ++type)
        Hidden(ui::MakeImage(boss, "Boss" + std::to_string(type), {0, 0}, {400, 400}, Color::white(),
                             "2Monster/Image_2d/WorldBossMonsterImage" + std::to_string(type))
                   ->gameObject());
    engine::LocalizedText::ensure(*ui::MakeText(found, "FoundText", {0, -260}, {600, 60}, "", 34)->gameObject())
        .setTerm("Search_BossFound");
}

}  // namespace

// Has to run before the chance list is filled, as its rows are instantiated under this name.
void RegisterSearchTemplates() { engine::Resources::registerTemplate("4UI/SearchItemListCell", BuildSearchItemListCell); }

// Everything hangs on the first child of StageBackRoot1; without it nothing is built. Call it
// before SearchMake, which looks these objects up, and once per page, because it does not check
// for earlier copies.
void SearchObjectsMake(engine::World& w) {
    GameObject* top = w.find("StageBackRoot1");
    GameObject* overlay = top && top->childCount() > 0 ? top->child(0) : nullptr;
    if (!overlay) return;
    TermButton(overlay, "SearchButton", {230, -560}, {220, 90}, Color::bytes(80, 120, 170), "Search_Button", 28);
    GameObject* root = ui::MakeFullRect(overlay, "SearchViewRoot");
    InfoView(root);
    ResultView(root);
}
