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

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/HeroDataSave.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"
#include "lobby/progression/worldboss/WorldBossRules.h"
#include "engine/time/Routine.h"

namespace platform::server {
struct Reply;
}
namespace engine {
class GameObject;
struct Sprite;
class ScreenKeyboard;
class Text;
class World;
}  // namespace engine
namespace platform::server {
struct Reply;
}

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

    // ---- settings and account: panel, language, frame rate, quit, account link (lobby/shell/settings)
    engine::GameObject* SettingRoot = nullptr;
    engine::GameObject* SettingNoticePopup = nullptr;
    // What the popup's Yes does: 0 quits the app, 1 links the account.
    int SettingNoticeType = 0;

    void SettingMake();
    void SettingButtonTouch();
    void SettingCloseTouch();
    void SettingTypeButtonTouch(int num);
    void SettingLanguageButtonTouch(int num);
    void SettingLanguageActiveCode(int num);
    void SettingFPSButtonTouch(int num);
    void SettingFPSActiveCode(int num);
    void SettingSaveButtonTouch();
    void SettingLogoutButtonTouch();
    void SettingEXITButtonTouch();
    void SettingAccountConnectButtonTouch();
    void SettingNoticeYesTouch();
    void ExitNoTouch();
    void SettingNoticeCloseButtonTouch();
    // The nickname line of the settings' account page: the signed-in user's nickname.
    void SettingNickNameLineShow();
    // Shows the account line and the link button for the current sign-in kind.
    void LoginStateNumberCheckCode();
    // The account link: a guest account becomes a Google-federated one.
    void AccountConnect();
    void ChangeAccountConnect();
    // The signed-in Google user's identity token, or "" (notice 6 with a note).
    std::string GetTokens();
    void AccountConnectResult(bool authenticated);

    // ---- nickname change (lobby/shell/nickname) --------------------------------------------
    engine::GameObject* IDBackRoot = nullptr;
    engine::Text* IDInputText = nullptr;
    engine::GameObject* IDCheckRoot = nullptr;
    std::string InputText;
    std::shared_ptr<engine::ScreenKeyboard> Keyboard;
    // A nickname was set in this scene.
    bool NextSceneCheck = false;

    void NickNameMake();
    void NickNameChangeButtonTouch();
    void NickNameBackOpen();
    void IDInputButtonTouch();
    // Takes the on-screen keyboard's text once it is confirmed; run every frame.
    void KeyboardCheckUpdate();
    void IDOKButtonTouch();
    void NickNameReply(const std::string& statusCode, bool success);
    void IDCheckButtonTouch();
    void NickNameMakeCloseButtonTouch();

    // ---- lobby tutorial: three pointed steps into the first battle (lobby/shell/tutorial) --
    engine::GameObject* TutorialRoot = nullptr;
    // One row per step: the target, the frame size, whether the hand shows, the hand's offset.
    std::vector<engine::GameObject*> TutorialPointObj;
    std::vector<engine::Vector2> TutorialPointSize;
    std::vector<bool> TutorialHandCheck;
    std::vector<engine::Vector3> TutorialHandPoint;

    void TutorialMake();
    void TutorialCode(int num);
    void TutorialChatTouchButton();
    void TutorialStageTouch();
    void TutorialStageTouchDelay();
    void TutorialStage1CellTouch();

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

    // ---- competition stages: holders, takeover, stage panel and start (lobby/progression/competition)
    // One competition row as read.
    struct BattleStageData {
        BattleStageData(int battle, std::string saveTime, long long topScore, std::string topUser,
                        std::string topUserInDate, std::string keyInDate)
            : Battle(battle), SaveTime(std::move(saveTime)), TopScore(topScore), TopUser(std::move(topUser)),
              TopUser_inDate(std::move(topUserInDate)), Key_inDate(std::move(keyInDate)) {}
        int Battle;
        std::string SaveTime;
        long long TopScore;
        std::string TopUser;
        std::string TopUser_inDate;
        std::string Key_inDate;
    };
    // Sorted by Battle; the holder read may return fewer than 15.
    std::vector<BattleStageData> BattleStageDataList;
    // Holder names are shown in this colour, as plain text.
    std::string BattleTopUserNameColor = "<color=#82EAF8>";
    // The most heroes of tiers 1 to 5 a deck may hold on stages 1-1 to 2-3.
    std::vector<std::array<int, 5>> BattleHeroLimitList;
    // The tier rule of the open stage panel lets its play button work.
    bool BattlePlayTierAllowed = true;
    // A re-sync of the pool runs (its action button waits).
    bool StaminaResyncRunning[3] = {false, false, false};

    void FightStageMake();
    void BattleStageNameInfoView();
    void BattleCellButtonTouch(int title, int stage);
    void BattleStagePlayButtonTouch();
    void BattleStageInfo_CloseButtonTouch();
    // Takes over every stage whose holder the player's stored best score beats.
    void BattleScoreCal();
    // Fills a missing "WinTime" of a stage the player holds.
    void battleScoreCal_Code(int num, const std::string& saveTime, const std::string& servertime, long long myScore);
    // The record of competition stage n (1..15), or nullptr when its row was not read.
    const BattleStageData* BattleStageOf(int n) const;

    // ---- stamina pools and refills (lobby/progression/stamina) -------------------------------
    // Lobby copies of the three server pools (a display: every spend reads the row again).
    int StaminaSearch = 0;
    int StaminaBattle = 0;
    int StaminaWorldBoss = 0;
    std::string StaminaSearchTime;
    std::string StaminaBattleTime;
    std::string StaminaWorldBossTime;
    int SearchStaminaTimeMin = 0, SearchStaminaTimeSec = 0;
    int BattleStaminaTimeMin = 0, BattleStaminaTimeSec = 0;
    int WorldBossStaminaTimeMin = 0, WorldBossStaminaTimeSec = 0;
    // The pool views' "StText" and "StTimeText"; found by their view's name when still unset.
    engine::Text* SearchStaminaText = nullptr;
    engine::Text* SearchStaminaTimeText = nullptr;
    engine::Text* BattleStaminaText = nullptr;
    engine::Text* BattleStaminaTimeText = nullptr;
    engine::Text* WorldBossStaminaText = nullptr;
    engine::Text* WorldBossStaminaTimeText = nullptr;
    // The count after the last spend or refill, and the time a spend wrote.
    int StaminaUserCalNum = 0;
    std::string StaminaUserCalTime;
    // The refill panel.
    int StaminaPlusGoldPrice = 1000;
    int StaminaType = 0;
    engine::GameObject* StamiaPlusRoot = nullptr;
    engine::GameObject* StaminaGoldButton = nullptr;
    engine::GameObject* StaminaFreeButton = nullptr;

    // Re-syncs pool typeNum (0 exploration, 1 competition, 2 world boss) from the server clock:
    // the whole hours since its time become points, the countdown restarts, and the row is
    // written only if nobody changed the pool since it was read (else it re-syncs again).
    void StaminaTimerCal(int typeNum);
    // Spends one point of pool typeNum on the server, then goes on with the guarded action.
    void StaminaUserCal(int typeNum);
    void StaminaTimer();
    void BattleStaminaTimer();
    void WorldBossStaminaTimer();
    // The pool's views: count text, countdown text, the action button's state.
    void StaminaCountTextView(int typeNum);
    void StaminaActionButtonView(int typeNum, bool busy);
    engine::GameObject* StaminaActionButton(int typeNum);
    int* StaminaCountOf(int typeNum);
    std::string* StaminaTimeOf(int typeNum);
    engine::Text* StaminaTextOf(int typeNum, bool countdown);
    void StaminaPlusMake();
    void StaminaPlusButtonTouch(int num, int soundCheck);
    void StamiaPlusGoldButton();
    void StamiaPlusFreeButton();
    void StaminaFreeButtonOKButton();
    void StaminaFreeButtonCloseButton();
    void StamiaPlusCloseButton();
    // Adds one point to a server pool: only below its maximum, and only a success charges the
    // gold (goldCheck) and counts the day's refill.
    void StaminaPlusCal(int typeNum, bool goldCheck);
    void AdsRewardGet();

