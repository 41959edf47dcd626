#include "battle/field/driver/BattleCommands.h"

#include "core/Singleton.h"
#include "core/singleton/StageKind.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/scene/World.h"

namespace {

const char* kUsage = "usage: battle normal TITLE STAGE | ranking | competition CHAPTER STAGE | worldboss TYPE LEVEL"
                     " | damagetest | tower FLOOR";

class QuickBattle : public engine::Behaviour {
public:
    void start() override {
        std::string error;
        if (Singleton::instance && PrepareBattle(*Singleton::instance, {"normal", "1", "1"}, error))
            world().loadScene("GameScene");
    }
};

}  // namespace

bool PrepareBattle(Singleton& s, const std::vector<std::string>& a, std::string& e) {
    if (a.empty()) return e = kUsage, false;
    auto number = [&](size_t i, int fallback) { return i < a.size() ? std::stoi(a[i]) : fallback; };
    ClearStageKind(s);  // a refused command leaves no kind behind
    const std::string& kind = a[0];
    if (kind == "normal") {
        int title = number(1, 1), stage = number(2, 1);
        if (title < 1 || title > 9 || stage < 1 || stage > 30) return e = "a normal stage is TITLE 1..9 and STAGE 1..30", false;
        SelectStageKind(s, StageKind::Basic);
        s.TitleStageSelect = title;
        s.StageSelect = stage;
    } else if (kind == "ranking") {
        SelectStageKind(s, StageKind::Ranking);
    } else if (kind == "competition") {
        // Competition stage k of a chapter is held as StageSelect = -k.
        int chapter = number(1, 1), stage = number(2, 1);
        if (chapter < 1 || chapter > 5 || stage < 1 || stage > 3) return e = "a competition stage is CHAPTER 1..5 and STAGE 1..3", false;
        SelectStageKind(s, StageKind::Fight);
        s.TitleStageSelect = chapter;
        s.StageSelect = -stage;
    } else if (kind == "worldboss") {
        SelectStageKind(s, StageKind::WorldBoss);
        s.SelectWorldBoss_Type = number(1, 0);
        s.SelectWorldBoss_Lv = number(2, 1);
    } else if (kind == "damagetest") {
        SelectStageKind(s, StageKind::DamageCheck);
    } else if (kind == "tower") {
        SelectStageKind(s, StageKind::Special);
        s.M_TowerStageCount = number(1, 1);
    } else {
        return e = kUsage, false;
    }
    return true;
}

void AddBattleDriverCommands(engine::ScriptRunner& runner) {
    runner.addCommand("battle", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        if (a.empty()) return e = kUsage, false;
        // A run starts in the first scene, which makes the global manager.
        if (!Singleton::instance) {
            if (!r.world().hasScene("LoginScene")) return e = "there is no LoginScene to make the manager", false;
            r.world().loadScene("LoginScene");
            r.stepFrames(1);
        }
        if (!Singleton::instance) return e = "the global manager did not start", false;
        if (!PrepareBattle(*Singleton::instance, a, e)) return false;
        r.world().loadScene("GameScene");
        r.stepFrames(2);  // the load, then the battle's start
        return true;
    });
}

void RegisterQuickBattleScene(engine::World& world) {
    world.registerScene("QuickBattle", [](engine::World& w, engine::Scene&) {
        w.createObject("Singleton")->addComponent<Singleton>();
        w.createObject("QuickBattle")->addComponent<QuickBattle>();
    });
}
