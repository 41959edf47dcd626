// Checks the shipped normal-stage wave table row by row, so a bad edit of data/StageData.csv (or
// of its generator) fails here instead of in a battle: a wave that can never clear, a monster the
// battle has no model for, a plan that overruns, a boss without its banner, a map that is not there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/tables/CSVReader.h"
#include "engine/resources/Resources.h"

namespace {

constexpr int kTitles = 9;
constexpr int kStages = 30;
constexpr int kMaxWaves = 30;
constexpr int kMaxCells = 65;  // chunk cells of one wave the spawn plan is sized for
constexpr int kMaxMap = 240;

bool isBossType(int type) { return type >= 6000 && type <= 6150 && type % 10 == 0; }
bool isOrdinaryType(int type) { return type >= 10 && type <= 290 && type % 10 == 0; }

// Model template of each monster type, and the templates a normal stage of each title loads.
int templateOf(int type) {
    static const std::map<int, int> kTemplates = {
        {10, 1},    {20, 2},    {30, 3},    {40, 7},    {50, 5},    {60, 25},   {70, 4},    {80, 24},
        {90, 6},    {100, 26},  {110, 27},  {120, 28},  {130, 29},  {140, 8},   {150, 30},  {160, 33},
        {170, 34},  {180, 35},  {190, 36},  {200, 37},  {210, 38},  {220, 40},  {230, 41},  {240, 43},
        {250, 44},  {260, 46},  {270, 47},  {280, 49},  {290, 50},  {6000, 10}, {6010, 11}, {6020, 12},
        {6030, 14}, {6040, 15}, {6050, 16}, {6060, 17}, {6070, 18}, {6080, 19}, {6090, 21}, {6100, 31},
        {6110, 32}, {6120, 39}, {6130, 42}, {6140, 45}, {6150, 48}};
    auto it = kTemplates.find(type);
    return it == kTemplates.end() ? 0 : it->second;
}

bool titleLoadsTemplate(int title, int tmpl) {
    if (tmpl >= 1 && tmpl <= 32) return true;
    static const std::map<int, std::set<int>> kExtra = {
        {6, {33, 34, 35, 36}},
        {7, {33, 35, 37, 38, 39, 40, 41, 42}},
        {8, {37, 40, 43, 44, 45, 46, 47, 48}}};
    auto it = kExtra.find(title);
    return it != kExtra.end() && it->second.count(tmpl);
}

// Health of one level of the ordinary kinds on a normal stage (140 keeps its fixed 300 there).
double ordinaryHealth(int type) {
    static const std::map<int, double> kHealth = {
        {10, 120},      {20, 500},      {30, 1200},     {40, 1000},      {50, 2000},    {60, 6000},
        {70, 3000},     {80, 12000},    {90, 4000},     {100, 14000},    {110, 20000},  {120, 6000},
        {130, 25000},   {140, 300},     {150, 40000},   {160, 20000},    {170, 3e5},    {180, 1.2e5},
        {190, 1.5e6},   {200, 5e5},     {210, 5e6},     {220, 2e6},      {230, 2e7},    {240, 8e6},
        {250, 8e7},     {260, 3e7},     {270, 3e8},     {280, 300},      {290, 300}};
    auto it = kHealth.find(type);
    return it == kHealth.end() ? 0 : it->second;
}

struct Group {
    int spawn = 0;
    int count = 0;
    int type() const { return spawn / 10 * 10; }
    int level() const { return spawn % 10 + 1; }
};

struct Wave {
    int div = 0;
    std::vector<Group> groups;
    int monsters() const {
        int n = 0;
        for (const Group& g : groups) n += g.count;
        return n;
    }
    bool hasBoss() const {
        return std::any_of(groups.begin(), groups.end(), [](const Group& g) { return isBossType(g.type()); });
    }
    double ordinaryHealthTotal() const {
        double hp = 0;
        for (const Group& g : groups) hp += ordinaryHealth(g.type()) * g.level() * g.count;
        return hp;
    }
};

struct Stage {
    int title = 0, stage = 0, map = 0;
    std::vector<Wave> waves;
    int monsters() const {
        int n = 0;
        for (const Wave& w : waves) n += w.monsters();
        return n;
    }
};

// The authored form of a wave text, stricter than the game's scan: nothing but {digits,digits}
// pairs, so a stray character or a missing brace is reported instead of silently skipped.
std::optional<std::vector<Group>> parseWaveText(const std::string& text) {
    std::vector<Group> groups;
    size_t i = 0;
    auto number = [&](char end) -> std::optional<int> {
        size_t start = i;
        int64_t v = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - start < 9) v = v * 10 + (text[i++] - '0');
        if (i == start || i >= text.size() || text[i] != end) return std::nullopt;
        ++i;
        return static_cast<int>(v);
    };
    while (i < text.size()) {
        if (text[i++] != '{') return std::nullopt;
        auto spawn = number(',');
        if (!spawn) return std::nullopt;
        auto count = number('}');
        if (!count) return std::nullopt;
        groups.push_back({*spawn, *count});
    }
    if (groups.empty()) return std::nullopt;
    return groups;
}

