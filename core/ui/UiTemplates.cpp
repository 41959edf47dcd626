/*
 * Builds a canvas object outside the scene and gives its ownership to the caller, with AddCanvas
 * doing the setup.
 */
#include "core/ui/UiTemplates.h"

#include "core/ui/UiBuild.h"
#include "engine/scene/GameObject.h"

namespace ui {

std::unique_ptr<engine::GameObject> MakeCanvasObject(engine::World& world, const std::string& name, int sortingOrder) {
    auto o = engine::GameObject::createDetached(world, name);
    AddCanvas(o.get(), sortingOrder);
    return o;
}

}  // namespace ui
