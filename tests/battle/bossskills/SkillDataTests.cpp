/*
 * Checks the data that boss skills rest on: the clip table against the monster catalogue, the pool
 * entries of each kind of battle against the summons its bosses call, and the helper that draws
 * distinct numbers. The clip tests link to behaviour through times and event counts that the
 * skills depend on, such as the jump's 2 s watchdog. One test runs a short game script instead, to
 * see a skill work from the battle's start button onward.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "battle/combat/DistinctRandom.h"
#include "battle/combat/monsters/MonsterCatalogue.h"
#include "battle/combat/monsters/MonsterSkillClips.h"
#include "battle/field/BattleFixture.h"
#include "engine/core/Random.h"
#include "support/RunGame.h"

namespace {

// Counts the events whose method name matches exactly.
int Count(const MonsterSkillClip& clip, const std::string& method) {
    return static_cast<int>(std::count_if(clip.events.begin(), clip.events.end(),
                                          [&](const MonsterSkillClipEvent& e) { return e.method == method; }));
}

// Gives the first clip for the state, or null when the type has no clips or none for that state.
// Callers assert on it before using it.
const MonsterSkillClip* ClipOn(int type, int state) {
    const MonsterSkillClipSet* set = FindMonsterSkillClips(type);
    if (!set) return nullptr;
    for (const auto& c : set->clips)
        if (c.state == state) return &c;
    return nullptr;
}

}  // namespace

TEST(BossSkillData, ClipsMatchTheCatalogueAndTheSkillsTheyCarry) {
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(MonsterSkillClips().empty());
    std::set<int> withClips;
    for (const MonsterSkillClipSet& set : MonsterSkillClips()) {
        SCOPED_TRACE(set.type);
        const MonsterKind* kind = FindMonsterKind(set.type);
        ASSERT_NE(kind, nullptr);
        // The insert reports false for a type that is already in the set, which exposes a double
        // entry.
        EXPECT_TRUE(withClips.insert(set.type).second) << "listed twice";
        std::set<int> states;
        for (const MonsterSkillClip& clip : set.clips) {
            SCOPED_TRACE(clip.state);
            EXPECT_TRUE(states.insert(clip.state).second);
            EXPECT_TRUE(clip.state >= 3 && clip.state <= 5);
            // The clip is as long as the longest animation it stands for.
            float length = 0;
            // One clip can serve several uses, so its length must be the longest of theirs. Uses
            // of 1.2 s and 2 s need a clip of 2 s.
            for (const std::string& use : clip.uses) {
                ASSERT_TRUE(use == "attack" || use == "skill1" || use == "skill2") << use;
                length = std::max(length, use == "attack" ? kind->attackAniLength
                                          : use == "skill1" ? kind->skillAni1
                                                            : kind->skillAni2);
            }
            EXPECT_NEAR(clip.length, length, 1e-4f);
            EXPECT_GE(Count(clip, "Attack_Skill"), 1);
            // Starting below zero lets an event at time 0 pass. Equal times are allowed, going
            // backwards is not.
            float last = -1;
            for (const auto& e : clip.events) {
                EXPECT_GE(e.time, last);
                EXPECT_LE(e.time, clip.length + 1e-4f);
                last = e.time;
            }
        }
    }
    // Every kind with a skill has its clips.
    for (const MonsterKind& k : MonsterCatalogue())
        if ((k.boss || k.epic) && (k.skill1.on || k.skill2.on)) EXPECT_TRUE(withClips.count(k.type)) << k.type;

    for (int type : {6070, 6140}) {
        SCOPED_TRACE(type);
        for (int state : {3, 4}) {  // the jump and the charge end with their end event
            const MonsterSkillClip* clip = ClipOn(type, state);
            // Asserted first, because the next line reads through the pointer.
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->events.back().method, "Attack_Skill_End_Wolf");
        }
        // If the end event came later than 2 s, the watchdog would cut the jump off before its
        // clip could close it.
        EXPECT_LE(ClipOn(type, 3)->events.back().time, 2.0f);  // inside the watchdog's time
    }
    for (int type : {6040, 6120}) {
        const MonsterSkillClip* pulse = ClipOn(type, 3);
        ASSERT_NE(pulse, nullptr);
        EXPECT_GE(Count(*pulse, "Attack_Skill"), 12);
        // All before the castle attack that follows the cast (2.857 s + 2).
        EXPECT_LT(pulse->events.back().time, 2.857143f + 2);
    }
    // The block is dropped at its third event, so a clip with fewer would leave it standing.
    const MonsterSkillClip* block = ClipOn(10010, 3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->events.size(), 3u);
}

TEST(BossSkillData, AMalformedClipTableIsRefusedWhole) {
    std::string error;
    // The text is valid JSON, but its clip gives nothing besides a state. The result must be empty
    // with an error set, not a table holding half a clip.
    EXPECT_TRUE(ParseMonsterSkillClips(R"({"monsters": [{"type": 6000, "clips": [{"state": 4}]}]})", error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(ParseMonsterSkillClips("not json", error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(BossSkillData, EveryBattleRegistersTheSummonsOfTheBossesItCanField) {
    // Maps a boss's base type to the base types it summons. Levels are left out: 72 is type 70 at
    // level 3.
    const std::map<int, std::vector<int>> summons = {
        {6010, {50}}, {6020, {20000}}, {6040, {120}}, {6050, {30}}, {6080, {20010}},
        {6130, {230}}, {10000, {70, 110, 130}}, {10010, {20, 90, 150}},
    };
    struct Kind {
        std::string what;
        std::function<void(Singleton&)> set;
    };
    std::vector<Kind> kinds;
    // One battle for each of the chapters 1 to 8, followed by the special modes. The title is
    // captured by value since the function runs after the loop has moved on.
    for (int title = 1; title <= 8; ++title)
        kinds.push_back({"chapter " + std::to_string(title), [title](Singleton& s) {
                             s.BasicStageCheck = true;
                             s.TitleStageSelect = title;
                             s.StageSelect = 1;
                         }});
    kinds.push_back({"tower", [](Singleton& s) { s.SpecialStageCheck = true, s.M_TowerStageCount = 12; }});
    kinds.push_back({"ranking", [](Singleton& s) { s.RankingStageCheck = true; }});
    kinds.push_back({"competition", [](Singleton& s) { s.FightStageCheck = true; }});
    kinds.push_back({"world boss", [](Singleton& s) { s.WorldBossStageCheck = true; }});
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        // Each kind gets a new fixture, so pool entries of one battle cannot satisfy the check for
        // the next.
        BattleFixture f;
        GameScene* g = f.enter(k.set);
        ASSERT_NE(g, nullptr);
        std::set<std::string> keys;
        for (const auto& [key, path] : g->PoolEntries()) keys.insert(key);
        // Pool keys are built from the mapped id, so types that share a mapping share an entry.
        auto registered = [&](int type) { return keys.count("MonsterRoot" + std::to_string(GameScene::MonsterIDMat(type))) > 0; };
        // Only bosses this battle registers are checked. For one it cannot field, missing summons
        // are no error.
        for (const auto& [boss, types] : summons)
            if (registered(boss))
                for (int t : types) EXPECT_TRUE(registered(t)) << boss << " summons " << t;
    }
}

TEST(BossSkillDriver, Boss1SealsHeroTilesInACompetitionBattle) {
    // The script runs in order, and a result of 0 means that its expectation held. Five seconds
    // cover the boss's first cast at 2 s and the event that places the seals.
    EXPECT_EQ(testing_support::runGameScript("battle competition 1 2\n"
                                             "tap WaveStartButton\n"
                                             "seconds 5\n"
                                             "expect MonsterSkillEffect1 active == true\n"),
              0);
}

TEST(BossSkillData, DistinctDrawsStayInTheirRange) {
    // A fixed seed makes the draws the same on every run.
    engine::Random rng(5);
    // Both bounds belong to the range, so 0 to 2 offers three values. Asking for five returns
    // those three once each.
    std::vector<int> all = DistinctRandomInts(rng, 5, 0, 2);  // the count is cut to the range
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2}));
    // An upper bound below the lower one is an empty range and gives an empty list.
    EXPECT_TRUE(DistinctRandomInts(rng, 3, 0, -1).empty());  // no tile at all
    std::set<int> firsts;
    for (int i = 0; i < 200; ++i) {
        std::vector<int> two = DistinctRandomInts(rng, 2, 3, 7);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        EXPECT_GE(std::min(two[0], two[1]), 3);
        EXPECT_LE(std::max(two[0], two[1]), 7);
        firsts.insert(two[0]);
    }
    // The range 3 to 7 has five values, and over 200 draws each must have come first at least
    // once.
    EXPECT_EQ(firsts.size(), 5u);  // both ends of the range come up
}
