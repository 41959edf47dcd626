// The end of a battle: the flash, the short wait, then the result step that works out the score,
// raises the quests, pays the rewards, sets the clear flags and progress, shows the result screen
// and saves everything. Every reward is granted and saved locally before any server call.

#include <cmath>
#include <string>

#include "battle/combat/monsters/MonsterInfo.h"
#include "battle/field/GameScene.h"
#include "core/GameEnums.h"
#include "core/Singleton.h"
#include "core/notices/ReviewRequestPopupScript.h"
#include "core/server/GameServer.h"
#include "core/ui/Widgets.h"
#include "platform/server/Client.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/time/Routine.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using engine::GameObject;
using ui::SetText;

namespace {

// Gives null when the root, the path or the button component is missing, so callers can wire a
// button inside an if and a missing one is passed over.
engine::Button* ButtonIn(GameObject* root, const char* path) {
    GameObject* o = root ? root->find(path) : nullptr;
    return o ? o->getComponent<engine::Button>() : nullptr;
}

void Show(GameObject* root, const char* path, bool on) {
    if (GameObject* o = root ? root->find(path) : nullptr) o->setActive(on);
}

// The panel is found by position, not by name: it must stay the first child of StageEndRoot.
GameObject* StageEndPanelOf(GameObject* root) { return root ? root->child(0) : nullptr; }

}  // namespace

// Clears the per-battle counters, looks up the scene roots and wires the buttons of the result
// screen and the bonus popup. It has to run before StageEndView, because the later steps work from
// the roots kept here. Each run adds listeners without clearing old ones, so it is meant to run
// once for a set of scene objects.
void GameScene::StageEndMake() {
    MonsterKillScore = 0;
    GoldReward_MonsterKill = 0;
    GoldReward_Clear = 0;
    TokenRewardAllNumber = 0;
    TokenReward_Clear = 0;
    MonsterKillScoreNew = 0;
    MonsterKillScore_WaveNew = 0;
    BonusScore = 0;
    BonusScoreNew = 0;
    // Tokens per unit of kill gold: 100 gold from kills gives 19 tokens.
    TokenReward_GoldPer = 0.19f;
    // Opens the gate that StageEndView closes; while this is true no stage end can start.
    StageEndCheck = false;
    engine::World& w = world();
    StageEndRoot = w.find("StageEndRoot");
    Canvas_Loading = w.find("Canvas_Loading");
    FadeImage = w.find("FadeImage");
    AdsPopRoot = w.find("AdsPopRoot");
    GameObject* panel = StageEndPanelOf(StageEndRoot);
    if (auto* b = ButtonIn(panel, "ButtonGrid/ReGameButton")) b->onClick.add([this] { RegameTouch(); });
    if (auto* b = ButtonIn(panel, "ButtonGrid/HomeButton")) b->onClick.add([this] { StageEnd_HomeButtonTouch(); });
    if (auto* b = ButtonIn(panel, "ButtonGrid/NextButton")) b->onClick.add([this] { StageEnd_NextStageButtonTouch(); });
    if (auto* b = ButtonIn(panel, "ButtonGrid/AdsButton")) b->onClick.add([this] { StageEnd_AdsButtonButtonTouch(); });
    GameObject* pop = AdsPopRoot ? AdsPopRoot->child(0) : nullptr;
    if (auto* b = ButtonIn(pop, "CloseButton")) b->onClick.add([this] { AdsCloseButtonTouch(); });
    if (auto* b = ButtonIn(pop, "BuyWindowButton")) b->onClick.add([this] { AdsViewButtonTouch(); });
}

void GameScene::StageEndView(int clearCheck) {
    // A stage ends once: a castle hit after the last kill, or a second call, changes nothing.
    if (StageEndCheck) return;
    // Set before the wait starts, so a second call during the 0.2 seconds is refused as well.
    StageEndCheck = true;
    if (auto* image = FadeImage ? FadeImage->getComponent<engine::Image>() : nullptr) {
        // The flash starts fully transparent, rises to 0.8 alpha in 0.4 seconds and fades out over
        // 1 second. The result step comes after 0.2 seconds, so the panel opens while the flash is
        // still rising.
        image->setColor(engine::Color(1, 1, 1, 0));
        auto& tweens = world().service<engine::TweenRunner>();
        auto get = [image] { return image->color(); };
        auto set = [image](engine::Color c) { image->setColor(c); };
        tweens.sequence()
            ->append(tweens.tweenAlpha(image, get, set, 0.8f, 0.4f))
            .append(tweens.tweenAlpha(image, get, set, 0, 1));
    }
    engine::logInfo("stageend", clearCheck == 1 ? "스테이지 클리어" : "스테이지 실패");
    startRoutine(StageEndViewDelay(0.2f, clearCheck));
}

