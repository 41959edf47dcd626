#pragma once
// A loaded scene: its name and the root objects it owns, in order.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return world_; }
    size_t rootCount() const { return roots_.size(); }
    GameObject* root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // First root of that name, active or not.
    GameObject* findRoot(const std::string& name) const;

private:
    friend class GameObject;
    friend class World;
    World& world_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
