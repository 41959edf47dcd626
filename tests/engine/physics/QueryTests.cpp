// Overlap queries, ray casts, the layer table and the shape tests behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Keeps the order of the query result, so comparing the names checks the order as well as the
// members.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->name());
    return out;
}

// The radius is the local one, before any scale. Shapes are triggers on layer 0 unless a test says
// otherwise, so a query with default arguments that finds one also shows that triggers are
// included.
GameObject* sphere(World& w, const std::string& name, Vector3 at, float radius, int layer = 0, bool trigger = true) {
    GameObject* o = w.createObject(name);
    o->setPosition(at);
    o->setLayer(layer);
    o->addComponent<SphereCollider>(radius)->setTrigger(trigger);
    return o;
}

}  // namespace

TEST(OverlapSphere, OrderIsStableByDistanceThenCreation) {
    TestWorld w;
    Physics& physics = w->service<Physics>();
    physics.layers().setName(12, "Monster");
    uint32_t monsters = physics.layers().mask({"Monster"});
    // Stops the test here if the mask is wrong, since the layer-filtered queries below depend on
    // it.
    ASSERT_EQ(monsters, 1u << 12);

    // Created out of distance order; B and C are equally far.
    sphere(*w, "Far", {1.8f, 0, 0}, 0.3f, 12);
    // Both lie at distance 1, so only the order of creation can put B ahead of C.
    sphere(*w, "B", {0, 0, 1}, 0.3f, 12);
    sphere(*w, "C", {0, 0, -1}, 0.3f, 12);
    sphere(*w, "Near", {0.2f, 0, 0}, 0.3f, 12);
    // Nearer than "Near" but on layer 0, so only the layer mask keeps it out of the first results.
    sphere(*w, "Hero", {0.1f, 0, 0}, 0.3f, 0);
    sphere(*w, "Solid", {0.5f, 0, 0}, 0.3f, 12, false);
    // Off and Parked sit right at the query centre and would head the list if a disabled collider
    // or an inactive object were still found.
    sphere(*w, "Off", {0, 0, 0}, 0.3f, 12)->getComponent<Collider>()->setEnabled(false);
    sphere(*w, "Parked", {0, 0, 0}, 0.3f, 12)->setActive(false);
    // Found by its shape although its centre lies outside the radius.
    sphere(*w, "Edge", {2.2f, 0, 0}, 0.3f, 12);
    // Its nearest point is 2.4 - 0.3 = 2.1 from the origin, just past the radius of 2, while Edge
    // comes as close as 2.2 - 0.3 = 1.9.
    sphere(*w, "TooFar", {2.4f, 0, 0}, 0.3f, 12);

    std::vector<std::string> expected = {"Near", "Solid", "B", "C", "Far", "Edge"};
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 2, monsters)), expected);
    std::vector<Collider*> buffer;
    // The same buffer goes in three times: a query must replace the old contents, as appending
    // would give 12 names in the second round.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 2, buffer, {monsters, true}), expected.size());
        EXPECT_EQ(names(buffer), expected);
    }
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 2, QueryFilter{monsters, false})), std::vector<std::string>{"Solid"});
    // Hero was made after Near but is closer, so distance outranks creation. Solid starts at 0.5 -
    // 0.3 = 0.2 and stays out of reach.
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 0.05f, kAllLayers)), (std::vector<std::string>{"Hero", "Near"}));
    // A negative radius finds nothing, even though several shapes cover the origin.
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, -1).empty());

    // World scale grows the shapes: a sphere by its largest axis, a box per axis.
    GameObject* big = sphere(*w, "Big", {0, 10, 0}, 0.5f);
    // The largest axis gives a radius of 0.5 * 4 = 2, so the top is at y = 12 and the probe at
    // 11.9 is inside; unscaled, the sphere would end at 10.5.
    big->setLocalScale({1, 4, 1});
    EXPECT_EQ(names(physics.overlapSphere({0, 11.9f, 0}, 0.1f)), std::vector<std::string>{"Big"});
    GameObject* wall = w->createObject("Wall");
    wall->setPosition({0, 20, 0});
    wall->setLocalScale({2, 1, 1});
    // The centre offset is scaled too: 0.5 * 2 = 1, with a half width of 1. An unscaled offset
    // would span -0.5..1.5, and both probes below would give the opposite answer.
    wall->addComponent<BoxCollider>(Vector3{1, 1, 1})->setCenter({0.5f, 0, 0});  // spans x 0..2
    EXPECT_EQ(names(physics.overlapSphere({1.95f, 20, 0}, 0.01f)), std::vector<std::string>{"Wall"});
    EXPECT_TRUE(physics.overlapSphere({-0.1f, 20, 0}, 0.05f).empty());
}

