#pragma once
// The lobby scene's one controller. It runs the scene "MainScene" and hosts every lobby screen.
// Read this header as the map of the class: each section below says which folder holds its code.
//
// How this header is kept: one section per feature folder. A section's title line names, in its
// last parentheses, the folder (or file) that holds the code of the methods declared in it;
// tools/checks/check_controller_sections.py fails the tests when a method is defined anywhere
// else. Steps of screens not built yet are empty operations in lobby/shell/PendingSteps.cpp,
// declared in the last section with their calls already in place; a screen that arrives moves
// its steps out of there into its own files and section.
//
// Pointers to objects: the pages and widgets these fields point to belong to the lobby scene,
// which owns this controller too, so a Weak<T> is only needed for what may go earlier.

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "lobby/progression/worldboss/WorldBossRules.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

// The open lobby screen, held in Singleton::BackButtonState.
enum MainBackButtonState {
    eMain_Home = 1,
    eMain_StagePage = 2,
    eMain_BossPage = 3,
    eMain_Quit = 4,
    eMain_Setting = 5,
    eMain_Quest = 6,
    eMain_Mail = 7,
    eMain_Attendance = 8,
    eMain_AccountConnect = 9,
    eMain_NickName = 10,
    eMain_NickName_Popup = 11,
    eMain_Token = 12,
    eMain_TimeReward = 13,
    eMain_Search = 14,
    eMain_SearchReward = 15,
    eMain_Search_WorldBoss = 16,
    eMain_NormalStage = 17,
    eMain_FightStage = 18,
    eMain_StaminaPlus = 19,
    eMain_StaminaPlus_Ads = 20,
    eMain_InfiniteTower = 21,
    eMain_InfiniteTower_Reward = 22,
    eMain_Raning = 23,
    eMain_Raning_UserDetail = 24,
    eMain_WorldBoss_Record = 25,
    eMain_WorldBoss_Reward = 26,
    eMain_HeroPage = 27,
    eMain_HeroPage_Element = 28,
    eMain_HeroPage_HeroSelect = 29,
    eMain_HeroPage_HeroInfo = 30,
    eMain_HeroPage_HeroInfo_Option = 31,
    eMain_HeroPage_HeroInfo_Option_Info = 32,
    eMain_HeroPage_HeroInfo_Upgrade = 33,
    eMain_HeroPage_HeroUse = 34,
    eMain_ArtifactPage = 35,
    eMain_ArtifactPage_ArtifactSelect = 36,
    eMain_ArtifactPage_ArtifactSelect_Info = 37,
    eMain_ArtifactPage_ArtifactSelect_Info_Upgrade = 38,
    eMain_ArtifactPage_ArtifactSelect_Use = 39,
    eMain_ShopPage = 40,
    eMain_ShopPage_BuyWindow = 41,
    eMain_ShopPage_Gacha = 42,
    eMain_ShopPage_GachaPer = 43,
    eMain_ShopPage_Gold = 45,
    eMain_ShopPage_Honor = 48,
    eMain_ShopPage_Boss = 49,
    eMain_ShopPage_Free = 50,
};

class MainScene : public engine::Behaviour {
public:
    // ---- frame: construction, start order, return routing, per-frame step, pause (lobby/shell) --
    MainScene();
    bool isPaused = false;
    // The client's other-device check is polled each frame once the handler is set.
    bool ErrorHandlerPollCheck = false;
    engine::GameObject* MenuViewRoot = nullptr;
    engine::GameObject* HeroRoot = nullptr;
    engine::Weak<engine::GameObject> Canvas_Loading;
    engine::Weak<engine::GameObject> RewardRoot;
    engine::GameObject* ItemAllViewRoot = nullptr;
    engine::GameObject* BottomBack = nullptr;
    engine::Text* GoldText = nullptr;
    engine::Text* GemText = nullptr;
    engine::Color LimitColorRed;
    engine::Color LimitColorBlue;
    engine::GameObject* BattlePassRoot = nullptr;
    engine::GameObject* PassPointInfoRoot = nullptr;
    bool BattlePassFirstOpen = false;

    // Defaults the screens of later features read.
    float eSound_카드장착_Value = 0.35f;
    float eSound_UpgradeValue = 0.25f;
    int allTitleNumber = 5;
    int CardOpenNumber = 11;
    int TokenBoxOpenCount = 1;
    std::string InputText;
    std::vector<int> HeroUpgradePrice;

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void GameStart();
    // After a battle: back to the stage page at its title and scroll, or the tower or world-boss
    // page the battle came from, or the home screen.
    void ReturnRouting();
    void StageScrollDelay();
    void ServerErrorHandlerMake();
    void BattlePassMake();
    void BattlePassCloseButtonTouch();
    void BattlePointInfoCloseButtonTouch();
    // Every step of the start order and of the resume runs through here, named; a test fake
    // records the order.
    virtual void Step(std::string_view name, const std::function<void()>& fn);

