// Exploration on the stage page: the panel with the current chances, the check of the player's
// newest boss (and the settling of its levels once that boss is over), a run's bar and rolls,
// its payments, and the display of a discovered boss.

#include <algorithm>
#include <cmath>

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Slider.h"
#include "lobby/progression/search/SearchRules.h"
#include "lobby/progression/worldboss/BossTable.h"
#include "lobby/progression/worldboss/BossWidgets.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

using namespace boss_widgets;
using world_boss::BossTable;
using engine::GameObject;
using nlohmann::json;
using platform::server::Client;
using platform::server::Reply;

namespace {

// Shows the icon named `code` and hides its siblings; a code that matches no child leaves the cell
// without an icon. A null cell is skipped, because callers pass instantiate's result unchecked.
void ShowIcon(GameObject* cell, const std::string& code) {
    if (GameObject* icons = cell ? cell->findChild("ItemIcon") : nullptr)
        for (size_t i = 0; i < icons->childCount(); ++i) Show(icons->child(i), icons->child(i)->name() == code);
}

}  // namespace

// Finds the objects by name and by position, so SearchObjectsMake has to build them first, and a
// rename or a new child order there breaks the lookups here.
void MainScene::SearchMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    SearchTime = search::kSearchTime;
    SearchViewRoot = w.find("SearchViewRoot");
    SearchInfoView = SearchViewRoot ? SearchViewRoot->findChild("SearchInfoView") : nullptr;
    GameObject* panel = FirstChild(SearchInfoView);
    RewardScrollViewContent = FirstChild(FirstChild(Child(panel, "RewardScrollView")));
    OnClick(w.find("SearchButton"), [this] { SearchButtonTouch(); });
    OnClick(Child(panel, "SearchStartButton"), [this] { SearchStartButtonTouch(); });
    OnClick(Child(panel, "Button_Close"), [this] { SearchCloseButtonTouch(); });
    GameObject* result = Child(SearchViewRoot, "SearchImage");
    OnClick(Child(result, "RewardBack/OKButton"), [this] { SearchRewardOKButtonTouch(); });
    OnClick(Child(result, "BossFindBack/boss"), [this] { BossEffectCloseButtonTouch(); });
    // Level 1 for every boss type until SearchResult has read the levels stored in the player's
    // boss row.
    for (int type = 0; type < s->WorldBossAllTypeNumber; ++type) WorldBossLevelList.push_back(1);
}

// Also the way back from a finished run, through SearchRewardOKButtonTouch. The 0 makes
// SearchResult fill the panel without starting a run.
void MainScene::SearchButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Search;
    s->ButtonSoundSFX();
    Show(SearchInfoView, true);
    SearchResult(0);
}

void MainScene::SearchStartButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // The run starts in the spend's success reply (SearchResult with 1).
    Step("StaminaUserCal 0", [this] { StaminaUserCal(0); });
}

