#pragma once
// The global manager: the one object that lives for the whole run. It sits on an object of
// "LoginScene", survives every scene load and holds the player's state, the data tables built at
// start-up, the server table names, the selection the lobby hands to the next battle and the
// sound tables. Features read and write its fields directly.
//
// Every saved field F has a twin text field F_Key holding its save key (also its server column);
// the keys, types and defaults are declared once in core/save/SavedFields.cpp.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEnums.h"
#include "core/save/HeroDataSave.h"
#include "core/tables/ArtifactInfoData.h"
#include "core/tables/CharacterInfoData.h"
#include "core/tables/HeroOptionData.h"
#include "core/tables/HeroSkillStatInfoData.h"
#include "core/tables/WorldBossRecords.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Behaviour.h"
#include <nlohmann/json_fwd.hpp>

namespace engine {
class AudioSource;
class GameObject;
class Image;
}
namespace platform::server {
struct Reply;
}

class Singleton : public engine::Behaviour {
public:
    using IntGrid = std::vector<std::vector<int>>;
    using BoolGrid = std::vector<std::vector<bool>>;
    using IntGrid3 = std::vector<std::vector<std::vector<int>>>;
    using StringGrid3 = std::vector<std::vector<std::vector<std::string>>>;
    using SpriteRef = std::shared_ptr<const engine::Sprite>;
    using ClipRef = std::shared_ptr<const engine::AudioClip>;
    using WorldBossInfoData = ::WorldBossInfoData;

    // The live manager, or nullptr before the first one woke up.
    static Singleton* instance;

    Singleton();
    ~Singleton() override;

    void awake() override;
    void onDestroy() override;

    // ---- lifetime and screen ----------------------------------------------------------------
    bool FirstCheck = false;
    bool ScreenRateZFlip = false;
    bool TestModeCheck = false;
    float GameSpeed = 1;
    // Why start-up stopped (a broken shipped table); empty when it ran through.
    std::string StartupError;

    // ---- fixed counts and limits ------------------------------------------------------------
    int AllTitleNumber = 9;
    int OneTilteAllStageNumber = 30;
    int ItemTypeNumber = 19;
    int WorldBossAllTypeNumber = 2;
    std::vector<int> WorldBossIDNumber{10000, 10010, 0};
    float WorldBossHPSetting = 1;
    int SearchStaminaMax = 5;
    int BattleStaminaMax = 5;
    int WorldBossStaminaMax = 5;
    int TowerStageStaminaMax = 5;
    std::vector<int> StaminaGoldBuyLimit{5, 5, 5, 5, 0};
    std::vector<int> StaminaFreeBuyLimit{5, 5, 5, 5, 0};
    // Which free bonus the lobby's grant pays (AdsRewardState).
    int AdsRewardSelectType = eDailyReward;
    int SaveFailNumer = 3;
    int HeroSelectAllNumer = 8;
    int ClassNumber = 10;
    int HeroOptionAllnum = 6;
    int TowerArtifactAllCount = 16;
    int ArtifactLevelEffectAllCount = 3;
    int AudioSourceCount = 8;

    // ---- server names -----------------------------------------------------------------------
    std::string AllDataTableName = "AllData";
    std::string RankingDataTableName;
    std::string FightStageTableStr;
    std::string WorldBossTableName;
    std::string RankingUUID;
    std::string StoreAddress_Google;
    std::string StoreAddress_Apple;

    // ---- account ----------------------------------------------------------------------------
    std::string NickNameStr;
    std::string CustomId;
    std::string UserIDStr;
    std::string UserIDSave = "0";
    int LoginStateNumber = eLoginNone;
    bool NickNameAutoUser = false;

