// Attendance: a 30-day calendar. Once per UTC day the next day of the cycle may be taken; after
// day 30 the cycle starts again at day 1. The rewards come from the table "AttendanceData",
// which the start has already checked, so its 30 cells can be indexed by the days taken.

#include <algorithm>

#include "core/Singleton.h"
#include "core/server/ServerDay.h"
#include "core/tables/AttendanceTable.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "lobby/economy/EconomyUi.h"
#include "lobby/shell/MainScene.h"

using engine::GameObject;
using namespace economy_ui;

namespace {

// The days taken in this cycle, read safely from the save (0..30).
int DaysTaken(const Singleton& s) { return std::clamp(s.AttendanceNumber, 0, AttendanceCycleDays); }

// The name term of an item the calendar pays; others have none.
std::string ItemNameTerm(const std::string& code) {
    // Keys are the item codes as the table spells them, compared exactly.
    static const std::pair<const char*, const char*> kNames[] = {
        {"Gold", "골드"},
        {"Gem", "보석"},
        {"Token", "토큰"},
        {"NormalHeroTicket", "일반영웅소환권"},
        {"NormalArtifactStone", "일반아티팩트소환석"},
        {"LegendHeroTicket", "전설영웅소환권"},
        {"LegendArtifactStone", "전설아티팩트소환석"},
    };
    for (const auto& [item, term] : kNames)
        if (code == item) return term;
    // The empty term makes AttendanceItemNameViewButtonTouch blank the label.
    return "";
}

}  // namespace

// Cells are indexed from zero, so day 1 is cell 0. Until the first opening has filled the grid
// this gives nullptr, as it does for a negative or too large index, and callers test for that.
GameObject* MainScene::AttendanceCell(int i) const {
    GameObject* window = FirstChild(AttendanceRoot);
    GameObject* grid = window ? window->findChild("Grid") : nullptr;
    return grid && i >= 0 && size_t(i) < grid->childCount() ? grid->child(size_t(i)) : nullptr;
}

// Connects the lobby button and decides at once whether its dot is lit. It passes 0 to the check
// because the day cells don't exist before the window is first opened.
void MainScene::AttendanceMake() {
    engine::World& w = world();
    AttendanceRoot = w.find("AttendanceRoot");
    // The position in the button row; the same number addresses the button here and its dot later.
    AttendanceNoticeDotNumber = 2;
    OnClick(EtcButton(w, AttendanceNoticeDotNumber), [this] { AttendanceButtonTouch(); });
    AttendanceNoticCheck(0);
}

// Compares the saved claim time with the server's and leaves the answer in AttendanceCheck,
// without which AttendanceGetButtonTouch pays nothing. With `check` 1 it also marks the calendar's
// cells; with 0 it touches no cell.
void MainScene::AttendanceNoticCheck(int check) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // Closed first, so that each early return below leaves the claim closed.
    AttendanceCheck = false;
    const std::string serverTime = ServerTimeGet_R();
    if (serverTime.empty()) {
        engine::logInfo("lobby", "값이 비어있음");
        return;
    }
    if (s->AttendanceTime.empty()) engine::logInfo("lobby", "첫출석체크");
    const int taken = DaysTaken(*s);
    if (ServerDayChangeCheck(s->AttendanceTime, serverTime) != ServerDayChange::NewDay) {
        // Today's day is taken: it keeps its mark.
        if (check == 1 && taken >= 1) Show(AttendanceCell(taken - 1) ? AttendanceCell(taken - 1)->findChild("TodayEffect") : nullptr, true);
        engine::logInfo("lobby", "출석체크불가능//");
        return;
    }
    AttendanceCheck = true;
    engine::logInfo("lobby", "출석체크가능");
    if (check == 1) {
        // A full calendar has no cell 30 to light, so the covers come off and day 1 is due again.
        if (taken >= AttendanceCycleDays) {
            // A new cycle: the calendar starts over.
            for (int i = 0; i < AttendanceTotalDay; ++i)
                if (GameObject* cell = AttendanceCell(i)) Show(cell->findChild("Clear"), false);
            if (GameObject* cell = AttendanceCell(0)) Show(cell->findChild("TodayEffect"), true);
        } else if (GameObject* cell = AttendanceCell(taken)) {
            // The number of days taken is also the index of the next cell: with 12 taken, cell 12
            // lights up, which is day 13.
            Show(cell->findChild("TodayEffect"), true);
        }
    }
    EtcNoticeDot(world(), AttendanceNoticeDotNumber, true);
}

