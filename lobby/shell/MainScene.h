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
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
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
    // ---- steps of screens not built yet (lobby/shell/PendingSteps.cpp) ----------------------
    bool SearchRunningCheck = false;
    bool GachaRunningCheck = false;
    void InfiniteTowerMake();
    void HeroSelectMenuMake();
    void HeroUpgradeMake();
    void ArtifactMake();
    void ShopMake();
    void SearchMake();
    void QuestMake();
    void WorldBossMake();
    void AttendanceMake();
    void RankingStageMake();
    void SettingMake();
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
    void StaminaTimeCode();
    void InfiniteTowerButtonTouchCode();
    void WordBossStageButtonTouch(int num);
    // The exploration run and the world-boss fight start, after their point was spent.
    void SearchResult(int num);
    void WorldBossPlayButtonTouch_code();
    // A world-boss spend that ended without spending (no row, no point, an error).
    void WorldBossPlayFailCode();
    // The refill panel's tower pool (pool 3) and its free shop slot (AdsRewardSelectType 0).
    void TowerStageStaminaPlusCal(int typeNum, int itemCodeState, bool goldCheck);
    void FreeRewardCode();
    // Closers the back key runs.
    void SettingEXITButtonTouch();
    void WorldBossStageBackButtonTouch();
    void ExitNoTouch();
    void SettingCloseTouch();
    void QuestCloseButtonTouch();
    void AttendanceCloseButtonTouch();
    void SettingNoticeCloseButtonTouch();
    void NickNameMakeCloseButtonTouch();
    void IDCheckButtonTouch();
    void SearchCloseButtonTouch();
    void SearchRewardOKButtonTouch();
    void BossEffectCloseButtonTouch();
    void BattleStageInfo_CloseButtonTouch();
    void TowerArtifactInfoVeiwCloseButtonTouch();
    void InfiniteTowerBackButtonTouch();
    void TowerRewardViewCloseTouch();
    void RankingStageCloseTouch();
    void RankingUserDetailViewCloseButtonTouch();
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
    // The tower's artifact info view (its child "InfoViewBackImage" shows while open).
    engine::GameObject* TowerArtifactInfoVeiwBack = nullptr;
};

// The objects of "MainScene" without its controller (tests put a fake controller on them).
void MainSceneObjectsMake(engine::World& world);
// The stage page's part of them: "StageBackRoot" with the nine title maps, "StageBackRoot1".
void StageMapObjectsMake(engine::World& world);
// The stage button template "4UI/StageCellButton".
void RegisterStageCellButtonTemplate();
// The token box window "TokenBoxOpenRoot" and the odds list's cell when no other is registered.
void TokenBoxObjectsMake(engine::World& world);
void RegisterTokenBoxTemplates();
// The mail window "MailRoot" and the post cell "4UI/MailCell".
void MailObjectsMake(engine::World& world);
void RegisterMailTemplates();
// Registers "MainScene" and the lobby's templates.
void RegisterLobbyScenes(engine::World& world);
