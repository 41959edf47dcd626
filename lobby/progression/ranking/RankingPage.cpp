// The weekly ranking page: the stored best score sent to the leaderboard again, the reward of
// each rank, the top 100, the player's own cell, the hours left until the weekly reset, another
// player's deck, and the start of the ranking stage.
//
// Every opening numbers itself; a reply that comes back after the page was opened again (or the
// lobby left) belongs to an older list and is dropped.

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "lobby/progression/ranking/RankingRules.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

using platform::server::Client;
using platform::server::Reply;

namespace {

// This helper and the ones after it accept null and pass it on, so a lookup can be chained without
// a check at each step; a missing object just leaves its part of the page unchanged.
engine::GameObject* FirstChild(engine::GameObject* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }
engine::GameObject* Child(engine::GameObject* o, size_t i) { return o && i < o->childCount() ? o->child(i) : nullptr; }
engine::GameObject* Find(engine::GameObject* o, const char* path) { return o ? o->find(path) : nullptr; }

void Show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void SetText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}

// Other players' names are shown as written: no markup of theirs colours or hides anything.
void SetPlainText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) {
        // Set before the text, so the name is not laid out with markup even once.
        t->richText = false;
        t->setText(text);
    }
}

void OnClick(engine::GameObject* o, std::function<void()> fn) {
    // Adds a handler to those the button has. Running the setup twice on the same button would
    // make one press act twice.
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

std::string Nickname(const nlohmann::json& row) {
    // A row that is no object, has no nickname or holds a non-string one gives an empty name
    // instead of an exception.
    auto it = row.is_object() ? row.find("nickname") : row.end();
    return it != row.end() && it->is_string() ? it->get<std::string>() : "";
}

// The rank, the medal and the reward of a cell; a rank outside 1..100 shows "-" and no reward.
void ShowRank(engine::GameObject* cell, std::int64_t rank, const std::vector<std::int64_t>& rewards) {
    // The cell itself must not be null; both callers check it before. Child 0 of "Rank" is the
    // number, children 1 to 3 are the medals.
    engine::GameObject* rankRoot = cell->findChild("Rank");
    const bool listed = rank >= 1 && rank <= ranking::kRewardRanks;
    SetText(FirstChild(rankRoot), listed ? std::to_string(rank) : "-");
    // Each medal is set on or off, so a reused cell loses its old one. Rank 2 leaves only child 2
    // on; rank 4 leaves none.
    for (std::int64_t m = 1; m <= 3; ++m) Show(Child(rankRoot, size_t(m)), rank == m);
    SetText(Find(cell, "ItemBack/GetNumberText"), std::to_string(ranking::RewardOf(rewards, rank)));
}

}  // namespace

// The page is the first child of the root, and it is the page that is shown and hidden. Null until
// RankingStageMake has found the root, which is why callers check it.
engine::GameObject* MainScene::RankingPage() const { return FirstChild(RankingRoot); }

// Finds the page and the detail view and ties their buttons. It has to run once before the page is
// opened, since the other ranking methods work on the roots stored here.
void MainScene::RankingStageMake() {
    engine::World& w = world();
    // Only filled when empty, so an offset function set beforehand is kept.
    if (!RankingZoneOffset) RankingZoneOffset = ranking::DeviceZoneOffsetMinutes;
    // The stage selection is searched first, and the whole world only if the button is not there.
    engine::GameObject* button = StageSelectBack ? StageSelectBack->find("RankingStageButton") : nullptr;
    if (!button) button = w.find("RankingStageButton");
    OnClick(button, [this] { RankingStageButtonTouch(); });
    RankingRoot = w.find("RankingRoot");
    if (engine::GameObject* page = RankingPage()) {
        OnClick(page->findChild("CloseButton"), [this] { RankingStageCloseTouch(); });
        OnClick(page->findChild("PlayButton"), [this] { RankingStagePlayTouch(); });
    }
    RankingUserDetailviewRoot = w.find("RankingUserDetailviewRoot");
    if (engine::GameObject* view = FirstChild(RankingUserDetailviewRoot))
        OnClick(view->findChild("CloseButton"), [this] { RankingUserDetailViewCloseButtonTouch(); });
}

