// The driver's `artifacts preset ID ID ID ID [LEVEL]` and `artifacts tower ID x 16 [LEVEL]`: what
// the lobby's artifact page and tower page leave behind. The preset or tower set in use holds the
// ids in slot order (0 an empty slot), every id named is owned, and at LEVEL when it is given
// (else an artifact not owned yet starts at level 1 and an owned one keeps its level).

#include <algorithm>
#include <string>
#include <vector>

#include "battle/field/driver/BattleCommands.h"
#include "core/Singleton.h"
#include "core/driver/CoreCommands.h"
#include "engine/driver/ScriptRunner.h"

namespace {

constexpr int kPresetSlots = 4;
constexpr int kMaxLevel = 10;

}  // namespace

bool SetArtifactSet(Singleton& s, const std::vector<std::string>& a, std::vector<std::string>& saveKeys,
                    std::string& e) {
    const std::string usage =
        "usage: artifacts preset ID ID ID ID [LEVEL] | artifacts tower ID x " + std::to_string(s.TowerArtifactAllCount) +
        " [LEVEL] (ids 0.." + std::to_string(s.AllArtifactNumber) + ", 0 an empty slot; LEVEL 1.." +
        std::to_string(kMaxLevel) + ")";
    if (a.empty() || (a[0] != "preset" && a[0] != "tower")) return e = usage, false;
    const bool tower = a[0] == "tower";
    const size_t slots = static_cast<size_t>(tower ? s.TowerArtifactAllCount : kPresetSlots);
    if (a.size() != slots + 1 && a.size() != slots + 2) return e = usage, false;
    std::vector<int> ids;
    for (size_t i = 1; i <= slots; ++i) {
        auto n = engine::parseWholeNumber(a[i]);
        if (!n || *n < 0 || *n > s.AllArtifactNumber) return e = "'" + a[i] + "' is not an artifact id; " + usage, false;
        const int id = static_cast<int>(*n);
        if (id != 0 && std::find(ids.begin(), ids.end(), id) != ids.end())
            return e = "artifact " + a[i] + " is named twice; " + usage, false;
        ids.push_back(id);
    }
    int level = 0;
    if (a.size() == slots + 2) {
        auto n = engine::parseWholeNumber(a.back());
        if (!n || *n < 1 || *n > kMaxLevel) return e = "'" + a.back() + "' is not a level; " + usage, false;
        level = static_cast<int>(*n);
    }
    auto& sets = tower ? s.M_ArtifactSelectNumber : s.ArtifactSelectNumber;
    const int row = tower ? s.M_ArtifactEquipNum : s.ArtifactEquipNum;
    if (row < 0 || static_cast<size_t>(row) >= sets.size() || sets[static_cast<size_t>(row)].size() <= slots)
        return e = std::string("the ") + (tower ? "tower set" : "preset") + " in use (" + std::to_string(row) +
                   ") is not a set",
               false;
    for (int id : ids)
        if (id != 0 && (static_cast<size_t>(id) >= s.ArtifactHaveCheck.size() ||
                        static_cast<size_t>(id) >= s.ArtifactData_Save_Level.size()))
            return e = "artifact " + std::to_string(id) + " has no saved state", false;

    auto& set = sets[static_cast<size_t>(row)];
    for (size_t i = 0; i < slots; ++i) set[i + 1] = ids[i];
    for (int id : ids) {
        if (id == 0) continue;
        int& saved = s.ArtifactData_Save_Level[static_cast<size_t>(id)];
        if (level > 0)
            saved = level;
        else if (!s.ArtifactHaveCheck[static_cast<size_t>(id)] || saved < 1)
            saved = 1;
        s.ArtifactHaveCheck[static_cast<size_t>(id)] = true;
    }
    s.RecountOwned();
    saveKeys = {tower ? s.M_ArtifactSelectNumber_Key : s.ArtifactSelectNumber_Key, s.ArtifactHaveCheck_Key,
                s.ArtifactData_Save_Level_Key};
    return true;
}

void AddArtifactDriverCommands(engine::ScriptRunner& runner) {
    runner.addCommand("artifacts", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        if (!EnsureGlobalManager(r, e)) return false;
        std::vector<std::string> keys;
        if (!SetArtifactSet(*Singleton::instance, a, keys, e)) return false;
        // As the lobby pages do: the change goes to the save file at once.
        if (!SaveKeysForScript(keys)) return e = "the artifacts were set but the save file was not written", false;
        return true;
    });
}
