// The world-boss page: its set-up, the list of shared bosses (ten a page, further pages by
// themselves), each cell's state from its row and the server's clock, the refresh, a discovery's
// insert and the start of a fight.

#include <algorithm>

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "lobby/progression/worldboss/BossTable.h"
#include "lobby/progression/worldboss/BossWidgets.h"
#include "lobby/progression/worldboss/WorldBossCellScript.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"
#include "platform/server/Clock.h"

using namespace boss_widgets;
using world_boss::BossTable;
using engine::GameObject;
using nlohmann::json;
using platform::server::Client;
using platform::server::Reply;

namespace {

// Cell height plus gap gives the 212 units each shown cell takes up in FitContent; both must match
// the real cell and layout, or the scroll range ends too early or too late.
constexpr float kCellHeight = 200, kCellSpacing = 12;

// The list's content grows with its cells so the scroll view can reach the last one.
void FitContent(GameObject* content) {
    // Hidden children are not counted, and the height never falls below 1000. Four cells need 4 *
    // 212 + 20 = 868 and get 1000, five get 1080, and a full page of ten gets 2140.
    if (!content) return;
    size_t shown = 0;
    for (size_t i = 0; i < content->childCount(); ++i) shown += content->child(i)->activeSelf() ? 1 : 0;
    if (auto* rt = content->getComponent<engine::RectTransform>())
        rt->setSizeY(std::max(1000.0f, float(shown) * (kCellHeight + kCellSpacing) + 20));
}

}  // namespace

// Wires the page once its objects exist. It copies the world_boss constants into members that the
// listing and the time checks read later, so it has to run before the page is first opened.
void MainScene::WorldBossMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    BossSettingTime = world_boss::kLifeMinutes;
    BossCellFullNum = world_boss::kPageSize;
    WorldBossEndDelayTime = world_boss::kSettleMinutes;
    MyNameColor = world_boss::kMyNameColor;
    UserNameColor = world_boss::kUserNameColor;
    // Entry "0" holds the player's own nickname; WorldBossResult_Reward reads it back from there
    // when it works out a claim.
    WorldBossDamageInfoDataList["0"] = WorldBossDamageInfoData(s->NickNameStr, 0, 0, 0, false, "0");
    // The root is looked up first because the page, the scroll content and the back button below
    // are all found through it.
    BossStageBackRoot = w.find("BossStageBackRoot");
    GameObject* page = FirstChild(BossStageBackRoot);
    WorldBossContent = Child(page, "Scroll View/Viewport/WorldBossContent");
    OnClick(w.find("WordBossStageButton"), [this] { WordBossStageButtonTouch(1); });
    OnClick(Child(page, "BackButton"), [this] { WorldBossStageBackButtonTouch(); });
    BossRecordMake();
}

