#pragma once
// A part of a scene object. Plain components hold data (renderers, colliders, widgets);
// behaviours (Behaviour.h) add the lifecycle callbacks.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class World;

// One address per component class: the kind a component was made as.
template <class T>
inline constexpr char kComponentKind = 0;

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

    // True for behaviours (Behaviour.h), known without a cast.
    bool isBehaviour() const { return behaviour_; }
    // This component as a T, or nullptr. Components added through addComponent<T> know their
    // kind, so the answer is a comparison (all it takes for a final class), and for a base class
    // a lookup of what was found for that kind before; others are cast.
    template <class T>
    T* as();

protected:
    Component() = default;

    // Called by the object when its active-in-hierarchy state changes, and once on removal.
    virtual void onObjectActivated() {}
    virtual void onObjectDeactivated() {}
    virtual void onRemoved() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    World* world_ = nullptr;
    const void* kind_ = nullptr;  // &kComponentKind<T> of the class it was made as; null if unknown
    bool behaviour_ = false;
};

template <class T>
T* Component::as() {
    if constexpr (std::is_same_v<T, Component>) {
        return this;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(this);
    } else if constexpr (std::is_final_v<T>) {
        // Nothing derives from a final class, so only a component made as one is one: the
        // canvas, scaler and rect lookups of every widget on every frame are one comparison.
        if (kind_ == &kComponentKind<std::remove_cv_t<T>>) return static_cast<T*>(this);
        return kind_ ? nullptr : dynamic_cast<T*>(this);
    } else {
        if (kind_ == &kComponentKind<T>) return static_cast<T*>(this);
        if (!kind_) return dynamic_cast<T*>(this);
        // Whether a kind is a T never changes; each kind is asked once per thread.
        thread_local std::vector<std::pair<const void*, bool>> kinds;
        for (const auto& [kind, yes] : kinds)
            if (kind == kind_) return yes ? static_cast<T*>(this) : nullptr;
        const bool yes = dynamic_cast<T*>(this) != nullptr;
        kinds.emplace_back(kind_, yes);
        return yes ? static_cast<T*>(this) : nullptr;
    }
}

}  // namespace engine
