/*
 * Checks the tree of game objects: lookup by name and path, sibling order, transforms under
 * parents, component search and destruction. Each test builds a few objects in a world of its own
 * and mostly reads them back without running a frame, because changes to the tree show at once.
 * Only the last step of destruction waits for w.frames(), which separates an object that is
 * detached from one that is gone.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Compares with a tolerance, since turning and scaling in floats seldom gives exact numbers.
void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(ObjectTree, LookupsSeeInactiveChildrenAndPathsResolveSegmentBySegment) {
    TestWorld w;
    GameObject* root = w->createObject("Root");
    GameObject* a = w->createObject("A", root);
    GameObject* b = w->createObject("B", a);
    GameObject* c = w->createObject("C", b);
    // Hides the whole branch: c keeps its own flag but no longer counts as active in the
    // hierarchy. The lookups below must still find it.
    a->setActive(false);

    EXPECT_EQ(root->findChild("A"), a);
    EXPECT_EQ(root->child(0), a);
    // An index past the end gives null, so callers can probe for a child.
    EXPECT_EQ(root->child(5), nullptr);
    EXPECT_EQ(root->find("A/B/C"), c);
    // One segment without a match ends the search, although a "C" exists further down.
    EXPECT_EQ(root->find("A/X/C"), nullptr);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    // Segments of the form "#n" pick a child by index and mix with names: the first "#0" is A, the
    // second is C.
    EXPECT_EQ(w->findPath("Root/#0/B/#0"), c);
    EXPECT_EQ(c->path(), "Root/A/B/C");
}

TEST(ObjectTree, FindByNamePrefersAnActiveObjectAndFallsBackToAnInactiveOne) {
    TestWorld w;
    GameObject* hidden = w->createObject("Panel");
    hidden->setActive(false);
    EXPECT_EQ(w->find("Panel"), hidden);  // only an inactive one exists

    GameObject* holder = w->createObject("Holder");
    // Younger and deeper than the hidden panel, yet it wins because it is active.
    GameObject* shown = w->createObject("Panel", holder);
    EXPECT_EQ(w->find("Panel"), shown);
    EXPECT_EQ(w->find("Nothing"), nullptr);
}

TEST(ObjectTree, SiblingIndexAndReparenting) {
    TestWorld w;
    GameObject* p = w->createObject("P");
    GameObject* x = w->createObject("X", p);
    GameObject* y = w->createObject("Y", p);
    GameObject* z = w->createObject("Z", p);
    EXPECT_EQ(z->siblingIndex(), 2);
    // The order becomes Z, X, Y; moving X to the end next gives Z, Y, X, which leaves Y at index
    // 1.
    z->setSiblingIndex(0);
    EXPECT_EQ(p->child(0), z);
    EXPECT_EQ(p->child(1), x);
    x->setAsLastSibling();
    EXPECT_EQ(p->child(2), x);
    EXPECT_EQ(y->siblingIndex(), 1);

    // Moving under one's own child is refused and changes nothing.
    GameObject* deep = w->createObject("Deep", y);
    y->setParent(deep);
    EXPECT_EQ(y->parent(), p);
}

TEST(ObjectTree, WorldTransformsComposeAndReparentingCanKeepTheWorldPosition) {
    TestWorld w;
    GameObject* parent = w->createObject("Parent");
    parent->setPosition({10, 0, 0});
    parent->setLocalEulerAngles({0, 0, 90});
    parent->setLocalScale({2, 2, 2});
    GameObject* child = w->createObject("Child", parent);
    child->setLocalPosition({1, 0, 0});
    // Scaled by 2, turned 90 degrees about Z: +X becomes +Y.
    expectNear(child->position(), {10, 2, 0});

    GameObject* other = w->createObject("Other");
    other->setPosition({-5, 0, 0});
    // With true the world position stays and the local one is worked out anew: 10 - (-5) gives
    // (15, 2, 0) under the unturned parent.
    child->setParent(other, true);
    expectNear(child->position(), {10, 2, 0});
    // With false the local numbers stay at (15, 2, 0), so the object jumps in the world, to about
    // (6, 30, 0) under the scaled and turned parent.
    child->setParent(parent, false);
    expectNear(child->localPosition(), {15, 2, 0});

    // Sets a world position, so the parent's move, turn and scale have to be undone to find the
    // local one.
    child->setPosition({0, 0, 0});
    expectNear(child->position(), {0, 0, 0});
}

TEST(ObjectTree, RotationHelpers) {
    Quaternion q = Quaternion::euler(30, 45, 60);
    Vector3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);

    TestWorld w;
    GameObject* o = w->createObject("Looker");
    // The object stands at the origin, so the forward vector is simply the target scaled to length
    // 1.
    o->lookAt({0, 0, -5});
    expectNear(o->forward(), {0, 0, -1});
    o->lookAt({3, 0, 0});
    expectNear(o->forward(), {1, 0, 0});
}

TEST(ObjectTree, ComponentsByType) {
    struct Marker : Component {};
    struct Other : Component {};
    TestWorld w;
    GameObject* root = w->createObject("Root");
    GameObject* kid = w->createObject("Kid", root);
    Marker* m = kid->addComponent<Marker>();
    EXPECT_EQ(root->getComponent<Marker>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), m);
    // The search upwards starts at the object itself, so its own component is found.
    EXPECT_EQ(kid->getComponentInParent<Marker>(), m);
    Other* o = root->addComponent<Other>();
    EXPECT_EQ(kid->getComponentInParent<Other>(), o);
    // An inactive child drops out of the downward search unless the caller passes true.
    kid->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<Marker>(true), m);
}

TEST(ObjectTree, WeakHandlesForgetDestroyedObjectsAndReusedSlots) {
    TestWorld w;
    GameObject* a = w->createObject("A");
    Weak<GameObject> ref(a);
    EXPECT_EQ(ref.get(), a);
    w->destroy(a);
    EXPECT_EQ(ref.get(), nullptr);  // gone as soon as destruction is asked for
    w.frames(1);
    GameObject* b = w->createObject("B");  // may reuse the slot
    // The old handle must stay empty even if B now sits in the slot that A had.
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_NE(Weak<GameObject>(b).get(), nullptr);
}

TEST(ObjectTree, DestroyDetachesAtOnceAndFreesAtTheEndOfTheFrame) {
    struct Probe : Behaviour {
        int* destroyed;
        explicit Probe(int* d) : destroyed(d) {}
        void onDestroy() override { ++*destroyed; }
    };
    TestWorld w;
    int destroyed = 0;
    GameObject* p = w->createObject("P");
    GameObject* kid = w->createObject("Kid", p);
    w->createObject("Grandkid", kid)->addComponent<Probe>(&destroyed);
    // Takes the whole branch along. The object is detached and inactive at once, but kid may still
    // be read until the frame ends; after w.frames() the pointer must not be used.
    w->destroy(kid);
    EXPECT_EQ(p->childCount(), 0u);
    EXPECT_FALSE(kid->activeInHierarchy());
    // The grandchild's onDestroy waits for the end of the frame and then runs exactly once.
    EXPECT_EQ(destroyed, 0);
    w.frames(1);
    EXPECT_EQ(destroyed, 1);
}