TEST(Raycast, NearestHitFirstWithTheTileSiblingIndex) {
    TestWorld w;
    Physics& physics = w->service<Physics>();
    physics.layers().setName(10, "GroundTouch");
    uint32_t ground = physics.layers().mask({"GroundTouch"});

    // A row of flat tiles under a board; a tile is found by its place among the board's children.
    GameObject* board = w->createObject("Board");
    for (int i = 0; i < 5; ++i) {
        GameObject* tile = w->createObject("Tile", board);
        tile->setLayer(10);
        tile->setTag("Ground");
        tile->setPosition({static_cast<float>(i), 0, 0});
        // Tiles are 0.9 wide at a spacing of 1, which leaves gaps of 0.1: tile 3 covers x
        // 2.55..3.45 and tile 4 starts at 3.55. Their top face is at y = 0.05.
        tile->addComponent<BoxCollider>(Vector3{0.9f, 0.1f, 0.9f});
    }
    GameObject* marker = sphere(*w, "Marker", {3, 1, 0}, 0.3f);  // above tile 3, default layer

    Ray down{{3.1f, 5, 0}, {0, -1, 0}};
    auto hit = physics.raycast(down, 1000, ground);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->siblingIndex(), 3);
    EXPECT_TRUE(hit->object->compareTag("Ground"));
    // From y = 5 down to the top face at 0.05.
    EXPECT_NEAR(hit->distance, 4.95f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.05f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-5f);

    // With no layer mask the marker counts as well. The ray passes 0.1 beside its centre and meets
    // it near y = 1.28, well before the tile.
    auto all = physics.raycastAll(down, 1000);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].object, marker);
    EXPECT_EQ(all[1].object->siblingIndex(), 3);
    EXPECT_EQ(physics.raycast(down, 1000)->object, marker);

    // The tile is 4.95 away, so a limit of 4.9 ends just short of it.
    EXPECT_FALSE(physics.raycast(down, 4.9f, ground)) << "beyond max distance";
    EXPECT_FALSE(physics.raycast({{3.5f, 5, 0}, {0, -1, 0}}, 1000, ground)) << "between tiles";
    // The ray starts at the marker's centre, and the surface it leaves through does not count as a
    // hit.
    EXPECT_FALSE(physics.raycast({{3, 1, 0}, {0, 1, 0}}, 1000)) << "starting inside a shape";
    // A tilted ray enters a rotated tile through its face.
    GameObject* slope = board->child(0);
    // The thin tile's broad face now points to (-0.707, 0.707, 0), and the ray meets it first.
    // Ignoring the turn would give the end face, with a normal x of -1.
    slope->setEulerAngles({0, 0, 45});
    auto side = physics.raycast({{-5, 0, 0}, {1, 0, 0}}, 1000, ground);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->object, slope);
    EXPECT_NEAR(side->normal.x, -0.7071f, 1e-3f);
}

