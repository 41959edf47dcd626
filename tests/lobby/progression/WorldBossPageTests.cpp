// The world-boss page and exploration in the lobby, on the game's own server: the list and its
// pages, each cell's state, the record view, a killed boss's reward and the reward box, a
// discovery, and exploration's chances, runs and settling of the finder's levels.

#include "core/login/LoginFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "lobby/progression/worldboss/WorldBossCellScript.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Clock.h"

namespace {

using engine::GameObject;
using nlohmann::json;

// Both are in milliseconds, the unit at() adds to the device clock: kHour is 3,600,000.
constexpr std::int64_t kMin = 60'000, kHour = 60 * kMin;

// Each test calls lobby() first, fills the boss table with add() or client().insert(), then calls
// the MainScene button handlers directly and steps frames so that the replies arrive. What is
// checked before the first frame is the state with the requests still under way. Rows from add()
// belong to somebody else, rows from client().insert() to the signed-in player.
struct WorldBossPageTest : login_test::LoginFixture {
    std::string me;

    void SetUp() override {
        LoginFixture::SetUp();
        // Has to come before lobby() loads "MainScene" by its name.
        RegisterLobbyScenes(*w);
    }
    // Signs up, stores the player's row and sets the state before the scene loads, so the scene
    // starts with a complete player. It also fills `me`, the account id that record() and the
    // owner checks need, so `me` is empty until this has run. Call it once per test, as it signs
    // up a new account.
    MainScene& lobby() {
        open(true);
        me = signUp("boss-player");
        EXPECT_TRUE(client().createNickname("Me").success);
        insertRow({});
        S().TutorialCount = 3;
        S().NickNameStr = "Me";
        w->loadScene("MainScene");
        w.frames(2);
        return *w->findObjectOfType<MainScene>();
    }
    const std::string& table() { return S().WorldBossTableName; }
    // The offset counts from the device's present time, and a negative one lies in the past: at(-5
    // * kMin) is five minutes ago.
    std::string at(std::int64_t offsetMs) { return platform::server::formatUtc(w->device().nowMs() + offsetMs); }
    // A boss found an hour ago by someone else, alive and unfought, with `changes`.
    json boss(const json& changes = json::object()) {
        // "0" in LimitTime and EndTime stands for no fight yet and no end stamped yet. Found one
        // hour ago, the boss is still within its time; the tests that need one out of time use 121
        // minutes or more.
        json row = {{"BossNumber", 0},       {"AllBossLv", {1, 1}},       {"BossLv", 1},
                    {"MaxHP", 300000},       {"HP", 300000},              {"FindUserName", "Other"},
                    {"FindTime", at(-kHour)}, {"ActiveCheck", true},      {"BossMakeCheck", true},
                    {"LimitTime", "0"},      {"EndTime", "0"},            {"EndTimeCheck", false},
                    {"ConnectUser", 0},      {"AllUser", 0},              {"FindUserRewardCheck", false}};
        // Replaces whole top-level columns and adds new ones such as "UDam1". A nested object is
        // not merged, so a changed column must be given in full.
        row.update(changes);
        return row;
    }
    std::string add(const json& changes = json::object()) {
        // Inserted through the service and not the player's client, so the page does not treat the
        // boss as the player's own.
        platform::server::Reply r = service().adminInsertRow(table(), boss(changes));
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns a string.
        EXPECT_TRUE(r.success) << r.message;
        return r.json["inDate"];
    }
    // One participant's column: the record sits inside an object under the key "0". The best
    // single damage is half the total, so 900 gives 450, and the reward flag starts as not taken.
    static json record(const std::string& owner, std::int64_t total, const std::string& name = "fighter") {
        return {{"0",
                 {{"아이디", name},
                  {"도전횟수", 2},
                  {"총피해량", total},
                  {"최고피해량", total / 2},
                  {"보상획득확인", false},
                  {"OwnerIndate", owner}}}};
    }
    // Fetches the row from the server again, so a test sees what was really stored and not the
    // page's own copy. The row must exist, since the first result is taken unchecked.
    json read(const std::string& inDate) { return client().getRow(table(), inDate).flatRows()[0]; }
    // Returns the cells in the order of the content's children, which is the order on the page.
    // Inactive children and those without a cell script are left out, and a missing content object
    // gives an empty list.
    std::vector<GameObject*> cells() {
        std::vector<GameObject*> out;
        GameObject* content = w->findPath("BossStageBackRoot/#0/Scroll View/Viewport/WorldBossContent");
        for (size_t i = 0; content && i < content->childCount(); ++i)
            if (content->child(i)->getComponent<WorldBossCellScript>() && content->child(i)->activeSelf())
                out.push_back(content->child(i));
        return out;
    }
    // A path below `o` with "#N" steps for children by index.
    static GameObject* under(GameObject* o, const std::string& path) {
        // Takes one step per loop. For "ItemGrid/#1/RewardNameText" it finds the child "ItemGrid",
        // moves `from` to 9, takes child 1, moves to 12 and finds the last name. A step that finds
        // nothing sets `o` to null, which ends the loop and is returned.
        size_t from = 0;
        while (o && from <= path.size()) {
            const size_t slash = path.find('/', from);
            const std::string step = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            if (!step.empty() && step[0] == '#') {
                const size_t i = std::stoul(step.substr(1));
                // The bounds check turns an index past the last child into null, so the text
                // helpers give "" for it.
                o = i < o->childCount() ? o->child(i) : nullptr;
            } else {
                o = o->findChild(step);
            }
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return o;
    }
    // Compares the key of the localized text and not its translation, so the checks do not depend
    // on the language. A missing object or component gives "", which fails the comparison without
    // a crash.
    static std::string term(GameObject* o) {
        auto* t = o ? o->getComponent<engine::LocalizedText>() : nullptr;
        return t ? t->term() : "";
    }
    static std::string param(GameObject* o, const std::string& name) {
        auto* t = o ? o->getComponent<engine::LocalizedText>() : nullptr;
        // The name is looked up first because at() throws for a parameter that was never set.
        return t && t->parameters().count(name) ? t->parameters().at(name) : "";
    }
    static std::string text(GameObject* o) {
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "";
    }
    // A null object counts as not interactable, but an object that is found must carry a Button,
    // since the component is used unchecked.
    static bool interactable(GameObject* o) { return o && o->getComponent<engine::Button>()->interactable(); }
    // Counts 60 frames to the second. The added 0.5 rounds to the nearest frame, as plain
    // truncation would lose one whenever the product falls just below a whole number.
    void seconds(double s) { w.frames(int(s * 60 + 0.5)); }
};

TEST_F(WorldBossPageTest, PagesOfTenFollowEachOtherAndAStaleChainAddsNothing) {
    MainScene& main = lobby();
    // 23 rows make two full pages and one of three. The levels run from 1 to 10 and start again.
    for (int i = 0; i < 23; ++i) add({{"BossLv", 1 + i % 10}});
    main.WordBossStageButtonTouch(1);
    EXPECT_EQ(S().BackButtonState, eMain_BossPage);
    EXPECT_TRUE(shown("BossStageBackRoot/#0/LoadingCircle"));
    w.frames(2);
    EXPECT_EQ(cells().size(), 10u);
    EXPECT_FALSE(shown("BossStageBackRoot/#0/LoadingCircle"));
    // Together with the two frames before, this is 68 frames or about 1.13 s, just short of the
    // 1.2 s wait. The 12 frames that follow bring it to about 1.33 s.
    seconds(1.1);
    EXPECT_EQ(cells().size(), 10u) << "the next page waits 1.2 s";
    seconds(0.2);
    EXPECT_EQ(cells().size(), 20u);
    seconds(1.3);
    EXPECT_EQ(cells().size(), 23u) << "the last page is shown too";

    // A refresh in the middle of a chain: the old chain's pages never arrive.
    main.WordBossStageButtonTouch(0);
    w.frames(2);
    // Stops after the first page and before the second is due, so the old chain still has pages to
    // deliver when the reset starts a new one.
    seconds(0.6);
    main.Reset_WordBossStageButtonTouch();
    EXPECT_FALSE(interactable(w->findPath("BossStageBackRoot/#0/ResetButton/ResetImageButton")));
    EXPECT_EQ(text(w->findPath("BossStageBackRoot/#0/ResetButton/ResetTimer/#0")), "10");
    // 5.5 s of the ten are left and the label reads "6", so the countdown rounds up. By now the
    // new chain has delivered all three pages; pages added by the old chain would push the count
    // above 23.
    seconds(4.5);
    EXPECT_EQ(cells().size(), 23u);
    EXPECT_EQ(text(w->findPath("BossStageBackRoot/#0/ResetButton/ResetTimer/#0")), "6");
    // 10.5 s in total, past the end of the countdown, so the button works again and the timer is
    // hidden.
    seconds(6);
    EXPECT_TRUE(interactable(w->findPath("BossStageBackRoot/#0/ResetButton/ResetImageButton")));
    EXPECT_FALSE(shown("BossStageBackRoot/#0/ResetButton/ResetTimer"));
}

// Rows are added oldest first and listed newest first: the alive boss, the inactive row, the
// recent end, then the one that ended 30 hours ago. The boss added first lies behind that one, and
// its missing cell proves that the list stops there and does not merely skip a row.
TEST_F(WorldBossPageTest, TheListStopsAtTheFirstBossEndedThirtyHoursAgo) {
    MainScene& main = lobby();
    add();
    const std::string old = add({{"FindTime", at(-40 * kHour)}, {"EndTime", at(-30 * kHour)}, {"EndTimeCheck", true}});
    // One minute short of the 30-hour limit, so the few frames the test runs cannot carry it over.
    const std::string recent =
        add({{"FindTime", at(-40 * kHour)}, {"EndTime", at(-(29 * kHour + 59 * kMin))}, {"EndTimeCheck", true}});
    add({{"ActiveCheck", false}});
    add();
    main.WordBossStageButtonTouch(1);
    w.frames(2);
    const auto shownCells = cells();
    ASSERT_EQ(shownCells.size(), 2u) << "newest first: the inactive row gets no cell, the old one ends the list";
    EXPECT_EQ(shownCells[1]->getComponent<WorldBossCellScript>()->KeyIndate, recent);
    GameObject* time = shownCells[1]->findChild("TimeText");
    EXPECT_EQ(term(time), "보스_종료_일");
    // Only whole days are shown: 29 h 59 min since the end is one day.
    EXPECT_EQ(param(time, "TAG"), "1");
    // Longer than the 1.2 s between pages, so a page still scheduled would have arrived.
    seconds(2);
    EXPECT_EQ(cells().size(), 2u) << "no further page after the drop";
    (void)old;
}

// The newest row comes first, so the cells run against the order of insertion: c[0] has one hit
// point left, c[1] is the player's own boss, c[2] is settling and c[3] has ended.
TEST_F(WorldBossPageTest, CellsShowAliveSettlingAndEndedBosses) {
    MainScene& main = lobby();
    const std::string ended = add({{"FindTime", at(-121 * kMin)}});
    const std::string settling = add({{"FindTime", at(-130 * kMin)}, {"LimitTime", at(-5 * kMin)}});
    // Inserted by the player's client, which makes the player its owner. The stored finder name
    // differs from the nickname and holds markup, so the test can tell which name is shown and
    // that tags are not interpreted.
    platform::server::Reply mine = client().insert(table(), boss({{"HP", 300000}, {"FindUserName", "[b]x"}}));
    ASSERT_TRUE(mine.success);
    service().adminInsertRow(table(), boss({{"HP", 1}}));  // 1 of 300,000 left
    main.WordBossStageButtonTouch(1);
    w.frames(2);
    const auto c = cells();
    ASSERT_EQ(c.size(), 4u);

    // 1 of 300,000 is about 0.0003%, yet the cell shows 1%: a living boss must not look dead.
    EXPECT_EQ(text(c[0]->find("HPSlider/NText")), "1%");
    GameObject* name = c[1]->findChild("NameText");
    EXPECT_EQ(param(name, "TAG"), "Me") << "the finder's name from its sign-in";
    EXPECT_FALSE(name->getComponent<engine::Text>()->richText);
    EXPECT_EQ(name->getComponent<engine::Text>()->color(), engine::Color::bytes(0xFF, 0xFC, 0xA8));
    EXPECT_TRUE(under(c[1], "BImage/#0")->activeSelf()) << "own boss";
    EXPECT_TRUE(c[1]->findChild("PlayButton")->activeSelf());
    // Found an hour ago, the boss has less than an hour left, so the text with minutes alone is
    // used.
    EXPECT_EQ(term(c[1]->findChild("TimeText")), "보스남은시간_분");
    EXPECT_EQ(term(c[1]->find("HPSlider/PText")), "보스_전투중");
    EXPECT_FALSE(under(c[0], "BImage/#0")->activeSelf());
    EXPECT_EQ(c[0]->findChild("NameText")->getComponent<engine::Text>()->color(), engine::Color::bytes(0xBD, 0xE6, 0xFF));

    // 130 minutes old and so out of time, but fought five minutes ago. Such a boss can no longer
    // be started, and its end is not stamped yet either.
    EXPECT_EQ(term(c[2]->findChild("TimeText")), "보스남은시간_처리중");
    EXPECT_FALSE(c[2]->findChild("PlayButton")->activeSelf());
    EXPECT_FALSE(read(settling)["EndTimeCheck"].get<bool>()) << "not ended while settling";

    EXPECT_EQ(term(c[3]->findChild("TimeText")), "보스_종료_분");
    EXPECT_EQ(term(c[3]->find("HPSlider/PText")), "보스_종료");
    EXPECT_FALSE(c[3]->findChild("PlayButton")->activeSelf());
    // The stamp is sent while the cells are built, so it gets a frame to reach the table before
    // the row is read again.
    w.frames(1);
    const json stamped = read(ended);
    EXPECT_TRUE(stamped["EndTimeCheck"].get<bool>()) << "the first pass that sees the end stamps it";
    EXPECT_NE(stamped["EndTime"], "0");
}

TEST_F(WorldBossPageTest, WithoutTheServerClockThePageKeepsItsCircle) {
    MainScene& main = lobby();
    add();
    main.WordBossStageButtonTouch(1);
    // Must follow the button call. Set earlier, the failure would hit the read of the page itself
    // and not the clock read after it.
    server().failNextCalls(1);  // the page's read went out; its clock read fails
    w.frames(2);
    // Without the server's time no row's state can be worked out, so no cell is built from a guess
    // and the circle stays.
    EXPECT_TRUE(cells().empty());
    EXPECT_TRUE(shown("BossStageBackRoot/#0/LoadingCircle"));
    main.WordBossStageButtonTouch(0);
    w.frames(2);
    EXPECT_EQ(cells().size(), 1u) << "the refresh tries again";
}

TEST_F(WorldBossPageTest, AKilledBossPaysOnceOverTwoListings) {
    MainScene& main = lobby();
    // Last fought ten minutes ago, so settling is over and the reward is due. The player leads
    // with 900 against 500, and somebody else found the boss.
    const std::string killed = add({{"HP", 0},
                                    {"LimitTime", at(-10 * kMin)},
                                    {"AllUser", 2},
                                    {"UDam1", record(me, 900, "Me")},
                                    {"UDam2", record("someone", 500)}});
    server().failNextCalls(1);
    main.WorldBossResult_Reward(world_boss::ReadBossRow(read(killed)));
    w.frames(2);
    EXPECT_TRUE(S().WorldBossRewardList.empty()) << "a failed claim queues nothing";
    // The flag in the table and the local list must change together. Left at false here, it lets
    // the next listing make the claim again.
    EXPECT_FALSE(read(killed)["UDam1"]["0"]["보상획득확인"].get<bool>());

    main.WordBossStageButtonTouch(1);
    w.frames(3);
    // The second listing reads the row with the flag already set, so it must add no second entry
    // to the list.
    main.WordBossStageButtonTouch(0);
    w.frames(3);
    ASSERT_EQ(S().WorldBossRewardList.size(), 1u);
    const WorldBossRewardSave& r = S().WorldBossRewardList[0];
    EXPECT_EQ(r.Rank, 1);
    // Two tickets and four scrolls, the pay for first place on type 0 at level 1. The finder's
    // part stays empty because another account owns the row.
    EXPECT_EQ(r.ItemCount_Rank, (std::vector<int>{2, 4}));
    EXPECT_TRUE(r.ItemCount_Find.empty());
    EXPECT_TRUE(read(killed)["UDam1"]["0"]["보상획득확인"].get<bool>());
    EXPECT_TRUE(shown("BossStageBackRoot/#0/RewardButton/RewardImageButton1/NoticeDot"));
    EXPECT_EQ(row()["WorldBossRewardListSave"].size(), 1u) << "the pending list reaches the player's row";

    // The same stale row handed in twice before any reply: one claim goes out.
    S().WorldBossRewardList.clear();
    const std::string again = add({{"HP", 0}, {"AllUser", 1}, {"UDam1", record(me, 10, "Me")}});
    // Read once, before either call, so both calls see the flag as not taken. The row's contents
    // alone cannot stop the second claim.
    const world_boss::BossRow stale = world_boss::ReadBossRow(read(again));
    main.WorldBossResult_Reward(stale);
    main.WorldBossResult_Reward(stale);
    w.frames(2);
    EXPECT_EQ(S().WorldBossRewardList.size(), 1u);
}

// The living boss is added last and so becomes cell 0; the killed one is cell 1.
TEST_F(WorldBossPageTest, TheRecordViewRanksFightersAndOffersAFightOnlyAgainstALivingBoss) {
    MainScene& main = lobby();
    add({{"HP", 0}, {"AllUser", 1}, {"UDam1", record("x", 5)}});
    add({{"AllUser", 3}, {"UDam1", record("a", 900, "First")}, {"UDam2", record(me, 500, "Me")}, {"UDam3", record("c", 900, "Second")}});
    main.WordBossStageButtonTouch(1);
    w.frames(2);
    main.WorldBossRecordButtonTouch(0);
    EXPECT_EQ(S().BackButtonState, eMain_WorldBoss_Record);
    EXPECT_FALSE(interactable(w->findPath("RecordRoot/#0/PlayButton"))) << "off until the row is read";
    w.frames(2);
    GameObject* lines = w->findPath("RecordRoot/#0/ScrollView/Viewport/WorldBossRecordContent");
    ASSERT_EQ(lines->childCount(), 3u);
    std::vector<std::string> names;
    for (size_t i = 0; i < 3; ++i) names.push_back(text(lines->child(i)->findChild("NameText")));
    // First and Second both have 900 and keep the order of their participant numbers, 1 before 3.
    // The player follows with 500, although stored between them.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", "Me"}));
    EXPECT_EQ(lines->child(2)->findChild("NameText")->getComponent<engine::Text>()->color(),
              engine::Color::bytes(0xFF, 0xFC, 0xA8));
    // Third place switches on child 3 of Rank and leaves child 0 off.
    EXPECT_TRUE(under(lines->child(2), "Rank/#3")->activeSelf());
    EXPECT_FALSE(under(lines->child(2), "Rank/#0")->activeSelf());
    EXPECT_EQ(param(lines->child(0)->findChild("AllScoreText"), "TAG"), "900");
    EXPECT_TRUE(interactable(w->findPath("RecordRoot/#0/PlayButton")));
    EXPECT_EQ(S().SelectWorldBoss_Lv, 1);

    main.WorldBossRecordCloseButtonTouch();
    EXPECT_EQ(S().BackButtonState, eMain_BossPage);
    main.WorldBossRecordButtonTouch(1);
    w.frames(2);
    // The view reuses its lines: all three objects remain from the first record and the spare ones
    // are switched off. Adding the bools counts the active ones.
    EXPECT_EQ(lines->child(0)->activeSelf() + lines->child(1)->activeSelf() + lines->child(2)->activeSelf(), 1);
    EXPECT_FALSE(interactable(w->findPath("RecordRoot/#0/PlayButton"))) << "a killed boss cannot be fought";
    EXPECT_TRUE(main.WorldBossPlayCheck);
    // Calls the handler although its button is disabled, so the handler itself has to refuse the
    // start and leave the guard free.
    main.WorldBossPlayButtonTouch(w->findPath("RecordRoot/#0/WorldBossCell"));
    EXPECT_FALSE(main.PlayButtonCheck) << "no start for a boss that is not alive";
}

TEST_F(WorldBossPageTest, AFightTakesThePlayGuardBeforeTheSpendAndGivesItBackWhenTheSpendFails) {
    MainScene& main = lobby();
    add();
    main.WordBossStageButtonTouch(1);
    w.frames(2);
    main.WorldBossRecordButtonTouch(0);
    w.frames(2);
    // No frame runs before the next check, so the guard must be taken within this call. That way a
    // second touch finds it set before the spend has been answered.
    main.WorldBossPlayButtonTouch(w->findPath("RecordRoot/#0/WorldBossCell"));
    EXPECT_TRUE(main.PlayButtonCheck);
    EXPECT_EQ(S().BossTableKeyIndate, main.BossTableKeyIndate);
    EXPECT_FALSE(S().BossTableKeyIndate.empty());
    // Called directly in place of a failed spend. The guard must be free again afterwards, or the
    // player could not start another fight.
    main.WorldBossPlayFailCode();
    EXPECT_FALSE(main.PlayButtonCheck);
    // Goes straight to the step behind the spend, which marks the stage as a boss fight and writes
    // to the boss's row.
    main.WorldBossPlayButtonTouch_code();
    EXPECT_TRUE(S().WorldBossStageCheck);
    w.frames(1);
    EXPECT_NE(read(S().BossTableKeyIndate)["LimitTime"], "0") << "the row shows the fight to the others";
}

TEST_F(WorldBossPageTest, TheRewardBoxShowsEachPartAndTheClaimBooksTheSums) {
    MainScene& main = lobby();
    // Each entry holds the type, level, place, the finder's items and the items for the place,
    // with tickets before scrolls in both item lists. The third entry has level 11 and pays
    // nothing.
    S().WorldBossRewardList = {{1, 3, 5, {}, {0, 1}}, {0, 1, 1, {2, 0}, {2, 4}}, {0, 11, 1, {}, {}}};
    const int tickets = S().WorldBossTicketNumber, scrolls = S().OptionScrollNumber;
    main.WordBossStageButtonTouch(1);
    main.WorldBossRewardButtonTouch();
    EXPECT_EQ(S().BackButtonState, eMain_WorldBoss_Reward);
    GameObject* content = w->findPath("BossRewardRoot/#0/RewardScrollView/Viewport/RewardContent");
    // The first entry gives one line, the second gives one for the place and one for the finder,
    // and the third gives none.
    ASSERT_EQ(content->childCount(), 3u) << "rank, rank and finder; nothing for level 11";
    GameObject* first = content->child(0);
    EXPECT_FALSE(under(first, "ItemGrid/#0")->activeSelf()) << "no tickets for fifth place";
    EXPECT_TRUE(under(first, "ItemGrid/#1")->activeSelf());
    EXPECT_EQ(term(under(first, "ItemGrid/#1/RewardNameText")), "등수보상");
    EXPECT_EQ(param(under(first, "ItemGrid/#1/RewardNameText"), "TAG"), "5");
    EXPECT_EQ(param(first->findChild("TitleText"), "TAG1"), "3");
    EXPECT_EQ(term(under(content->child(2), "ItemGrid/#0/RewardNameText")), "발견보상");
    EXPECT_FALSE(shown("BossRewardRoot/#0/EmptyBossRewardText"));

    main.BossRewardAllGetButtonTouch();
    // Tickets are 0 + 2 + 2 = 4 and scrolls 1 + 0 + 4 = 5, summed over the places and the finder's
    // part.
    EXPECT_EQ(S().WorldBossTicketNumber, tickets + 4);
    EXPECT_EQ(S().OptionScrollNumber, scrolls + 5);
    EXPECT_TRUE(S().WorldBossRewardList.empty());
    w.frames(1);
    GameObject* grid = w->findPath("RewardRoot/Panel2/#0/RewardGrid");
    ASSERT_EQ(grid->childCount(), 2u);
    // The result grid follows the order in which items first appear. The first entry holds only a
    // scroll, so scrolls stand before tickets.
    EXPECT_EQ(text(grid->child(0)->findChild("RewardNumberText")), "5") << "scrolls appeared first";
    EXPECT_TRUE(grid->child(0)->find("ItemIcon/OptionScroll")->activeSelf());
    EXPECT_TRUE(shown("BossRewardRoot/#0/EmptyBossRewardText"));
    EXPECT_EQ(row()["WorldBossTicket"], tickets + 4);
    main.BossRewardAllGetButtonTouch();
    EXPECT_EQ(S().WorldBossTicketNumber, tickets + 4) << "nothing left to take";
}

TEST_F(WorldBossPageTest, ADiscoveryStoresTheFindersBossOnlyWithAClock) {
    MainScene& main = lobby();
    // One level per boss type, so a discovery of type 1 below must give a boss of level 8.
    main.WorldBossLevelList = {1, 8};
    const int quests = S().MainQuestNumber[eQuest_WorldBossFind];
    ASSERT_TRUE(main.WorldBossSearchMakeCode(1));
    json rows = client().getRows(table(), {}, 10).flatRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["owner_inDate"], me);
    EXPECT_EQ(rows[0]["BossLv"], 8);
    // 200,000 * 1.5^7 is 3,417,187.5, rounded to the nearest whole number.
    EXPECT_EQ(rows[0]["MaxHP"], 3417188);
    EXPECT_EQ(rows[0]["AllBossLv"], json({1, 8}));
    EXPECT_EQ(S().MainQuestNumber[eQuest_WorldBossFind], quests + 1);

