// The world-boss page as data: its list, the record view ("RecordRoot") and the reward box
// ("BossRewardRoot") inside the page "BossStageBackRoot"/#0, the page's button on the home
// screen, and the templates of a boss cell, a record line, a reward cell and the paging circle.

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
#include "lobby/progression/worldboss/WorldBossCellScript.h"
#include "lobby/progression/worldboss/WorldBossData.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using ui::Hidden;
using ui::TermButton;

namespace {

const Color kPanel = Color::bytes(32, 40, 52);
const Color kCell = Color::bytes(46, 54, 70);

// Hands the object back so that it can wrap a creation call.
GameObject* Termed(GameObject* o, const char* term) {
    engine::LocalizedText::ensure(*o).setTerm(term);
    return o;
}

// Builds a text object that starts empty. With a term the localization supplies its words; without
// one the screen's code has to fill it.
GameObject* Label(GameObject* parent, const char* name, Vector2 pos, Vector2 size, int fontSize, const char* term = nullptr,
                  engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    GameObject* o = ui::MakeText(parent, name, pos, size, "", fontSize, align)->gameObject();
    return term ? Termed(o, term) : o;
}

// A bar whose fill follows its value.
engine::Slider* Bar(GameObject* parent, const char* name, Vector2 pos, Vector2 size, Color back, Color fill) {
    engine::Image* image = ui::MakeImage(parent, name, pos, size, back);
    auto* slider = image->gameObject()->addComponent<engine::Slider>();
    // The slider only displays a value, so the player must not be able to drag it.
    slider->setInteractable(false);
    engine::Image* f = ui::MakeImage(image->gameObject(), "Fill", {0, 0}, size, fill);
    f->raycastTarget = false;
    // The fill starts at zero and afterwards changes only through the listener below, so code
    // moves the bar by setting the slider's value.
    f->setFillAmount(0);
    // Held weakly because the listener belongs to the slider and could be called when the fill
    // image is already gone.
    engine::Weak<engine::Image> ref = f;
    slider->onValueChanged.add([ref](float v) {
        if (engine::Image* i = ref.get()) i->setFillAmount(v);
    });
    return slider;
}

// A scroll view "name" / "Viewport" / content, the content stacking its rows.
GameObject* List(GameObject* parent, const std::string& name, const std::string& contentName, Vector2 pos, Vector2 size,
                 float spacing) {
    GameObject* view = ui::MakeRect(parent, name, pos, size);
    auto* scroll = view->addComponent<engine::ScrollRect>();
    GameObject* port = ui::MakeFullRect(view, "Viewport");
    GameObject* content = ui::MakeRect(port, contentName, {0, 0}, size);
    auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    // The scroll view needs both links: the viewport as the visible window and the content as the
    // part that moves inside it.
    scroll->setViewport(port);
    scroll->setContent(content);
    // Returns the outer view, not the content, so rows have to be added to the object named by
    // contentName.
    return view;
}

// Stacks one hidden image per item code in the same spot, each named after its code. Screens pick
// an icon by showing the child with the matching name, and a new entry in kItemCodeNames gets its
// image from the "5UI/Item/" path of that name.
void ItemIcons(GameObject* parent, Vector2 pos, float size) {
    GameObject* icons = ui::MakeRect(parent, "ItemIcon", pos, {size, size});
    for (const char* code : kItemCodeNames)
        Hidden(ui::MakeImage(icons, code, {0, 0}, {size, size}, Color::bytes(200, 180, 90), std::string("5UI/Item/") + code)
                   ->gameObject());
}

// The boss cell of the list and of the record view.
void BossCell(GameObject* cell) {
    // The key in this component stays empty until the cell is given a row.
    cell->addComponent<WorldBossCellScript>();
    // Created first so that the backing lies behind the cell's other children; the highlight frame
    // is its child and covers the same 660 by 200 area.
    GameObject* mark = ui::MakeImage(cell, "BImage", {0, 0}, {660, 200}, kCell)->gameObject();
    Hidden(ui::MakeImage(mark, "MineFrame", {0, 0}, {660, 200}, Color::bytes(250, 230, 140, 70))->gameObject());
    GameObject* monster = ui::MakeRect(cell, "MonsterCell", {-240, 0}, {150, 170});
    GameObject* picture = ui::MakeImage(monster, "MonsterImage", {0, 10}, {140, 140}, Color::bytes(30, 30, 36))->gameObject();
    ui::MakeImage(picture, "Picture", {0, 0}, {130, 130}, Color::white(), "2Monster/Image_2d/WorldBossMonsterImage0");
    ui::MakeText(monster, "LevelText", {0, -70}, {140, 30}, "Lv1", 22);
    // The five element marks share one position and start hidden, so showing one means hiding the
    // one shown before.
    GameObject* elements = ui::MakeRect(monster, "ElementIcon", {55, 55}, {36, 36});
    static const Color kElements[5] = {Color::bytes(230, 80, 60), Color::bytes(70, 140, 230), Color::bytes(90, 190, 90),
                                       Color::bytes(240, 230, 120), Color::bytes(130, 80, 170)};
    // The number in the name is the index into kElements, so reordering the colours changes which
    // element each one stands for.
    for (int e = 0; e < 5; ++e)
        Hidden(ui::MakeImage(elements, "Element" + std::to_string(e), {0, 0}, {36, 36}, kElements[e])->gameObject());
    Label(cell, "NameText", {40, 65}, {400, 40}, 24, "WorldBoss_FinderName", engine::TextAnchor::MiddleLeft);
    engine::Slider* hp = Bar(cell, "HPSlider", {20, 10}, {360, 34}, Color::bytes(30, 20, 20), Color::bytes(200, 60, 50));
    // Positions count from the bar's centre, and the bar is 360 wide, from -180 to 180. This text
    // covers 75 to 175 and PText -175 to 5, so the two don't overlap.
    ui::MakeText(hp->gameObject(), "NText", {125, 0}, {100, 34}, "100%", 20, engine::TextAnchor::MiddleRight);
    Label(hp->gameObject(), "PText", {-85, 0}, {180, 34}, 20, nullptr, engine::TextAnchor::MiddleLeft);
    Label(cell, "TimeText", {40, -40}, {400, 34}, 20, nullptr, engine::TextAnchor::MiddleLeft);
    // The tries line and the fight button start hidden, while the record button is visible from
    // the start; the screen's code reveals the first two where they apply.
    Hidden(Label(cell, "BossCText", {40, -75}, {400, 30}, 18, "WorldBoss_Tries", engine::TextAnchor::MiddleLeft));
    Hidden(TermButton(cell, "PlayButton", {270, 30}, {110, 60}, Color::bytes(200, 120, 40), "WorldBoss_Fight", 22));
    TermButton(cell, "RecordButton", {270, -45}, {110, 50}, Color::bytes(70, 100, 150), "WorldBoss_Record", 20);
}

// Builds the template detached from the scene, and the returned pointer owns it. The root's size
// equals that of the backing image, so a layout that stacks cells by their root leaves no overlap.
std::unique_ptr<GameObject> BuildBossCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "WorldBossCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {660, 200};
    BossCell(cell.get());
    return cell;
}

