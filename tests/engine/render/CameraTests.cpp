// Camera projection, picking rays and the main-camera lookup.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Takes away the part of d that runs along the ray and measures what is left. The direction must
// have length 1: for a ray from the origin along z, the point (3, 0, 5) leaves (3, 0, 0), so 3.
// The ray counts as a whole line, so a point behind its origin can also give 0.
float distanceToRay(const Ray& r, Vector3 p) {
    Vector3 d = p - r.origin;
    float along = Vector3::dot(d, r.direction);
    return (d - r.direction * along).magnitude();
}

// The name is only a label: no tag is set here, so even a camera called MainCamera has to be
// tagged by the test.
Camera* makeCamera(World& w, const std::string& name, Vector3 at, Vector3 euler) {
    GameObject* o = w.createObject(name);
    o->setPosition(at);
    o->setEulerAngles(euler);
    return o->addComponent<Camera>();
}

}  // namespace

TEST(CameraProjection, ScreenPointsAndRaysRoundTrip) {
    TestWorld w;
    Camera* cam = makeCamera(*w, "MainCamera", {1, 12, -9}, {50, 10, 0});
    Vector3 points[] = {{0, 0, 0}, {3, 0.5f, 4}, {-2, 0, -1}, {5, 1, 10}};
    for (bool ortho : {false, true}) {
        cam->setOrthographic(ortho);
        // Portrait and landscape, so that an aspect ratio kept from an earlier screen size would
        // show up as a miss.
        for (Vector2 screen : {Vector2{1080, 1920}, Vector2{1920, 1080}}) {
            w->device().setScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
            for (Vector3 p : points) {
                Vector3 s = cam->worldToScreenPoint(p);
                Ray ray = cam->screenPointToRay({s.x, s.y});
                SCOPED_TRACE(testing::Message() << "ortho " << ortho << " screen " << screen.x << " point " << p.x
                                                << "," << p.y << "," << p.z);
                EXPECT_GT(s.z, 0);
                EXPECT_NEAR(distanceToRay(ray, p), 0, 1e-3f);
                // Depth is the distance along the view axis, not the straight line to the eye, and
                // a ray starts on the near plane instead of at the eye, in both projections.
                Vector3 eye = cam->gameObject()->position(), forward = cam->gameObject()->forward();
                EXPECT_NEAR(Vector3::dot(p - eye, forward), s.z, 1e-3f) << "depth along the view axis";
                EXPECT_NEAR(Vector3::dot(ray.origin - eye, forward), cam->nearClipPlane(), 1e-4f);
                EXPECT_NEAR(ray.direction.magnitude(), 1, 1e-5f);
            }
        }
    }
}

TEST(CameraProjection, EdgesOfTheViewAndPointsBehind) {
    TestWorld w;  // the device screen is 1080 x 1920
    Camera* cam = makeCamera(*w, "Cam", {0, 0, 0}, {0, 0, 0});
    // Half of a 60 degree vertical field of view. At depth 10 the view reaches 10 * 0.577 = 5.77
    // up and 5.77 * 0.5625 = 3.25 sideways, which must land on the screen's edges.
    float t = std::tan(30 * kDeg2Rad);
    float aspect = 1080.0f / 1920.0f;
    EXPECT_FLOAT_EQ(cam->aspect(), aspect);

    Vector3 centre = cam->worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 540, 1e-3f);
    EXPECT_NEAR(centre.y, 960, 1e-3f);
    EXPECT_FLOAT_EQ(centre.z, 10);
    Vector3 topRight = cam->worldToScreenPoint({10 * t * aspect, 10 * t, 10});
    EXPECT_NEAR(topRight.x, 1080, 0.05f);
    EXPECT_NEAR(topRight.y, 1920, 0.05f);
    Vector3 bottomLeft = cam->worldToScreenPoint({-10 * t * aspect, -10 * t, 10});
    EXPECT_NEAR(bottomLeft.x, 0, 0.05f);
    EXPECT_NEAR(bottomLeft.y, 0, 0.05f);
    EXPECT_LT(cam->worldToScreenPoint({0, 0, -5}).z, 0);

    // A wider field of view brings the same point nearer the centre.
    cam->setFieldOfView(90);
    // At 90 degrees the half height at depth 10 is 10, so 5.77 lands near 960 + 960 * 0.577 =
    // 1514.
    EXPECT_LT(cam->worldToScreenPoint({10 * t * aspect, 10 * t, 10}).y, 1920);

    cam->setOrthographic(true);
    // The size is half the height of the view, so y = 5 is the top edge at any depth.
    cam->setOrthographicSize(5);
    Vector3 top = cam->worldToScreenPoint({0, 5, 3});
    EXPECT_NEAR(top.y, 1920, 1e-3f);
    Ray r = cam->screenPointToRay({540, 1920});
    EXPECT_NEAR(r.origin.y, 5, 1e-5f);
    EXPECT_EQ(r.direction, Vector3::forward());
}

TEST(MainCamera, TaggedEnabledCameraWinsThenTheFirst) {
    TestWorld w;
    EXPECT_EQ(Camera::main(*w), nullptr);
    GameObject* target = w->createObject("Monster");
    target->setPosition({0, 0, 10});
    EXPECT_FALSE(screenPointOfObject(*w, *target));

    Camera* ui = makeCamera(*w, "UICamera", {0, 0, 0}, {0, 0, 0});
    Camera* second = makeCamera(*w, "Second", {0, 0, 0}, {0, 0, 0});
    Camera* tagged = makeCamera(*w, "MainCamera", {2, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(*w), ui);
    tagged->gameObject()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(*w), tagged);

    auto p = screenPointOfObject(*w, *target);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, tagged->worldToScreenPoint(target->position()).x, 1e-4f);
    EXPECT_LT(p->x, 540);  // the camera stands to the right of the monster

    // A disabled camera is passed over even with the tag, and so is one on an inactive object; the
    // choice then falls to the earliest made of those left.
    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(*w), ui);
    ui->gameObject()->setActive(false);
    EXPECT_EQ(Camera::main(*w), second);
    ui->gameObject()->setActive(true);
    EXPECT_EQ(Camera::main(*w), ui) << "creation order, not activation order";
    // Enabled again first, so that it would win if it still counted. The lookup must forget both
    // the destroyed object and the destroyed component before another frame has run.
    tagged->setEnabled(true);
    w->destroy(tagged->gameObject());
    w->destroy(second);
    EXPECT_EQ(Camera::main(*w), ui);

    target->setPosition({0, 0, -3});
    EXPECT_FALSE(screenPointOfObject(*w, *target)) << "behind the camera";
    w.frames(1);
    EXPECT_EQ(Camera::main(*w), ui);
}
