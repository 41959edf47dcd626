// The tower's start and its stamina: a pool of 5 in the local save file that grows by one per
// whole hour of server time, its countdown, the start that spends a point, the refill from the
// refill panel, and the preview of the next floors' rewards.

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/server/GameServer.h"
#include "core/ui/Widgets.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "lobby/progression/tower/TowerStaminaRules.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

using engine::GameObject;
using platform::server::Client;
using platform::server::Reply;
using ui::FirstChild;
using ui::SetText;
using ui::Show;

namespace {

// Passes null through, so a lookup can be nested inside another one, as with the reward grid under
// the panel's first child, without a check between the steps.
GameObject* Find(GameObject* o, const char* path) { return o ? o->find(path) : nullptr; }

// An object that is null or carries no Button is left alone, so callers pass lookup results
// straight in.
void SetInteractable(GameObject* o, bool on) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->setInteractable(on);
}

std::string PoolText(int value, int max) { return std::to_string(value) + " / " + std::to_string(max); }

void ShowConnectionLost(engine::World& w) {
    if (NoticePopup_Script* notice = NoticePopup_Script::Find(w)) notice->NoticePopup(서버와접속끊어짐);
}

}  // namespace

// Runs two gates before anything is spent: the chosen artifacts must number exactly kTowerSetSize
// with no start already marked in TowerPlayCheck, and the pool must hold a point. A press while
// TowerPlayCheck is set takes the same branch as an incomplete set. The point itself is taken
// later, in the server reply of StaminaUseCode.
void MainScene::InfiniteTowerPlayButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (TowerArtifactSelectCount != kTowerSetSize || TowerPlayCheck) {
        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(아티팩트장착알림);
        // The count pulses to show what is missing.
        if (GameObject* pulse = FirstChild(SelectCountText)) {
            auto& tweens = world().service<engine::TweenRunner>();
            auto* image = pulse->getComponent<engine::Image>();
            // The lambda keeps the image pointer by value and the runner by reference; it is
            // called only inside this block, while both are still in scope.
            auto fade = [&tweens, image](float alpha, float time) {
                return tweens.tweenAlpha(
                    image, [image] { return image->color(); }, [image](engine::Color c) { image->setColor(c); }, alpha, time);
            };
            auto seq = tweens.sequence();
            // Without an Image the two fades are skipped and the scale steps run alone. With one,
            // the steps take 0.1 s to appear, 0.1 s to grow, 0.1 s to shrink and 1 s to fade.
            if (image) seq->append(fade(1, 0.1f));
            seq->append(tweens.scale(pulse, 1.2f, 0.1f)).append(tweens.scale(pulse, 1.0f, 0.1f));
            if (image) seq->append(fade(0, 1.0f));
        }
        return;
    }
    if (s->StaminaTowerStage <= 0) {
        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(스태미너부족);
        return;
    }
    // Set before the request goes out, because the reply comes later and a second press in between
    // would otherwise spend a second point.
    TowerPlayCheck = true;
    StaminaUseCode();
}

// Asks the server for its time first and takes the point only in the reply, so the regeneration is
// timed by the server's clock and not the device's. Callers check beforehand that the pool is
// above zero.
void MainScene::StaminaUseCode() {
    // The reply can arrive after the scene has been torn down, so the overlay and the scene are
    // held weakly and tested again inside the callback.
    const engine::Weak<GameObject> overlay(LoadingOverlay());
    if (GameObject* o = overlay.get()) o->setActive(true);
    const engine::Weak<MainScene> self(this);
    world().service<GameServer>().client().async(
        [](Client& c) { return c.utcTime(); },
        [self, overlay](const Reply& r) {
            // Comes ahead of the early returns below, so a failed reply or a missing Singleton
            // doesn't leave the overlay covering the screen.
            if (GameObject* o = overlay.get()) o->setActive(false);
            Singleton* s = Singleton::instance;
            MainScene* m = self.get();
            // A failed request and a reply without "utcTime" both end up as an empty string, which
            // leaves one failure case to test.
            const std::string now = r.success ? r.json.value("utcTime", "") : "";
            if (!s || !m) return;
            if (now.empty()) {
                // Nothing is spent; the notice leads back to the sign-in.
                ShowConnectionLost(m->world());
                return;
            }
            // A start from a full pool is where the hourly regeneration starts counting.
            if (s->StaminaTowerStage >= s->TowerStageStaminaMax || s->StaminaTowerStageTime.empty()) {
                // Must come before the subtraction, while a full pool still reads as full.
                // Starting at 10:00 from 5 stores 10:00 and leaves 4, so the next point is due at
                // 11:00; another start at 10:30 keeps 10:00 and the half hour already gone.
                // Testing for an empty time alone is not enough, since a refill can fill the pool
                // and leave an old time stored.
                s->StaminaTowerStageTime = now;
                s->SaveKey(s->StaminaTowerStageTime_Key);
            }
            s->StaminaTowerStage -= 1;
            s->SaveKey(s->StaminaTowerStage_Key);
            m->StageCheckResetCode();
            s->SpecialStageCheck = true;
            // The scene change is asked for last, once the pool and its time are saved and
            // SpecialStageCheck is set.
            s->SceneFadeMake("GameScene", true);
        });
}

