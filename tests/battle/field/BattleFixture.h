#pragma once
// A battle in a test world: the first scene makes the global manager, `enter` sets one stage
// kind the way the lobby does and loads the battle.

#include <functional>

#include "battle/field/GameScene.h"
#include "core/Singleton.h"
#include "core/scenes/GameScenes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTemplates.h"
#include "support/TestWorld.h"

struct BattleFixture {
    testing_support::TestWorld w;

    BattleFixture() {
        engine::registerWidgetComponents();
        RegisterCoreScenes(*w);
        RegisterGameScene(*w);
        w->loadScene("LoginScene");
        w.frames(1);
    }

    Singleton& S() { return *Singleton::instance; }

    GameScene* enter(const std::function<void(Singleton&)>& setKind) {
        Singleton& s = S();
        s.BasicStageCheck = s.FightStageCheck = s.RankingStageCheck = false;
        s.WorldBossStageCheck = s.DamageCheckStageCheck = s.SpecialStageCheck = false;
        setKind(s);
        w->loadScene("GameScene");
        w.frames(2);
        return scene();
    }
    GameScene* enterNormal(int title = 1, int stage = 1) {
        return enter([&](Singleton& s) {
            s.BasicStageCheck = true;
            s.TitleStageSelect = title;
            s.StageSelect = stage;
        });
    }
    GameScene* scene() { return w->findObjectOfType<GameScene>(); }
    engine::GameObject* find(const std::string& path) { return w->findPath(path); }
    // The text of a label, or a marker naming the path when there is none.
    std::string text(const std::string& path) {
        engine::GameObject* o = find(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<missing " + path + ">";
    }
};
