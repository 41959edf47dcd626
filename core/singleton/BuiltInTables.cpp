// Tables written into the game rather than shipped as text: item codes, stage rewards,
// exploration odds, idle caps, tower floor rewards, world-boss types, quests and term keys.

#include <cmath>

#include "core/Singleton.h"

// Run this before StageRewardMake and QuestMake, which copy their item names out of Item by code.
// Slots from eItem_Count up to 19 stay empty, and the enum may not outgrow the 20 slots, since the
// loop writes by index.
void Singleton::ItemCodeMake() {
    Item.assign(20, std::string());
    for (int c = 0; c < eItem_Count; ++c) Item[c] = kItemCodeNames[c];
    ItemTypeNumber = eItem_Count;
}

// Fills the stage grids as [item code][t][s], with t from 1 to 9 and s from 1 to 30. Nothing here
// sizes the grids, so they must already reach those indexes.
void Singleton::StageRewardMake() {
    // Writes amount and name together, also when the amount is 0, so a filled name does not mean
    // that anything is paid.
    auto set = [this](IntGrid3& num, StringGrid3& name, int code, int t, int s, int value) {
        num[code][t][s] = value;
        name[code][t][s] = Item[code];
    };
    for (int t = 1; t <= 9; ++t) {
        for (int s = 1; s <= 30; ++s) {
            // Running stage index from 0: t 1, s 1 gives 0, t 2, s 1 gives 30 and t 9, s 30 gives
            // 269.
            const int n = 30 * (t - 1) + (s - 1);
            // Every clear. Tokens are worked out in single precision and rounded half to even.
            set(StageRewardNum_Basic, StageRewardName_Basic, eItem_Gold, t, s, 40 + 60 * (t - 1) + 2 * (s - 1));
            // nearbyint follows the current rounding mode, by default ties to even: n = 10 gives
            // 11.5 and so 12, while n = 30 gives 14.5 and so 14.
            const float tokens = 10.0f + 0.15f * float(n);
            set(StageRewardNum_Basic, StageRewardName_Basic, eItem_Token, t, s, int(std::nearbyint(tokens)));

            // Idle rates a cleared stage adds.
            set(StageRewardNum_First, StageRewardName_First, eItem_GoldTime, t, s, 2);
            set(StageRewardNum_First, StageRewardName_First, eItem_GemTime, t, s, s % 10 == 0 ? 1 : 0);
            set(StageRewardNum_First, StageRewardName_First, eItem_TokenTime, t, s, s % 3 == 0 ? 1 : 0);

            // Items paid on the first clear.
            int firstItems = s % 2 == 0 ? 1 : 0;
            // These overrides must follow the even-odd rule: s 15 would otherwise pay 0 and s 30
            // only 1. The very first stage, also odd, is raised from 0 to 10 last.
            if (s == 15 || s == 30) firstItems = 2;
            if (t == 1 && s == 1) firstItems = 10;
            set(StageRewardNum_First_Normal, StageRewardName_First_Normal, eItem_NormalHeroTicket, t, s, firstItems);
            set(StageRewardNum_First_Normal, StageRewardName_First_Normal, eItem_NormalArtifactStone, t, s, firstItems);

            // Honour-coin rates of the competition stages.
            if (s <= 3) set(StageRewardNum_First, StageRewardName_First, eItem_HonorCoinTime, t, s, 2 * t + 8);

            // Percentage points a cleared stage adds to the exploration chances.
            set(StageRewardNum_Search, StageRewardName_Search, eItem_Gold, t, s, s % 2 == 1 ? 1 : 2);
            set(StageRewardNum_Search, StageRewardName_Search, eItem_Gem, t, s, s % 10 == 0 ? 1 : 0);
            set(StageRewardNum_Search, StageRewardName_Search, eItem_Token, t, s, s % 3 == 0 ? 1 : 0);
            // Two stages per t up to 5 and one per t after that: 5 * 2 + 4 = 14 points over the
            // whole grid.
            const bool bossFind = t <= 5 ? (s == 15 || s == 30) : s == 30;
            set(StageRewardNum_Search, StageRewardName_Search, eItem_WordBoss, t, s, bossFind ? 1 : 0);
        }
    }

    // Clearing all three first leaves every code without a row below at chance 0 and range 0 to 0.
    // The index is the item code, as in Item.
    SearchRewardPer.assign(20, 0);
    SearchRewardNumberMin.assign(20, 0);
    SearchRewardNumberMax.assign(20, 0);
    const struct { int code; float per; int min, max; } search[] = {
        {eItem_Gold, 100, 50, 200}, {eItem_Gem, 10, 5, 40}, {eItem_WordBoss, 5, 1, 1},
        {eItem_OptionScroll, 15, 1, 5}, {eItem_Token, 20, 10, 50}};
    for (const auto& row : search) {
        SearchRewardPer[row.code] = row.per;
        SearchRewardNumberMin[row.code] = row.min;
        SearchRewardNumberMax[row.code] = row.max;
    }
    GoldTimeRewardMax = 3000;
    GemTimeRewardMax = 150;
    TokenTimeRewardMax = 400;
    HonorCoinTimeRewardMax = 200;
}

