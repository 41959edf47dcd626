#include "engine/scene/GameObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/SameBits.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components first, newest first, then children: a component may still look at its object.
    while (!components_.empty()) components_.pop_back();
    children_.clear();
}

std::unique_ptr<GameObject> GameObject::createDetached(World& world, std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(world, std::move(name)));
}

bool GameObject::attachedToScene() const { return scene_ != nullptr; }

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

namespace {

// The components or children of an object as they are when a switch on or off starts, so the
// callbacks may add or remove some. Pooled effects and numbers are switched several times per
// hit and have only a few of each, so a short list stays on the stack.
template <class T>
class Snapshot {
public:
    template <class Owned>
    explicit Snapshot(const std::vector<Owned>& from) : size_(from.size()) {
        if (size_ > kNear) far_.reserve(size_);
        for (size_t i = 0; i < size_; ++i) {
            if (i < kNear) near_[i] = from[i].get();
            else far_.push_back(from[i].get());
        }
    }
    size_t size() const { return size_; }
    T* operator[](size_t i) const { return i < kNear ? near_[i] : far_[i - kNear]; }

private:
    static constexpr size_t kNear = 8;
    T* near_[kNear];  // only the first size_ are set or read
    size_t size_;
    std::vector<T*> far_;
};

}  // namespace

void GameObject::propagateActive(bool parentActive) {
    bool should = activeSelf_ && parentActive && attachedToScene() && alive();
    if (should == activeInHierarchy_) return;
    if (should) {
        // Parent first: a child's awake may look up its parent's components.
        activeInHierarchy_ = true;
        const Snapshot<Component> comps(components_);
        for (size_t i = 0; i < comps.size(); ++i) {
            if (!activeInHierarchy_) return;  // a callback switched the object off again
            if (comps[i]->alive()) comps[i]->onObjectActivated();
        }
        // Most switched objects are leaves (numbers, shots): no list to take then.
        if (children_.empty()) return;
        const Snapshot<GameObject> kids(children_);
        for (size_t i = 0; i < kids.size(); ++i) {
            if (!activeInHierarchy_) return;
            if (kids[i]->parent_ == this) kids[i]->propagateActive(true);
        }
    } else {
        // Children first, then this object's components.
        if (!children_.empty()) {
            const Snapshot<GameObject> kids(children_);
            for (size_t i = 0; i < kids.size(); ++i)
                if (kids[i]->parent_ == this) kids[i]->propagateActive(false);
        }
        activeInHierarchy_ = false;
        const Snapshot<Component> comps(components_);
        for (size_t i = 0; i < comps.size(); ++i) comps[i]->onObjectDeactivated();
    }
}

GameObject* GameObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::findChild(const std::string& name) const {
    for (auto& ch : children_)
        if (ch->name_ == name) return ch.get();
    return nullptr;
}

GameObject* GameObject::find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string seg = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!seg.empty()) cur = cur->findChild(seg);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    if (!parent_ && !scene_) return 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (cur == index) return;
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

void GameObject::setAsLastSibling() {
    if (!parent_ && !scene_) return;
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    setSiblingIndex(static_cast<int>(list.size()) - 1);
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_) ch->setSceneRecursive(scene);
}

std::unique_ptr<GameObject> GameObject::detach() {
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == this) {
                self = std::move(*it);
                list.erase(it);
                return;
            }
        }
    };
    if (parent_) take(parent_->children_);
    else if (scene_) take(scene_->roots_);
    parent_ = nullptr;
    poseChanged();
    return self;
}