private:
    void StaminaResyncCode(int typeNum, int attempt);
    void StaminaTickCode(int typeNum);
    int& StaminaCountdownMin(int typeNum);
    int& StaminaCountdownSec(int typeNum);

public:

    // ---- idle time rewards (lobby/progression/timereward) ------------------------------------
    // Base per-hour rates of the cleared stages and of the held competition stages.
    int GoldTimeReward = 0;
    int GemTimeReward = 0;
    int TokenTimeReward = 0;
    int HonorCoinTimeReward = 0;
    // The capped amounts shown after the last settlement; the claim pays them.
    int GoldTimeRewardNum = 0;
    int GemTimeRewardNum = 0;
    int TokenTimeRewardNum = 0;
    int HonorCoinTimeRewardNum = 0;
    // The box pays the base rates times TimeRewardValue and keeps up to TimeRewardMaxValue times
    // the base storage limits.
    float TimeRewardValue = 1.5f;
    float TimeRewardMaxValue = 2;
    nlohmann::ordered_json ParamRewards;
    float HonorCoinCal = 0;
    // Set once this opening of the box has read its settled amounts back: only then is a claim paid.
    bool TimeRewardReadCheck = false;
    engine::GameObject* GetTimeItemRoot = nullptr;

    void TimeRewardMake();
    void GetTimeItemView();
    void BoxItemGetButtonTouch(engine::GameObject* obj, int stageClearCheck);
    // Settles the row as read at servertime into ParamRewards and HonorCoinCal; false when the
    // server time is not one.
    bool BoxItemGetCode(const nlohmann::json& data, const std::string& servertime);
    void GetTimeItemButtonTouch();
    void GetTimeItem_Close();
    // The four caps: gold, gems, tokens, honor coins.
    int TimeRewardCap(int row) const;

