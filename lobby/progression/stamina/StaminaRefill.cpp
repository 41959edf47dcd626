// The refill panel shared by every stamina pool: one point for gold or for free, each a few
// times a day per pool, never past the pool's maximum.

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/rewards/StaminaPools.h"
#include "core/server/GameServer.h"
#include "core/ui/Widgets.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"
#include "platform/server/Rendering.h"

using ui::FirstChild;
using ui::OnClick;
using ui::Show;

namespace {

using engine::GameObject;
using nlohmann::json;
using platform::server::Client;
using platform::server::Reply;

// A missing object and an object without a Text component both give null, so SetText can be handed
// the raw result of a findChild.
engine::Text* TextOf(GameObject* o) { return o ? o->getComponent<engine::Text>() : nullptr; }

void SetText(GameObject* o, const std::string& text, engine::Color color) {
    if (engine::Text* t = TextOf(o)) {
        t->setText(text);
        t->setColor(color);
    }
}

void Interactable(GameObject* o, bool on) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->setInteractable(on);
}

// An index outside the vector reads as 0. When a pool has neither a count nor a limit this gives 0
// of 0, and because the checks below treat count >= limit as used up, the refill is refused.
int At(const std::vector<int>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0; }

// A missing column, a value that is not a number, zero and negatives all come out as 0. A fraction
// is cut off, so 2.9 gives 2.
int CountIn(const json& row, const std::string& column) {
    auto it = row.find(column);
    return it != row.end() && it->is_number() && it->get<double>() > 0 ? int(it->get<double>()) : 0;
}

}  // namespace

// Finds the panel and its two refill buttons and keeps them in members that the other methods
// read, so this has to run before the panel is first opened. Without a panel it returns early and
// binds nothing, the views' plus buttons included.
void MainScene::StaminaPlusMake() {
    StaminaPlusGoldPrice = 1000;
    StamiaPlusRoot = world().find("StamiaPlusRoot");
    GameObject* panel = FirstChild(StamiaPlusRoot);
    if (!panel) return;
    GameObject* buttons = panel->findChild("ButtonContent");
    StaminaGoldButton = buttons ? buttons->findChild("GoldButton") : nullptr;
    StaminaFreeButton = buttons ? buttons->findChild("FreeButton") : nullptr;
    OnClick(panel->findChild("CloseButton"), [this] { StamiaPlusCloseButton(); });
    OnClick(StaminaGoldButton, [this] { StamiaPlusGoldButton(); });
    OnClick(StaminaFreeButton, [this] { StamiaPlusFreeButton(); });
    // The free refill takes two presses: the panel's own FreeButton only opens this window, and
    // the FreeButton inside it grants the point.
    if (GameObject* ads = panel->findChild("AdsWindow")) {
        OnClick(ads->find("BuyContent/FreeButton"), [this] { StaminaFreeButtonOKButton(); });
        OnClick(ads->findChild("CloseButton"), [this] { StaminaFreeButtonCloseButton(); });
    }
    // The exploration and world-boss views' plus buttons; the competition view's is bound with
    // the competition cells.
    for (const auto& [view, pool] : {std::pair{"StaminaViewRoot", 0}, std::pair{"BossStaminaViewRoot", 2}})
        if (GameObject* root = world().find(view))
            OnClick(root->findChild("StPlusButton"), [this, pool] { StaminaPlusButtonTouch(pool, 1); });
}

