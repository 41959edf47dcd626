/*
 * Turns the words of a script command into the selections a battle reads from the Singleton, then
 * loads the battle scene or saves the team. PrepareBattle and SetActiveTeam check all their words
 * before they write, and report a refusal by returning false with the reason in the error string.
 * The commands first make sure the global manager exists, because both functions work on its
 * instance. The QuickBattle scene takes the same path through PrepareBattle with fixed words, so
 * it needs no script.
 */
#include "battle/field/driver/BattleCommands.h"

#include <algorithm>
#include <limits>
#include <map>

#include "core/Singleton.h"
#include "core/singleton/StageKind.h"
#include "core/driver/CoreCommands.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/scene/World.h"

namespace {

const char* kUsage = "usage: battle normal TITLE STAGE | ranking | competition CHAPTER STAGE | worldboss TYPE LEVEL"
                     " | damagetest | tower FLOOR";

// Starts normal stage 1 of title 1 as soon as its scene runs. With no Singleton, or if the stage
// is refused, it stays in its own scene and the error text is dropped.
class QuickBattle : public engine::Behaviour {
public:
    void start() override {
        std::string error;
        if (!Singleton::instance) return;
        if (PrepareBattle(*Singleton::instance, {"normal", "1", "1"}, error)) world().loadScene("GameScene");
    }
};

}  // namespace

bool PrepareBattle(Singleton& s, const std::vector<std::string>& a, std::string& e) {
    // The comma form used for refusals here assigns the message first and then returns false.
    if (a.empty()) return e = kUsage, false;
    // How many numbers each kind takes after its name.
    static const std::map<std::string, size_t> kArgCount = {{"normal", 2},     {"ranking", 0},    {"competition", 2},
                                                            {"worldboss", 2}, {"damagetest", 0}, {"tower", 1}};
    auto kindIt = kArgCount.find(a[0]);
    if (kindIt == kArgCount.end()) return e = "unknown battle kind '" + a[0] + "'; " + kUsage, false;
    // The kind's own name is the extra one: "normal 1 2" is three words and passes, "normal 1 2 3"
    // is four and is refused. Too few words are let through, since defaults fill the gaps.
    if (a.size() > kindIt->second + 1) return e = "too many words for 'battle " + a[0] + "'; " + kUsage, false;
    // Every number must be a whole number as written ("1abc" is not 1); a missing one takes its
    // default.
    std::vector<int> numbers;
    for (size_t i = 1; i < a.size(); ++i) {
        auto n = engine::parseWholeNumber(a[i]);
        // The range is checked before the cast, as a larger value would be cut down to some other
        // number that might look valid.
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
            return e = "'" + a[i] + "' is not a whole number; " + kUsage, false;
        numbers.push_back(static_cast<int>(*n));
    }
    // Counts words from 1, with the kind at 0, so "normal 3" gives 3 for the first number and the
    // fallback 1 for the second. World boss types start at 0, which is why that kind has its own
    // fallback below.
    auto number = [&](size_t i, int fallback) { return i - 1 < numbers.size() ? numbers[i - 1] : fallback; };
    const std::string& kind = a[0];
    // A refused command leaves the flags and selections as they were.
    const int first = number(1, kind == "worldboss" ? 0 : 1), second = number(2, 1);
    if (kind == "normal" && (first < 1 || first > 9 || second < 1 || second > 30))
        return e = "a normal stage is TITLE 1..9 and STAGE 1..30", false;
    if (kind == "competition" && (first < 1 || first > 5 || second < 1 || second > 3))
        return e = "a competition stage is CHAPTER 1..5 and STAGE 1..3", false;
    if (kind == "tower" && first < 1) return e = "a tower floor is 1 or more", false;
    // The upper limit follows the loaded boss list: with an empty list every type is refused.
    if (kind == "worldboss" &&
        (first < 0 || first >= static_cast<int>(s.WorldBossDataList.size()) || second < Singleton::kWorldBossMinLevel ||
         second > Singleton::kWorldBossMaxLevel))
        return e = "a world boss is TYPE 0.." + std::to_string(static_cast<int>(s.WorldBossDataList.size()) - 1) +
                   " and LEVEL " + std::to_string(Singleton::kWorldBossMinLevel) + ".." +
                   std::to_string(Singleton::kWorldBossMaxLevel),
               false;

    if (kind == "normal") {
        SelectStageKind(s, StageKind::Basic);
        s.TitleStageSelect = first;
        s.StageSelect = second;
    } else if (kind == "ranking") {
        SelectStageKind(s, StageKind::Ranking);
    } else if (kind == "competition") {
        // Competition stage k of a chapter is held as StageSelect = -k.
        SelectStageKind(s, StageKind::Fight);
        // "competition 2 3" stores title 2 and stage -3, while normal stages stay positive at 1 to
        // 30.
        s.TitleStageSelect = first;
        s.StageSelect = -second;
    } else if (kind == "worldboss") {
        SelectStageKind(s, StageKind::WorldBoss);
        s.SelectWorldBoss_Type = first;
        s.SelectWorldBoss_Lv = second;
    } else if (kind == "damagetest") {
        SelectStageKind(s, StageKind::DamageCheck);
    } else {
        // Only "tower" is left here because the lookup in kArgCount has refused unknown names. A
        // kind added to that table without its own branch above would be started as a tower floor.
        SelectStageKind(s, StageKind::Special);
        s.M_TowerStageCount = first;
    }
    return true;
}

