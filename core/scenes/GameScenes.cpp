/*
 * Gathers the registration of shared templates and core scenes behind two calls;
 * RegisterCoreScenes runs RegisterCoreTemplates itself, so a world set up through it needs no
 * separate template call.
 */
#include "core/scenes/GameScenes.h"

#include "core/login/LoginScene.h"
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
    RegisterLoginScene(world);
    RegisterLoadingScene(world);
}