// Opens the window, building the cells on the first opening, and then refreshes the marks on each
// one.
void MainScene::AttendanceButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Attendance;
    s->ButtonSoundSFX();
    GameObject* window = FirstChild(AttendanceRoot);
    if (!window) return;
    window->setActive(true);
    // The flag keeps later openings from adding the cells and the close handler a second time.
    if (!AttendanceFirstCheck) {
        AttendanceFirstCheck = true;
        OnClick(window->findChild("CloseButton"), [this] { AttendanceCloseButtonTouch(); });
        std::string error;
        TableError tableError;
        CSVTable rows = CSVReader::Read("AttendanceData", &error);
        std::optional<std::vector<AttendanceDay>> days;
        // A read error skips the build, so `days` stays empty for either kind of failure and
        // `error` tells which message to log.
        if (error.empty()) days = BuildAttendanceTable(rows, tableError);
        // The start refuses a broken table; a calendar without one stays empty.
        if (!days) engine::logError("lobby", "출석 테이블 오류: ", error.empty() ? tableError.text() : error);
        // Zero after a failure: the loops below do nothing and AttendanceGetButtonTouch turns
        // every press away.
        AttendanceTotalDay = days ? int(days->size()) : 0;
        GameObject* grid = window->findChild("Grid");
        const int taken = DaysTaken(*s);
        for (int i = 0; grid && i < AttendanceTotalDay; ++i) {
            const AttendanceDay& day = (*days)[size_t(i)];
            GameObject* cell = engine::Resources::instantiate(world(), "4UI/AttendanceCell", grid);
            if (!cell) break;
            // The index is captured by value, since the handler runs long after the loop.
            OnClick(cell, [this, i] { AttendanceGetButtonTouch(i); });
            SetText(cell->findChild("DayNumberText"), "DAY " + std::to_string(day.day));
            ShowIcon(cell->findChild("ItemIcon"), day.item);
            Show(cell->findChild("GetNumText"), true);
            SetText(cell->findChild("GetNumText"), std::to_string(day.count));
            // The claim and the name label read the reward from these arrays by cell index, after
            // the local table is gone.
            Attendance_ItemName[size_t(i)] = day.item;
            Attendance_Count[size_t(i)] = day.count;
            // With 3 days taken, cells 0, 1 and 2 are covered. With 30 taken all are, until the
            // check below finds a new day and uncovers them.
            Show(cell->findChild("Clear"), i < taken);
        }
        // Indices 4, 9, 14 and so on are days 5, 10, 15.
        for (int i = 4; i < AttendanceTotalDay; i += 5)
            if (GameObject* cell = AttendanceCell(i)) Show(cell->findChild("back2"), true);
    }
    // Has to follow the building, because it looks the cells up to mark them.
    AttendanceNoticCheck(1);
    Step("DailyQuestCheckCode", [this] { DailyQuestCheckCode(0, 1); });
}

