/*
 * Destroys a scene's remaining roots and finds one by exact name.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

// Popping ends the last root first; the vector's own destructor promises no order.
Scene::~Scene() {
    while (!roots_.empty()) roots_.pop_back();
}

GameObject* Scene::findRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->name() == name) return r.get();
    return nullptr;
}

}  // namespace engine
