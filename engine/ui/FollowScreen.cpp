#include "engine/ui/FollowScreen.h"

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

std::optional<Vector2> WidgetFollow::screenToLocal(const GameObject& rectObject, Vector2 screen) {
    if (rect_ != &rectObject) {
        rect_ = &rectObject;
        map_ = ScreenToLocalMap::of(rectObject);
    }
    if (!map_) return std::nullopt;
    return (*map_)(screen);
}

}  // namespace engine