// Opens the panel for pool num (0 to 3) and also serves as its redraw: StaminaPlusCal calls it
// again with soundCheck 0 after a refusal or a refill, so the labels and buttons catch up without
// a click sound.
void MainScene::StaminaPlusButtonTouch(int num, int soundCheck) {
    Singleton* s = Singleton::instance;
    GameObject* panel = FirstChild(StamiaPlusRoot);
    if (!s || !panel || num < 0 || num > 3) return;
    s->BackButtonState = eMain_StaminaPlus;
    if (soundCheck == 1) s->ButtonSoundSFX();
    panel->setActive(true);
    // The gold and free button handlers take no pool number; they read it from here.
    StaminaType = num;
    if (GameObject* icons = panel->findChild("ItemRoot"))
        for (size_t i = 0; i < icons->childCount(); ++i) Show(icons->child(i), int(i) == num);

    const engine::Color white(1, 1, 1, 1);
    // The price label is coloured by this first value, so red there means too little gold. The
    // daily limit and a full pool lower goldOn further down and affect only the button.
    bool goldOn = s->GoldNumber >= StaminaPlusGoldPrice;
    SetText(StaminaGoldButton ? StaminaGoldButton->findChild("PriceText") : nullptr,
            std::to_string(StaminaPlusGoldPrice) + "/" + std::to_string(s->GoldNumber), goldOn ? white : LimitColorRed);
    // A new day zeroes the counters before they are read.
    DailyQuestCheckCode(0, 1);
    // With a count of 2 and a limit of 3 the label reads "(2/3)" in blue and the button may stay
    // on; at 3 of 3 it turns red and the button goes off.
    const int goldCount = At(s->StaminaGoldBuyCount, num), goldLimit = At(s->StaminaGoldBuyLimit, num);
    const int freeCount = At(s->StaminaFreeBuyCount, num), freeLimit = At(s->StaminaFreeBuyLimit, num);
    SetText(StaminaGoldButton ? StaminaGoldButton->findChild("LimitText") : nullptr,
            "(" + std::to_string(goldCount) + "/" + std::to_string(goldLimit) + ")",
            goldCount < goldLimit ? LimitColorBlue : LimitColorRed);
    if (goldCount >= goldLimit) goldOn = false;
    bool freeOn = freeCount < freeLimit;
    SetText(StaminaFreeButton ? StaminaFreeButton->findChild("LimitText") : nullptr,
            "(" + std::to_string(freeCount) + "/" + std::to_string(freeLimit) + ")",
            freeOn ? LimitColorBlue : LimitColorRed);
    // Pool 3 keeps its count and maximum in fields of its own; the others go through
    // StaminaCountOf and the member pointer in their pool parameters. A full pool switches off
    // both buttons, whatever gold and daily counts would allow.
    const bool full = num == 3 ? s->StaminaTowerStage >= s->TowerStageStaminaMax
                               : *StaminaCountOf(num) >= s->*(rewards::StaminaPool(num)->staminaMax);
    if (full) goldOn = freeOn = false;
    Interactable(StaminaGoldButton, goldOn);
    Interactable(StaminaFreeButton, freeOn);
    if (freeOn && StaminaFreeButton) Show(StaminaFreeButton->findChild("TimerText"), false);
}

void MainScene::StamiaPlusGoldButton() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    Show(LoadingOverlay(), true);
    // Gold is checked before the pools part ways, so the tower pool gets the same notice as the
    // others. The overlay was raised just above and has to come down again on this exit.
    if (s->GoldNumber < StaminaPlusGoldPrice) {
        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(재화부족);
        Show(LoadingOverlay(), false);
        return;
    }
    if (StaminaType == 3) {
        TowerStageStaminaPlusCal(3, eItem_TowerStamina, true);
        return;
    }
    StaminaPlusCal(StaminaType, true);
}

// Grants nothing yet. It opens the confirm window and notes in AdsRewardSelectType which bonus was
// asked for; AdsRewardGet reads that once the player confirms. The back button state points at the
// window until OK or Close sets it back to the panel.
void MainScene::StamiaPlusFreeButton() {
    Singleton* s = Singleton::instance;
    GameObject* panel = FirstChild(StamiaPlusRoot);
    if (!s || !panel) return;
    s->BackButtonState = eMain_StaminaPlus_Ads;
    s->ButtonSoundSFX();
    Show(panel->findChild("AdsWindow"), true);
    // Indexed by pool number, and the order must agree with the cases in AdsRewardGet: pool 1
    // stores eFightSt, which leads there to StaminaPlusCal(1, false).
    static const int kBonus[4] = {eSearchSt, eFightSt, eWorldBossSt, eTowerStageSt};
    if (StaminaType >= 0 && StaminaType <= 3) s->AdsRewardSelectType = kBonus[StaminaType];
}

void MainScene::StaminaFreeButtonOKButton() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_StaminaPlus;
    s->ButtonSoundSFX();
    Show(LoadingOverlay(), true);
    // Free bonuses are granted at once.
    AdsRewardGet();
    if (GameObject* panel = FirstChild(StamiaPlusRoot)) Show(panel->findChild("AdsWindow"), false);
}