// Chunk cells of a wave the spawn plan will actually walk: each group cut into `div` chunks,
// the remainder going one each onto the last chunks; empty chunks are skipped.
int positiveCells(const Wave& w) {
    int cells = 0;
    for (const Group& g : w.groups) {
        int q = g.count / w.div, r = g.count % w.div;
        for (int i = 0; i < w.div; ++i)
            if (q + (i >= w.div - r ? 1 : 0) > 0) ++cells;
    }
    return cells;
}

const int* asInt(const CSVRow& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? nullptr : std::get_if<int>(&it->second);
}
const std::string* asText(const CSVRow& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? nullptr : std::get_if<std::string>(&it->second);
}

class StageDataTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Read it the way the battle does: by resource name from the data folder.
        std::string previous = engine::Resources::dataRoot();
        engine::Resources::setDataRoot(GAME_DATA_DIR);
        std::string error;
        rows_ = new CSVTable(CSVReader::Read("StageData", &error));
        readError_ = new std::string(error);
        engine::Resources::setDataRoot(previous);
    }
    static void TearDownTestSuite() {
        delete rows_;
        delete readError_;
        rows_ = nullptr;
        readError_ = nullptr;
    }

    // Every row decoded; a problem is reported as a test failure naming the stage and column.
    static std::vector<Stage> stages() {
        std::vector<Stage> out;
        for (size_t r = 0; r < rows_->size(); ++r) {
            const CSVRow& row = (*rows_)[r];
            const std::string at = "row " + std::to_string(r + 1);
            Stage st;
            const int* title = asInt(row, "Title");
            const int* stage = asInt(row, "Stage");
            const int* waves = asInt(row, "WaveCount");
            const int* map = asInt(row, "Map");
            EXPECT_TRUE(title && stage && waves && map) << at << ": Title, Stage, WaveCount, Map must be integers";
            if (!(title && stage && waves && map)) continue;
            st.title = *title;
            st.stage = *stage;
            st.map = *map;
            const std::string name = at + " (stage " + std::to_string(st.title) + "-" + std::to_string(st.stage) + ")";
            EXPECT_GE(*waves, 1) << name;
            EXPECT_LE(*waves, kMaxWaves) << name;
            for (int k = 1; k <= kMaxWaves; ++k) {
                const std::string dk = "Div" + std::to_string(k), wk = "Wave" + std::to_string(k);
                if (k > *waves) {
                    // Past the wave count the columns are unused: they must be blank, not stale waves.
                    const std::string* d = asText(row, dk);
                    const std::string* w = asText(row, wk);
                    EXPECT_TRUE((!row.count(dk) || (d && d->empty())) && (!row.count(wk) || (w && w->empty())))
                        << name << ": " << dk << "/" << wk << " should be blank beyond the wave count";
                    continue;
                }
                const int* div = asInt(row, dk);
                const std::string* text = asText(row, wk);
                EXPECT_TRUE(div) << name << ": " << dk << " must be an integer";
                EXPECT_TRUE(text) << name << ": " << wk << " must be a wave text";
                if (!div || !text) continue;
                auto groups = parseWaveText(*text);
                EXPECT_TRUE(groups) << name << ": " << wk << " is not a run of {spawn,count} pairs: " << *text;
                st.waves.push_back(Wave{*div, groups.value_or(std::vector<Group>{})});
            }
            out.push_back(std::move(st));
        }
        return out;
    }

    static CSVTable* rows_;
    static std::string* readError_;
};
CSVTable* StageDataTable::rows_ = nullptr;
std::string* StageDataTable::readError_ = nullptr;

TEST_F(StageDataTable, HoldsEveryStageOnceInTitleMajorOrder) {
    ASSERT_EQ(rows_->size(), size_t(kTitles * kStages)) << *readError_;
    std::vector<Stage> all = stages();
    ASSERT_EQ(all.size(), rows_->size());
    for (size_t r = 0; r < all.size(); ++r) {
        // The battle finds stage t-s at row s + 30 (t - 1), counted from 1.
        EXPECT_EQ(all[r].title, int(r) / kStages + 1) << "row " << r + 1;
        EXPECT_EQ(all[r].stage, int(r) % kStages + 1) << "row " << r + 1;
    }
}