// Opens the page and starts a new listing from the first row. The page button passes 1 and the
// refresh passes 0, because the refresh has already played the click sound itself. Old cells go at
// once, and new ones come when the reply reaches WorldBossCellMakeCode.
void MainScene::WordBossStageButtonTouch(int soundCheck) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    s->BackButtonState = eMain_BossPage;
    if (soundCheck != 0) s->ButtonSoundSFX();
    GameObject* page = FirstChild(BossStageBackRoot);
    Show(page, true);
    // Paging was halted by the back button; without this reset the list would stop after its first
    // page when the page is opened again.
    RepeatCodeStopCheck = false;
    BossStage_firstkey.clear();
    // Cell numbers start over with the listing and then run on across its pages, so this is reset
    // here and not for each page.
    BossCellCheckNum = 0;
    WorldBossCellBreakCheck = false;
    // Each opening or refresh takes a new number. Replies and delayed page loads carry the number
    // they were started with and give up when it no longer matches, so an old listing cannot add
    // cells to a newer one.
    const int listing = ++WorldBossListingNumber;

    // The handlers and the picture list need to be set up only once, so this is left to the first
    // opening and skipped on later ones and on refreshes.
    if (!WorldBossFirstCheck) {
        WorldBossFirstCheck = true;
        OnClick(Child(page, "RewardButton/RewardImageButton"), [this] { WorldBossRewardButtonTouch(); });
        BossRewardRoot = w.find("BossRewardRoot");
        GameObject* box = FirstChild(BossRewardRoot);
        OnClick(Child(box, "CloseButton"), [this] { BossRewardCloseButtonTouch(); });
        OnClick(Child(box, "AllGetButton"), [this] { BossRewardAllGetButtonTouch(); });
        // The position in this list is the boss type: a row's BossNumber picks its picture
        // directly, so the order of the names must not change.
        WorldBossMonsteImageLoad.clear();
        for (int type = 0; type < s->WorldBossAllTypeNumber; ++type)
            WorldBossMonsteImageLoad.push_back("2Monster/Image_2d/WorldBossMonsterImage" + std::to_string(type));
        OnClick(Child(page, "ResetButton/ResetImageButton"), [this] { Reset_WordBossStageButtonTouch(); });
        WorldBossRewardDataMake();
    }
    Show(Child(page, "RewardButton/RewardImageButton1/NoticeDot"), !s->WorldBossRewardList.empty());

    // Walks from the last child to the first, so the indices still to come stay valid even if a
    // destroyed child leaves the list at once.
    for (size_t i = WorldBossContent ? WorldBossContent->childCount() : 0; i > 0; --i)
        w.destroy(WorldBossContent->child(i - 1));
    // Click handlers look up their cell here by number, so the list is emptied together with the
    // cells it points to.
    WorldBossListCells.clear();
    FitContent(WorldBossContent);
    Show(Child(page, "LoadingCircle"), true);

    // The scene can be gone before the reply arrives, so the callback holds a weak reference and
    // tests it before touching any member.
    const engine::Weak<MainScene> self(this);
    const std::string table = BossTable();
    // The table name and page size are copied into locals, so the request does not have to read
    // the scene's members.
    const int pageSize = BossCellFullNum;
    w.service<GameServer>().client().async(
        [table, pageSize](Client& c) { return c.getRows(table, {}, pageSize); },
        [self, listing](const Reply& reply) {
            MainScene* me = self.get();
            if (!me || listing != me->WorldBossListingNumber) return;
            const json rows = reply.flatRows();
            // A failed read or an empty table keeps the circle; the refresh tries again.
            if (!reply.success || rows.empty()) return;
            // "firstKey" is the key for the page after this one. When the reply has none it
            // becomes an empty string, which ends the paging.
            me->WorldBossCellMakeCode(rows, reply.json.value("firstKey", ""), listing);
        });
    Step("StaminaTimerCal 2", [this] { StaminaTimerCal(2); });
}

