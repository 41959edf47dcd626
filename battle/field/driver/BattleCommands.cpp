#include "battle/field/driver/BattleCommands.h"

#include "core/Singleton.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/scene/World.h"

namespace {

void ClearStageFlags(Singleton& s) {
    s.BasicStageCheck = s.FightStageCheck = s.RankingStageCheck = false;
    s.WorldBossStageCheck = s.DamageCheckStageCheck = s.SpecialStageCheck = false;
}

}  // namespace

void AddBattleDriverCommands(engine::ScriptRunner& runner) {
    runner.addCommand("battle", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        const std::string usage = "usage: battle normal TITLE STAGE | ranking | competition | worldboss TYPE LEVEL"
                                  " | damagetest | tower FLOOR";
        if (a.empty()) return e = usage, false;
        // A run starts in the first scene, which makes the global manager.
        if (!Singleton::instance) {
            if (!r.world().hasScene("LoginScene")) return e = "there is no LoginScene to make the manager", false;
            r.world().loadScene("LoginScene");
            r.stepFrames(1);
        }
        if (!Singleton::instance) return e = "the global manager did not start", false;
        Singleton& s = *Singleton::instance;
        auto number = [&](size_t i, int fallback) { return i < a.size() ? std::stoi(a[i]) : fallback; };
        ClearStageFlags(s);
        const std::string& kind = a[0];
        if (kind == "normal") {
            s.BasicStageCheck = true;
            s.TitleStageSelect = number(1, 1);
            s.StageSelect = number(2, 1);
            if (s.TitleStageSelect < 1 || s.TitleStageSelect > 9 || s.StageSelect < 1 || s.StageSelect > 30)
                return e = "a normal stage is TITLE 1..9 and STAGE 1..30", false;
        } else if (kind == "ranking") {
            s.RankingStageCheck = true;
        } else if (kind == "competition") {
            s.FightStageCheck = true;
        } else if (kind == "worldboss") {
            s.WorldBossStageCheck = true;
            s.SelectWorldBoss_Type = number(1, 0);
            s.SelectWorldBoss_Lv = number(2, 1);
        } else if (kind == "damagetest") {
            s.DamageCheckStageCheck = true;
        } else if (kind == "tower") {
            s.SpecialStageCheck = true;
            s.M_TowerStageCount = number(1, 1);
        } else {
            return e = usage, false;
        }
        r.world().loadScene("GameScene");
        r.stepFrames(2);  // the load, then the battle's start
        return true;
    });
}
