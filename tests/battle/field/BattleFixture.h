#pragma once
// A battle in a test world: the first scene makes the global manager, `enter` hands one stage
// kind over the way the lobby does and loads the battle.

#include <functional>

#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/singleton/StageKind.h"
#include "core/scenes/GameScenes.h"
#include "engine/ui/Graphic.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/WidgetTemplates.h"
#include "support/TestWorld.h"

struct BattleFixture {
    testing_support::TestWorld w;

    BattleFixture() {
        engine::registerWidgetComponents();
        engine::registerLocalizationComponents();
        RegisterCoreScenes(*w);
        RegisterGameScene(*w);
        w->loadScene("LoginScene");
        w.frames(1);
    }

    Singleton& S() { return *Singleton::instance; }

    // `setKind` sets the kind's flag and its details on a manager whose kinds are all cleared.
    GameScene* enter(const std::function<void(Singleton&)>& setKind) {
        ClearStageKind(S());
        setKind(S());
        return load();
    }
    GameScene* enter(StageKind kind, const std::function<void(Singleton&)>& details = {}) {
        SelectStageKind(S(), kind);
        if (details) details(S());
        return load();
    }
    GameScene* enterNormal(int title = 1, int stage = 1) {
        return enter(StageKind::Basic, [&](Singleton& s) {
            s.TitleStageSelect = title;
            s.StageSelect = stage;
        });
    }
    GameScene* scene() { return GameScene::Of(*w); }
    GameScene* load() {
        w->loadScene("GameScene");
        w.frames(2);
        return scene();
    }
    engine::GameObject* find(const std::string& path) { return w->findPath(path); }
    // The text of a label, or a marker naming the path when there is none.
    std::string text(const std::string& path) {
        engine::GameObject* o = find(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing " + path + ">";
    }
};
