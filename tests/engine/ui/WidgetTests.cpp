/*
 * Builds widgets on the fixture's canvas and checks their geometry, values and callbacks. Input
 * arrives in three ways: setters called from code, touches routed at screen pixels, and driver
 * scripts that name objects by path. Expected rectangles are in screen pixels, twice the canvas
 * units, while layout positions are in units. Some results exist only after a frame has run,
 * because layout and scroll positions are settled at its end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/driver/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiDriver.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/WidgetTemplates.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiFixture;

TEST(ScrollRect, VerticalPositionOneIsTheTop) {
    UiFixture f;
    GameObject* view = f.image("StageScrollView", nullptr, {0, 0}, {300, 400});
    auto* scroll = view->addComponent<ScrollRect>();
    GameObject* content = f.box("StageMap", view, {0, 0}, {300, 1000});
    scroll->setContent(content);
    // Distance in pixels between the upper edges, with y growing upwards: 0 when they meet,
    // positive when content is hidden above the view.
    auto top = [&] { return screenRect(*content)->yMax() - screenRect(*view)->yMax(); };
    auto bottom = [&] { return screenRect(*content)->y - screenRect(*view)->y; };

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(top(), 0);
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(bottom(), 0);
    // A bar built after the view is linked by its name; setting it moves the content.
    auto* bar = f.box("Scrollbar Vertical", view, {150, 0}, {20, 400})->addComponent<Scrollbar>();
    bar->setValue(0.5f);
    EXPECT_EQ(scroll->verticalScrollbar(), bar);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_FLOAT_EQ(top(), 600);  // half of the 600 hidden units, in pixels
    // The link works both ways: the bar moved the content above, and here the view moves the bar.
    scroll->setVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(bar->value(), 0.25f);
    scroll->vertical = false;     // stops dragging, not code
    scroll->setVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(top(), 0);

    // The content grows later in the frame: the position is kept at the end of the frame.
    scroll->setVerticalNormalizedPosition(0);
    // The size is written straight into the field, so nothing reacts until the frame ends. The
    // hidden part then grows from 600 to 1600 units, and position 0 must still mean the bottom.
    rectTransformOf(*content)->sizeDelta.y = 2000;
    f.w.frames(1);
    EXPECT_FLOAT_EQ(bottom(), 0);
    // Content shorter than the view sits at the top.
    rectTransformOf(*content)->sizeDelta.y = 100;
    f.w.frames(1);
    EXPECT_FLOAT_EQ(top(), 0);

    nlohmann::json j;
    scroll->describe(j);
    // Content that fits reports 0 although it sits at the top, where longer content would read 1.
    EXPECT_EQ(j["scroll"], 0);
}

TEST(Slider, ClampsRoundsAndReportsChanges) {
    UiFixture f;
    auto* s = f.image("HPSlider", nullptr, {0, 0}, {200, 20})->addComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.add([&](float v) { seen.push_back(v); });
    s->setValue(0.25f);
    s->setValue(0.25f);  // no change, no call
    // Clamped to the upper end of the starting range, so the listener receives 1 and not 3.
    s->setValue(3);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1}));
    s->setRange(0, 10);
    s->wholeNumbers = true;
    // A tie goes down to 2 here, while 8.75 becomes 9 below, so this is neither truncation nor
    // rounding halves up.
    s->setValue(2.5f);
    EXPECT_EQ(s->value(), 2);
    // Raising the lower end above the current 2 pulls the value up to 5 without a setValue call.
    s->setRange(5, 10);
    EXPECT_EQ(s->value(), 5);
    // Pressing along an interactable bar sets the value from the point.
    s->setValueWithoutNotify(5);
    // The 200-unit bar is centred on 0 and runs from -100 to 100, so x = 50 lies 150 / 200 = 75 %
    // along it.
    routeTouch(*f.w, UiFixture::screen({50, 0}), 0);
    routeTouch(*f.w, UiFixture::screen({50, 0}), 2);
    EXPECT_EQ(s->value(), 9);  // 75 % of 5..10 is 8.75, a whole 9
}

TEST(Toggle, ClicksFlipItWhileInteractable) {
    UiFixture f;
    auto* t = f.image("SoundToggle", nullptr, {0, 0}, {80, 80})->addComponent<Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.add([&](bool on) { seen.push_back(on); });
    Vector2 p = UiFixture::screen({0, 0});
    routeTouch(*f.w, p, 0);
    routeTouch(*f.w, p, 2);
    // The second pair of touches must leave the toggle on and the listener silent. The change to
    // off below is made without a notification, which is why only the first click is in the list.
    t->setInteractable(false);
    routeTouch(*f.w, p, 0);
    routeTouch(*f.w, p, 2);
    t->setIsOnWithoutNotify(false);
    EXPECT_EQ(seen, std::vector<bool>{true});
    nlohmann::json j;
    t->describe(j);
    EXPECT_EQ(j["isOn"], false);
    EXPECT_EQ(j["interactable"], false);
}

TEST(LayoutGroup, GridAndLinesPlaceActiveChildrenInOrder) {
    UiFixture f;
    GameObject* grid = f.box("RewardGrid", nullptr, {0, 0}, {400, 400});
    auto* g = grid->addComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 20};
    // The order is left, right, top, bottom: the first cell starts 5 from the left and 7 from the
    // top.
    g->padding = {5, 0, 7, 0};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(f.w->createObject("Cell", grid));
    cells[1]->setActive(false);  // hidden cells take no place
    g->applyLayout();
    // Top-left corners relative to the grid's top-left (-200, 200).
    auto corner = [&](GameObject* c) {
        // Halving the pixels and subtracting 270 and 480 gives canvas units. The offsets of 200
        // then measure from the grid's top-left corner, with y turned to grow downwards.
        Rect r = *screenRect(*c);
        return Vector2{r.x / 2 - 270 + 200, 200 - (r.yMax() / 2 - 480)};
    };
    EXPECT_EQ(corner(cells[0]), Vector2(5, 7));
    // The hidden second cell leaves no gap, so the third takes column two at 5 + 100 + 10 = 115.
    // The fourth wraps to row two at 7 + 50 + 20 = 77.
    EXPECT_EQ(corner(cells[2]), Vector2(115, 7));
    EXPECT_EQ(corner(cells[3]), Vector2(5, 77));
    // The test gave the cells no size of their own; it comes from cellSize.
    EXPECT_EQ(rectTransformOf(*cells[3])->size(), Vector2(100, 50));

    GameObject* list = f.box("List", nullptr, {0, 0}, {300, 600});
    auto* v = list->addComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->childAlignment = TextAnchor::UpperCenter;
    GameObject* r0 = f.box("Row0", list, {}, {100, 40});
    GameObject* r1 = f.box("Row1", list, {}, {200, 60});
    f.w.frames(1);  // laid out at the end of the frame
    // Positions are those of the row centres, measured from the list's centre, whose top edge is
    // at 300. Row0 is 40 high and lands at 280; Row1 follows after the gap of 10 and lands at 220.
    EXPECT_EQ(r0->localPosition(), Vector3(0, 300 - 20, 0));
    EXPECT_EQ(r1->localPosition(), Vector3(0, 300 - 40 - 10 - 30, 0));
}

TEST(Text, RichTextTagsColourRunsAndCanBeSwitchedOff) {
    auto runs = parseRichText("Gold <color=#FFD700>1,000</color> <color=#FF0000>x</color>", Color::white());
    // The runs are "Gold ", "1,000", the single space between the two tags, and "x".
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].text, "1,000");
    EXPECT_EQ(runs[1].color, Color::bytes(255, 215, 0));
    EXPECT_EQ(runs[3].color, Color::red());
    EXPECT_EQ(stripRichText("<color=#00FF00>3</color>/5"), "3/5");
    // A colour given by name, a closing tag without an opening one and a tag that never ends are
    // all kept as plain text.
    EXPECT_EQ(stripRichText("<color=red>a</color> </color> <color=#12"), "<color=red>a</color> </color> <color=#12");

    Text t;
    t.setText("<color=#00FF00>Kim</color>");
    EXPECT_EQ(t.plainText(), "Kim");
    t.richText = false;  // a player's name shows as typed
    EXPECT_EQ(t.plainText(), "<color=#00FF00>Kim</color>");
}

TEST(WidgetDriver, DumpShowsWidgetValuesAndTouchReachesTheTopmostButton) {
    UiFixture f;
    GameObject* play = f.image("PlayButton", nullptr, {0, 0}, {200, 100});
    int clicks = 0;
    auto* button = play->addComponent<Button>();
    button->onClick.add([&] { ++clicks; });
    play->getComponent<Image>()->setFillAmount(0.5f);
    play->getComponent<Image>()->setSprite("4UI/PlayButton");
    std::ostringstream out, err;
    ScriptRunner runner(*f.w, out, err);
    attachWidgetsToDriver(runner);

    std::istringstream script(
        "tap Canvas/PlayButton\n"
        "expect Canvas/PlayButton interactable == true\n"
        "expect Canvas/PlayButton fill == 0.5\n"
        "expect Canvas/PlayButton sprite == \"4UI/PlayButton\"\n"
        "touch 540 960\n"
        "touch 10 10\n");
    // The button covers 340 to 740 by 860 to 1060 pixels, so the touch at 540 960 hits it and the
    // one at 10 10 misses.
    EXPECT_EQ(runner.run(script), 0) << err.str();
    EXPECT_EQ(clicks, 2);  // once by tap, once by the touch at its centre; not on empty space
    EXPECT_FALSE(f.w->input().pointerOverWidget());

    button->setInteractable(false);
    std::istringstream off("tap Canvas/PlayButton\nexpect Canvas/PlayButton interactable == false\n");
    // Tapping a disabled button is not a script error: the run still returns 0, only the click is
    // missing.
    EXPECT_EQ(runner.run(off), 0) << err.str();
    EXPECT_EQ(clicks, 2);
}

TEST(WidgetTemplates, JsonTemplatesBuildWorkingWidgets) {
    // Registration comes before the build, since the template names its components by type
    // strings.
    registerWidgetComponents();
    registerLocalizationComponents();
    UiFixture f;
    auto node = nlohmann::json::parse(R"({
      "name": "Popup", "position": [0, 100, 0],
      "components": [
        {"type": "RectTransform", "size": [300, 200]},
        {"type": "Image", "color": "#FF000080", "sprite": "4UI/PopupBack"},
        {"type": "LocalizedText", "term": "MaxLevel"},
        {"type": "Text", "text": "x", "alignment": "MiddleCenter"},
        {"type": "Button", "interactable": false}
      ],
      "children": [
        {"name": "List", "components": [{"type": "ScrollRect", "content": "Viewport/Content"}],
         "children": [{"name": "Viewport", "children": [{"name": "Content",
           "components": [{"type": "RectTransform", "size": [300, 900]},
                          {"type": "VerticalLayoutGroup", "spacing": 4, "padding": [1, 2, 3, 4]}]}]}]}
      ]})");
    GameObject* popup = f.w->adopt(Resources::buildFromJson(*f.w, node, "Popup"), f.canvasObject);
    // The 300 x 200 box is centred at (0, 100), so its lower-left corner is (-150, 0) in units,
    // which is (240, 960) in pixels.
    EXPECT_EQ(screenRect(*popup), Rect(240, 960, 600, 400));
    auto* image = popup->getComponent<Image>();
    // The last two hex digits of the colour are the alpha: 80 is 128 of 255.
    EXPECT_NEAR(image->alpha(), 128 / 255.0f, 1e-6f);
    EXPECT_EQ(image->spritePath(), "4UI/PopupBack");
    // LocalizedText stands before Text in the template, yet its translation wins over the literal
    // "x".
    EXPECT_EQ(popup->getComponent<Text>()->text(), "Max Level");  // applied once the Text was there
    EXPECT_EQ(popup->getComponent<Text>()->alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(popup->getComponent<Button>()->isInteractable());
    auto* scroll = popup->find("List")->getComponent<ScrollRect>();
    // The content path is relative to the ScrollRect's own object and names a grandchild that the
    // template lists after the component.
    EXPECT_EQ(scroll->content(), popup->find("List/Viewport/Content"));
    EXPECT_EQ(popup->find("List/Viewport/Content")->getComponent<VerticalLayoutGroup>()->padding.bottom, 4);
}