// Brings the pool up to date before the tower can be started: the play button is locked, the old
// countdown stopped, and the server time requested and handed to TowerStaminaResync, which unlocks
// the button. The countdown calls this again when it runs out.
void MainScene::StaminaTimeCode() {
    Singleton* s = Singleton::instance;
    if (!s || !TowerPlayButton) return;
    Show(TowerPlayButton->findChild("LoadingCircle"), true);
    SetInteractable(TowerPlayButton, false);
    // A countdown left running would keep writing its old pool value into the labels beside the
    // one the re-sync starts.
    TowerStaminaTimerStop();
    // A full pool has nothing to regenerate, so it is shown at once without a request and the
    // button is released here.
    if (s->StaminaTowerStage >= s->TowerStageStaminaMax) {
        SetText(TowerStText, PoolText(s->StaminaTowerStage, s->TowerStageStaminaMax));
        SetText(TowerStTimeText, "");
        Show(TowerPlayButton->findChild("LoadingCircle"), false);
        SetInteractable(TowerPlayButton, true);
        return;
    }
    const engine::Weak<MainScene> self(this);
    world().service<GameServer>().client().async([](Client& c) { return c.utcTime(); }, [self](const Reply& r) {
        MainScene* m = self.get();
        if (!m) return;
        const std::string now = r.success ? r.json.value("utcTime", "") : "";
        if (now.empty()) {
            // The button stays off: without the clock the pool cannot be known.
            ShowConnectionLost(m->world());
            return;
        }
        m->TowerStaminaResync(now);
    });
}

// Applies a server time to the pool. It expects a non-empty time and an existing TowerPlayButton,
// both checked by StaminaTimeCode, and expects that no countdown is running.
void MainScene::TowerStaminaResync(const std::string& now) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    if (s->StaminaTowerStageTime.empty()) {
        s->StaminaTowerStageTime = now;
        s->SaveKey(s->StaminaTowerStageTime_Key);
        // The counters run as they are; their end re-syncs from the stored time.
        TowerStaminaTimerStart(s->StaminaTowerStage);
    } else {
        // With a pool of 2, a stored time of 10:00:00 and a server time of 12:20:30, two hours are
        // credited: the pool becomes 4, the stored time 12:00:00 and the countdown starts at
        // 39:30.
        const tower::Resync r = tower::ResyncPool(s->StaminaTowerStage, s->TowerStageStaminaMax, s->StaminaTowerStageTime, now);
        // The fields have to be filled before TowerStaminaTimerStart, which reads its starting
        // minutes and seconds from them.
        TowerStageStaminaTimeMin = r.minutes;
        TowerStageStaminaTimeSec = r.seconds;
        s->StaminaTowerStage = r.pool;
        s->StaminaTowerStageTime = r.stored;
        if (r.pool < s->TowerStageStaminaMax) {
            TowerStaminaTimerStart(r.pool);
            if (GameObject* t = FirstChild(TowerPlayButton->findChild("StImage")))
                if (auto* text = t->getComponent<engine::Text>())
                    text->setColor(r.pool > 0 ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1));
        } else {
            SetText(TowerStTimeText, "");
        }
        SetText(TowerStText, PoolText(s->StaminaTowerStage, s->TowerStageStaminaMax));
        // Pool and time are saved as a pair. A raised pool next to the old time would have the
        // same hours credited again at the next re-sync.
        s->SaveKeys({s->StaminaTowerStage_Key, s->StaminaTowerStageTime_Key});
    }
    // Both branches arrive here, which undoes the lock StaminaTimeCode put on the button.
    Show(TowerPlayButton->findChild("LoadingCircle"), false);
    SetInteractable(TowerPlayButton, true);
}

// The flag guards the handle: it is true while a countdown waits for its next second, so calling
// this with nothing running has no effect.
void MainScene::TowerStaminaTimerStop() {
    if (TowerStageStaminaTimer_Routine_RunningCheck) stopRoutine(TowerStageStaminaTimer_Routine);
    TowerStageStaminaTimer_Routine_RunningCheck = false;
}

