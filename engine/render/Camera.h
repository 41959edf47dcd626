#pragma once
// A camera on an object: it looks along the object's forward axis (+Z) with +Y up, and its
// aspect is the device screen's width / height. Perspective by default (vertical field of view
// in degrees), orthographic on request (half the view height in world units).
//
// Screen points are pixels with the origin at the bottom-left of the screen; a point's z is its
// depth in front of the camera in world units (negative behind it).
//
// The main camera is the enabled camera on an active object tagged "MainCamera"; without one it
// is the first enabled camera on an active object, by creation order.

#include <cmath>
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class World;

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float d) { far_ = d; }
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool o) { orthographic_ = o; }
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float s) { orthographicSize_ = s; }

    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    Vector3 worldToScreenPoint(Vector3 world) const;

    // What worldToScreenPoint reads of the camera and the screen, read once, for many points in
    // one pass (the bars and badges over every actor in a frame). It holds while the camera, its
    // settings and the screen stay as they were.
    struct ScreenView {
        Quaternion inverseRotation;
        Vector3 position;
        bool orthographic = false;
        float orthographicSize = 5;
        float tanHalfFieldOfView = 0;
        float width = 0, height = 0, aspect = 1;
        // Inline: the bars put hundreds of points through it every frame.
        Vector3 worldToScreenPoint(Vector3 world) const {
            Vector3 v = inverseRotation * (world - position);
            float halfH, halfW;
            if (orthographic) {
                halfH = orthographicSize;
                halfW = halfH * aspect;
            } else {
                // A point in the camera's plane has no screen position; nudge it so the division
                // stays finite.
                float depth = std::fabs(v.z) < 1e-6f ? std::copysign(1e-6f, v.z == 0 ? 1.0f : v.z) : v.z;
                halfH = depth * tanHalfFieldOfView;
                halfW = halfH * aspect;
            }
            float nx = v.x / halfW, ny = v.y / halfH;
            return {(nx + 1) * 0.5f * width, (ny + 1) * 0.5f * height, v.z};
        }
    };
    ScreenView screenView() const;
    // The ray from the near plane through the screen point, away from the camera.
    Ray screenPointToRay(Vector2 screen) const;

    // nullptr when the world has no enabled camera on an active object.
    static Camera* main(World& world);

    void describe(nlohmann::json& out) const override;

protected:
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onRemoved() override;

private:
    void leaveRegistry();

    bool enabled_ = true;
    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    bool orthographic_ = false;
    float orthographicSize_ = 5;
    uint64_t sequence_;
    bool registered_ = false;
};

// Where the object's world position shows on the screen through the main camera (pixels, origin
// bottom-left); nullopt without a main camera or when the object is behind it.
std::optional<Vector2> screenPointOfObject(World& world, GameObject& object);

}  // namespace engine