    // The clock read fails this time, so the call must return false before it inserts a row or
    // advances the quest count.
    server().failNextCalls(1);
    EXPECT_FALSE(main.WorldBossSearchMakeCode(0));
    EXPECT_EQ(client().getRows(table(), {}, 10).flatRows().size(), 1u) << "no boss without its discovery time";
    EXPECT_EQ(S().MainQuestNumber[eQuest_WorldBossFind], quests + 1);
}

// Adds the exploration panel and its runs to the lobby fixture. run() skips the spend and enters
// where its success reply would.
struct SearchTest : WorldBossPageTest {
    // Gives one string per line of the panel, the name of its active icon and its chance, such as
    // "Gold 100%". Tests rely on the order: the boss is at index 2.
    std::vector<std::string> list() {
        std::vector<std::string> out;
        GameObject* content = w->findPath("SearchInfoView/#0/RewardScrollView/Viewport/Content");
        for (size_t i = 0; i < content->childCount(); ++i) {
            GameObject* row = content->child(i);
            std::string icon;
            GameObject* icons = row->findChild("ItemIcon");
            for (size_t k = 0; k < icons->childCount(); ++k)
                if (icons->child(k)->activeSelf()) icon = icons->child(k)->name();
            out.push_back(icon + " " + text(row->findChild("PerText")));
        }
        return out;
    }
    size_t bosses() { return client().getRows(table(), {}, 100).flatRows().size(); }
    // What the spend's success reply does: the result view opens and the run starts.
    void run(MainScene& main) {
        w->find("SearchImage")->setActive(true);
        main.SearchResult(1);
        // Long enough for the run to finish and its result to be shown.
        seconds(1);
    }
};

TEST_F(SearchTest, ThePanelListsTheChancesAndMarksAnAliveBossOfThePlayer) {
    MainScene& main = lobby();
    main.NormalStageButtonTouch();
    main.SearchButtonTouch();
    EXPECT_EQ(S().BackButtonState, eMain_Search);
    w.frames(2);
    EXPECT_EQ(list(), (std::vector<std::string>{"Gold 100%", "Gem 10%", "WordBoss 5%", "OptionScroll 15%", "Token 20%"}));
    // Inserted as the player's own, since only the player's living boss blocks a discovery. The
    // panel has to be opened again to pick it up.
    ASSERT_TRUE(client().insert(table(), boss()).success);
    main.SearchButtonTouch();
    w.frames(2);
    EXPECT_EQ(list()[2], "WordBoss 0%");
    GameObject* bossRow = w->findPath("SearchInfoView/#0/RewardScrollView/Viewport/Content/#2");
    EXPECT_EQ(bossRow->findChild("PerText")->getComponent<engine::Text>()->color(), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(under(bossRow, "ItemIcon/WordBoss/#0")->activeSelf());
    main.SearchCloseButtonTouch();
    // Closing returns to the stage page, from which the panel was opened.
    EXPECT_EQ(S().BackButtonState, eMain_StagePage);
}

TEST_F(SearchTest, ARunPaysItsWinsAndDiscoversABossOnlyWhileNoneOfThePlayersIsAlive) {
    MainScene& main = lobby();
    S().SearchRewardPer[eItem_WordBoss] = 100;  // a sure discovery
    const int gold = S().GoldNumber;
    main.NormalStageButtonTouch();
    run(main);
    EXPECT_TRUE(shown("SearchImage/RewardBack"));
    // Gold is won on every run, between 50 and 199, so the check needs a range and not a fixed
    // sum.
    EXPECT_GE(S().GoldNumber, gold + 50);
    EXPECT_LE(S().GoldNumber, gold + 199);
    ASSERT_EQ(bosses(), 1u);
    EXPECT_TRUE(shown("SearchImage/BossFindBack"));
    EXPECT_EQ(S().BackButtonState, eMain_Search_WorldBoss);
    GameObject* grid = w->findPath("SearchImage/RewardBack/ItemGrid");
    bool bossCell = false;
    // Other wins are random and change the number of cells, so the boss cell is looked for in the
    // whole grid.
    for (size_t i = 0; i < grid->childCount(); ++i) bossCell |= text(grid->child(i)->findChild("RewardNumberText")) == "BOSS";
    EXPECT_TRUE(bossCell);
    EXPECT_FALSE(main.SearchRunningCheck);
    seconds(1.5);
    EXPECT_TRUE(shown("SearchImage/BossFindBack/boss"));

    // Both views are closed before the next run, so what is shown after it comes from that run
    // alone.
    main.BossEffectCloseButtonTouch();
    main.SearchRewardOKButtonTouch();
    EXPECT_FALSE(shown("SearchImage"));
    w.frames(2);
    run(main);
    // The chance is still 100, so only the living boss can have prevented a second one.
    EXPECT_EQ(bosses(), 1u) << "the player's boss is alive";
    EXPECT_FALSE(shown("SearchImage/BossFindBack"));

    // The player's boss gone from the list (so a discovery would be possible) and the boss check
    // failing: the point is spent already, the run goes on without a discovery.
    main.SearchRewardOKButtonTouch();
    w.frames(2);
    client().update(table(), client().getRows(table(), {}, 1).flatRows()[0]["inDate"],
                    {{"BossMakeCheck", false}});
    const int goldBefore = S().GoldNumber;
    server().failNextCalls(1);
    run(main);
    EXPECT_TRUE(shown("SearchImage/RewardBack"));
    EXPECT_GT(S().GoldNumber, goldBefore);
    EXPECT_EQ(bosses(), 1u);
}

TEST_F(SearchTest, ABossOverItsTimeSettlesTheFindersLevelsOnce) {
    MainScene& main = lobby();
    // Out of time and never fought, so it has ended at once without a kill. It is of type 0, so
    // its end affects the first level in the list, the 3.
    ASSERT_TRUE(client().insert(table(), boss({{"FindTime", at(-121 * kMin)}, {"AllBossLv", {3, 1}}})).success);
    main.NormalStageButtonTouch();
    main.SearchButtonTouch();
    w.frames(2);
    json row = client().getRows(table(), {}, 1).flatRows()[0];
    EXPECT_FALSE(row["BossMakeCheck"].get<bool>());
    EXPECT_TRUE(row["EndTimeCheck"].get<bool>());
    EXPECT_EQ(row["AllBossLv"], json({2, 1})) << "escaped: one level down";
    // The lobby's own copy must follow the stored levels, because the next discovery takes its
    // level from it.
    EXPECT_EQ(main.WorldBossLevelList, (std::vector<int>{2, 1}));
    EXPECT_EQ(list()[2], "WordBoss 5%") << "a discovery is possible again";
    // BossMakeCheck is false now, which keeps the second opening from settling again; otherwise
    // the level would drop from 2 to 1.
    main.SearchButtonTouch();
    w.frames(2);
    EXPECT_EQ(client().getRows(table(), {}, 1).flatRows()[0]["AllBossLv"], json({2, 1})) << "settled once";
}

}  // namespace
