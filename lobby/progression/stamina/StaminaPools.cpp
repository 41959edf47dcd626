// The three server stamina pools: re-sync from the server clock, the countdowns, the spend that
// guards exploration, competition and world-boss starts.

#include <climits>

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/rewards/StaminaPools.h"
#include "core/server/GameServer.h"
#include "core/ui/Widgets.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"
#include "platform/server/Rendering.h"

using ui::FirstChild;
using ui::Show;

namespace {

using engine::GameObject;
using platform::server::Client;
using platform::server::Reply;
using nlohmann::json;

// A re-sync whose write keeps meeting a change it did not see gives up after this many tries
// (the pool then waits, disabled, for the next opening).
constexpr int kResyncAttempts = 5;

void SetText(engine::Text* t, const std::string& text) {
    if (t) t->setText(text);
}

const rewards::StaminaPoolParams* Pool(int typeNum) { return rewards::StaminaPool(typeNum); }

// The maximum sits in a Singleton field that the pool names by member pointer; without the pool or
// the Singleton it falls back to 5.
int MaxOf(int typeNum) {
    const rewards::StaminaPoolParams* p = Pool(typeNum);
    return p && Singleton::instance ? Singleton::instance->*(p->staminaMax) : 5;
}

// A missing, non-numeric or negative column gives 0, and a fraction is cut, 3.7 to 3. The cap at
// INT_MAX comes before the conversion, since turning a larger double into int is undefined.
int CountIn(const json& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    return v < 0 ? 0 : v > double(INT_MAX) ? INT_MAX : int(v);
}

// Anything but a text reads as empty, which the spend treats as a pool without a running time.
std::string TextIn(const json& row, const std::string& column) {
    auto it = row.find(column);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Keeps the stored value as it is, null for a missing column, where CountIn and TextIn clean it
// up. The re-sync's conditional write compares against this raw value; a cleaned one could differ
// from what the row holds.
json ValueIn(const json& row, const std::string& column) {
    auto it = row.find(column);
    return it == row.end() ? json() : *it;
}

// The one row of a read, flattened; nothing for a failed or empty read.
std::optional<json> OwnRow(const Reply& r) {
    if (!r.success) return std::nullopt;
    json rows = r.flatRows();
    if (rows.empty() || !rows[0].is_object()) return std::nullopt;
    return rows[0];
}

std::string D2(int v) { return engine::text::formatD2(v); }

// Indexed by typeNum: 0 exploration, 1 competition, 2 world boss. The switches and the slot table
// below keep the same order.
const char* const kViewNames[3] = {"StaminaViewRoot", "FStaminaViewRoot", "BossStaminaViewRoot"};

}  // namespace

// Null for an unknown type. Callers that dereference the result unchecked have tested
// Pool(typeNum) first.
int* MainScene::StaminaCountOf(int typeNum) {
    switch (typeNum) {
        case 0: return &StaminaSearch;
        case 1: return &StaminaBattle;
        case 2: return &StaminaWorldBoss;
        default: return nullptr;
    }
}

std::string* MainScene::StaminaTimeOf(int typeNum) {
    switch (typeNum) {
        case 0: return &StaminaSearchTime;
        case 1: return &StaminaBattleTime;
        case 2: return &StaminaWorldBossTime;
        default: return nullptr;
    }
}

// A reference cannot report an unknown type: whatever is not 0 or 1 lands on the world boss, so
// the type has to be tested before the call.
int& MainScene::StaminaCountdownMin(int typeNum) {
    return typeNum == 0 ? SearchStaminaTimeMin : typeNum == 1 ? BattleStaminaTimeMin : WorldBossStaminaTimeMin;
}

int& MainScene::StaminaCountdownSec(int typeNum) {
    return typeNum == 0 ? SearchStaminaTimeSec : typeNum == 1 ? BattleStaminaTimeSec : WorldBossStaminaTimeSec;
}

// Finds the text on first use and keeps it in the page's field; `slot` refers to that field, so
// assigning it fills the cache. A view that is not found leaves null, and the next call looks
// again.
engine::Text* MainScene::StaminaTextOf(int typeNum, bool countdown) {
    if (typeNum < 0 || typeNum > 2) return nullptr;
    engine::Text** slots[3][2] = {{&SearchStaminaText, &SearchStaminaTimeText},
                                  {&BattleStaminaText, &BattleStaminaTimeText},
                                  {&WorldBossStaminaText, &WorldBossStaminaTimeText}};
    engine::Text*& slot = *slots[typeNum][countdown ? 1 : 0];
    if (!slot) {
        GameObject* view = world().find(kViewNames[typeNum]);
        GameObject* text = view ? view->findChild(countdown ? "StTimeText" : "StText") : nullptr;
        slot = text ? text->getComponent<engine::Text>() : nullptr;
    }
    return slot;
}

void MainScene::StaminaCountTextView(int typeNum) {
    const int* count = StaminaCountOf(typeNum);
    if (!count) return;
    SetText(StaminaTextOf(typeNum, false), std::to_string(*count) + " / " + std::to_string(MaxOf(typeNum)));
}

GameObject* MainScene::StaminaActionButton(int typeNum) {
    engine::World& w = world();
    switch (typeNum) {
        case 0: {
            GameObject* panel = FirstChild(w.find("SearchInfoView"));
            return panel ? panel->findChild("SearchStartButton") : nullptr;
        }
        case 1: {
            GameObject* panel = FirstChild(w.find("FightStageBack"));
            return panel ? panel->findChild("PlayButton") : nullptr;
        }
        case 2: {
            GameObject* panel = FirstChild(w.find("RecordRoot"));
            return panel ? panel->findChild("PlayButton") : nullptr;
        }
        default: return nullptr;
    }
}

// Busy blocks the start button and shows its circle while a re-sync or an exploration spend is
// under way. For the competition, the end of busy does not by itself enable the button.
void MainScene::StaminaActionButtonView(int typeNum, bool busy) {
    GameObject* button = StaminaActionButton(typeNum);
    if (!button) return;
    Show(button->findChild("LoadingCircle"), busy);
    // The competition start also waits for its stage's tier rule.
    const bool allowed = typeNum != 1 || BattlePlayTierAllowed;
    if (auto* b = button->getComponent<engine::Button>()) b->setInteractable(!busy && allowed);
}

void MainScene::StaminaTimerCal(int typeNum) { StaminaResyncCode(typeNum, 1); }

// Brings one pool in line with the server in four steps: the server clock, the player's row, the
// calculation, and a write that lands on unchanged values only. The start button is blocked from
// the beginning and released when nothing needs writing or the write succeeded. Without a clock or
// a row the method also ends with the button blocked and StaminaResyncRunning set.
void MainScene::StaminaResyncCode(int typeNum, int attempt) {
    const rewards::StaminaPoolParams* pool = Pool(typeNum);
    if (!pool) return;
    // Stops the ticks first, so that they do not count down values this re-sync is about to
    // replace.
    if (isInvoking(pool->invokStr)) cancelInvoke(pool->invokStr);
    StaminaResyncRunning[typeNum] = true;
    StaminaActionButtonView(typeNum, true);
    Client& client = world().service<GameServer>().client();
    engine::World* w = &world();
    client.async([](Client& c) { return c.utcTime(); }, [this, w, typeNum, attempt](const Reply& clock) {
        // A failed request and a reply without a time both become an empty text, so one test
        // covers them. The device's own clock does not step in.
        const std::string serverTime = clock.success ? clock.json.value("utcTime", "") : "";
        if (serverTime.empty()) {
            engine::logInfo("lobby", "stamina re-sync: no server clock");
            if (NoticePopup_Script* n = NoticePopup_Script::Find(*w)) n->NoticePopup(서버와접속끊어짐);
            return;
        }
        w->service<GameServer>().client().async(
            [](Client& c) { return c.getMyRows("AllData", 1); },
            [this, w, typeNum, attempt, serverTime](const Reply& read) {
                const std::optional<json> row = OwnRow(read);
                if (!row) {
                    engine::logInfo("lobby", "stamina re-sync: own row not read");
                    if (NoticePopup_Script* n = NoticePopup_Script::Find(*w)) n->NoticePopup(서버와접속끊어짐);
                    return;
                }
                const rewards::StaminaPoolParams& p = *Pool(typeNum);
                const std::string key = TextIn(*row, "inDate");
                const int n = CountIn(*row, p.staminaName);
                const std::string t = TextIn(*row, p.staminaTimeName);
                const int maximum = MaxOf(typeNum);
                *StaminaCountOf(typeNum) = n;
                const rewards::StaminaResync r = rewards::StaminaResyncCal(n, t, serverTime, maximum);
                // The write lands only while the pool still holds what was read; a spend or a
                // refill in between makes it re-sync again.
                const json expected = {{p.staminaName, ValueIn(*row, p.staminaName)},
                                       {p.staminaTimeName, ValueIn(*row, p.staminaTimeName)}};
                // Shared by both kinds of write below. It captures by value, as this callback has
                // returned by the time the reply arrives.
                auto write = [this, w, typeNum, attempt, key, expected](json columns) {
                    w->service<GameServer>().client().async(
                        [key, expected, columns](Client& c) {
                            return c.updateIfUnchanged("AllData", key, expected, columns);
                        },
                        [this, typeNum, attempt](const Reply& done) {
                            // A 409 means the pool changed since it was read, so the whole re-sync
                            // starts over with fresh values. Tries 1 to 4 can lead to another one;
                            // the fifth ends in the log.
                            if (done.success) {
                                StaminaResyncRunning[typeNum] = false;
                                StaminaActionButtonView(typeNum, false);
                            } else if (done.statusCode == "409" && attempt < kResyncAttempts) {
                                StaminaResyncCode(typeNum, attempt + 1);
                            } else {
                                engine::logInfo("lobby", "stamina re-sync write failed: ", done.message);
                            }
                        });
                };
                if (r.write == rewards::StaminaResync::Write::TimeOnly) {
                    write(json{{p.staminaTimeName, r.time}});
                    return;
                }
                // A full pool has nothing to wait for, so its countdown text is emptied; otherwise
                // the remaining time is loaded for StaminaTickCode to count down.
                if (r.full) {
                    SetText(StaminaTextOf(typeNum, true), "");
                } else {
                    StaminaCountdownMin(typeNum) = r.countdownMin;
                    StaminaCountdownSec(typeNum) = r.countdownSec;
                }
                *StaminaCountOf(typeNum) = r.count;
                if (r.countdown) {
                    invokeRepeating(p.invokStr, 1, 1);
                    if (GameObject* button = StaminaActionButton(typeNum))
                        if (GameObject* num = button->findChild("NumText"))
                            if (auto* g = num->getComponent<engine::Graphic>())
                                g->setColor(r.count > 0 ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1));
                }
                StaminaCountTextView(typeNum);
                // Nothing to store, so the pool is released here. Otherwise the new count is
                // already on screen, and the write's reply does the releasing.
                if (r.write == rewards::StaminaResync::Write::None) {
                    StaminaResyncRunning[typeNum] = false;
                    StaminaActionButtonView(typeNum, false);
                    return;
                }
                write(json{{p.staminaName, r.count}, {p.staminaTimeName, r.time}});
            });
    });
}