// Both parameters are taken by value, so they live in the coroutine's own frame and stay valid
// after StageEndView has returned.
engine::Routine GameScene::StageEndViewDelay(float time, int clearCheck) {
    co_await engine::wait::seconds(time);
    StageEndResult(clearCheck);
}

// Runs the whole result step; 1 means a win and any other value a loss. The order matters: the
// score comes before the texts that show it, the rewards before the outcome and the bonus that
// read them, and the save after all of these changes.
void GameScene::StageEndResult(int clearCheck) {
    Singleton& s = S();
    GameObject* panel = StageEndPanelOf(StageEndRoot);
    if (panel) panel->setActive(true);

    // Play time as m:ss; whole hours are dropped.
    const int minutes = static_cast<int>(std::fmod(PlayTime / 60.0f, 60.0f));
    // A play time of 125.7 seconds gives 2 and 5, shown as 2:05; 3700 seconds gives 1:40, as the
    // full hour falls away.
    const int seconds = static_cast<int>(std::fmod(PlayTime, 60.0f));
    if (GameObject* root = panel ? panel->findChild("PlayTimeRoot") : nullptr)
        SetText(root->child(0), std::to_string(minutes) + ":" + engine::text::formatD2(seconds));

    StageEndScoreMake();
    if (GameObject* root = panel ? panel->findChild("ScoreRoot") : nullptr) {
        // Ranking stages show the New pair of scores, the same pair AllScore is summed from there,
        // so the three numbers on screen belong together.
        const bool ranking = s.RankingStageCheck;
        SetText(root->findChild("ScoreNumberText"), engine::text::formatThousands(AllScore));
        SetText(root->findChild("MonsterScoreNumberText"),
                engine::text::formatThousands(ranking ? MonsterKillScoreNew : MonsterKillScore));
        SetText(root->findChild("BonusScoreNumberText"), engine::text::formatThousands(ranking ? BonusScoreNew : BonusScore));
    }

    // Quests count wins and losses alike; the main counter goes first.
    auto quest = [&s](int kind, int count) {
        s.QuestCompleteCode(1, kind, count);
        s.QuestCompleteCode(0, kind, count);
    };
    quest(eQuest_MonsterKill, MonsterDeathNumQuest);
    if (s.WorldBossStageCheck) quest(eQuest_BossChallenge, 1);
    if (s.FightStageCheck) quest(eQuest_FightStage, 1);

    // Must come before StageEndOutcome: it sets StageFirstClear, which decides there whether the
    // clear-time reward is handed out.
    StageEndRewardMake(clearCheck);
    RankingScoreMake();
    StageEndOutcome(clearCheck);

    // StageEndOutcome has already shown the win or loss banner, so both are hidden again here; the
    // boss block takes the same place on the panel.
    if (s.WorldBossStageCheck) {
        engine::logInfo("stageend", "월드보스 종료 화면 띄우기");
        Show(panel, "GameClearBack", false);
        Show(panel, "GameOverBack", false);
        Show(panel, "ButtonGrid/ReGameButton", false);
        Show(panel, "BossEndRoot", true);
        WorldBossDamageAdd(panel ? panel->find("BossEndRoot/WorldBossCell") : nullptr);
    } else if (s.FightStageCheck) {
        FightClearTimeRewardGet();
        Show(panel, "ButtonGrid/ReGameButton", false);
    } else if (s.SpecialStageCheck) {
        Show(panel, "ButtonGrid/ReGameButton", false);
    }

    // Needs the finished gold, token and coin totals, since the bonus is worked out from them.
    StageEndAdsRewardMake();
    StageEndLog();
    // Comes last so that the save takes in the rewards, clear flags and progress changed above.
    // The bonus is paid later, when the player confirms it, and is stored by its own grant.
    s.Server_SaveData(1, 1, true, Canvas_Loading ? Canvas_Loading->child(0) : nullptr);
}