    // ---- hand-over from the lobby to the battle ----------------------------------------------
    bool BasicStageCheck = false;
    bool FightStageCheck = false;
    bool RankingStageCheck = false;
    bool WorldBossStageCheck = false;
    bool DamageCheckStageCheck = false;
    bool SpecialStageCheck = false;
    int StageSelect = 1;
    int TitleStageSelect = 1;
    int SelectWorldBoss_Type = 0;
    int SelectWorldBoss_Lv = 0;
    static constexpr int kWorldBossMinLevel = 1, kWorldBossMaxLevel = 10;  // the levels a boss comes in
    std::string BossTableKeyIndate;  // empty until a boss row is chosen
    bool StageToMainCheck = false;
    float StageScrollViewValue = 0;

    // ---- back-key routing of the lobby -------------------------------------------------------
    int BackButtonState = 0;
    bool BackButton_RewardGet = false;
    bool BackButton_Popup = false;

    // ---- replay limiter ---------------------------------------------------------------------
    int MacroDetectionCount = 0;
    int MacroDetectionStage = 0;
    int MacroDetectionTitle = 0;
    int MacroDetectionCount_Day = 0;

    // ---- currencies and counters (saved) -----------------------------------------------------
    int GoldNumber = 0;
    int GemNumber = 0;
    int GemNumberUse = 0;
    int GemNumberGet = 0;
    int TokenNumber = 0;
    int NormalHeroTicketNumber = 0;
    int LegendHeroTicketNumber = 0;
    int NormalArtifactStoneNumber = 0;
    int LegendArtifactStoneNumber = 0;
    int OptionScrollNumber = 0;
    int HonorCoinNumber = 0;
    int WorldBossTicketNumber = 0;
    int StaminaTowerStage = 5;
    std::string StaminaTowerStageTime;
    int HeroGachaCount = 0;
    int ArtifactGachaCount = 0;
    int TutorialCount = 0;
    int FunnelSeq = 0;
    int PlayTimeNumber = 0;
    std::int64_t RankingScore = 0;
    bool ReviewCheck = false;

    // ---- progress (saved) --------------------------------------------------------------------
    BoolGrid N_StageClearCheck = BoolGrid(20, std::vector<bool>(40, false));
    BoolGrid StageFirstClearCheck = BoolGrid(20, std::vector<bool>(40, false));
    int ProgressTitle = 1;
    int ProgressStage = 1;
    int M_TowerStageCount = 1;
    std::vector<int> MainQuest = std::vector<int>(25, 0);
    std::vector<int> MainQuestNumber = std::vector<int>(25, 0);
    std::vector<int> DailyQuestNumber = std::vector<int>(25, 0);
    std::vector<bool> DailyQuestRewardGetCheck = std::vector<bool>(25, false);
    std::string DailyQuestTimeSave;
    int AttendanceNumber = 0;
    std::string AttendanceTime;
    std::string ShopTime;
    std::vector<int> HonorShopHeroID = std::vector<int>(6, 0);
    std::vector<bool> HonorShopHeroBuyCheck = std::vector<bool>(6, false);
    std::vector<int> BossShopArtifactID = std::vector<int>(6, 0);
    std::vector<bool> BossShopArtifactBuyCheck = std::vector<bool>(6, false);
    std::vector<bool> FreeShopBuyCheck = std::vector<bool>(6, false);
    std::vector<int> StaminaGoldBuyCount = std::vector<int>(5, 0);
    std::vector<int> StaminaFreeBuyCount = std::vector<int>(5, 0);
    std::vector<bool> BattleStageSaveData_Stage = std::vector<bool>(40, false);
    std::vector<std::int64_t> BattleStageSaveData_AllScore = std::vector<std::int64_t>(40, 0);
    std::vector<std::string> BattleStageSaveData_servertime = std::vector<std::string>(40);
    std::vector<WorldBossRewardSave> WorldBossRewardList;
    int QuestTypeSelect = 0;