TEST(LayerTable, NamesMasksAndSwitches) {
    LayerTable t;
    EXPECT_EQ(t.name(0), "Default");
    EXPECT_EQ(t.layerOf("Default"), 0);
    t.setName(10, "GroundTouch");
    t.setName(11, "Character");
    // A mask has 32 bits, so 31 is the highest layer; the name must not be findable afterwards.
    t.setName(32, "Nowhere");  // refused
    EXPECT_EQ(t.layerOf("Character"), 11);
    EXPECT_EQ(t.layerOf("Nowhere"), -1);
    // An unknown name adds no bit and leaves the others intact.
    EXPECT_EQ(t.mask({"GroundTouch", "Character", "Missing"}), (1u << 10) | (1u << 11));
    // Shifting a 32-bit value by 40 is undefined in C++, so an out-of-range layer has to give an
    // empty mask instead.
    EXPECT_EQ(LayerTable::maskOf(40), 0u);
    EXPECT_TRUE(t.collide(11, 11));
    t.setCollision(11, 11, false);
    t.setCollision(10, 11, false);
    EXPECT_FALSE(t.collide(11, 11));
    // Set as (10, 11) and read as (11, 10): a switch holds for both orders.
    EXPECT_FALSE(t.collide(11, 10));
    EXPECT_TRUE(t.collide(10, 10));
    // -1 is what layerOf returns for an unknown name, so that result can be passed on and collides
    // with nothing.
    EXPECT_FALSE(t.collide(-1, 0));
    t.resetCollisions();
    EXPECT_TRUE(t.collide(11, 10));
}