    // ---- back key: one dispatch table over the screen states (lobby/shell) ------------------
    // What one press does in `state` with the flags of the screens open: the name of the closer
    // to run, or "" when the press does nothing.
    struct BackKeyFlags {
        bool itemsListOpen = false;
        bool drawRunning = false;
        bool tokenOpening = false;
        bool towerInfoOpen = false;
    };
    static std::string_view BackKeyCloser(int state, const BackKeyFlags& flags);
    void BackButtonTouch();
    void RunCloser(std::string_view name);

    // ---- shared services: tabs, counters, items list, row update, rewards, clock (lobby/shell) -
    bool IteeAllViewCheck = false;
    bool ShopFirstCheck = false;
    // Tokens that open one box.
    int TokenBoxOpenNumber = 100;
    engine::GameObject* StageSelectBack = nullptr;
    engine::GameObject* HeroSelectBack = nullptr;
    engine::GameObject* ArtifactSelectBack = nullptr;
    engine::GameObject* ShopBack = nullptr;

    void BottomMenuTapTouch(int num);
    void GoldPlusButtonTouch();
    void AllItemReset();
    void ItemAllViewButtonTouch();
    void ItemNameViewButtonTouch(int num);
    // Shows the loading overlay and sends `param` (column name -> value) as an update of the
    // player's "AllData" row. The reply hides the overlay; a failure adds 1 to PlayTimeNumber and
    // saves it (the local copy then wins the next sign-in); a success with logCheck sends a game
    // log of type `logtype` with the same columns.
    void ServerDataSave(const nlohmann::json& param, const std::string& logtype, bool logCheck);
    void LogInsertCode(const nlohmann::json& param, const std::string& logtype);
    // The twelve currency columns, in their order; callers add their own.
    static nlohmann::ordered_json AllItemParam();
    void RewardCellsCode(const std::string& itemStr, int itemCount);
    void RewardGetViewAni();
    // The server's clock as its "utcTime" text, or "" when it cannot be read. Blocking.
    std::string ServerTimeGet_R();
    engine::GameObject* LoadingOverlay() const;
    void DamageCheckMapButtonTouch();

    // ---- settings and account (lobby/shell) ------------------------------------------------
    void SettingSaveButtonTouch();
    void SettingLogoutButtonTouch();

    // ---- stage map and the normal stage start (lobby/progression) ---------------------------
    int C_StageAllNumber = 30;
    engine::GameObject* NormalStageButton = nullptr;
    engine::GameObject* StageBackRoot = nullptr;
    engine::GameObject* StageBackRoot1 = nullptr;
    engine::GameObject* StageScrollView = nullptr;
    engine::GameObject* StageInfo = nullptr;
    engine::GameObject* NextButton = nullptr;
    engine::GameObject* PrevButton = nullptr;
    engine::GameObject* NextUpdateRoot = nullptr;
    std::vector<engine::GameObject*> StageCell;
    std::vector<engine::GameObject*> StageLine;
    std::vector<engine::GameObject*> BattleCell;
    std::vector<int> StageCount;
    bool StageFirstCheck = false;
    bool PlayButtonCheck = false;
    int StageRewardFNum = 0;
    int StageRewardSearchNum = 0;

    void StageMenuMake();
    void NormalStageButtonTouch();
    void StageBackButtonTouch();
    void NextTitleButtonTouch();
    void PrevTitleButtonTouch();
    // Shows title page TitleStageSelect with its buttons and label (paging and the return).
    void StageTitlePageShow();
    void StageCellButtonTouch(int num);
    void StageRewardCode_First(int type, int itemNum, const std::string& itemName);
    void StageRewardCode_Search(int itemNum);
    void NormalStageInfo_CloseButtonTouch();
    void NormalStagePlayButtonTouch();
    // Clears the six stage-kind flags a stage start sets.
    void StageCheckResetCode();
    void PlayButtonCheckReset();
    void StageScrollBarValueSetting();
    engine::GameObject* StageScrollBar() const;