// Starts a countdown from the minute and second fields with a one-second step. It doesn't stop an
// earlier one, so callers do that first.
void MainScene::TowerStaminaTimerStart(int stamina) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    TowerStageStaminaTimer_Routine =
        startRoutine(TowerStageStaminaTimer(1, stamina, s->TowerStageStaminaMax, TowerStTimeText, TowerStageStaminaTimeSec,
                                            TowerStageStaminaTimeMin, "TowerStageStaminaTimer", TowerStText));
}

// Handles a single second and then starts a fresh routine with the reduced counters, so a
// countdown is a chain of short routines and the handle is replaced at each link. The chain ends
// at a full pool or when a re-sync is due.
engine::Routine MainScene::TowerStageStaminaTimer(float time, int stamina, int maxSt, GameObject* timeText, int sec,
                                                 int min, std::string invokeStr, GameObject* stText) {
    (void)invokeStr;
    TowerStageStaminaTimer_Routine_RunningCheck = true;
    co_await engine::wait::realSeconds(time);
    // Cleared before the tick is handled, because StaminaTimeCode below calls
    // TowerStaminaTimerStop, which would otherwise try to stop the very routine that is executing.
    TowerStageStaminaTimer_Routine_RunningCheck = false;
    // The countdown counts on its own copies; the fields keep what the last re-sync set.
    const tower::Tick next = tower::CountdownTick(stamina, maxSt, min, sec);
    // Reaching the end grants no point here; the pool grows only after the server time confirms
    // that the hour has passed.
    if (next.resync) {
        SetText(timeText, "");
        StaminaTimeCode();
    } else if (next.running) {
        SetText(timeText, next.text);
        TowerStageStaminaTimer_Routine =
            startRoutine(TowerStageStaminaTimer(time, stamina, maxSt, timeText, next.seconds, next.minutes, invokeStr, stText));
    } else {
        SetText(timeText, "");
    }
    SetText(stText, PoolText(stamina, maxSt));
}

// Carries out one refill: checks, one point added, gold taken if it is the paid kind, the day's
// count raised, the reward shown, then the server save. typeNum picks the day counter and
// itemCodeState the item named in the reward panel.
void MainScene::TowerStageStaminaPlusCal(int typeNum, int itemCodeState, bool goldCheck) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // The gold and the free refills keep their own day counters.
    std::vector<int>& buyCount = goldCheck ? s->StaminaGoldBuyCount : s->StaminaFreeBuyCount;
    const std::vector<int>& buyLimit = goldCheck ? s->StaminaGoldBuyLimit : s->StaminaFreeBuyLimit;
    const std::string buyCountKey = goldCheck ? s->StaminaGoldBuyCount_Key : s->StaminaFreeBuyCount_Key;
    // The panel's checks again at the press: a panel left open must not pay past the pool's
    // maximum, the day's limit or the gold held.
    const auto at = [](const std::vector<int>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0; };
    // A negative typeNum turns into a huge unsigned value and is refused with the indexes past the
    // end. A missing limit reads as 0, so it refuses as well: with a limit of 3, a count of 2
    // passes and a count of 3 doesn't.
    if (size_t(typeNum) >= buyCount.size() || at(buyCount, typeNum) >= at(buyLimit, typeNum) ||
        s->StaminaTowerStage >= s->TowerStageStaminaMax || (goldCheck && s->GoldNumber < StaminaPlusGoldPrice)) {
        engine::logInfo("lobby", "tower stamina refill refused: full, at the day's limit or short of gold");
        Show(LoadingOverlay(), false);
        TowerStaminaPlusPanelRefresh();
        return;
    }
    // The running countdown carries the old pool as its own copy and would write it back into the
    // label a second later, so it is stopped before the pool changes.
    TowerStaminaTimerStop();
    s->StaminaTowerStage += 1;
    s->SaveKey(s->StaminaTowerStage_Key);
    if (s->StaminaTowerStage < s->TowerStageStaminaMax)
        TowerStaminaTimerStart(s->StaminaTowerStage);
    else
        SetText(TowerStTimeText, "");
    SetText(TowerStText, PoolText(s->StaminaTowerStage, s->TowerStageStaminaMax));
    if (goldCheck) {
        s->ItemConnectCode_Add_Save("Gold", -StaminaPlusGoldPrice);
        TowerGoldPriceView();
    }
    // buyCount refers to the Singleton's own vector, so this changes the stored counter; the check
    // above has already proved the index valid.
    buyCount[size_t(typeNum)] += 1;
    s->SaveKey(buyCountKey);
    TowerStaminaPlusPanelRefresh();

    GameObject* root = RewardRoot.get();
    GameObject* panel = root ? root->findChild("Panel2") : nullptr;
    Show(panel, true);
    if (GameObject* grid = Find(FirstChild(panel), "RewardGrid"))
        while (grid->childCount() > 0) world().destroy(grid->child(grid->childCount() - 1));
    // An index outside the item list, negative ones included, falls back to the name
    // "TowerStamina".
    RewardCellsCode(size_t(itemCodeState) < s->Item.size() ? s->Item[size_t(itemCodeState)] : "TowerStamina", 1);
    RewardGetViewAni();
    AllItemReset();

    // The server receives the gold held after payment and the day's counts. The pool is not part
    // of it and stays in the local save.
    nlohmann::json param = nlohmann::json::object();
    param[s->GoldNumber_Key] = s->GoldNumber;
    param[buyCountKey] = buyCount;
    ServerDataSave(param, "TimeRewardSave", false);
}