private:
    void TimeRewardSettleCode(const std::string& servertime, int attempt);
    void TimeRewardShowCode();

public:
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



    // ---- shop page: daily reset, confirm view, gold exchange, free, honor and boss shops (lobby/economy/shop)
    engine::Color RedTextColor;
    engine::Color WhiteTextColor;
    engine::GameObject* ShopContentRoot = nullptr;
    engine::Text* ShopTimerText = nullptr;
    engine::GameObject* NHeroTicketViewRoot = nullptr;
    engine::GameObject* LHeroTicketViewRoot = nullptr;
    engine::GameObject* NArtifactStoneViewRoot = nullptr;
    engine::GameObject* LArtifactStoneViewRoot = nullptr;
    int ShopTimer_Hour = 0;
    int ShopTimer_Min = 0;
    // Which shop the open confirm view serves: one of the four type numbers below.
    int BuyTypeNumber = 0;
    int GoldBuyTypeNumber = 1;
    int HonorBuyTypeNumber = 2;
    int BossBuyTypeNumber = 3;
    int FreeBuyTypeNumber = 4;
    std::vector<int> GoldBuyGemCost = std::vector<int>(5, 0);
    std::vector<int> GoldBuyGetCost = std::vector<int>(5, 0);
    int GoldBuyNumber = 0;
    engine::GameObject* GoldBuyContentRoot = nullptr;
    int FreeBuyNumber = 0;
    engine::GameObject* FreeBuyContentRoot = nullptr;
    std::vector<int> HonorHeroPrice = std::vector<int>(6, 0);
    std::vector<int> BossArtifactPrice = std::vector<int>(6, 0);
    std::vector<int> HonorRand = std::vector<int>(6, 0);
    std::vector<int> HonorRandCount = std::vector<int>(6, 0);
    std::vector<int> BossArtifactRand = std::vector<int>(6, 0);
    std::vector<int> BossArtifactRandCount = std::vector<int>(6, 0);
    int HonorBuyNumber = 0;
    int BossBuyNumber = 0;
    engine::GameObject* HonorBuyContentRoot = nullptr;
    engine::GameObject* BossBuyContentRoot = nullptr;

    void ShopMake();
    void GoldShopMake();
    void FreeShopMake();
    // On every opening of the tab: a new UTC day rerolls the honor and boss offers and opens the
    // free slots again (one row update); otherwise the stored offers are drawn again.
    void ShopTimeReset();
    // Writes the time left to 00:00 UTC after `serverTime` into the timer text.
    void ShopTimerCal(engine::Text* timerText, const std::string& serverTime);
    // Colours every price red or white by what the player holds and sets the draw buttons' faces.
    void ShopBuyTextColorPriceReset();
    void ShopBuyTextColorPriceReset_Code1(int N_TicketNum, int L_TicketNum, engine::GameObject* gemBuyButtonX1,
                                          engine::GameObject* gemBuyButtonX11, engine::GameObject* ticketBuyButtonX1,
                                          engine::GameObject* ticketBuyButtonX11);
    // Opens the common confirm view for an offer costing `price` of a currency held `num` times.
    void AllBuyButtonCode(int num, int price, const std::string& priceImage, const std::string& name);
    void AllBuyWindowButtonTouch();
    void BuyViewCloseButtonTouch();
    engine::GameObject* BuyViewPanel() const;
    void GoldBuyButtonTouch(int num);
    // The gold exchange's confirm: gems for gold, when the gems still cover it.
    void GoldBuy();
    void FreeShopBuyButtonTouch(int num);
    // Pays free slot `num` (0 or 1) once between two daily resets; the refill panel's free grant
    // comes here too.
    void FreeRewardCode(int num);
    void FreeShopBuy();
    void ResetFreeShop();
    void FreeShopView();
    void HonorShopMake();
    void BossShopMake();
    void ResetHonorShop();
    void ResetBossShop();
    void ResetHonorShopRepeatCode(int i, int num);
    void ResetBossShopRepeatCode(int i, int num);
    void HonorShopHeroView();
    void BossShopArtifactView();
    void HonorBuyButtonTouch(int num);
    void BossBuyButtonTouch(int num);
    void HonorShopHeroBuy();
    void BossShopArtifactBuy();
    // Shows the reward popup with an empty grid.
    void RewardPopupOpen();

