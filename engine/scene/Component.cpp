/*
 * Reads a component's name from its owning object, or gives an empty string without one.
 */
#include "engine/scene/Component.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

const std::string& Component::name() const {
    static const std::string none;
    return owner_ ? owner_->name() : none;
}

void Component::describe(nlohmann::json&) const {}

}  // namespace engine