std::unique_ptr<GameObject> BuildLoadingCircle(engine::World& w) {
    auto circle = GameObject::createDetached(w, "LoadingCircle");
    circle->addComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    auto* image = circle->addComponent<engine::Image>();
    image->setColor(Color::bytes(230, 230, 230, 200));
    image->setSprite("5UI/Icon/Loading");
    // Lets presses through to whatever lies under the circle.
    image->raycastTarget = false;
    return circle;
}

// Builds one fighter's line, 620 wide. The rank column covers -295 to -225, the names -220 to 40
// and the scores 40 to 300, so widening one column means moving its neighbour.
std::unique_ptr<GameObject> BuildRecordCell(engine::World& w) {
    auto line = GameObject::createDetached(w, "WorldBossRecordCell");
    line->addComponent<engine::RectTransform>()->sizeDelta = {620, 90};
    line->addComponent<engine::Image>()->setColor(kCell);
    // The plain rank number and the three medals occupy the same square. The medals start hidden,
    // so a line that shows a medal should have its number text emptied.
    GameObject* rank = ui::MakeRect(line.get(), "Rank", {-260, 0}, {70, 70});
    ui::MakeText(rank, "RankText", {0, 0}, {70, 70}, "", 28);
    static const Color kMedals[3] = {Color::bytes(240, 200, 60), Color::bytes(200, 200, 210), Color::bytes(200, 130, 70)};
    for (int i = 0; i < 3; ++i) {
        // Medals are named from 1, matching the rank they display, while the colours are indexed
        // from 0.
        GameObject* medal = Hidden(ui::MakeImage(rank, "Medal" + std::to_string(i + 1), {0, 0}, {60, 60}, kMedals[i])->gameObject());
        ui::MakeText(medal, "Text", {0, 0}, {60, 60}, std::to_string(i + 1), 28, engine::TextAnchor::MiddleCenter,
                     Color::bytes(40, 30, 20));
    }
    // Markup is off because this text is a player's name and must appear exactly as typed.
    ui::MakeText(line.get(), "NameText", {-90, 20}, {260, 36}, "", 24, engine::TextAnchor::MiddleLeft)->richText = false;
    Label(line.get(), "PlayNumText", {-90, -20}, {260, 30}, 18, "WorldBoss_RecordTries", engine::TextAnchor::MiddleLeft);
    Label(line.get(), "AllScoreText", {170, 20}, {260, 36}, 22, "WorldBoss_RecordTotal", engine::TextAnchor::MiddleRight);
    Label(line.get(), "HighScoreText", {170, -20}, {260, 30}, 18, "WorldBoss_RecordBest", engine::TextAnchor::MiddleRight);
    return line;
}