// Rebuilds the preview from the current floor on, one row per floor, with the last row serving as
// an end marker instead of listing rewards. If kTowerPreviewFloors were 10 and the current floor
// 7, rows 7 to 15 would show rewards and row 16 the marker.
void MainScene::TowerRewardViewButtonTouch() {
    Singleton* s = Singleton::instance;
    GameObject* panel = FirstChild(TowerRewardRoot);
    if (!s || !panel) return;
    s->BackButtonState = eMain_InfiniteTower_Reward;
    s->ButtonSoundSFX();
    Show(panel, true);
    GameObject* content = Find(panel, "Scroll View/Viewport/Content");
    while (content && content->childCount() > 0) world().destroy(content->child(content->childCount() - 1));
    const int first = s->M_TowerStageCount;
    for (int floor = first; content && floor <= first + kTowerPreviewFloors - 1; ++floor) {
        // Both lists are reset for each floor, so amounts from the floor before can't show up in
        // this row. The reward lookup takes the floor counted from zero, hence floor - 1.
        TowerRewardName.assign(30, "");
        TowerRewardNum.assign(30, 0);
        s->TowerRewardItem(TowerRewardName, TowerRewardNum, floor - 1);
        GameObject* row = engine::Resources::instantiate(world(), "ETC/TowerRewardViewCell", content);
        if (!row) break;
        if (GameObject* t = row->findChild("FText")) engine::LocalizedText::ensure(*t).setParameter("TAG", std::to_string(floor));
        Show(row->findChild("SImage"), floor == first);
        if (floor == first + kTowerPreviewFloors - 1) {
            for (const char* name : {"FText", "Image", "Image1", "Grid"}) Show(row->findChild(name), false);
            Show(row->findChild("End"), true);
            continue;
        }
        GameObject* grid = row->findChild("Grid");
        // Bounded by the list's size as well as ItemTypeNumber, since the lists were sized
        // separately; slots with no amount get no cell.
        for (int k = 0; grid && k < s->ItemTypeNumber && size_t(k) < TowerRewardNum.size(); ++k) {
            if (TowerRewardNum[size_t(k)] <= 0) continue;
            GameObject* item = engine::Resources::instantiate(world(), "ETC/TowerRewardItemCell", grid);
            if (!item) break;
            SetText(item->findChild("RewardNumberText"), std::to_string(TowerRewardNum[size_t(k)]));
            // Each icon is switched on or off by comparing its name with the reward's, so the
            // cell's icon objects must be named after the item codes.
            if (GameObject* icons = item->findChild("ItemIcon"))
                for (size_t i = 0; i < icons->childCount(); ++i)
                    Show(icons->child(i), icons->child(i)->name() == TowerRewardName[size_t(k)]);
        }
    }
    Show(Find(TowerPage(), "TowerEffect_SoftPortalPurple"), false);
}

// Reverses the opening: the back button's state returns to the tower page and the portal effect
// hidden during the preview comes back.
void MainScene::TowerRewardViewCloseTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_InfiniteTower;
    s->ButtonSoundSFX();
    Show(FirstChild(TowerRewardRoot), false);
    Show(Find(TowerPage(), "TowerEffect_SoftPortalPurple"), true);
}

void MainScene::TowerStaminaPlusButtonTouch() { StaminaPlusButtonTouch(3, 1); }

// After a refill the panel stays open on the tower pool, its limits and buttons read again.
void MainScene::TowerStaminaPlusPanelRefresh() { StaminaPlusButtonTouch(3, 0); }

// Shows the price before the gold held, so a price of 500 with 1200 gold reads "500/1200". It has
// to be called again after gold is spent.
void MainScene::TowerGoldPriceView() {
    Singleton* s = Singleton::instance;
    GameObject* price = Find(StaminaGoldButton, "PriceText");
    if (s) SetText(price, std::to_string(StaminaPlusGoldPrice) + "/" + std::to_string(s->GoldNumber));
}