TEST(ShapeTests, RotatedBoxesAndSpheres) {
    Quaternion turned = Quaternion::euler(0, 0, 45);
    WorldShape unit = WorldShape::box({0, 0, 0}, {}, {0.5f, 0.5f, 0.5f});
    struct Case {
        const char* what;
        WorldShape other;
        // Touching counts as overlap. For the spheres, the box corner is at (0.5, 0.5): from 0.9
        // it is 0.4 * 1.414 = 0.566 away, beyond the radius of 0.5, and from 0.8 it is 0.424,
        // within it.
        bool overlaps;
    } cases[] = {
        {"side by side, touching", WorldShape::box({1, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), true},
        {"apart", WorldShape::box({1.1f, 0, 0}, {}, {0.5f, 0.5f, 0.5f}), false},
        // A box turned by 45 degrees reaches 0.707 from its centre along x and y.
        {"diamond corner in", WorldShape::box({1.15f, 0, 0}, turned, {0.5f, 0.5f, 0.5f}), true},
        {"diamond beside the corner, bounds overlapping", WorldShape::box({1.1f, 1.1f, 0}, turned, {0.5f, 0.5f, 0.5f}),
         false},
        {"sphere at a corner, out", WorldShape::sphere({0.9f, 0.9f, 0}, 0.5f), false},
        {"sphere at a corner, in", WorldShape::sphere({0.8f, 0.8f, 0}, 0.5f), true},
    };
    for (auto& c : cases) {
        EXPECT_EQ(shapesOverlap(unit, c.other), c.overlaps) << c.what;
        // The answer must not depend on which shape comes first.
        EXPECT_EQ(shapesOverlap(c.other, unit), c.overlaps) << c.what << " (swapped)";
    }
}

// A collider's world shape is kept between queries: every change that moves or resizes it must
// still be seen by the next query. The collider sits on a child, so some changes come from above.
TEST(OverlapSphere, SeesEveryChangeOfAShapeBetweenQueries) {
    enum Only { Both, SphereOnly, BoxOnly };
    struct Case {
        const char* what;
        void (*change)(GameObject& holder, GameObject& child);
        // Has to lie outside the starting shape, which spans x 0..1.
        Vector3 probe;  // covered after the change only
        Only only;
    };
    const Case cases[] = {
        {"holder moved", [](GameObject& h, GameObject&) { h.setPosition({2, 0, 0}); }, {2.5f, 0, 0}, Both},
        {"holder turned", [](GameObject& h, GameObject&) { h.setRotation(Quaternion::euler(0, 180, 0)); },
         {-0.5f, 0, 0}, Both},
        {"holder scaled", [](GameObject& h, GameObject&) { h.setLocalScale({4, 4, 4}); }, {3.5f, 0, 0}, Both},
        {"child scaled", [](GameObject&, GameObject& c) { c.setLocalScale({4, 4, 4}); }, {2.2f, 0, 0}, Both},
        {"child moved", [](GameObject&, GameObject& c) { c.setLocalPosition({3, 0, 0}); }, {3, 0, 0}, Both},
        {"offset changed", [](GameObject&, GameObject& c) { c.getComponent<Collider>()->setCenter({3, 0, 0}); },
         {3.5f, 0, 0}, Both},
        {"radius grown", [](GameObject&, GameObject& c) { c.getComponent<SphereCollider>()->setRadius(3); },
         {3, 0, 0}, SphereOnly},
        {"box grown", [](GameObject&, GameObject& c) { c.getComponent<BoxCollider>()->setSize({6, 1, 1}); },
         {3, 0, 0}, BoxOnly},
        // The shape read in between, so the second move comes after a shape was kept for the first.
        {"holder moved twice",
         [](GameObject& h, GameObject& c) {
             // The shape now spans x 1..2, so one kept from this move would miss the probe at 2.5.
             h.setPosition({1, 0, 0});
             (void)c.getComponent<Collider>()->bounds();
             h.setPosition({2, 0, 0});
         },
         {2.5f, 0, 0}, Both},
        {"child moved twice",
         [](GameObject&, GameObject& c) {
             c.setPosition({1, 0, 0});
             (void)c.getComponent<Collider>()->bounds();
             c.setPosition({3, 0, 0});
         },
         {3, 0, 0}, Both},
        {"long child turned twice",
         [](GameObject&, GameObject& c) {
             // The box becomes 6 long, reaching 3 each way from x = 0.5. A sphere would grow to
             // radius 3 and cover the probe at any angle, hence box only.
             c.setLocalScale({6, 1, 1});
             // At 45 degrees the probe is about 1.77 off the long axis, outside the half width of
             // 0.5; at 90 degrees the axis runs along z and covers it.
             c.setRotation(Quaternion::euler(0, 45, 0));
             (void)c.getComponent<Collider>()->bounds();
             c.setRotation(Quaternion::euler(0, 90, 0));
         },
         {0.5f, 0, -2.5f}, BoxOnly},
        {"child put under another holder",
         [](GameObject&, GameObject& c) {
             GameObject* other = c.world().createObject("Other");
             other->setPosition({3, 0, 0});
             // The child keeps its local offset of 0.5 and so lands at x = 3.5; keeping its world
             // position would leave it away from the probe.
             c.setParent(other, false);
         },
         {3.5f, 0, 0}, Both},
    };
    for (bool box : {false, true}) {
        for (const Case& c : cases) {
            if (c.only == (box ? SphereOnly : BoxOnly)) continue;
            SCOPED_TRACE(std::string(box ? "box, " : "sphere, ") + c.what);
            // A fresh world for each case, so no moved object or kept shape carries over.
            TestWorld w;
            Physics& physics = w->service<Physics>();
            GameObject* holder = w->createObject("Holder");
            GameObject* child = w->createObject("Child", holder);
            child->setLocalPosition({0.5f, 0, 0});
            if (box) child->addComponent<BoxCollider>(Vector3{1, 1, 1});
            else child->addComponent<SphereCollider>(0.5f);
            // This query comes before the change on purpose: it gives the collider a shape to
            // keep, which the change must then make outdated.
            EXPECT_EQ(physics.overlapSphere({0.5f, 0, 0}, 0.1f).size(), 1u);
            EXPECT_TRUE(physics.overlapSphere(c.probe, 0.1f).empty());
            c.change(*holder, *child);
            EXPECT_EQ(physics.overlapSphere(c.probe, 0.1f).size(), 1u);
        }
    }
}
