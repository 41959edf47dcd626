// The competition stages of the first five titles: the holders on the stage map, the takeover
// when the player's stored best beats a holder, the stage panel with its hero-tier limits and the
// start that spends a competition point.

#include <algorithm>
#include <cstdio>

#include "core/Singleton.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/rewards/TimeRewards.h"
#include "core/server/GameServer.h"
#include "core/ui/Widgets.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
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

// Bounds both the rows asked for, 3 * 5 = 15, and the titles whose cells can open the stage panel.
constexpr int kCompetitionTitles = 5;

// "<color=#82EAF8>" -> that colour; white for anything else.
engine::Color TagColour(const std::string& tag) {
    unsigned r = 255, g = 255, b = 255;
    // Eight characters of prefix and six hex digits make the 14 needed before reading from
    // position 8. "<color=#82EAF8>" gives 0x82, 0xEA, 0xF8, that is 130, 234, 248.
    if (tag.size() >= 14 && tag.compare(0, 8, "<color=#") == 0 && std::sscanf(tag.c_str() + 8, "%2x%2x%2x", &r, &g, &b) == 3)
        return engine::Color::bytes(uint8_t(r), uint8_t(g), uint8_t(b));
    // A fixed white rather than r, g and b, since a failed sscanf may already have overwritten
    // some of them.
    return engine::Color(1, 1, 1, 1);
}

// A holder's name is shown as plain text in the holder colour: a name with markup in it stays a
// name.
void HolderName(GameObject* o, const std::string& name, engine::Color colour) {
    // A missing label is skipped, so callers can pass the result of findChild directly.
    if (!o) return;
    if (auto* t = o->getComponent<engine::Text>()) {
        // Switched off before the name goes in. The colour is then set on the text component
        // itself, because a colour tag would no longer be read.
        t->richText = false;
        t->setColor(colour);
    }
    // The name fills TAG in the label's own term, so the wording around it stays translated.
    engine::LocalizedText::ensure(*o).setParameter("TAG", name);
}