// The repeating call is started by name and carries no argument, so each pool has a method of its
// own that adds the type.
void MainScene::StaminaTimer() { StaminaTickCode(0); }
void MainScene::BattleStaminaTimer() { StaminaTickCode(1); }
void MainScene::WorldBossStaminaTimer() { StaminaTickCode(2); }

// One second of a pool's countdown. When the time runs out, no point is added here: the ticks stop
// and a re-sync works out the count from the server clock, starting new ticks if needed.
void MainScene::StaminaTickCode(int typeNum) {
    const rewards::StaminaPoolParams* pool = Pool(typeNum);
    if (!pool) return;
    engine::Text* countdown = StaminaTextOf(typeNum, true);
    if (*StaminaCountOf(typeNum) < MaxOf(typeNum)) {
        int& minutes = StaminaCountdownMin(typeNum);
        int& seconds = StaminaCountdownSec(typeNum);
        if (!rewards::StaminaCountdownTick(minutes, seconds)) {
            cancelInvoke(pool->invokStr);
            SetText(countdown, "");
            // Every pool, the world boss's too, takes its point at 00:00 by a re-sync.
            StaminaTimerCal(typeNum);
            return;
        }
        SetText(countdown, D2(minutes) + ":" + D2(seconds));
    } else {
        // The count has reached the maximum since the last tick, so the countdown ends without a
        // re-sync.
        SetText(countdown, "");
        cancelInvoke(pool->invokStr);
    }
    StaminaCountTextView(typeNum);
}