// Turns one page of rows into cells; the first page and the later ones both come through here. It
// reads the server's clock once for the whole page, so its cells are judged against the same
// moment, then builds the cells, fits the content and asks for the next page unless the list has
// ended.
void MainScene::WorldBossCellMakeCode(const json& rows, const std::string& firstKey, int listing) {
    WorldBossServerTimeSave = ServerTimeGet();
    std::int64_t now = 0;
    // Without the clock no boss can be judged: the page keeps its circle and the refresh retries.
    if (!platform::server::parseUtc(WorldBossServerTimeSave, now)) {
        engine::logWarning("lobby", "월드보스 목록: 서버 시간을 읽지 못함");
        return;
    }
    engine::World& w = world();
    GameObject* page = FirstChild(BossStageBackRoot);
    Show(Child(page, "LoadingCircle"), false);
    // The paging marker of this page makes way for its cells.
    for (size_t i = WorldBossContent ? WorldBossContent->childCount() : 0; i > 0; --i)
        if (!WorldBossContent->child(i - 1)->getComponent<WorldBossCellScript>()) w.destroy(WorldBossContent->child(i - 1));
    BossStage_firstkey = firstKey;
    // Cleared for each page and raised by WorldBossCellMakeCode_CellEnd when a boss is too old;
    // after the loop it decides whether another page is wanted.
    WorldBossCell_DateCheck = false;
    for (const json& flat : rows) {
        const world_boss::BossRow row = world_boss::ReadBossRow(flat);
        // Rows that are not active get no cell and use up no number, so a page of ten rows may
        // show fewer than ten cells.
        if (!row.ActiveCheck) continue;
        GameObject* cell = engine::Resources::instantiate(w, "4UI/WorldBossCell", WorldBossContent);
        if (!cell) break;
        // The number is copied into the click handlers. If the first page showed ten cells,
        // numbered 0 to 9, the next page starts at 10.
        const int index = BossCellCheckNum;
        // The slot is made before it is written, since numbers run on from earlier pages. The list
        // holds weak references because a refresh, or the age limit, can destroy a cell.
        if (WorldBossListCells.size() <= size_t(index)) WorldBossListCells.resize(size_t(index) + 1);
        WorldBossListCells[size_t(index)] = engine::Weak<GameObject>(cell);
        // In the list, both buttons open the record view; the fight itself is started from there,
        // after the boss has been read again.
        OnClick(cell->findChild("PlayButton"), [this, index] { WorldBossRecordButtonTouch(index); });
        OnClick(cell->findChild("RecordButton"), [this, index] { WorldBossRecordButtonTouch(index); });
        cell->setActive(true);
        WorldBossCellMakeCode_ViewInfo(row, cell, 0);
        // The cell was dropped as too old, so the loop ends before its number is counted, and the
        // rows behind it get no cells.
        if (WorldBossCellBreakCheck) break;
        ++BossCellCheckNum;
    }
    // Has to follow the loop, since the height is worked out from the cells that are now shown.
    FitContent(WorldBossContent);
    // The next page is asked for only while no boss was too old and the player has not left the
    // page.
    if (!WorldBossCell_DateCheck && !RepeatCodeStopCheck) WorldBossCellMakeRepeatCode_FirstKey(firstKey, listing);
}

// Puts a small loading circle under the last cell and starts the delayed load. The circle is also
// a token: the load goes on only while it exists, and WorldBossCellMakeCode removes it when the
// page's cells arrive.
void MainScene::WorldBossCellMakeRepeatCode_FirstKey(const std::string& firstKey, int listing) {
    if (firstKey.empty()) return;  // the last page is shown
    GameObject* marker = engine::Resources::instantiate(world(), "4UI/LoadingCircle", WorldBossContent);
    if (marker) marker->setLocalScale({0.5f, 0.5f, 0.5f});
    startRoutine(WorldBossCellLoad_Delay(world_boss::kPageDelaySeconds, firstKey, engine::Weak<GameObject>(marker), listing));
}

// The key is taken by value because the routine sleeps before using it; a reference to the
// caller's string could be dangling by then.
engine::Routine MainScene::WorldBossCellLoad_Delay(float time, std::string firstKey, engine::Weak<GameObject> marker,
                                                   int listing) {
    co_await engine::wait::realSeconds(time);
    // The marker stays while the page is on its way and is gone with its listing.
    if (listing != WorldBossListingNumber || RepeatCodeStopCheck || !marker.get()) co_return;
    const engine::Weak<MainScene> self(this);
    const std::string table = BossTable();
    const int pageSize = BossCellFullNum;
    // The same query as for the first page, but with the key at which the server is to continue.
    world().service<GameServer>().client().async(
        [table, pageSize, firstKey](Client& c) { return c.getRows(table, {}, pageSize, firstKey); },
        [self, listing](const Reply& reply) {
            MainScene* me = self.get();
            if (!me || listing != me->WorldBossListingNumber) return;
            const json rows = reply.flatRows();
            if (!reply.success || rows.empty()) return;  // the marker stays
            me->WorldBossCellMakeCode(rows, reply.json.value("firstKey", ""), listing);
        });
}

