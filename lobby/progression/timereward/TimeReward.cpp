// The idle reward box on the stage page: opening it settles the whole hours since each
// currency's last settlement into the player's "TimeRewards" row and shows the capped amounts;
// the claim pays them and empties the row.

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/rewards/TimeRewards.h"
#include "core/server/GameServer.h"
#include "core/ui/Widgets.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

using ui::FirstChild;
using ui::OnClick;
using ui::SetText;
using ui::Show;

namespace {

using engine::GameObject;
using nlohmann::json;
using platform::server::Client;
using platform::server::Reply;

// A settlement whose new row is met by another device's insert reads again this many times.
constexpr int kSettleAttempts = 3;

// An index outside any of the three levels reads as 0, so a stage without an entry for this item
// adds nothing to a rate.
int Grid(const Singleton::IntGrid3& g, int item, int t, int s) {
    if (item < 0 || size_t(item) >= g.size() || t < 0 || size_t(t) >= g[size_t(item)].size() || s < 0 ||
        size_t(s) >= g[size_t(item)][size_t(t)].size())
        return 0;
    return g[size_t(item)][size_t(t)][size_t(s)];
}

// A title or stage that the clear table does not hold counts as not cleared. Negative indexes turn
// into huge unsigned values and fail the same size checks.
bool Cleared(const Singleton& s, int t, int st) {
    return size_t(t) < s.N_StageClearCheck.size() && size_t(st) < s.N_StageClearCheck[size_t(t)].size() &&
           s.N_StageClearCheck[size_t(t)][size_t(st)];
}

}  // namespace

// Rows are 0 gold, 1 gem, 2 token, 3 honor coin, the same order as the children of GetItemBack.
// The base is scaled by TimeRewardMaxValue, which GetTimeItemView sets to 2, so a base of 500
// gives a cap of 1000; that method must have run first. Any other row gives 0.
int MainScene::TimeRewardCap(int row) const {
    Singleton* s = Singleton::instance;
    if (!s) return 0;
    const int base[4] = {s->GoldTimeRewardMax, s->GemTimeRewardMax, s->TokenTimeRewardMax, s->HonorCoinTimeRewardMax};
    return row >= 0 && row < 4 ? int(float(base[row]) * TimeRewardMaxValue) : 0;
}

// Binds the box and panel buttons and adds up the gold, gem and token rates over the cleared
// stages. The honor coin rate is only set to 0 here; its stage rates are read in BoxItemGetCode.
void MainScene::TimeRewardMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    GetTimeItemRoot = w.find("GetTimeItemRoot");
    GameObject* panel = FirstChild(GetTimeItemRoot);
    GameObject* items = FirstChild(panel);
    OnClick(w.find("BoxItemGetButton"), [this, items] { BoxItemGetButtonTouch(items, 0); });
    if (panel) {
        OnClick(panel->findChild("Button_Close"), [this] { GetTimeItem_Close(); });
        OnClick(panel->findChild("GetButton"), [this] { GetTimeItemButtonTouch(); });
    }
    // The rates are sums, so they start from zero each time; otherwise a second run would count
    // the cleared stages twice.
    GoldTimeReward = GemTimeReward = TokenTimeReward = HonorCoinTimeReward = 0;
    // Titles and stages are numbered from 1 and used directly as indexes. Two cleared stages worth
    // 10 and 15 gold give a gold rate of 25.
    for (int t = 1; t <= s->AllTitleNumber; ++t)
        for (int st = 1; st <= 30; ++st) {
            if (!Cleared(*s, t, st)) continue;
            GoldTimeReward += Grid(s->StageRewardNum_First, eItem_GoldTime, t, st);
            GemTimeReward += Grid(s->StageRewardNum_First, eItem_GemTime, t, st);
            TokenTimeReward += Grid(s->StageRewardNum_First, eItem_TokenTime, t, st);
        }
    // Comes last because it prints the rates just added up.
    GetTimeItemView();
}

// Sets the two multipliers as well as the labels. TimeRewardMaxValue has to be set before the
// loop, since TimeRewardCap multiplies by it.
void MainScene::GetTimeItemView() {
    TimeRewardValue = 1.5f;
    TimeRewardMaxValue = 2;
    GameObject* back = world().find("GetItemBack");
    const int rates[4] = {GoldTimeReward, GemTimeReward, TokenTimeReward, HonorCoinTimeReward};
    for (int i = 0; back && i < 4 && size_t(i) < back->childCount(); ++i) {
        GameObject* row = back->child(size_t(i));
        // The part in brackets is half the summed rate: a rate of 10 shows a plus of 5.
        SetText(row->findChild("NTextPlus"), Singleton::ItemRewardStrView(3, rewards::SettlementRate(rates[i])) + " (+" +
                                                 engine::text::formatShortest(0.5f * float(rates[i])) + ")");
        // The amount starts at 0 and is replaced by TimeRewardShowCode once the stored row has
        // been read.
        SetText(row->findChild("NText"), "0 / " + engine::text::formatShortest(float(TimeRewardCap(i))));
    }
}

