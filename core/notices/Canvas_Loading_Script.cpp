/*
 * Keeps the loading indicator turning with an endless tween and finds the overlay by name.
 */
#include "core/notices/Canvas_Loading_Script.h"

#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"

// Incremental loops continue from the last end angle (-180, then -360), so with linear easing the
// turn neither jumps back nor slows.
void Canvas_Loading_Script::start() {
    auto& tweens = world().service<engine::TweenRunner>();
    tweens.localRotate(gameObject(), {0, 0, -180}, 0.5f, engine::RotateMode::FastBeyond360)
        ->setEase(engine::Ease::Linear)
        .setLoops(-1, engine::LoopType::Incremental);
}

engine::GameObject* Canvas_Loading_Script::Overlay(engine::World& world) {
    engine::GameObject* canvas = world.find("Canvas_Loading");
    return canvas && canvas->childCount() > 0 ? canvas->child(0) : nullptr;
}
