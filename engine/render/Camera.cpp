/*
 * Keeps a per-world list of cameras on active objects, picks the main one from it, and converts
 * between world points and screen pixels. Activation adds a camera to the list; deactivation,
 * removal and destruction take it out through leaveRegistry. The conversions read the owner's
 * position and rotation and the device's screen size at each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

uint64_t nextCameraSequence = 1;

// The cameras on active objects, by creation order, so the main-camera lookup does not walk the
// scene every time a widget follows an object on screen.
struct CameraRegistry {
    explicit CameraRegistry(World&) {}
    std::vector<std::pair<uint64_t, Camera*>> cameras;
};

}  // namespace

Camera::Camera() : sequence_(nextCameraSequence++) {}

Camera::~Camera() { leaveRegistry(); }

void Camera::onObjectActivated() {
    if (registered_ || !alive()) return;
    auto& list = world().service<CameraRegistry>().cameras;
    // The list stays sorted by sequence, so a reactivated camera returns to its creation place:
    // with 1 and 3 listed, 2 goes between them.
    auto at = std::lower_bound(list.begin(), list.end(), sequence_,
                               [](const std::pair<uint64_t, Camera*>& e, uint64_t s) { return e.first < s; });
    list.insert(at, {sequence_, this});
    registered_ = true;
}

void Camera::onObjectDeactivated() { leaveRegistry(); }
void Camera::onRemoved() { leaveRegistry(); }

void Camera::leaveRegistry() {
    if (!registered_) return;
    // Cleared before the early return below, so a later call, such as the destructor's after
    // onRemoved, does nothing.
    registered_ = false;
    World* w = worldIfAttached();
    if (!w) return;
    if (auto* reg = w->findService<CameraRegistry>())
        std::erase_if(reg->cameras, [this](const std::pair<uint64_t, Camera*>& e) { return e.second == this; });
}

Camera* Camera::main(World& world) {
    auto* reg = world.findService<CameraRegistry>();
    if (!reg) return nullptr;
    Camera* first = nullptr;
    for (auto& [seq, cam] : reg->cameras) {
        // Disabling a camera leaves it in the list, so enabled_ has to be tested at each lookup.
        if (!cam->enabled_ || !cam->alive()) continue;
        if (cam->gameObject()->compareTag("MainCamera")) return cam;
        // The list runs in creation order, so the fallback is the oldest usable camera.
        if (!first) first = cam;
    }
    return first;
}

float Camera::pixelWidth() const { return static_cast<float>(world().device().screenWidth()); }
float Camera::pixelHeight() const { return static_cast<float>(world().device().screenHeight()); }

float Camera::aspect() const {
    float h = pixelHeight();
    return h > 0 ? pixelWidth() / h : 1.0f;
}

Camera::ScreenView Camera::screenView() const {
    const GameObject& o = *gameObject();
    ScreenView view;
    view.inverseRotation = o.rotation().inverse();
    view.position = o.position();
    view.orthographic = orthographic_;
    view.orthographicSize = orthographicSize_;
    view.tanHalfFieldOfView = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    view.width = pixelWidth();
    view.height = pixelHeight();
    view.aspect = aspect();
    return view;
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const { return screenView().worldToScreenPoint(world); }

Ray Camera::screenPointToRay(Vector2 screen) const {
    const GameObject& o = *gameObject();
    Quaternion rot = o.rotation();
    float w = pixelWidth(), h = pixelHeight();
    // Pixels to -1..1: on a screen 800 wide, x = 600 gives 0.5. A screen without size gives 0, the
    // view's centre.
    float nx = w > 0 ? screen.x / w * 2 - 1 : 0;
    float ny = h > 0 ? screen.y / h * 2 - 1 : 0;
    if (orthographic_) {
        float halfH = orthographicSize_, halfW = halfH * aspect();
        Vector3 local{nx * halfW, ny * halfH, near_};
        return {o.position() + rot * local, rot * Vector3::forward()};
    }
    float t = std::tan(fieldOfView_ * 0.5f * kDeg2Rad);
    // Local z is 1, so scaling by near_ puts the origin exactly on the near plane; normalizing
    // first would pull off-centre origins short of it.
    Vector3 dir{nx * t * aspect(), ny * t, 1};
    return {o.position() + rot * (dir * near_), (rot * dir).normalized()};
}

void Camera::describe(nlohmann::json& out) const {
    out["cameraEnabled"] = enabled_;
    out["fieldOfView"] = fieldOfView_;
    out["orthographic"] = orthographic_;
}

std::optional<Vector2> screenPointOfObject(World& world, GameObject& object) {
    Camera* cam = Camera::main(world);
    if (!cam) return std::nullopt;
    Vector3 p = cam->worldToScreenPoint(object.position());
    // A perspective projection still gives finite, mirrored pixels for a point behind the camera,
    // so depth has to decide.
    if (p.z <= 0) return std::nullopt;
    return Vector2{p.x, p.y};
}

}  // namespace engine