// A press on any cell shows its item's name; a press on the due cell also claims it if the last
// check opened the claim. The day is booked and saved before the reward is paid, and the whole row
// is sent last.
void MainScene::AttendanceGetButtonTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s || num < 0 || num >= AttendanceTotalDay) return;
    s->ButtonSoundSFX();
    engine::logInfo("lobby", "Day:", num + 1);
    // Stands before the tests for the due day, so that taken and future days show their names too.
    AttendanceItemNameViewButtonTouch(num);
    const int taken = DaysTaken(*s);
    // With 12 days taken, cell 12 is due; with all 30 taken, cell 0 of the next cycle.
    const int due = taken < AttendanceCycleDays ? taken : 0;
    if (num != due) return;
    // Read afresh, because this value becomes the saved claim time that the next check compares
    // with.
    const std::string serverTime = ServerTimeGet_R();
    if (serverTime.empty()) {
        engine::logInfo("lobby", "출석체크 아이콘 버튼 터치--값이 비어있음");
        AttendanceCheck = false;
        return;
    }
    // After today's claim the next cell counts as due, and this test is what stops a press on it.
    if (!AttendanceCheck) return;

    // Closed before anything is paid, so a second press can't collect again.
    AttendanceCheck = false;
    EtcNoticeDot(world(), AttendanceNoticeDotNumber, false);
    if (GameObject* cell = AttendanceCell(num)) Show(cell->findChild("Clear"), true);
    // Goes from 29 to 30, and from 30 to 1 rather than 0, because this claim is already day 1 of
    // the new cycle.
    s->AttendanceNumber = taken < AttendanceCycleDays ? taken + 1 : 1;
    s->AttendanceTime = serverTime;
    s->SaveKeys({s->AttendanceNumber_Key, s->AttendanceTime_Key});

    // The reward panel is emptied of earlier cells before RewardCellsCode is called for this
    // reward.
    if (GameObject* panel = RewardRoot.get() ? RewardRoot.get()->findChild("Panel2") : nullptr) {
        panel->setActive(true);
        GameObject* rewardGrid = FirstChild(panel) ? FirstChild(panel)->findChild("RewardGrid") : nullptr;
        while (rewardGrid && rewardGrid->childCount() > 0) world().destroy(rewardGrid->child(0));
        RewardGetViewAni();
    }
    // The test against AttendanceTotalDay at the top keeps `num` within the entries the building
    // loop filled.
    s->ItemConnectCode_Add_Save(Attendance_ItemName[size_t(num)], Attendance_Count[size_t(num)]);
    RewardCellsCode(Attendance_ItemName[size_t(num)], Attendance_Count[size_t(num)]);
    AllItemReset();
    s->QuestCompleteCode(1, eQuest_Login, 1);
    s->QuestCompleteCode(0, eQuest_Login, 1);
    s->QuestCompleteCode(1, eQuest_PremiumLogin, 1);
    s->QuestCompleteCode(0, eQuest_PremiumLogin, 1);
    // The whole row, blocking; a failure says so itself and the claim stays.
    s->Server_SaveData(0, 1, true, LoadingOverlay());
}

// Unfolds the name label of a cell by its Y scale, holds it and folds it again.
void MainScene::AttendanceItemNameViewButtonTouch(int num) {
    GameObject* cell = AttendanceCell(num);
    // A negative number needs no test of its own, since AttendanceCell gives nullptr for it.
    if (!cell || num >= int(Attendance_ItemName.size())) return;
    const std::string& code = Attendance_ItemName[size_t(num)];
    engine::logInfo("lobby", "선택한 출석체크버튼 : ", code);
    GameObject* root = cell->findChild("ItemNameRoot");
    if (!root) return;
    const std::string term = ItemNameTerm(code);
    if (GameObject* label = root->findChild("ItemNameText")) {
        Term(label, term);
        if (term.empty()) SetText(label, "");
    }
    auto& tweens = world().service<engine::TweenRunner>();
    // A repeated press would otherwise leave two sequences driving the same scale.
    tweens.killTarget(root);
    auto seq = tweens.sequence();
    // Opening, pause and closing take 0.2 + 1.0 + 0.2 = 1.4 seconds.
    seq->append(tweens.scaleY(root, 1, 0.2f)).appendInterval(1.0f).append(tweens.scaleY(root, 0, 0.2f));
}

// Hides the window but keeps its cells for the next opening. The hiding doesn't depend on the
// Singleton; the sound and the back button state do.
void MainScene::AttendanceCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (s) s->ButtonSoundSFX();
    Show(FirstChild(AttendanceRoot), false);
    if (s) s->BackButtonState = eMain_Home;
}
