/*
 * Pins the values that Singleton builds in code for items, stages, exploration, tower floors,
 * quests, world bosses and localization keys. The fixture runs four of the build methods before
 * each test, and the tests then read the filled members directly. Tower rewards are computed on
 * request into vectors the caller passes in, and the localization keys are built inside their own
 * test because they depend on a hero count set first. Large grids are sampled at chosen cells,
 * mostly where rounding or a range limit matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Singleton.h"

namespace {

// Each test gets a fresh Singleton, so a test that changes a member, as the last one does with
// AllHeroNumber, cannot affect the others.
class BuiltInTables : public ::testing::Test {
protected:
    void SetUp() override {
        s = std::make_unique<Singleton>();
        s->ItemCodeMake();
        s->StageRewardMake();
        s->WorldBossSetting();
        s->QuestMake();
    }
    std::unique_ptr<Singleton> s;
};

TEST_F(BuiltInTables, ItemCodesKeepTheirKeyTexts) {
    EXPECT_EQ(s->Item.size(), 20u);
    EXPECT_EQ(s->Item[eItem_WordBoss], "WordBoss");
    EXPECT_EQ(s->Item[eItem_TowerStamina], "TowerStamina");
    EXPECT_EQ(s->Item[19], "");
    // One less than the size of Item: index 19 exists but lies past the counted codes.
    EXPECT_EQ(s->ItemTypeNumber, 19);
}

TEST_F(BuiltInTables, StageGridSpotChecks) {
    struct Case {
        int t, s, gold, tokens, gemTime, tokenTime, firstItems, searchGold, searchGem, searchBoss;
    };
    // The gold samples fit 40 + 60 per chapter after the first + 2 per stage after the first: 3-10
    // gives 40 + 120 + 18 = 178. The token samples fit 10 + 4.5 per chapter + 0.15 per stage
    // before rounding: 3-10 gives 10 + 9 + 1.35 = 20.35, stored as 20.
    const Case cases[] = {
        {1, 1, 40, 10, 0, 0, 10, 1, 0, 0},
        {1, 11, 60, 12, 0, 0, 0, 1, 0, 0},   // 11.5 tokens round to 12
        {2, 1, 100, 14, 0, 0, 0, 1, 0, 0},   // 14.5 tokens round to 14: half to even
        {3, 10, 178, 20, 1, 0, 1, 2, 1, 0},  // 20.35 tokens
        {7, 15, 428, 39, 0, 1, 2, 1, 0, 0},  // chapters 6..9 find a world boss only at stage 30
        {5, 15, 308, 30, 0, 1, 2, 1, 0, 1},
        {9, 30, 578, 50, 1, 1, 2, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + "-" + std::to_string(c.s));
        EXPECT_EQ(s->StageRewardNum_Basic[eItem_Gold][c.t][c.s], c.gold);
        EXPECT_EQ(s->StageRewardNum_Basic[eItem_Token][c.t][c.s], c.tokens);
        EXPECT_EQ(s->StageRewardName_Basic[eItem_Token][c.t][c.s], "Token");
        EXPECT_EQ(s->StageRewardNum_First[eItem_GoldTime][c.t][c.s], 2);
        EXPECT_EQ(s->StageRewardNum_First[eItem_GemTime][c.t][c.s], c.gemTime);
        EXPECT_EQ(s->StageRewardNum_First[eItem_TokenTime][c.t][c.s], c.tokenTime);
        // Hero tickets and artifact stones share one expected column because both are granted in
        // equal number on a first clear.
        EXPECT_EQ(s->StageRewardNum_First_Normal[eItem_NormalHeroTicket][c.t][c.s], c.firstItems);
        EXPECT_EQ(s->StageRewardNum_First_Normal[eItem_NormalArtifactStone][c.t][c.s], c.firstItems);
        EXPECT_EQ(s->StageRewardNum_Search[eItem_Gold][c.t][c.s], c.searchGold);
        EXPECT_EQ(s->StageRewardNum_Search[eItem_Gem][c.t][c.s], c.searchGem);
        EXPECT_EQ(s->StageRewardNum_Search[eItem_WordBoss][c.t][c.s], c.searchBoss);
    }
    EXPECT_EQ(s->StageRewardNum_First[eItem_HonorCoinTime][1][1], 10);
    // 9-3 and 9-4 sit on either side of the point where this reward stops, so a limit moved by one
    // stage shows up here.
    EXPECT_EQ(s->StageRewardNum_First[eItem_HonorCoinTime][9][3], 26);
    EXPECT_EQ(s->StageRewardNum_First[eItem_HonorCoinTime][9][4], 0);
    EXPECT_EQ(s->StageRewardName_First[eItem_HonorCoinTime][9][4], "");
    // Nothing outside chapters 1..9 and stages 1..30.
    EXPECT_EQ(s->StageRewardNum_Basic[eItem_Gold][0][1], 0);
    // The tables must have room for index 31 and index 0, which are read here as unused border
    // cells.
    EXPECT_EQ(s->StageRewardNum_Basic[eItem_Gold][1][31], 0);
    EXPECT_EQ(s->StageRewardName_Basic[eItem_Gold][1][0], "");
}

TEST_F(BuiltInTables, ExplorationAndIdleTables) {
    EXPECT_FLOAT_EQ(s->SearchRewardPer[eItem_Gold], 100);
    EXPECT_EQ(s->SearchRewardNumberMax[eItem_Gem], 40);
    EXPECT_EQ(s->SearchRewardNumberMin[eItem_Token], 10);
    EXPECT_FLOAT_EQ(s->SearchRewardPer[eItem_HonorCoin], 0);
    EXPECT_EQ(s->GoldTimeRewardMax, 3000);
    EXPECT_EQ(s->HonorCoinTimeRewardMax, 200);
}

TEST_F(BuiltInTables, TowerFloorRewards) {
    struct Case {
        int floor, token, heroTicket, artifactStone, gem, honor;
    };
    const Case cases[] = {
        {1, 205, 1, 0, 0, 0}, {2, 210, 0, 0, 0, 100}, {3, 215, 0, 1, 0, 0}, {9, 245, 1, 0, 500, 0},
        {29, 345, 1, 0, 700, 145},
    };
    // Tokens in these samples follow 200 + 5 per floor, so floor 9 gives 245 and floor 29 gives
    // 345.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        // The fillers "keep" and -1 can't be mistaken for results: an unpaid reward must be
        // written as 0, while a code the method doesn't handle still shows its filler.
        std::vector<std::string> name(30, "keep");
        std::vector<int> num(30, -1);
        auto result = s->TowerRewardItem(name, num, c.floor);
        // The addresses match only if the returned pair refers to the caller's own vector, so the
        // method fills its arguments in place and returns no copy.
        EXPECT_EQ(&result.first, &name);
        EXPECT_EQ(num[eItem_Token], c.token);
        EXPECT_EQ(num[eItem_NormalHeroTicket], c.heroTicket);
        EXPECT_EQ(num[eItem_NormalArtifactStone], c.artifactStone);
        EXPECT_EQ(num[eItem_Gem], c.gem);
        EXPECT_EQ(num[eItem_HonorCoin], c.honor);
        EXPECT_EQ(name[eItem_Gem], "Gem");  // written whatever the amount
        EXPECT_EQ(num[eItem_Gold], -1);     // other codes stay as passed
        EXPECT_EQ(name[eItem_Gold], "keep");
    }
    // Empty vectors must be grown by the method itself; otherwise the read below would be out of
    // bounds.
    std::vector<std::string> shortName;
    std::vector<int> shortNum;
    s->TowerRewardItem(shortName, shortNum, 1);
    EXPECT_EQ(shortNum[eItem_Token], 205);
}

TEST_F(BuiltInTables, QuestTables) {
    EXPECT_EQ(s->MainQuestRewardLocalStr[eQuest_WorldBossFind], "월드보스발견");
    EXPECT_EQ(s->MainQuestRewardStr[eQuest_WorldBossFind], "Token");
    EXPECT_EQ(s->MainQuestCompleteNumber[eQuest_MonsterKill], 20);
    // Holds each quest kind from 0 to 10 once, in an order that differs from the numbering.
    EXPECT_EQ(s->MainQuestSeq, (std::vector<int>{10, 8, 0, 2, 3, 4, 5, 6, 7, 9, 1}));
    EXPECT_EQ(s->DailyQuestRewardStr[eQuest_FightStage], "HonorCoin");
    EXPECT_EQ(s->DailyQuestRewardNumber[eQuest_PremiumLogin], 300);
    // These four kinds have no daily quest, and their slots must stay blank; they are the ones
    // absent from DailyQuestSeq below.
    for (int kind : {3, 4, 7, 9}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(s->DailyQuestRewardLocalStr[kind], "");
        EXPECT_EQ(s->DailyQuestRewardStr[kind], "");
        EXPECT_EQ(s->DailyQuestRewardNumber[kind], 0);
        EXPECT_EQ(s->DailyQuestCompleteNumber[kind], 0);
    }
    EXPECT_EQ(s->DailyQuestSeq, (std::vector<int>{10, 8, 0, 1, 2, 5, 6}));
    EXPECT_EQ(s->DailyQuestCount, 7);
}

TEST_F(BuiltInTables, WorldBossTypesAndTermTables) {
    ASSERT_EQ(s->WorldBossDataList.size(), 2u);
    EXPECT_FLOAT_EQ(s->WorldBossDataList[0].MaxHP, 300000);
    EXPECT_EQ(s->WorldBossDataList[1].Element, "물");
    EXPECT_FLOAT_EQ(s->WorldBossPow[1], 1.5f);
    EXPECT_FLOAT_EQ(s->RankingMonsterHPSetting, 300);

    // The hero count has to be set before LocalizationSetting, which fills the SkillExp keys from
    // 1 up to that number. With 36 heroes, slots 0 and 37 stay empty.
    s->AllHeroNumber = 36;
    s->LocalizationSetting();
    EXPECT_EQ(s->LocalizationKey_SkillExp[0], "");
    EXPECT_EQ(s->LocalizationKey_SkillExp[36], "SkillExp36");
    EXPECT_EQ(s->LocalizationKey_SkillExp[37], "");
    EXPECT_EQ(s->LocalizationKey_Tier[4], "Legendary");
    EXPECT_EQ(s->LocalizationKey_StatName[eMaxMp], "MPMAX");
    EXPECT_EQ(s->LocalizationKey_ClassName[eGunner], "총사");
}

}  // namespace
