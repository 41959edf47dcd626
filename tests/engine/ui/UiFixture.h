#pragma once
// A 1080 x 1920 screen with one canvas scaled by 2 (reference 540 x 960), so canvas-local
// (0, 0) is the screen centre (540, 960) and a 100-unit widget covers 200 pixels.

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace ui_test {

struct UiFixture {
    testing_support::TestWorld w;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;

    UiFixture() {
        w->device().setScreenSize(1080, 1920);
        canvasObject = w->createObject("Canvas");
        canvas = makeCanvas(canvasObject);
    }

    static engine::Canvas* makeCanvas(engine::GameObject* o, int sortingOrder = 0) {
        auto* c = o->addComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        o->addComponent<engine::CanvasScaler>()->referenceResolution = {540, 960};
        return c;
    }

    // A centred widget at canvas-local `pos` (relative to the parent's pivot) of `size` units.
    engine::GameObject* box(const char* name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size) {
        engine::GameObject* o = w->createObject(name, parent ? parent : canvasObject);
        o->addComponent<engine::RectTransform>()->sizeDelta = size;
        o->setLocalPosition({pos.x, pos.y, 0});
        return o;
    }
    engine::GameObject* image(const char* name, engine::GameObject* parent, engine::Vector2 pos, engine::Vector2 size) {
        engine::GameObject* o = box(name, parent, pos, size);
        o->addComponent<engine::Image>();
        return o;
    }
    // Canvas-local point to screen pixels.
    static engine::Vector2 screen(engine::Vector2 local) { return {(local.x + 270) * 2, (local.y + 480) * 2}; }
};

}  // namespace ui_test
