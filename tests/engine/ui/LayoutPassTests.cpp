#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

// A line layout deep in a panel, as the game's lists are: its size comes from stretched
// ancestors, so a change anywhere above it moves its rows.
struct Line {
    GameObject* group = nullptr;
    LineLayoutGroup* layout = nullptr;
    bool vertical = true;
    std::vector<GameObject*> rows;
};

// Checks the rows against the screen alone: the active ones stack from the group's top (or
// left) edge inside its padding, in child order, at their own sizes, aligned as asked.
void expectLaidOut(const Line& l, float pixelsPerUnit, const std::string& step) {
    SCOPED_TRACE(step + (l.vertical ? " (vertical)" : " (horizontal)"));
    const Rect g = *screenRect(*l.group);
    const float k = pixelsPerUnit;
    const Padding& pad = l.layout->padding;
    std::vector<Rect> shown;
    for (auto& c : l.group->children())
        if (c->activeSelf()) shown.push_back(*screenRect(*c));
    ASSERT_FALSE(shown.empty());
    float total = 0;
    for (const Rect& r : shown) total += (l.vertical ? r.height : r.width) / k;
    total += l.layout->spacing * static_cast<float>(shown.size() - 1);
    const float availW = g.width / k - pad.left - pad.right;
    const float availH = g.height / k - pad.top - pad.bottom;
    float along = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const Rect& r = shown[i];
        SCOPED_TRACE("row " + std::to_string(i));
        if (l.vertical) {  // upper left
            EXPECT_NEAR(r.x, g.x + k * pad.left, 1e-3f);
            EXPECT_NEAR(r.yMax(), g.yMax() - k * (pad.top + along), 1e-3f);
            along += r.height / k + l.layout->spacing;
        } else {  // middle centre, rows stretched to the free height
            EXPECT_NEAR(r.height, k * availH, 1e-3f);
            EXPECT_NEAR(r.x, g.x + k * (pad.left + (availW - total) / 2 + along), 1e-3f);
            EXPECT_NEAR(r.yMax(), g.yMax() - k * pad.top, 1e-3f);
            along += r.width / k + l.layout->spacing;
        }
    }
}

}  // namespace