// "N0": thousands separators, no decimals.
std::string N0(long long v) {
    std::string digits = std::to_string(v);
    // A minus sign is copied first and left out of the grouping; otherwise -123456 could start as
    // "-,123".
    const size_t start = digits[0] == '-' ? 1 : 0;
    std::string out = digits.substr(0, start);
    for (size_t i = start; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three. For 1234567 that
        // is before "2" with six left and before "5" with three left, giving 1,234,567. The test i
        // > start keeps a comma from the front of 123456.
        if (i > start && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Reads a number column leniently: a missing column, a null or a number sent as a string counts as
// 0. A fractional value is cut toward zero, so 12.9 gives 12.
long long Whole(const json& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end() || !it->is_number()) return 0;
    if (it->is_number_integer()) return it->get<long long>();
    return static_cast<long long>(it->get<double>());
}

// The counterpart for strings: a missing or non-string column gives "", which the callers treat as
// not set, as with an unwritten "WinTime".
std::string Text(const json& row, const std::string& column) {
    auto it = row.find(column);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The rate of a competition cell, from the table by item, title and cell. The stage passed in is
// the cell number 1 to 3, not 10, 20 or 30. Every index is checked before use; a negative one
// becomes a huge size_t and ends in 0 as well.
int HonorRate(const Singleton& s, int title, int stage) {
    const auto& g = s.StageRewardNum_First;
    if (size_t(eItem_HonorCoinTime) >= g.size() || size_t(title) >= g[eItem_HonorCoinTime].size() ||
        size_t(stage) >= g[eItem_HonorCoinTime][size_t(title)].size())
        return 0;
    return g[eItem_HonorCoinTime][size_t(title)][size_t(stage)];
}

}  // namespace

// n runs through the titles in threes: cell k of title t is 3 * (t - 1) + k, so title 2 starts at
// 4. The pointer goes into BattleStageDataList and dies when BattleStageNameInfoView refills that
// list, so it must not be kept for a later reply. Null means that no holder was read.
const MainScene::BattleStageData* MainScene::BattleStageOf(int n) const {
    for (const BattleStageData& d : BattleStageDataList)
        if (d.Battle == n) return &d;
    return nullptr;
}

// Ties the presses to the objects and caches the stamina texts. The cells and the panel have to be
// built before this runs, since the buttons are looked up here and not later.
void MainScene::FightStageMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    for (int i = 0; i < s->AllTitleNumber && size_t(i) < BattleCell.size(); ++i) {
        GameObject* cell = BattleCell[size_t(i)];
        // Starts at 1 because child 0 of the cell holder is the line group. The handler gets the
        // title counted from 1, hence i + 1, while BattleCell counts from 0.
        for (int k = 1; cell && k <= 3 && size_t(k) < cell->childCount(); ++k)
            OnClick(FirstChild(cell->child(size_t(k))), [this, i, k] { BattleCellButtonTouch(i + 1, k); });
    }
    if (GameObject* panel = FirstChild(w.find("FightStageBack"))) {
        OnClick(panel->findChild("Button_Close"), [this] { BattleStageInfo_CloseButtonTouch(); });
        OnClick(panel->findChild("PlayButton"), [this] { BattleStagePlayButtonTouch(); });
    }
    if (GameObject* view = w.find("FStaminaViewRoot")) {
        GameObject* count = view->findChild("StText");
        GameObject* countdown = view->findChild("StTimeText");
        BattleStaminaText = count ? count->getComponent<engine::Text>() : nullptr;
        BattleStaminaTimeText = countdown ? countdown->getComponent<engine::Text>() : nullptr;
        SetText(count, "");
        SetText(countdown, "");
        OnClick(view->findChild("StPlusButton"), [this] { StaminaPlusButtonTouch(1, 1); });
    }
    // Kept as a markup tag, but used through TagColour, because the holder names are shown with
    // rich text off.
    BattleTopUserNameColor = "<color=#82EAF8>";
    // One row per cell of titles 1 and 2, one column per hero tier 1 to 5, each the most heroes of
    // that tier allowed in the team. A team has eight slots, so 8 sets no limit and 0 bars the
    // tier. The fourth row, title 2 cell 1, allows two heroes of tier 4 and none of tier 5.
    BattleHeroLimitList = {{8, 8, 2, 0, 0}, {8, 8, 4, 0, 0}, {8, 8, 8, 0, 0},
                           {8, 8, 8, 2, 0}, {8, 8, 8, 4, 0}, {8, 8, 8, 8, 0}};
}

// Puts a placeholder in every cell, reads the holders, and refills the list, names, trophies and
// honor rate from the reply. BattleScoreCal runs at the end of that reply because it compares
// against the list just read.
void MainScene::BattleStageNameInfoView() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const engine::Color colour = TagColour(BattleTopUserNameColor);
    // Gives the button of a cell, which holds "NameText" and "TrophyBack", or null for an unknown
    // title or a slot without a button. It is copied into the reply handler, so the button is
    // looked up afresh there.
    auto nameOf = [this](int t, int k) -> GameObject* {
        GameObject* cell = t >= 1 && size_t(t - 1) < BattleCell.size() ? BattleCell[size_t(t - 1)] : nullptr;
        GameObject* button = cell && size_t(k) < cell->childCount() ? FirstChild(cell->child(size_t(k))) : nullptr;
        return button;
    };
    for (int t = 1; t <= s->AllTitleNumber; ++t)
        for (int k = 1; k <= 3; ++k)
            if (GameObject* button = nameOf(t, k)) HolderName(button->findChild("NameText"), "Loading..", colour);
    const std::string table = s->FightStageTableStr.empty() ? "FightStage_World" : s->FightStageTableStr;
    world().service<GameServer>().client().async(
        [table](Client& c) { return c.getRows(table, {}, 3 * kCompetitionTitles); },
        [this, nameOf, colour](const Reply& r) {
            // Read again, since the reply comes after this method has returned.
            Singleton* s = Singleton::instance;
            json rows = r.success ? r.flatRows() : json::array();
            // A failed or empty read leaves before the clear, so holders from an earlier opening
            // stay usable.
            if (!s || rows.empty()) {
                engine::logInfo("lobby", "competition holders not read: ", r.message);
                return;
            }
            // From here on pointers handed out earlier by BattleStageOf are invalid.
            BattleStageDataList.clear();
            for (const json& row : rows)
                BattleStageDataList.emplace_back(int(Whole(row, "Battle")), Text(row, "SaveTime"), Whole(row, "TopScore"),
                                                 Text(row, "TopUser"), Text(row, "TopUser_inDate"), Text(row, "inDate"));
            // The stable sort keeps rows with the same number in the order received, and
            // BattleStageOf takes the first of them.
            std::stable_sort(BattleStageDataList.begin(), BattleStageDataList.end(),
                             [](const BattleStageData& a, const BattleStageData& b) { return a.Battle < b.Battle; });
            const std::string me = world().service<GameServer>().client().userInDate();
            // Summed from zero at each read; without the reset every opening would add the same
            // stages again.
            HonorCoinTimeReward = 0;
            for (int t = 1; t <= kCompetitionTitles; ++t)
                for (int k = 1; k <= 3; ++k) {
                    const BattleStageData* d = BattleStageOf(3 * (t - 1) + k);
                    GameObject* button = nameOf(t, k);
                    if (!d || !button) continue;
                    HolderName(button->findChild("NameText"), d->TopUser, colour);
                    // Ownership goes by TopUser_inDate and not by the name shown. An empty own id
                    // matches nothing, so it cannot claim a row whose holder is empty too.
                    const bool mine = !me.empty() && d->TopUser_inDate == me;
                    // Set in both directions, so the trophy of a stage lost since the last read
                    // goes out.
                    Show(button->findChild("TrophyBack"), mine);
                    if (!mine) continue;
                    HonorCoinTimeReward += HonorRate(*s, t, k);
                }
            // The idle box's honor coin row shows the plain rate of the stages held as read.
            if (GameObject* back = world().find("GetItemBack"))
                if (back->childCount() > 3)
                    SetText(back->child(3)->findChild("NTextPlus"), Singleton::ItemRewardStrView(3, HonorCoinTimeReward));
            BattleScoreCal();
        });
}

