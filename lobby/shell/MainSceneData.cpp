// "MainScene" as data: the top bar with the currency counters, the four tab pages, the bottom
// tabs, the items list, the reward popup, the stage page, and the shells of screens that arrive
// with their features (the boss page, the battle pass). Also the reward cell template.

#include "core/Singleton.h"
#include "core/notices/NoticeTemplates.h"
#include "core/sound/Sound.h"
#include "core/ui/UiBuild.h"
#include "core/ui/UiTemplates.h"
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
#include "lobby/progression/worldboss/WorldBossData.h"
#include "lobby/progression/competition/CompetitionData.h"
#include "lobby/progression/stamina/StaminaData.h"
#include "lobby/progression/timereward/TimeRewardData.h"
#include "lobby/economy/shop/ShopObjects.h"
#include "lobby/shell/CollectionPageData.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;
using ui::Hidden;
using ui::Term;

namespace {

// Both bars share this fill. kPanel below has an alpha of 240 out of 255, so a little of what lies
// behind the items list, the reward view and the pass panels still shows through.
const Color kBar = Color::bytes(18, 26, 24);
const Color kPanel = Color::bytes(32, 40, 52, 240);

// Wraps ui::MakeButton for captions that come from localization: callers pass a term key, not
// display text. The caption starts as a single space and its "Text" child is then handed to Term
// with the key. Buttons whose caption is a plain symbol, such as "+" or "X", call ui::MakeButton
// directly instead.
GameObject* Button(GameObject* parent, const char* name, engine::Vector2 pos, engine::Vector2 size, Color color,
                   const char* term, int fontSize = 30) {
    engine::Button* b = ui::MakeButton(parent, name, pos, size, color, " ", fontSize);
    // Relies on ui::MakeButton naming its caption child "Text"; a different name there would leave
    // Term without the right object.
    Term(b->gameObject()->findChild("Text"), term);
    return b->gameObject();
}

// One icon per item code, each a coloured square named like the code; all hidden.
void ItemIcons(GameObject* parent, engine::Vector2 pos, float size) {
    GameObject* icons = ui::MakeRect(parent, "ItemIcon", pos, {size, size});
    static const Color kColors[5] = {Color::bytes(230, 190, 60), Color::bytes(90, 200, 230), Color::bytes(200, 90, 200),
                                     Color::bytes(120, 220, 120), Color::bytes(230, 120, 80)};
    // Builds an icon for each code up front, so a cell can show any item by switching on the child
    // with that code's name. kItemCodeNames needs an entry for every value below eItem_Count.
    for (int c = 0; c < eItem_Count; ++c) {
        // The code name serves twice, as the child's name and as the end of its picture path, so
        // renaming a code changes both. Colours repeat every five codes: code 7 takes kColors[7 %
        // 5], the third one.
        Hidden(ui::MakeImage(icons, kItemCodeNames[c], {0, 0}, {size, size}, kColors[c % 5],
                             std::string("5UI/Item/") + kItemCodeNames[c])
                   ->gameObject());
    }
}

void TopBar(engine::World& w, GameObject* canvas) {
    // Centred at y 580 and 120 tall, the bar covers y 520 to 640, the top edge of a 1280-unit-high
    // layout.
    GameObject* top = ui::MakeImage(canvas, "TopBar", {0, 580}, {720, 120}, kBar)->gameObject();
    ui::MakeText(top, "NickNameText", {-220, 24}, {260, 50}, "", 28, engine::TextAnchor::MiddleLeft);
    ui::MakeText(top, "VersionText", {-220, -26}, {260, 40}, "", 20, engine::TextAnchor::MiddleLeft,
                 Color::bytes(170, 180, 175));
    ui::MakeImage(top, "GoldIcon", {-20, 0}, {36, 36}, Color::bytes(230, 190, 60), "5UI/Item/Gold");
    ui::MakeText(top, "GoldText", {55, 0}, {110, 50}, "0", 26, engine::TextAnchor::MiddleLeft);
    ui::MakeButton(top, "GoldPlusButton", {125, 0}, {36, 36}, Color::bytes(70, 130, 70), "+", 26);
    ui::MakeImage(top, "GemIcon", {165, 0}, {36, 36}, Color::bytes(90, 200, 230), "5UI/Item/Gem");
    ui::MakeText(top, "GemText", {235, 0}, {100, 50}, "0", 26, engine::TextAnchor::MiddleLeft);
    ui::MakeButton(top, "GemPlusButton", {295, 0}, {36, 36}, Color::bytes(70, 130, 70), "+", 26);
    // Hangs below the bar: centred at -80 and 50 tall, it spans -105 to -55, while the bar's own
    // lower edge is at -60.
    GameObject* setting = ui::MakeRect(top, "SettingButtonRoot", {330, -80}, {50, 50});
    ui::MakeButton(setting, "ImageButton", {0, 0}, {50, 50}, Color::bytes(90, 90, 100), "=", 26);
    (void)w;
}

void HomePage(GameObject* menu) {
    GameObject* home = ui::MakeFullRect(menu, "StageSelectBack");
    GameObject* normal = ui::MakeRect(home, "NormalStageButton", {0, -300}, {460, 130});
    Button(normal, "Button", {0, 0}, {460, 130}, Color::bytes(200, 140, 40), "MainScene_StageButton", 40);
    Button(home, "DamageCheckMapButton", {0, -450}, {300, 70}, Color::bytes(150, 90, 50), "MainScene_DamageCheck", 26);
    // The token gauge and its box.
    GameObject* gauge = ui::MakeImage(home, "TokenFillImageBack", {-80, 310}, {300, 36}, Color::bytes(20, 20, 20))->gameObject();
    engine::Image* fill = ui::MakeImage(gauge, "TokenFillImage", {0, 0}, {300, 36}, Color::bytes(110, 200, 110));
    // Starts the gauge empty, in step with the "0/100" text below; the box's FullImage and
    // NoticeDot are hidden for the same starting state.
    fill->setFillAmount(0);
    ui::MakeText(gauge, "TokenText", {0, 0}, {300, 36}, "0/100", 22);
    GameObject* box = ui::MakeButton(home, "TokenOpenButton", {150, 310}, {80, 80}, Color::bytes(160, 110, 60))->gameObject();
    Hidden(ui::MakeImage(box, "FullImage", {0, 0}, {80, 80}, Color::bytes(250, 210, 90, 160))->gameObject());
    Hidden(ui::MakeImage(box, "NoticeDot", {34, 34}, {20, 20}, Color::bytes(230, 50, 50))->gameObject());
}

void OtherPages(GameObject* menu) {
    HeroPageObjectsMake(menu);
    ArtifactPageObjectsMake(menu);
    ShopPageObjectsMake(menu);
}

void BottomTabs(GameObject* canvas) {
    GameObject* bottom = ui::MakeRect(canvas, "BottomUI", {0, -580}, {720, 120});
    GameObject* back = ui::MakeImage(bottom, "BottomBack", {0, 0}, {720, 120}, kBar)->gameObject();
    const char* const terms[4] = {"MainScene_TabStage", "MainScene_TabHeroes", "MainScene_TabArtifacts", "MainScene_TabShop"};
    for (int i = 0; i < 4; ++i) {
        // Tab centres fall at x -270, -90, 90 and 270. At 170 wide, neighbours stay 10 units apart
        // and the row spans -355 to 355, inside the 720-wide bar. The names "Tab0" to "Tab3"
        // follow the order of terms.
        GameObject* tab = ui::MakeRect(back, "Tab" + std::to_string(i), {-270.0f + 180.0f * float(i), 0}, {170, 110});
        // Ten units wider and taller than the button added after it, so a lit tab shows a 5-unit
        // rim around the button.
        GameObject* select = ui::MakeImage(tab, "SelectImage", {0, 0}, {170, 110}, Color::bytes(80, 120, 90))->gameObject();
        // Only the first tab starts lit, matching the stage page as the opening one.
        select->setActive(i == 0);
        Button(tab, "Button", {0, 0}, {160, 100}, Color::bytes(50, 60, 58, 200), terms[i], 24);
    }
}

void ItemsList(GameObject* canvas) {
    GameObject* root = ui::MakeRect(canvas, "ItemAllViewRoot", {-300, 460}, {100, 100});
    ui::MakeButton(root, "ViewButton", {0, 0}, {80, 60}, Color::bytes(80, 80, 110), "...", 26);
    // The list itself starts hidden while its root and ViewButton stay active, so the button
    // remains on screen to open it.
    GameObject* back = Hidden(ui::MakeImage(root, "ViewBack", {120, -250}, {220, 440}, kPanel)->gameObject());
    GameObject* grid = ui::MakeRect(back, "Grid", {0, 0}, {220, 440});
    for (int i = 0; i < 7; ++i) {
        // Rows step down 60 units from y 190 to -170 for the seventh. Each is 56 tall, which
        // leaves a gap of 4 and keeps them all within the 440-high grid; an eighth, at -230, would
        // fall outside.
        GameObject* cell = ui::MakeRect(grid, "Cell" + std::to_string(i), {0, 190.0f - 60.0f * float(i)}, {210, 56});
        GameObject* name = ui::MakeButton(cell, "ItemNameViewButton", {-60, 0}, {50, 50}, Color::bytes(120, 120, 160))->gameObject();
        GameObject* bubble = ui::MakeImage(name, "NameBubble", {150, 0}, {220, 50}, Color::bytes(10, 10, 10, 230))->gameObject();
        // The bubble is flattened to zero height rather than deactivated: it stays active but
        // can't be seen until its y scale is raised.
        bubble->setLocalScale({1, 0, 1});
        ui::MakeText(bubble, "NameText", {0, 0}, {220, 50}, "", 22);
        ui::MakeText(cell, "Text", {40, 0}, {120, 50}, "0", 24, engine::TextAnchor::MiddleRight);
    }
}

void RewardPopup(engine::World& w) {
    // MainScene::BackButtonTouch closes this popup by looking for "Panel2" under its RewardRoot,
    // so the child's name must stay the same here and there. Only the panel is switched on and
    // off; the root canvas stays active.
    GameObject* rewards = ui::MakeCanvas(w, "RewardRoot", 300);
    GameObject* panel = ui::MakeImage(rewards, "Panel2", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject();
    // Switched off before RewardSound is attached, so that building the scene doesn't count as a
    // showing.
    panel->setActive(false);
    // Each showing plays the reward sound and marks the popup open for the back key.
    panel->addComponent<RewardSound>();
    GameObject* view = ui::MakeImage(panel, "RewardView", {0, 0}, {620, 520}, kPanel)->gameObject();
    ui::MakeText(view, "TitleText", {0, 210}, {580, 60}, "", 32);
    Term(view->findChild("TitleText"), "MainScene_RewardTitle");
    GameObject* grid = ui::MakeRect(view, "RewardGrid", {0, 20}, {580, 300});
    auto* layout = grid->addComponent<engine::GridLayoutGroup>();
    // The same 130 by 150 as the template made by BuildRewardItemCell; change the two together.
    // Four cells fit in a row of the 580-wide grid: 4 * 130 + 3 * 10 = 550, while a fifth would
    // need 690.
    layout->cellSize = {130, 150};
    layout->spacing = {10, 10};
    Button(view, "CloseButton", {0, -200}, {240, 80}, Color::bytes(70, 120, 200), "NoticeOK", 28);
}

void Shells(engine::World& w) {
    // Pages that arrive with their features; the start fits the boss page to tall screens.
    GameObject* boss = ui::MakeCanvas(w, "BossStageBackRoot", 120);
    GameObject* bossPage = Hidden(ui::MakeFullRect(boss, "BossStagePage"));
    ui::MakeRect(bossPage, "Scroll View", {0, 0}, {720, 1000});
    ui::MakeRect(bossPage, "ImageT", {0, 500}, {720, 20});
    ui::MakeRect(bossPage, "ImageB", {0, -505}, {720, 20});
    // Both screens get the same shell: an active root canvas with a hidden "Panel" inside, so
    // showing one means activating the panel, not the root.
    for (const char* name : {"BattlePassRoot", "PassPointInfoRoot"}) {
        GameObject* root = ui::MakeCanvas(w, name, 200);
        GameObject* panel = Hidden(ui::MakeImage(root, "Panel", {0, 0}, {600, 800}, kPanel)->gameObject());
        ui::MakeButton(panel, "CloseButton", {250, 350}, {60, 60}, Color::bytes(120, 60, 60), "X", 26);
    }
}

// Builds the cell detached from the scene and passes ownership to the caller through the
// unique_ptr. Registered as a template in RegisterLobbyScenes. All its item icons start hidden and
// the number reads "0", so whoever uses a copy must switch on one icon and set the count.
std::unique_ptr<GameObject> BuildRewardItemCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "RewardItemCell");
    auto* rt = cell->addComponent<engine::RectTransform>();
    rt->sizeDelta = {130, 150};
    cell->addComponent<engine::Image>()->setColor(Color::bytes(50, 58, 74));
    // At 90 units and raised by 15, the icons span y -30 to 60, clear of the number text, which
    // reaches up only to -37.
    ItemIcons(cell.get(), {0, 15}, 90);
    ui::MakeText(cell.get(), "RewardNumberText", {0, -55}, {130, 36}, "0", 24);
    return cell;
}

}  // namespace