// Leaves AdsRewardSelectType as it was; the next press on the panel's free button overwrites it.
void MainScene::StaminaFreeButtonCloseButton() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_StaminaPlus;
    s->ButtonSoundSFX();
    if (GameObject* panel = FirstChild(StamiaPlusRoot)) Show(panel->findChild("AdsWindow"), false);
}

void MainScene::StamiaPlusCloseButton() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    auto open = [&w](const char* root) {
        GameObject* page = FirstChild(w.find(root));
        // A page whose parent is hidden counts as closed even if its own flag is on. When none of
        // the three pages is open, BackButtonState keeps its value.
        return page && page->activeInHierarchy();
    };
    // The page below: the last one open of stage page, tower page and boss page.
    if (open("StageBackRoot")) s->BackButtonState = eMain_StagePage;
    if (open("InfiniteTowerStageBackRoot")) s->BackButtonState = eMain_InfiniteTower;
    if (open("BossStageBackRoot")) s->BackButtonState = eMain_BossPage;
    s->ButtonSoundSFX();
    Show(FirstChild(StamiaPlusRoot), false);
}

// Turns the noted bonus into a grant. The false passed to the stamina calls selects the free
// counter and limit and skips the gold charge.
void MainScene::AdsRewardGet() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    switch (s->AdsRewardSelectType) {
        case eDailyReward: FreeRewardCode(FreeBuyNumber); break;
        case eSearchSt: StaminaPlusCal(0, false); break;
        case eFightSt: StaminaPlusCal(1, false); break;
        case eWorldBossSt: StaminaPlusCal(2, false); break;
        case eTowerStageSt: TowerStageStaminaPlusCal(3, eItem_TowerStamina, false); break;
        // The OK button has already raised the overlay, and no request follows here that could
        // lower it.
        default: Show(LoadingOverlay(), false); break;
    }
}

