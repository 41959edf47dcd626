// The quest window: main quests with endless levels and daily quests, their cells, the two tabs,
// the claims and the notice dots. Also the close of the lobby's shared reward popup.

#include <string>

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/economy/quests/QuestMaths.h"
#include "lobby/shell/MainScene.h"

namespace {

// Null in gives null out, here and in the helpers below, so lookups can be chained and a missing
// scene object skips its update.
engine::GameObject* FirstChild(engine::GameObject* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }
// A negative int cast to size_t becomes huge and fails the bound check, so it gives null too.
engine::GameObject* Child(engine::GameObject* o, size_t i) { return o && i < o->childCount() ? o->child(i) : nullptr; }

void Show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void SetText(engine::GameObject* o, const std::string& text) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}

void SetTerm(engine::GameObject* o, const std::string& term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

void OnClick(engine::GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

void SetInteractable(engine::GameObject* o, bool on) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->setInteractable(on);
}

// The bar and its fill picture move together.
void SetBar(engine::GameObject* slider, float value) {
    if (!slider) return;
    // Set without notifying, so a redraw does not look like the player moving the slider.
    if (auto* s = slider->getComponent<engine::Slider>()) s->setValueWithoutNotify(value);
    if (engine::GameObject* fill = slider->findChild("Fill"))
        if (auto* image = fill->getComponent<engine::Image>()) image->setFillAmount(value);
}

// Goes through the icons and leaves on the one whose object name equals the item code. A code
// without an icon hides them all.
void ShowItemIcon(engine::GameObject* icons, const std::string& item) {
    for (size_t i = 0; icons && i < icons->childCount(); ++i) Show(icons->child(i), icons->child(i)->name() == item);
}

void SetTextColor(engine::GameObject* o, engine::Color c) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setColor(c);
}

// Reads past either end give 0, false or an empty string. A quest missing from the target table
// thus gets target 0, which never counts as complete.
int At(const std::vector<int>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0; }
bool AtB(const std::vector<bool>& v, int i) { return i >= 0 && size_t(i) < v.size() && v[size_t(i)]; }
std::string AtS(const std::vector<std::string>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : ""; }

// k is the quest's own index into the Singleton arrays, not its place in the list; the Seq arrays
// translate from one to the other.
quests::MainLevel MainLevelOf(const Singleton& s, int k) {
    return quests::MainQuestLevel(At(s.MainQuestCompleteNumber, k), At(s.MainQuest, k), At(s.MainQuestNumber, k),
                                  At(s.MainQuestRewardNumber, k));
}

bool DailyClaimable(const Singleton& s, int k) {
    return quests::DailyComplete(At(s.DailyQuestNumber, k), At(s.DailyQuestCompleteNumber, k)) &&
           !AtB(s.DailyQuestRewardGetCheck, k);
}

}  // namespace

// Tab 0 is the daily quests and tab 1 the main quests, the same numbers as typeNum in the claim.
engine::GameObject* MainScene::QuestTab(int num) const {
    engine::GameObject* window = FirstChild(QuestRoot);
    return Child(window ? window->find("Tapbar/Grid") : nullptr, size_t(num));
}

engine::GameObject* MainScene::QuestEtcDot() const {
    engine::GameObject* grid = ETCButtonRoot ? ETCButtonRoot->find("Back/ETCGrid") : nullptr;
    engine::GameObject* button = Child(grid, size_t(QuestNoticeDotNumber));
    return button ? button->findChild("NoticeDot") : nullptr;
}

// Wires the buttons that exist before the window is first opened and lights the dots. Clearing
// QuestFirstCheck makes the next QuestButtonTouch build the cells and look up both content objects
// anew.
void MainScene::QuestMake() {
    engine::World& w = world();
    Singleton* s = Singleton::instance;
    QuestFirstCheck = false;
    // The copy under StageSelectBack is preferred; the search of the whole world is only the
    // fallback.
    ETCButtonRoot = StageSelectBack ? StageSelectBack->findChild("ETCButtonRoot") : nullptr;
    if (!ETCButtonRoot) ETCButtonRoot = w.find("ETCButtonRoot");
    engine::GameObject* grid = ETCButtonRoot ? ETCButtonRoot->find("Back/ETCGrid") : nullptr;
    OnClick(Child(grid, 0), [this] { QuestButtonTouch(); });
    QuestRoot = w.find("QuestRoot");
    if (engine::GameObject* window = FirstChild(QuestRoot))
        OnClick(window->findChild("CloseButton"), [this] { QuestCloseButtonTouch(); });
    engine::GameObject* rewards = RewardRoot.get();
    if (engine::GameObject* view = FirstChild(rewards ? rewards->findChild("Panel2") : nullptr))
        OnClick(view->findChild("CloseButton"), [this] { QuestRewardCloseTouch(); });
    // The buttons above are wired even without the Singleton; only the dots need its data.
    if (!s) return;

    // The dots of what can be claimed now; the start's daily reset comes after this.
    for (int i = 0; i < s->DailyQuestCount && size_t(i) < s->DailyQuestSeq.size(); ++i)
        if (DailyClaimable(*s, s->DailyQuestSeq[size_t(i)])) {
            // No cells exist yet, so the dots are worked out straight from the saved numbers
            // instead of through the view methods.
            Show(QuestTab(0) ? QuestTab(0)->findChild("NoticeDot") : nullptr, true);
            Show(QuestEtcDot(), true);
        }
    for (int k : s->MainQuestSeq)
        if (MainLevelOf(*s, k).complete) {
            Show(QuestTab(1) ? QuestTab(1)->findChild("NoticeDot") : nullptr, true);
            Show(QuestEtcDot(), true);
        }
}