// Starts the chain: get the server's time, settle the row in TimeRewardSettleCode, then read it
// back in TimeRewardShowCode. With stageClearCheck 0 the panel opens too; any other value runs the
// same settlement without opening it.
void MainScene::BoxItemGetButtonTouch(engine::GameObject*, int stageClearCheck) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_TimeReward;
    s->ButtonSoundSFX();
    // Blocks the claim button until the amounts have been read again, so numbers left from an
    // earlier opening cannot be paid out.
    TimeRewardReadCheck = false;
    if (stageClearCheck == 0) Show(FirstChild(GetTimeItemRoot), true);
    Show(LoadingOverlay(), true);
    // The hours are measured against the server's clock, so the device's own time has no part in
    // the settlement.
    const std::string servertime = ServerTimeGet_R();
    if (servertime.empty()) {
        // Without the server's time nothing can be settled; nothing is written.
        Show(LoadingOverlay(), false);
        if (NoticePopup_Script* n = NoticePopup_Script::Find(world())) n->NoticePopup(서버와접속끊어짐);
        return;
    }
    TimeRewardSettleCode(servertime, 1);
}

// Calculates without writing: it gathers the rates, settles the given row up to servertime and
// leaves the new columns in ParamRewards for the caller to send. False means the row could not be
// settled and nothing should be written.
bool MainScene::BoxItemGetCode(const json& data, const std::string& servertime) {
    Singleton* s = Singleton::instance;
    if (!s) return false;
    rewards::TimeRewardRates rates;
    rates.gold = rewards::SettlementRate(GoldTimeReward);
    rates.gem = rewards::SettlementRate(GemTimeReward);
    rates.token = rewards::SettlementRate(TokenTimeReward);
    // Competition stages are counted from 1 in a single run but stored three to a title: k = 3
    // reads title 1 stage 3, k = 4 reads title 2 stage 1. The rates array itself starts at 0.
    for (int k = 1; k <= rewards::kCompetitionStages; ++k)
        rates.honorCoin[size_t(k - 1)] =
            rewards::SettlementRate(Grid(s->StageRewardNum_First, eItem_HonorCoinTime, (k - 1) / 3 + 1, (k - 1) % 3 + 1));
    // Emptied first, so a failed settlement does not leave the columns of an earlier one behind.
    ParamRewards = nlohmann::ordered_json::object();
    const std::optional<rewards::TimeRewardSettlement> settled = rewards::SettleTimeRewards(data, servertime, rates);
    if (!settled) return false;
    ParamRewards = settled->ParamRewards;
    HonorCoinCal = float(settled->HonorCoinCal);
    return true;
}

// Reads the player's row, then either inserts a missing one or settles it, writes it and shows it.
// The attempt number starts at 1 and grows only when an insert meets a row that already exists.
void MainScene::TimeRewardSettleCode(const std::string& servertime, int attempt) {
    engine::World* w = &world();
    w->service<GameServer>().client().async(
        [](Client& c) { return c.getMyRows("TimeRewards", 1); }, [this, w, servertime, attempt](const Reply& read) {
            if (!read.success) {
                engine::logInfo("lobby", "idle rewards: own row not read: ", read.message);
                Show(LoadingOverlay(), false);
                return;
            }
            json rows = read.flatRows();
            if (rows.empty()) {
                w->service<GameServer>().client().async(
                    [](Client& c) { return c.insert("TimeRewards", json(rewards::NewTimeRewardsRow())); },
                    [this, servertime, attempt](const Reply& made) {
                        // One row per player: when another device made it first, read that one.
                        if (made.statusCode == "409" && attempt < kSettleAttempts) {
                            // Attempts 1 and 2 go round again with the same server time; a
                            // conflict on attempt 3 falls through to the log line, so the row is
                            // read at most three times.
                            TimeRewardSettleCode(servertime, attempt + 1);
                            return;
                        }
                        // A freshly made row is not settled in this run. The claim stays blocked,
                        // and the row gets its first settlement the next time the box is opened.
                        engine::logInfo("lobby", made.success ? "idle rewards: row made" : "idle rewards: row not made");
                        Show(LoadingOverlay(), false);
                    });
                return;
            }
            const json row = rows[0];
            if (!BoxItemGetCode(row, servertime)) {
                Show(LoadingOverlay(), false);
                if (NoticePopup_Script* n = NoticePopup_Script::Find(*w)) n->NoticePopup(서버와접속끊어짐);
                return;
            }
            const std::string key = row.value("inDate", "");
            // The request carries its own copy, because ParamRewards is a member that another
            // settlement would overwrite.
            const json columns = json(ParamRewards);
            w->service<GameServer>().client().async(
                [key, columns](Client& c) { return c.update("TimeRewards", key, columns); },
                [this](const Reply& written) {
                    if (!written.success) {
                        engine::logInfo("lobby", "idle rewards: settlement not written: ", written.message);
                        Show(LoadingOverlay(), false);
                        return;
                    }
                    // Runs only after the write has succeeded, since it reads the amounts back
                    // from the server.
                    TimeRewardShowCode();
                });
        });
}

