#include "engine/physics/Collider.h"

#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
uint64_t nextSequence = 1;

struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

WorldPose poseOf(const GameObject& o) { return {o.position(), o.rotation(), o.lossyScale()}; }
}  // namespace

namespace {
// Bit for bit: a shape kept for one pose is the shape built from it, nothing near it.
bool samePose(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool samePose(Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

Collider::Collider() : sequence_(nextSequence++) {}

template <class Build>
const WorldShape& Collider::keptShape(Build build) const {
    const GameObject& o = *gameObject();
    const Vector3 position = o.position();
    const Quaternion rotation = o.rotation();
    const Vector3 scale = o.lossyScale();
    if (!shapeKept_ || !samePose(position, shapePosition_) || !samePose(scale, shapeScale_) ||
        !samePose(rotation, shapeRotation_)) {
        shape_ = build();
        shapePosition_ = position;
        shapeRotation_ = rotation;
        shapeScale_ = scale;
        shapeKept_ = true;
    }
    return shape_;
}

Collider::~Collider() {
    if (physics_) physics_->unregisterCollider(this);
}

void Collider::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) ++epoch_;
}

bool Collider::participating() const {
    return enabled_ && alive() && physics_ && gameObject()->activeInHierarchy();
}

void Collider::shapeChanged() {
    shapeKept_ = false;
    if (physics_) physics_->colliderReshaped(this);
}

void Collider::onObjectActivated() {
    if (!physics_ && alive()) world().service<Physics>().registerCollider(this);
}

void Collider::onObjectDeactivated() { leaveParticipation(); }
void Collider::onRemoved() { leaveParticipation(); }

void Collider::leaveParticipation() {
    ++epoch_;
    if (physics_) physics_->unregisterCollider(this);
}

void Collider::describe(nlohmann::json& out) const {
    out["colliderEnabled"] = enabled_;
    out["isTrigger"] = trigger_;
}

WorldShape SphereCollider::worldShape() const {
    return keptShape([this] {
        const GameObject& o = *gameObject();
        Vector3 scale = o.lossyScale();
        float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
        // Most spheres sit on their object's origin; their rotation does not matter then.
        Vector3 c =
            center() == Vector3{} ? o.position() : o.position() + o.rotation() * Vector3::scale(scale, center());
        return WorldShape::sphere(c, radius_ * s);
    });
}

void SphereCollider::describe(nlohmann::json& out) const {
    Collider::describe(out);
    out["colliderRadius"] = radius_;
}

WorldShape BoxCollider::worldShape() const {
    return keptShape([this] {
        WorldPose p = poseOf(*gameObject());
        Vector3 c = p.position + p.rotation * Vector3::scale(p.scale, center());
        return WorldShape::box(c, p.rotation, Vector3::scale(p.scale, size_) * 0.5f);
    });
}

void BoxCollider::describe(nlohmann::json& out) const {
    Collider::describe(out);
    out["colliderSize"] = {size_.x, size_.y, size_.z};
}

}  // namespace engine