// Clears the page, then starts two independent requests: the player's score row, which leads on to
// rewards and list, and the server time for the countdown. Neither waits for the other, so one can
// fail while the other still fills its part.
void MainScene::RankingStageButtonTouch() {
    Singleton* s = Singleton::instance;
    engine::GameObject* page = RankingPage();
    if (!s || !page) return;
    s->BackButtonState = eMain_Raning;
    s->ButtonSoundSFX();
    // Raised before the number is copied below, so replies of all earlier openings stop matching
    // from here on.
    ++RankingOpenNumber;
    Show(page, true);
    Show(page->findChild("LoadingCircle"), true);
    // Takes away a failure message left by an earlier opening.
    Show(page->findChild("TextA"), false);
    engine::GameObject* own = page->findChild("RankingCell");
    Show(own ? own->findChild("DetailButton") : nullptr, false);
    // The own cell is filled only after the score was sent and the rank read, so the wave of the
    // last opening must not stay on it.
    SetText(own ? own->findChild("WaveCountText") : nullptr, "WAVE 0");
    // The old cells go before the new list is asked for. The loop relies on destroy taking the
    // child out of the list at once, as it ends only when the count reaches 0.
    engine::GameObject* content = Find(page, "Scroll View/Viewport/RankingContent");
    while (content && content->childCount() > 0) world().destroy(content->child(content->childCount() - 1));

    const std::string table = s->RankingDataTableName;
    Client& client = world().service<GameServer>().client();
    // A reply can come back after the lobby is gone. The weak reference then gives null, where a
    // captured this would dangle.
    const engine::Weak<MainScene> self(this);
    const int opening = RankingOpenNumber;
    // Both requests go through this test: the scene must still exist and no newer opening may have
    // begun. If opening 3 is running, a reply that carries 2 gets null and does nothing.
    auto current = [self, opening]() -> MainScene* {
        MainScene* m = self.get();
        return m && m->RankingOpenNumber == opening ? m : nullptr;
    };
    client.async([table](Client& c) { return c.getMyRows(table, 1); },
                 [current](const Reply& r) {
                     if (MainScene* m = current()) m->RankingScoreResendCode(r);
                 });
    // A failed time request is passed on as an empty string, which leaves the countdown text as it
    // is and does not disturb the list.
    client.async([](Client& c) { return c.utcTime(); },
                 [current](const Reply& r) {
                     if (MainScene* m = current()) m->RankingResetTimeCode(r.success ? r.json.value("utcTime", "") : "");
                 });
}

// Ends the loading state with a message. hideDecoration switches off the first child of the
// message text; false leaves that child as it is, which is used while the ranking is being
// counted.
void MainScene::RankingFailView(const std::string& term, bool hideDecoration) {
    engine::GameObject* page = RankingPage();
    if (!page) return;
    engine::GameObject* status = page->findChild("TextA");
    Show(status, true);
    if (status) engine::LocalizedText::ensure(*status).setTerm(term);
    Show(page->findChild("LoadingCircle"), false);
    if (hideDecoration) Show(FirstChild(status), false);
}