    // ---- exploration: the chance list, a run's rolls and a discovery (lobby/progression/search) -
    float SearchTime = 0.7f;
    // True while a run's bar and rolls go on; the back key waits meanwhile.
    bool SearchRunningCheck = false;
    std::vector<float> SearchRewardPer = std::vector<float>(20, 0);
    engine::GameObject* SearchViewRoot = nullptr;
    engine::GameObject* SearchInfoView = nullptr;
    engine::GameObject* RewardScrollViewContent = nullptr;

    void SearchMake();
    void SearchButtonTouch();
    void SearchStartButtonTouch();
    // Reads the player's newest boss, settles its levels once it is over, then refreshes the chance
    // list (searchCheck 0) or runs (1, from the spend's success reply).
    void SearchResult(int searchCheck);
    void SearchTouch_PerCalView(bool bossCheck);
    engine::Routine SearchLoading(float time, bool bossMakeCheck);
    engine::Routine BossEffect(float time, int bossNum);
    void SearchCloseButtonTouch();
    void SearchRewardOKButtonTouch();
    void BossEffectCloseButtonTouch();

    // ---- world boss: page, list, discovery, fight, records, rewards (lobby/progression/worldboss)
    float BossSettingTime = world_boss::kLifeMinutes;
    int BossCellFullNum = world_boss::kPageSize;
    int WorldBossEndDelayTime = world_boss::kSettleMinutes;
    std::string MyNameColor = world_boss::kMyNameColor;
    std::string UserNameColor = world_boss::kUserNameColor;
    // The player's boss level per type for the next discovery (exploration reads and settles it).
    std::vector<int> WorldBossLevelList;
    std::map<std::string, WorldBossDamageInfoData> WorldBossDamageInfoDataList;
    std::vector<std::string> WorldBossMonsteImageLoad;
    std::string WorldBossServerTimeSave;
    std::string BossStage_firstkey;
    int BossCellCheckNum = 0;
    bool WorldBossCell_DateCheck = false;
    bool WorldBossCellBreakCheck = false;
    bool RepeatCodeStopCheck = false;
    bool WorldBossFirstCheck = false;
    // The boss last shown by the record view cannot be fought.
    bool WorldBossPlayCheck = false;
    bool WorldBoss_UserCheck = false;
    int WorldBoss_UserBossNum = 0;
    int WorldBossResetTimeNumber = 0;
    std::string BossTableKeyIndate;
    // Each opening of the page is a listing of its own; replies and delayed pages of an older one
    // add nothing.
    int WorldBossListingNumber = 0;
    std::vector<engine::Weak<engine::GameObject>> WorldBossListCells;
    // Bosses whose reward claim waits for its reply: no second claim goes out meanwhile.
    std::set<std::string> WorldBossClaimsInFlight;
    std::vector<world_boss::BossDamageScoreData> BossDamageScoreDataList;
    std::vector<int> WorldBossItemRewardData;
    int WorldBossRecordOpeningNumber = 0;
    engine::GameObject* BossStageBackRoot = nullptr;
    engine::GameObject* WorldBossContent = nullptr;
    engine::GameObject* RecordRoot = nullptr;
    engine::GameObject* WorldBossRecordContent = nullptr;
    engine::GameObject* BossRewardRoot = nullptr;

    void WorldBossMake();
    void WordBossStageButtonTouch(int soundCheck);
    void WorldBossStageBackButtonTouch();
    void Reset_WordBossStageButtonTouch();
    engine::Routine WorldBossResetTimer(int time);
    // Inserts a boss of type bossRand found by the player; false when nothing was stored.
    bool WorldBossSearchMakeCode(int bossRand);
    // The boss clock in milliseconds (positive while ahead): "now" is the page's clock read, or a
    // fresh one; nothing when that read failed.
    std::optional<std::int64_t> WorldBossTimeCal_New(const std::string& time, float addTime) const;
    std::optional<std::int64_t> WorldBossTimeCal(const std::string& time, float addTime);
    // The server's clock as its "utcTime" text, or "0" when it cannot be read. Blocking.
    std::string ServerTimeGet();
    void WorldBossUserCheck(const world_boss::BossRow& row);
    void WorldBossPlayButtonTouch(engine::GameObject* cell);
    void WorldBossPlayButtonTouch_code();
    // A fight's stamina spend ended without success.
    void WorldBossPlayFailCode();
    void WorldBossCellMakeCode(const nlohmann::json& rows, const std::string& firstKey, int listing);
    void WorldBossCellMakeCode_ViewInfo(const world_boss::BossRow& row, engine::GameObject* cell, int recordCellCheck);
    void WorldBossCellMakeCode_CellEnd(const world_boss::BossRow& row, int hpCheck, engine::GameObject* cell,
                                       int recordCellCheck);
    void WorldBossCellMakeRepeatCode_FirstKey(const std::string& firstKey, int listing);
    engine::Routine WorldBossCellLoad_Delay(float time, std::string firstKey, engine::Weak<engine::GameObject> marker,
                                            int listing);
    void BossRecordMake();
    void WorldBossRecordButtonTouch(int num);
    void WorldBossRecordCloseButtonTouch();
    void WorldBossResult_Reward(const world_boss::BossRow& row);
    std::vector<int> WorldBossRewardRankDataCode(int bossType, int bossLv, int rank, int find_rank);
    void WorldBossRewardDataMake();
    void WorldBossRewardButtonTouch();
    void BossRewardCloseButtonTouch();
    void BossRewardAllGetButtonTouch();