// Fills one cell from its row, both for the list (recordCellCheck 0) and for the record view's own
// cell (1). It also judges whether the boss can be fought, and raises WorldBossPlayCheck if not.
// It never lowers that flag, so a caller that relies on it must clear it first, as
// WorldBossRecordButtonTouch does.
void MainScene::WorldBossCellMakeCode_ViewInfo(const world_boss::BossRow& row, GameObject* cell, int recordCellCheck) {
    Singleton* s = Singleton::instance;
    if (!s || !cell) return;
    const std::string& account = world().service<GameServer>().client().userInDate();
    // Own bosses are marked by the finder's account key: a nickname can change.
    const bool mine = !account.empty() && row.owner == account;
    GameObject* name = cell->findChild("NameText");
    NameLook(name, mine ? MyNameColor : UserNameColor);
    SetParam(name, "TAG", row.FindUserName);
    Show(FirstChild(cell->findChild("BImage")), mine);

    if (GameObject* picture = FirstChild(Child(cell, "MonsterCell/MonsterImage")))
        if (auto* image = picture->getComponent<engine::Image>())
            if (row.BossNumber >= 0 && size_t(row.BossNumber) < WorldBossMonsteImageLoad.size())
                image->setSprite(WorldBossMonsteImageLoad[size_t(row.BossNumber)]);

    // Health below zero is treated as zero, so an overkill counts as an ordinary kill below.
    const std::int64_t h = row.HP >= 1 ? row.HP : 0;
    GameObject* hp = cell->findChild("HPSlider");
    if (auto* slider = hp ? hp->getComponent<engine::Slider>() : nullptr) slider->setValue(world_boss::HpFraction(row.HP, row.MaxHP));
    SetText(Child(hp, "NText"), world_boss::HpPercentText(row.HP, row.MaxHP));
    SetTerm(Child(hp, "PText"), "");

    SetText(Child(cell, "MonsterCell/LevelText"), "Lv" + std::to_string(row.BossLv));
    if (GameObject* elements = Child(cell, "MonsterCell/ElementIcon")) {
        // With -1 no child index matches and every icon is hidden; this is the result for a boss
        // number outside the data list.
        int element = -1;
        if (row.BossNumber >= 0 && size_t(row.BossNumber) < s->WorldBossDataList.size())
            element = Singleton::HeroElementSetting(s->WorldBossDataList[size_t(row.BossNumber)].Element);
        for (size_t i = 0; i < elements->childCount(); ++i) Show(elements->child(i), int(i) == element);
    }

    // Must come before the next lines: it sets the flag and the number with which they look up the
    // player's entry. The lookup through at() is valid only while the flag is set.
    WorldBossUserCheck(row);
    GameObject* tries = cell->findChild("BossCText");
    Show(tries, WorldBoss_UserCheck);
    if (WorldBoss_UserCheck) SetParam(tries, "TAG", std::to_string(row.participants.at(WorldBoss_UserBossNum).도전횟수));

    // The row's key stays on the cell; the record view and the fight start both take it from there
    // to know which row is meant.
    if (auto* script = cell->getComponent<WorldBossCellScript>()) script->KeyIndate = row.inDate;

    GameObject* timeText = cell->findChild("TimeText");
    // Milliseconds left of the boss's life, counted from its discovery and measured against the
    // saved server time. Zero or less means its time is up.
    const std::optional<std::int64_t> life = WorldBossTimeCal_New(row.FindTime, BossSettingTime);
    if (!life) {
        // No clock: nothing can be told about this boss, so it is not offered for a fight.
        WorldBossPlayCheck = true;
        Show(cell->findChild("PlayButton"), false);
        SetTerm(timeText, "");
        return;
    }
    // Health is tested before time, so a boss that was killed and has since run out of time still
    // counts as killed and its rewards can be claimed.
    if (h <= 0) {
        WorldBossPlayCheck = true;
        WorldBossCellMakeCode_CellEnd(row, 1, cell, recordCellCheck);
    } else if (*life <= 0) {
        WorldBossPlayCheck = true;
        WorldBossCellMakeCode_CellEnd(row, 0, cell, recordCellCheck);
    } else {
        // The record view's cell keeps this button as it is, because there the panel has its own
        // play button, switched by the flag.
        if (recordCellCheck == 0) Show(cell->findChild("PlayButton"), true);
        SetTerm(Child(hp, "PText"), "보스_전투중");
        SetColor(timeText, engine::Color(0.95f, 0.95f, 0.95f, 1));
        SetTermText(timeText, world_boss::LifeLeftText(*life));
    }
}