    // ---- heroes ------------------------------------------------------------------------------
    std::vector<CharacterInfoData> HeroDataList;
    std::vector<HeroOptionValue> HeroOptionValueList;
    std::vector<HeroSkillStatInfoData> HeroSkillStatList;
    std::vector<HeroOptionData> HeroOptionList;
    int AllHeroNumber = -1;
    std::vector<int> HeroPriceA = std::vector<int>(6, 0);
    std::vector<int> HeroUpgradeNeedNum = std::vector<int>(12, 0);
    std::vector<engine::Color> HeroTierColor = std::vector<engine::Color>(5);
    std::vector<engine::Color> HeroTierColor_H = std::vector<engine::Color>(5);
    std::vector<engine::Color> HeroGradeColor = std::vector<engine::Color>(5);
    std::vector<SpriteRef> HeroClassSprite = std::vector<SpriteRef>(10);
    std::vector<SpriteRef> HeroSkillStatSprite = std::vector<SpriteRef>(40);
    // [hero id][stat (HeroStatIncValueState)][grade 1..5]: what one collection level adds.
    std::array<std::array<std::array<float, 6>, 6>, 100> HeroStatIncValue{};
    int HaveHeroNumber = 0;
    std::vector<int> HeroNewOpenViewNum;
    std::vector<HeroDataSave> HeroData_Save;
    std::vector<HeroDataSave> HeroData_Save_N;
    IntGrid HeroSelectNumber = IntGrid(3, std::vector<int>(9, 0));
    int HeroEquipNum = 0;
    std::vector<bool> HeroHaveCheck = std::vector<bool>(60, false);
    std::vector<std::string> HeroClass = std::vector<std::string>(8);
    std::vector<std::string> HeroClassUpgrade;

    // ---- artifacts ---------------------------------------------------------------------------
    std::vector<ArtifactInfoData> ArtifactDataList;
    std::vector<ArtifactEffectData> ArtifactEffectDataList;
    int AllArtifactNumber = -1;
    std::vector<int> ArtifactUpgradeNeedNum = std::vector<int>(13, 0);
    std::vector<int> ArtifactLevelEffectNum = std::vector<int>(4, 0);
    int HaveArtifactNumber = 0;
    std::vector<int> ArtifactNewOpenViewNum;
    std::vector<int> ArtifactData_Save_Level = std::vector<int>(50, 0);
    std::vector<int> ArtifactData_Save_HaveNumber = std::vector<int>(50, 0);
    IntGrid ArtifactSelectNumber = IntGrid(3, std::vector<int>(5, 0));
    int ArtifactEquipNum = 0;
    std::vector<bool> ArtifactHaveCheck = std::vector<bool>(50, false);
    IntGrid M_ArtifactSelectNumber = IntGrid(5, std::vector<int>(25, 0));
    int M_ArtifactEquipNum = 0;

    // ---- world boss and other built-in tables -------------------------------------------------
    std::vector<WorldBossInfoData> WorldBossDataList;
    std::vector<float> WorldBossPow = std::vector<float>(2, 0);
    float RankingMonsterHPSetting = 0;
    std::vector<std::string> Item = std::vector<std::string>(20);
    // Reward grids, [item code][chapter][stage]; chapters 1..9 and stages 1..30 are filled.
    IntGrid3 StageRewardNum_Basic = emptyIntGrid3();
    StringGrid3 StageRewardName_Basic = emptyStringGrid3();
    IntGrid3 StageRewardNum_First = emptyIntGrid3();
    StringGrid3 StageRewardName_First = emptyStringGrid3();
    IntGrid3 StageRewardNum_First_Normal = emptyIntGrid3();
    StringGrid3 StageRewardName_First_Normal = emptyStringGrid3();
    IntGrid3 StageRewardNum_Search = emptyIntGrid3();
    StringGrid3 StageRewardName_Search = emptyStringGrid3();
    std::vector<float> SearchRewardPer = std::vector<float>(20, 0);
    std::vector<int> SearchRewardNumberMin = std::vector<int>(20, 0);
    std::vector<int> SearchRewardNumberMax = std::vector<int>(20, 0);
    int GoldTimeRewardMax = 0;
    int GemTimeRewardMax = 0;
    int TokenTimeRewardMax = 0;
    int HonorCoinTimeRewardMax = 0;
    std::vector<std::string> MainQuestRewardLocalStr = std::vector<std::string>(20);
    std::vector<std::string> MainQuestRewardStr = std::vector<std::string>(20);
    std::vector<int> MainQuestRewardNumber = std::vector<int>(20, 0);
    std::vector<int> MainQuestCompleteNumber = std::vector<int>(20, 0);
    std::vector<int> MainQuestSeq;
    std::vector<std::string> DailyQuestRewardLocalStr = std::vector<std::string>(20);
    std::vector<std::string> DailyQuestRewardStr = std::vector<std::string>(20);
    std::vector<int> DailyQuestRewardNumber = std::vector<int>(20, 0);
    std::vector<int> DailyQuestCompleteNumber = std::vector<int>(20, 0);
    std::vector<int> DailyQuestSeq;
    int DailyQuestCount = 0;
    std::vector<std::string> LocalizationKey_Tier = std::vector<std::string>(6);
    std::vector<std::string> LocalizationKey_StatName = std::vector<std::string>(6);
    std::vector<std::string> LocalizationKey_SkillExp = std::vector<std::string>(40);
    std::vector<std::string> LocalizationKey_ClassName = std::vector<std::string>(10);