// Works out two scores side by side: the plain pair, and the New pair that also counts damage to
// monsters still alive. RankingStageCheck picks which one becomes AllScore.
void GameScene::StageEndScoreMake() {
    Singleton& s = S();
    if (s.FightStageCheck) {
        // Scaled before the castle bonus is taken, so that bonus follows the scaled score. The
        // product is cut down, not rounded: 101 points at a factor of 1.5 become 151.
        MonsterKillScore = static_cast<long long>(FightStageScoreCal * static_cast<double>(MonsterKillScore));
        BonusScore = static_cast<long long>(FightStageScoreCal * static_cast<double>(BonusScore));
    }

    // Monsters still standing give points for the health they lost.
    int alive = 0;
    for (const auto& m : MonsterList) {
        auto* info = m ? m->getComponent<MonsterInfo>() : nullptr;
        // Dead monsters are left out here, and a MaxHp of 0 would divide by zero below.
        if (!info || info->Hp <= 0 || info->MaxHp <= 0) continue;
        // With 50 of 200 health left and 30 points, the part is 150 * 30 / 200 = 22.5, which
        // counts as 22. The cut is made for each monster, so fractions never add up across the
        // list.
        const float part = (info->MaxHp - info->Hp) * static_cast<float>(info->ScorePoint) / info->MaxHp;
        alive += static_cast<int>(part);
    }
    // Has to be added before the castle bonus below, which is a share of this sum.
    MonsterKillScoreNew += alive;
    engine::logInfo("stageend", "체력비례추가점수All: ", alive);

    // Castle bonus; a fallen castle gives none.
    const float r = CastleMaxHp > 0 ? CastleHp / CastleMaxHp : 0.0f;
    // The bonus is at most 30 percent of the kill score, reached with an undamaged castle. With 50
    // of 200 health left and 1000 points it is 0.25 * 1000 * 0.3 = 75.
    const float castle = r * static_cast<float>(MonsterKillScore) * 0.3f;
    const float castleNew = r * static_cast<float>(MonsterKillScoreNew) * 0.3f;
    BonusScore += static_cast<long long>(castle);
    BonusScoreNew += static_cast<long long>(castleNew);
    engine::logInfo("stageend", "몬스터 처치점수 보너스:", r * static_cast<float>(MonsterKillScore));
    engine::logInfo("stageend", "몬스터 처치점수 보너스 New:", r * static_cast<float>(MonsterKillScoreNew));

    // Placed between the bonuses and the sum, so any change it makes to the score fields is part
    // of AllScore.
    ArtifactApply_ScoreAdd();

    // A float holds whole numbers exactly up to 16,777,216; a sum of 16,777,217 is stored as
    // 16,777,216.
    const long long sum = s.RankingStageCheck ? MonsterKillScoreNew + BonusScoreNew : MonsterKillScore + BonusScore;
    // Kept to single precision: the server rows only compare scores.
    AllScore = static_cast<long long>(static_cast<float>(sum));
    // Both logs show the sums before the cast to float, so for very large scores they can differ
    // slightly from AllScore.
    engine::logInfo("stageend", "점수:", MonsterKillScore + BonusScore);
    engine::logInfo("stageend", "Rank점수:", MonsterKillScoreNew + BonusScoreNew);
}

// Shows the win or loss banner. For a won basic stage it also offers the next stage, marks the
// clear flag and moves the progress on; other stage kinds stop after the banner.
void GameScene::StageEndOutcome(int clearCheck) {
    Singleton& s = S();
    GameObject* panel = StageEndPanelOf(StageEndRoot);
    if (clearCheck != 1) {
        Show(panel, "GameOverBack", true);
        return;
    }
    Show(panel, "GameClearBack", true);
    if (!s.BasicStageCheck) return;
    const int t = s.TitleStageSelect, st = s.StageSelect;

    const bool store = s.InAppStoreCheckNumber == 0 || (s.InAppStoreCheckNumber == 1 && !s.DeviceStoreCheck);
    if (store && !s.ReviewCheck && t == 1 && st == 30) {
        // The flag is saved before the popup is made, so the request comes up at most once, on a
        // win of stage 1-30.
        s.ReviewCheck = true;
        s.SaveKey(s.ReviewCheck_Key);
        if (GameObject* root = panel ? panel->findChild("ReviewRequestRoot") : nullptr)
            engine::Resources::instantiate(world(), kReviewRequestPopupPath, root);
    }

    // The very last stage has no successor, so NextButton keeps the hidden state it was built
    // with. Elsewhere 2-5 leads to 2-6, and the last stage of title 2 leads to 3-1.
    if (!(t == s.AllTitleNumber && st == s.OneTilteAllStageNumber)) {
        const bool lastOfTitle = st >= s.OneTilteAllStageNumber;
        const std::string next =
            lastOfTitle ? std::to_string(t + 1) + "-1" : std::to_string(t) + "-" + std::to_string(st + 1);
        Show(panel, "ButtonGrid/NextButton", true);
        SetText(panel ? panel->find("ButtonGrid/NextButton/NextStage") : nullptr, next);
        engine::logInfo("stageend", "스테이지 표시:", next);
    }

    if (t >= 0 && t < static_cast<int>(s.N_StageClearCheck.size()) && st >= 0 &&
        st < static_cast<int>(s.N_StageClearCheck[t].size())) {
        s.N_StageClearCheck[t][st] = true;
        s.SaveKey(s.N_StageClearCheck_Key);
    }

    if (StageFirstClear) StageClearTimeRewardGet();

    // Only the furthest stage reached moves the progress on.
    if (s.ProgressTitle == t && s.ProgressStage == st) {
        // Replaying an older stage never gets here. Within a title only the stage number rises;
        // after its last stage the title rises and the stage returns to 1.
        if (s.ProgressStage < s.OneTilteAllStageNumber) {
            s.ProgressStage += 1;
            s.SaveKey(s.ProgressStage_Key);
        } else {
            s.ProgressTitle += 1;
            s.ProgressStage = 1;
            // Stage numbers start at 1, so slot 0 belongs to no stage; it is set when the progress
            // enters the new title.
            if (t + 1 < static_cast<int>(s.N_StageClearCheck.size())) s.N_StageClearCheck[t + 1][0] = true;
            s.SaveKeys({s.ProgressTitle_Key, s.ProgressStage_Key, s.N_StageClearCheck_Key});
        }
    }
}

