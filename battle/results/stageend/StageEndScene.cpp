/*
 * Builds the object tree of the result screen with its popups, and registers the two cell
 * templates used to show rewards. The GameScene methods find these objects by name or as a first
 * child, so names and child order here are a contract with them: renaming or reordering an object
 * makes its lookup miss or hit the wrong one. Parts that depend on the outcome are built hidden
 * and switched on later. The templates must be registered before a reward cell is created, and the
 * tree must exist before StageEndMake looks up its roots.
 */
#include "battle/results/stageend/StageEndScene.h"

#include "battle/results/records/WorldBossCellView.h"

#include <string>

#include "core/GameEnums.h"
#include "core/notices/NoticeTemplates.h"
#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;
using ui::Hidden;
using ui::Term;

namespace {

const Color kWindow = Color::bytes(32, 36, 52, 245);
const Color kCellBack = Color::bytes(58, 64, 88, 255);
const Color kBlue = Color::bytes(70, 120, 200);
const Color kGrey = Color::bytes(90, 96, 116);
const Color kGold = Color::bytes(230, 180, 60);

// The button is made with a blank label, and the localized term is then attached to the child
// named Text, which is where ui::MakeButton puts its label.
engine::Button* LabelledButton(GameObject* parent, const char* name, engine::Vector2 pos, engine::Vector2 size,
                               Color color, const char* term) {
    engine::Button* b = ui::MakeButton(parent, name, pos, size, color, " ", 28);
    Term(b->gameObject()->findChild("Text"), term);
    return b;
}

// Stacks one hidden icon for each item code in the same spot, each object named after its code.
// Whoever fills the cell switches on a single one by that name, so a new item code needs its icon
// here to be visible.
void ItemIcons(GameObject* cell, engine::Vector2 pos, float size) {
    GameObject* icons = ui::MakeRect(cell, "ItemIcon", pos, {size, size});
    for (const char* code : kItemCodeNames)
        Hidden(ui::MakeImage(icons, code, {0, 0}, {size, size}, Color::white(), std::string("5UI/Icon/") + code)
                   ->gameObject());
}

// The cell on the result screen and in the bonus reward popup, and at half size on the bonus
// button. It is created detached and handed over to the caller, who owns it. RewardNumberText and
// FirstClearBack are looked up by name when the cell is filled.
std::unique_ptr<GameObject> RewardItemCell(engine::World& world) {
    auto cell = GameObject::createDetached(world, "RewardItemCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {120, 140};
    GameObject* c = cell.get();
    ui::MakeImage(c, "BackLight", {0, 10}, {120, 120}, kCellBack);
    // Two units larger than BackLight on each side, and made before the icons; RewardCellMake
    // shows it for first-clear and tower rewards.
    Hidden(ui::MakeImage(c, "FirstClearBack", {0, 10}, {124, 124}, kGold)->gameObject());
    ItemIcons(c, {0, 16}, 80);
    ui::MakeText(c, "RewardNumberText", {0, -52}, {140, 36}, "0", 26);
    return cell;
}

// The larger cell of the bonus popup. Its amount text is called Ctext, unlike in the other
// template, which is why FillCell takes the text's name as a parameter.
std::unique_ptr<GameObject> GameAddRewardCell(engine::World& world) {
    auto cell = GameObject::createDetached(world, "GameAddRewardCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {130, 150};
    GameObject* c = cell.get();
    ui::MakeImage(c, "Back", {0, 10}, {126, 126}, kCellBack);
    ItemIcons(c, {0, 16}, 84);
    ui::MakeText(c, "Ctext", {0, -56}, {150, 36}, "0", 26);
    return cell;
}

// A row that lays its cells side by side, centred.
GameObject* Row(GameObject* parent, const char* name, engine::Vector2 pos, engine::Vector2 size, float spacing = 10) {
    // The layout group places the children itself, so cells are added without a position and the
    // row stays centred as it grows.
    GameObject* row = ui::MakeRect(parent, name, pos, size);
    auto* layout = row->addComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = engine::TextAnchor::MiddleCenter;
    return row;
}

}  // namespace

// The paths given here are the keys for creating the cells later.
void RegisterStageEndTemplates() {
    engine::Resources::registerTemplate(kRewardItemCellPath, RewardItemCell);
    engine::Resources::registerTemplate(kGameAddRewardCellPath, GameAddRewardCell);
}

// Creates everything below the given canvas and leaves the panel switched off. No button gets a
// listener here; GameScene adds them.
void BuildStageEndObjects(engine::World& w, GameObject* canvas2) {
    GameObject* endRoot = ui::MakeFullRect(canvas2, "StageEndRoot");
    // Must remain the first child of StageEndRoot, as the stage end code takes child 0 for the
    // panel.
    GameObject* panel = ui::MakeImage(endRoot, "StageEndPanel", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject();
    ui::MakeImage(panel, "Window", {0, 40}, {640, 980}, kWindow);

    // The win banner, the loss banner and the boss block share one position, so at most one of
    // them may be visible at a time.
    GameObject* clear = Hidden(ui::MakeRect(panel, "GameClearBack", {0, 420}, {600, 110}));
    Term(ui::MakeText(clear, "Text", {0, 0}, {600, 110}, "", 72, engine::TextAnchor::MiddleCenter, kGold)->gameObject(),
         "BattleVictory");
    GameObject* over = Hidden(ui::MakeRect(panel, "GameOverBack", {0, 420}, {600, 110}));
    Term(ui::MakeText(over, "Text", {0, 0}, {600, 110}, "", 72, engine::TextAnchor::MiddleCenter,
                      Color::bytes(220, 80, 80))
             ->gameObject(),
         "BattleDefeat");
    GameObject* boss = Hidden(ui::MakeRect(panel, "BossEndRoot", {0, 420}, {600, 110}));
    // A smaller title over the boss cell, both above the play time.
    Term(ui::MakeText(boss, "Text", {0, 70}, {600, 50}, "", 40)->gameObject(), "StageEndBossEnd");
    // Centred at 420 - 20 = 400 and 100 high, the cell ends at 350, just above the play time,
    // whose top edge is at 345.
    BuildWorldBossResultCell(ui::MakeRect(boss, "WorldBossCell", {0, -20}, {560, 100}));

    GameObject* playTime = ui::MakeRect(panel, "PlayTimeRoot", {0, 320}, {560, 50});
    // Made before the label on purpose: StageEndResult writes the time into child 0 of
    // PlayTimeRoot, so with the order swapped it would overwrite the label.
    ui::MakeText(playTime, "PlayTimeText", {120, 0}, {280, 50}, "0:00", 32, engine::TextAnchor::MiddleRight);
    Term(ui::MakeText(playTime, "Label", {-120, 0}, {280, 50}, "", 30, engine::TextAnchor::MiddleLeft)->gameObject(),
         "StageEndPlayTime");

    GameObject* score = ui::MakeRect(panel, "ScoreRoot", {0, 170}, {560, 220});
    struct Line { const char* name; const char* term; float y; int size; };
    for (const Line& l : {Line{"ScoreNumberText", "StageEndScore", 70, 40}, Line{"MonsterScoreNumberText", "StageEndMonsterScore", 0, 30},
                          Line{"BonusScoreNumberText", "StageEndBonusScore", -60, 30}}) {
        // The number keeps the plain name that StageEndResult looks up, while the caption beside
        // it gets the suffix Label and is 2 points smaller.
        ui::MakeText(score, l.name, {120, l.y}, {300, 56}, "0", l.size, engine::TextAnchor::MiddleRight);
        Term(ui::MakeText(score, std::string(l.name) + "Label", {-130, l.y}, {300, 56}, "", l.size - 2,
                          engine::TextAnchor::MiddleLeft)
                 ->gameObject(),
             l.term);
    }

    Term(ui::MakeText(panel, "RewardLabel", {0, 20}, {560, 44}, "", 30)->gameObject(), "StageEndReward");
    // RewardCellMake adds its cells here; without this row rewards are still granted but not
    // shown.
    Row(panel, "RewardCellContent", {0, -80}, {600, 150});

    // Two rows of two buttons: 270 wide at x 150 to either side leaves a gap of 30, and 90 high at
    // y 55 up and down leaves 20.
    GameObject* grid = ui::MakeRect(panel, "ButtonGrid", {0, -330}, {600, 220});
    LabelledButton(grid, "ReGameButton", {-150, 55}, {270, 90}, kBlue, "StageEndReplay");
    LabelledButton(grid, "HomeButton", {150, 55}, {270, 90}, kGrey, "StageEndHome");
    engine::Button* next = LabelledButton(grid, "NextButton", {150, -55}, {270, 90}, kBlue, "StageEndNext");
    // Moved up to make room for the second line, which shows the next stage's number.
    next->gameObject()->findChild("Text")->setLocalPosition({0, 14, 0});
    ui::MakeText(next->gameObject(), "NextStage", {0, -22}, {260, 34}, "", 24);
    Hidden(next->gameObject());
    engine::Button* ads = LabelledButton(grid, "AdsButton", {-150, -55}, {270, 90}, kGold, "StageEndBonus");
    ads->gameObject()->findChild("Text")->setLocalPosition({0, 24, 0});
    // Opened by AdsItemPreViewMake, which also fills the Grid inside it.
    GameObject* preview = Hidden(ui::MakeRect(ads->gameObject(), "AdsItemViewImageBack", {0, -14}, {260, 70}));
    Row(preview, "Grid", {0, 0}, {260, 70}, 0);
    // Shares its place with the preview above, so StageEndAdsRewardMake hides it when the bonus is
    // on offer.
    Term(ui::MakeText(ads->gameObject(), "TimerTextImage", {0, -20}, {260, 34}, "", 22)->gameObject(),
         "StageEndBonusWait");
    Hidden(ads->gameObject());

    // An empty holder; StageEndOutcome creates the review request inside it when its conditions
    // are met.
    ui::MakeRect(panel, "ReviewRequestRoot", {0, 0}, {640, 480});

    // The bonus popup: its cells, a close and a confirm button.
    GameObject* adsPop = ui::MakeFullRect(panel, "AdsPopRoot");
    // Must be child 0 of AdsPopRoot, since opening, closing and button wiring all go through that
    // position.
    GameObject* pop = Hidden(ui::MakeImage(adsPop, "AdsPopup", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject());
    ui::MakeImage(pop, "Window", {0, 0}, {600, 520}, kWindow);
    Term(ui::MakeText(pop, "TitleText", {0, 190}, {560, 60}, "", 34)->gameObject(), "StageEndBonusTitle");
    GameObject* itemImage = ui::MakeRect(pop, "ItemImage", {0, 30}, {560, 180});
    // Must stay the first child of ItemImage and start empty. StageEndAdsRewardMake counts its
    // children to decide whether there is a bonus, so a decoration placed in here would make an
    // empty offer look real.
    Row(itemImage, "Content", {0, 0}, {560, 180});
    LabelledButton(pop, "CloseButton", {-140, -180}, {240, 86}, kGrey, "StageEndClose");
    LabelledButton(pop, "BuyWindowButton", {140, -180}, {240, 86}, kGold, "StageEndBonusConfirm");

    // The reward popup of the bonus: child 0 of its child 0 slides in.
    GameObject* rewardRoot = ui::MakeFullRect(panel, "AdsRewardRoot");
    GameObject* rewardPop =
        Hidden(ui::MakeImage(rewardRoot, "RewardPopup", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.6f))->gameObject());
    // Must be child 0 of the popup: this is the part AdsRewardGet slides in, and both the close
    // button and RewardGrid are searched for under it.
    GameObject* rewardPanel = ui::MakeImage(rewardPop, "Panel", {0, 0}, {600, 460}, kWindow)->gameObject();
    Term(ui::MakeText(rewardPanel, "TitleText", {0, 160}, {560, 60}, "", 34)->gameObject(), "StageEndRewardTitle");
    Row(rewardPanel, "RewardGrid", {0, 20}, {560, 160});
    LabelledButton(rewardPanel, "CloseButton", {0, -160}, {240, 86}, kBlue, "StageEndOK");

    // The replay limiter's notice; its panel is put at a random place each time.
    GameObject* macroRoot = ui::MakeFullRect(panel, "MacroNoticePopupRoot");
    GameObject* macro =
        Hidden(ui::MakeImage(macroRoot, "MacroNoticePopup", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.5f))->gameObject());
    // MacroCheckMake moves this panel by up to 150 sideways and 300 up or down; a larger panel
    // would need smaller limits there to stay on screen.
    GameObject* macroPanel = ui::MakeImage(macro, "Panel", {0, 0}, {420, 300}, kWindow)->gameObject();
    Term(ui::MakeText(macroPanel, "Text", {0, 50}, {380, 160}, "", 26)->gameObject(), "StageEndMacroNotice");
    LabelledButton(macroPanel, "OKButton", {0, -100}, {200, 76}, kBlue, "StageEndOK");

    // Switched off only after the whole tree is built; StageEndResult turns it on when the battle
    // has ended.
    panel->setActive(false);
    CanvasLoadingMake(w);
}
