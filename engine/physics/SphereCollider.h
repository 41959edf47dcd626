/*
 * A collider sized by one radius; setRadius stores the new value before calling shapeChanged, so
 * whatever that call triggers reads it.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float r) {
        radius_ = r;
        shapeChanged();
    }
    void describe(nlohmann::json& out) const override;

private:
    WorldShape makeShape() const override;
    float radius_;
};

}  // namespace engine