// Adds one point in steps: check locally, read the player's AllData row for its key, let the
// server raise the column, then update the screen, the gold and the daily count from the answer.
// Gold and count change only after a successful raise, so a refused or failed one costs nothing.
void MainScene::StaminaPlusCal(int typeNum, bool goldCheck) {
    Singleton* s = Singleton::instance;
    const rewards::StaminaPoolParams* pool = rewards::StaminaPool(typeNum);
    if (!s || !pool) return;
    // These references serve only the checks in this call. The server's answer comes later, so the
    // callback picks the counter anew from the Singleton and gets the key as its own copy.
    std::vector<int>& counter = goldCheck ? s->StaminaGoldBuyCount : s->StaminaFreeBuyCount;
    const std::vector<int>& limit = goldCheck ? s->StaminaGoldBuyLimit : s->StaminaFreeBuyLimit;
    const std::string counterKey = goldCheck ? s->StaminaGoldBuyCount_Key : s->StaminaFreeBuyCount_Key;
    const int maximum = s->*(pool->staminaMax);
    // The panel's checks again at the press: a stale panel must not pay past a limit.
    if (At(counter, typeNum) >= At(limit, typeNum) || *StaminaCountOf(typeNum) >= maximum ||
        (goldCheck && s->GoldNumber < StaminaPlusGoldPrice) || size_t(typeNum) >= counter.size()) {
        // Also reached when the counter vector has no slot for this pool: At would read it as 0
        // and pass the limit check, but the increment in the callback would then write past the
        // end. The redraw shows why the press was refused.
        Show(LoadingOverlay(), false);
        StaminaPlusButtonTouch(typeNum, 0);
        return;
    }
    const bool countdownWasRunning = isInvoking(pool->invokStr);
    // The countdown is stopped before the request goes out, so it does not tick while the server
    // is raising the count. The success branch starts it again if the pool is still below its
    // maximum.
    if (countdownWasRunning) cancelInvoke(pool->invokStr);
    engine::World* w = &world();
    // Shared by the failed read and the failed raise. It captures by value because the callbacks
    // holding it run after this method has returned.
    auto lost = [this, w] {
        Show(LoadingOverlay(), false);
        if (NoticePopup_Script* n = NoticePopup_Script::Find(*w)) n->NoticePopup(서버와접속끊어짐);
    };
    w->service<GameServer>().client().async(
        [](Client& c) { return c.getMyRows("AllData", 1); },
        [this, w, typeNum, goldCheck, counterKey, maximum, lost](const Reply& read) {
            // A failed read and an answer without rows are treated alike, since neither yields the
            // key needed to raise the point.
            json rows = read.success ? read.flatRows() : json::array();
            if (rows.empty()) {
                lost();
                return;
            }
            // No null check is needed: the method returned at the start if this typeNum had no
            // pool.
            const rewards::StaminaPoolParams& p = *rewards::StaminaPool(typeNum);
            const std::string key = rows[0].value("inDate", "");
            const std::string column = p.staminaName;
            // The maximum travels with the request, so the limit is tested against the stored
            // count and not only the local one, which may be out of date.
            w->service<GameServer>().client().async(
                [key, column, maximum](Client& c) { return c.raisePointBelow("AllData", key, column, maximum); },
                [this, typeNum, goldCheck, counterKey, maximum, column, lost](const Reply& raised) {
                    Singleton* s = Singleton::instance;
                    if (!s) return;
                    // This has to be tested before the general failure, or a full pool would be
                    // reported as a lost connection.
                    if (!raised.success && raised.statusCode == "409") {
                        // The pool filled up elsewhere: nothing is charged or counted.
                        engine::logInfo("lobby", "stamina refill refused: the pool is full");
                        Show(LoadingOverlay(), false);
                        *StaminaCountOf(typeNum) = maximum;
                        StaminaTimerCal(typeNum);
                        StaminaPlusButtonTouch(typeNum, 0);
                        return;
                    }
                    if (!raised.success) {
                        lost();
                        return;
                    }
                    const rewards::StaminaPoolParams& p = *rewards::StaminaPool(typeNum);
                    // The count is taken from the returned row, not from the local value plus one.
                    // If the screen said 4 while the server went from 6 to 7, the pool now shows
                    // 7.
                    const int n = CountIn(platform::server::flattenRow(raised.json.value("row", json::object())), column);
                    *StaminaCountOf(typeNum) = n;
                    StaminaUserCalNum = n;
                    engine::Text* countdown = StaminaTextOf(typeNum, true);
                    // With a maximum of 10, an answer of 9 restarts the countdown, while 10 or
                    // more is stored as 10 and clears the countdown text.
                    if (n < maximum) {
                        // The countdown goes on from where it stood.
                        invokeRepeating(p.invokStr, 1, 1);
                    } else {
                        *StaminaCountOf(typeNum) = maximum;
                        if (countdown) countdown->setText("");
                    }
                    StaminaCountTextView(typeNum);
                    if (goldCheck) s->ItemConnectCode_Add_Save("Gold", -StaminaPlusGoldPrice);
                    std::vector<int>& counter = goldCheck ? s->StaminaGoldBuyCount : s->StaminaFreeBuyCount;
                    // The index is in range because the size was checked before the request was
                    // sent.
                    counter[size_t(typeNum)] += 1;
                    s->SaveKey(counterKey);
                    // Redrawn after gold and counter have changed, so the labels show the new
                    // values and the last refill of the day switches its button off.
                    StaminaPlusButtonTouch(typeNum, 0);
                    if (GameObject* panel = RewardRoot.get() ? RewardRoot.get()->findChild("Panel2") : nullptr) {
                        panel->setActive(true);
                        // Cells left from an earlier reward are removed before the new one is
                        // added. The loop ends only because destroying a child lowers childCount
                        // at once.
                        if (GameObject* grid = FirstChild(panel) ? FirstChild(panel)->findChild("RewardGrid") : nullptr)
                            while (grid->childCount() > 0) world().destroy(grid->child(grid->childCount() - 1));
                    }
                    RewardCellsCode(p.itemCode, 1);
                    RewardGetViewAni();
                    AllItemReset();
                    // Gold and the daily counter are saved here. The stamina column is left out
                    // because the server has already raised it.
                    json param = json::object();
                    param[s->GoldNumber_Key] = s->GoldNumber;
                    param[counterKey] = counter;
                    ServerDataSave(param, "TimeRewardSave", true);
                });
        });
}
