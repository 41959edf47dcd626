#include <gtest/gtest.h>

#include <cmath>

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
