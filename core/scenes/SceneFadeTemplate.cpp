/*
 * Registers the builder of the fade canvas. The image has to stay the canvas's first child,
 * because Singleton::SceneFadeInOutMake takes child 0 and gives up when it finds no image there.
 */
#include "core/scenes/SceneFadeTemplate.h"

#include "core/ui/UiBuild.h"
#include "core/ui/UiTemplates.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void RegisterSceneFadeTemplate() {
    engine::Resources::registerTemplate(kFadeBackImageCanvasPath, [](engine::World& world) {
        auto canvas = ui::MakeCanvasObject(world, "FadeBackImageCanvas", 30000);
        engine::GameObject* back = ui::MakeFullRect(canvas.get(), "FadeBackImage");
        back->addComponent<engine::Image>()->setColor(engine::Color::black());
        return canvas;
    });
}
