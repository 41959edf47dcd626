#pragma once
// Enumerations that name slots of the global manager's tables.

// Item codes; index of Singleton::Item and of the reward grids.
enum ItemCodeState {
    eItem_Gold = 0,
    eItem_Gem = 1,
    eItem_WordBoss = 2,
    eItem_OptionScroll = 3,
    eItem_Token = 4,
    eItem_HonorCoin = 5,
    eItem_NormalArtifactStone = 6,
    eItem_LegendArtifactStone = 7,
    eItem_NormalHeroTicket = 8,
    eItem_LegendHeroTicket = 9,
    eItem_FightStamina = 10,
    eItem_SearchStamina = 11,
    eItem_WordBossStamina = 12,
    eItem_GoldTime = 13,
    eItem_GemTime = 14,
    eItem_HonorCoinTime = 15,
    eItem_TokenTime = 16,
    eItem_WorldBossTicket = 17,
    eItem_TowerStamina = 18,
    eItem_Count = 19
};

// The codes' names by `ItemCodeState`: the server's columns, the reward tables' names, the icons
// and their sprites "5UI/Item/<code>".
inline constexpr const char* kItemCodeNames[eItem_Count] = {
    "Gold", "Gem", "WordBoss", "OptionScroll", "Token", "HonorCoin", "NormalArtifactStone",
    "LegendArtifactStone", "NormalHeroTicket", "LegendHeroTicket", "FightStamina", "SearchStamina",
    "WordBossStamina", "GoldTime", "GemTime", "HonorCoinTime", "TokenTime", "WorldBossTicket", "TowerStamina"};

// Quest kinds; index of the quest tables and counters.
enum QuestState {
    eQuest_MonsterKill = 0,
    eQuest_BossChallenge = 1,
    eQuest_FightStage = 2,
    eQuest_HeroGacha = 3,
    eQuest_ArtifactGacha = 4,
    eQuest_Search = 5,
    eQuest_TokenBoxOpen = 6,
    eQuest_OptionChange = 7,
    eQuest_Login = 8,
    eQuest_WorldBossFind = 9,
    eQuest_PremiumLogin = 10,
    eQuest_Count = 11
};

// Stat index of Singleton::HeroStatIncValue and Singleton::LocalizationKey_StatName.
enum HeroStatIncValueState {
    eATK = 0,
    eATKRange = 1,
    eATKSpeed = 2,
    eCriticalChance = 3,
    eCriticalATK = 4,
    eMaxMp = 5
};

// Element keys "불", "물", "나무", "빛", "어둠" in this order.
enum HeroElementState { eFire = 0, eWater = 1, eWood = 2, eLight = 3, eDark = 4 };

// Class keys "기사", "마법사", "격투", "궁수", "암살자", "연금술사", "총사" in this order.
enum ClassImageState {
    eKnight = 0,
    eWizard = 1,
    eFighter = 2,
    eArcher = 3,
    eAssassin = 4,
    eAlchemist = 5,
    eGunner = 6
};

// Interface languages (Singleton::LanguageSelect).
enum Language { eKorean = 0, eEnglish = 1, eJapanese = 2, eTurkish = 3, eTaiwanese = 4 };

// The saved sign-in kind (Singleton::LoginStateNumber).
enum LoginState { eLoginNone = 0, eLoginGoogle = 1, eLoginApple = 2, eLoginGuest = 3 };

// The free bonuses the lobby's grant can pay (Singleton::AdsRewardSelectType).
enum AdsRewardState {
    eDailyReward = 0,
    eSearchSt = 1,
    eFightSt = 2,
    eWorldBossSt = 3,
    eStageReward = 4,
    eTowerStageSt = 5
};