void GameObject::attachTo(GameObject* parent, Scene* scene, std::unique_ptr<GameObject> self, int index) {
    parent_ = parent;
    poseChanged();
    setSceneRecursive(scene);
    auto& list = parent ? parent->children_ : scene->roots_;
    if (index < 0 || index > static_cast<int>(list.size())) list.push_back(std::move(self));
    else list.insert(list.begin() + index, std::move(self));
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_ && (newParent || scene_)) return;
    if (newParent && newParent->isChildOf(this)) {
        logError("engine", "cannot move '", name_, "' under its own child '", newParent->name_, "'");
        return;
    }
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    std::unique_ptr<GameObject> self = detach();
    if (!self) {
        logError("engine", "'", name_, "' has no owner and cannot be moved; attach it with World::adopt");
        return;
    }
    Scene* scene = newParent ? newParent->scene_ : (scene_ ? scene_ : world_->activeScene());
    attachTo(newParent, scene, std::move(self));
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return std::fabs(b) < kEpsilon ? a : a / b; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        poseChanged();
    }
    propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::addChild(std::unique_ptr<GameObject> child) {
    if (!child) return nullptr;
    GameObject* raw = child.get();
    raw->attachTo(this, scene_, std::move(child));
    raw->propagateActive(activeInHierarchy_);
    return raw;
}

void GameObject::updatePose() const {
    if (lookPending_) settleLook();
    if (parent_) {
        const Pose& p = parent_->pose();
        pose_.position = p.position + p.rotation * Vector3::scale(p.scale, localPosition_);
        pose_.rotation = p.rotation * localRotation_;
        pose_.scale = Vector3::scale(p.scale, localScale_);
    } else {
        pose_ = {localPosition_, localRotation_, localScale_};
    }
    poseStale_ = false;
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (moveWatched_) world_->objectMoved(*this, true);
}

void GameObject::markPoseStale() {
    poseStale_ = true;
    ++poseVersion_;
    if (moveWatched_) world_->objectMoved(*this, false);
    for (auto& ch : children_)
        if (!ch->poseStale_) ch->markPoseStale();
}

namespace {

uint32_t bitsOf(float v) { return std::bit_cast<uint32_t>(v); }

// Finite and not a zero of either sign: the magnitude's bits lie between those of a zero and of
// infinity, so one unsigned compare tells.
bool plain(float v) { return (bitsOf(v) & 0x7fffffffu) - 1u < 0x7f7fffffu; }
bool plain(Vector3 v) { return plain(v.x) & plain(v.y) & plain(v.z); }
bool plain(Quaternion q) { return plain(q.x) & plain(q.y) & plain(q.z) & plain(q.w); }

// Pools and containers sit at the origin, unturned and unscaled, and most moving objects hang
// under one. Through such a parent every product and sum of the transform maths only adds zeros
// to a plain value (x + 0 * y, 1 * x, x / 1), so the value comes through with the same bits;
// a zero or a non-finite value is left to the full maths, where the signs of zeros matter.
bool isIdentity(Vector3 position, Quaternion rotation, Vector3 scale) {
    constexpr uint32_t kOne = 0x3f800000u;  // 1.0f
    const uint32_t zeros = bitsOf(position.x) | bitsOf(position.y) | bitsOf(position.z) | bitsOf(rotation.x) |
                           bitsOf(rotation.y) | bitsOf(rotation.z);
    const uint32_t ones = (bitsOf(rotation.w) ^ kOne) | (bitsOf(scale.x) ^ kOne) | (bitsOf(scale.y) ^ kOne) |
                          (bitsOf(scale.z) ^ kOne);
    return ((zeros & 0x7fffffffu) | ones) == 0;
}

}  // namespace

void GameObject::setRotation(Quaternion q) {
    if (lookPending_) settleLook();  // the skip below compares with it
    const Pose* pp = parent_ ? &parent_->pose() : nullptr;
    const bool identityParent = pp && isIdentity(pp->position, pp->rotation, pp->scale);
    Quaternion local = q;
    if (identityParent && plain(q)) local = q.normalized();  // the inverse of no turn times q is q
    else if (pp) local = (pp->rotation.inverse() * q).normalized();
    // Shots and walking monsters turn every frame, often to the facing they already have.
    if (sameBits(local, localRotation_)) return;
    localRotation_ = local;
    if (poseStale_) return;
    // An object's own rotation moves neither its position nor its scale, so a kept pose stays
    // good once its rotation is worked out again (the formula of updatePose); only what hangs
    // below it goes stale. A fresh object's ancestors are fresh, so the parent's pose is at hand.
    pose_.rotation = !pp || (identityParent && plain(local)) ? local : pp->rotation * local;
    ++poseVersion_;
    if (moveWatched_) world_->objectMoved(*this, false);
    for (auto& ch : children_)
        if (!ch->poseStale_) ch->markPoseStale();
}