// Takes the amounts from the stored row instead of from ParamRewards, so the player sees what the
// server holds. If the read fails or finds no row, the amounts stay as they were and the claim is
// not unlocked.
void MainScene::TimeRewardShowCode() {
    world().service<GameServer>().client().async(
        [](Client& c) { return c.getMyRows("TimeRewards", 1); }, [this](const Reply& read) {
            json rows = read.success ? read.flatRows() : json::array();
            if (!rows.empty()) {
                const json& row = rows[0];
                // The column names, the targets, the caps and the children of GetItemBack share
                // one index, so their order must be changed together.
                static const char* const kColumns[4] = {"Gold", "Gem", "Token", "HCoin"};
                int* shown[4] = {&GoldTimeRewardNum, &GemTimeRewardNum, &TokenTimeRewardNum, &HonorCoinTimeRewardNum};
                GameObject* back = world().find("GetItemBack");
                for (int i = 0; i < 4; ++i) {
                    *shown[i] = rewards::ShownTimeReward(rewards::RowAmount(row, kColumns[i]), TimeRewardCap(i));
                    // The amount is already stored above, so a missing label does not change what
                    // the claim pays.
                    if (back && size_t(i) < back->childCount())
                        SetText(back->child(size_t(i))->findChild("NText"),
                                std::to_string(*shown[i]) + " / " + std::to_string(TimeRewardCap(i)));
                }
                // From here on the claim button works.
                TimeRewardReadCheck = true;
            }
            Show(LoadingOverlay(), false);
        });
}

// Empties the row on the server first and pays only once that has succeeded. If the write fails,
// nothing is paid and the amounts stay in place for another press; paying first could hand out the
// same hours twice.
void MainScene::GetTimeItemButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (!TimeRewardReadCheck) return;
    // One positive amount is enough to go on; with all four at zero there is nothing to claim.
    if (GoldTimeRewardNum <= 0 && GemTimeRewardNum <= 0 && TokenTimeRewardNum <= 0 && HonorCoinTimeRewardNum <= 0)
        return;
    Show(LoadingOverlay(), true);
    // Names only the four amounts, so the request does not touch the row's other columns.
    const json zero = {{"Gem", 0}, {"Gold", 0}, {"HCoin", 0}, {"Token", 0}};
    world().service<GameServer>().client().async(
        [zero](Client& c) { return c.updateMyRows("TimeRewards", zero); }, [this](const Reply& r) {
            Show(LoadingOverlay(), false);
            Singleton* s = Singleton::instance;
            if (!r.success || !s) {
                engine::logInfo("lobby", "idle rewards: claim not written: ", r.message);
                return;
            }
            if (GameObject* panel = RewardRoot.get() ? RewardRoot.get()->findChild("Panel2") : nullptr) {
                panel->setActive(true);
                if (GameObject* grid = FirstChild(panel) ? FirstChild(panel)->findChild("RewardGrid") : nullptr)
                    while (grid->childCount() > 0) world().destroy(grid->child(grid->childCount() - 1));
            }
            // The item code for honor coins is "HonorCoin", while the row's column is called
            // "HCoin"; the two are not interchangeable.
            const std::pair<const char*, int*> paid[4] = {{"Gold", &GoldTimeRewardNum},
                                                          {"Gem", &GemTimeRewardNum},
                                                          {"Token", &TokenTimeRewardNum},
                                                          {"HonorCoin", &HonorCoinTimeRewardNum}};
            for (const auto& [code, amount] : paid) {
                // A currency with nothing to pay gets neither a saved change nor a reward cell.
                if (*amount <= 0) continue;
                s->ItemConnectCode_Add_Save(code, *amount);
                RewardCellsCode(code, *amount);
            }
            RewardGetViewAni();
            // Logged before the amounts are cleared below, or the entry would hold only zeros.
            LogInsertCode(json{{"Gem", GemTimeRewardNum},
                               {"Gold", GoldTimeRewardNum},
                               {"HCoin", HonorCoinTimeRewardNum},
                               {"Token", TokenTimeRewardNum}},
                          "시간보상받기_성공로그");
            // Clearing the amounts and the flag together keeps a second press from paying again
            // until the box has been opened and read anew.
            GoldTimeRewardNum = GemTimeRewardNum = TokenTimeRewardNum = HonorCoinTimeRewardNum = 0;
            TimeRewardReadCheck = false;
            if (GameObject* back = world().find("GetItemBack"))
                for (int i = 0; i < 4 && size_t(i) < back->childCount(); ++i)
                    SetText(back->child(size_t(i))->findChild("NText"), "0 / " + std::to_string(TimeRewardCap(i)));
            AllItemReset();
            ServerDataSave(AllItemParam(), "TimeRewardSave", true);
        });
}

// Hands the back button to the stage page without looking at which page is open. The amounts and
// TimeRewardReadCheck are left alone; the next opening resets the flag.
void MainScene::GetTimeItem_Close() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_StagePage;
    s->ButtonSoundSFX();
    Show(FirstChild(GetTimeItemRoot), false);
}