private:
    struct DailyShop;
    static const DailyShop& HonorShop();
    static const DailyShop& BossShop();
    void DailyShopMake(const DailyShop& shop);
    void DailyShopReset(const DailyShop& shop);
    void DailyShopView(const DailyShop& shop);
    void DailyShopButtonTouch(const DailyShop& shop, int num);
    void DailyShopBuy(const DailyShop& shop);
    void DailyShopCard(const DailyShop& shop, engine::GameObject* card, int id);
    // Draws hero or artifact `id` on a card of the honor or boss shop.
    void FillShopCard(bool heroes, engine::GameObject* card, int id);

public:
    // ---- hero and artifact draws and their result view (lobby/economy/draws) -----------------
    // One drawn card, as the game log lists it.
    struct GachaData {
        int ID = 0;
        int Tier = 0;
        GachaData(int id, int tier) : ID(id), Tier(tier) {}
    };
    int HeroBuyPrice = 300;
    int ArtifactBuyPrice = 300;
    std::vector<int> HeroGachaTierPer = std::vector<int>(5, 0);
    std::vector<int> ArtifactGachaTierPer = std::vector<int>(5, 0);
    int GachaBonusLimit = 40;
    // Members of tiers 1..5 in the hero and artifact tables.
    std::vector<int> HeroTierNumP = std::vector<int>(5, 0);
    std::vector<int> ArtifactTierNumP = std::vector<int>(5, 0);
    // The draw in the buy window and the result view: 0 heroes, 1 artifacts.
    int ShopNumber = 0;
    // 0 single, 1 multi.
    int HeroBuyButtonNumber = 0;
    int ArtifactBuyButtonNumber = 0;
    bool LegendGachaBuyCheck = false;
    // The last draw was paid with normal tickets or stones (a re-draw then never takes gems).
    bool TicketChangeGemCheck = false;
    // A draw's result is on screen: the shop page's back key waits until the view closes.
    bool GachaRunningCheck = false;
    std::vector<bool> HeroBuyCardOpenCheck = std::vector<bool>(11, false);
    std::vector<bool> ArtifactBuyCardOpenCheck = std::vector<bool>(11, false);
    // By card index: the id this card made owned for the first time, else 0.
    std::vector<int> HeroNewNumber = std::vector<int>(11, 0);
    std::vector<int> ArtifactNewNumber = std::vector<int>(11, 0);
    std::vector<int> TierSaveNum = std::vector<int>(12, 0);
    std::vector<int> TierSaveNum_Artifact = std::vector<int>(12, 0);
    int HeroBuyTierSettingNum = 0;
    int ArtifactBuyTierSettingNum = 0;
    // The cards of the current draw in card order.
    std::vector<GachaData> GachaList_Log;
    // The card sound just played: 0 the normal sound, 1 the legend sound.
    std::vector<bool> SoundLimitCheck = std::vector<bool>(2, false);
    engine::GameObject* HeroBuy_GemBuyButton_X1 = nullptr;
    engine::GameObject* HeroBuy_GemBuyButton_X11 = nullptr;
    engine::GameObject* HeroBuy_TicketBuyButton_X1 = nullptr;
    engine::GameObject* HeroBuy_TicketBuyButton_X11 = nullptr;
    engine::GameObject* ArtifactBuy_GemBuyButton_X1 = nullptr;
    engine::GameObject* ArtifactBuy_GemBuyButton_X11 = nullptr;
    engine::GameObject* ArtifactBuy_TicketBuyButton_X1 = nullptr;
    engine::GameObject* ArtifactBuy_TicketBuyButton_X11 = nullptr;
    engine::GameObject* BuyWindow = nullptr;
    engine::GameObject* HeroBuyView = nullptr;
    engine::GameObject* HeroBuyAllOpenButton = nullptr;
    engine::GameObject* HeroBuyOpenAfter_OKButton = nullptr;
    engine::GameObject* HeroReBuyButton = nullptr;
    engine::GameObject* HeroGachaPerView = nullptr;
    // The draws' dice, scriptable by tests: the tier roll in [0, 100] and a position in
    // [0, count) (also the honor and boss shops' reroll). Empty: the world's generator.
    std::function<float()> DrawTierRoll;
    std::function<int(int count)> DrawMemberRoll;

    void HeroShopMake();
    void ArtifactShopMake();
    // A draw page's button: num 0 single or 1 multi, shopNumber 0 heroes or 1 artifacts.
    void BuyButtonTouch(int num, int shopNumber, bool legendCheck);
    void BuyButtonTouch_Code(bool multi, bool legend);
    // Pays, rolls, books and sends the draw in the buy window (and the result view's re-draw).
    void BuyWindowButtonTouch();
    void BuyWindowButtonTouch_Close(int num);
    void HeroBuyPerSetting(engine::GameObject* content, int contentNum, bool legendCheck);
    void ArtifactBuyPerSetting(engine::GameObject* content, int contentNum, bool legendCheck, int num);
    // The id of the j-th member (from 0, in id order) of `tier`, j rolled; 0 when the tier is empty.
    int HeroBuyPerSetting_Tier(int tier, engine::GameObject* card);
    int ArtifactBuyPerSetting_Tier(int tier, engine::GameObject* card);
    void HeroGachaRewardView();
    void ArtifactGachaRewardView();
    void HeroGachaRewardButtonTouch();
    void ArtifactGachaRewardButtonTouch();
    void HeroPerViewButtonTouch();
    void ArtifactPerViewButtonTouch();
    void HeroGachaPerView_CloseButtonTouch();
    // The result view: taps on face-down cards (num 1 single, 2 multi; buttonNum the card).
    void HeroBuyViewContent_HeroCellTouch(engine::GameObject* card, int num, int buttonNum);
    void ArtifactBuyViewContent_ArtifactCellTouch(engine::GameObject* card, int num, int buttonNum);
    void HeroCellButtonSetActive(engine::GameObject* card);
    void ArtifactCellButtonSetActive(engine::GameObject* card);
    void HeroBuyAllOpenButtonTouch();
    void HeroCellCardAllOpenAfter();
    void ArtifactCellCardAllOpenAfter();
    void HeroReBuyButtonTouch();
    void HeroBuyOpenAfter_OKButtonTouch();
    void HeroBackEffectRemove();
    void HeroCardOpenEffectMake(engine::GameObject* trObj, int tier, engine::Vector2 scaleXY);
    void CardOpenSound(int tier);
    engine::Routine SoundSFX_Limit(float time, int num);

