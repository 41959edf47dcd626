#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vector3 size = Vector3::one()) : size_(size) {}
    // Full edge lengths in the object's local space.
    Vector3 size() const { return size_; }
    void setSize(Vector3 s) {
        size_ = s;
        shapeChanged();
    }
    void describe(nlohmann::json& out) const override;

private:
    WorldShape makeShape() const override;
    Vector3 size_;
};

}  // namespace engine