// Decides between two ways to the list: with the own rank after the score was accepted, or without
// it when there is no score to send. Failures of the server end in a message instead. The two
// client calls inside return their reply directly, so each step sees the result of the one before.
void MainScene::RankingScoreResendCode(const Reply& reply) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const std::string board = s->RankingUUID, table = s->RankingDataTableName;
    engine::GameObject* content = Find(RankingPage(), "Scroll View/Viewport/RankingContent");
    if (!reply.success) {
        // Said, instead of leaving the spinner turning.
        RankingFailView("MainScene_ServerConnectF", true);
        return;
    }
    const nlohmann::json rows = reply.flatRows();
    // No row means the player has no score yet. That is no error: the list is shown, only without
    // an own rank.
    if (rows.empty()) {
        RankingRewardGetUser(board, content);
        return;
    }
    // A missing or unreadable score counts as 0. This is the value sent to the board further down.
    const std::int64_t stored = ranking::ReadField(rows[0], s->RankingScore_Key.c_str()).value_or(0);
    engine::logInfo("ranking", "랭킹점수:", stored);

    Client& client = world().service<GameServer>().client();
    // The second read supplies the row's key for the update and the score tested for being above
    // 0.
    const Reply again = client.getMyRows(table, 1);
    if (!again.success) {
        engine::logWarning("ranking", "실패:", again.message);
        RankingFailView("MainScene_ServerConnectF", true);
        return;
    }
    const nlohmann::json againRows = again.flatRows();
    if (againRows.empty()) {
        RankingRewardGetUser(board, content);
        return;
    }
    const nlohmann::json& row = againRows[0];
    // Left empty when "inDate" is missing or not a string; the update cannot address a row without
    // it.
    const std::string key = row.is_object() && row.contains("inDate") && row["inDate"].is_string() ? row["inDate"].get<std::string>() : "";
    const std::int64_t score = ranking::ReadField(row, s->RankingScore_Key.c_str()).value_or(0);
    engine::logInfo("ranking", "내점수 :", score);
    // A score of 0 or less is never sent, so a player without a result does not enter the board
    // through this page.
    if (score <= 0 || key.empty()) {
        RankingRewardGetUser(board, content);
        return;
    }
    nlohmann::json columns = nlohmann::json::object();
    // The column name is the one the score was read from, so reading and sending cannot drift
    // apart.
    columns[s->RankingScore_Key] = stored;
    const Reply sent = client.updateUserScore(board, table, key, columns);
    if (!sent.success) {
        engine::logWarning("ranking", "랭킹 등록 실패 : ", sent.message);
        // The status is compared as text. This one means the ranking is being counted, so the
        // player gets a message of its own and not the one for a lost connection.
        if (sent.statusCode == "428") {
            engine::logInfo("ranking", "4~5시 랭킹 집계중");
            RankingFailView("MainScene_RankingCount", false);
        } else {
            RankingFailView("MainScene_ServerConnectF", true);
        }
        return;
    }
    engine::logInfo("ranking", "랭킹 등록 성공");
    // The only call that asks for the own rank, since the board has just accepted the score.
    RankingRewardsRequest(board, content, true);
}

// Goes on to the list without the own rank. What arrives as userUuid, here and in the two methods
// it leads to, is the id of the leaderboard and not of a player.
void MainScene::RankingRewardGetUser(const std::string& userUuid, engine::GameObject* rankingContent) {
    RankingRewardsRequest(userUuid, rankingContent, false);
}

// The reward ranges are read first because the own cell and every list cell show the reward of
// their rank. Only when they are stored do the rank and the top list start.
void MainScene::RankingRewardsRequest(const std::string& userUuid, engine::GameObject* rankingContent, bool ownRank) {
    const engine::Weak<MainScene> self(this);
    // The list object is held weakly as well: it can be destroyed while the request is on its way.
    const engine::Weak<engine::GameObject> content(rankingContent);
    // Copied now and compared in the reply, so each link of the chain drops out by itself after a
    // new opening.
    const int opening = RankingOpenNumber;
    world().service<GameServer>().client().async(
        [userUuid](Client& c) { return c.rewardRanges(userUuid); },
        [self, content, opening, userUuid, ownRank](const Reply& r) {
            MainScene* m = self.get();
            if (!m || m->RankingOpenNumber != opening) return;
            if (!r.success) {
                m->RankingFailView("MainScene_ServerConnectF", true);
                return;
            }
            // Without "rows" an empty json goes in, so RankRewards is called in either case and
            // rankReward never keeps the values of an earlier read.
            m->rankReward = ranking::RankRewards(r.json.contains("rows") ? r.json["rows"] : nlohmann::json());
            if (ownRank) {
                // Runs beside the top list and may finish before or after it; the two fill
                // different cells and only read the rewards.
                m->world().service<GameServer>().client().async(
                    [userUuid](Client& c) { return c.myRank(userUuid); },
                    [self, opening](const Reply& d) {
                        MainScene* m2 = self.get();
                        if (m2 && m2->RankingOpenNumber == opening) m2->RankingOwnCellCode(d);
                    });
            }
            m->RankingGetUser(userUuid, content.get(), m->rankReward);
        });
}