    // ---- settings (saved locally only) -------------------------------------------------------
    float SFXVolume = 0.5f;
    float BGMVolume = 0.5f;
    float BGMVolumeC = 0.5f;
    int LanguageSelect = eEnglish;  // replaced at start-up by the device's language
    int FPSSelect = 1;

    // ---- sound -------------------------------------------------------------------------------
    std::vector<std::string> SoundName_SFX = std::vector<std::string>(100);
    std::vector<ClipRef> SFXs = std::vector<ClipRef>(100);
    std::vector<std::string> SoundName_BGM = std::vector<std::string>(2);
    std::vector<ClipRef> BGMs = std::vector<ClipRef>(2);
    engine::Weak<engine::AudioSource> BGMsource;
    std::vector<engine::Weak<engine::AudioSource>> SFXsource;
    std::function<void()> BGMendCallBack;
    ClipRef changeClip;
    bool isChanging = false;
    float startTime = 0;
    float ChangingSpeed = 0;
    // The sound service (core/sound/SingletonSound.cpp). Effects are played by clip name.
    void PlaySFX(const std::string& name, float volume, bool loop, float pitch);
    engine::AudioSource* GetEmptySource();
    void ButtonSoundSFX();
    void AddEventTrggerMake_ButtonSoundSFX_Up(engine::GameObject* button);
    void AddEventTrggerMake_ButtonSoundSFX(engine::GameObject* button);
    void ChangeBGM(const std::string& name, bool isSmooth = false, std::function<void()> callback = nullptr);
    void changeBGMVolume(float volume);
    void changeSFXVolume(float volume);
    void StopSFXByName(const std::string& name);
    void StopBGM();
    void SetPitch(float pitch);
    std::string GetRandomBGMName();
    // Saves one volume under its key ("SFXVolumeKey" / "BGMVolumeKey") in the local save file.
    void SaveVolume(const std::string& key, float value);

    // ---- scene changes (core/scenes/SceneFade.cpp) --------------------------------------------
    // A fade canvas in the current scene: 1 fades to black (leaving), 0 from black (entering).
    void SceneFadeInOutMake(int fadeOutCheck);
    // Fades to black, then 0.3 s later loads `str`, through "LoadingScene" when `loading` is set.
    void SceneFadeMake(const std::string& str, bool loading);
    // The manager's own wait before the load, so it outlives the scene that asked for it.
    engine::Routine LoadingFade(float time, std::string str, bool loading);
    // Targets of fades whose load has not been asked for yet.
    std::vector<std::string> PendingSceneFades;

    // ---- reward texts and the store channel (core/singleton/RewardTexts.cpp) -----------------
    static std::string GetThousandCommaText(int data);
    static std::string ItemRewardStrView(int type, int num);
    // The store this build is made for: 0 the Google store, 1 the alternative store.
    int InAppStoreCheckNumber = 0;
    // The review request is offered only while this is false.
    bool DeviceStoreCheck = false;
    std::string StoreAddress_Alternative;
    // The app's page on the store of this build's channel.
    std::string StorePageAddress() const;