// Reads the boss row, settles the boss if it is over, then fills the chance panel (searchCheck 0)
// or starts the run (searchCheck 1). Both need the same answer first: a boss that is still alive
// rules out a new discovery.
void MainScene::SearchResult(int searchCheck) {
    engine::World& w = world();
    // The reply comes later, when the page or the overlay may be gone, so the callback holds both
    // by weak reference and gives up without the page.
    const engine::Weak<GameObject> overlay(LoadingOverlay());
    Show(overlay.get(), true);
    Client& client = w.service<GameServer>().client();
    const std::string table = BossTable(), account = client.userInDate();
    const engine::Weak<MainScene> self(this);
    // The newest boss this player found.
    client.async(
        [table, account](Client& c) {
            return c.getRows(table, {{"owner_inDate", platform::server::CompareOp::Eq, account}}, 1);
        },
        [self, overlay, searchCheck, table](const Reply& reply) {
            MainScene* me = self.get();
            if (!me) return;
            if (!reply.success) {
                Show(overlay.get(), false);
                engine::logWarning("lobby", "탐색: 보스 정보 읽기 실패 ", reply.statusCode);
                // The point is spent already: the run goes on, only without a discovery.
                if (searchCheck == 1) me->startRoutine(me->SearchLoading(me->SearchTime, true));
                return;
            }
            bool alive = false;
            const json rows = reply.flatRows();
            if (!rows.empty()) {
                const world_boss::BossRow row = world_boss::ReadBossRow(rows[0]);
                if (!row.AllBossLv.empty()) me->WorldBossLevelList = row.AllBossLv;
                if (row.BossMakeCheck) {
                    // When no remaining time can be worked out, only the end stamp can finish the
                    // boss.
                    const std::optional<std::int64_t> left = me->WorldBossTimeCal(row.FindTime, me->BossSettingTime);
                    // Over once its time is up or its end is stamped (a boss killed early).
                    const bool over = (left && *left <= 0) || row.EndTimeCheck;
                    bool ended = false;
                    if (over) {
                        const bool killed = row.HP <= 0;
                        // The list is padded with level 1 up to this boss's type: for BossNumber 3
                        // and a list of two, two entries are added and index 3 exists. A negative
                        // number has no entry, so no level changes.
                        if (row.BossNumber >= 0) {
                            while (me->WorldBossLevelList.size() <= size_t(row.BossNumber)) me->WorldBossLevelList.push_back(1);
                            int& level = me->WorldBossLevelList[size_t(row.BossNumber)];
                            level = search::SettledLevel(level, killed);
                        }
                        Client& c = me->world().service<GameServer>().client();
                        // The end is on the row already, so the flag and the levels are all that
                        // is written. The boss counts as ended even if this fails; the row then
                        // keeps BossMakeCheck, and the next check settles it again from the levels
                        // the row holds, if any.
                        if (row.EndTimeCheck) {
                            ended = true;
                            const Reply r = c.update(table, row.inDate,
                                                     {{"BossMakeCheck", false}, {"AllBossLv", me->WorldBossLevelList}});
                            if (!r.success) engine::logWarning("lobby", "탐색: 보스 레벨 정리 실패 ", r.statusCode);
                        } else {
                            const std::string now = me->ServerTimeGet();
                            // Without a clock the end cannot be stamped: the boss stays the player's
                            // for now, and the next check settles it.
                            if (now != "0") {
                                // Stamp, flag and levels go in one update, so one reply decides
                                // for all of them. After a failure the boss counts as alive and
                                // blocks discoveries until a later check.
                                const Reply r = c.update(table, row.inDate,
                                                         {{"EndTime", now},
                                                          {"EndTimeCheck", true},
                                                          {"BossMakeCheck", false},
                                                          {"AllBossLv", me->WorldBossLevelList}});
                                ended = r.success;
                                if (!r.success) engine::logWarning("lobby", "탐색: 보스 종료 저장 실패 ", r.statusCode);
                            }
                        }
                    }
                    alive = !ended;
                }
            }
            // A run keeps the overlay up; SearchLoading takes it down once the chances are
            // refreshed.
            if (searchCheck == 1) {
                me->startRoutine(me->SearchLoading(me->SearchTime, alive));
            } else {
                me->SearchTouch_PerCalView(alive);
                Show(overlay.get(), false);
            }
        });
}

