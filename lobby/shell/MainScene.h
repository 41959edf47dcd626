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
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

namespace platform::server {
struct Reply;
}
namespace engine {
class GameObject;
struct Sprite;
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

    // ---- quests: window, tabs, cells, claims, the daily reset (lobby/economy/quests) ---------
    engine::GameObject* QuestRoot = nullptr;
    engine::GameObject* ETCButtonRoot = nullptr;
    engine::GameObject* DailyContent = nullptr;
    engine::GameObject* MainContent = nullptr;
    bool QuestFirstCheck = false;
    // The button of the quests in the ETC row.
    int QuestNoticeDotNumber = 0;
    void QuestMake();
    void QuestButtonTouch();
    // 0 the daily quests, 1 the main quests.
    void QuestTypeButtonTouch(int num);
    void QuestTabShow(int num);
    void QuestGetRewardButtonTouch(int typeNum, int num);
    void DailyQuestViewCode(int ia);
    void QuestViewCode(int ia);
    void QuestCloseButtonTouch();
    // Closes the shared reward popup, for every lobby feature that shows it.
    void QuestRewardCloseTouch();
    // The daily reset: qCheck redraws the daily cells after a reset, loadingCheck shows the
    // loading overlay meanwhile. The server clock is read blocking; the row update is queued.
    void DailyQuestCheckCode(int qCheck, int loadingCheck);
    // Tab 0 (daily) or 1 (main) of the window's tab bar, and the dot of the ETC row's quest button.
    engine::GameObject* QuestTab(int num) const;
    engine::GameObject* QuestEtcDot() const;

    // ---- weekly ranking: page, list, own cell, countdown, detail view (lobby/progression/ranking)
    engine::GameObject* RankingRoot = nullptr;
    engine::GameObject* RankingUserDetailviewRoot = nullptr;
    // Reward of rank r at r - 1, ranks 1..100; rebuilt at every opening.
    std::vector<std::int64_t> rankReward;
    // The last list reply, which the detail buttons read.
    nlohmann::json RankingList = nlohmann::json::array();
    // Counts the openings; replies of an earlier one are dropped.
    int RankingOpenNumber = 0;
    // The device's zone offset at a UTC time, in minutes east; a test puts a fixed zone here.
    std::function<int(std::int64_t)> RankingZoneOffset;
    void RankingStageMake();
    void RankingStageButtonTouch();
    void RankingRewardGetUser(const std::string& userUuid, engine::GameObject* rankingContent);
    void RankingGetUser(const std::string& userUuid, engine::GameObject* rankingContent,
                        const std::vector<std::int64_t>& rankReward);
    void UserDetailButtonTouch(int rank, const nlohmann::json& rankListJson, int num);
    void RankingStagePlayTouch();
    void RankingStageCloseTouch();
    void RankingUserDetailViewCloseButtonTouch();
    engine::GameObject* RankingPage() const;
    // The replies: the own row (the stored best score sent again), the reward ranges (then the
    // own rank when a score was sent), the own rank, the server clock.
    void RankingScoreResendCode(const platform::server::Reply& reply);
    void RankingRewardsRequest(const std::string& userUuid, engine::GameObject* rankingContent, bool ownRank);
    void RankingOwnCellCode(const platform::server::Reply& reply);
    void RankingResetTimeCode(const std::string& utcTime);
    // "TextA" with a term, the spinner hidden (and the decoration, for a lost connection).
    void RankingFailView(const std::string& term, bool hideDecoration);