    // ---- save keys: the twin of every saved field --------------------------------------------
    std::string SavePath;
    std::string HeroData_Save_Key, HeroSelectNumber_Key, HeroHaveCheck_Key, N_StageClearCheck_Key,
        HeroEquipNum_Key, GoldNumber_Key, GemNumber_Key, GemNumberUse_Key, GemNumberGet_Key,
        TokenNumber_Key, ProgressTitle_Key, ProgressStage_Key, StageFirstClearCheck_Key,
        ArtifactData_Save_Level_Key, ArtifactData_Save_HaveNumber_Key, ArtifactSelectNumber_Key,
        ArtifactEquipNum_Key, M_ArtifactSelectNumber_Key, M_ArtifactEquipNum_Key,
        ArtifactHaveCheck_Key, NormalHeroTicketNumber_Key, LegendHeroTicketNumber_Key,
        NormalArtifactStoneNumber_Key, LegendArtifactStoneNumber_Key, OptionScrollNumber_Key,
        HonorCoinNumber_Key, MainQuest_Key, MainQuestNumber_Key, DailyQuestTimeSave_Key,
        DailyQuestNumber_Key, DailyQuestRewardGetCheck_Key, LoginStateNumber_Key, UserIDSave_Key,
        PlayTimeNumber_Key, WorldBossLevelList_Key, WorldBossRewardList_Key,
        WorldBossTicketNumber_Key, BattleStageSaveData_Stage_Key, BattleStageSaveData_AllScore_Key,
        BattleStageSaveData_servertime_Key, AttendanceNumber_Key, AttendanceTime_Key,
        RankingScore_Key, HonorShopHeroID_Key, HonorShopHeroBuyCheck_Key, BossShopArtifactID_Key,
        BossShopArtifactBuyCheck_Key, FreeShopBuyCheck_Key, ShopTime_Key, StaminaGoldBuyCount_Key,
        StaminaFreeBuyCount_Key, HeroGachaCount_Key, ArtifactGachaCount_Key, TutorialCount_Key,
        FunnelSeq_Key, NickNameAutoUser_Key, M_TowerStageCount_Key, StaminaTowerStage_Key,
        StaminaTowerStageTime_Key, SFXVolume_Key, BGMVolume_Key, LanguageSelect_Key,
        FPSSelect_Key, ReviewCheck_Key;

    // ---- start-up (core/singleton/Startup.cpp) -------------------------------------------------
    // The start-up sequence; awake runs it. Returns false when it stopped on a data error.
    bool StartUp();
    // The device language decides the interface language and the server table set.
    void LanguageServerTableSetting(const std::string& deviceLanguage);
    // Local save file (core/save/SaveData.cpp): every saved field to its default, then every key
    // the file holds loaded over it; then the language, frame rate, owned counts and hero stats.
    void SaveData();
    // The save file of this run's user folder (empty outside a world).
    std::filesystem::path SaveFilePath() const;
    // Writes the fields of these keys, as they are now, in one write of the save file: after a
    // crash it holds all of them or none. False (logged) when the file could not be written.
    bool SaveKey(const std::string& key);
    bool SaveKeys(const std::vector<std::string>& keys);
    // HaveHeroNumber and HaveArtifactNumber from the ownership arrays.
    void RecountOwned();

    // ---- books (core/server/Bookkeeping.cpp) ---------------------------------------------------
    // Adds num (negative to spend) to the counter of an item code and saves it; every call raises
    // PlayTimeNumber. No balance check: callers test that the player can pay.
    void ItemConnectCode_Add_Save(const std::string& itmeName, int num);
    // Adds count to quest kind num: main quests when check is not 0, daily ones when it is 0.
    void QuestCompleteCode(int check, int num, int count);
    // Logs funnel step `stage` once; later replies never lower FunnelSeq.
    void InsertLogTutorialComplete(int stage);
    // Funnel steps sent whose replies have not come back yet.
    std::vector<int> FunnelStepsInFlight;