// Compares the player's stored score with each holder's. A higher score asks for the takeover; a
// stage already held gets its holding time written if it has none. Both can happen for one stage
// when a holder beats their own record.
void MainScene::BattleScoreCal() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const std::string servertime = ServerTimeGet_R();
    // Without the server's time no holding time can be written; the next opening checks again.
    if (servertime.empty()) return;
    const std::string table = s->FightStageTableStr.empty() ? "FightStage_World" : s->FightStageTableStr;
    engine::World* w = &world();
    w->service<GameServer>().client().async(
        [](Client& c) { return c.getMyRows("TimeRewards", 1); }, [this, w, table, servertime](const Reply& r) {
            json rows = r.success ? r.flatRows() : json::array();
            if (rows.empty()) return;
            const json mine = rows[0];
            const std::string me = w->service<GameServer>().client().userInDate();
            // Score, win time and lose time columns carry the same number n as the holder's row,
            // counted from 1: "Score4" belongs to title 2, cell 1.
            for (int n = 1; n <= rewards::kCompetitionStages; ++n) {
                const BattleStageData* d = BattleStageOf(n);
                if (!d) continue;
                const long long myScore = Whole(mine, "Score" + std::to_string(n));
                const std::string saveTime = Text(mine, "WinTime" + std::to_string(n));
                const bool holding = !me.empty() && d->TopUser_inDate == me;
                // Strictly greater, so an equal score leaves the holder in place.
                if (myScore > d->TopScore) {
                    // The service compares with the stored top score and writes every row at once.
                    w->service<GameServer>().client().async(
                        [table, n, myScore](Client& c) { return c.competitionTakeover(table, n, myScore); },
                        [this, n, myScore](const Reply& taken) {
                            if (!taken.success) {
                                engine::logInfo("lobby", "competition takeover ", n, " refused: ", taken.statusCode);
                                return;
                            }
                            LogInsertCode(json{{"타이틀_스테이지_cal", n}, {"점수", myScore}}, "점령스테이지_내점수등록_로그");
                        });
                    // Depends on the list as read, not on the takeover just sent. A player who is
                    // only now taking the stage gets no time here; the check applies once a later
                    // read names them as holder.
                    if (holding) battleScoreCal_Code(n - 1, saveTime, servertime, myScore);
                } else if (holding) {
                    battleScoreCal_Code(n - 1, saveTime, servertime, myScore);
                }
            }
        });
}

