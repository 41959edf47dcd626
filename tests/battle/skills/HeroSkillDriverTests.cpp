// Heroes bought and placed as a player does, on the damage test, until each has cast: every
// placed hero's skill object has been taken from its pool, and no pool key was missing.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/TestWorld.h"

namespace {

struct GameRun {
    int status = -1;
    std::string output;
};

// Runs the game on the script with warnings logged, keeping what it printed.
GameRun RunLogged(const std::string& script) {
    std::string dir = testing_support::makeTempDir("game-run");
    std::ofstream(dir + "/test.script") << script;
    const std::string out = dir + "/out.txt";
    const std::string cmd = "GAME_USER_DIR=" + dir + " " + GAME_APP_BIN + " --headless --log warning --script " + dir +
                            "/test.script > " + out + " 2>&1";
    GameRun r;
    const int status = std::system(cmd.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    r.output = ss.str();
    std::filesystem::remove_all(dir);
    return r;
}

// The JSON line printed right after the marker line.
nlohmann::json DumpAfter(const std::string& output, const std::string& marker) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line == marker && std::getline(lines, line)) return nlohmann::json::parse(line, nullptr, false);
    return {};
}

// One battle: the team, and the tiles for the heroes bought first to last. The damage test's
// target stands at the castle end of the path, on tile 24; tiles 31, 17, 32 and 30 lie within a
// melee hero's reach of it, 18 only within a ranged hero's, so each team's ranged hero gets 18.
struct Case {
    // Empty: the team a new player has (heroes 1 to 8); "[...]": the saved rows of every team;
    // otherwise the eight heroes of the team screen (the driver's `team`).
    std::string team;
    std::array<int, 5> tiles;
    int seed = 1;
};

std::string Script(const Case& c) {
    std::string s = "scene LoginScene\nset TutorialCountKey 3\n";
    if (c.team.rfind("[", 0) == 0) s += "set HeroSelectNumber [" + c.team + "," + c.team + "," + c.team + "]\n";
    else if (!c.team.empty()) s += "team " + c.team + "\n";
    s += "seed " + std::to_string(c.seed) + "\nbattle damagetest\n";
    const auto& tiles = c.tiles;
    for (int i = 0; i < 5; ++i) s += "tap RandomHeroBuyButton\n";
    for (int i = 0; i < 5; ++i)
        s += "drag CharacterBackGround/#" + std::to_string(57 + i) + " CharacterBackGround/#" + std::to_string(tiles[i]) +
             "\n";
    s += "tap GameSpeedButton4\ntap WaveStartButton\nseconds 60\n"
         "echo ==pool\ndump EffectPool\necho ==heroes\ndump CharacterPool\n";
    return s;
}

// The objects a hero's cast takes from its pool, any one of which shows that it cast; none for the
// heroes whose skill places nothing (29 and 35 strike, 30's basic strike is its skill).
std::set<std::string> CastObjects(const std::string& n) {
    if (n == "5") return {"SkillEffect_5_1", "SkillEffect_5_2"};
    if (n == "23") return {"Character23_Weapon"};  // its basic shot is its skill
    if (n == "26") return {"SkillEffect_26", "SkillEffect_26_2"};  // the strike's success or miss
    if (n == "29" || n == "30" || n == "35") return {};
    return {"SkillEffect_" + n};
}

void ExpectEveryPlacedHeroCast(const Case& c) {
    SCOPED_TRACE(c.team.empty() ? "the first team" : c.team + " seed " + std::to_string(c.seed));
    const GameRun r = RunLogged(Script(c));
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
    EXPECT_EQ(r.output.find("There's no matched pool list."), std::string::npos);

    // Skill objects are taken from under "EffectPool" and parked there again; one found there
    // was made by a cast (it may be showing right now). Buffs sit on their heroes meanwhile.
    std::set<std::string> used;
    const nlohmann::json pool = DumpAfter(r.output, "==pool");
    ASSERT_TRUE(pool.is_object());
    for (const auto& child : pool["children"]) used.insert(child["name"].get<std::string>());
    const nlohmann::json heroes = DumpAfter(r.output, "==heroes");
    ASSERT_TRUE(heroes.is_object());
    for (const auto& hero : heroes["children"])
        for (const auto& part : hero["children"])
            if (part["name"] == "EffectRoot")
                for (const auto& buff : part["children"]) used.insert(buff["name"].get<std::string>());

    int placed = 0;
    for (const auto& child : heroes["children"]) {
        const std::string name = child["name"].get<std::string>();
        if (!child["activeSelf"].get<bool>() || name.rfind("CharacterRoot", 0) != 0) continue;
        ++placed;
        const std::string n = name.substr(13);
        SCOPED_TRACE("hero " + n);
        const std::set<std::string> shows = CastObjects(n);
        if (shows.empty()) continue;
        bool found = false;
        for (const std::string& key : shows) found = found || used.count(key);
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(placed, 5);
}

}  // namespace

TEST(HeroSkillDriver, EveryPlacedHeroHasCastAndItsSkillObjectIsInThePool) {
    // With seed 1 the five purchases give, in order: 8 3 6 1 7; 1 5 11 2 12; 6 12 5 4 3;
    // 1 3 8 9 11; 2 7 3 10 6.
    const Case cases[] = {
        {"", {18, 31, 17, 32, 30}},
        {"[0,2,4,5,9,10,11,12,1]", {31, 17, 18, 32, 30}},
        {"[0,4,10,12,2,9,5,3,6]", {18, 31, 17, 32, 30}},
        {"[0,9,10,3,6,7,8,11,1]", {31, 18, 17, 32, 30}},
        {"[0,10,9,7,8,11,3,6,2]", {31, 18, 17, 32, 30}},
    };
    for (const Case& c : cases) ExpectEveryPlacedHeroCast(c);
}

TEST(HeroSkillDriver, EveryPlacedHeroOfTheLaterTeamsHasCast) {
    // The team screen's teams of heroes 13 to 20, 21 to 28 and 29 to 36. Seeds 1 and 3 buy, in
    // order, the heroes of slots 8 3 6 1 7 and 3 4 7 5 2: every hero of each team once or more.
    // Heroes of reach 0.9 stand on 31, 30, 17 or 16, those of reach 1 may take 32 too, and only
    // ranged heroes go to 18.
    const Case cases[] = {
        {"13 14 15 16 17 18 19 20", {18, 31, 17, 32, 30}, 1}, {"13 14 15 16 17 18 19 20", {32, 18, 31, 17, 30}, 3},
        {"21 22 23 24 25 26 27 28", {18, 31, 17, 32, 30}, 1}, {"21 22 23 24 25 26 27 28", {18, 31, 17, 32, 30}, 3},
        {"29 30 31 32 33 34 35 36", {18, 32, 16, 31, 30}, 1}, {"29 30 31 32 33 34 35 36", {32, 18, 31, 17, 30}, 3},
    };
    for (const Case& c : cases) ExpectEveryPlacedHeroCast(c);
}