// Handles a boss that is over, with hpCheck 1 for killed and 0 for out of time. The steps are
// ordered: wait for running fights to settle, stamp the end, claim rewards for a kill, then drop
// the cell or show how long ago it ended.
void MainScene::WorldBossCellMakeCode_CellEnd(const world_boss::BossRow& row, int hpCheck, GameObject* cell,
                                              int recordCellCheck) {
    // LimitTime is written when a fight starts, so settle stays above zero for the settling
    // minutes after the latest start. A span that cannot be worked out becomes 0, which neither
    // holds the boss back here nor makes it old enough to be dropped.
    const std::int64_t settle = WorldBossTimeCal_New(row.LimitTime, float(WorldBossEndDelayTime)).value_or(0);
    const std::int64_t since = WorldBossTimeCal_New(row.EndTime, 0).value_or(0);
    Show(cell->findChild("PlayButton"), false);
    GameObject* timeText = cell->findChild("TimeText");
    if (settle > 0) {
        // A fight may still be reporting its damage.
        SetColor(timeText, engine::Color(0.95f, 0.95f, 0.95f, 1));
        SetTermText(timeText, {"보스남은시간_처리중", {}});
        return;
    }
    if (!row.EndTimeCheck) {
        // The first pass that sees the end stamps it; a failed stamp is tried by the next pass.
        const std::string now = ServerTimeGet();
        if (now != "0") {
            // Copied because the row belongs to the caller and may be gone by the time the request
            // runs.
            const std::string table = BossTable(), key = row.inDate;
            world().service<GameServer>().client().async(
                [table, key, now](Client& c) { return c.update(table, key, {{"EndTime", now}, {"EndTimeCheck", true}}); },
                [](const Reply& r) { engine::logInfo("lobby", "월드보스 종료시간 저장: ", r.statusCode); });
        }
    }
    // Claimed before the age test, so a killed boss whose cell is about to be dropped still has
    // its claim sent.
    if (hpCheck == 1) WorldBossResult_Reward(row);
    SetTerm(Child(cell, "HPSlider/PText"), "보스_종료");
    SetColor(timeText, engine::Color(0.8f, 0.8f, 0.8f, 1));
    // Bosses come newest first: the first one ended 30 hours ago ends the list. The record
    // view's own cell is never dropped.
    if (recordCellCheck == 0 && since <= -std::int64_t(world_boss::kDropHours) * 3'600'000) {
        world().destroy(cell);
        // Two flags because two things have to stop: this one keeps the next page from being
        // requested, the other ends the loop over the current rows.
        WorldBossCell_DateCheck = true;
        WorldBossCellBreakCheck = true;
        return;
    }
    // Since is measured towards the past here, so an end two hours ago is -7,200,000.
    SetTermText(timeText, world_boss::EndedText(since));
}

// Milliseconds from the saved server time to the given time plus addTime minutes: positive while
// that moment lies ahead, negative once it has passed. It makes no request, so it can be used for
// every cell, but WorldBossServerTimeSave must have been refreshed beforehand.
std::optional<std::int64_t> MainScene::WorldBossTimeCal_New(const std::string& time, float addTime) const {
    std::int64_t now = 0;
    if (!platform::server::parseUtc(WorldBossServerTimeSave, now)) return std::nullopt;
    return world_boss::SpanMs(time, addTime, now);
}