// Recomputes SearchRewardPer and rebuilds the list from it. SearchLoading rolls on the same
// vector, so the chances on screen are the ones rolled. bossCheck means the player's boss is
// alive.
void MainScene::SearchTouch_PerCalView(bool bossCheck) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    DestroyChildren(w, RewardScrollViewContent);
    SearchRewardPer = search::Chances(s->SearchRewardPer, s->StageRewardNum_Search, s->N_StageClearCheck, s->AllTitleNumber,
                                      s->OneTilteAllStageNumber, bossCheck);
    for (int code = 0; code < s->ItemTypeNumber && size_t(code) < SearchRewardPer.size(); ++code) {
        // Codes without a chance get no row, except the boss: its row stays at 0 % and carries the
        // red text and the mark.
        if (!(SearchRewardPer[size_t(code)] > 0) && code != search::kBossCode) continue;
        GameObject* row = engine::Resources::instantiate(w, "4UI/SearchItemListCell", RewardScrollViewContent);
        if (!row) break;
        const std::string item = size_t(code) < s->Item.size() ? s->Item[size_t(code)] : "";
        ShowIcon(row, item);
        GameObject* per = row->findChild("PerText");
        SetText(per, engine::text::formatShortest(SearchRewardPer[size_t(code)]) + "%");
        SetColor(per, engine::Color::white());
        if (code == search::kBossCode) {
            if (bossCheck) SetColor(per, engine::Color(1, 0, 0, 1));
            Show(FirstChild(Child(row, ("ItemIcon/" + item).c_str())), bossCheck);
        }
    }
}

// One run from the bar to the save, waiting frame by frame. bossMakeCheck true forbids a
// discovery: the player's boss is alive, or the boss read failed. Items are paid while their cells
// are made, and a single save at the end follows.
engine::Routine MainScene::SearchLoading(float time, bool bossMakeCheck) {
    Singleton* s = Singleton::instance;
    if (!s) co_return;
    engine::World& w = world();
    // Has to come before the rolls, which read the SearchRewardPer it fills.
    SearchTouch_PerCalView(bossMakeCheck);
    Show(LoadingOverlay(), false);
    SearchRunningCheck = true;
    GameObject* result = Child(SearchViewRoot, "SearchImage");
    auto* bar = result ? result->find("LoadingBar") : nullptr;
    auto* slider = bar ? bar->getComponent<engine::Slider>() : nullptr;
    float elapsed = 0;
    // A time of 0 skips the loop, so the division never meets a zero.
    while (elapsed < time) {
        if (slider) slider->setValue(elapsed / time);
        co_await engine::wait::nextFrame();
        elapsed += w.time().deltaTime;
    }
    // The loop's last value falls short of 1, as elapsed was then still below time.
    if (slider) slider->setValue(1);

    s->BackButtonState = eMain_SearchReward;
    GameObject* rewards = Child(result, "RewardBack");
    Show(rewards, true);
    GameObject* grid = Child(rewards, "ItemGrid");
    DestroyChildren(w, grid);
    search::Dice dice;
    // Rolls has no generator of its own; these two bind it to the world's. Its contract wants 100
    // included in the chance and the upper bound excluded from the amount.
    dice.chance = [&w] { return w.random().range(0.01f, 100.0f); };
    dice.amount = [&w](int lo, int hi) { return w.random().range(lo, hi); };
    const std::vector<search::Win> wins = search::Rolls(SearchRewardPer, s->SearchRewardNumberMin, s->SearchRewardNumberMax,
                                                        s->ItemTypeNumber, bossMakeCheck, dice);
    bool found = false;
    for (const search::Win& win : wins) {
        const std::string item = size_t(win.code) < s->Item.size() ? s->Item[size_t(win.code)] : "";
        if (win.code != search::kBossCode) {
            GameObject* cell = engine::Resources::instantiate(w, "4UI/RewardItemCell", grid);
            ShowIcon(cell, item);
            SetText(cell ? cell->findChild("RewardNumberText") : nullptr, std::to_string(win.amount));
            s->ItemConnectCode_Add_Save(item, win.amount);
            continue;
        }
        // Capped at 1 because the discovery display has the pictures Boss0 and Boss1; with four
        // types, a draw of 3 becomes 1.
        const int type = std::min(w.random().range(0, s->WorldBossAllTypeNumber), 1);
        // The discovery shows only once the boss is really there for everyone.
        if (!WorldBossSearchMakeCode(type)) continue;
        found = true;
        GameObject* cell = engine::Resources::instantiate(w, "4UI/RewardItemCell", grid);
        ShowIcon(cell, item);
        SetText(cell ? cell->findChild("RewardNumberText") : nullptr, "BOSS");
        GameObject* back = Child(result, "BossFindBack");
        Show(back, true);
        GameObject* light = Child(back, "bossImage1");
        GameObject* mark = Child(back, "bossImage2");
        Show(light, true);
        Show(mark, true);
        // The boss picture is also the button that closes this display, so the display cannot be
        // tapped away before BossEffect shows it.
        Show(Child(back, "boss"), false);
        auto& tweens = w.service<engine::TweenRunner>();
        // The scale is reset first, as an earlier discovery left it at 1.2. Growing and settling
        // take 0.4 s together.
        if (light) {
            light->setLocalScale({1, 1, 1});
            tweens.sequence()->append(tweens.scale(light, 1.6f, 0.3f)).append(tweens.scale(light, 1.2f, 0.1f));
        }
        // Seven turns of 0.1 s end upright after 0.7 s, before BossEffect hides the mark at 1 s.
        if (mark) {
            mark->setLocalEulerAngles({0, 0, 10});
            auto shake = tweens.sequence();
            for (float angle : {-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f, 0.0f})
                shake->append(tweens.localRotate(mark, {0, 0, angle}, 0.1f));
        }
        // Runs beside this routine, which goes straight on to the remaining wins and the save.
        startRoutine(BossEffect(1, type));
        s->BackButtonState = eMain_Search_WorldBoss;
    }
    if (found) s->PlaySFX(s->SoundName_SFX[eSound_탐색_보스출현1], s->SFXVolume * 0.8f, false, 1);
    else s->PlaySFX(s->SoundName_SFX[eSound_보상획득], s->SFXVolume, false, 1);
    // AllItemParam has to be taken before AllItemReset runs, and the running flag drops last,
    // after the save has been handed over.
    ServerDataSave(AllItemParam(), "SearchSave", true);
    AllItemReset();
    SearchRunningCheck = false;
}

