#include "core/ui/UiTemplates.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ui {

std::unique_ptr<engine::GameObject> MakeCanvasObject(engine::World& world, const std::string& name, int sortingOrder) {
    auto o = engine::GameObject::createDetached(world, name);
    o->addComponent<engine::RectTransform>();
    auto* canvas = o->addComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = o->addComponent<engine::CanvasScaler>();
    scaler->referenceResolution = {720, 1280};
    scaler->setMatchWidthOrHeight(0);
    return o;
}

}  // namespace ui