    // ---- endless tower: page, set editor, start, stamina, reward preview (lobby/progression/tower)
    static constexpr int kTowerSetSize = 16;  // a set's artifacts, and the owned count that opens the tower
    static constexpr int kTowerPreviewFloors = 21;
    static constexpr int kArtifactMaxLevel = 10;
    static constexpr int kTowerRefillGoldPrice = 1000;
    std::string TowerAritfactTextCountColor_Red;
    std::string TowerAritfactTextCountColor_Blue;
    int TowerArtifactSelectCount = 0;
    int TowerAritfactSelectID = 0;
    int TowerAritfactSelectiNum = 0;
    bool TowerPlayCheck = false;
    // Artifact pictures by id - 1, loaded when the lobby starts.
    std::vector<std::shared_ptr<const engine::Sprite>> ArtifactImageSprite;
    int TowerStageStaminaTimeMin = 0;
    int TowerStageStaminaTimeSec = 0;
    engine::RoutineHandle TowerStageStaminaTimer_Routine;
    bool TowerStageStaminaTimer_Routine_RunningCheck = false;
    std::vector<std::string> TowerRewardName = std::vector<std::string>(30);
    std::vector<int> TowerRewardNum = std::vector<int>(30, 0);
    engine::GameObject* InfiniteTowerStageButton = nullptr;
    engine::GameObject* InfiniteTowerStageBackRoot = nullptr;
    engine::GameObject* TowerPlayButton = nullptr;
    engine::GameObject* TowerCellContent = nullptr;
    // The tower's artifact info view (its child "InfoViewBackImage" shows while open).
    engine::GameObject* TowerArtifactInfoVeiwBack = nullptr;
    engine::GameObject* TowerArtifactUseInfoRoot = nullptr;
    engine::GameObject* SelectCountText = nullptr;
    engine::GameObject* TowerTabs = nullptr;
    engine::GameObject* TowerStText = nullptr;
    engine::GameObject* TowerStTimeText = nullptr;
    engine::GameObject* TowerRewardRoot = nullptr;
    void InfiniteTowerMake();
    void TowerStagePlayLimitViewCode();
    void InfiniteTowerButtonTouch();
    void InfiniteTowerButtonTouchCode();
    void InfiniteTowerBackButtonTouch();
    void TowerArtifactCellButtonTouch(engine::GameObject* cell);
    void TowerArtifactUseButtonTouch(engine::GameObject* parent);
    void TowerArtifactDelButtonTouch(engine::GameObject* parent);
    void TowerArtifactSelectSaveTapBarTouch(int num);
    void TowerArtifactInfoVeiwCloseButtonTouch();
    // The artifact card (as in the collection) under `card`.
    void TowerArtifactViewCode(engine::GameObject* card, int id, int iNum);
    void TowerArtifactSelectSaveTapBarColorCode(int count, int use, engine::GameObject* tabs);
    void InfiniteTowerPlayButtonTouch();
    // The spend: the server clock read, then one point and the battle.
    void StaminaUseCode();
    // Re-syncs the tower stamina from the server clock.
    void StaminaTimeCode();
    engine::Routine TowerStageStaminaTimer(float time, int stamina, int maxSt, engine::GameObject* timeText, int sec,
                                           int min, std::string invokeStr, engine::GameObject* stText);
    // One tower stamina from the refill panel (pool typeNum 3, item code 18): for 1000 gold when
    // goldCheck is set, else free; each kind counts on its own day counter.
    void TowerStageStaminaPlusCal(int typeNum, int itemCodeState, bool goldCheck);
    void TowerRewardViewButtonTouch();
    void TowerRewardViewCloseTouch();
    engine::GameObject* TowerPage() const;
    // Row M_ArtifactEquipNum of the sets (columns 1..16 hold ids), or nullptr when out of range.
    std::vector<int>* TowerSetInUse() const;
    bool TowerSetHolds(int id) const;
    void TowerCountView();
    void TowerCellsHide(const char* path);
    void TowerArtifactEffectsView(engine::GameObject* stats, int id);
    void TowerEditorClose();
    void TowerStaminaResync(const std::string& now);
    void TowerStaminaTimerStart(int stamina);
    void TowerStaminaTimerStop();
    void TowerStaminaPlusButtonTouch();
    void TowerStaminaPlusPanelRefresh();
    void TowerGoldPriceView();

    // ---- steps of screens not built yet (lobby/shell/PendingSteps.cpp) ----------------------
    bool SearchRunningCheck = false;
    bool TokenOpenLoadingCheck = false;
    bool GachaRunningCheck = false;
    void HeroSelectMenuMake();
    void HeroUpgradeMake();
    void ArtifactMake();
    void ShopMake();
    void TimeRewardMake();
    void SearchMake();
    void TokenBoxMake();
    void WorldBossMake();
    void MailMake();
    void AttendanceMake();
    void SettingMake();
    void StaminaPlusMake();
    void TutorialMake();
    void TutorialStageTouch();
    void TutorialStage1CellTouch();
    void KeyboardCheckUpdate();
    void SettingButtonTouch();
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
    void WordBossStageButtonTouch(int num);
    // Closers the back key runs.
    void SettingEXITButtonTouch();
    void WorldBossStageBackButtonTouch();
    void ExitNoTouch();
    void SettingCloseTouch();
    void MailCloseButtonTouch();
    void AttendanceCloseButtonTouch();
    void SettingNoticeCloseButtonTouch();
    void NickNameMakeCloseButtonTouch();
    void IDCheckButtonTouch();
    void TokenBoxCloseButtonTouch();
    void GetTimeItem_Close();
    void SearchCloseButtonTouch();
    void SearchRewardOKButtonTouch();
    void BossEffectCloseButtonTouch();
    void BattleStageInfo_CloseButtonTouch();
    void StamiaPlusCloseButton();
    void StaminaFreeButtonCloseButton();
    void WorldBossRecordCloseButtonTouch();
    void BossRewardCloseButtonTouch();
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
};

// The objects of "MainScene" without its controller (tests put a fake controller on them).
void MainSceneObjectsMake(engine::World& world);
// The stage page's part of them: "StageBackRoot" with the nine title maps, "StageBackRoot1".
void StageMapObjectsMake(engine::World& world);
// The stage button template "4UI/StageCellButton".
void RegisterStageCellButtonTemplate();
// The quest window "QuestRoot" and the home page's ETC row (after the home page exists).
void QuestObjectsMake(engine::World& world);
// The quest cell template "4UI/QuestCell".
void RegisterQuestCellTemplate();
// The ranking page "RankingRoot", its detail view and the home page's "RankingStageButton".
void RankingObjectsMake(engine::World& world);
// The ranking cell template "4UI/RankingCell".
void RegisterRankingCellTemplate();
// The tower page "InfiniteTowerStageBackRoot", its reward preview and the home page's button.
void TowerObjectsMake(engine::World& world);
// The tower's templates: the artifact cell and the preview's row and item cell.
void RegisterTowerPageTemplates();
// Registers "MainScene" and the lobby's templates.
void RegisterLobbyScenes(engine::World& world);