// num counts from 0, the columns from 1: num 3 writes "WinTime4" and "LoseTime4".
void MainScene::battleScoreCal_Code(int num, const std::string& saveTime, const std::string& servertime,
                                    long long myScore) {
    // A time already stored is the start of the holding and must stay; writing it again at each
    // opening would keep restarting the count.
    if (!saveTime.empty() || servertime.empty()) return;
    const std::string k = std::to_string(num + 1);
    // Both columns go in one update, so a new start is never stored beside the old lose time.
    const json columns = {{"WinTime" + k, servertime}, {"LoseTime" + k, ""}};
    world().service<GameServer>().client().async(
        [columns](Client& c) { return c.updateMyRows("TimeRewards", columns); }, [this, num, myScore](const Reply& r) {
            if (!r.success) {
                engine::logInfo("lobby", "competition holding time not written: ", r.message);
                return;
            }
            LogInsertCode(json{{"타이틀_스테이지_cal", num + 1}, {"점수", myScore}}, "점령스테이지_시간값등록_로그");
        });
}

void MainScene::BattleCellButtonTouch(int title, int stage) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    engine::World& w = world();
    // The cell opens when the flag of its neighbouring stage is set: cell 3 of title 2 looks at
    // stage 30 of that title. Both sizes are checked first, so a short table counts as locked.
    const bool open = size_t(title) < s->N_StageClearCheck.size() &&
                      size_t(10 * stage) < s->N_StageClearCheck[size_t(title)].size() &&
                      s->N_StageClearCheck[size_t(title)][size_t(10 * stage)];
    const int n = 3 * (title - 1) + stage;
    // The title is checked before the lookup so that a cell outside the competition titles cannot
    // reach another title's number.
    const BattleStageData* d = title >= 1 && title <= kCompetitionTitles ? BattleStageOf(n) : nullptr;
    if (!open || !d) {
        // A locked stage, or one whose holder was not read (the titles past the fifth have none).
        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(w)) {
            // Has to come before the text is changed below: for a locked stage "2-30 " is put in
            // front of the text the notice already carries.
            notice->NoticeSimple(도전불가);
            if (!open)
                if (GameObject* sub = notice->gameObject()->findChild("SubText"))
                    if (auto* t = sub->getComponent<engine::Text>())
                        t->setText(std::to_string(title) + "-" + std::to_string(10 * stage) + " " + t->text());
        }
        return;
    }
    s->BackButtonState = eMain_FightStage;
    // Stored as -1 to -3, which cannot be confused with the stage numbers 1 to 30 of the map.
    s->StageSelect = -stage;
    GameObject* back = w.find("FightStageBack");
    Show(back, true);
    GameObject* panel = FirstChild(back);
    if (!panel) return;

    int counts[5] = {0, 0, 0, 0, 0};
    // The conditional yields a temporary vector whose life the reference extends to the end of the
    // method. A team number out of range gives an empty team and so counts of 0.
    const auto& team = s->HeroEquipNum >= 0 && size_t(s->HeroEquipNum) < s->HeroSelectNumber.size()
                           ? s->HeroSelectNumber[size_t(s->HeroEquipNum)]
                           : std::vector<int>{};
    // Team slots count from 1, so entry 0 is left out.
    for (size_t slot = 1; slot <= 8 && slot < team.size(); ++slot) {
        const int id = team[slot];
        // An empty or unknown slot is no hero.
        if (id < 1 || size_t(id) >= s->HeroDataList.size()) continue;
        const int tier = s->HeroDataList[size_t(id)].Tier;
        if (tier >= 1 && tier <= 5) counts[tier - 1] += 1;
    }
    GameObject* limitText = panel->findChild("LimitInfoText");
    // Set afresh at each opening, so a team refused for one cell does not stay refused for the
    // next.
    BattlePlayTierAllowed = true;
    if (limitText) {
        engine::LocalizedText& label = engine::LocalizedText::ensure(*limitText);
        // Removes the five tags a limited cell may have left, since the same label is used for
        // cells without limits.
        label.clearParameters();
        // Cell 3 of title 2 gives 3 + 2 = 5, the last row of the limit list. From title 3 on there
        // is no row and the label says there is no limit.
        const int row = 3 * (title - 1) + (stage - 1);
        if (title <= 2 && size_t(row) < BattleHeroLimitList.size()) {
            label.setTerm("영웅입장제한2");
            for (int tier = 1; tier <= 5; ++tier) {
                const int limit = BattleHeroLimitList[size_t(row)][size_t(tier - 1)];
                // Reaching the limit is allowed, passing it is not. Five heroes of tier 3 against
                // a limit of 4 show "5/4" in red, and one tier over its limit is enough to block
                // the start.
                const bool over = counts[tier - 1] > limit;
                if (over) BattlePlayTierAllowed = false;
                label.setParameter("TAG" + std::to_string(tier), std::string("(") +
                                                                     (over ? "<color=#FF0000>" : "<color=#FFFFFF>") +
                                                                     std::to_string(counts[tier - 1]) + "/" +
                                                                     std::to_string(limit) + "</color>)  ");
            }
        } else {
            label.setTerm("제한없음");
        }
    }
    // The button also stays off while the stamina resync flag is set, even when the team fits.
    if (GameObject* play = panel->findChild("PlayButton"))
        if (auto* b = play->getComponent<engine::Button>()) b->setInteractable(BattlePlayTierAllowed && !StaminaResyncRunning[1]);

    HolderName(panel->findChild("NameText"), d->TopUser, engine::Color(1, 1, 1, 1));
    SetText(panel->findChild("ScoreNumberText"), N0(d->TopScore));
    GameObject* myScore = panel->findChild("MyScoreNumberText");
    // The panel opens at once and the player's own score follows with the reply. A failed read
    // leaves the text as it was; no row at all reads as "0".
    w.service<GameServer>().client().async(
        [](Client& c) { return c.getMyRows("TimeRewards", 1); }, [myScore, n](const Reply& r) {
            if (!r.success) return;
            json rows = r.flatRows();
            SetText(myScore, rows.empty() ? "0" : N0(Whole(rows[0], "Score" + std::to_string(n))));
        });
    if (GameObject* reward = FirstChild(panel->findChild("FirstRewardRoot")))
        SetText(reward->findChild("Text"), Singleton::ItemRewardStrView(1, HonorRate(*s, title, stage)));
}