// Builds the whole lobby hierarchy in code. The main canvas comes first, because the pages, bars
// and items list are parented to it or to the menu root; the steps after it need only the world.
// The popups, notices and loading canvas are made last.
void MainSceneObjectsMake(engine::World& w) {
    GameObject* canvas = ui::MakeCanvas(w, "Canvas", 0);
    GameObject* back = ui::MakeFullRect(canvas, "BackImage");
    back->addComponent<engine::Image>()->setColor(Color::bytes(30, 44, 40));
    GameObject* heroes = ui::MakeRect(canvas, "HeroRoot", {0, 0}, {720, 400});
    // The home screen's line-up (the team's pictures come with the hero pages).
    GameObject* lineup = ui::MakeImage(heroes, "HeroView", {0, 60}, {600, 260}, Color::bytes(40, 60, 52))->gameObject();
    ui::MakeImage(lineup, "Castle", {0, 0}, {220, 220}, Color::bytes(110, 100, 90), "5UI/Lobby/Castle");
    // Fills the space between the two bars exactly: 1040 tall and centred, it spans y -520 to 520,
    // where the bars begin. Changing a bar's height means changing this too.
    GameObject* menu = ui::MakeRect(canvas, "MenuViewRoot", {0, 0}, {720, 1040});
    HomePage(menu);
    OtherPages(menu);
    TopBar(w, canvas);
    BottomTabs(canvas);
    ItemsList(canvas);
    ui::MakeButton(canvas, "BackButton_Test", {300, -480}, {80, 80}, Color::bytes(60, 60, 60), "<", 30)
        ->gameObject()
        ->setActive(false);
    StageMapObjectsMake(w);
    DrawViewObjectsMake(w);
    HeroInfoViewObjectsMake(w);
    ArtifactInfoViewObjectsMake(w);
    QuestObjectsMake(w);
    RankingObjectsMake(w);
    TowerObjectsMake(w);
    Shells(w);
    SearchObjectsMake(w);
    WorldBossObjectsMake(w);
    CompetitionObjectsMake(w);
    StaminaObjectsMake(w);
    TimeRewardObjectsMake(w);
    SettingObjectsMake(w);
    TutorialObjectsMake(w);
    TokenBoxObjectsMake(w);
    MailObjectsMake(w);
    AttendanceObjectsMake(w);
    RewardPopup(w);
    NoticeRootMake(w);
    CanvasLoadingMake(w);
}

// Registers builders only; no lobby object is created here. The scene's objects are made when the
// world runs the "MainScene" callback, and by then the templates its pages draw on are already
// registered.
void RegisterLobbyScenes(engine::World& world) {
    // The key has to match, character for character, the path used when the cell is loaded.
    engine::Resources::registerTemplate("4UI/RewardItemCell", BuildRewardItemCell);
    RegisterStageCellButtonTemplate();
    RegisterSearchTemplates();
    RegisterWorldBossTemplates();
    RegisterDrawEffectTemplates();
    RegisterHeroPageTemplates();
    RegisterArtifactPageTemplates();
    RegisterTokenBoxTemplates();
    RegisterMailTemplates();
    RegisterAttendanceTemplates();
    RegisterQuestCellTemplate();
    RegisterRankingCellTemplate();
    RegisterTowerPageTemplates();
    world.registerScene("MainScene", [](engine::World& w, engine::Scene&) {
        MainSceneObjectsMake(w);
        // The controller is added after the objects are built, so the hierarchy it works with,
        // such as the reward root, is already there when it starts.
        w.createObject("MainScene")->addComponent<MainScene>();
    });
}