bool SetActiveTeam(Singleton& s, const std::vector<std::string>& a, std::string& e) {
    constexpr int kTeamSize = 8, kLastHero = 36;
    const std::string usage = "usage: team H1 H2 H3 H4 H5 H6 H7 H8 (eight different hero ids, 1.." +
                              std::to_string(kLastHero) + ")";
    if (a.size() != kTeamSize) return e = usage, false;
    std::vector<int> ids;
    for (const std::string& word : a) {
        auto n = engine::parseWholeNumber(word);
        if (!n || *n < 1 || *n > kLastHero) return e = "'" + word + "' is not a hero id; " + usage, false;
        // Compares the parsed numbers, and only with the heroes already accepted, so the message
        // names the second mention.
        if (std::find(ids.begin(), ids.end(), static_cast<int>(*n)) != ids.end())
            return e = "hero " + word + " is named twice; " + usage, false;
        ids.push_back(static_cast<int>(*n));
    }
    // The row needs at least nine entries, because the heroes go into 1 to 8 and entry 0 is left
    // alone.
    if (s.HeroEquipNum < 0 || static_cast<size_t>(s.HeroEquipNum) >= s.HeroSelectNumber.size() ||
        s.HeroSelectNumber[static_cast<size_t>(s.HeroEquipNum)].size() <= kTeamSize)
        return e = "the team in use (HeroEquipNum " + std::to_string(s.HeroEquipNum) + ") is not a team", false;
    auto& row = s.HeroSelectNumber[static_cast<size_t>(s.HeroEquipNum)];
    for (size_t i = 0; i < ids.size(); ++i) row[i + 1] = ids[i];
    s.HeroClassUpgradeSettingCode();
    return true;
}

void AddBattleDriverCommands(engine::ScriptRunner& runner) {
    AddArtifactDriverCommands(runner);
    runner.addCommand("battle", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        // Checked before the manager is ensured, so a bare "battle" gets the usage text with
        // nothing else run.
        if (a.empty()) return e = kUsage, false;
        // A run starts in the first scene, which makes the global manager.
        if (!EnsureGlobalManager(r, e)) return false;
        if (!PrepareBattle(*Singleton::instance, a, e)) return false;
        r.world().loadScene("GameScene");
        r.stepFrames(2);  // the load, then the battle's start
        return true;
    });
    runner.addCommand("team", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        if (!EnsureGlobalManager(r, e)) return false;
        // The team changes in memory here, so if the save below fails the command reports an error
        // but the new team stays selected.
        if (!SetActiveTeam(*Singleton::instance, a, e)) return false;
        // As the team screen does: the new team goes to the save file at once.
        if (!SaveKeysForScript({"HeroSelectNumber"}))
            return e = "the team was set but the save file was not written", false;
        return true;
    });
}

void RegisterQuickBattleScene(engine::World& world) {
    world.registerScene("QuickBattle", [](engine::World& w, engine::Scene&) {
        // The Singleton is made first because QuickBattle reads its instance on start and gives up
        // quietly without one.
        w.createObject("Singleton")->addComponent<Singleton>();
        w.createObject("QuickBattle")->addComponent<QuickBattle>();
    });
}