TEST_F(StageDataTable, EveryWaveSpawnsMonstersTheBattleCanMakeAndFitsThePlan) {
    for (const Stage& st : stages()) {
        const std::string name = "stage " + std::to_string(st.title) + "-" + std::to_string(st.stage);
        EXPECT_GE(st.map, 1) << name;
        EXPECT_LE(st.map, kMaxMap) << name;
        for (size_t k = 0; k < st.waves.size(); ++k) {
            const Wave& w = st.waves[k];
            const std::string at = name + " wave " + std::to_string(k + 1);
            EXPECT_GE(w.div, 1) << at << ": a chunk count below 1 drops every group";
            EXPECT_LE(int(w.groups.size()) * std::max(w.div, 1), kMaxCells) << at;
            if (w.div >= 1) {
                EXPECT_GE(positiveCells(w), 1) << at << ": an empty wave never clears";
            }
            for (const Group& g : w.groups) {
                EXPECT_GE(g.count, 1) << at << ": group " << g.spawn;
                EXPECT_TRUE(isOrdinaryType(g.type()) || isBossType(g.type()))
                    << at << ": " << g.spawn << " is not an ordinary monster or a boss";
                EXPECT_GE(g.level(), 1) << at;
                EXPECT_LE(g.level(), 10) << at;
                EXPECT_TRUE(titleLoadsTemplate(st.title, templateOf(g.type())))
                    << at << ": type " << g.type() << " has no model loaded in title " << st.title;
            }
        }
    }
}

TEST_F(StageDataTable, BossesComeExactlyOnTheLastWaveOfStages15And30) {
    int lastBoss = 0;
    for (const Stage& st : stages()) {
        const bool bossStage = st.stage == 15 || st.stage == 30;
        for (size_t k = 0; k < st.waves.size(); ++k) {
            const bool last = k + 1 == st.waves.size();
            EXPECT_EQ(st.waves[k].hasBoss(), bossStage && last)
                << "stage " << st.title << "-" << st.stage << " wave " << k + 1
                << (bossStage && last ? ": the boss banner shows here, so a boss must come"
                                      : ": a boss here would come without its banner");
        }
        if (!bossStage || st.waves.empty() || st.title > 8) continue;
        // Titles 1 to 8 meet the sixteen bosses in rising order; title 9 brings them back together.
        int strongest = 0;
        for (const Group& g : st.waves.back().groups)
            if (isBossType(g.type())) strongest = std::max(strongest, g.type());
        EXPECT_GT(strongest, lastBoss) << "stage " << st.title << "-" << st.stage;
        lastBoss = strongest;
    }
}

TEST_F(StageDataTable, MapsDifferWithinATitle) {
    std::map<int, std::set<int>> maps;
    for (const Stage& st : stages())
        EXPECT_TRUE(maps[st.title].insert(st.map).second)
            << "stage " << st.title << "-" << st.stage << " repeats map " << st.map << " within its title";
}

TEST_F(StageDataTable, StartsGentleAndGrowsOverTheTitles) {
    std::vector<Stage> all = stages();
    ASSERT_EQ(all.size(), size_t(kTitles * kStages));
    auto stageAt = [&](int t, int s) -> const Stage& { return all[(t - 1) * kStages + (s - 1)]; };

    // The first stage is for a player with a few low-grade heroes: a handful of the weakest kinds.
    for (const Wave& w : stageAt(1, 1).waves) {
        EXPECT_LE(w.monsters(), 10);
        for (const Group& g : w.groups) EXPECT_LE(ordinaryHealth(g.type()) * g.level(), 300) << g.spawn;
    }

    struct TitleFigures {
        int maxLevel = 0, maxDiv = 0, maxWaves = 0;
        double monstersPerStage = 0;
    };
    std::vector<TitleFigures> figures(kTitles + 1);
    for (const Stage& st : all) {
        TitleFigures& f = figures[st.title];
        f.maxWaves = std::max(f.maxWaves, int(st.waves.size()));
        f.monstersPerStage += double(st.monsters()) / kStages;
        for (const Wave& w : st.waves) {
            f.maxDiv = std::max(f.maxDiv, w.div);
            for (const Group& g : w.groups) f.maxLevel = std::max(f.maxLevel, g.level());
        }
    }
    for (int t = 1; t <= kTitles; ++t) {
        const Stage& first = stageAt(t, 1);
        const Stage& last = stageAt(t, 29);  // 30 ends on a boss wave with a smaller escort
        EXPECT_GT(last.monsters(), first.monsters()) << "title " << t;
        EXPECT_GT(last.waves.back().ordinaryHealthTotal(), first.waves.back().ordinaryHealthTotal()) << "title " << t;
        if (t == 1) continue;
        EXPECT_GE(figures[t].maxLevel, figures[t - 1].maxLevel) << "title " << t;
        EXPECT_GE(figures[t].maxDiv, figures[t - 1].maxDiv) << "title " << t;
        EXPECT_GE(figures[t].maxWaves, figures[t - 1].maxWaves) << "title " << t;
        EXPECT_GT(figures[t].monstersPerStage, figures[t - 1].monstersPerStage) << "title " << t;
    }
}

}  // namespace
