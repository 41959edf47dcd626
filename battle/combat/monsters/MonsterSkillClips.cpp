/*
 * Turns a JSON text into per-type lists of skill clips and serves lookups by monster type. A
 * lookup goes through the table accessor, whose first call loads and parses the file; later calls
 * reuse that result. Load and parse failures are logged there, and callers then get an empty
 * table, so lookups return null.
 */
#include "battle/combat/monsters/MonsterSkillClips.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

std::vector<MonsterSkillClipSet> ParseMonsterSkillClips(const std::string& text, std::string& error) {
    std::vector<MonsterSkillClipSet> out;
    error.clear();
    // The at() and get() calls throw on a missing key or a wrong value type, so one bad entry
    // anywhere discards the whole list, including sets already parsed.
    try {
        const nlohmann::json data = nlohmann::json::parse(text);
        for (const auto& m : data.at("monsters")) {
            MonsterSkillClipSet set;
            set.type = m.at("type").get<int>();
            for (const auto& c : m.at("clips")) {
                MonsterSkillClip clip;
                clip.state = c.at("state").get<int>();
                clip.uses = c.at("for").get<std::vector<std::string>>();
                clip.length = c.at("length").get<float>();
                for (const auto& e : c.at("events"))
                    clip.events.push_back({e.at("time").get<float>(), e.at("method").get<std::string>()});
                set.clips.push_back(std::move(clip));
            }
            out.push_back(std::move(set));
        }
    } catch (const std::exception& e) {
        error = e.what();
        out.clear();
    }
    return out;
}

const std::vector<MonsterSkillClipSet>& MonsterSkillClips() {
    // A failed load is kept too: the file is not tried again while the program runs.
    static const std::vector<MonsterSkillClipSet> table = [] {
        const char* path = "2Monster/MonsterSkillClips.json";
        auto text = engine::Resources::loadText(path);
        if (!text) {
            engine::logError("monster", "missing ", path);
            return std::vector<MonsterSkillClipSet>{};
        }
        std::string error;
        auto parsed = ParseMonsterSkillClips(*text, error);
        if (!error.empty()) engine::logError("monster", path, ": ", error);
        return parsed;
    }();
    return table;
}

const MonsterSkillClipSet* FindMonsterSkillClips(int type) {
    // The first set with the type wins, and the pointer stays valid because the static table is
    // const.
    for (const auto& set : MonsterSkillClips())
        if (set.type == type) return &set;
    return nullptr;
}
