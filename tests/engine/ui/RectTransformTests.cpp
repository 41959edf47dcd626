#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/FollowScreen.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiFixture.h"

using namespace engine;
using ui_test::UiFixture;

TEST(CanvasScaler, MatchesWidthOrHeightInLogSpace) {
    CanvasScaler s;
    s.referenceResolution = {720, 1280};
    struct Case {
        Vector2 screen;
        float match, scale;
    } cases[] = {
        {{1080, 1920}, 0, 1.5f},
        {{1080, 2400}, 0, 1.5f},
        {{1080, 2400}, 1, 1.875f},
        {{1080, 2400}, 0.5f, std::sqrt(1.5f * 1.875f)},
        {{0, 0}, 0, 1},  // no screen yet: one unit per pixel
    };
    for (auto& c : cases) {
        s.setMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.scaleFactorFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " m" << c.match;
    }
}

TEST(RectTransform, AnchorsPivotAndSizeGiveTheScreenRect) {
    UiFixture f;
    EXPECT_EQ(f.canvas->scaleFactor(), 2);
    EXPECT_EQ(f.canvas->size(), Vector2(540, 960));

    GameObject* centred = f.box("Centred", nullptr, {100, 50}, {100, 40});
    EXPECT_EQ(screenRect(*centred), Rect(640, 1020, 200, 80));

    GameObject* corner = f.box("Corner", nullptr, {}, {100, 40});
    auto* rt = rectTransformOf(*corner);
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->setAnchoredPosition({10, -20});
    EXPECT_EQ(corner->localPosition(), Vector3(-260, 460, 0));
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, -20));
    EXPECT_EQ(screenRect(*corner), Rect(20, 1800, 200, 80));

    GameObject* stretched = f.box("Stretched", nullptr, {}, {-20, -20});
    auto* srt = rectTransformOf(*stretched);
    srt->anchorMin = {0, 0};
    srt->anchorMax = {1, 1};
    EXPECT_EQ(srt->size(), Vector2(520, 940));
    srt->setSize({500, 900});
    EXPECT_EQ(srt->sizeDelta, Vector2(-40, -60));

    // Scale applies around the pivot; an object without a RectTransform fills its parent.
    GameObject* scaled = f.box("Scaled", nullptr, {0, 0}, {100, 100});
    scaled->setLocalScale({2, 2, 1});
    GameObject* plain = f.w->createObject("Plain", scaled);
    EXPECT_EQ(screenRect(*plain), Rect(340, 760, 400, 400));

    GameObject* loose = f.w->createObject("NotOnACanvas");
    EXPECT_FALSE(screenRect(*loose).has_value());
}

TEST(RectTransform, ScreenPointsMapIntoWidgetSpaceForFollowers) {
    UiFixture f;
    EXPECT_EQ(f.canvas->screenToCanvasLocal({540, 960}), Vector2(0, 0));
    // A health bar placed at an actor's projected screen point lands on that point.
    GameObject* bars = f.box("MonsterHpCanvas", nullptr, {30, -40}, {540, 960});
    bars->setLocalScale({0.5f, 0.5f, 1});
    GameObject* bar = f.box("Bar", bars, {}, {80, 10});
    Vector2 actorOnScreen{100, 200};
    auto local = screenToLocalPoint(*bars, actorOnScreen);
    ASSERT_TRUE(local);
    bar->setLocalPosition({local->x, local->y + 20, 0});  // raised by 20 units of the parent
    auto centre = widgetScreenCenter(*f.w, *bar);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 100, 1e-3f);
    EXPECT_NEAR(centre->y, 200 + 20 * 0.5f * 2, 1e-3f);
    auto back = localToScreenPoint(*bars, *local);
    EXPECT_NEAR(back->x, actorOnScreen.x, 1e-3f);
    EXPECT_NEAR(back->y, actorOnScreen.y, 1e-3f);
}

TEST(RectTransform, ActorsShowThroughTheMainCameraInCanvasSpace) {
    UiFixture f;
    EXPECT_FALSE(worldToWidgetLocal(*f.w, *f.canvasObject, {0, 0, 10}));  // no camera yet
    GameObject* cam = f.w->createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    auto ahead = worldToWidgetLocal(*f.w, *f.canvasObject, {0, 0, 10});
    ASSERT_TRUE(ahead);
    EXPECT_NEAR(ahead->x, 0, 1e-3f);  // straight ahead is the canvas centre
    EXPECT_NEAR(ahead->y, 0, 1e-3f);
    auto up = worldToWidgetLocal(*f.w, *f.canvasObject, {0, 1, 10});
    EXPECT_GT(up->y, 0);
    EXPECT_FALSE(worldToWidgetLocal(*f.w, *f.canvasObject, {0, 0, -10}));  // behind the camera
}