// The same span, but against a server time fetched for this call, so each use costs a request.
std::optional<std::int64_t> MainScene::WorldBossTimeCal(const std::string& time, float addTime) {
    std::int64_t now = 0;
    if (!platform::server::parseUtc(ServerTimeGet(), now)) return std::nullopt;
    return world_boss::SpanMs(time, addTime, now);
}

// Asks the server directly, not through async, and returns "0" when the read fails or brings no
// time. Callers that store the time test for "0" first, so that it does not end up in a row as a
// real moment.
std::string MainScene::ServerTimeGet() {
    const Reply reply = world().service<GameServer>().client().utcTime();
    const std::string time = reply.success ? reply.json.value("utcTime", "") : "";
    return time.empty() ? "0" : time;
}

// Leaves its answer in two members, which hold only for the row judged last; read them before
// another row is checked.
void MainScene::WorldBossUserCheck(const world_boss::BossRow& row) {
    // Judged afresh for every row: a match of an earlier row never carries over.
    WorldBoss_UserCheck = false;
    WorldBoss_UserBossNum = 0;
    const world_boss::Participant p =
        world_boss::FindParticipant(row, world().service<GameServer>().client().userInDate());
    WorldBoss_UserCheck = p.found;
    WorldBoss_UserBossNum = p.number;
}

// Lists the bosses again and locks the button while a countdown runs. Since the button comes back
// only when the countdown ends, a second countdown cannot be started from it meanwhile.
void MainScene::Reset_WordBossStageButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    GameObject* page = FirstChild(BossStageBackRoot);
    // Set before the routine starts, because each tick counts down from this member.
    WorldBossResetTimeNumber = world_boss::kRefreshSeconds;
    GameObject* timer = Child(page, "ResetButton/ResetTimer");
    Show(timer, true);
    SetText(FirstChild(timer), std::to_string(WorldBossResetTimeNumber));
    startRoutine(WorldBossResetTimer(1));
    SetInteractable(Child(page, "ResetButton/ResetImageButton"), false);
    WordBossStageButtonTouch(0);
}

// One tick of the refresh countdown, which starts the next tick itself. From 3 the text goes to 2
// and then 1, and the third tick hides the timer and frees the button.
engine::Routine MainScene::WorldBossResetTimer(int time) {
    co_await engine::wait::realSeconds(float(time));
    GameObject* page = FirstChild(BossStageBackRoot);
    GameObject* timer = Child(page, "ResetButton/ResetTimer");
    WorldBossResetTimeNumber -= 1;
    if (WorldBossResetTimeNumber <= 0) {
        Show(timer, false);
        SetInteractable(Child(page, "ResetButton/ResetImageButton"), true);
        co_return;
    }
    SetText(FirstChild(timer), std::to_string(WorldBossResetTimeNumber));
    startRoutine(WorldBossResetTimer(1));
}

void MainScene::WorldBossStageBackButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Home;
    s->ButtonSoundSFX();
    Show(FirstChild(BossStageBackRoot), false);
    // A page load still waiting out its delay sees this and stops. It also keeps a page that
    // arrives late from asking for the next one.
    RepeatCodeStopCheck = true;
    if (isInvoking("WorldBossStaminaTimer")) cancelInvoke("WorldBossStaminaTimer");
}