private:
    struct DrawKind;
    static const DrawKind& HeroDraw();
    static const DrawKind& ArtifactDraw();
    const DrawKind& ShownDraw() const;
    void DrawPageMake(const DrawKind& draw);
    void DrawRoll(const DrawKind& draw, engine::GameObject* content, int contentNum, bool legendCheck);
    int DrawMember(const DrawKind& draw, int tier);
    void DrawGaugeView(const DrawKind& draw);
    void DrawBonusClaim(const DrawKind& draw);
    void DrawOddsView(const DrawKind& draw);
    void DrawCardTouch(const DrawKind& draw, engine::GameObject* card, int num, int buttonNum);
    void DrawCardTurn(const DrawKind& draw, engine::GameObject* card);
    void DrawAllOpenAfter(const DrawKind& draw);
    engine::GameObject* DrawCardMake(const DrawKind& draw, engine::GameObject* content, int single, int index);

public:
    // ---- hero page: team, lists, cards, level-ups, "use" mode, presets, stats, options (lobby/shell/heroes)
    int HeroMaxLevel = 10;
    engine::Color UpgradeRedColor{1, 0.2f, 0.2f, 1};
    int SelectHeroNum = 0;
    // Cards of the lists go when the lists are rebuilt.
    engine::Weak<engine::GameObject> SelectHeroCell;
    // Where the tapped card lies: 1 the team, 2 the owned list, 3 the heroes not owned.
    int SelectHero_ButtonCheck = 0;
    bool HeroSelectUseCheck = false;
    int HeroSelectGradeNum = 1;
    engine::Color TapTextColor{0.6f, 0.8f, 1, 1};
    engine::GameObject* HeroScrollView = nullptr;
    engine::GameObject* HeroAllContent = nullptr;
    engine::GameObject* HeroUseRoot = nullptr;
    engine::GameObject* HeroSelectContentRoot = nullptr;
    engine::GameObject* HeroSelectContent = nullptr;
    engine::GameObject* HaveHeroContentRoot = nullptr;
    engine::GameObject* HaveHeroContent = nullptr;
    engine::GameObject* AllHeroContentRoot = nullptr;
    engine::GameObject* AllHeroContent = nullptr;
    engine::GameObject* HeroUseInfoRoot = nullptr;
    engine::GameObject* HeroSelectImageRoot = nullptr;
    engine::GameObject* HeroInfoViewRoot = nullptr;
    engine::GameObject* HeroUpgradeAndUseRoot = nullptr;
    engine::GameObject* HeroUpgradeEffectImageRoot = nullptr;
    engine::GameObject* ElementInfoViewRoot = nullptr;
    engine::GameObject* StatViewRoot = nullptr;
    engine::GameObject* GradeButtonRoot = nullptr;
    engine::GameObject* SkillStatContent = nullptr;
    engine::GameObject* SkillExpContent = nullptr;
    // Options: the colour of a value by its share of the slot's maximum, the price of a roll per
    // slot (gold for the first, option scrolls for the others), the slot whose panel is open and
    // the roll waiting for the player's choice (the second entry only for the fifth slot).
    std::vector<std::string> OptionValueColor = std::vector<std::string>(5);
    std::vector<int> OptionChangePrice = std::vector<int>(5, 0);
    int SelectHeroOptionChangeLevel = 0;
    std::array<int, 2> OptionId_rand{};
    std::array<float, 2> OptionValue_rand{};
    engine::GameObject* HeroOptionBack = nullptr;
    engine::GameObject* HeroOptionChangeRoot = nullptr;
    engine::GameObject* HeroOptionTypeView = nullptr;

    void HeroSelectMenuMake();
    void HeroInfoSetting();
    // buttonNum 1: team slot i showing hero a; 2: owned card of hero i + 1; 3: card of hero i + 1,
    // not owned. b is the tier index (Tier - 1).
    void HeroCellMake(engine::GameObject* content, int i, int a, int b, int buttonNum);
    void HeroCellMake_1(engine::GameObject* card, int a, int b, int buttonNum);
    // Fills any hero card (the portrait is the caller's): colours, level, copies, class, element.
    void HeroCellMake_2(engine::GameObject* card, int heroId, int tierIndex);
    void HeroSelectButton(engine::GameObject* card, int selectnum);
    void ScrollTouch();
    void HeroInfoButtonTouch();
    void HeroInfoCloseButtonTouch();
    void HeroUpgradeButtonTouch();
    void HeroUpgradeEffectImageView();
    void UpgradeEffectImageRoot_OKButtonTouch();
    void HeroUpgradePriceColor(int heroId);
    // Spare copies over the copies the level needs, in whole level-ups (0 when it needs none).
    float HeroUpgradeFillCal(int heroId);
    void HeroUseButtonTouch();
    void HeroUseRootTouch();
    void HeroSelectSaveTapBarTouch(int num);
    void ElementInfoViewButtonTouch();
    void ElementInfoView_CloseButtonTouch();
    void HeroUpgradeMake();
    void HeroGradeStatButtonTouch(engine::GameObject* tab, int num);
    void HeroSelectStat(int grade);
    void HeroUpgradeValueView(int grade);
    void HeroSkillExpView();
    // Shown stat values: base + (grade - 1) x up to two decimals; up^(grade - 1) x base to one.
    static float GradeCal_float_2(float base, float up, int grade);
    static float GradeCal_float_1(float base, float up, int grade);
    void HeroOptionSetting();
    void HeroOptionChangeOpenTouch_Cell(int num);
    void HeroOptionChangeButtonSetting();
    void HeroOptionChangeTouch();
    void HeroOptionChangeTouch_Code(int i);
    void HeroOptionSelectButtonTouch(int num);
    float SelectHeroOptionChangeLevelCal(int optionid, int level);
    void OptionTextView(int slot, engine::GameObject* text, int optionId, float value);
    void HeroOptionTypeViewSetting(int level);
    void OptionTypeCheckButtonTouch();
    void HeroOptionTypeViewCloseTouch();
    void HeroOptionCloseButtonTouch();
    // A drawn option value as kept: the maximum itself from 99 % of it up, then two decimals.
    static float OptionRollValue(float value, float max);
    std::string OptionValueColorOf(float value, float max) const;
    // The saved record of a hero, or nullptr for an id outside the list.
    static HeroDataSave* HeroSaveOf(int heroId);
    // Copies needed to leave `level` (0 outside the table); gold to leave it.
    static int HeroNeedOf(int level);
    int HeroPriceOf(int level) const;