TEST(LayoutPass, FollowsEveryChangeOfItsRowsAndItsOwnRectangleAtTheNextFrame) {
    UiFixture f;
    GameObject* panel = f.box("Panel", nullptr, {10, -20}, {400, 600});
    GameObject* viewport = f.box("Viewport", panel, {}, {-20, -40});
    auto* vrt = rectTransformOf(*viewport);
    vrt->anchorMin = {0, 0};
    vrt->anchorMax = {1, 1};

    auto makeLine = [&](bool vertical, Vector2 anchorMin, Vector2 anchorMax) {
        Line l;
        l.vertical = vertical;
        l.group = f.box(vertical ? "Column" : "Row", viewport, {6, 4}, {-10, -8});
        auto* rt = rectTransformOf(*l.group);
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = {0.25f, 0.75f};
        if (vertical) {
            l.layout = l.group->addComponent<VerticalLayoutGroup>();
            l.layout->childAlignment = TextAnchor::UpperLeft;
        } else {
            l.layout = l.group->addComponent<HorizontalLayoutGroup>();
            l.layout->childAlignment = TextAnchor::MiddleCenter;
            l.layout->controlChildCrossSize = true;
        }
        l.layout->spacing = 6;
        l.layout->padding = {4, 8, 10, 2};
        for (int i = 0; i < 3; ++i) {
            GameObject* row = f.box("Item", l.group, {0, 0}, {40.0f + 10 * i, 20.0f + 4 * i});
            rectTransformOf(*row)->pivot = {0.5f * static_cast<float>(i % 3), 0.5f};
            l.rows.push_back(row);
        }
        return l;
    };
    std::vector<Line> lines = {makeLine(true, {0, 0}, {0.5f, 1}), makeLine(false, {0.5f, 0}, {1, 1})};

    // One change a step, applied to both lines; the next frame must show it.
    struct Step {
        const char* what;
        std::function<void(Line&)> change;
    };
    const Step steps[] = {
        {"first layout", [](Line&) {}},
        {"child added", [&](Line& l) { l.rows.push_back(f.box("Added", l.group, {0, 0}, {30, 26})); }},
        {"child switched off", [](Line& l) { l.rows[1]->setActive(false); }},
        {"child switched on", [](Line& l) { l.rows[1]->setActive(true); }},
        {"child resized", [](Line& l) { rectTransformOf(*l.rows[0])->sizeDelta = {72, 34}; }},
        {"child pivot moved", [](Line& l) { rectTransformOf(*l.rows[2])->pivot = {1, 0}; }},
        {"child moved by hand", [](Line& l) { l.rows[2]->setLocalPosition({123, -77, 0}); }},
        {"children reordered", [](Line& l) { l.rows.back()->setAsFirstSibling(); }},
        {"child removed", [&](Line& l) {
             f.w->destroy(l.rows[1]);
             l.rows.erase(l.rows.begin() + 1);
         }},
        {"child without its own rect", [&](Line& l) { l.rows.push_back(f.w->createObject("Plain", l.group)); }},
        {"group moved by hand", [](Line& l) { l.group->setLocalPosition({-50, 31, 0}); }},
        {"group's pivot changed", [](Line& l) { rectTransformOf(*l.group)->pivot = {1, 0}; }},
        {"spacing and padding changed", [](Line& l) {
             l.layout->spacing = 11;
             l.layout->padding = {1, 3, 5, 7};
         }},
        {"parent resized", [&](Line&) { rectTransformOf(*panel)->sizeDelta = {300, 500}; }},
        {"ancestor anchors changed", [&](Line&) { vrt->anchorMax = {0.75f, 0.5f}; }},
    };
    for (const Step& s : steps) {
        for (Line& l : lines) s.change(l);
        f.w.frames(1);
        for (const Line& l : lines) expectLaidOut(l, f.canvas->scaleFactor(), s.what);
    }

    // A new screen size rescales the canvas, and with it every stretched level down to the rows.
    f.w->device().setScreenSize(1440, 1920);
    f.w.frames(1);
    for (const Line& l : lines) expectLaidOut(l, f.canvas->scaleFactor(), "screen resized");
}

TEST(LayoutPass, GridCellsTakeTheirSizeAndPlaceUnderAnOffCentreGroup) {
    UiFixture f;
    GameObject* grid = f.box("Grid", nullptr, {30, 40}, {250, 200});
    auto* rt = rectTransformOf(*grid);
    rt->pivot = {0, 1};
    auto* g = grid->addComponent<GridLayoutGroup>();
    g->cellSize = {60, 30};
    g->spacing = {5, 8};
    g->padding = {3, 0, 9, 0};
    g->childAlignment = TextAnchor::UpperRight;
    std::vector<GameObject*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(f.box("Cell", grid, {0, 0}, {10, 10}));
    f.w.frames(1);
    // Three columns fit: 3 * 60 + 2 * 5 = 190 of 247; the block sits right, 57 units in.
    const Rect group = *screenRect(*grid);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Rect r = *screenRect(*cells[static_cast<size_t>(i)]);
        EXPECT_EQ(r.width, 120);
        EXPECT_EQ(r.height, 60);
        EXPECT_EQ(r.x, group.x + 2 * (3 + 57 + (i % 3) * 65.0f));
        EXPECT_EQ(r.yMax(), group.yMax() - 2 * (9 + (i / 3) * 38.0f));
    }
}

TEST(ComponentLookup, FinalWidgetClassesAreFoundWhateverElseTheObjectCarries) {
    UiFixture f;
    GameObject* o = f.image("Badge", nullptr, {0, 0}, {10, 10});
    auto* group = o->addComponent<CanvasGroup>();
    const GameObject& view = *o;
    EXPECT_EQ(view.getComponent<const CanvasGroup>(), group);
    EXPECT_EQ(view.getComponent<CanvasGroup>(), group);
    EXPECT_EQ(view.getComponent<Canvas>(), nullptr);
    EXPECT_EQ(f.canvasObject->getComponent<const Canvas>(), f.canvas);
    EXPECT_EQ(f.canvasObject->getComponents<CanvasScaler>().size(), 1u);
    EXPECT_EQ(rootCanvasOf(*o), f.canvas);
}