// Fills the player's own cell. A failed or empty reply leaves it alone without a message, because
// the list beside it can still be complete.
void MainScene::RankingOwnCellCode(const Reply& reply) {
    if (!reply.success) return;
    // The key is tested first because operator[] on a const json must not be given a missing key.
    // The reference extends the life of the temporary the conditional yields.
    const nlohmann::json& rows = reply.json.contains("rows") ? reply.json["rows"] : nlohmann::json();
    if (!rows.is_array() || rows.empty()) return;
    const nlohmann::json& row = rows[0];
    engine::GameObject* own = RankingPage() ? RankingPage()->findChild("RankingCell") : nullptr;
    if (!own) return;
    // The name comes from the signed-in client, not from the row, and is shown without markup like
    // the names in the list.
    SetPlainText(own->findChild("NameText"), world().service<GameServer>().client().nickname());
    const std::int64_t score = ranking::ReadField(row, "score").value_or(0);
    SetText(own->findChild("AllScoreText"), engine::text::formatThousands(score));
    // A score of 0 counts as not ranked, whatever rank the row carries, so the number is a dash.
    if (score != 0) {
        ShowRank(own, ranking::ReadField(row, "rank").value_or(0), rankReward);
    } else {
        SetText(FirstChild(own->findChild("Rank")), "-");
    }
    SetText(own->findChild("WaveCountText"), "WAVE " + std::to_string(ranking::WaveOf(row)));
}

// Asks for the top 100 and makes one cell for each row. The rewards are copied into the reply
// handler, so the cells use the values that belonged to this request.
void MainScene::RankingGetUser(const std::string& userUuid, engine::GameObject* rankingContent,
                               const std::vector<std::int64_t>& rewards) {
    const engine::Weak<MainScene> self(this);
    const engine::Weak<engine::GameObject> content(rankingContent);
    const int opening = RankingOpenNumber;
    world().service<GameServer>().client().async(
        [userUuid](Client& c) { return c.topRanks(userUuid, ranking::kRewardRanks); },
        [self, content, opening, rewards](const Reply& r) {
            MainScene* m = self.get();
            if (!m || m->RankingOpenNumber != opening) return;
            // Done before the success test, so the spinner stops on either outcome.
            Show(m->RankingPage() ? m->RankingPage()->findChild("LoadingCircle") : nullptr, false);
            if (!r.success) {
                m->RankingFailView("MainScene_ServerConnectF", true);
                return;
            }
            // Kept in a member because the detail buttons read it long after this reply is gone.
            // Anything but an array becomes an empty list.
            m->RankingList = r.json.contains("rows") && r.json["rows"].is_array() ? r.json["rows"] : nlohmann::json::array();
            engine::GameObject* list = content.get();
            // Bounded by the rows received and by 100; a list object destroyed in the meantime
            // gives null and no cells.
            for (size_t i = 0; list && i < m->RankingList.size() && i < size_t(ranking::kRewardRanks); ++i) {
                const nlohmann::json& row = m->RankingList[i];
                const std::int64_t score = ranking::ReadField(row, "score").value_or(0);
                // The board lists scores from the top: the first 0 ends it.
                if (score == 0) break;
                engine::GameObject* cell = engine::Resources::instantiate(m->world(), "4UI/RankingCell", list);
                // Without the template no later cell could be made either, so the loop ends.
                if (!cell) break;
                SetPlainText(cell->findChild("NameText"), Nickname(row));
                SetText(cell->findChild("AllScoreText"), engine::text::formatThousands(score));
                const std::int64_t rank = ranking::ReadField(row, "rank").value_or(0);
                ShowRank(cell, rank, rewards);
                SetText(cell->findChild("WaveCountText"), "WAVE " + std::to_string(ranking::WaveOf(row)));
                // A rank outside 0 to 100 is passed as 0: 100 stays 100, 101 becomes 0.
                const int shownRank = int(rank >= 0 && rank <= ranking::kRewardRanks ? rank : 0);
                // The position in the list, not the rank. The loop ends at a bad row and never
                // skips one, so cell i always belongs to row i.
                const int num = int(i);
                // The handler keeps the index and reads RankingList when pressed, instead of
                // copying a row with its whole deck into each button. This stays in step because
                // an opening destroys the old cells before a new list can arrive.
                OnClick(cell->findChild("DetailButton"), [self, shownRank, num] {
                    if (MainScene* m2 = self.get()) m2->UserDetailButtonTouch(shownRank, m2->RankingList, num);
                });
            }
        });
}

