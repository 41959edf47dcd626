/*
 * Changes scenes in two steps: LoadScene keeps the target's name in a static and loads the
 * intermediate scene, whose start looks up the bar and starts a coroutine that loads the target.
 * Each frame the coroutine moves the slider, and the slider's change callback moves the fill
 * image. The object names given in RegisterLoadingScene must match the lookups in start.
 */
#include "core/scenes/LoadingScene.h"

#include "core/notices/Canvas_Loading_Script.h"
#include "core/notices/NoticeTemplates.h"
#include "core/ui/UiBuild.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

std::string LoadingScene::nextScene;
LoadingScene::Loader LoadingScene::StartLoad;

void LoadingScene::LoadScene(engine::World& world, const std::string& sceneName) {
    nextScene = sceneName;
    world.loadScene("LoadingScene");
}

std::string LoadingScene::ProgressText(float bar) {
    // A bar of 0.125 gives 12.5 and shows 12%, while 0.375 gives 37.5 and shows 38%.
    return "Loading..." + engine::text::formatInt(engine::text::roundHalfEven(double(bar) * 100.0)) + "%";
}

void LoadingScene::start() {
    engine::GameObject* bar = world().find("Slider_LoadingBar");
    ProgressBar = bar ? bar->getComponent<engine::Slider>() : nullptr;
    engine::GameObject* text = bar ? bar->findChild("Text") : nullptr;
    ProgressNumber = text ? text->getComponent<engine::Text>() : nullptr;
    startRoutine(LoadSceneProcess());
}

void LoadingScene::ShowBar(float value) {
    if (engine::Slider* bar = ProgressBar.get()) {
        bar->setValue(value);
        // Read back so that the text shows the value the slider actually holds.
        value = bar->value();
    }
    if (engine::Text* text = ProgressNumber.get()) text->setText(ProgressText(value));
}

engine::Routine LoadingScene::LoadSceneProcess() {
    co_await engine::wait::nextFrame();
    std::shared_ptr<engine::AsyncLoad> op =
        StartLoad ? StartLoad(world(), nextScene) : world().loadSceneAsync(nextScene);
    // Holds the target back until the bar is full; otherwise it could replace this scene midway.
    op->allowSceneActivation = false;
    engine::logInfo("loading", "로딩 시작: ", nextScene);
    LoadTimer = 0;
    // Carries the progress when there is no slider, so the loop can still reach 1 and finish.
    float shown = ProgressBar ? ProgressBar->value() : 0.f;
    while (!op->isDone) {
        co_await engine::wait::nextFrame();
        LoadTimer += world().time().deltaTime;
        float p = op->progress;
        float v = ProgressBar ? ProgressBar->value() : shown;
        bool ready = p >= 0.9f;
        // From 0.9 on the load counts as ready and the bar heads for 1, without waiting for
        // progress to rise further.
        float goal = ready ? 1.f : p;
        float k = engine::math::clamp01(LoadTimer);
        // At k = 1 the bar is at its goal exactly; v + (goal - v) need not round to it.
        shown = engine::math::clamp01(k >= 1 ? goal : v + (goal - v) * k);
        ShowBar(shown);
        if (!ready) {
            if (shown >= p) LoadTimer = 0;  // caught up: the next rise eases in from rest
        } else if (shown >= 1) {
            op->allowSceneActivation = true;
            co_return;
        }
    }
}

void RegisterLoadingScene(engine::World& world) {
    world.registerScene("LoadingScene", [](engine::World& w, engine::Scene&) {
        engine::GameObject* canvas = ui::MakeCanvas(w, "Canvas", 0);
        engine::GameObject* back = ui::MakeFullRect(canvas, "LoadingBack");
        back->addComponent<engine::Image>()->setColor(engine::Color::bytes(16, 18, 28));

        engine::Image* spinner =
            ui::MakeImage(canvas, "LoadingSpinner", {0, 80}, {120, 120}, engine::Color::white(), "5UI/Icon/Loading");
        spinner->raycastTarget = false;
        spinner->gameObject()->addComponent<Canvas_Loading_Script>();

        engine::Image* barBack =
            ui::MakeImage(canvas, "Slider_LoadingBar", {0, -420}, {600, 36}, engine::Color::bytes(50, 56, 76));
        auto* slider = barBack->gameObject()->addComponent<engine::Slider>();
        // The coroutine reads the slider's value back each frame, so a player's drag would alter
        // the progress.
        slider->setInteractable(false);
        engine::Image* fill = ui::MakeImage(barBack->gameObject(), "Fill", {0, 0}, {600, 36},
                                            engine::Color::bytes(220, 170, 60));
        fill->setFillAmount(0);
        engine::Weak<engine::Image> fillRef = fill;
        slider->onValueChanged.add([fillRef](float v) {
            if (engine::Image* f = fillRef.get()) f->setFillAmount(v);
        });
        ui::MakeText(barBack->gameObject(), "Text", {0, -50}, {600, 50}, LoadingScene::ProgressText(0), 28);

        NoticeRootMake(w);
        w.createObject("Script")->addComponent<LoadingScene>();
    });
}