    // ---- server row "AllData" (core/server/ServerRowSync.cpp) ----------------------------------
    // Full write of the player's row. num: 0 blocking, 1 queued, 2 blocking with the "saved"
    // notice; typeNum 0 inserts, any other value updates the own row. `loading` is the scene's
    // loading overlay, shown and hidden when loadingCheck is set.
    // The blocking modes answer whether the row was written; the queued one answers false.
    bool Server_SaveData(int num, int typeNum, bool loadingCheck, engine::GameObject* loading);
    bool DataInsertORUpdate(const std::string& table, int num, int type, const nlohmann::json& param, int reNum,
                            bool loadingCheck, engine::GameObject* loading);
    void DataInsertORUpdateCode(const std::string& table, int num, int type, nlohmann::json param, int reNum,
                                const platform::server::Reply& reply, bool loadingCheck, engine::GameObject* loading);
    void Server_SaveDataAsync(const std::string& table, int num, int typeNum, const nlohmann::json& param, int reNum,
                              bool loadingCheck, engine::GameObject* loading);
    void Server_SaveDataAsyncCode(const std::string& table, int num, int typeNum, nlohmann::json param, int reNum,
                                  const platform::server::Reply& reply, bool loadingCheck,
                                  engine::GameObject* loading);
    // Full read of the own row into the local state and the save file; ends by calling `done`
    // with true when a row was applied, false when the read failed or the row did not pass its
    // check (nothing changed then).
    void Server_LoadData(bool loadingCheck, engine::GameObject* loading, std::function<void(bool)> done);
    // Sound tables, clips and sources; its own feature, not built yet.
    void SoundMake();
    // HeroClass and HeroClassUpgrade from the active hero team.
    void HeroClassUpgradeSettingCode();

    // ---- text tables (core/singleton/HeroSetting.cpp, ArtifactSetting.cpp) --------------------
    // Each returns false and fills StartupError on a data error, leaving its tables untouched.
    bool HeroSetting();
    bool ArtifactSetting();
    // The normal stages' wave table, checked whole (the battle reads its own row of it).
    bool StageDataCheck();

    // ---- built-in tables (core/singleton/BuiltInTables.cpp) ------------------------------------
    void ItemCodeMake();
    void StageRewardMake();
    void WorldBossSetting();
    void QuestMake();
    void LocalizationSetting();
    // Writes the rewards of tower floor `stage` into the caller's arrays (indexed by item code)
    // and hands the same two arrays back.
    std::pair<std::vector<std::string>&, std::vector<int>&> TowerRewardItem(
        std::vector<std::string>& name, std::vector<int>& num, int stage) const;

    // ---- hero stat rules (core/singleton/HeroStats.cpp) ---------------------------------------
    void HeroStatIncCal();
    void HeroStatCalMake_All();
    void HeroStatCalMake_Select(int i);
    static int HeroElementSetting(const std::string& element);
    static std::string HeroElementSetting_Switch(int n);
    // Shows the class's icon on `image`; an unknown class leaves it as it is.
    void ClassImageSetting(const std::string& classType, engine::Image& image) const;
    static float WorldBossMaxHpCal(float maxHP, float pow, int lv);
    // Resizes the range circle (child 0 of "AttackRangeRoot") of a hero's root object.
    static void HeroATKRangeViewReset(engine::GameObject& heroRoot, float heroATKRange);

private:
    static IntGrid3 emptyIntGrid3() {
        return IntGrid3(20, std::vector<std::vector<int>>(10, std::vector<int>(40, 0)));
    }
    static StringGrid3 emptyStringGrid3() {
        return StringGrid3(20, std::vector<std::vector<std::string>>(10, std::vector<std::string>(40)));
    }
    bool tableError(const std::string& message);
    bool startUpSteps();
};
