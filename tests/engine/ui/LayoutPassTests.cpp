/*
 * Drives UI layout groups through a fixture and checks where their rows stand after a frame has
 * run. One test puts a column and a row through a chain of changes and works out the expected
 * edges from screen rectangles; another pins a grid's cells to exact pixels; a third covers
 * component lookup by type. The last test builds the same lists twice, one copy laying out in
 * every frame, gives both the same changes and compares them bit for bit. In both chains a step
 * starts from what the steps before it left, so their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>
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
    // Holds the rows in the order they were created, which stops matching child order once a step
    // reorders the children. Steps use it to pick a row; the check reads the group's children
    // instead.
    std::vector<GameObject*> rows;
};

// Checks the rows against the screen alone: the active ones stack from the group's top (or
// left) edge inside its padding, in child order, at their own sizes, aligned as asked.
void expectLaidOut(const Line& l, float pixelsPerUnit, const std::string& step) {
    SCOPED_TRACE(step + (l.vertical ? " (vertical)" : " (horizontal)"));
    // Screen rectangles are in pixels with y pointing up, so the top edge is yMax. Dividing by k
    // turns a length into the units in which padding and spacing are given.
    const Rect g = *screenRect(*l.group);
    const float k = pixelsPerUnit;
    const Padding& pad = l.layout->padding;
    std::vector<Rect> shown;
    // A child that is switched off is left out, so it must take up neither room nor a spacing gap.
    for (auto& c : l.group->children())
        if (c->activeSelf()) shown.push_back(*screenRect(*c));
    // Ends the check here for an empty group; otherwise shown.size() - 1 below would wrap round to
    // a huge unsigned number.
    ASSERT_FALSE(shown.empty());
    float total = 0;
    for (const Rect& r : shown) total += (l.vertical ? r.height : r.width) / k;
    // Spacing lies only between rows: widths of 40, 50 and 60 with a spacing of 6 total 150 + 2 *
    // 6 = 162. With 168 units free, the centred line then starts (168 - 162) / 2 = 3 units after
    // the left padding.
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
            // Moves on by the height found on screen, so this branch checks how the rows stack and
            // not how tall they are.
            along += r.height / k + l.layout->spacing;
        } else {  // middle centre, rows stretched to the free height
            // The rows fill the free height, so their top edge must meet the top padding even
            // though the alignment is centred.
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
    // With the anchors at the panel's corners, the viewport's negative size is a difference from
    // the panel's: -20 by -40 on 400 by 600 leaves 380 by 560. That is what carries a later change
    // of the panel down to the rows.
    vrt->anchorMin = {0, 0};
    vrt->anchorMax = {1, 1};

    auto makeLine = [&](bool vertical, Vector2 anchorMin, Vector2 anchorMax) {
        Line l;
        l.vertical = vertical;
        l.group = f.box(vertical ? "Column" : "Row", viewport, {6, 4}, {-10, -8});
        auto* rt = rectTransformOf(*l.group);
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        // An off-centre pivot separates the group's own origin from its middle, so offsets
        // measured from the wrong one would show in the edges.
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
            // Sizes run 40x20, 50x24, 60x28 and the horizontal pivots 0, 0.5, 1. The check looks
            // at edges alone, so a row's pivot must make no difference to where it lands.
            GameObject* row = f.box("Item", l.group, {0, 0}, {40.0f + 10 * i, 20.0f + 4 * i});
            rectTransformOf(*row)->pivot = {0.5f * static_cast<float>(i % 3), 0.5f};
            l.rows.push_back(row);
        }
        return l;
    };
    // The column takes the left half of the viewport and the row the right half, both over its
    // full height.
    std::vector<Line> lines = {makeLine(true, {0, 0}, {0.5f, 1}), makeLine(false, {0.5f, 0}, {1, 1})};

    // One change a step, applied to both lines; the next frame must show it.
    struct Step {
        const char* what;
        std::function<void(Line&)> change;
    };
    // Changes pile up and are never undone, apart from the child switched off and on again. The
    // steps that touch the panel or the viewport ignore their Line and run once for each line,
    // which is harmless because they set fixed values.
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
             // Dropping the pointer along with the object keeps later steps from reaching a
             // destroyed row. After the reordering, rows[1] is still the second item created,
             // though it is now the third child.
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
        // Goes by reference because steps add to and erase from rows; on a copy, those edits would
        // be lost to the next step.
        for (Line& l : lines) s.change(l);
        f.w.frames(1);
        for (const Line& l : lines) expectLaidOut(l, f.canvas->scaleFactor(), s.what);
    }

    // A new screen size rescales the canvas, and with it every stretched level down to the rows.
    f.w->device().setScreenSize(1440, 1920);
    f.w.frames(1);
    // The scale factor is read again after the frame, since the expected pixel positions depend on
    // the new one.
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
    // The 10 by 10 size is there to be overruled: the grid must give each cell its cellSize.
    for (int i = 0; i < 7; ++i) cells.push_back(f.box("Cell", grid, {0, 0}, {10, 10}));
    f.w.frames(1);
    // Three columns fit: 3 * 60 + 2 * 5 = 190 of 247; the block sits right, 57 units in.
    const Rect group = *screenRect(*grid);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const Rect r = *screenRect(*cells[static_cast<size_t>(i)]);
        // The canvas scale here is 2, so a 60 by 30 cell covers 120 by 60 pixels. The sizes are
        // small whole numbers that a float holds exactly, hence the comparison without a
        // tolerance.
        EXPECT_EQ(r.width, 120);
        EXPECT_EQ(r.height, 60);
        // Columns are 60 + 5 = 65 units apart and rows 30 + 8 = 38. Cell 5 is in column 2, row 1:
        // its left edge is 2 * (60 + 130) = 380 pixels in, so it ends at 500, the group's right
        // edge. Cell 6, alone in the last row, still stands in the first column, because the block
        // is aligned as a whole.
        EXPECT_EQ(r.x, group.x + 2 * (3 + 57 + (i % 3) * 65.0f));
        EXPECT_EQ(r.yMax(), group.yMax() - 2 * (9 + (i / 3) * 38.0f));
    }
}

// Asks for components through a const object, with const and plain type arguments, and expects the
// same pointer either way and null for a type the object does not carry. The last line expects the
// image's root canvas to be the fixture's.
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

namespace {

// Lays out in every frame, whatever changed: the rule the skipping layouts must match.
template <class Base>
struct EveryFrame : Base {
    // Does not call Base's lateUpdate, so nothing decided there can hold the pass back. The this->
    // is required: Base depends on the template parameter, and a bare applyLayout() would not be
    // looked up in it.
    void lateUpdate() override { this->applyLayout(); }
};

// Three lists deep in stretched panels (a column, a row sized across, a grid), each with a crowd
// of rows of odd sizes and pivots, some stretched along the line so that sizing them goes
// through their parent's size and back.
struct Lists {
    GameObject* panel = nullptr;
    GameObject* viewport = nullptr;
    // Groups and layouts share one index: 0 is the column, 1 the row, 2 the grid. The steps rely
    // on it for their indices and their casts.
    std::vector<GameObject*> groups;
    std::vector<LayoutGroup*> layouts;

    Lists(UiFixture& f, bool plain) {
        // Fractions that binary floats cannot hold exactly are used throughout, so that a
        // different course of arithmetic is likely to show up in the last bits.
        panel = f.box("Panel", nullptr, {10.3f, -20.7f}, {401.7f, 603.1f});
        viewport = f.box("Viewport", panel, {0.1f, 0}, {-20.3f, -40.9f});
        auto* vrt = rectTransformOf(*viewport);
        vrt->anchorMin = {0.03f, 0.01f};
        vrt->anchorMax = {0.97f, 0.99f};
        auto group = [&](const char* name, Vector2 anchorMin, Vector2 anchorMax) {
            GameObject* g = f.box(name, viewport, {6.1f, 4.3f}, {-10.7f, -8.9f});
            auto* rt = rectTransformOf(*g);
            rt->anchorMin = anchorMin;
            rt->anchorMax = anchorMax;
            rt->pivot = {0.3f, 0.7f};
            // The order of the calls to this lambda sets the group indices.
            groups.push_back(g);
            return g;
        };
        GameObject* column = group("Column", {0, 0}, {0.37f, 1});
        GameObject* row = group("Row", {0.37f, 0.5f}, {1, 1});
        GameObject* grid = group("Grid", {0.37f, 0}, {1, 0.5f});
        // The two branches have different pointer types and meet at the base class, so the
        // settings below are written once and are the same for both kinds.
        auto* v = plain ? column->addComponent<EveryFrame<VerticalLayoutGroup>>() : column->addComponent<VerticalLayoutGroup>();
        auto* h = plain ? row->addComponent<EveryFrame<HorizontalLayoutGroup>>() : row->addComponent<HorizontalLayoutGroup>();
        auto* g = plain ? grid->addComponent<EveryFrame<GridLayoutGroup>>() : grid->addComponent<GridLayoutGroup>();
        v->childAlignment = TextAnchor::LowerRight;
        v->spacing = 3.3f;
        v->padding = {1.1f, 2.2f, 3.3f, 4.4f};
        h->childAlignment = TextAnchor::MiddleCenter;
        h->controlChildCrossSize = true;
        h->spacing = 1.7f;
        h->padding = {4.1f, 0.9f, 2.3f, 5.7f};
        g->cellSize = {23.3f, 17.1f};
        g->spacing = {1.3f, 2.9f};
        layouts = {v, h, g};
        for (GameObject* parent : groups)
            for (int i = 0; i < 9; ++i) {
                GameObject* item = f.box("Item", parent, {0, 0}, {13.7f + 3.1f * i, 9.3f + 1.9f * (i % 4)});
                auto* rt = rectTransformOf(*item);
                rt->pivot = {0.17f * static_cast<float>(i % 6), 0.5f + 0.1f * static_cast<float>(i % 3)};
                // Picks items 1, 4 and 7 of the nine in each group.
                if (i % 3 == 1) {  // stretched along the line
                    rt->anchorMin = {0.11f, 0.13f};
                    rt->anchorMax = {0.83f, 0.71f};
                    rt->sizeDelta = {0.3f, -0.7f};
                }
            }
    }
};

// Stricter than ==, as it tells 0 from -0, and it takes two NaNs with the same bits as equal. The
// vectors must consist of their floats alone, since padding bytes would be compared too.
bool SameBitsV(Vector2 a, Vector2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBitsV(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Pairs rows by group and child index, since the two sets hold different objects. The child counts
// are asserted first, so that y[i] stays in range.
void ExpectSameRows(const Lists& a, const Lists& b, const std::string& step) {
    SCOPED_TRACE(step);
    for (size_t g = 0; g < a.groups.size(); ++g) {
        const auto& x = a.groups[g]->children();
        const auto& y = b.groups[g]->children();
        ASSERT_EQ(x.size(), y.size());
        for (size_t i = 0; i < x.size(); ++i) {
            SCOPED_TRACE("group " + std::to_string(g) + " row " + std::to_string(i));
            EXPECT_TRUE(SameBitsV(x[i]->localPosition(), y[i]->localPosition()));
            const RectTransform* p = rectTransformOf(*x[i]);
            const RectTransform* q = rectTransformOf(*y[i]);
            // Both rows must have a rect or both lack one. Once that holds, a null p means q is
            // null as well, and past the continue both can be dereferenced.
            ASSERT_EQ(p == nullptr, q == nullptr);
            if (!p) continue;
            EXPECT_TRUE(SameBitsV(p->sizeDelta, q->sizeDelta));
            EXPECT_TRUE(SameBitsV(p->anchorMin, q->anchorMin));
            EXPECT_TRUE(SameBitsV(p->anchorMax, q->anchorMax));
        }
    }
}

}  // namespace

// Layouts that skip a pass when nothing under them changed must leave every row, to the bit,
// where layouts that lay out in every frame leave it, through every kind of change, each given
// one frame, and through frames in which nothing changes.
TEST(LayoutPass, SkippedPassesLeaveEveryRowWhereAPassEveryFrameWould) {
    UiFixture f;
    // Both sets hang from the same canvas and are built from the same numbers; only the class of
    // their layouts differs.
    Lists skipping(f, false), plain(f, true);
    struct Step {
        const char* what;
        std::function<void(Lists&)> change;
    };
    // Finds the child at the moment of the call, so an index means whoever stands there now. Once
    // the row's child 8 has been moved to the front, index 4 gives the item that used to be at 3.
    auto item = [](Lists& l, size_t g, size_t i) { return l.groups[g]->child(i); };
    // Gives null for a child without a rect, so no step may use it on the column's child 4 between
    // the destroying of its rect and the adding of a new one.
    auto rt = [&](Lists& l, size_t g, size_t i) { return rectTransformOf(*item(l, g, i)); };
    const Step steps[] = {
        {"first layout", [](Lists&) {}},
        {"nothing changed", [](Lists&) {}},
        {"child added", [&](Lists& l) { f.box("Added", l.groups[0], {0, 0}, {30.3f, 26.1f}); }},
        {"child switched off", [&](Lists& l) { item(l, 1, 2)->setActive(false); }},
        {"nothing changed again", [](Lists&) {}},
        {"last child switched off", [&](Lists& l) { l.groups[0]->children().back()->setActive(false); }},
        {"child switched on", [&](Lists& l) { item(l, 1, 2)->setActive(true); }},
        {"child resized", [&](Lists& l) { rt(l, 0, 3)->sizeDelta = {72.1f, 34.3f}; }},
        {"child re-anchored", [&](Lists& l) { rt(l, 2, 4)->anchorMax = {0.9f, 0.9f}; }},
        {"child pivot moved", [&](Lists& l) { rt(l, 1, 5)->pivot = {1, 0}; }},
        {"child moved by hand", [&](Lists& l) { item(l, 0, 2)->setLocalPosition({123, -77, 0}); }},
        {"child's depth moved by hand", [&](Lists& l) { item(l, 2, 2)->setLocalPosition({0, 0, 5}); }},
        {"children reordered", [&](Lists& l) { item(l, 1, 8)->setAsFirstSibling(); }},
        {"child's rect destroyed", [&](Lists& l) { f.w->destroy(rt(l, 0, 4)); }},
        {"child's rect added back", [&](Lists& l) { item(l, 0, 4)->addComponent<RectTransform>()->sizeDelta = {5, 5}; }},
        {"child given a second rect", [&](Lists& l) { item(l, 1, 4)->addComponent<RectTransform>()->sizeDelta = {9, 9}; }},
        {"child's first rect destroyed", [&](Lists& l) { f.w->destroy(rt(l, 1, 4)); }},
        {"child given an image", [&](Lists& l) { item(l, 0, 5)->addComponent<Image>(); }},
        {"child removed", [&](Lists& l) { f.w->destroy(item(l, 2, 1)); }},
        {"child without its own rect", [&](Lists& l) { f.w->createObject("Plain", l.groups[0]); }},
        {"group moved by hand", [&](Lists& l) { l.groups[1]->setLocalPosition({-50, 31, 0}); }},
        {"group's pivot changed", [&](Lists& l) { rectTransformOf(*l.groups[0])->pivot = {1, 0}; }},
        {"spacing and padding changed", [&](Lists& l) {
             // Spacing belongs to the line layouts and is not reached through LayoutGroup, hence
             // the cast, which is valid for indices 0 and 1 only.
             static_cast<LineLayoutGroup*>(l.layouts[0])->spacing = 11;
             l.layouts[1]->padding = {1, 3, 5, 7};
         }},
        {"alignment changed", [&](Lists& l) { l.layouts[0]->childAlignment = TextAnchor::UpperCenter; }},
        {"sizing across switched off", [&](Lists& l) { static_cast<LineLayoutGroup*>(l.layouts[1])->controlChildCrossSize = false; }},
        {"sizing across switched on", [&](Lists& l) { static_cast<LineLayoutGroup*>(l.layouts[1])->controlChildCrossSize = true; }},
        {"grid cells and columns changed", [&](Lists& l) {
             auto* g = static_cast<GridLayoutGroup*>(l.layouts[2]);
             g->cellSize = {31.7f, 12.9f};
             g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
             g->constraintCount = 2;
         }},
        {"parent resized", [&](Lists& l) { rectTransformOf(*l.panel)->sizeDelta = {300.9f, 500.1f}; }},
        {"ancestor anchors changed", [&](Lists& l) { rectTransformOf(*l.viewport)->anchorMax = {0.75f, 0.5f}; }},
        {"group hung under another parent", [&](Lists& l) { l.groups[2]->setParent(l.panel, false); }},
        {"ancestor given a rect it lacked", [&](Lists& l) {
             GameObject* holder = f.w->createObject("Holder", l.viewport);
             l.groups[0]->setParent(holder, false);
         }},
        {"screen resized", [&](Lists&) { f.w->device().setScreenSize(1440, 1920); }},
        {"canvas rescaled", [&](Lists&) { f.canvas->getComponent<CanvasScaler>()->referenceResolution = {600, 1000}; }},
        {"group switched off", [&](Lists& l) { l.groups[1]->setActive(false); }},
        {"group switched on", [&](Lists& l) { l.groups[1]->setActive(true); }},
        {"nothing changed at the end", [](Lists&) {}},
    };
    for (const Step& s : steps) {
        // Both sets are changed before the frame runs, so they meet the change in the same frame.
        // The steps made once for both are recognised by their text, so renaming one in the table
        // means changing the condition below too.
        s.change(skipping);
        // Screen and canvas changes are made once for both.
        if (std::string(s.what) != "screen resized" && std::string(s.what) != "canvas rescaled") s.change(plain);
        f.w.frames(1);
        ExpectSameRows(skipping, plain, s.what);
        // Nothing changes before this frame, yet the plain layouts run again. If a repeated pass
        // moved a row even by a bit, the skipping lists would stay behind and the comparison would
        // fail.
        f.w.frames(1);
        ExpectSameRows(skipping, plain, std::string(s.what) + ", a frame later");
    }
}
