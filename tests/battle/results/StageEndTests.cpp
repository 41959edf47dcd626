/*
 * Ends battles and checks what the result panel shows and what the shared Singleton gains: score,
 * reward cells, progress, quests, the bonus offer and the repeat-win limiter. Most tests enter a
 * stage, write the scene's counters by hand and then call StageEndResult with 1 for a win or 0 for
 * a loss; the counters must be set first because that call turns them into texts, cells and
 * payouts. The Singleton outlives a scene, so amounts are compared with values read beforehand,
 * while the scene pointer is taken again at every entry. The last test reaches the same screen
 * through a game script.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/field/BattleFixture.h"
#include "battle/combat/monsters/MonsterInfo.h"
#include "core/GameEnums.h"
#include "engine/ui/Button.h"
#include "support/RunGame.h"

using engine::GameObject;

namespace {

// Objects outside the panel, such as Canvas_Loading, are looked up with f.find and their own path
// instead of this prefix.
const char* kPanel = "StageEndRoot/StageEndPanel/";

GameObject* P(BattleFixture& f, const std::string& path) { return f.find(kPanel + path); }
// An object that is not found counts as inactive, so a false result covers both a hidden object
// and an absent one.
bool Active(BattleFixture& f, const std::string& path) {
    GameObject* o = P(f, path);
    return o && o->activeSelf();
}
std::string T(BattleFixture& f, const std::string& path) { return f.text(kPanel + path); }
// False when the object or its Button is absent. The result says nothing about visibility, so a
// hidden button can still report true.
bool Interactable(BattleFixture& f, const std::string& path) {
    GameObject* o = P(f, path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    return b && b->interactable();
}

// Reward cells of the result panel: (item code, amount text, first-clear mark).
struct Cell {
    // The amount stays as the displayed text, so a comparison also covers how the number was
    // formatted.
    std::string code, amount;
    bool first;
    // Memberwise equality lets a whole row be compared with one EXPECT_EQ, order and length
    // included.
    bool operator==(const Cell&) const = default;
};
// Reads a row of reward cells in child order. The default row is the main result; the bonus tests
// pass the paths of the offer popup and the received-reward popup. An absent row gives an empty
// vector, the same as a row with no visible cells.
std::vector<Cell> Cells(BattleFixture& f, const std::string& row = "RewardCellContent") {
    std::vector<Cell> out;
    GameObject* content = P(f, row);
    if (!content) return out;
    for (size_t i = 0; i < content->childCount(); ++i) {
        GameObject* c = content->child(i);
        // Inactive children are not rewards on display, so they are left out of the comparison.
        if (!c->activeSelf()) continue;
        Cell cell;
        GameObject* icons = c->findChild("ItemIcon");
        // A cell holds several icons and shows one by activating it; the name of that icon is the
        // item code. With no active icon the code stays empty and matches no expected cell.
        for (size_t k = 0; icons && k < icons->childCount(); ++k)
            if (icons->child(k)->activeSelf()) cell.code = icons->child(k)->name();
        GameObject* text = c->findChild("RewardNumberText");
        // Cells differ in the name of their amount text, so the second name is tried when the
        // first finds nothing.
        if (!text) text = c->findChild("Ctext");
        cell.amount = text ? text->getComponent<engine::Text>()->text() : "";
        GameObject* first = c->findChild("FirstClearBack");
        cell.first = first && first->activeSelf();
        out.push_back(cell);
    }
    return out;
}

// Spawns a monster and overwrites its stats. MonsterList.back() must be read straight after
// MonsterMake, since the new monster is expected at the end of the list.
void Alive(GameScene* g, float maxHp, float hp, int point) {
    g->MonsterMake(10, 0, 0, 0, false, 0);
    auto* info = g->MonsterList.back()->getComponent<MonsterInfo>();
    info->MaxHp = maxHp;
    info->Hp = hp;
    info->ScorePoint = point;
}

}  // namespace

// The rows fit one formula: castle bonus = 30% of the monster score times the castle's remaining
// share. In the first row 1000 * 0.3 * 0.5 = 150, and with the 100 bonus points that gives 250 and
// a total of 1250.
TEST(StageEndScore, PipelineByKind) {
    struct Case {
        const char* what;
        StageKind kind;
        // Nonzero only in the competition row. Both products drop their fraction: 1001 * 1.5 =
        // 1501.5 becomes 1501 and 11 * 1.5 = 16.5 becomes 16. The castle adds 450 (30% of 1501),
        // so the bonus is 466.
        double factor;
        // The New pair feeds the ranking score and the plain pair the other kinds. Rows fill in
        // the unused pair too, such as 99999 in the ranking row, to show that it has no effect.
        long long kill, killNew, bonus, bonusNew;
        // In ranking, a living monster pays its points by the share of health lost. {100, 25, 200}
        // pays 200 * 0.75 = 150, {300, 0, 500} pays nothing because it has no health left, and 7 /
        // 300 drops to 0. With 500 kill points that makes 650, and the bonus is 40 + 195 = 235.
        std::vector<std::array<float, 3>> alive;  // MaxHp, Hp, ScorePoint
        float castleHp;
        // The total passes through a 24-bit float mantissa, so 16777217 becomes 16777216, while
        // the monster text keeps the exact value.
        long long all;
        const char *shown, *monster, *bonusText;
    };
    const Case cases[] = {
        {"normal, half a castle", StageKind::Basic, 0, 1000, 0, 100, 0, {}, 50, 1250, "1,250", "1,000", "250"},
        {"normal, point scores not shown", StageKind::Basic, 0, 2000, 900, 0, 0, {{100, 25, 200}}, 100, 2600, "2,600",
         "2,000", "600"},
        {"competition factor on damage and bonus", StageKind::Fight, 1.5, 1001, 0, 11, 0, {}, 100, 1967, "1,967",
         "1,501", "466"},
        {"ranking: points, alive monsters and their bonus", StageKind::Ranking, 0, 99999, 500, 0, 40,
         {{100, 25, 200}, {300, 0, 500}, {300, 299, 7}}, 100, 885, "885", "650", "235"},
        {"lost: no castle bonus; a total past 2^24 keeps 24 bits", StageKind::Basic, 0, 16777217, 0, 0, 0, {}, 0,
         16777216, "16,777,216", "16,777,217", "0"},
    };
    for (const Case& c : cases) {
        // A new fixture per row keeps monsters and counters of one row out of the next.
        BattleFixture f;
        GameScene* g = f.enter(c.kind, [](Singleton& s) {
            s.TitleStageSelect = 1;
            s.StageSelect = 3;
        });
        ASSERT_NE(g, nullptr) << c.what;
        g->FightStageScoreCal = c.factor;
        g->MonsterKillScore = c.kill;
        g->MonsterKillScoreNew = c.killNew;
        g->BonusScore = c.bonus;
        g->BonusScoreNew = c.bonusNew;
        for (const auto& a : c.alive) Alive(g, a[0], a[1], static_cast<int>(a[2]));
        g->CastleHp = c.castleHp;
        // The castle's health also picks the outcome: a row with 0 health is reported as a loss.
        g->StageEndResult(c.castleHp > 0 ? 1 : 0);
        EXPECT_EQ(g->AllScore, c.all) << c.what;
        EXPECT_EQ(T(f, "ScoreRoot/ScoreNumberText"), c.shown) << c.what;
        EXPECT_EQ(T(f, "ScoreRoot/MonsterScoreNumberText"), c.monster) << c.what;
        EXPECT_EQ(T(f, "ScoreRoot/BonusScoreNumberText"), c.bonusText) << c.what;
    }
}

TEST(StageEndRewards, NormalStageWinsAndLosses) {
    BattleFixture f;
    Singleton& s = f.S();
    GameScene* g = f.enterNormal(1, 4);
    const int clearGold = s.StageRewardNum_Basic[eItem_Gold][1][4];
    const int clearTokens = s.StageRewardNum_Basic[eItem_Token][1][4];
    std::vector<Cell> firstItems;
    for (int a = 0; a < s.ItemTypeNumber; ++a)
        if (s.StageRewardNum_First_Normal[a][1][4] >= 1)
            firstItems.push_back({s.Item[a], Singleton::ItemRewardStrView(0, s.StageRewardNum_First_Normal[a][1][4]), true});
    // Without a first-clear item in the tables, the first win and the repeat win would expect the
    // same kinds of cells and the test would prove nothing about first clears.
    ASSERT_FALSE(firstItems.empty());

    // First win: clear gold and tokens on top of the kill gold and its tokens, then the first-clear items.
    const int gold0 = s.GoldNumber;
    g->GoldReward_MonsterKill = 50;
    g->StageEndResult(1);
    // The kill gold of 50 brings 10 tokens of its own, which share one cell with the clear tokens.
    std::vector<Cell> want = {{"Gold", std::to_string(50 + clearGold), false},
                              {"Token", std::to_string(clearTokens + 10), false}};
    want.insert(want.end(), firstItems.begin(), firstItems.end());
    EXPECT_EQ(Cells(f), want);
    EXPECT_EQ(s.GoldNumber - gold0, 50 + clearGold);
    EXPECT_TRUE(g->StageFirstClear);
    EXPECT_TRUE(s.StageFirstClearCheck[1][4]);
    EXPECT_TRUE(s.N_StageClearCheck[1][4]);
    // A win adds one to the limiter's count; the loss loop below checks that a loss leaves it
    // alone.
    EXPECT_EQ(s.MacroDetectionCount_Day, 1);

    // A repeat win pays the clear again but no first-clear items.
    g = f.enterNormal(1, 4);
    g->GoldReward_MonsterKill = 0;
    g->StageEndResult(1);
    EXPECT_EQ(Cells(f), (std::vector<Cell>{{"Gold", std::to_string(clearGold), false},
                                           {"Token", std::to_string(clearTokens), false}}));
    EXPECT_FALSE(g->StageFirstClear);

    // A loss: kill gold and its tokens only; no flag, progress or limiter.
    struct Loss { int killGold; const char* tokens; };
    // The token counts fit 19% of the kill gold with fractions going up: 5 gives 0.95, so 1; 50
    // gives 9.5, so 10; 1000 gives exactly 190.
    for (const Loss& l : {Loss{5, "1"}, Loss{50, "10"}, Loss{1000, "190"}}) {
        g = f.enterNormal(1, 7);
        // Read again for every loss, because the wins above have already changed both values.
        const int progress = s.ProgressStage, day = s.MacroDetectionCount_Day;
        g->GoldReward_MonsterKill = l.killGold;
        g->CastleHp = 0;
        g->StageEndResult(0);
        EXPECT_EQ(Cells(f), (std::vector<Cell>{{"Gold", std::to_string(l.killGold), false}, {"Token", l.tokens, false}}))
            << l.killGold;
        EXPECT_FALSE(s.StageFirstClearCheck[1][7]);
        EXPECT_FALSE(s.N_StageClearCheck[1][7]);
        EXPECT_EQ(s.ProgressStage, progress);
        EXPECT_EQ(s.MacroDetectionCount_Day, day);
        EXPECT_TRUE(Active(f, "GameOverBack"));
        EXPECT_FALSE(Active(f, "NextButton"));
    }

    // Nothing earned, no cell.
    g = f.enterNormal(1, 7);
    g->StageEndResult(0);
    EXPECT_TRUE(Cells(f).empty());
}

TEST(StageEndRewards, OtherKinds) {
    BattleFixture f;
    Singleton& s = f.S();
    // Competition: honor coins by the wave reached, no gold or tokens.
    struct Fight { int title, wave; std::vector<Cell> cells; int coins; };
    // Wave 1 pays nothing, so its expected row is empty. The coins depend on the title as well as
    // on the wave.
    for (const Fight& c : {Fight{1, 1, {}, 0}, Fight{1, 3, {{"HonorCoin", "2", false}}, 2},
                           Fight{3, 6, {{"HonorCoin", "6", false}}, 6}}) {
        GameScene* g = f.enter(StageKind::Fight, [&](Singleton& m) {
            m.TitleStageSelect = c.title;
            m.StageSelect = 1;
        });
        const int coins0 = s.HonorCoinNumber, gold0 = s.GoldNumber;
        g->WaveNumber = c.wave;
        // Kill gold is set on purpose: neither a gold cell nor a change in GoldNumber may come of
        // it.
        g->GoldReward_MonsterKill = 40;
        g->StageEndResult(1);
        EXPECT_EQ(Cells(f), c.cells) << c.wave;
        EXPECT_EQ(s.HonorCoinNumber - coins0, c.coins);
        EXPECT_EQ(s.GoldNumber, gold0);
        EXPECT_FALSE(Active(f, "ButtonGrid/ReGameButton"));
    }

    // Ranking: kill gold and its tokens.
    GameScene* g = f.enter(StageKind::Ranking);
    g->GoldReward_MonsterKill = 1000;
    // Ranking pays its kill gold even though the outcome passed here is a loss.
    g->StageEndResult(0);
    EXPECT_EQ(Cells(f), (std::vector<Cell>{{"Gold", "1000", false}, {"Token", "190", false}}));

    // A won tower floor adds the floor's rewards and moves on a floor; a lost one does neither.
    s.M_TowerStageCount = 4;
    g = f.enter(StageKind::Special);
    g->GoldReward_MonsterKill = 20;
    g->StageEndResult(1);
    std::vector<std::string> names;
    std::vector<int> nums;
    // The reward index is one below the floor count: with the count at 4 the floor being won is
    // index 3. The count must be set before entering and is 5 once the win is handled.
    s.TowerRewardItem(names, nums, 3);
    std::vector<Cell> want = {{"Gold", "20", false}, {"Token", "4", false}};
    for (int i = 0; i < eItem_Count; ++i)
        if (nums[i] > 0) want.push_back({s.Item[i], Singleton::ItemRewardStrView(0, nums[i]), true});
    EXPECT_EQ(Cells(f), want);
    EXPECT_EQ(s.M_TowerStageCount, 5);
    EXPECT_FALSE(Active(f, "ButtonGrid/ReGameButton"));
    g = f.enter(StageKind::Special);
    g->StageEndResult(0);
    EXPECT_EQ(s.M_TowerStageCount, 5);
}

TEST(StageEndProgress, FurthestStageOpensTheNextTitle) {
    BattleFixture f;
    Singleton& s = f.S();
    // Progress is placed on the stage about to be won, because only a win at the furthest point
    // moves it. Stage 30 ends a title, so the win carries over to 2-1 instead of 1-31.
    s.ProgressTitle = 1;
    s.ProgressStage = 30;
    GameScene* g = f.enterNormal(1, 30);
    g->StageEndResult(1);
    EXPECT_EQ(s.ProgressTitle, 2);
    EXPECT_EQ(s.ProgressStage, 1);
    // Slot 0 is no playable stage; it is set when the title opens.
    EXPECT_TRUE(s.N_StageClearCheck[2][0]);
    EXPECT_TRUE(Active(f, "ButtonGrid/NextButton"));
    EXPECT_EQ(T(f, "ButtonGrid/NextButton/NextStage"), "2-1");
    // Next after t-30 starts (t+1)-1.
    g->StageEnd_NextStageButtonTouch();
    EXPECT_EQ(s.TitleStageSelect, 2);
    EXPECT_EQ(s.StageSelect, 1);
    // The button is disabled by its first tap, so a second tap cannot advance the selection again.
    EXPECT_FALSE(Interactable(f, "ButtonGrid/NextButton"));

    // An earlier stage changes no progress.
    g = f.enterNormal(1, 12);
    g->StageEndResult(1);
    EXPECT_EQ(s.ProgressTitle, 2);
    EXPECT_EQ(s.ProgressStage, 1);
    EXPECT_EQ(T(f, "ButtonGrid/NextButton/NextStage"), "1-13");

    // The last stage of the last title has no next stage.
    s.ProgressTitle = 9;
    s.ProgressStage = 29;
    g = f.enterNormal(9, 29);
    g->StageEndResult(1);
    EXPECT_EQ(s.ProgressStage, 30);
    g = f.enterNormal(9, 30);
    g->StageEndResult(1);
    EXPECT_FALSE(Active(f, "ButtonGrid/NextButton"));
    EXPECT_TRUE(Active(f, "GameClearBack"));
}

TEST(StageEndFlow, EndsOnceAfterAShortWaitOfGameTime) {
    BattleFixture f;
    Singleton& s = f.S();
    GameScene* g = f.enterNormal(1, 2);
    engine::Time& time = f.w->time();
    // The wait runs on scaled time, so the scale is set explicitly before the countdown starts.
    time.timeScale = 1;
    g->PlayTime = 125.7f;
    g->MonsterDeathNumQuest = 7;
    const int main0 = s.MainQuestNumber[eQuest_MonsterKill], daily0 = s.DailyQuestNumber[eQuest_MonsterKill];
    // The first call fixes the outcome as a win. The later call with 0 must not replace it, which
    // the GameClearBack and GameOverBack checks below confirm.
    g->StageEndView(1);
    g->MonsterMake(10, 0, 0, 0, false, 0);
    g->Collision_MonsterAttackDamage(500, g->MonsterList.back()->child(0));  // after the end: ignored
    EXPECT_FLOAT_EQ(g->CastleHp, 100);
    g->StageEndView(0);  // ignored too

    // No time passes while paused.
    time.timeScale = 0;
    f.w.frames(60);
    EXPECT_FALSE(f.find("StageEndRoot/StageEndPanel")->activeSelf());
    time.timeScale = 1;
    // The panel opens between 10 frames (0.167 s) and 13 frames (0.217 s) of running time. The 60
    // paused frames before count for nothing.
    f.w.frames(10);  // 0.167 s
    EXPECT_FALSE(f.find("StageEndRoot/StageEndPanel")->activeSelf());
    f.w.frames(3);
    EXPECT_TRUE(f.find("StageEndRoot/StageEndPanel")->activeSelf());
    EXPECT_TRUE(Active(f, "GameClearBack"));
    EXPECT_FALSE(Active(f, "GameOverBack"));
    // 125.7 s is cut to 125 whole seconds, which is 2 minutes and 5 seconds.
    EXPECT_EQ(T(f, "PlayTimeRoot/PlayTimeText"), "2:05");
    EXPECT_EQ(s.MainQuestNumber[eQuest_MonsterKill] - main0, 7);
    EXPECT_EQ(s.DailyQuestNumber[eQuest_MonsterKill] - daily0, 7);
    f.w.frames(60);
    EXPECT_EQ(s.MainQuestNumber[eQuest_MonsterKill] - main0, 7);  // the result step ran once

    // Competition and world-boss battles count their challenge, win or lose.
    const int fight0 = s.MainQuestNumber[eQuest_FightStage], dailyFight0 = s.DailyQuestNumber[eQuest_FightStage];
    g = f.enter(StageKind::Fight, [](Singleton& m) { m.TitleStageSelect = 1; });
    g->StageEndResult(0);
    EXPECT_EQ(s.MainQuestNumber[eQuest_FightStage] - fight0, 1);
    EXPECT_EQ(s.DailyQuestNumber[eQuest_FightStage] - dailyFight0, 1);
}

// Each battle ends as a loss with no castle health, so the offer doubles only what the kills or
// waves earned. In normal stages the button appears from 1-10 on; with nothing to double it stays
// visible but disabled.
TEST(StageEndBonus, AvailabilityByKindAndStage) {
    struct Case {
        const char* what;
        StageKind kind;
        int title, stage, killGold, wave;
        bool shown, usable;
        // The offer is doubled before it is rounded up: 1.2 coins become 2.4 and then 3, not twice
        // the 2 coins the stage itself pays at that wave.
        std::vector<Cell> offer;
    };
    const Case cases[] = {
        {"1-9 no bonus", StageKind::Basic, 1, 9, 100, 1, false, false, {}},
        {"1-10 twice gold and tokens", StageKind::Basic, 1, 10, 100, 1, true, true,
         {{"Gold", "200", false}, {"Token", "38", false}}},
        {"zero amounts", StageKind::Basic, 2, 1, 0, 1, true, false, {}},
        {"competition with no coins", StageKind::Fight, 1, 1, 0, 1, true, false, {}},
        {"competition 1.2 coins offers 3", StageKind::Fight, 1, 1, 0, 3, true, true, {{"HonorCoin", "3", false}}},
        {"ranking", StageKind::Ranking, 1, 1, 10, 1, true, true, {{"Gold", "20", false}, {"Token", "4", false}}},
        {"world boss", StageKind::WorldBoss, 1, 1, 10, 1, false, false, {}},
        {"damage test", StageKind::DamageCheck, 1, 1, 10, 1, false, false, {}},
    };
    for (const Case& c : cases) {
        BattleFixture f;
        GameScene* g = f.enter(c.kind, [&](Singleton& s) {
            s.TitleStageSelect = c.title;
            s.StageSelect = c.stage;
        });
        ASSERT_NE(g, nullptr) << c.what;
        g->GoldReward_MonsterKill = c.killGold;
        g->WaveNumber = c.wave;
        g->CastleHp = 0;
        g->StageEndResult(0);
        EXPECT_EQ(Active(f, "ButtonGrid/AdsButton"), c.shown) << c.what;
        // Interactable ignores visibility, so it is combined with the expected visibility; for a
        // hidden button its own state does not matter.
        EXPECT_EQ(Interactable(f, "ButtonGrid/AdsButton") && c.shown, c.usable) << c.what;
        EXPECT_EQ(g->AdsRewardAvailable, c.usable) << c.what;
        EXPECT_EQ(Cells(f, "AdsPopRoot/AdsPopup/ItemImage/Content"), c.offer) << c.what;
    }
}

TEST(StageEndBonus, TakenOnceClosingKeepsIt) {
    BattleFixture f;
    Singleton& s = f.S();
    GameScene* g = f.enterNormal(1, 10);
    g->GoldReward_MonsterKill = 100;
    g->CastleHp = 0;
    g->StageEndResult(0);
    // Read after StageEndResult, so the stage's normal payout is already included and the
    // differences below hold the bonus alone.
    const int gold0 = s.GoldNumber, tokens0 = s.TokenNumber;
    g->StageEnd_AdsButtonButtonTouch();
    EXPECT_TRUE(Active(f, "AdsPopRoot/AdsPopup"));
    g->AdsCloseButtonTouch();
    EXPECT_FALSE(Active(f, "AdsPopRoot/AdsPopup"));
    EXPECT_TRUE(g->AdsRewardAvailable);
    EXPECT_EQ(s.GoldNumber, gold0);

    g->StageEnd_AdsButtonButtonTouch();
    // Two taps in a row must pay once: 2 * 100 gold, not 400.
    g->AdsViewButtonTouch();
    g->AdsViewButtonTouch();
    EXPECT_EQ(s.GoldNumber - gold0, 200);
    EXPECT_EQ(s.TokenNumber - tokens0, 38);
    EXPECT_FALSE(Interactable(f, "ButtonGrid/AdsButton"));
    EXPECT_FALSE(Active(f, "ButtonGrid/AdsButton/AdsItemViewImageBack"));
    EXPECT_FALSE(f.find("Canvas_Loading")->child(0)->activeSelf());
    EXPECT_TRUE(Active(f, "AdsRewardRoot/RewardPopup"));
    EXPECT_EQ(Cells(f, "AdsRewardRoot/RewardPopup/Panel/RewardGrid"),
              (std::vector<Cell>{{"Gold", "200", false}, {"Token", "38", false}}));
    // Gives the popup time to finish sliding in; its panel comes to rest at y = 0.
    f.w.frames(40);
    EXPECT_NEAR(P(f, "AdsRewardRoot/RewardPopup/Panel")->localPosition().y, 0, 1e-3);
    g->AdsRewardCloseButtonTouch();
    EXPECT_FALSE(Active(f, "AdsRewardRoot/RewardPopup"));
}

TEST(StageEndLimiter, RepeatRunsAndWinsSinceSignIn) {
    BattleFixture f;
    Singleton& s = f.S();
    GameScene* g = f.enterNormal(2, 5);
    GameObject* popup = P(f, "MacroNoticePopupRoot/MacroNoticePopup");
    ASSERT_NE(popup, nullptr);
    // Plays `n` wins of title-stage and returns the win numbers (1-based, of this call) that fired.
    auto wins = [&](int title, int stage, int n) {
        std::vector<int> fired;
        for (int i = 1; i <= n; ++i) {
            // MacroCheckMake reads the stage from this selection, so a win can be simulated
            // without playing or re-entering a stage.
            s.TitleStageSelect = title;
            s.StageSelect = stage;
            // Hidden before each call, so a visible popup afterwards must come from this win.
            popup->setActive(false);
            g->MacroCheckMake();
            if (popup->activeSelf()) {
                fired.push_back(i);
                engine::Vector3 p = popup->child(0)->localPosition();
                // The position is random in whole units within half-open ranges, -150 up to but
                // excluding 150 and -300 up to but excluding 300, hence the limits 149 and 299.
                EXPECT_GE(p.x, -150);
                EXPECT_LE(p.x, 149);
                EXPECT_GE(p.y, -300);
                EXPECT_LE(p.y, 299);
                EXPECT_EQ(p.x, std::floor(p.x));
                EXPECT_FALSE(Active(f, "ButtonGrid/ReGameButton"));
                // Firing hides the replay button. It is shown again so that the next firing has to
                // hide it anew.
                P(f, "ButtonGrid/ReGameButton")->setActive(true);
            }
        }
        return fired;
    };
    // The first win starts the run and the next 20 are repeats, so it fires at win 21 and after 20
    // more at 41.
    EXPECT_EQ(wins(2, 5, 41), (std::vector<int>{21, 41}));
    s.MacroDetectionCount_Day = 0;
    // Clearing the remembered stage ends the old run; otherwise the next 2-5 win would continue it
    // and not count as a first.
    s.MacroDetectionTitle = s.MacroDetectionStage = 0;
    EXPECT_TRUE(wins(2, 5, 20).empty());
    EXPECT_TRUE(wins(2, 6, 1).empty());
    EXPECT_EQ(wins(2, 5, 21), (std::vector<int>{21}));  // the run restarted at the first 2-5 after 2-6

    // Every 100th won stage since sign-in fires, repeats or not.
    s.MacroDetectionCount_Day = 0;
    std::vector<int> fired;
    // Alternates 3-2 and 3-1 so that no stage follows itself. The repeat rule stays quiet and only
    // the count of wins can fire. The count was zeroed above because the earlier calls had raised
    // it.
    for (int i = 1; i <= 100; ++i)
        if (!wins(3, 1 + i % 2, 1).empty()) fired.push_back(i);
    EXPECT_EQ(fired, (std::vector<int>{100}));

    g->MacroOKButtonButtonTouch();
    EXPECT_FALSE(popup->activeSelf());
}

TEST(StageEndDriver, ALostStageShowsTheResultScreenAndHomeGoesToTheLobby) {
    // No hero is placed, so 600 seconds are enough to lose with a score of 0. The bonus button
    // stays hidden because 1-2 comes before 1-10. The final check looks for a lobby button to show
    // that the scene changed.
    const std::string script =
        "battle normal 1 2\n"
        "tap WaveStartButton\n"
        "seconds 600\n"
        "expect GameOverBack active == true\n"
        "expect GameClearBack active == false\n"
        "expect ReGameButton active == true\n"
        "expect NextButton active == false\n"
        "expect AdsButton active == false\n"
        "expect ScoreNumberText text == 0\n"
        "tap HomeButton\n"
        "seconds 2\n"
        "expect DamageCheckMapButton active == true\n";
    EXPECT_EQ(testing_support::runGameScript(script), 0);
}