Vector3 GameObject::transformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::scale(lossyScale(), local);
}

Vector3 GameObject::inverseTransformPoint(Vector3 world) const {
    Vector3 d = rotation().inverse() * (world - position());
    Vector3 s = lossyScale();
    auto div = [](float a, float b) { return std::fabs(b) < kEpsilon ? a : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void GameObject::setPosition(Vector3 p) {
    const Pose* pp = parent_ ? &parent_->pose() : nullptr;
    const bool direct = !pp || (plain(p) && isIdentity(pp->position, pp->rotation, pp->scale));
    const Vector3 local = direct ? p : parent_->inverseTransformPoint(p);
    if (sameBits(local, localPosition_)) return;
    localPosition_ = local;
    if (poseStale_) return;
    // As for a turn: the rotation and scale are untouched, the position is that of updatePose.
    pose_.position = direct ? local : pp->position + pp->rotation * Vector3::scale(pp->scale, local);
    ++poseVersion_;
    if (moveWatched_) world_->objectMoved(*this, false);
    for (auto& ch : children_)
        if (!ch->poseStale_) ch->markPoseStale();
}

void GameObject::lookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() < kEpsilon * kEpsilon) return;
    // The physics hears of a turn only when it happened; it reads the shape soon anyway.
    if (moveWatched_) {
        setRotation(Quaternion::lookRotation(d, worldUp));
        return;
    }
    const Pose* pp = parent_ ? &parent_->pose() : nullptr;
    look_.direction = d;
    look_.up = worldUp;
    look_.parented = pp != nullptr;
    look_.identityParent = pp && isIdentity(pp->position, pp->rotation, pp->scale);
    if (pp) look_.parentRotation = pp->rotation;
    lookPending_ = true;
    // Reading the position left the pose fresh. Whether the turn changes anything is not known
    // yet, so the pose counts as changed: caches keyed on the version work it out again.
    ++poseVersion_;
    for (auto& ch : children_)
        if (!ch->poseStale_) ch->markPoseStale();
}

void GameObject::settleLook() const {
    lookPending_ = false;
    // What setRotation would have made of the turn, against the parent's turn of then.
    const Quaternion q = Quaternion::lookRotation(look_.direction, look_.up);
    Quaternion local = q;
    if (look_.identityParent && plain(q)) local = q.normalized();
    else if (look_.parented) local = (look_.parentRotation.inverse() * q).normalized();
    if (sameBits(local, localRotation_)) return;
    localRotation_ = local;
    if (poseStale_) return;
    // Still fresh, so the parent has not moved since the look.
    pose_.rotation = !look_.parented || (look_.identityParent && plain(local)) ? local : look_.parentRotation * local;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->world_ = world_;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    if (auto* b = asBehaviour(raw)) world_->registerBehaviour(b);
    if (activeInHierarchy_) raw->onObjectActivated();
    return raw;
}

bool GameObject::sendMessage(const std::string& method) {
    std::vector<Weak<Behaviour>> targets;
    for (auto& c : components_)
        if (auto* b = asBehaviour(c.get()); b && b->alive() && b->hasMethod(method)) targets.push_back(b);
    bool any = false;
    for (auto& w : targets)
        if (Behaviour* b = w.get()) any = b->callMethod(method) || any;
    return any;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

void GameObject::markDestroyedRecursive() {
    markDestroyRequested();
    for (auto& c : components_) c->markDestroyRequested();
    for (auto& ch : children_) ch->markDestroyedRecursive();
}

}  // namespace engine