// Second act of a discovery: after `time` seconds the light and the mark give way to the boss
// picture. The objects are looked up after the wait, so no pointer is held across it.
engine::Routine MainScene::BossEffect(float time, int bossNum) {
    co_await engine::wait::seconds(time);
    Singleton* s = Singleton::instance;
    GameObject* back = Child(Child(SearchViewRoot, "SearchImage"), "BossFindBack");
    Show(Child(back, "bossImage1"), false);
    Show(Child(back, "bossImage2"), false);
    GameObject* boss = Child(back, "boss");
    if (!boss) co_return;
    Show(boss, true);
    for (size_t i = 0; i < boss->childCount(); ++i) Show(boss->child(i), boss->child(i)->name() == "Boss" + std::to_string(bossNum));
    // Starting from nothing, the picture pops to 1.2 and settles at 1 within 0.4 s.
    boss->setLocalScale({0, 0, 0});
    auto& tweens = world().service<engine::TweenRunner>();
    tweens.sequence()->append(tweens.scale(boss, 1.2f, 0.3f)).append(tweens.scale(boss, 1.0f, 0.1f)).appendInterval(2);
    if (s) s->PlaySFX(s->SoundName_SFX[eSound_탐색_보스출현2], s->SFXVolume * 0.55f, false, 1.5f);
}

void MainScene::SearchCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_StagePage;
    s->ButtonSoundSFX();
    Show(SearchInfoView, false);
}

// Hides RewardBack too, so that the next run opens on the bar alone. The panel reopens through
// SearchButtonTouch, which plays the click sound and reads the boss again, since this run may have
// found one.
void MainScene::SearchRewardOKButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Search;
    GameObject* result = Child(SearchViewRoot, "SearchImage");
    Show(result, false);
    Show(Child(result, "RewardBack"), false);
    SearchButtonTouch();
}

// Closes the discovery layer and leaves the rewards open beneath it, so the back button is handed
// to them.
void MainScene::BossEffectCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_SearchReward;
    s->ButtonSoundSFX();
    Show(Child(Child(SearchViewRoot, "SearchImage"), "BossFindBack"), false);
}
