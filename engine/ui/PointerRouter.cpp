/*
 * Finds the topmost widget under a pointer and turns down, move and up phases into callbacks on
 * the widgets that handle them. CanvasWalk numbers the active objects under enabled canvases, and
 * both hit testing and the draw order rank objects by those numbers. route() tests for a hit,
 * climbs from it to a receiver, and remembers the press and drag targets until the release.
 * Targets are held by weak references because callbacks can destroy objects between phases. Input
 * focus is kept here too, so that a press elsewhere can end an edit.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <functional>
#include <tuple>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchHole.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

struct Placed {
    GameObject* object;
    int sortingOrder;
    int group;      // order in which the sorting groups were met
    int drawIndex;  // hierarchy order over all canvases
    bool raycasts;  // no canvas group above lets touches through
};

// Walks every canvas subtree in drawing order.
class CanvasWalk {
public:
    explicit CanvasWalk(std::function<void(const Placed&)> emit) : emit_(std::move(emit)) {}
    void run(World& world) {
        world.forEachRoot([&](GameObject& root) { visit(root, false, 0, 0, true); });
    }

private:
    void visit(GameObject& o, bool inCanvas, int order, int group, bool raycasts) {
        if (!o.alive() || !o.activeInHierarchy()) return;
        if (Canvas* c = o.getComponent<Canvas>()) {
            // A disabled canvas takes its whole subtree out of the walk, nested canvases included.
            if (!c->enabled) return;
            // A nested canvas without overrideSorting stays in the group of the canvas above it.
            // Otherwise a new group starts, and at equal sorting order a later group lies above an
            // earlier one.
            if (!inCanvas || c->overrideSorting) {
                inCanvas = true;
                order = c->sortingOrder;
                group = nextGroup_++;
            }
        }
        if (inCanvas) {
            // raycasts is a by-value parameter, so clearing it affects this object and its
            // descendants but not its siblings.
            for (CanvasGroup* g : o.getComponents<CanvasGroup>())
                if (!g->blocksRaycasts) raycasts = false;
            emit_({&o, order, group, nextIndex_++, raycasts});
        }
        for (auto& child : o.children()) visit(*child, inCanvas, order, group, raycasts);
    }

    std::function<void(const Placed&)> emit_;
    int nextGroup_ = 0;
    int nextIndex_ = 0;
};

// Sorting order decides first, then group, then hierarchy index, so an object of order 1 met first
// still lies above one of order 0 met last.
bool above(const Placed& a, const Placed& b) {
    return std::tie(a.sortingOrder, a.group, a.drawIndex) > std::tie(b.sortingOrder, b.group, b.drawIndex);
}

bool takesTouches(const GameObject& o) {
    auto graphics = o.getComponents<Graphic>();
    for (Graphic* g : graphics)
        if (g->enabled && g->raycastTarget) return true;
    // Once an object has a graphic, even a disabled one, its graphics alone decide; handlers are
    // asked only on objects without any.
    if (!graphics.empty()) return false;
    for (WidgetBehaviour* w : o.getComponents<WidgetBehaviour>()) {
        if (!w->isActiveAndEnabled()) continue;
        for (PointerKind k : {PointerKind::Down, PointerKind::Up, PointerKind::Click, PointerKind::Drag})
            if (w->handlesPointer(k)) return true;
    }
    return false;
}

bool handles(const GameObject& o, std::initializer_list<PointerKind> kinds) {
    for (auto& c : o.components()) {
        auto* b = asBehaviour(c.get());
        if (!b || !b->alive() || !b->isActiveAndEnabled()) continue;
        auto* w = dynamic_cast<WidgetBehaviour*>(b);
        if (!w) return true;  // a game behaviour: it may override any pointer callback
        for (PointerKind k : kinds)
            if (w->handlesPointer(k)) return true;
    }
    return false;
}

// The nearest object from `hit` upwards, within its canvas, that handles one of the kinds.
GameObject* receiver(GameObject* hit, std::initializer_list<PointerKind> kinds) {
    if (!hit) return nullptr;
    Canvas* canvas = rootCanvasOf(*hit);
    const GameObject* top = canvas ? canvas->gameObject() : nullptr;
    for (GameObject* o = hit; o; o = o->parent()) {
        if (handles(*o, kinds)) return o;
        // The canvas object itself is still asked before the climb stops. Without a canvas, top is
        // null and the climb goes on to the root.
        if (o == top) break;
    }
    return nullptr;
}

constexpr std::initializer_list<PointerKind> kPressKinds = {PointerKind::Down, PointerKind::Up, PointerKind::Click};

template <class F>
void forBehaviours(GameObject* target, F&& fn) {
    if (!target) return;
    // The targets are gathered before any call, because a callback may add or remove components
    // and so upset a loop over the live list. Behaviours that are gone by their turn are skipped.
    std::vector<Weak<Behaviour>> list;
    for (auto& c : target->components())
        if (auto* b = asBehaviour(c.get()); b && b->alive() && b->isActiveAndEnabled()) list.push_back(b);
    for (auto& w : list)
        if (Behaviour* b = w.get()) fn(*b);
}

}  // namespace

GameObject* hitTestWidgets(World& world, Vector2 screen) {
    std::optional<Placed> best;
    CanvasWalk walk([&](const Placed& p) {
        if (!p.raycasts || !takesTouches(*p.object)) return;
        // Drops objects below the best so far before the costlier rectangle work.
        if (best && !above(p, *best)) return;
        auto r = screenRect(*p.object);
        if (!r || !r->contains(screen)) return;
        // A hole rules out this object only, so widgets beneath it can still take the touch.
        if (TouchHole* hole = p.object->getComponent<TouchHole>(); hole && hole->passes(screen)) return;
        best = p;
    });
    walk.run(world);
    return best ? best->object : nullptr;
}

std::vector<GameObject*> widgetDrawOrder(World& world) {
    std::vector<Placed> placed;
    CanvasWalk walk([&](const Placed& p) {
        for (Graphic* g : p.object->getComponents<Graphic>())
            if (g->enabled) {
                placed.push_back(p);
                return;
            }
    });
    walk.run(world);
    // The swapped arguments sort from back to front, so the topmost object comes last.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return above(b, a); });
    std::vector<GameObject*> out;
    out.reserve(placed.size());
    for (auto& p : placed) out.push_back(p.object);
    return out;
}

std::optional<Vector2> widgetScreenCenter(World&, GameObject& object) {
    auto r = screenRect(object);
    if (!r) return std::nullopt;
    return r->center();
}

void routeTouch(World& world, Vector2 screen, int phase) { world.service<PointerRouter>().route(screen, phase); }

void PointerRouter::setFocused(InputField* field) {
    InputField* previous = focused_.get();
    // Stored before the old field is ended, because deactivate() clears the router's focus if it
    // still finds itself there, which would lose the new field.
    focused_ = field;
    if (previous && previous != field) previous->deactivate();
}

void PointerRouter::route(Vector2 p, int phase) {
    Input& in = world_.input();
    if (phase == 0) in.pointerDown(p);
    else if (phase == 1) in.pointerMove(p);
    else in.pointerUp(p);
    GameObject* hit = hitTestWidgets(world_, p);
    in.setPointerOverWidget(hit != nullptr);

    PointerEvent ev;
    ev.position = p;
    ev.pressPosition = pressing_ ? pressPosition_ : p;
    ev.delta = pressing_ ? p - lastPosition_ : Vector2{};

    if (phase == 0) {
        GameObject* target = receiver(hit, kPressKinds);
        // Pressing anywhere but the field being edited ends the edit.
        if (InputField* f = focused_.get(); f && f->gameObject() != target) f->deactivate();
        press_ = target;
        // Kept beside the press receiver, since the search for a drag receiver starts again from
        // the object hit.
        pressHit_ = hit;
        drag_.reset();
        pressing_ = true;
        dragging_ = false;
        pressPosition_ = lastPosition_ = p;
        forBehaviours(target, [&](Behaviour& b) { b.onPointerDown(ev); });
        return;
    }
    if (!pressing_) return;
    if (phase == 1) {
        // Distance is measured from the press point, so small moves add up. Once begun, the drag
        // lasts until the release, even if the pointer comes back.
        if (!dragging_ && Vector2::distance(p, pressPosition_) >= kDragThreshold) {
            dragging_ = true;
            // The climb starts from the object first hit, not from the one now under the pointer.
            // If nothing takes the drag, or the press receiver takes it itself, the press lives on
            // and can still end in a click.
            drag_ = receiver(pressHit_.get(), {PointerKind::Drag, PointerKind::EndDrag});
            // The drag belongs to someone else (a scroll view under a button): the press ends.
            if (drag_.get() && drag_.get() != press_.get()) {
                forBehaviours(press_.get(), [&](Behaviour& b) { b.onPointerUp(ev); });
                press_.reset();
            }
        }
        if (dragging_) forBehaviours(drag_.get(), [&](Behaviour& b) { b.onDrag(ev); });
        lastPosition_ = p;
        return;
    }
    // Release.
    Weak<GameObject> pressed = press_, dragged = drag_, released(hit);
    bool wasDragging = dragging_;
    // The state is reset before any callback runs, so one that routes another touch meets a router
    // that is no longer pressing. The locals carry what is still to be sent.
    pressing_ = dragging_ = false;
    press_.reset();
    drag_.reset();
    pressHit_.reset();
    if (GameObject* t = pressed.get()) {
        forBehaviours(t, [&](Behaviour& b) { b.onPointerUp(ev); });
        GameObject* still = pressed.get();
        // A click needs the release to lead to the same receiver as the press, so letting go over
        // another child of a button still counts. The weak references are read again because
        // onPointerUp may have destroyed either object.
        if (still && released.get() && receiver(released.get(), kPressKinds) == still)
            forBehaviours(still, [&](Behaviour& b) { b.onPointerClick(ev); });
    }
    // Sent after up and click, and also when the press had already ended as the drag began.
    if (wasDragging) forBehaviours(dragged.get(), [&](Behaviour& b) { b.onEndDrag(ev); });
}

}  // namespace engine
