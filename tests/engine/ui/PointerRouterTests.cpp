/*
 * Builds small widget trees on a test canvas, sends touches or hit tests at screen points, and
 * checks which object answers and which callbacks run. Points are written in canvas units from the
 * centre and turned into screen pixels by the fixture. Touches go through routeTouch with phase 0
 * for press, 1 for move and 2 for release, so a gesture has to be sent in that order. Routing runs
 * callbacks at once, while typed text waits for a frame to be run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TouchHole.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

// Press and release at one point with no move between them and no frame run, so callers can check
// the outcome straight away.
void tapAt(World& w, Vector2 p) {
    routeTouch(w, p, 0);
    routeTouch(w, p, 2);
}

}  // namespace

TEST(PointerRouter, TheTopmostWidgetTakesTheTouch) {
    UiFixture f;
    GameObject* back = f.image("Back", nullptr, {0, 0}, {400, 400});
    GameObject* front = f.image("Front", nullptr, {0, 0}, {100, 100});
    // Depth-first order is Back, Badge, Front: being a child lifts Badge over Back but not over
    // Back's later sibling.
    GameObject* badge = f.image("Badge", back, {0, 0}, {50, 50});  // child of the earlier sibling
    GameObject* label = f.box("Label", nullptr, {0, 0}, {100, 100});
    label->addComponent<Text>();  // labels let touches through
    Vector2 centre = UiFixture::screen({0, 0});

    EXPECT_EQ(hitTestWidgets(*f.w, centre), front);  // later sibling over the earlier one's child
    // Front reaches 50 units from the centre and Back 200, so (150, 150) misses Front and still
    // lands on Back.
    EXPECT_EQ(hitTestWidgets(*f.w, UiFixture::screen({150, 150})), back);
    EXPECT_EQ(hitTestWidgets(*f.w, UiFixture::screen({260, 0})), nullptr);

    // From here the top widget is taken out of the running one at a time, each by a different
    // switch, and the hit falls to the next one below.
    front->setActive(false);
    EXPECT_EQ(hitTestWidgets(*f.w, centre), badge);
    badge->getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(hitTestWidgets(*f.w, centre), back);
    back->addComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(hitTestWidgets(*f.w, centre), nullptr);

    // A canvas with a higher sorting order is on top even when it comes first in the hierarchy.
    front->setActive(true);
    GameObject* popupCanvas = f.w->createObject("Popup");
    popupCanvas->setSiblingIndex(0);
    UiFixture::makeCanvas(popupCanvas, 5);
    GameObject* blocker = f.image("TouchBlock", popupCanvas, {0, 0}, {540, 960});
    EXPECT_EQ(hitTestWidgets(*f.w, centre), blocker);
    // Now below the fixture's canvas, the full-size blocker loses to Front although it still
    // covers the point.
    popupCanvas->getComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(hitTestWidgets(*f.w, centre), front);

    std::vector<GameObject*> order = widgetDrawOrder(*f.w);
    // Stops the test here if the list is empty, since front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), blocker);  // drawn first, under everything
    EXPECT_EQ(order.back(), label);     // the last sibling is drawn last
}

// The hole hands the touch to whatever hit testing finds below the blocker, here a button on a
// canvas with a lower sorting order.
TEST(PointerRouter, ABlockerWithAHoleLetsTouchesThroughOnlyOverItsTarget) {
    UiFixture f;
    int clicks = 0;
    GameObject* target = f.image("Target", nullptr, {100, 0}, {80, 80});
    target->addComponent<Button>()->onClick.add([&] { ++clicks; });
    GameObject* other = f.image("Other", nullptr, {-100, 0}, {80, 80});
    GameObject* popup = f.w->createObject("Popup");
    UiFixture::makeCanvas(popup, 5);
    GameObject* blocker = f.image("TouchBlock", popup, {0, 0}, {540, 960});
    auto* hole = blocker->addComponent<TouchHole>();

    EXPECT_EQ(hitTestWidgets(*f.w, UiFixture::screen({100, 0})), blocker) << "no target yet: blocks everywhere";
    hole->setTarget(target);
    EXPECT_EQ(hitTestWidgets(*f.w, UiFixture::screen({100, 0})), target);
    // Target is 80 units wide around x = 100, so it spans 60 to 140 across and -40 to 40 up: (135,
    // 35) is inside and (145, 0) is 5 units out.
    EXPECT_EQ(hitTestWidgets(*f.w, UiFixture::screen({135, 35})), target) << "inside the target's corner";
    EXPECT_EQ(hitTestWidgets(*f.w, UiFixture::screen({145, 0})), blocker) << "just outside";
    EXPECT_EQ(hitTestWidgets(*f.w, UiFixture::screen({-100, 0})), blocker) << "another button stays covered";
    (void)other;
    tapAt(*f.w, UiFixture::screen({100, 0}));
    tapAt(*f.w, UiFixture::screen({-100, 0}));
    // The first tap passes through the hole and clicks; the second stops at the blocker and adds
    // nothing.
    EXPECT_EQ(clicks, 1);

    target->setActive(false);
    EXPECT_EQ(hitTestWidgets(*f.w, UiFixture::screen({100, 0})), blocker) << "a hidden target opens no hole";
}

TEST(PointerRouter, ClickFiresOnReleaseOverTheSameInteractableButton) {
    UiFixture f;
    GameObject* a = f.image("A", nullptr, {-100, 0}, {100, 100});
    GameObject* b = f.image("B", nullptr, {100, 0}, {100, 100});
    std::vector<std::string> clicks;
    auto* buttonA = a->addComponent<Button>();
    auto* buttonB = b->addComponent<Button>();
    int num = 7;
    // num is captured by value, so the handler carries its own 7 and reports "A7".
    buttonA->onClick.add([&clicks, num] { clicks.push_back("A" + std::to_string(num)); });
    buttonB->onClick.add([&clicks] { clicks.push_back("B"); });
    Vector2 pa = UiFixture::screen({-100, 0}), pb = UiFixture::screen({100, 0});

    routeTouch(*f.w, pa, 0);
    EXPECT_TRUE(f.w->input().touchDown());
    EXPECT_TRUE(f.w->input().pointerOverWidget());
    EXPECT_TRUE(clicks.empty());  // nothing on press
    routeTouch(*f.w, pa, 2);
    EXPECT_EQ(clicks, std::vector<std::string>{"A7"});

    clicks.clear();
    routeTouch(*f.w, pa, 0);
    routeTouch(*f.w, pb, 1);
    routeTouch(*f.w, pb, 2);  // released over another button: no click at all
    EXPECT_TRUE(clicks.empty());

    routeTouch(*f.w, pa, 0);
    routeTouch(*f.w, pb, 1);
    // The offset is in pixels: at two pixels per unit A reaches 100 pixels from its centre, so 20
    // pixels off is still on it. Where the release lands decides the click, not the path taken.
    routeTouch(*f.w, pa + Vector2{20, 0}, 1);
    routeTouch(*f.w, pa + Vector2{20, 0}, 2);  // wandered off and came back: still a click
    EXPECT_EQ(clicks, std::vector<std::string>{"A7"});

    clicks.clear();
    buttonA->setInteractable(false);
    tapAt(*f.w, pa);
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(f.w->input().pointerOverWidget());  // a greyed-out button still holds the touch
    buttonA->setInteractable(true);
    // The button's own flag is on again, so this shows that a group that is not interactable is
    // enough to stop the click.
    a->addComponent<CanvasGroup>()->interactable = false;
    tapAt(*f.w, pa);
    EXPECT_TRUE(clicks.empty());

    tapAt(*f.w, UiFixture::screen({0, 300}));
    EXPECT_FALSE(f.w->input().pointerOverWidget());  // empty space: the world's touch
    EXPECT_TRUE(f.w->input().touchUp());
}

TEST(PointerRouter, TouchesBubbleToTheNearestHandler) {
    UiFixture f;
    GameObject* card = f.image("Card", nullptr, {0, 0}, {200, 200});
    int clicks = 0;
    card->addComponent<Button>()->onClick.add([&] { ++clicks; });
    // Icon is what the touch hits, but it has no handler, so the click has to climb to the Button
    // on Card.
    f.image("Icon", card, {0, 0}, {50, 50});  // a raycast picture on the button
    tapAt(*f.w, UiFixture::screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    // A drag that starts on a button inside a scroll view scrolls it; the button gets no click.
    GameObject* view = f.image("ScrollView", nullptr, {0, 0}, {300, 300});
    auto* scroll = view->addComponent<ScrollRect>();
    GameObject* content = f.box("Content", view, {0, 0}, {300, 900});
    scroll->setContent(content);
    // At 1 the content's top meets the view's top, which brings Row to 100 units above the view's
    // centre. Row's screen point is read after this, because scrolling moves it.
    scroll->setVerticalNormalizedPosition(1);
    GameObject* row = f.image("Row", content, {0, 400}, {300, 100});
    int rowClicks = 0;
    row->addComponent<Button>()->onClick.add([&] { ++rowClicks; });
    Vector2 p = screenRect(*row)->center();
    routeTouch(*f.w, p, 0);
    routeTouch(*f.w, p + Vector2{0, 60}, 1);
    routeTouch(*f.w, p + Vector2{0, 120}, 1);
    routeTouch(*f.w, p + Vector2{0, 120}, 2);
    EXPECT_EQ(rowClicks, 0);
    // Content is 900 units high in a 300 unit view, leaving 600 units or 1200 pixels to scroll.
    // Dragging up 120 pixels uses a tenth of that, so the position goes from 1 to 0.9.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 120.0f / (600 * 2), 1e-4f);

    // An event trigger gets down, drag, end drag and up.
    GameObject* pad = f.image("Pad", nullptr, {-200, -400}, {100, 100});
    auto* trigger = pad->addComponent<EventTrigger>();
    std::vector<std::string> log;
    trigger->pointerDown.add([&](const PointerEvent&) { log.push_back("down"); });
    trigger->drag.add([&](const PointerEvent& e) { log.push_back("drag " + std::to_string(int(e.delta.x))); });
    trigger->endDrag.add([&](const PointerEvent&) { log.push_back("end"); });
    trigger->pointerUp.add([&](const PointerEvent&) { log.push_back("up"); });
    Vector2 q = UiFixture::screen({-200, -400});
    routeTouch(*f.w, q, 0);
    routeTouch(*f.w, q + Vector2{4, 0}, 1);  // under the drag threshold
    // The delta is measured from the last move, not from the press: 30 - 4 = 26.
    routeTouch(*f.w, q + Vector2{30, 0}, 1);
    // The release is far outside Pad, yet the pressed trigger still gets its up and end. The jump
    // itself adds no further drag entry.
    routeTouch(*f.w, q + Vector2{500, 0}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "drag 26", "up", "end"}));
}

TEST(PointerRouter, InputFieldTakesTypedTextWhileFocused) {
    UiFixture f;
    GameObject* field = f.image("NickNameInput", nullptr, {0, 0}, {300, 60});
    GameObject* textObject = f.box("Text", field, {0, 0}, {300, 60});
    Text* shown = textObject->addComponent<Text>();
    auto* input = field->addComponent<InputField>();
    input->characterLimit = 4;
    std::vector<std::string> ended;
    input->onEndEdit.add([&](const std::string& t) { ended.push_back(t); });
    EXPECT_FALSE(shown->richText);  // player text shows tags as typed

    f.w->input().text("ignored");  // not focused yet
    // The frame uses up the pending text even with no field focused; otherwise "ignored" would
    // turn up in the edit below.
    f.w.frames(1);
    EXPECT_EQ(input->text(), "");

    tapAt(*f.w, UiFixture::screen({0, 0}));
    EXPECT_TRUE(input->focused());
    // The control character is dropped and takes no room. The two syllables use one unit each and
    // the emoji two, which fills the limit of 4, so the last syllable is cut.
    f.w->input().text("가\x01나😀다");  // the limit counts UTF-16 units: the emoji takes two
    f.w.frames(1);
    EXPECT_EQ(input->text(), "가나😀");
    EXPECT_EQ(shown->text(), "가나😀");
    // Backspace removes the whole emoji, both units, rather than leaving half a pair. Then "<" is
    // added and the newline ends the edit without entering the text.
    f.w->input().text("\b<\n");
    f.w.frames(1);
    EXPECT_EQ(input->text(), "가나<");
    EXPECT_FALSE(input->focused());
    EXPECT_EQ(ended, std::vector<std::string>{"가나<"});

    tapAt(*f.w, UiFixture::screen({0, 0}));
    tapAt(*f.w, UiFixture::screen({0, 300}));  // pressing elsewhere ends the edit
    EXPECT_FALSE(input->focused());
    // The second entry comes from the press elsewhere, with no frame run and no change to the text
    // since focus.
    EXPECT_EQ(ended.size(), 2u);
}