// Stores a newly found boss of type bossRand and returns true only when the server has taken the
// row. The type must be a valid index into both the data and the power lists; anything else is
// refused before a request is made.
bool MainScene::WorldBossSearchMakeCode(int bossRand) {
    Singleton* s = Singleton::instance;
    if (!s || bossRand < 0 || size_t(bossRand) >= s->WorldBossDataList.size() || size_t(bossRand) >= s->WorldBossPow.size())
        return false;
    while (WorldBossLevelList.size() < size_t(std::max(s->WorldBossAllTypeNumber, bossRand + 1))) WorldBossLevelList.push_back(1);
    // A level read back from the server outside the boss levels is taken as the nearest one.
    const int level = std::clamp(WorldBossLevelList[size_t(bossRand)], Singleton::kWorldBossMinLevel, Singleton::kWorldBossMaxLevel);
    // Worked out from the clamped level, not the stored one, so it agrees with the BossLv column
    // written below.
    const std::int64_t hp = world_boss::BossMaxHp(s->WorldBossDataList[size_t(bossRand)].MaxHP,
                                                  s->WorldBossPow[size_t(bossRand)], level, s->WorldBossHPSetting);
    const std::string findTime = ServerTimeGet();
    // A boss without its discovery time would count as over at once: nothing is stored.
    if (findTime == "0") {
        engine::logWarning("lobby", "월드보스 생성 안 함: 서버 시간을 읽지 못함");
        return false;
    }
    // HP starts equal to MaxHP. LimitTime and EndTime hold "0" until the first fight starts and
    // the end is stamped.
    const json columns = {{"BossNumber", bossRand},  {"AllBossLv", WorldBossLevelList},
                          {"BossLv", level},         {"MaxHP", hp},
                          {"HP", hp},                {"FindUserName", s->NickNameStr},
                          {"FindTime", findTime},    {"ActiveCheck", true},
                          {"BossMakeCheck", true},   {"LimitTime", "0"},
                          {"EndTime", "0"},          {"EndTimeCheck", false},
                          {"ConnectUser", 0},        {"AllUser", 0},
                          {"FindUserRewardCheck", false}};
    const Reply reply = world().service<GameServer>().client().insert(BossTable(), columns);
    if (!reply.success) {
        engine::logWarning("lobby", "월드보스 생성 실패: ", reply.statusCode, " ", reply.message);
        return false;
    }
    // Counted only after the insert succeeded, so a failed discovery does not advance the quest.
    s->QuestCompleteCode(1, eQuest_WorldBossFind, 1);
    return true;
}

// Starts a fight against the boss whose key is on the given cell. It goes as far as the stamina
// step; entering the fight is done in WorldBossPlayButtonTouch_code, and WorldBossPlayFailCode
// releases the guard.
void MainScene::WorldBossPlayButtonTouch(GameObject* cell) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // One start at a time: the guard is taken before the spend and given back if it fails.
    if (PlayButtonCheck) {
        invoke("PlayButtonCheckReset", 2);
        return;
    }
    auto* script = cell ? cell->getComponent<WorldBossCellScript>() : nullptr;
    // These refusals come before the guard is taken, so there is nothing to give back.
    if (WorldBossPlayCheck || !script || script->KeyIndate.empty()) return;
    PlayButtonCheck = true;
    s->ButtonSoundSFX();
    // The key has to be in place before the fight is entered: WorldBossPlayButtonTouch_code takes
    // the row to mark from the Singleton's copy.
    BossTableKeyIndate = script->KeyIndate;
    s->BossTableKeyIndate = script->KeyIndate;
    Step("StaminaUserCal 2", [this] { StaminaUserCal(2); });
}

// Marks the row and changes to the fight's scene. The LimitTime written here is what makes
// WorldBossCellMakeCode_CellEnd hold back the end stamp and the rewards for the settling minutes.
void MainScene::WorldBossPlayButtonTouch_code() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // The fight is on: the row shows it to the others.
    const std::string now = ServerTimeGet();
    // If no server time could be read, the row is left as it is and the fight still begins.
    if (now != "0") {
        const std::string table = BossTable(), key = s->BossTableKeyIndate;
        world().service<GameServer>().client().async(
            [table, key, now](Client& c) { return c.update(table, key, {{"LimitTime", now}}); },
            [](const Reply& r) { engine::logInfo("lobby", "월드보스 LimitTime 저장: ", r.statusCode); });
    }
    StageCheckResetCode();
    s->WorldBossStageCheck = true;
    s->SceneFadeMake("GameScene", true);
}

void MainScene::WorldBossPlayFailCode() { PlayButtonCheck = false; }