private:
    void HeroPresetTabsView();
    void HeroUseModeLeave();
    void HeroOptionMake();
    int HeroOptionHeld() const;
    int HeroOptionPrice() const;

public:
    // ---- artifact page: equip slots, lists, cards, level-ups, replace mode, presets (lobby/shell/artifacts)
    int ArtifactMaxLevel = 10;
    engine::Color LevelEffectColor_Black{1, 1, 1, 0.5f};
    engine::Color LevelEffectColor_White{1, 1, 1, 1};
    int SelectArtifactNum = 0;
    engine::Weak<engine::GameObject> SelectArtifactCell;
    // Where the tapped card lies: 1 an equip slot, 2 the owned list, 3 the artifacts not owned.
    int SelectArtifact_ButtonCheck = 0;
    // Replace mode: all four slots are full and the slot tapped next takes the selected artifact.
    bool ArtifactSelectUseCheck = false;
    engine::GameObject* ArtifactScrollView = nullptr;
    engine::GameObject* ArtifactAllContent = nullptr;
    engine::GameObject* ArtifactUseRoot = nullptr;
    engine::GameObject* ArtifactSelectContentRoot = nullptr;
    engine::GameObject* ArtifactSelectContent = nullptr;
    engine::GameObject* HaveArtifactContentRoot = nullptr;
    engine::GameObject* HaveArtifactContent = nullptr;
    engine::GameObject* AllArtifactContentRoot = nullptr;
    engine::GameObject* AllArtifactContent = nullptr;
    engine::GameObject* ArtifactUseInfoRoot = nullptr;
    engine::GameObject* ArtifactSelectImageRoot = nullptr;
    engine::GameObject* ArtifactInfoViewRoot = nullptr;
    engine::GameObject* ArtifactUpgradeAndUseRoot = nullptr;
    engine::GameObject* ArtifactExpGrid = nullptr;
    engine::GameObject* ArtifactUpgradeEffectImageRoot = nullptr;

    void ArtifactMake();
    void ArtifactInfoSetting();
    // As their hero twins: buttonNum 1 equip slot i showing artifact a, 2 owned card of id i + 1,
    // 3 card of id i + 1 not owned; b the grade index (grade - 1).
    void ArtifactCellMake(engine::GameObject* content, int i, int a, int b, int buttonNum);
    void ArtifactCellMake_1(engine::GameObject* card, int a, int b, int buttonNum);
    // Fills any artifact card (the picture is the caller's): colours, level, copies, name.
    void ArtifactCellMake_2(engine::GameObject* card, int artifactId, int gradeIndex);
    void ArtifactSelectButton(engine::GameObject* card, int selectnum);
    void ScrollTouch_Artifact();
    void ArtifactInfoButtonTouch();
    void ArtifactInfoCloseButtonTouch();
    // q: spare copies over the copies needed, in whole level-ups.
    void ArtifactEffectExpView(float q);
    void ArtifactLevelEffectViewCode(int i, int termNumber, float value);
    void ArtifactUpgradePriceColor(int artifactId);
    float ArtifactUpgradeFillCal(int artifactId);
    void ArtifactUpgradeButtonTouch();
    void ArtifactUpgradeEffectImageView();
    void ArtifactUpgradeEffectImageRoot_OKButtonTouch();
    void ArtifactUseButtonTouch();
    // The slot of the active preset that holds `num` takes the selected artifact.
    void ArtifactStraightUseCode(engine::GameObject* card, int num);
    void ArtifactUseRootTouch();
    void ArtifactDelButtonTouch();
    void ArtifactSelectSaveTapBarTouch(int num);
    void ArtifactSelectSaveTapBarColorCode();
    // The picture every artifact card shows.
    static void ArtifactPicture(engine::GameObject* card, int artifactId);
    // Saved level (1 outside the lists), spare copies, copies needed to leave a level, grade index.
    static int ArtifactLevelOf(int artifactId);
    static int ArtifactCopiesOf(int artifactId);
    static int ArtifactNeedOf(int level);
    static int ArtifactGradeIndexOf(int artifactId);

    // ---- token boxes: the gauge, the window, the roll and its opening (lobby/economy/tokenbox) ---
    // The prize table by item code: chance in percent, smallest and one-past-largest amount.
    std::array<float, 20> TokenRewardPer{};
    std::array<int, 20> TokenRewardNumberMin{};
    std::array<int, 20> TokenRewardNumberMax{};
    int TokenRewardTypeCount = 6;
    // 0 opens one box, 1 as many as the tokens allow.
    int TokenBoxCountNumber = 0;
    // An opening runs: the box, the close button and the back key wait.
    bool TokenOpenLoadingCheck = false;
    engine::GameObject* TokenOpenButton = nullptr;
    engine::GameObject* TokenText = nullptr;
    engine::GameObject* TokenFillImage = nullptr;
    engine::GameObject* TokenBoxOpenRoot = nullptr;
    // What the last opening won per item code: booked at the press, shown by the reveal.
    std::array<int, 20> TokenBoxWinnings{};
    void TokenBoxMake();
    void TokenOpenButtonTouch();
    void TokenBoxResetButtonTouch();
    void TokenBoxCountButtonTouch(int num);
    void TokenBoxOpenButtonTouch();
    void TokenBoxOpenAfterEffect();
    void TokenBoxCloseButtonTouch();

    // ---- mail: the lobby's mailbox over the server's posts (lobby/economy/mail) ---------------
    engine::GameObject* MailRoot = nullptr;
    engine::GameObject* MailContent = nullptr;
    // The mail button's place in the lobby's button row.
    int MailNoticeDotNumber = 1;
    bool MailFirstCheck = false;
    // The listed cells and the kind of post each holds (0 admin, 2 ranking).
    struct MailCellEntry {
        engine::Weak<engine::GameObject> cell;
        int kind = 0;
    };
    std::vector<MailCellEntry> MailCells;
    void MailMake();
    void MailButtonTouch();
    void MailGetButtonTouch(engine::GameObject* obj, int postTypeNum, const nlohmann::json& post);
    void MailAllGetButtonTouch();
    void MailCloseButtonTouch();

