#pragma once
// The first scene of a run in a test world: the global manager, the notices and the loading
// overlay of "LoginScene", with the core scenes and templates registered.

#include <string>

#include "core/Singleton.h"
#include "core/scenes/GameScenes.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTemplates.h"
#include "support/TestWorld.h"

struct CoreSceneFixture {
    testing_support::TestWorld w;

    CoreSceneFixture() {
        engine::registerWidgetComponents();
        engine::registerLocalizationComponents();
        RegisterCoreScenes(*w);
        w->loadScene("LoginScene");
        w.frames(1);
    }

    Singleton& S() { return *Singleton::instance; }
    engine::GameObject* find(const std::string& path) { return w->findPath(path); }
    std::string term(const std::string& path) {
        engine::GameObject* o = find(path);
        auto* t = o ? o->getComponent<engine::LocalizedText>() : nullptr;
        return t ? t->term() : "";
    }
    void seconds(double s) { w.frames(int(s * 60 + 0.5)); }
};