// Opens the window: the first time it builds the cells and wires the tabs, and on later opens it
// only redraws. The cells must exist before the view methods run, since those skip a missing cell.
void MainScene::QuestButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Quest;
    s->ButtonSoundSFX();
    engine::GameObject* window = FirstChild(QuestRoot);
    Show(window, true);
    // Guards against a second set of cells and a second listener on the tabs, which would handle
    // one tap twice.
    if (!QuestFirstCheck && window) {
        QuestFirstCheck = true;
        DailyContent = window->find("Scroll View/Viewport/DailyContent");
        MainContent = window->find("Scroll View/Viewport/MainContent");
        OnClick(QuestTab(0), [this] { QuestTypeButtonTouch(0); });
        OnClick(QuestTab(1), [this] { QuestTypeButtonTouch(1); });
        auto makeCells = [this](engine::GameObject* content, int count, int typeNum) {
            // Cells are made in list order, so cell i shows the quest at Seq[i]. The view methods
            // find a cell by that position, so nothing else may be inserted among the content's
            // children.
            for (int i = 0; content && i < count; ++i) {
                engine::GameObject* cell = engine::Resources::instantiate(world(), "4UI/QuestCell", content);
                if (!cell) return;
                // i is captured by value and is the list position; QuestGetRewardButtonTouch turns
                // it into the quest index.
                OnClick(cell->findChild("ItemBack"), [this, typeNum, i] { QuestGetRewardButtonTouch(typeNum, i); });
                Show(cell->findChild("FImage"), i == 0);
                Show(cell->findChild("FImage1"), i == 0);
            }
        };
        makeCells(DailyContent, s->DailyQuestCount, 0);
        makeCells(MainContent, int(s->MainQuestSeq.size()), 1);
        // The window opens on the main quests; the tabs switch from there.
        QuestTabShow(1);
    }
    // Drawn here first because DailyQuestCheckCode returns early when the day has not changed and
    // then draws nothing.
    for (int i = 0; i < s->DailyQuestCount; ++i) DailyQuestViewCode(i);
    for (int i = 0; i < int(s->MainQuestSeq.size()); ++i) QuestViewCode(i);
    // The first 1 redraws the daily cells after a reset, the second shows the loading overlay
    // while the server is asked.
    DailyQuestCheckCode(1, 1);
}

// Both lists share one scroll view, so switching means handing it the other content as well as
// toggling visibility; otherwise it would go on scrolling the hidden list. A num other than 1
// picks the daily list.
void MainScene::QuestTabShow(int num) {
    engine::GameObject* window = FirstChild(QuestRoot);
    engine::GameObject* chosen = num == 1 ? MainContent : DailyContent;
    engine::GameObject* other = num == 1 ? DailyContent : MainContent;
    if (engine::GameObject* view = window ? window->findChild("Scroll View") : nullptr)
        if (auto* scroll = view->getComponent<engine::ScrollRect>()) scroll->setContent(chosen);
    Show(chosen, true);
    Show(other, false);
    engine::GameObject* chosenTab = QuestTab(num);
    engine::GameObject* otherTab = QuestTab(num == 1 ? 0 : 1);
    if (otherTab) {
        Show(otherTab->findChild("Image"), false);
        SetTextColor(otherTab->findChild("Text"), engine::Color(1, 1, 1, 0.5f));
    }
    if (chosenTab) {
        Show(chosenTab->findChild("Image"), true);
        SetTextColor(chosenTab->findChild("Text"), engine::Color(1, 1, 1, 1));
    }
}

