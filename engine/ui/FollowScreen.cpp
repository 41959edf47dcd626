/*
 * Projects world points to screen pixels with a camera view, then maps those pixels into a
 * widget's space. The free function asks the camera afresh on each call, while the pass object
 * copies the view in its constructor and builds its screen-to-local map when a rect object is
 * first used. Both are snapshots, which is also what lets two passes be compared without
 * converting a point.
 */
#include "engine/ui/FollowScreen.h"

#include <bit>
#include <cstdint>

#include "engine/core/SameBits.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::optional<Vector2> worldToWidgetLocal(World& world, const GameObject& rectObject, Vector3 worldPoint,
                                          Vector2 screenLift) {
    Camera* camera = Camera::main(world);
    if (!camera) return std::nullopt;
    Vector3 s = camera->worldToScreenPoint(worldPoint);
    if (s.z <= 0) return std::nullopt;
    return screenToLocalPoint(rectObject, {s.x + screenLift.x, s.y + screenLift.y});
}

WidgetFollow::WidgetFollow(World& world) {
    if (Camera* camera = Camera::main(world)) view_ = camera->screenView();
}

std::optional<Vector3> WidgetFollow::toScreen(Vector3 worldPoint) const {
    if (!view_) return std::nullopt;
    return view_->worldToScreenPoint(worldPoint);
}

std::optional<Vector2> WidgetFollow::toLocal(const GameObject& rectObject, Vector3 worldPoint, Vector2 screenLift) {
    if (!view_) return std::nullopt;
    Vector3 s = view_->worldToScreenPoint(worldPoint);
    if (s.z <= 0) return std::nullopt;
    return screenToLocal(rectObject, {s.x + screenLift.x, s.y + screenLift.y});
}

void WidgetFollow::prepare(const GameObject& rectObject) {
    // One map is kept, keyed by the object's address, so a caller that alternates between two rect
    // objects rebuilds it at each switch. An empty result is kept as well and not tried again
    // while the object stays the same.
    if (rect_ != &rectObject) {
        rect_ = &rectObject;
        map_ = ScreenToLocalMap::of(rectObject);
    }
}

std::optional<Vector2> WidgetFollow::screenToLocal(const GameObject& rectObject, Vector2 screen) {
    prepare(rectObject);
    if (!map_) return std::nullopt;
    return (*map_)(screen);
}

namespace {
bool sameView(const Camera::ScreenView& a, const Camera::ScreenView& b) {
    const Quaternion &p = a.inverseRotation, &q = b.inverseRotation;
    return sameBits(p, q) && sameBits(a.position, b.position) && a.orthographic == b.orthographic &&
           sameBits(a.orthographicSize, b.orthographicSize) && sameBits(a.tanHalfFieldOfView, b.tanHalfFieldOfView) &&
           sameBits(a.width, b.width) && sameBits(a.height, b.height) && sameBits(a.aspect, b.aspect);
}
}  // namespace

bool WidgetFollow::mapsLike(const WidgetFollow& earlier, const GameObject& rectObject) {
    // A missing view on either side counts as different, so the caller places its follower again.
    if (!view_ || !earlier.view_ || !sameView(*view_, *earlier.view_)) return false;
    prepare(rectObject);
    return map_ && earlier.map_ && map_->sameAs(*earlier.map_);
}

}  // namespace engine