// Builds one reward entry with a title and room for two items. Both slots start hidden, so an
// entry with a single item needs just Slot0 shown.
std::unique_ptr<GameObject> BuildRewardCell(engine::World& w) {
    auto cell = GameObject::createDetached(w, "WorldBossRewardCell");
    cell->addComponent<engine::RectTransform>()->sizeDelta = {600, 170};
    cell->addComponent<engine::Image>()->setColor(kCell);
    Label(cell.get(), "TitleText", {0, 60}, {560, 36}, 24, "WorldBoss_RewardTitle");
    // Holds the type's name so the title can quote it in the current language.
    Hidden(Label(cell.get(), "BossTypeSaveText", {0, 0}, {10, 10}, 10));
    GameObject* grid = ui::MakeRect(cell.get(), "ItemGrid", {0, -20}, {560, 110});
    // The centres come out at -140 and 140. With a width of 260 the slots cover -270 to -10 and 10
    // to 270, which fits the 560 wide grid with a gap of 20.
    for (int k = 0; k < 2; ++k) {
        GameObject* slot = Hidden(ui::MakeImage(grid, "Slot" + std::to_string(k), {-140.0f + 280.0f * float(k), 0}, {260, 100},
                                                Color::bytes(60, 68, 86))
                                      ->gameObject());
        // Each slot has an icon set of its own, so the two items can differ.
        ItemIcons(slot, {-80, 0}, 70);
        ui::MakeText(slot, "GetNumberText", {-80, -35}, {80, 30}, "0", 20);
        Label(slot, "RewardNameText", {50, 0}, {150, 60}, 20);
    }
    return cell;
}

}  // namespace

// Ties the template paths to their builders. It has to run before the first instantiate of any of
// these paths, which WorldBossObjectsMake takes care of.
void RegisterWorldBossTemplates() {
    engine::Resources::registerTemplate("4UI/WorldBossCell", BuildBossCell);
    engine::Resources::registerTemplate("4UI/LoadingCircle", BuildLoadingCircle);
    engine::Resources::registerTemplate("4UI/WorldBossRecordCell", BuildRecordCell);
    engine::Resources::registerTemplate("4UI/WorldBossRewardCell", BuildRewardCell);
}