    // ---- steps of screens not built yet (lobby/shell/PendingSteps.cpp) ----------------------
    bool TokenOpenLoadingCheck = false;
    bool GachaRunningCheck = false;
    void InfiniteTowerMake();
    void HeroSelectMenuMake();
    void HeroUpgradeMake();
    void ArtifactMake();
    void ShopMake();
    void TimeRewardMake();
    void TokenBoxMake();
    void QuestMake();
    void MailMake();
    void AttendanceMake();
    void RankingStageMake();
    void SettingMake();
    void StaminaPlusMake();
    void DailyQuestCheckCode(int a, int b);
    void TutorialMake();
    void TutorialStageTouch();
    void TutorialStage1CellTouch();
    void KeyboardCheckUpdate();
    void SettingButtonTouch();
    void TowerStagePlayLimitViewCode();
    void ScrollTouch();
    void HeroInfoSetting();
    void ScrollTouch_Artifact();
    void ArtifactInfoSetting();
    void GoldShopMake();
    void HonorShopMake();
    void BossShopMake();
    void FreeShopMake();
    void ShopTimeReset();
    void ShopBuyTextColorPriceReset();
    void FightStageMake();
    void BattleStageNameInfoView();
    // Re-syncs stamina pool typeNum (0 exploration, 1 competition, 2 world boss) from the clock.
    void StaminaTimerCal(int typeNum);
    // Spends one point of pool typeNum; its success reply starts what the point was for.
    void StaminaUserCal(int typeNum);
    void StaminaTimeCode();
    void InfiniteTowerButtonTouchCode();
    // Closers the back key runs.
    void SettingEXITButtonTouch();
    void ExitNoTouch();
    void SettingCloseTouch();
    void QuestCloseButtonTouch();
    void MailCloseButtonTouch();
    void AttendanceCloseButtonTouch();
    void SettingNoticeCloseButtonTouch();
    void NickNameMakeCloseButtonTouch();
    void IDCheckButtonTouch();
    void TokenBoxCloseButtonTouch();
    void GetTimeItem_Close();
    void BattleStageInfo_CloseButtonTouch();
    void StamiaPlusCloseButton();
    void StaminaFreeButtonCloseButton();
    void TowerArtifactInfoVeiwCloseButtonTouch();
    void InfiniteTowerBackButtonTouch();
    void TowerRewardViewCloseTouch();
    void RankingStageCloseTouch();
    void RankingUserDetailViewCloseButtonTouch();
    void ElementInfoView_CloseButtonTouch();
    void HeroInfoCloseButtonTouch();
    void HeroOptionCloseButtonTouch();
    void HeroOptionTypeViewCloseTouch();
    void UpgradeEffectImageRoot_OKButtonTouch();
    void HeroUseRootTouch();
    void ArtifactInfoCloseButtonTouch();
    void ArtifactUpgradeEffectImageRoot_OKButtonTouch();
    void ArtifactUseRootTouch();
    void BuyWindowButtonTouch_Close(int num);
    void HeroBuyOpenAfter_OKButtonTouch();
    void HeroGachaPerView_CloseButtonTouch();
    void BuyViewCloseButtonTouch();
    // The tower's artifact info view (its child "InfoViewBackImage" shows while open).
    engine::GameObject* TowerArtifactInfoVeiwBack = nullptr;
};

// The objects of "MainScene" without its controller (tests put a fake controller on them).
void MainSceneObjectsMake(engine::World& world);
// The stage page's part of them: "StageBackRoot" with the nine title maps, "StageBackRoot1".
void StageMapObjectsMake(engine::World& world);
// The stage button template "4UI/StageCellButton".
void RegisterStageCellButtonTemplate();
// Registers "MainScene" and the lobby's templates.
void RegisterLobbyScenes(engine::World& world);
