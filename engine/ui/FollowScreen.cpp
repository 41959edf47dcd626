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

}  // namespace engine