// Fills the caller's own arrays and returns references to them, so the result is valid only as
// long as those arrays live. Only five codes are written; other slots keep what they held, so a
// reused array carries old values there.
std::pair<std::vector<std::string>&, std::vector<int>&> Singleton::TowerRewardItem(
    std::vector<std::string>& name, std::vector<int>& num, int stage) const {
    // Callers pass arrays indexed by item code; short ones grow rather than be written past.
    if (name.size() < size_t(eItem_Count)) name.resize(eItem_Count);
    if (num.size() < size_t(eItem_Count)) num.resize(eItem_Count, 0);
    // Integer division sets the growing part. Stage 29 pays 345 tokens, a hero ticket (29 % 4 is
    // 1), 700 gems (500 + 100 * 2) and 145 honour coins (100 + 5 * 9), but no artifact stone.
    // Stage 0 pays just 200 tokens.
    const int n = stage;
    num[eItem_Token] = 200 + 5 * n;
    num[eItem_NormalHeroTicket] = n % 4 == 1 ? 1 : 0;
    num[eItem_NormalArtifactStone] = n % 4 == 3 ? 1 : 0;
    num[eItem_Gem] = n % 10 == 9 ? 500 + 100 * (n / 10) : 0;
    num[eItem_HonorCoin] = n % 3 == 2 ? 100 + 5 * (n / 3) : 0;
    for (int code : {eItem_Token, eItem_NormalHeroTicket, eItem_NormalArtifactStone, eItem_Gem, eItem_HonorCoin})
        name[code] = Item.size() > size_t(code) ? Item[code] : std::string();
    return {name, num};
}

// Call this once: the boss entries are appended, so a second run would list both again.
void Singleton::WorldBossSetting() {
    WorldBossDataList.emplace_back(300000.0f, "불");
    WorldBossDataList.emplace_back(200000.0f, "물");
    WorldBossPow = {2.0f, 1.5f};
    RankingMonsterHPSetting = 300;
}

// Spreads each row over parallel arrays indexed by quest kind, so one kind reads the same slot in
// all of them. Item must be filled first, because the reward names are copied from it.
void Singleton::QuestMake() {
    struct QuestRow { int kind; const char* term; int reward; int amount; int target; };
    static const QuestRow mainQuests[] = {
        {eQuest_MonsterKill, "몬스터처치", eItem_Gold, 300, 20},
        {eQuest_BossChallenge, "보스도전", eItem_OptionScroll, 1, 3},
        {eQuest_FightStage, "경쟁도전", eItem_Gold, 300, 1},
        {eQuest_HeroGacha, "영웅소환", eItem_Gem, 30, 1},
        {eQuest_ArtifactGacha, "아티팩트소환", eItem_Gem, 30, 1},
        {eQuest_Search, "탐색", eItem_Gold, 300, 3},
        {eQuest_TokenBoxOpen, "토큰상자열기", eItem_Gold, 300, 2},
        {eQuest_OptionChange, "옵션변환", eItem_Gold, 300, 1},
        {eQuest_Login, "로그인", eItem_Gem, 50, 1},
        {eQuest_WorldBossFind, "월드보스발견", eItem_Token, 50, 1},
        {eQuest_PremiumLogin, "프리미엄로그인", eItem_Gem, 100, 1}};
    // A kind can be in both tables with its own terms: monster kills pay 300 gold for 20 in the
    // main list and 500 gold for 100 here. Kinds missing here leave their daily slots untouched.
    static const QuestRow dailyQuests[] = {
        {eQuest_MonsterKill, "몬스터처치", eItem_Gold, 500, 100},
        {eQuest_BossChallenge, "보스도전", eItem_OptionScroll, 3, 1},
        {eQuest_FightStage, "경쟁도전", eItem_HonorCoin, 100, 3},
        {eQuest_Search, "탐색", eItem_Gold, 500, 5},
        {eQuest_TokenBoxOpen, "토큰상자열기", eItem_OptionScroll, 1, 1},
        {eQuest_Login, "로그인", eItem_Token, 30, 1},
        {eQuest_PremiumLogin, "프리미엄로그인", eItem_Gem, 300, 1}};
    for (const QuestRow& q : mainQuests) {
        MainQuestRewardLocalStr[q.kind] = q.term;
        MainQuestRewardStr[q.kind] = Item[q.reward];
        MainQuestRewardNumber[q.kind] = q.amount;
        MainQuestCompleteNumber[q.kind] = q.target;
    }
    // Eleven different numbers, 0 to 10, matching the eleven main rows in count.
    MainQuestSeq = {10, 8, 0, 2, 3, 4, 5, 6, 7, 9, 1};
    for (const QuestRow& q : dailyQuests) {
        DailyQuestRewardLocalStr[q.kind] = q.term;
        DailyQuestRewardStr[q.kind] = Item[q.reward];
        DailyQuestRewardNumber[q.kind] = q.amount;
        DailyQuestCompleteNumber[q.kind] = q.target;
    }
    // Seven entries for the seven daily rows, the same number as DailyQuestCount; a row added or
    // removed means changing all three.
    DailyQuestSeq = {10, 8, 0, 1, 2, 5, 6};
    DailyQuestCount = 7;
    QuestTypeSelect = 0;
}

// AllHeroNumber must be set before this runs, since it bounds the skill keys: hero 7 gets
// "SkillExp7", while slot 0 and ids above the hero count stay empty.
void Singleton::LocalizationSetting() {
    LocalizationKey_Tier = {"Common", "Uncommon", "Rare", "Unique", "Legendary", ""};
    LocalizationKey_StatName = {"ATK", "ATKSP", "ATKRG", "CRI", "CRIATK", "MPMAX"};
    LocalizationKey_SkillExp.assign(40, std::string());
    // The hero builder refuses tables past id 39, so every id has its slot.
    for (int h = 1; h <= AllHeroNumber && h < int(LocalizationKey_SkillExp.size()); ++h)
        LocalizationKey_SkillExp[h] = "SkillExp" + std::to_string(h);
    // The empty names at the end pad the list to ten, so indexes 7 to 9 give an empty key.
    LocalizationKey_ClassName = {"기사", "마법사", "격투", "궁수", "암살자", "연금술사", "총사", "", "", ""};
}