void GameScene::StageEndLog() {
    Singleton& s = S();
    engine::World& w = world();
    // Two different lists are read: the Singleton's and the scene's own. With fewer than two
    // entries the value is logged as 0.
    const float baseAtk = s.HeroDataList.size() > 1 ? s.HeroDataList[1].ATK : 0.0f;
    const float atk = HeroDataList.size() > 1 ? HeroDataList[1].ATK : 0.0f;
    // The request lambda below captures this object by copy, so it does not depend on this
    // function's locals once the call has returned.
    nlohmann::json params = {{"스테이지종류", StageTextStr},
                             {"맵", StageString},
                             {"웨이브", WaveNumber},
                             {"점수", AllScore},
                             {"골드", GoldRewardAllNumber},
                             {"토큰", TokenRewardAllNumber},
                             {"명예코인", FightStage_CoinReward},
                             {"골드_클리어", GoldReward_Clear},
                             {"골드_몬스터킬", GoldReward_MonsterKill},
                             {"최대공격력", DamageCheckLog},
                             {"영웅1_기본공격력", baseAtk},
                             {"영웅1_공격력", atk},
                             {"영웅_첫생성공격력", LogSaveData[0]},
                             {"영웅_첫생성치명타데미지", LogSaveData[1]},
                             {"언어", w.device().systemLanguage()}};
    // The reply is not waited for and not looked at.
    w.service<GameServer>().client().async(
        [params](platform::server::Client& c) { return c.insertLog("스테이지_종료_정보", params); }, nullptr);
}

void GameScene::StageEnd_HomeButtonTouch() {
    ButtonSound();
    StageToMainCheckMake();
    engine::Time& t = world().time();
    // Puts the speed back to normal before the scene changes. The fixed step is computed from
    // timeScale, so it has to be set second.
    t.timeScale = 1;
    t.fixedDeltaTime = 0.02f * t.timeScale;
    S().SceneFadeMake("MainScene", true);
}

// Moves the selection on and reloads the battle scene. It does not check for the last stage itself
// but relies on StageEndOutcome showing the button only when a next stage exists.
void GameScene::StageEnd_NextStageButtonTouch() {
    engine::logInfo("stageend", "다음스테이지");
    ButtonSound();
    Singleton& s = S();
    if (s.StageSelect < s.OneTilteAllStageNumber) {
        s.StageSelect += 1;
    } else {
        s.TitleStageSelect += 1;
        s.StageSelect = 1;
    }
    // A second tap while the scene fades would otherwise move the selection another stage on.
    if (auto* b = ButtonIn(StageEndPanelOf(StageEndRoot), "ButtonGrid/NextButton")) b->setInteractable(false);
    s.SceneFadeMake("GameScene", true);
}

void GameScene::StageEnd_ReGameButtonTouch() { RegameTouch(); }

// True only after basic and fight stages; other kinds clear it, so no value from an earlier battle
// is left behind.
void GameScene::StageToMainCheckMake() { S().StageToMainCheck = S().BasicStageCheck || S().FightStageCheck; }
