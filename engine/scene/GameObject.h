#pragma once
// A scene object: name, tag, layer, activation, an ordered list of children it owns, a transform
// and its components.
//
// Children are owned by their parent; roots by their scene. Lookups by index, name and path see
// inactive children too. A destroyed object leaves its parent and goes inactive at once; its
// memory is freed at the end of the frame.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;
class World;

class GameObject : public Object {
public:
    ~GameObject() override;

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Physics asks to hear when this object (or an ancestor) moves or its layer changes.
    void watchMoves() { moveWatched_ = true; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    GameObject* root();
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const;
    // First direct child of that name, active or not.
    GameObject* findChild(const std::string& name) const;
    // "A/B/C" one segment at a time from this object; "" is this object.
    GameObject* find(const std::string& path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const GameObject* ancestor) const;
    // Moves this object under `parent` (nullptr: a root of its scene). With worldPositionStays
    // the world position, rotation and scale are kept; otherwise the local values are.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    // Takes ownership of a detached object as the last child.
    GameObject* addChild(std::unique_ptr<GameObject> child);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    // Transform. The world position, rotation and scale are worked out once and kept until this
    // object or one of its ancestors moves, turns, rescales or changes parent.
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        poseChanged();
    }
    Quaternion localRotation() const {
        if (lookPending_) settleLook();
        return localRotation_;
    }
    void setLocalRotation(Quaternion q) {
        lookPending_ = false;  // overwritten before anyone saw it
        localRotation_ = q;
        poseChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        poseChanged();
    }
    Vector3 localEulerAngles() const { return localRotation().eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::euler(e)); }
    Vector3 position() const { return placedPose().position; }
    void setPosition(Vector3 p);
    Quaternion rotation() const { return pose().rotation; }
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::euler(e)); }
    Vector3 lossyScale() const { return placedPose().scale; }
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    void translate(Vector3 delta) { setPosition(position() + delta); }
    // Turns +Z towards `target`. The turn is worked out when the rotation is first read (here,
    // through a child, or by the next set turn): shots face their aim every frame and are rarely
    // asked which way they face. What is read is what turning at once would have given.
    void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    // Components.
    template <class T, class... Args>
    T* addComponent(Args&&... args);
    Component* addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves on whenever a component is added or removed, or a behaviour asks for trigger events
    // again, so a list read from the components can be checked with one compare.
    uint64_t componentsVersion() const { return componentsVersion_; }
    // Moves on whenever the world position, rotation or scale may have changed since they were
    // last read (this object or an ancestor moved, turned, rescaled or changed parent), so what
    // is worked out from them can be kept until then.
    uint64_t poseVersion() const { return poseVersion_; }

    // Calls the named method on every behaviour of this object that has it; true if one did.
    bool sendMessage(const std::string& method);
    // Path from the scene root, for messages and the driver ("Canvas/Panel/Button").
    std::string path() const;

    // Creates an object that belongs to no scene yet (inactive in hierarchy until attached).
    static std::unique_ptr<GameObject> createDetached(World& world, std::string name);

private:
    friend class World;
    friend class Scene;
    friend class Behaviour;  // moves componentsVersion_ when it asks for trigger events again
    GameObject(World& world, std::string name);
    void propagateActive(bool parentActive);
    void setSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> detach();
    void attachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index = -1);
    void markDestroyedRecursive();
    bool attachedToScene() const;

    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const Pose& pose() const {
        if (poseStale_) updatePose();
        else if (lookPending_) settleLook();
        return pose_;
    }
    // Position and scale only: an object's own turn moves neither, so a pending look may wait.
    const Pose& placedPose() const {
        if (poseStale_) updatePose();
        return pose_;
    }
    // Works out a pending look first.
    void updatePose() const;
    // The turn lookAt asked for, against the parent's turn of then: a changed parent marks this
    // pose stale, and updatePose settles the look before it uses the local rotation.
    struct PendingLook {
        Vector3 direction;
        Vector3 up;
        Quaternion parentRotation;
        bool parented = false;
        bool identityParent = false;
    };
    void settleLook() const;
    // A stale pose means every descendant's is stale too, so marking stops at the first one that
    // already is.
    void poseChanged() {
        if (!poseStale_) markPoseStale();
    }
    void markPoseStale();

    World* world_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Vector3 localPosition_{};
    mutable Quaternion localRotation_{};  // mutable: a pending look settles on read
    Vector3 localScale_ = Vector3::one();
    mutable Pose pose_;
    mutable bool poseStale_ = true;
    mutable bool lookPending_ = false;
    bool moveWatched_ = false;
    uint64_t componentsVersion_ = 0;
    uint64_t poseVersion_ = 0;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    PendingLook look_;
};

// ---- templates --------------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    static_cast<Component*>(raw)->kind_ = &kComponentKind<T>;
    addComponent(std::unique_ptr<Component>(std::move(c)));
    return raw;
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (c->alive())
            if (T* t = c->template as<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->alive())
            if (T* t = c->template as<T>()) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& ch : children_)
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (auto& ch : children_)
        for (T* t : ch->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}

}  // namespace engine
