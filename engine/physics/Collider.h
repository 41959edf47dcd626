#pragma once
// A physics shape on an object, for overlap queries, ray casts and trigger events.
//
// A collider takes part while it is enabled and its object is active in the hierarchy. Its shape
// follows the object's world transform every time it is used (position, rotation and scale; a
// sphere takes the largest axis of the scale). A trigger collider produces enter / stay / exit
// events with the colliders it overlaps (Physics.h); a solid one is only seen by queries.

#include <cstdint>
#include <vector>

#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Behaviour;
class Physics;

class Collider : public Component {
public:
    ~Collider() override;

    bool enabled() const { return enabled_; }
    // Switching a collider off drops it from every trigger pair without exit events; switched on
    // again while overlapping, it reports a fresh enter.
    void setEnabled(bool enabled);
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger) { trigger_ = trigger; }
    // Offset of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void setCenter(Vector3 c) {
        center_ = c;
        shapeChanged();
    }

    // Enabled, not destroyed, and on an object active in the hierarchy.
    bool participating() const { return enabled_ && alive() && physics_ && gameObject()->activeInHierarchy(); }
    // The shape in world space. Every query that looks at the collider asks for it (each hero's
    // target query, every trigger pass), but it changes only when the object moves or the shape
    // is resized: it is kept until then, and the reference stays valid until the next change.
    const WorldShape& shape() const {
        if (shapeKept_ && shapePose_ == gameObject()->poseVersion()) return shape_;
        return buildShape();
    }
    WorldShape worldShape() const { return shape(); }
    Aabb bounds() const { return shape().bounds; }

    // Order of creation; ties in query results and the order of trigger events follow it.
    uint64_t sequence() const { return sequence_; }
    // Moves on every time the collider stops taking part, so a trigger pair from before is not
    // mistaken for the same pair afterwards.
    uint32_t participationEpoch() const { return epoch_; }

    void describe(nlohmann::json& out) const override;

protected:
    Collider();
    // Tells the physics that the shape's size or offset changed.
    void shapeChanged();
    // The shape for the object's current world pose.
    virtual WorldShape makeShape() const = 0;
    void onObjectActivated() override;
    void onObjectDeactivated() override;
    void onRemoved() override;

private:
    friend class Physics;
    friend class QueryGrid;
    void leaveParticipation();
    const WorldShape& buildShape() const;

    bool enabled_ = true;
    bool trigger_ = false;
    Vector3 center_{};
    uint64_t sequence_;
    uint32_t epoch_ = 0;
    Physics* physics_ = nullptr;  // set while registered
    uint32_t entryIndex_ = 0;     // this collider's place in the trigger pass numbered entryPass_
    uint64_t entryPass_ = 0;
    // The object's behaviours for trigger events, read again whenever the object's components
    // change (checked at the first use in each trigger pass, and used only in that pass: nothing
    // is freed during a pass), and the events any of them may still do something with.
    std::vector<Behaviour*> listeners_;
    uint64_t listenersVersion_ = 0;  // of the object's components, when listeners_ was read
    uint64_t listenersPass_ = 0;
    bool listenersRead_ = false;
    uint8_t listenersHear_ = 0;
    uint64_t queryStamp_ = 0;  // the overlap query that last looked at this collider
    uint32_t querySlot_ = 0;   // its row in the query grids while registered
    mutable WorldShape shape_;
    mutable uint64_t shapePose_ = 0;  // the object's pose version shape_ was made for
    mutable bool shapeKept_ = false;
};

}  // namespace engine