void MainScene::QuestTypeButtonTouch(int num) {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    QuestTabShow(num == 1 ? 1 : 0);
}

// ia is the cell's position and k the quest's index. With progress 3 and target 5 the label reads
// "3/5", the bar stands at 0.6 and the claim button is off.
void MainScene::DailyQuestViewCode(int ia) {
    Singleton* s = Singleton::instance;
    engine::GameObject* cell = Child(DailyContent, size_t(ia));
    if (!s || !cell || ia < 0 || size_t(ia) >= s->DailyQuestSeq.size()) return;
    const int k = s->DailyQuestSeq[size_t(ia)];
    const int progress = At(s->DailyQuestNumber, k), target = At(s->DailyQuestCompleteNumber, k);
    const bool complete = quests::DailyComplete(progress, target);
    const bool taken = AtB(s->DailyQuestRewardGetCheck, k);
    SetTerm(cell->findChild("QuestText"), AtS(s->DailyQuestRewardLocalStr, k));
    engine::GameObject* claim = cell->findChild("ItemBack");
    if (claim) {
        SetText(claim->findChild("GetNumberText"), std::to_string(At(s->DailyQuestRewardNumber, k)));
        ShowItemIcon(claim->findChild("ItemIcon"), AtS(s->DailyQuestRewardStr, k));
    }
    engine::GameObject* bar = cell->findChild("Slider");
    SetText(bar ? bar->findChild("NText") : nullptr, std::to_string(progress) + "/" + std::to_string(target));
    SetBar(bar, quests::Ratio(progress, target));
    // The button is live only between completion and claim; after the claim it is off and the
    // Clear mark shows.
    SetInteractable(claim, complete && !taken);
    Show(cell->findChild("Clear"), taken);
    // A redraw only ever lights the dots. Turning them off is left to the claim, because one
    // unfinished quest says nothing about the others.
    if (complete && !taken) {
        Show(QuestTab(0) ? QuestTab(0)->findChild("NoticeDot") : nullptr, true);
        Show(QuestEtcDot(), true);
    }
}

// Shows progress within the current level, not the running total. With base 10, level 1 and
// progress 25 the earlier level used 10, so the label reads "15/20" and the bar stands at 0.75.
void MainScene::QuestViewCode(int ia) {
    Singleton* s = Singleton::instance;
    engine::GameObject* cell = Child(MainContent, size_t(ia));
    if (!s || !cell || ia < 0 || size_t(ia) >= s->MainQuestSeq.size()) return;
    const int k = s->MainQuestSeq[size_t(ia)];
    const quests::MainLevel level = MainLevelOf(*s, k);
    SetTerm(cell->findChild("QuestText"), AtS(s->MainQuestRewardLocalStr, k));
    engine::GameObject* claim = cell->findChild("ItemBack");
    if (claim) {
        SetText(claim->findChild("GetNumberText"), std::to_string(level.reward));
        ShowItemIcon(claim->findChild("ItemIcon"), AtS(s->MainQuestRewardStr, k));
    }
    engine::GameObject* bar = cell->findChild("Slider");
    SetText(bar ? bar->findChild("NText") : nullptr, std::to_string(level.shown) + "/" + quests::TargetText(level.target));
    SetBar(bar, quests::Ratio(level.shown, level.target));
    if (engine::GameObject* seq = cell->findChild("SImage")) SetText(seq->findChild("QuestSeqText"), std::to_string(At(s->MainQuest, k)));
    // There is no taken flag for main quests: a claim raises the level, and the new target decides
    // whether the button stays live.
    SetInteractable(claim, level.complete);
    if (level.complete) {
        Show(QuestTab(1) ? QuestTab(1)->findChild("NoticeDot") : nullptr, true);
        Show(QuestEtcDot(), true);
    }
}