// Turns the server's time into the hours left and puts them into the label's TAG. Server time is
// used, so a wrong device clock does not shift the countdown; only the zone offset comes from
// outside.
void MainScene::RankingResetTimeCode(const std::string& utcTime) {
    if (utcTime.empty()) {
        engine::logInfo("ranking", "값이 비어있음");
        return;
    }
    std::int64_t ms = 0;
    // A time that cannot be parsed leaves the label as it was.
    if (!platform::server::parseUtc(utcTime, ms)) return;
    // The offset is asked for at this very moment in time, since a zone can change its offset
    // during the year. Without a function it is 0, which counts in UTC.
    const int offset = RankingZoneOffset ? RankingZoneOffset(ms) : 0;
    engine::GameObject* text = RankingPage() ? RankingPage()->findChild("RankingResetText") : nullptr;
    if (text)
        engine::LocalizedText::ensure(*text).setParameter("TAG",
                                                          ranking::ResetCountdownTag(ranking::ResetCountdownHoursAt(ms, offset)));
}

// Shows the deck stored with a list row. num is the position in the list; the first argument, the
// rank, is not used. Everything drawn comes from the row already loaded, so no request is made.
void MainScene::UserDetailButtonTouch(int, const nlohmann::json& rankListJson, int num) {
    Singleton* s = Singleton::instance;
    engine::GameObject* view = FirstChild(RankingUserDetailviewRoot);
    // The index is checked against the list as it is now, which may be shorter than when the
    // button was made.
    if (!s || !view || !rankListJson.is_array() || num < 0 || size_t(num) >= rankListJson.size()) return;
    s->BackButtonState = eMain_Raning_UserDetail;
    s->ButtonSoundSFX();
    Show(view, true);
    const nlohmann::json& row = rankListJson[size_t(num)];
    SetPlainText(view->findChild("NickNameText"), Nickname(row));

    // A row without a readable snapshot still opens the view with the name, but every hero and
    // artifact cell is hidden.
    const std::optional<ranking::Snapshot> snap = ranking::ReadSnapshot(row);
    engine::GameObject* heroes = view->findChild("HeroGrid");
    for (size_t c = 0; heroes && c < 8 && c < heroes->childCount(); ++c) {
        engine::GameObject* cell = heroes->child(c);
        // Grid cells count from 0 and snapshot slots from 1, so cell 0 shows slot 1 and cell 7
        // slot 8.
        const size_t slot = c + 1;
        const auto id = snap ? snap->heroId[slot] : std::nullopt;
        const auto level = snap ? snap->heroLevel[slot] : std::nullopt;
        // The id must be present with its level and lie within both the hero count and the table,
        // since it is used as an index right after. The row was written by another player's game,
        // so it may name a hero these tables do not have.
        const bool known = id && level && *id >= 1 && *id <= s->AllHeroNumber && size_t(*id) < s->HeroDataList.size();
        const CharacterInfoData* hero = known ? &s->HeroDataList[size_t(*id)] : nullptr;
        const int tier = hero ? hero->Tier : 0;
        // Only what the tables know is drawn; anything else leaves the cell empty.
        if (!hero || tier < 1 || tier > 5) {
            // Hidden and not skipped: the cells are reused, so one left alone would show a hero of
            // the player looked at before.
            Show(cell, false);
            continue;
        }
        Show(cell, true);
        const std::string heroId = std::to_string(*id);
        SetText(FirstChild(cell->findChild("LevelBack")), std::to_string(*level));
        if (auto* image = FirstChild(cell->findChild("HeroImage")) ? FirstChild(cell->findChild("HeroImage"))->getComponent<engine::Image>() : nullptr)
            image->setSprite("1Character/Image_2d/CharacterImage" + heroId);
        engine::GameObject* back = cell->findChild("CellBackImage");
        // The tier was checked to be 1 to 5, so tier - 1 is a valid index 0 to 4 into the colour
        // and name tables.
        if (auto* image = back ? back->getComponent<engine::Image>() : nullptr) image->setColor(s->HeroTierColor[size_t(tier - 1)]);
        if (auto* image = Find(back, "CellBackImageN") ? Find(back, "CellBackImageN")->getComponent<engine::Image>() : nullptr)
            image->setSprite("1Character/Image_2d/TierImage" + std::to_string(tier) + "_Back");
        engine::GameObject* tierBack = cell->findChild("TierBack");
        if (auto* image = tierBack ? tierBack->getComponent<engine::Image>() : nullptr) image->setColor(s->HeroTierColor_H[size_t(tier - 1)]);
        if (engine::GameObject* t = Find(tierBack, "TierText")) engine::LocalizedText::ensure(*t).setTerm(s->LocalizationKey_Tier[size_t(tier - 1)]);
        engine::GameObject* classType = cell->findChild("ClassType");
        if (auto* image = Find(classType, "TypeImage") ? Find(classType, "TypeImage")->getComponent<engine::Image>() : nullptr)
            s->ClassImageSetting(hero->ClassType, *image);
        if (engine::GameObject* t = Find(classType, "TypeText")) engine::LocalizedText::ensure(*t).setTerm(hero->ClassType);
        if (engine::GameObject* t = Find(classType, "NameText")) engine::LocalizedText::ensure(*t).setTerm("캐릭터이름" + heroId);
        engine::GameObject* elements = cell->findChild("ElementIcon");
        const int element = Singleton::HeroElementSetting(hero->Element);
        // Every icon is set, so exactly the one at the hero's element index is on. An index that
        // matches no child leaves them all off.
        for (size_t e = 0; elements && e < elements->childCount(); ++e) Show(elements->child(e), int(e) == element);
    }

    engine::GameObject* artifacts = view->findChild("ArtifactGrid");
    // The same scheme for four artifacts: cell 0 shows slot 1, and each cell is either filled
    // completely or hidden.
    for (size_t c = 0; artifacts && c < 4 && c < artifacts->childCount(); ++c) {
        engine::GameObject* cell = artifacts->child(c);
        const size_t slot = c + 1;
        const auto id = snap ? snap->artifactId[slot] : std::nullopt;
        const auto level = snap ? snap->artifactLevel[slot] : std::nullopt;
        // Id 0 marks an empty slot and fails the lower bound like an unknown id does.
        const bool known = id && level && *id >= 1 && *id <= s->AllArtifactNumber && size_t(*id) < s->ArtifactDataList.size();
        const ArtifactInfoData* artifact = known ? &s->ArtifactDataList[size_t(*id)] : nullptr;
        // The artifact's grade uses the same five steps, colours and names as the hero tiers, so
        // it is held to 1 to 5 as well.
        const int grade = artifact ? artifact->등급 : 0;
        // An empty slot (0), an unknown id or grade: the cell stays hidden.
        if (!artifact || grade < 1 || grade > 5) {
            Show(cell, false);
            continue;
        }
        Show(cell, true);
        if (engine::GameObject* t = cell->findChild("NameText"))
            engine::LocalizedText::ensure(*t).setTerm("ArtifactName" + std::to_string(*id));
        engine::GameObject* tierBack = cell->findChild("TierBack");
        if (engine::GameObject* t = Find(tierBack, "TierText")) engine::LocalizedText::ensure(*t).setTerm(s->LocalizationKey_Tier[size_t(grade - 1)]);
        if (auto* image = cell->findChild("CellBackImage") ? cell->findChild("CellBackImage")->getComponent<engine::Image>() : nullptr)
            image->setColor(s->HeroTierColor[size_t(grade - 1)]);
        if (auto* image = tierBack ? tierBack->getComponent<engine::Image>() : nullptr) image->setColor(s->HeroTierColor_H[size_t(grade - 1)]);
        if (auto* image = FirstChild(cell->findChild("ArtifactImage")) ? FirstChild(cell->findChild("ArtifactImage"))->getComponent<engine::Image>() : nullptr)
            image->setSprite("1Character/ArtifactImage_2d/ArtifactImage" + std::to_string(*id));
        SetText(Find(cell, "LevelBack/LevelText"), std::to_string(*level));
    }
}

// Starts the ranking battle. The mark for it has to be set before the scene change, and a second
// press while the flag is set does nothing.
void MainScene::RankingStagePlayTouch() {
    Singleton* s = Singleton::instance;
    if (!s || PlayButtonCheck) return;
    // Not cleared again: the scene change follows.
    PlayButtonCheck = true;
    s->ButtonSoundSFX();
    // Comes before the ranking mark, so the reset cannot take the mark away again.
    StageCheckResetCode();
    s->RankingStageCheck = true;
    s->SceneFadeMake("GameScene", true);
}

// Hides the page and gives the back button its home state. The opening number stays, so replies
// still on their way may finish filling the hidden page; the next opening clears it.
void MainScene::RankingStageCloseTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Home;
    s->ButtonSoundSFX();
    Show(RankingPage(), false);
}

void MainScene::RankingUserDetailViewCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // Back to the ranking page and not to home: the page stayed open beneath the detail view.
    s->BackButtonState = eMain_Raning;
    s->ButtonSoundSFX();
    Show(FirstChild(RankingUserDetailviewRoot), false);
}