// Spends one point and then starts what it pays for. The row is read first to see whether a point
// is there; the page's count is lowered ahead of the reply, which then confirms or corrects it.
// The start code at the end runs on success alone, so a refused spend starts nothing.
void MainScene::StaminaUserCal(int typeNum) {
    if (!Pool(typeNum)) return;
    Client& client = world().service<GameServer>().client();
    engine::World* w = &world();
    // Ends the waiting state of a spend that came to nothing: exploration gets its button back,
    // the world boss has its own fail code, and the competition has nothing to undo here.
    auto spendEnded = [this, typeNum] {
        if (typeNum == 0) StaminaActionButtonView(0, false);
        if (typeNum == 2) WorldBossPlayFailCode();
    };
    client.async([](Client& c) { return c.getMyRows("AllData", 1); }, [this, w, typeNum, spendEnded](const Reply& read) {
        const std::optional<json> row = OwnRow(read);
        if (!row) {
            engine::logInfo("lobby", "stamina spend: own row not read");
            spendEnded();
            return;
        }
        const rewards::StaminaPoolParams& p = *Pool(typeNum);
        const std::string key = TextIn(*row, "inDate");
        const int n = CountIn(*row, p.staminaName);
        const std::string t = TextIn(*row, p.staminaTimeName);
        const int maximum = MaxOf(typeNum);
        *StaminaCountOf(typeNum) = n;
        *StaminaTimeOf(typeNum) = t;
        Singleton* s = Singleton::instance;
        if (n <= 0) {
            if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(*w)) notice->NoticeSimple(스태미너부족);
            spendEnded();
            return;
        }
        // From here to the reply the exploration button is blocked, so that a second tap does not
        // spend another point.
        if (typeNum == 0) {
            if (s) s->PlaySFX(s->SoundName_SFX[91], s->SFXVolume * 0.6f, false, 1);
            StaminaActionButtonView(0, true);
        }
        // A full pool (or one without a time) starts counting from this spend.
        std::string startTime;
        // An empty startTime means that the running time stays. With a maximum of 5, a pool at 5
        // gets a new time, while one at 3 that has a time keeps it. If no time can be had, the
        // spend ends before the count is lowered.
        if (n >= maximum || t.empty()) {
            startTime = ServerTimeGet_R();
            if (startTime.empty()) {
                spendEnded();
                return;
            }
        }
        *StaminaCountOf(typeNum) = n - 1;
        // The page's count now runs ahead of the server: 3 has become 2, returns to 3 if the spend
        // fails, and drops to 0 on a 409.
        StaminaUserCalNum = n - 1;
        StaminaUserCalTime = startTime.empty() ? t : startTime;
        const std::string countColumn = p.staminaName, timeColumn = p.staminaTimeName;
        w->service<GameServer>().client().async(
            [key, countColumn, timeColumn, maximum, startTime](Client& c) {
                return c.spendPoint("AllData", key, countColumn, timeColumn, maximum, startTime);
            },
            [this, w, typeNum, spendEnded, countColumn, timeColumn](const Reply& spent) {
                if (!spent.success) {
                    engine::logInfo("lobby", "stamina spend refused: ", spent.statusCode, " ", spent.message);
                    if (spent.statusCode == "409") {
                        // Another device took the last point first.
                        *StaminaCountOf(typeNum) = 0;
                        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(*w)) notice->NoticeSimple(스태미너부족);
                    } else {
                        *StaminaCountOf(typeNum) += 1;  // nothing was spent
                    }
                    StaminaCountTextView(typeNum);
                    spendEnded();
                    return;
                }
                // The reply's row replaces the guess, so a change made elsewhere shows up too. A
                // reply without a row reads as count 0 and no time.
                const json row = platform::server::flattenRow(spent.json.value("row", json::object()));
                *StaminaCountOf(typeNum) = CountIn(row, countColumn);
                *StaminaTimeOf(typeNum) = TextIn(row, timeColumn);
                StaminaUserCalTime = *StaminaTimeOf(typeNum);
                StaminaCountTextView(typeNum);
                Singleton* s = Singleton::instance;
                switch (typeNum) {
                    case 0: {
                        if (s) {
                            s->QuestCompleteCode(1, 5, 1);
                            s->QuestCompleteCode(0, 5, 1);
                        }
                        StaminaActionButtonView(0, false);
                        // The result view opens with the bar at 0 before SearchResult reads the
                        // boss; without the reset, the full bar of the last run would stand there
                        // until SearchLoading begins.
                        GameObject* image = w->find("SearchViewRoot");
                        image = image ? image->findChild("SearchImage") : nullptr;
                        if (image) {
                            image->setActive(true);
                            if (GameObject* bar = image->find("LoadingBar"))
                                if (auto* slider = bar->getComponent<engine::Slider>()) slider->setValue(0);
                            if (GameObject* boss = image->find("BossFindBack/boss")) boss->setActive(false);
                        }
                        SearchResult(1);
                        // Refreshes the pool after the spend and restarts its countdown, which a
                        // spend from a full pool has just set going.
                        StaminaTimerCal(0);
                        break;
                    }
                    case 1:
                        if (s) s->SceneFadeMake("GameScene", true);
                        break;
                    case 2: WorldBossPlayButtonTouch_code(); break;
                    default: break;
                }
            });
    });
}
