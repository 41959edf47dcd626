// The weekly ranking page: the rank rewards, the countdown, the reading of other players' values,
// the page as a player opens it (the stored score sent again, the list, the own cell, the tally
// hour, failures), another player's deck and the stage start.

#include "core/scenes/LoadingScene.h"
#include "lobby/LobbyFixture.h"
#include "lobby/progression/ranking/RankingRules.h"

namespace {

using lobby_test::json;

constexpr int64_t kHourMs = 3'600'000;
// 6 May 2024 is a Monday, so the zone cases below reach a known weekday and hour by adding or
// taking away hours from this midnight.
constexpr int64_t kMonday = 1'714'953'600'000;  // 2024-05-06T00:00:00Z

// Weekday 0 is Monday. The hours left are 172 - 24 * weekday - hour, less a whole week when that
// exceeds 168. Sunday 23:00 gives 172 - 144 - 23 = 5, and Monday 03:00 gives 169, which becomes 1.
// At Monday 04:00 sharp the new week has begun and the result is 168, so the countdown runs from
// 168 down to 1 and does not show 0.
TEST(RankingRules, TheCountdownCountsStartedHoursToMonday4InTheDevicesZone) {
    struct Case {
        int weekday, hour, hours;
    };
    const Case cases[] = {{0, 5, 167}, {6, 23, 5}, {0, 3, 1}, {0, 4, 168}, {0, 0, 4}, {6, 4, 24}, {3, 12, 88}};
    for (const Case& c : cases) EXPECT_EQ(ranking::ResetCountdownHours(c.weekday, c.hour), c.hours) << c.weekday << " " << c.hour;
    // Monday 05:30 on the device: UTC itself, or nine hours east of it (Sunday 20:30 UTC).
    EXPECT_EQ(ranking::ResetCountdownHoursAt(kMonday + 5 * kHourMs + 30 * 60'000, 0), 167);
    // The offset is in minutes, positive to the east. The zone has to be applied before the
    // weekday is taken, since here it moves the date from Sunday to Monday. The started half hour
    // counts as a whole one: 166.5 hours remain and 167 is returned.
    EXPECT_EQ(ranking::ResetCountdownHoursAt(kMonday - 3 * kHourMs - 30 * 60'000, 540), 167);
    // Sunday 23:10 five hours west of UTC is Monday 04:10 UTC.
    EXPECT_EQ(ranking::ResetCountdownHoursAt(kMonday + 4 * kHourMs + 10 * 60'000, -300), 5);
    // The tag carries two leading spaces and pads the number to two digits, while three digits
    // stay as they are.
    EXPECT_EQ(ranking::ResetCountdownTag(5), "  05");
    EXPECT_EQ(ranking::ResetCountdownTag(168), "  168");
}

// Each range adds end - start + 1 entries behind those already laid, and entry 0 belongs to rank
// 1. Here 1 + 2 + 7 = 10 entries are filled, so the eleventh is 0, and the result keeps its 100
// entries however little the table fills.
TEST(RankingRules, RewardRangesAreLaidEndToEndAndStopAtRank100) {
    auto range = [](json start, json end, json count) {
        return json{{"startRank", start}, {"endRank", end}, {"rewardItemCount", count}};
    };
    const std::vector<int64_t> rewards =
        ranking::RankRewards(json::array({range("1", "1", "500"), range("2", "3", "300"), range("4", "10", "100")}));
    ASSERT_EQ(rewards.size(), 100u);
    EXPECT_EQ(std::vector<int64_t>(rewards.begin(), rewards.begin() + 11),
              (std::vector<int64_t>{500, 300, 300, 100, 100, 100, 100, 100, 100, 100, 0}));
    // RewardOf takes a rank counted from 1. Ranks outside the list, 0 and 101 here, are worth 0
    // and must not be used as an index.
    EXPECT_EQ(ranking::RewardOf(rewards, 100), 0);
    EXPECT_EQ(ranking::RewardOf(rewards, 101), 0);
    EXPECT_EQ(ranking::RewardOf(rewards, 0), 0);

    // Only the span counts; empty, unreadable and far ranges fill nothing; past 100 is cut.
    const std::vector<int64_t> odd = ranking::RankRewards(json::array(
        {range("50", "51", "7"), range("9", "3", "1"), range("x", "4", "1"), range(1.5, 4, 1),
         range("-9223372036854775808", "9223372036854775807", 1), range(1, 200, 9)}));
    // The range 50 to 51 spans two ranks and lands on ranks 1 and 2, not on 50 and 51. The next
    // four add nothing; the span of the last of them would not even fit into 64 bits. So the range
    // of 200 starts at rank 3 and is cut after 98 entries.
    EXPECT_EQ(odd[0], 7);
    EXPECT_EQ(odd[1], 7);
    EXPECT_EQ(odd[2], 9);
    EXPECT_EQ(odd[99], 9);
    // Input that is no array still yields 100 zeros, so a caller can look up a rank without
    // checking first.
    EXPECT_EQ(ranking::RankRewards(json("rows")), std::vector<int64_t>(100, 0));
}

// Whole numbers are accepted both as JSON numbers and as text, because stored rows may hold
// either. Text has to be a number from its first to its last character, and values beyond the
// signed 64-bit range are refused rather than wrapped.
TEST(RankingRules, OtherPlayersValuesAreReadAsWholeNumbersOnly) {
    EXPECT_EQ(ranking::ReadInteger(json("5000000000")), 5'000'000'000);
    EXPECT_EQ(ranking::ReadInteger(json(-3)), -3);
    for (const json& bad : {json("12abc"), json(""), json(" 1"), json(1.5), json("1e3"), json(nullptr), json::array(),
                            json(18'446'744'073'709'551'615ull), json("99999999999999999999")})
        EXPECT_FALSE(ranking::ReadInteger(bad)) << bad.dump();

    // The lists hold 9 hero entries and 5 artifact entries, with entry 0 as a filler so that the
    // index is the slot number. The artifact id given as text and the level "x" show that entries
    // are judged one by one.
    const json good = {{"Wave", 12},
                       {"HeroID", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                       {"HeroLevel", {0, 1, 1, 1, 1, 1, 1, 1, "x"}},
                       {"ArtifactID", {0, "3", 0, 2, 1}},
                       {"ArtifactLevel", {0, 4, 0, 1, 1}}};
    auto snap = ranking::ReadSnapshot(json{{"Data", json::array({good})}});
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->wave, 12);
    EXPECT_EQ(snap->artifactId[1], 3);
    EXPECT_FALSE(snap->heroLevel[8]) << "an unreadable entry is empty";
    EXPECT_EQ(ranking::WaveOf(json{{"Data", json::array({good})}}), 12);

    // A list that is too short refuses the whole snapshot, unlike a single bad entry, because the
    // slots could no longer be matched up. The same goes for a Data value that is not an array
    // starting with an object.
    json shortHeroes = good;
    shortHeroes["HeroID"].erase(8);
    json shortArtifacts = good;
    shortArtifacts["ArtifactLevel"] = {0, 1, 2, 3};
    for (const json& row : {json{{"Data", json::array({shortHeroes})}}, json{{"Data", json::array({shortArtifacts})}},
                            json{{"Data", json::array()}}, json{{"Data", good}}, json{{"Data", json::array({"text"})}},
                            json::object(), json("row")})
        EXPECT_FALSE(ranking::ReadSnapshot(row)) << row.dump();
    EXPECT_EQ(ranking::WaveOf(json::object()), 0);
}

// A deck snapshot as the stage end stores it: heroes in slots 1..8, artifacts in 1..4.
json Deck(int wave, std::vector<json> artifactIds = {0, 1, 2, 0, 4}) {
    // The level in hero slot n is n + 1 and in artifact slot n it is n, so a cell that reads the
    // wrong slot shows a wrong number. An artifact id of 0 is an empty slot.
    return json::array({json{{"Wave", wave},
                             {"HeroID", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                             {"HeroLevel", {0, 2, 3, 4, 5, 6, 7, 8, 9}},
                             {"ArtifactID", artifactIds},
                             {"ArtifactLevel", {0, 1, 2, 3, 4}}}});
}

// The helpers share one client, and whoever is signed in owns the rows it inserts and the rank it
// asks for. That is why other() has to sign back in before a test goes on. page() prepares the
// data, enters the lobby and presses the ranking button.
struct RankingPageTest : lobby_test::LobbyFixture {
    const std::string password = "a-long-enough-password";

    // A Wednesday keeps the page clear of the Monday tally hour, which would replace the list with
    // a message, and gives the countdown a fixed value.
    void SetUp() override {
        LobbyFixture::SetUp();
        clockAt("2024-05-08T10:00:00.000Z");  // a Wednesday
    }
    // Another player with a ranking row and a score on the board; the client signs back in as
    // `back` afterwards.
    void other(const std::string& id, const std::string& nickname, int64_t score, const json& deck, const std::string& back) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // carry on with whichever account is then signed in.
        ASSERT_TRUE(client().customSignUp(id, password).success);
        ASSERT_TRUE(client().createNickname(nickname).success);
        // Inserting the row does not put its score on the board. The row's inDate is the key by
        // which the score update below finds it.
        std::string row = client().insert(S().RankingDataTableName, {{S().RankingScore_Key, score}, {"Data", deck}}).json["inDate"];
        platform::server::Reply r = client().updateUserScore(S().RankingUUID, S().RankingDataTableName, row, {{S().RankingScore_Key, score}});
        // This is an EXPECT, so that after a refused score the helper still goes on to sign back
        // in as `back`.
        EXPECT_TRUE(r.success) << r.message;
        ASSERT_TRUE(client().customSignIn(back, password).success);
    }
    // The player's own ranking row as the stage end leaves it.
    void ownRow(int64_t score, int wave) {
        // Only the row is written, not the board. A score of this player found on the board later
        // was therefore sent by the page itself.
        ASSERT_TRUE(client().insert(S().RankingDataTableName, {{S().RankingScore_Key, score}, {"Data", Deck(wave)}}).success);
    }
    MainScene& page(const std::function<void()>& setUp) {
        MainScene& main = lobby("ranker", [&] {
            client().createNickname("Me");
            setUp();
        });
        // Replaced before the press, so that the countdown does not depend on the zone of the
        // machine running the test. The value is in minutes: nine hours east.
        main.RankingZoneOffset = [](int64_t) { return 540; };
        click("RankingStageButton");
        frames(4);
        return main;
    }
    engine::GameObject* list() { return at("RankingContent"); }
    std::string cell(int i) { return "RankingContent/#" + std::to_string(i); }
    // Child 0 of Rank is the rank's text, and children 1 to 3 are the medals for the first three
    // places.
    std::vector<bool> medals(const std::string& cellPath) {
        std::vector<bool> out;
        for (int m = 1; m <= 3; ++m) out.push_back(at(cellPath + "/Rank/#" + std::to_string(m))->activeSelf());
        return out;
    }
    // Reads the parameter handed to the localized text instead of the finished sentence, so the
    // check holds in whatever language is set.
    std::string countdown() {
        auto* t = at("RankingResetText")->getComponent<engine::LocalizedText>();
        auto it = t->parameters().find("TAG");
        return it == t->parameters().end() ? "" : it->second;
    }
    // Asks as the player signed in at the moment. The service gives the score as text, which is
    // read as 64 bits; -1 stands for a player without a rank.
    int64_t boardScore() {
        platform::server::Reply r = client().myRank(S().RankingUUID);
        return r.success ? std::stoll(r.json["rows"][0]["score"].get<std::string>()) : -1;
    }
};

// The first score, five billion, does not fit into 32 bits, so a narrower type anywhere between
// the board and the cell would change the text. Ranks 1 and 3 check that the reward follows the
// rank.
TEST_F(RankingPageTest, TheListShowsTheTopScoresWithMedalsAndRewardsAndStopsAtAZero) {
    page([&] {
        other("o1", "First", 5'000'000'000LL, Deck(31), "ranker");
        other("o2", "<b>Bold</b>", 800, Deck(12), "ranker");
        other("o3", "Third", 700, Deck(11), "ranker");
        other("o4", "Zero", 0, Deck(1), "ranker");
    });
    EXPECT_EQ(S().BackButtonState, eMain_Raning);
    EXPECT_TRUE(shown("RankingRoot/#0"));
    ASSERT_EQ(list()->childCount(), 3u) << "the list ends at the first score of 0";
    EXPECT_EQ(text(cell(0) + "/NameText"), "First");
    EXPECT_EQ(text(cell(0) + "/AllScoreText"), "5,000,000,000");
    EXPECT_EQ(text(cell(0) + "/Rank/#0"), "1");
    EXPECT_EQ(text(cell(0) + "/ItemBack/GetNumberText"), "1000");
    EXPECT_EQ(text(cell(0) + "/WaveCountText"), "WAVE 31");
    EXPECT_EQ(medals(cell(0)), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(medals(cell(1)), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(medals(cell(2)), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(text(cell(2) + "/ItemBack/GetNumberText"), "700");
    // A name is shown as written, markup and all.
    EXPECT_EQ(text(cell(1) + "/NameText"), "<b>Bold</b>");
    EXPECT_FALSE(at(cell(1) + "/NameText")->getComponent<engine::Text>()->richText);

    // No ranking row of the player's own: nothing is sent and the own cell stays as it was.
    EXPECT_EQ(boardScore(), -1);
    EXPECT_EQ(text("RankingRoot/#0/RankingCell/WaveCountText"), "WAVE 0");
    EXPECT_FALSE(at("RankingRoot/#0/RankingCell/DetailButton")->activeSelf());
    EXPECT_FALSE(shown("RankingRoot/#0/LoadingCircle"));
    EXPECT_FALSE(shown("RankingRoot/#0/TextA"));
    // Wednesday 10:00 UTC is 19:00 in a zone nine hours east: 172 - 48 - 19 hours.
    EXPECT_EQ(countdown(), "  105");

    // BackButtonState follows the view that is open, so closing the page has to return it to the
    // home state along with hiding the page.
    click("RankingRoot/#0/CloseButton");
    EXPECT_FALSE(shown("RankingRoot/#0"));
    EXPECT_EQ(S().BackButtonState, eMain_Home);
}

// With a rival at 900, a stored 750 ends on rank 2 with a reward of 700, and three billion takes
// rank 1 with 1000. A stored 0 is treated like a missing row: nothing is sent and the own cell
// keeps its dash and WAVE 0, although the row holds wave 9.
TEST_F(RankingPageTest, TheStoredBestScoreIsSentAgainAndFillsTheOwnCell) {
    struct Case {
        const char* name;
        int64_t stored;  // < 0: no row
        int64_t boardAfter;
        const char* rank;
        const char* wave;
    };
    const Case cases[] = {
        {"no row", -1, -1, "-", "WAVE 0"},
        {"a score of 0", 0, -1, "-", "WAVE 0"},
        {"a score", 750, 750, "2", "WAVE 9"},
        {"above 2^31", 3'000'000'000LL, 3'000'000'000LL, "1", "WAVE 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case signs up "o1" anew and expects that to succeed, so it needs a service without
        // the accounts of the case before. The clock from SetUp is set again for the same reason.
        restart();
        clockAt("2024-05-08T10:00:00.000Z");
        page([&] {
                other("o1", "Top", 900, Deck(31), "ranker");
            if (c.stored >= 0) ownRow(c.stored, 9);
        });
        EXPECT_EQ(boardScore(), c.boardAfter);
        EXPECT_EQ(text("RankingRoot/#0/RankingCell/Rank/#0"), c.rank);
        EXPECT_EQ(text("RankingRoot/#0/RankingCell/WaveCountText"), c.wave);
        if (c.boardAfter > 0) {
            EXPECT_EQ(text("RankingRoot/#0/RankingCell/NameText"), "Me");
            EXPECT_EQ(text("RankingRoot/#0/RankingCell/ItemBack/GetNumberText"), c.boardAfter > 900 ? "1000" : "700");
        }
        EXPECT_EQ(list()->childCount(), c.boardAfter > 0 ? 2u : 1u);
        EXPECT_FALSE(shown("RankingRoot/#0/TextA"));
    }
}

// Each case ends with a message, no spinner and an empty list. Only the tally message shows the
// decoration, since it is an expected pause and not a lost connection.
TEST_F(RankingPageTest, FailuresSayWhatHappenedAndHideTheSpinner) {
    struct Case {
        const char* name;
        const char* clock;
        int passBeforeFailure;  // server calls after the press that still pass; -1: none fails
        const char* term;
        bool decoration;
    };
    const Case cases[] = {
        // Monday 04:30 at the service (UTC): the week before is being tallied.
        {"tally", "2024-05-13T04:30:00.000Z", -1, "MainScene_RankingCount", true},
        // The own row read twice (queued, then blocking), the clock, then the score: it fails.
        {"score", "2024-05-08T10:00:00.000Z", 3, "MainScene_ServerConnectF", false},
        {"own row", "2024-05-08T10:00:00.000Z", 0, "MainScene_ServerConnectF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        clockAt(c.clock);
        // page() is not used here because the failure has to be armed between entering the lobby
        // and pressing the button. Armed earlier, it would be used up by calls the lobby makes
        // while it starts.
        lobby("ranker", [&] {
                ownRow(500, 3);
        });
        if (c.passBeforeFailure >= 0) service().failCallsAfter(c.passBeforeFailure, 1);
        click("RankingStageButton");
        frames(4);
        EXPECT_TRUE(shown("RankingRoot/#0/TextA"));
        EXPECT_EQ(term("RankingRoot/#0/TextA"), c.term);
        EXPECT_EQ(at("RankingRoot/#0/TextA/#0")->activeSelf(), c.decoration);
        EXPECT_FALSE(shown("RankingRoot/#0/LoadingCircle"));
        EXPECT_EQ(list()->childCount(), 0u) << "no list is asked for";
    }
}

// Slot n of the snapshot is shown in cell n - 1, so hero 99 in slot 2 empties cell 1 and the
// unreadable level in slot 3 empties cell 2. The cells are not moved up to close such gaps.
TEST_F(RankingPageTest, AnotherPlayersDeckShowsOnlyWhatTheTablesKnow) {
    page([&] {
        json deck = Deck(20, {0, 1, 0, "3", 999});
        deck[0]["HeroID"][2] = 99;      // no such hero
        deck[0]["HeroLevel"][3] = "x";  // no level
        other("o1", "Deck", 900, deck, "ranker");
        other("o2", "Broken", 800, json::array({json{{"Wave", 2}, {"HeroID", {1, 2}}}}), "ranker");
    });
    click(cell(0) + "/DetailButton");
    EXPECT_EQ(S().BackButtonState, eMain_Raning_UserDetail);
    EXPECT_TRUE(shown("RankingUserDetailviewRoot/#0"));
    EXPECT_EQ(text("RankingUserDetailviewRoot/#0/NickNameText"), "Deck");
    const std::string heroes = "RankingUserDetailviewRoot/#0/HeroGrid/";
    EXPECT_TRUE(at(heroes + "#0")->activeSelf());
    EXPECT_EQ(text(heroes + "#0/LevelBack/#0"), "2");
    EXPECT_EQ(at(heroes + "#0/HeroImage/#0")->getComponent<engine::Image>()->spritePath(), "1Character/Image_2d/CharacterImage1");
    EXPECT_EQ(term(heroes + "#0/ClassType/NameText"), "캐릭터이름1");
    EXPECT_FALSE(at(heroes + "#1")->activeSelf()) << "hero 99";
    EXPECT_FALSE(at(heroes + "#2")->activeSelf()) << "no level";
    EXPECT_TRUE(at(heroes + "#7")->activeSelf());
    const std::string artifacts = "RankingUserDetailviewRoot/#0/ArtifactGrid/";
    EXPECT_TRUE(at(artifacts + "#0")->activeSelf());
    EXPECT_EQ(term(artifacts + "#0/NameText"), "ArtifactName1");
    EXPECT_EQ(at(artifacts + "#0/ArtifactImage/#0")->getComponent<engine::Image>()->spritePath(),
              "1Character/ArtifactImage_2d/ArtifactImage1");
    EXPECT_FALSE(at(artifacts + "#1")->activeSelf()) << "an empty slot";
    EXPECT_TRUE(at(artifacts + "#2")->activeSelf()) << "an id written as text";
    EXPECT_EQ(text(artifacts + "#2/LevelBack/LevelText"), "3");
    EXPECT_FALSE(at(artifacts + "#3")->activeSelf()) << "artifact 999";

    // Closing the deck leads back to the ranking page, one step, and not to the home view.
    click("RankingUserDetailviewRoot/#0/CloseButton");
    EXPECT_EQ(S().BackButtonState, eMain_Raning);
    // A snapshot too short to read hides every cell.
    click(cell(1) + "/DetailButton");
    EXPECT_EQ(text("RankingUserDetailviewRoot/#0/NickNameText"), "Broken");
    // The cells were last filled from the first player's deck. Any left on would show those heroes
    // under the name "Broken".
    for (int c = 0; c < 8; ++c) EXPECT_FALSE(at(heroes + "#" + std::to_string(c))->activeSelf()) << c;
    for (int c = 0; c < 4; ++c) EXPECT_FALSE(at(artifacts + "#" + std::to_string(c))->activeSelf()) << c;
    // The wave is read apart from the rest of the snapshot, so it still shows for a deck that
    // cannot be read.
    EXPECT_EQ(text(cell(1) + "/WaveCountText"), "WAVE 2");
}

// The normal stage's flag is set beforehand to show that the press clears it; two kinds must not
// be marked at once.
TEST_F(RankingPageTest, PlayStartsTheRankingStageOnce) {
    MainScene& main = page([] {});
    S().BasicStageCheck = true;
    click("RankingRoot/#0/PlayButton");
    EXPECT_TRUE(S().RankingStageCheck);
    EXPECT_FALSE(S().BasicStageCheck);
    EXPECT_TRUE(main.PlayButtonCheck);
    // The flag is taken back by hand so that a second press that got through would be seen setting
    // it again.
    S().RankingStageCheck = false;
    click("RankingRoot/#0/PlayButton");
    EXPECT_FALSE(S().RankingStageCheck) << "a second press is ignored";
    frames(40);
    EXPECT_EQ(LoadingScene::nextScene, "GameScene");
}

}  // namespace
