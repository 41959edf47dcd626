// The check of the game's own data tables: a bad edit of data/ fails here, before it ships.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/tables/CSVReader.h"
#include "core/tables/TableBuilders.h"

namespace {

// The table stores these words as its keys, so a misspelled class or element in the data shows up
// as a word missing from these sets.
const std::set<std::string> ClassKeys = {"기사", "마법사", "격투", "궁수", "암살자", "연금술사", "총사"};
const std::set<std::string> ElementKeys = {"불", "물", "나무", "빛", "어둠"};
// The heroes whose basic attack fires a projectile.
const std::set<int> RangedHeroes = {3, 6, 7, 8, 9, 10, 11, 13, 16, 18, 20, 21, 23, 24, 25, 27, 28, 32, 34, 36};

// A read error is reported but does not stop the test; the ASSERT on the built table in each
// caller does that.
CSVTable load(const char* name) {
    std::string error;
    CSVTable rows = CSVReader::Read(name, &error);
    EXPECT_TRUE(error.empty()) << error;
    return rows;
}

TEST(ShippedTables, HeroInfoData) {
    CSVTable rows = load("HeroInfoData");
    TableError error;
    auto table = BuildHeroTable(rows, error);
    // The test has to stop here when the build fails, because the lines below dereference the
    // table.
    ASSERT_TRUE(table) << error.text();
    const auto& heroes = table->heroes;
    ASSERT_EQ(heroes.size(), 37u) << "row 0 and heroes 1..36";
    ASSERT_LE(heroes.size(), size_t(MaxHeroRows));
    EXPECT_EQ(heroes[0].ID, 0);
    EXPECT_EQ(heroes[0].ATKType, 0);

    std::map<int, std::vector<float>> attackByTier;
    for (size_t id = 1; id < heroes.size(); ++id) {
        const CharacterInfoData& h = heroes[id];
        SCOPED_TRACE("hero " + std::to_string(id));
        // Other code looks heroes up by using the id as the index, so a row moved or left out
        // would shift the heroes after it.
        EXPECT_EQ(h.ID, int(id)) << "row k describes hero k";
        EXPECT_GE(h.Tier, 1);
        EXPECT_LE(h.Tier, 5);
        EXPECT_TRUE(ClassKeys.count(h.ClassType)) << "class \"" << h.ClassType << "\"";
        EXPECT_TRUE(ElementKeys.count(h.Element)) << "element \"" << h.Element << "\"";
        // Checked in both directions: a listed hero must have a nonzero attack type and an
        // unlisted one must have zero. A new ranged hero therefore needs an entry in RangedHeroes
        // as well.
        EXPECT_EQ(h.ATKType != 0, RangedHeroes.count(int(id)) == 1) << "계열 " << h.ATKType;
        EXPECT_GT(h.ATK, 0);
        EXPECT_GT(h.ATKRange, 0);
        EXPECT_GT(h.ATKSpeed, 0);
        EXPECT_GE(h.ATKSpeed_UpValue, 0);
        EXPECT_GE(h.CriticalChance, 0);
        EXPECT_LE(h.CriticalChance, 100);
        EXPECT_GE(h.CriticalChance_UpValue, 1);
        EXPECT_GE(h.CriticalATK, 1);
        EXPECT_GE(h.CriticalATK_UpValue, 1);
        EXPECT_GT(h.MaxMp, 0);
        EXPECT_GT(h.AttackGetMp, 0);
        EXPECT_LE(h.AttackGetMp, h.MaxMp);
        // The growth column says what the tier gives, so the file does not mislead.
        std::string problem;
        // Reads the raw row and not the built hero, since the point is to compare the text of the
        // file with the value derived from the tier.
        EXPECT_FLOAT_EQ(*ReadFloatColumn(rows[id], "공격력등급업계수", problem), TierAttackUpValue(h.Tier, -1));
        for (const std::string& key : table->skillStats[id].TransKey) {
            // An empty key marks an unused skill line.
            if (key.empty()) continue;
            auto k = CSVReader::ParseInt(key);
            EXPECT_TRUE(k && *k >= 0 && *k <= 25) << "skill-stat key \"" << key << "\"";
        }
        attackByTier[h.Tier].push_back(h.ATK);
    }
    // Every tier can be drawn, and a higher tier hits harder on average.
    float previous = 0;
    for (int t = 1; t <= 5; ++t) {
        // Indexing the map creates an empty list for a tier without heroes, so this check catches
        // it before the division by the list's size.
        ASSERT_FALSE(attackByTier[t].empty()) << "no hero of tier " << t;
        float sum = 0;
        for (float a : attackByTier[t]) sum += a;
        const float mean = sum / float(attackByTier[t].size());
        // The comparison is strict: two tiers with the same mean attack fail.
        EXPECT_GT(mean, previous) << "tier " << t;
        previous = mean;
    }
    // The starting team (heroes 1..8) holds low and high tiers.
    std::set<int> teamTiers;
    for (int id = 1; id <= 8; ++id) teamTiers.insert(heroes[id].Tier);
    EXPECT_TRUE(teamTiers.count(1));
    // The set is sorted, so its last element is the highest tier in the team.
    EXPECT_GE(*teamTiers.rbegin(), 4);
    // Ranged heroes out-reach melee ones.
    float longestMelee = 0, shortestRanged = 1e9f;
    // Starts at 1 because row 0 has attack type 0 and would be counted as a melee hero. The test
    // then compares the two extremes, so a single melee hero with too long a range is enough to
    // fail it.
    for (size_t id = 1; id < heroes.size(); ++id) {
        if (heroes[id].ATKType == 0) longestMelee = std::max(longestMelee, heroes[id].ATKRange);
        else shortestRanged = std::min(shortestRanged, heroes[id].ATKRange);
    }
    EXPECT_LT(longestMelee, shortestRanged);
}

TEST(ShippedTables, HeroOptionData) {
    TableError error;
    auto options = BuildHeroOptionTable(load("HeroOptionData"), error);
    ASSERT_TRUE(options) << error.text();
    ASSERT_EQ(options->size(), size_t(eHeroOption_Count)) << "one row per option kind";
    std::set<std::string> keys;
    for (size_t i = 0; i < options->size(); ++i) {
        const HeroOptionData& o = (*options)[i];
        SCOPED_TRACE("option " + std::to_string(i));
        EXPECT_EQ(o.ID, int(i));
        EXPECT_FALSE(o.LocalKey.empty());
        EXPECT_TRUE(keys.insert(o.LocalKey).second) << "term used twice";
        const float maxima[] = {o.OptionMax_1, o.OptionMax_2, o.OptionMax_3, o.OptionMax_4, o.OptionMax_5};
        EXPECT_GT(o.OptionMin, 0);
        // Starting from the minimum makes the first maximum obey the same rule as the later ones.
        // Neighbouring slots may be equal, but the check after the loop demands that the fifth is
        // above the first.
        float previous = o.OptionMin;
        for (float m : maxima) {
            EXPECT_GE(m, previous) << "a later slot never rolls lower";
            previous = m;
        }
        EXPECT_GT(o.OptionMax_5, o.OptionMax_1);
        EXPECT_LE(o.OptionMax_5, 100) << "percent values";
    }
}

TEST(ShippedTables, ArtifactInfoData) {
    TableError error;
    auto table = BuildArtifactTable(load("ArtifactInfoData"), error);
    ASSERT_TRUE(table) << error.text();
    const auto& arts = *table;
    // Stops the test early, as the lines below index the list by fixed ids.
    ASSERT_GE(arts.size(), 34u) << "artifact 33, the starting artifact, must exist";
    ASSERT_LE(arts.size(), 40u) << "artifact pictures are kept for ids up to 39";

    // Row 0 stands for an empty preset slot and contributes nothing.
    EXPECT_EQ(arts[0].ID, 0);
    EXPECT_EQ(arts[0].기본값, 0);
    EXPECT_EQ(arts[0].성장값, 0);
    EXPECT_EQ(arts[0].LevelValue, (std::array<float, 4>{0, 0, 0, 0}));

    // Effects with a pooled visual belong to the artifact whose id names that visual.
    const std::map<int, int> visualEffectOwner = {{16, 15}, {17, 16}, {19, 17}, {20, 18}, {21, 19}, {25, 23}, {33, 31}};
    // Effects the battle never reads.
    const std::set<int> inert = {11, 18, 40, 47, 49, 50, 51};
    std::set<int> grades;
    int real = 0;
    for (size_t id = 1; id < arts.size(); ++id) {
        const ArtifactInfoData& a = arts[id];
        SCOPED_TRACE("artifact " + std::to_string(id));
        ++real;
        EXPECT_EQ(a.ID, int(id));
        EXPECT_GE(a.등급, 1);
        EXPECT_LE(a.등급, 5);
        grades.insert(a.등급);
        EXPECT_GT(a.기본값, 0);
        EXPECT_GE(a.성장값, 0);
        // Entries 1 to 3 hold the level effects and must be positive; entry 0 is not checked here.
        for (int k = 1; k <= 3; ++k) EXPECT_GT(a.LevelValue[k], 0) << "level effect " << k;
        for (int effect : a.레벨번역키) {
            EXPECT_GE(effect, 1);
            EXPECT_LE(effect, 68);
            EXPECT_FALSE(inert.count(effect)) << "effect " << effect << " does nothing in battle";
            // An effect with a visual may appear as a level effect on its owner alone: effect 16,
            // for example, is accepted on artifact 15 and fails on the others.
            auto owner = visualEffectOwner.find(effect);
            if (owner != visualEffectOwner.end()) {
                EXPECT_EQ(owner->second, int(id)) << "effect " << effect << " needs artifact " << owner->second;
            }
        }
    }
    // The opposite direction: each owner must carry the effect as its main one, so artifact 15 has
    // to keep effect 16. Renumbering artifacts breaks this pairing.
    for (auto [effect, owner] : visualEffectOwner) {
        SCOPED_TRACE("artifact " + std::to_string(owner));
        ASSERT_LT(size_t(owner), arts.size());
        EXPECT_EQ(arts[owner].번역키, effect) << "main effect";
    }
    // Grades were held to 1..5 above, so five distinct values mean that none is missing.
    EXPECT_EQ(grades.size(), 5u) << "every grade can be drawn";
    EXPECT_GE(real, 16) << "a tower preset holds 16 artifacts";
}

}  // namespace