// Bars and badges place themselves in one pass per frame through a WidgetFollow, which looks the
// camera and the canvas up once. Over a crowd of actors in front of, beside and behind a turned
// camera, into rect objects at several depths (one squashed flat, one not on a canvas), it gives
// exactly the points of the per-follower lookup, for perspective and orthographic cameras.
TEST(RectTransform, OnePassOfFollowersGetsThePointsOfThePerFollowerLookup) {
    UiFixture f;
    GameObject* cam = f.w->createObject("Main Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->addComponent<Camera>();
    cam->setPosition({1, 8, -6});
    cam->setRotation(Quaternion::euler(50, 10, 3));
    GameObject* bars = f.box("Bars", nullptr, {30, -40}, {540, 960});
    bars->setLocalScale({0.5f, 0.75f, 1});
    GameObject* inner = f.box("Inner", bars, {-12, 7}, {200, 100});
    inner->setLocalScale({1.5f, 0.8f, 1});
    GameObject* flat = f.box("Flat", bars, {}, {10, 10});
    flat->setLocalScale({0, 1, 1});
    GameObject* loose = f.w->createObject("NotOnACanvas");
    const GameObject* rects[] = {f.canvasObject, bars, inner, flat, loose};
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        camera->setOrthographic(ortho);
        WidgetFollow follow(*f.w);
        int compared = 0;
        for (int i = 0; i < 400; ++i) {
            const Vector3 actor{static_cast<float>(i % 20) * 0.7f - 7, static_cast<float>(i % 3) * 0.5f,
                                static_cast<float>(i / 20) * 0.9f - 9};
            const Vector2 lift{0, static_cast<float>(i % 7) * 3.5f};
            const GameObject& rect = *rects[i % 5];
            const auto want = worldToWidgetLocal(*f.w, rect, actor, lift);
            const auto got = follow.toLocal(rect, actor, lift);
            ASSERT_EQ(want.has_value(), got.has_value()) << i;
            if (want) {
                ASSERT_EQ(*want, *got) << i;
                ++compared;
            }
            const Vector3 s = camera->worldToScreenPoint(actor);
            ASSERT_EQ(follow.toScreen(actor), s) << i;
            const auto local = follow.screenToLocal(rect, {s.x, s.y + lift.y});
            const auto direct = screenToLocalPoint(rect, {s.x, s.y + lift.y});
            ASSERT_EQ(local.has_value(), direct.has_value()) << i;
            if (direct) ASSERT_EQ(*local, *direct) << i;
        }
        EXPECT_GT(compared, 100);  // most actors are in front of the camera
    }
    cam->setActive(false);
    EXPECT_FALSE(WidgetFollow(*f.w).toLocal(*bars, {0, 0, 0}));
}

namespace {

// Every answer the walks up to the canvas give for one object, as bits.
std::vector<uint32_t> Answers(const GameObject& o) {
    std::vector<uint32_t> out;
    auto put = [&](float v) {
        uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        out.push_back(b);
    };
    auto putRect = [&](std::optional<Rect> r) {
        out.push_back(r.has_value());
        if (r) {
            for (float v : {r->x, r->y, r->width, r->height}) put(v);
        }
    };
    auto putPoint = [&](std::optional<Vector2> p) {
        out.push_back(p.has_value());
        if (p) {
            for (float v : {p->x, p->y}) put(v);
        }
    };
    putRect(screenRect(o));
    putRect(localRect(o));
    putPoint(screenToLocalPoint(o, {333.3f, 1207.7f}));
    putPoint(localToScreenPoint(o, {-12.3f, 45.6f}));
    if (const RectTransform* rt = rectTransformOf(o)) {
        const Vector2 s = rt->size(), a = rt->anchoredPosition();
        for (float v : {s.x, s.y, a.x, a.y}) put(v);
    }
    auto map = ScreenToLocalMap::of(o);
    out.push_back(map.has_value());
    if (map) {
        const auto mapped = (*map)({17.5f, 1900.25f});
        const auto looked = screenToLocalPoint(o, {17.5f, 1900.25f});
        putPoint(mapped);
        EXPECT_TRUE(mapped.has_value() == looked.has_value() &&
                    (!mapped || std::memcmp(&*mapped, &*looked, sizeof(Vector2)) == 0))
            << "the map puts a point where the lookup does";
    }
    // Two rectangles from one walk: the object's and each ancestor's, and an unrelated one's.
    for (const GameObject* up = o.parent(); up; up = up->parent()) {
        auto both = screenRects(o, *up);
        auto same = [](std::optional<Rect> x, std::optional<Rect> y) {
            return x.has_value() == y.has_value() && (!x || std::memcmp(&*x, &*y, sizeof(Rect)) == 0);
        };
        EXPECT_TRUE(same(both.first, screenRect(o)) && same(both.second, screenRect(*up))) << up->name();
    }
    return out;
}

}  // namespace