// Marks the coming battle as a competition one, makes sure an idle reward row exists and then goes
// on through StaminaUserCal. The row check runs beside that call and is not waited for.
void MainScene::BattleStagePlayButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // A further press while the flag is set starts no second run; it only schedules the reset that
    // lets a later press through.
    if (PlayButtonCheck) {
        invoke("PlayButtonCheckReset", 2);
        return;
    }
    PlayButtonCheck = true;
    s->ButtonSoundSFX();
    // The reset comes first so that it cannot wipe the mark set on the next line.
    StageCheckResetCode();
    s->FightStageCheck = true;
    engine::World* w = &world();
    // The idle reward row the battle's takeover needs; a second device's insert is refused.
    w->service<GameServer>().client().async(
        [](Client& c) { return c.getMyRows("TimeRewards", 1); }, [this, w](const Reply& r) {
            // A failed read is not taken for a missing row: only a successful reply without rows
            // leads to the insert.
            if (!r.success || !r.flatRows().empty()) return;
            w->service<GameServer>().client().async(
                [](Client& c) { return c.insert("TimeRewards", json(rewards::NewTimeRewardsRow())); },
                [this](const Reply& made) {
                    engine::logInfo("lobby", made.success ? "idle reward row made" : "idle reward row not made");
                    if (GameObject* overlay = LoadingOverlay()) overlay->setActive(false);
                });
        });
    // The argument 1 is also the index of the resync flag that holds back this panel's play
    // button.
    StaminaUserCal(1);
}

void MainScene::BattleStageInfo_CloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // The back button's state has to follow what is on screen: opening the panel set it to the
    // fight stage, closing gives it back to the stage page.
    s->BackButtonState = eMain_StagePage;
    s->ButtonSoundSFX();
    Show(world().find("FightStageBack"), false);
}
