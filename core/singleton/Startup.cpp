// The manager's start-up: the one place that talks to the world (instance, screen, device
// language). The table builders and rules it calls run without an engine.

#include "core/Singleton.h"
#include "core/save/SavedFields.h"
#include "core/singleton/DeploymentSettings.h"
#include "core/singleton/LanguageTable.h"
#include "core/sound/SoundService.h"
#include "core/tables/AttendanceTable.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"

bool Singleton::StartUp() {
    engine::World& w = world();
    // One live manager per process; a copy made when "LoginScene" loads again removes itself at
    // the end of the frame and leaves the live one's state alone.
    if (instance == nullptr) {
        instance = this;
        w.dontDestroyOnLoad(gameObject());
    } else if (instance != this) {
        w.dontDestroyOnLoad(gameObject());
        w.destroy(gameObject());
    }
    Singleton& live = *instance;
    if (live.FirstCheck) return live.StartupError.empty();
    live.FirstCheck = true;
    return live.startUpSteps();
}

bool Singleton::startUpSteps() {
    engine::World& w = world();
    engine::logInfo("Singleton", "싱글톤 시작");
    const engine::Device& device = w.device();
    // height / width >= 2.4, compared exactly in whole numbers.
    if (std::int64_t(device.screenHeight()) * 5 >= std::int64_t(device.screenWidth()) * 12)
        ScreenRateZFlip = true;

    TestModeCheck = false;
    GameSpeed = 1;
    AllTitleNumber = 9;
    StageSelect = 1;
    TitleStageSelect = 1;
    OneTilteAllStageNumber = 30;
    ItemTypeNumber = 19;
    WorldBossAllTypeNumber = 2;
    WorldBossIDNumber[0] = 10000;
    WorldBossIDNumber[1] = 10010;
    StoreAddress_Google = deployment::StoreAddressGoogle;
    StoreAddress_Apple = deployment::StoreAddressApple;
    StoreAddress_Alternative = deployment::StoreAddressAlternative;
    InAppStoreCheckNumber = 0;
    DeviceStoreCheck = false;
    WorldBossHPSetting = 1;
    SearchStaminaMax = BattleStaminaMax = WorldBossStaminaMax = TowerStageStaminaMax = 5;
    AllDataTableName = "AllData";
    for (int i = 0; i < 4; ++i) StaminaGoldBuyLimit[i] = StaminaFreeBuyLimit[i] = 5;

    // A broken shipped table stops here: nothing later may run on half-built data.
    ItemCodeMake();
    StageRewardMake();
    // The attendance calendar reads its table only when it opens; it is checked here with the rest.
    std::string attendanceError;
    if (!HeroSetting() || !ArtifactSetting() || !StageDataCheck() ||
        (!AttendanceDataCheck(attendanceError) && !tableError(attendanceError))) {
        engine::logError("Singleton", "시작 중단: ", StartupError);
        w.failStartup("data error: " + StartupError);
        return false;
    }
    WorldBossSetting();
    QuestMake();
    LocalizationSetting();

    LanguageServerTableSetting(device.systemLanguage());
    SaveData();
    HeroClassUpgradeSettingCode();
    SoundMake();
    engine::logInfo("Singleton", "싱글톤 시작 완료");
    return true;
}

void Singleton::LanguageServerTableSetting(const std::string& deviceLanguage) {
    ServerTableSet set = ServerTableSetFor(deviceLanguage);
    if (engine::World* w = worldIfAttached()) w->service<engine::Localization>().setLanguage(set.interfaceLanguage);
    // The settings page starts on the language the texts are shown in; a saved choice replaces it.
    LanguageSelect = set.languageSelect;
    RankingDataTableName = set.rankingTable;
    FightStageTableStr = set.fightStageTable;
    WorldBossTableName = set.worldBossTable;
    RankingUUID = set.rankingUUID;
}

void Singleton::SoundMake() { SoundSetup(*this); }
