#pragma once
// A part of a scene object. Plain components hold data (renderers, colliders, widgets);
// behaviours (Behaviour.h) add the lifecycle callbacks.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    World& world() const { return *world_; }
    World* worldIfAttached() const { return world_; }
    const std::string& name() const;

    template <class T>
    T* getComponent() const;

    // Adds this component's values to the driver's dump of its object (text of a label, fill of
    // an image, ...). Nothing by default.
    virtual void describe(nlohmann::json& out) const;

protected:
    Component() = default;

    // Called by the object when its active-in-hierarchy state changes, and once on removal.
    virtual void onObjectActivated() {}
    virtual void onObjectDeactivated() {}
    virtual void onRemoved() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    World* world_ = nullptr;
};

}  // namespace engine
