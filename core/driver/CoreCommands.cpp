#include "core/driver/CoreCommands.h"

#include <ostream>

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/scene/World.h"

bool EnsureGlobalManager(engine::ScriptRunner& r, std::string& e) {
    if (!Singleton::instance) {
        if (!r.world().hasScene("LoginScene")) return e = "there is no LoginScene to make the manager", false;
        r.world().loadScene("LoginScene");
        r.stepFrames(1);
    }
    if (!Singleton::instance || !r.world().startupFailure().empty()) return e = "the global manager did not start", false;
    return true;
}

void AddCoreDriverCommands(engine::ScriptRunner& runner) {
    runner.addCommand("set", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        if (a.size() < 2) return e = "usage: set KEY VALUE", false;
        if (!EnsureGlobalManager(r, e)) return false;
        std::string value;
        for (size_t i = 1; i < a.size(); ++i) value += (i > 1 ? " " : "") + a[i];
        if (!SavedFields::setFromText(a[0], value, e)) {
            if (e.empty()) e = "cannot set '" + a[0] + "'";
            return false;
        }
        return true;
    });
    runner.addCommand("get", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: get KEY", false;
        if (!EnsureGlobalManager(r, e)) return false;
        auto v = SavedFields::getAsText(a[0]);
        if (!v) return e = "there is no saved field '" + a[0] + "' (or no manager yet)", false;
        r.out() << *v << '\n';
        return true;
    });
    runner.addCommand("fade", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "0" && a[1] != "1"))
            return e = "usage: fade NAME [0|1]", false;
        if (!r.world().hasScene(a[0])) return e = "there is no scene named '" + a[0] + "'", false;
        if (!EnsureGlobalManager(r, e)) return false;
        Singleton::instance->SceneFadeMake(a[0], a.size() == 2 && a[1] == "1");
        return true;
    });
}