private:
    struct MailAllGetState;
    void MailCellMake(int postTypeNum, const nlohmann::json& post, const std::string& serverTime);
    void MailRewardPopupOpen();
    // Books the items of one post that it may pay into the reward popup (opened at the first);
    // how many were booked.
    int MailItemsBook(const nlohmann::json& items, bool& popupOpen);
    void MailCellRemove(engine::GameObject* cell);
    void MailAllGetReply(int kind, const platform::server::Reply& r, MailAllGetState& state);
    void MailAllGetEnd(const MailAllGetState& state);

public:
    // ---- attendance: the 30-day calendar (lobby/economy/attendance) ---------------------------
    engine::GameObject* AttendanceRoot = nullptr;
    // The attendance button's place in the lobby's button row.
    int AttendanceNoticeDotNumber = 2;
    // Rows of "AttendanceData" read at the first opening, and each row's item and count.
    int AttendanceTotalDay = 0;
    std::vector<std::string> Attendance_ItemName = std::vector<std::string>(30);
    std::vector<int> Attendance_Count = std::vector<int>(30, 0);
    // Today's day is open (the last check's answer).
    bool AttendanceCheck = false;
    // The calendar's cells are made.
    bool AttendanceFirstCheck = false;
    void AttendanceMake();
    // check 1 also marks the calendar.
    void AttendanceNoticCheck(int check);
    void AttendanceButtonTouch();
    void AttendanceGetButtonTouch(int num);
    void AttendanceItemNameViewButtonTouch(int num);
    void AttendanceCloseButtonTouch();