// Walks up to the canvas are remembered per object. Whatever changes above an object (levels
// gaining, losing or swapping their rectangles and canvases, levels moving, objects destroyed and
// made again in their slots, chains too deep to remember), a remembered walk must answer every
// query as a fresh walk does.
TEST(RememberedWalks, AnswerAsFreshWalksWhateverChangesAbove) {
    UiFixture f;
    GameObject* a = f.box("A", nullptr, {3.3f, -7.1f}, {500.3f, 700.9f});
    GameObject* b = f.w->createObject("B", a);  // no rectangle: fills A
    b->setLocalPosition({1.5f, 2.5f, 0});
    GameObject* c = f.box("C", b, {-4.7f, 9.1f}, {-30.3f, -50.7f});
    rectTransformOf(*c)->anchorMin = {0.1f, 0.2f};
    rectTransformOf(*c)->anchorMax = {0.9f, 0.7f};
    c->setLocalScale({1.25f, 0.75f, 1});
    GameObject* c2 = f.box("C2", b, {4.7f, -9.1f}, {-20.1f, -60.3f});  // beside C, its own rectangle
    std::vector<GameObject*> probes = {a, b, c, c2};
    for (int i = 0; i < 20; ++i) {
        GameObject* parent = i % 5 == 0 ? b : c;
        GameObject* o = f.box("Leaf", parent, {1.1f * i, -0.7f * i}, {10.0f + i, 20.0f - 0.3f * i});
        rectTransformOf(*o)->pivot = {0.05f * (i % 20), 0.5f};
        if (i % 4 == 1) {  // stretched: its size follows its parent's
            rectTransformOf(*o)->anchorMin = {0.2f, 0.1f};
            rectTransformOf(*o)->anchorMax = {0.7f, 0.9f};
        }
        probes.push_back(o);
    }
    GameObject* deep = c;  // deeper than a walk is remembered for
    for (int i = 0; i < 30; ++i) deep = f.box("Deep", deep, {0.5f, 0.25f}, {-0.5f, -0.25f});
    probes.push_back(deep);
    GameObject* outer = nullptr;
    auto compare = [&](const std::vector<GameObject*>& asked) {
        std::vector<std::vector<uint32_t>> remembered;
        for (GameObject* o : asked) remembered.push_back(Answers(*o));
        engine::detail::forgetRememberedChains();
        for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(remembered[i], Answers(*asked[i])) << "probe " << i;
        // Once more from the fresh walks just remembered.
        for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(remembered[i], Answers(*asked[i])) << "probe " << i;
    };

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing changed", [] {}},
        {"a level gained a rectangle", [&] { b->addComponent<RectTransform>()->sizeDelta = {-11, -13}; }},
        {"that rectangle destroyed", [&] { f.w->destroy(rectTransformOf(*b)); }},
        {"a level given a second rectangle", [&] { a->addComponent<RectTransform>()->sizeDelta = {99, 77}; }},
        {"its first rectangle destroyed", [&] { f.w->destroy(rectTransformOf(*a)); }},
        {"a rectangle's values changed", [&] { rectTransformOf(*c)->anchorMax = {0.8f, 0.95f}; }},
        {"a canvas nested in a level", [&] {
             c->addComponent<Canvas>();
             c2->addComponent<Canvas>();  // as many components as C, so only its identity tells them apart
         }},
        {"an outer canvas above the canvas", [&] {
             outer = f.w->createObject("Outer");
             ui_test::UiFixture::makeCanvas(outer)->getComponent<CanvasScaler>()->referenceResolution = {700, 1100};
             f.canvasObject->setParent(outer, false);
             f.canvasObject->addComponent<RectTransform>()->sizeDelta = {-100, -60};
         }},
        {"the outer canvas destroyed", [&] { f.w->destroy(outer->getComponent<Canvas>()); }},
        {"the first canvas destroyed", [&] { f.w->destroy(f.canvas); }},
        {"a canvas again on the first", [&] { f.canvas = ui_test::UiFixture::makeCanvas(f.canvasObject); }},
        {"a level moved under its grandparent", [&] { c->setParent(a, false); }},
        {"a level moved back", [&] { c->setParent(b, false); }},
        {"leaves destroyed and made again in their slots", [&] {
             for (int k = 10; k < 16; ++k) {
                 f.w->destroy(probes[static_cast<size_t>(k)]);
                 probes[static_cast<size_t>(k)] = f.box("Again", k % 2 ? c : b, {2.0f * k, 1}, {5, 5});
             }
         }},
        {"the screen resized", [&] { f.w->device().setScreenSize(1440, 2560); }},
        {"a leaf moved to the level beside its own", [&] { probes[5]->setParent(c2, false); }},
        {"a leaf moved out of the canvas", [&] { probes[6]->setParent(nullptr, false); }},
        {"a leaf destroyed, and asked about before the frame ends", [&] {
             compare(probes);
             f.w->destroy(probes[7]);
             compare(probes);
         }},
        {"a level destroyed", [&] { f.w->destroy(b); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        std::erase_if(probes, [](GameObject* o) { return !o->alive(); });
        f.w.frames(1);
        compare(probes);
    }
}