// Pays one quest: check the claim, get the server time for a daily one, clear the popup, book the
// item, mark the quest as paid, redraw and send the result. What can refuse the claim comes before
// the first change, so a refusal leaves the saved data as it was.
void MainScene::QuestGetRewardButtonTouch(int typeNum, int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    // Bound by reference to the list the cells were made from; num is a position in it and is
    // checked before use.
    const std::vector<int>& seq = typeNum == 1 ? s->MainQuestSeq : s->DailyQuestSeq;
    if (num < 0 || size_t(num) >= seq.size()) return;
    const int k = seq[size_t(num)];
    // The button is only enabled for a claimable quest; a press that still gets here otherwise
    // (a double tap before the redraw) pays nothing.
    if (typeNum == 1 ? !MainLevelOf(*s, k).complete : !DailyClaimable(*s, k)) return;
    s->ButtonSoundSFX();

    std::string time;
    if (typeNum != 1) {
        // Main quests skip this because their claims carry no date.
        time = ServerTimeGet_R();
        if (time.empty()) {
            // Without the server's time the claim could not be dated: a later reset would zero
            // the quest's progress on a reward already paid. Nothing is booked.
            if (NoticePopup_Script* notice = NoticePopup_Script::Find(world())) notice->NoticePopup(서버와접속끊어짐);
            return;
        }
    }

    engine::GameObject* root = RewardRoot.get();
    engine::GameObject* panel = root ? root->findChild("Panel2") : nullptr;
    Show(panel, true);
    // Clears the cells of the previous reward, last child first. The loop relies on destroy
    // lowering childCount at once; a delayed removal would keep it running.
    if (engine::GameObject* grid = FirstChild(panel) ? FirstChild(panel)->findChild("RewardGrid") : nullptr)
        while (grid->childCount() > 0) world().destroy(grid->child(grid->childCount() - 1));
    RewardGetViewAni();

    nlohmann::ordered_json param = AllItemParam();
    if (typeNum == 1) {
        // Taken before MainQuest is raised, so the level just finished is paid: with a base reward
        // of 5 at level 2 that is 15, where reading it afterwards would give 20.
        const quests::MainLevel level = MainLevelOf(*s, k);
        const int reward = quests::ClampToInt(level.reward);
        const std::string item = AtS(s->MainQuestRewardStr, k);
        s->ItemConnectCode_Add_Save(item, reward);
        RewardCellsCode(item, reward);
        AllItemReset();
        // The progress counter is left alone; the higher level alone moves the part already used.
        // With base 10 and progress 35, levels 0 and 1 can be claimed in a row, leaving 5 toward
        // the 40 of level 2.
        s->MainQuest[size_t(k)] += 1;
        s->SaveKey(s->MainQuest_Key);
        // The tab's dot goes off before the redraw, and QuestViewCode lights it again if a main
        // quest is still complete. The other way round would wipe that result.
        Show(QuestTab(1) ? QuestTab(1)->findChild("NoticeDot") : nullptr, false);
        Show(QuestEtcDot(), false);
        for (int i = 0; i < int(s->MainQuestSeq.size()); ++i) QuestViewCode(i);
        // Built after the booking, and the level goes into the same set of values, so item and
        // level are sent together and not as two separate saves.
        param = AllItemParam();
        param[s->MainQuest_Key] = s->MainQuest;
    } else {
        // DailyQuestCheckCode compares against this stamp, so the next reset is judged from the
        // time of the claim.
        s->DailyQuestTimeSave = time;
        s->SaveKey(s->DailyQuestTimeSave_Key);
        // Set before the redraw, which reads it to turn the button off and show the mark.
        // DailyQuestNumber keeps its value until the reset, so the bar of a claimed quest stays
        // full.
        s->DailyQuestRewardGetCheck[size_t(k)] = true;
        s->SaveKey(s->DailyQuestRewardGetCheck_Key);
        const std::string item = AtS(s->DailyQuestRewardStr, k);
        const int reward = At(s->DailyQuestRewardNumber, k);
        s->ItemConnectCode_Add_Save(item, reward);
        RewardCellsCode(item, reward);
        AllItemReset();
        Show(QuestTab(0) ? QuestTab(0)->findChild("NoticeDot") : nullptr, false);
        Show(QuestEtcDot(), false);
        for (int i = 0; i < s->DailyQuestCount; ++i) DailyQuestViewCode(i);
        // As with the main quests, collected only after the item is booked; the stamp and the
        // taken flags travel with it.
        param = AllItemParam();
        param[s->DailyQuestTimeSave_Key] = s->DailyQuestTimeSave;
        param[s->DailyQuestRewardGetCheck_Key] = s->DailyQuestRewardGetCheck;
    }
    ServerDataSave(nlohmann::json(param), "QuestSave", false);
}

// Only hides the window. The cells, the wiring and the chosen tab stay, so the next open shows the
// same tab with fresh numbers.
void MainScene::QuestCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Home;
    s->ButtonSoundSFX();
    Show(FirstChild(QuestRoot), false);
}

// Hides just Panel2 of the reward root and leaves its cells for the next claim to clear.
// BackButtonState is not touched, so a quest window open beneath stays the current one.
void MainScene::QuestRewardCloseTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    engine::GameObject* root = RewardRoot.get();
    Show(root ? root->findChild("Panel2") : nullptr, false);
    s->BackButton_RewardGet = false;
}
