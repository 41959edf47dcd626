// The competition stages as the lobby shows them: holders on the map, the takeover when the
// stored best beats a holder, the honor-coin rate of the stages held, the stage panel's tier
// limits and its start.

#include "core/login/LoginFixture.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/rewards/TimeRewards.h"
#include "engine/ui/Button.h"
#include "lobby/shell/MainScene.h"

namespace {

using json = nlohmann::json;

const char* const kTable = "FightStage_World";  // the table of an English device

// Prepares accounts, idle reward rows and stage holders on the server, then opens the lobby for
// the account signed up last. A rival therefore has to be created before the player under test.
struct CompetitionTest : login_test::LoginFixture {
    MainScene* main = nullptr;
    std::string me;
    void SetUp() override {
        LoginFixture::SetUp();
        RegisterLobbyScenes(*w);
        open(true);
    }
    // A player with an idle reward row holding `scores`, who takes the stages listed.
    std::string player(const std::string& id, const json& scores, const std::vector<std::pair<int, long long>>& takes) {
        const std::string account = signUp(id);
        EXPECT_TRUE(client().createNickname(id).success);
        // update() overwrites just the columns named in scores, and the others keep the values of
        // a fresh row.
        json row = json(rewards::NewTimeRewardsRow());
        row.update(scores);
        EXPECT_TRUE(client().insert("TimeRewards", row).success);
        for (const auto& [n, score] : takes) EXPECT_TRUE(client().competitionTakeover(kTable, n, score).success) << n;
        return account;
    }
    MainScene& lobby() {
        insertRow({});
        S().TutorialCount = 3;
        S().NickNameStr = client().nickname();
        w->loadScene("MainScene");
        w.frames(2);
        main = w->findObjectOfType<MainScene>();
        return *main;
    }
    void openStagePage() {
        w->findPath("NormalStageButton/Button")->getComponent<engine::Button>()->onClick.invoke();
        // The frames give the page time to fetch the holders and settle takeovers before a test
        // reads the result.
        w.frames(6);
    }
    json stage(int n) {
        for (const json& r : client().getRows(kTable, {{"Battle", platform::server::CompareOp::Eq, n}}, 1).flatRows())
            return r;
        return json();
    }
    json timeRewardsOf(const std::string& account) {
        // Goes through the service because a test also needs the rival's row, and the client's
        // getMyRows() is for the signed-in account's own.
        for (const json& r : service().adminListRows("TimeRewards", 100).flatRows())
            if (r["owner_inDate"] == account) return r;
        return json();
    }
    // Both numbers count from 1, so t is lowered for the child index while k goes into the name as
    // it is. A title has three stages, which makes the server's stage number (t - 1) x 3 + k:
    // cell(2, 3) is stage 6.
    engine::GameObject* cell(int t, int k) {
        return w->findPath("StageScrollView/#0/#" + std::to_string(t - 1) + "/BattleCell/Stage_Battle_" +
                           std::to_string(k) + "/#0");
    }
    std::string simpleNotice() {
        NoticeSimple_Script* n = NoticeSimple_Script::Find(*w);
        if (!n || !n->gameObject()->activeSelf()) return "";
        // Gives the term and not the displayed text, so the checks do not depend on the device's
        // language. A hidden notice gives an empty string.
        return n->gameObject()->findChild("SubText")->getComponent<engine::LocalizedText>()->term();
    }
    std::string text(engine::GameObject* o) { return o->getComponent<engine::Text>()->text(); }
};

TEST_F(CompetitionTest, OpeningThePageTakesOverWhereTheStoredBestIsHigher) {
    const std::string rival = player("rival", {{"Score2", 300}, {"Score3", 300}}, {{2, 300}, {3, 300}});
    // Against the rival's 300 on both stages, this player ties on stage 2 and is one point ahead
    // on stage 3. Nobody holds stage 4, so there a score of 50 is enough.
    me = player("me", {{"Score2", 300}, {"Score3", 301}, {"Score4", 50}}, {});
    lobby();
    openStagePage();
    EXPECT_EQ(stage(2)["TopUser_inDate"], rival) << "a tie keeps the holder";
    EXPECT_EQ(stage(3)["TopUser_inDate"], me);
    EXPECT_EQ(stage(3)["TopScore"], 301);
    EXPECT_EQ(stage(4)["TopUser_inDate"], me) << "a stage nobody held";
    const json mine = timeRewardsOf(me);
    // Taking a stage stamps the winner's WinTime for it. Stage 2 did not change hands, so its
    // times stay empty on both sides.
    EXPECT_NE(mine["WinTime3"], "");
    EXPECT_NE(mine["WinTime4"], "");
    EXPECT_EQ(mine["WinTime2"], "");
    const json theirs = timeRewardsOf(rival);
    EXPECT_NE(theirs["LoseTime3"], "") << "the old holder's time stops";
    EXPECT_EQ(theirs["LoseTime2"], "");
    EXPECT_EQ(text(cell(1, 2)->findChild("NameText")), "rival");
    EXPECT_FALSE(cell(1, 2)->findChild("TrophyBack")->activeSelf());

    // Opened again so that the map is drawn from holders fetched after the takeover was stored.
    openStagePage();
    EXPECT_EQ(text(cell(1, 3)->findChild("NameText")), "me");
    EXPECT_TRUE(cell(1, 3)->findChild("TrophyBack")->activeSelf());
}

TEST_F(CompetitionTest, TheStagesHeldGiveTheHonorCoinRateAndAMissingWinTimeIsFilled) {
    me = player("me", {{"Score1", 10}, {"Score6", 10}}, {{1, 10}, {6, 10}});
    // Puts the row at odds with the table: the player holds stage 6 but has no win time and has a
    // lose time. Opening the page must fill the first and clear the second.
    ASSERT_TRUE(client().updateMyRows("TimeRewards", {{"WinTime6", ""}, {"LoseTime6", "x"}}).success);
    lobby();
    openStagePage();
    EXPECT_EQ(main->HonorCoinTimeReward, 22) << "10 for 1-1 and 12 for 2-3";
    EXPECT_EQ(text(w->findPath("GetItemBack/#3/NTextPlus")), "+22");
    EXPECT_TRUE(cell(1, 1)->findChild("TrophyBack")->activeSelf());
    EXPECT_TRUE(cell(2, 3)->findChild("TrophyBack")->activeSelf());
    EXPECT_FALSE(cell(2, 2)->findChild("TrophyBack")->activeSelf());
    const json mine = timeRewardsOf(me);
    EXPECT_NE(mine["WinTime6"], "");
    EXPECT_EQ(mine["LoseTime6"], "");
    auto* name = cell(1, 1)->findChild("NameText")->getComponent<engine::Text>();
    // With rich text off, tags typed into a nickname are shown as characters and cannot style the
    // label.
    EXPECT_FALSE(name->richText) << "a holder's name is shown as plain text";
}

TEST_F(CompetitionTest, ACellShowsItsLimitsOrSaysWhyItCannotBePlayed) {
    me = player("me", {{"Score1", 1234567}}, {});
    lobby();
    // Three tier-3 heroes in the team.
    std::vector<int> tier3;
    // Starts at 1 because hero id 0 names no hero.
    for (size_t id = 1; id < S().HeroDataList.size() && tier3.size() < 3; ++id)
        if (S().HeroDataList[id].Tier == 3) tier3.push_back(int(id));
    ASSERT_EQ(tier3.size(), 3u);
    auto& team = S().HeroSelectNumber[size_t(S().HeroEquipNum)];
    std::fill(team.begin(), team.end(), 0);
    // The heroes go into team places 1 to 3, and place 0 stays 0.
    for (size_t i = 0; i < 3; ++i) team[i + 1] = tier3[i];
    // Entry 10 of a title's clear flags opens that title's competition stages. Titles 1 and 3 are
    // opened here, so title 2 is still refused.
    S().N_StageClearCheck[1][10] = true;
    S().N_StageClearCheck[3][10] = true;
    openStagePage();

    main->BattleCellButtonTouch(2, 3);
    EXPECT_EQ(simpleNotice(), "도전불가");
    EXPECT_EQ(text(w->findPath("NoticeSimple/SubText")).rfind("2-30 ", 0), 0u) << "the stage to clear first";
    // Gives the first notice time to go. The next refusal uses the same term, so one left on
    // screen would pass for it.
    w.frames(120);
    main->BattleCellButtonTouch(7, 1);
    // With the flag set, a missing clear can no longer be the reason, which leaves the title
    // number itself.
    S().N_StageClearCheck[7][10] = true;
    main->BattleCellButtonTouch(7, 1);
    EXPECT_EQ(simpleNotice(), "도전불가") << "titles past the fifth have no competition row";
    EXPECT_FALSE(w->find("FightStageBack")->activeSelf());
    w.frames(120);

    main->BattleCellButtonTouch(1, 1);
    w.frames(3);
    engine::GameObject* panel = w->findPath("FightStageBack/#0");
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(S().BackButtonState, eMain_FightStage);
    EXPECT_EQ(S().StageSelect, -1);
    auto& limits = panel->findChild("LimitInfoText")->getComponent<engine::LocalizedText>()->parameters();
    // Three tier-3 heroes against a limit of two turn this count red, while 0 of 8 for tier 1
    // stays white. One broken limit is enough to disable the play button.
    EXPECT_EQ(limits.at("TAG3"), "(<color=#FF0000>3/2</color>)  ");
    EXPECT_EQ(limits.at("TAG1"), "(<color=#FFFFFF>0/8</color>)  ");
    EXPECT_FALSE(panel->findChild("PlayButton")->getComponent<engine::Button>()->interactable());
    EXPECT_EQ(text(panel->findChild("MyScoreNumberText")), "1,234,567");
    EXPECT_EQ(text(panel->findChild("ScoreNumberText")), "0");
    EXPECT_EQ(text(panel->findChild("FirstRewardRoot")->child(0)->findChild("Text")), "+10 / h");

    // Title 3 sets no limits, so the same team may start, and the label that listed the counts
    // switches to another term.
    main->BattleCellButtonTouch(3, 1);
    w.frames(3);
    EXPECT_EQ(panel->findChild("LimitInfoText")->getComponent<engine::LocalizedText>()->term(), "제한없음");
    EXPECT_TRUE(panel->findChild("PlayButton")->getComponent<engine::Button>()->interactable());
    main->BattleStageInfo_CloseButtonTouch();
    EXPECT_FALSE(w->find("FightStageBack")->activeSelf());
    EXPECT_EQ(S().BackButtonState, eMain_StagePage);
}

TEST_F(CompetitionTest, TheStartMakesTheIdleRowAndSpendsACompetitionPoint) {
    signUp("newcomer");
    lobby();
    S().N_StageClearCheck[1][10] = true;
    openStagePage();
    main->BattleCellButtonTouch(1, 1);
    w.frames(3);
    EXPECT_EQ(text(w->findPath("FightStageBack/#0/MyScoreNumberText")), "0") << "no idle row yet";
    main->BattleStagePlayButtonTouch();
    w.frames(4);
    EXPECT_TRUE(client().getMyRows("TimeRewards", 1).flatRows().size() == 1u);
    EXPECT_EQ(row()["StaminaBattle"], 4);
    EXPECT_TRUE(S().FightStageCheck);
    // FightStageCheck is already set by the first press, so this one must not spend a second
    // point.
    main->BattleStagePlayButtonTouch();
    w.frames(2);
    EXPECT_EQ(row()["StaminaBattle"], 4) << "the repeat guard holds";
}

}  // namespace