// Adds the world-boss widgets to objects the scene already has. Widgets are found later by name,
// so a renamed object also needs its lookups changed.
void WorldBossObjectsMake(engine::World& w) {
    // One path stands for all four, since they are registered together; building the page again in
    // a later scene doesn't register them twice.
    if (!engine::Resources::hasTemplate("4UI/WorldBossCell")) RegisterWorldBossTemplates();
    // Done ahead of the page check below, so the home screen gets its button even when the page is
    // absent.
    if (GameObject* home = w.find("StageSelectBack"))
        TermButton(home, "WordBossStageButton", {0, -150}, {460, 110}, Color::bytes(150, 60, 60), "MainScene_WorldBossButton", 34);

    GameObject* root = w.find("BossStageBackRoot");
    // The page is the root's first child, so nothing else may be placed ahead of it there. An
    // empty root counts as no page.
    GameObject* page = root && root->childCount() > 0 ? root->child(0) : nullptr;
    if (!page) return;
    GameObject* back = ui::MakeImage(page, "PageBack", {0, 0}, {720, 1280}, Color::bytes(26, 24, 34))->gameObject();
    // The page already has children such as its scroll view, and a newly added background would be
    // drawn over them if it weren't moved to the front of the child order.
    back->setAsFirstSibling();
    Termed(ui::MakeText(page, "TitleText", {0, 580}, {460, 70}, "", 34)->gameObject(), "MainScene_WorldBossTitle");

    // The list fills the page's "Scroll View".
    GameObject* view = page->findChild("Scroll View");
    // This view comes from the scene, so it is completed in place and not created through List. If
    // it is missing, the list is left out and the rest of the page is still built.
    if (view) {
        auto* scroll = view->addComponent<engine::ScrollRect>();
        GameObject* port = ui::MakeFullRect(view, "Viewport");
        GameObject* content = ui::MakeRect(port, "WorldBossContent", {0, 0}, {720, 1000});
        auto* layout = content->addComponent<engine::VerticalLayoutGroup>();
        layout->spacing = 12;
        layout->padding.top = 10;
        layout->childAlignment = engine::TextAnchor::UpperCenter;
        scroll->setViewport(port);
        scroll->setContent(content);
    }
    Hidden(ui::MakeImage(page, "LoadingCircle", {0, 0}, {120, 120}, Color::bytes(230, 230, 230, 200), "5UI/Icon/Loading")
               ->gameObject());
    TermButton(page, "BackButton", {-280, -560}, {130, 90}, Color::bytes(90, 70, 70), "MainScene_Back", 26);
    GameObject* reset = ui::MakeRect(page, "ResetButton", {280, 580}, {100, 90});
    ui::MakeButton(reset, "ResetImageButton", {0, 0}, {90, 80}, Color::bytes(70, 110, 90), "R", 32);
    // Has the same size and position as the button and is created after it, so showing the timer
    // covers the button.
    GameObject* timer = Hidden(ui::MakeImage(reset, "ResetTimer", {0, 0}, {90, 80}, Color(0, 0, 0, 0.6f))->gameObject());
    ui::MakeText(timer, "Text", {0, 0}, {90, 80}, "10", 32);
    GameObject* rewards = ui::MakeRect(page, "RewardButton", {280, -560}, {130, 90});
    TermButton(rewards, "RewardImageButton", {0, 0}, {130, 90}, Color::bytes(160, 110, 60), "WorldBoss_RewardBox", 22);
    // The dot has a holder of its own beside the button, with the same size, so its offset of 55
    // and 35 puts it at the button's upper right corner.
    GameObject* dotHolder = ui::MakeRect(rewards, "RewardImageButton1", {0, 0}, {130, 90});
    Hidden(ui::MakeImage(dotHolder, "NoticeDot", {55, 35}, {22, 22}, Color::bytes(230, 50, 50))->gameObject());

    // The record view of one boss: its cell, its fighters and the fight's start.
    GameObject* record = ui::MakeRect(page, "RecordRoot", {0, 0}, {720, 1280});
    // The panel is hidden while its root stays active, so opening and closing the view means
    // switching the panel alone.
    GameObject* recordPanel = Hidden(ui::MakeImage(record, "RecordPanel", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.75f))->gameObject());
    ui::MakeImage(recordPanel, "Back", {0, 0}, {680, 1120}, kPanel);
    // Reuses the list's cell through its template, which the registration at the top guarantees to
    // be present; a failed instantiate leaves the view without its boss cell.
    if (GameObject* cell = engine::Resources::instantiate(w, "4UI/WorldBossCell", recordPanel)) {
        cell->setLocalPosition({0, 400, 0});
        // The button that opens the record has no use inside the record itself.
        if (GameObject* own = cell->findChild("RecordButton")) own->setActive(false);
    }
    // This name has no space, unlike the page's own "Scroll View", so a lookup for one doesn't
    // find the other.
    List(recordPanel, "ScrollView", "WorldBossRecordContent", {0, -80}, {640, 700}, 8);
    TermButton(recordPanel, "PlayButton", {0, -490}, {280, 90}, Color::bytes(200, 120, 40), "WorldBoss_Fight", 32);
    ui::MakeButton(recordPanel, "CloseButton", {300, 520}, {70, 70}, Color::bytes(120, 60, 60), "X", 30);

    // The reward box: every reward waiting to be taken.
    GameObject* box = ui::MakeRect(page, "BossRewardRoot", {0, 0}, {720, 1280});
    // Follows the record view's pattern of an active root and a hidden panel. It is created later,
    // so it lies above that view if both are open.
    GameObject* boxPanel = Hidden(ui::MakeImage(box, "RewardPanel", {0, 0}, {720, 1280}, Color(0, 0, 0, 0.75f))->gameObject());
    ui::MakeImage(boxPanel, "Back", {0, 0}, {660, 1000}, kPanel);
    Termed(ui::MakeText(boxPanel, "TitleText", {0, 440}, {560, 60}, "", 32)->gameObject(), "WorldBoss_RewardBox");
    List(boxPanel, "RewardScrollView", "RewardContent", {0, 20}, {620, 760}, 10);
    // Shares its centre with the list, so it appears in the middle of the empty area when there is
    // nothing to take.
    Hidden(Label(boxPanel, "EmptyBossRewardText", {0, 20}, {560, 60}, 26, "WorldBoss_NoReward"));
    TermButton(boxPanel, "AllGetButton", {0, -430}, {280, 90}, Color::bytes(70, 150, 90), "WorldBoss_TakeAll", 30);
    ui::MakeButton(boxPanel, "CloseButton", {290, 460}, {70, 70}, Color::bytes(120, 60, 60), "X", 30);
}
