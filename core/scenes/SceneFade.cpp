// Scene changes: a fade to black, then the load, at once or through "LoadingScene".

#include <algorithm>

#include "core/Singleton.h"
#include "core/scenes/LoadingScene.h"
#include "core/scenes/SceneFadeTemplate.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"

void Singleton::SceneFadeInOutMake(int fadeOutCheck) {
    engine::World& w = world();
    engine::GameObject* canvas = engine::Resources::instantiate(w, kFadeBackImageCanvasPath);
    engine::GameObject* back = canvas && canvas->childCount() > 0 ? canvas->child(0) : nullptr;
    engine::Image* image = back ? back->getComponent<engine::Image>() : nullptr;
    if (!image) {
        engine::logError("Singleton", "페이드 캔버스 없음");
        return;
    }
    bool leaving = fadeOutCheck == 1;
    // Leaving, the black screen takes the touches meant for the scene going away; entering, the
    // clearing image must never stand between the player and the new scene.
    image->raycastTarget = leaving;
    image->setAlpha(leaving ? 0.f : 1.f);
    w.service<engine::TweenRunner>().tweenAlpha(
        image, [image] { return image->color(); }, [image](engine::Color c) { image->setColor(c); }, leaving ? 1.f : 0.f,
        0.3f);
}

void Singleton::SceneFadeMake(const std::string& str, bool loading) {
    engine::World& w = world();
    if (std::find(PendingSceneFades.begin(), PendingSceneFades.end(), str) != PendingSceneFades.end()) {
        engine::logInfo("Singleton", "이미 진행 중인 씬 전환 무시: ", str);
        return;
    }
    // A paused world would never finish the fade or the wait: the change runs at normal speed.
    // Any other speed is the caller's (the pause menu's retry keeps the battle speed).
    if (w.time().timeScale == 0) {
        w.time().timeScale = 1;
        w.time().fixedDeltaTime = 0.02f;
    }
    engine::logInfo("Singleton", "씬 전환: ", str, loading ? " (로딩)" : "");
    PendingSceneFades.push_back(str);
    SceneFadeInOutMake(1);
    startRoutine(LoadingFade(0.3f, str, loading));
}

engine::Routine Singleton::LoadingFade(float time, std::string str, bool loading) {
    co_await engine::wait::seconds(time);
    auto it = std::find(PendingSceneFades.begin(), PendingSceneFades.end(), str);
    if (it != PendingSceneFades.end()) PendingSceneFades.erase(it);
    if (loading) LoadingScene::LoadScene(world(), str);
    else world().loadScene(str);
}