private:
    engine::GameObject* AttendanceCell(int i) const;

public:
    // ---- steps of screens not built yet (lobby/shell/PendingSteps.cpp) ----------------------
};

// The objects of "MainScene" without its controller (tests put a fake controller on them).
void MainSceneObjectsMake(engine::World& world);
// The stage page's part of them: "StageBackRoot" with the nine title maps, "StageBackRoot1".
void StageMapObjectsMake(engine::World& world);
// The settings panel "SettingRoot" (with its popup) and the nickname panel "IDBackRoot".
void SettingObjectsMake(engine::World& world);
// The lobby tutorial's "TutorialRoot".
void TutorialObjectsMake(engine::World& world);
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
// The token box window "TokenBoxOpenRoot" and the odds list's cell when no other is registered.
void TokenBoxObjectsMake(engine::World& world);
void RegisterTokenBoxTemplates();
// The mail window "MailRoot" and the post cell "4UI/MailCell".
void MailObjectsMake(engine::World& world);
void RegisterMailTemplates();
// The attendance window "AttendanceRoot" and the day cell "4UI/AttendanceCell".
void AttendanceObjectsMake(engine::World& world);
void RegisterAttendanceTemplates();
// Registers "MainScene" and the lobby's templates.
void RegisterLobbyScenes(engine::World& world);
