/*
 * Keeps a collider's world shape and its registration with the physics in step with its object.
 * Activation registers it, while deactivation, removal or destruction takes it out. World shapes
 * are built on demand from the object's pose, by the sphere and the box each in its own way, and
 * kept with the pose version they were built for.
 */
#include "engine/physics/Collider.h"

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

Collider::Collider() : sequence_(nextSequence++) {}

const WorldShape& Collider::buildShape() const {
    // The version is read first: reading the pose brings it up to date without moving it on.
    const uint64_t pose = gameObject()->poseVersion();
    shape_ = makeShape();
    shapePose_ = pose;
    shapeKept_ = true;
    return shape_;
}

Collider::~Collider() {
    if (physics_) physics_->unregisterCollider(this);
}

void Collider::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The collider stays registered while off. If it is switched off and on between two passes,
    // the moved epoch turns the surviving pair into a fresh enter instead of a stay.
    if (!enabled) ++epoch_;
}

void Collider::shapeChanged() {
    // A new size or offset leaves the object's pose version as it is, so the kept shape must be
    // dropped explicitly.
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

WorldShape SphereCollider::makeShape() const {
    const GameObject& o = *gameObject();
    Vector3 scale = o.lossyScale();
    // Scale (1, -3, 2) with radius 0.5 gives a world radius of 1.5.
    float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // Most spheres sit on their object's origin; their rotation does not matter then.
    Vector3 c = center() == Vector3{} ? o.position() : o.position() + o.rotation() * Vector3::scale(scale, center());
    return WorldShape::sphere(c, radius_ * s);
}

void SphereCollider::describe(nlohmann::json& out) const {
    Collider::describe(out);
    out["colliderRadius"] = radius_;
}

WorldShape BoxCollider::makeShape() const {
    WorldPose p = poseOf(*gameObject());
    Vector3 c = p.position + p.rotation * Vector3::scale(p.scale, center());
    // The box is passed as half extents: size (2, 4, 6) at scale (1, 1, 2) becomes (1, 2, 6).
    return WorldShape::box(c, p.rotation, Vector3::scale(p.scale, size_) * 0.5f);
}

void BoxCollider::describe(nlohmann::json& out) const {
    Collider::describe(out);
    out["colliderSize"] = {size_.x, size_.y, size_.z};
}

}  // namespace engine
