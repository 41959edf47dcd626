#include "core/scenes/GameScenes.h"

#include "core/notices/NoticeTemplates.h"
#include "core/notices/ReviewRequestPopupScript.h"
#include "core/scenes/LoadingScene.h"
#include "core/scenes/SceneFadeTemplate.h"
#include "core/Singleton.h"
#include "core/ui/ScreenBehaviours.h"
#include "engine/scene/World.h"

void RegisterCoreTemplates() {
    RegisterNoticeTemplates();
    RegisterSceneFadeTemplate();
    RegisterReviewRequestPopup();
    RegisterScreenBehaviours();
}

void RegisterCoreScenes(engine::World& world) {
    RegisterCoreTemplates();
    world.registerScene("LoginScene", [](engine::World& w, engine::Scene&) {
        // The manager keeps itself across scene loads; a copy made by a later load of this scene
        // removes itself and leaves the first one untouched.
        w.createObject("Singleton")->addComponent<Singleton>();
        NoticeRootMake(w);
        CanvasLoadingMake(w);
    });
    RegisterLoadingScene(world);
}
