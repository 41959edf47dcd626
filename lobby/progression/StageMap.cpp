// The stage map: nine titles of thirty stages, built once per lobby scene from what the player
// has cleared; the stage page, title paging, a stage's info with its rewards, and the start of a
// normal stage.

#include "core/Singleton.h"
#include "core/singleton/StageKind.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "lobby/progression/StageLines.h"
#include "lobby/shell/MainScene.h"

using ui::FirstChild;
using ui::OnClick;
using ui::SetText;
using ui::Show;

namespace {

using engine::Color;
using engine::GameObject;

// A null object, or one without a Graphic, is skipped, so callers can pass the result of a child
// lookup unchecked.
void SetColor(GameObject* o, Color c) {
    if (auto* g = o ? o->getComponent<engine::Graphic>() : nullptr) g->setColor(c);
}

// A line's segments and their inner images, dim (not reached) or lit.
void LineLook(GameObject* line, bool lit) {
    // A null line runs the loop zero times. The two looks swap dark and light between a segment
    // and its inner image, so both have to be set together.
    for (size_t i = 0; line && i < line->childCount(); ++i) {
        GameObject* segment = line->child(i);
        SetColor(segment, lit ? Color(0, 0, 0, 0.6f) : Color(1, 1, 1, 0.3f));
        SetColor(FirstChild(segment), lit ? Color(1, 1, 1, 0.9f) : Color(0, 0, 0, 0.5f));
    }
}

// Changes only the focus mark and the two default looks. It leaves Stage_Active and Icon_Clear
// alone, so calling it on a cleared stage puts the focus back on, and the order of calls in
// StageMenuMake matters.
void MakeReachable(GameObject* button) {
    if (!button) return;
    Show(button->findChild("Focus"), true);
    Show(button->findChild("Stage_Default"), false);
    Show(button->findChild("Stage_Default2"), false);
}

// Title and stage are used as indexes without subtracting 1: title 1, stage 5 reads [1][5]. An
// index outside the table counts as not cleared, and rows may differ in length.
bool Cleared(const Singleton& s, int title, int stage) {
    return title >= 0 && size_t(title) < s.N_StageClearCheck.size() && stage >= 0 &&
           size_t(stage) < s.N_StageClearCheck[size_t(title)].size() && s.N_StageClearCheck[size_t(title)][size_t(stage)];
}

// The indexes are item, title, stage. A negative t or s becomes a huge size_t and fails the bound,
// so a bad index gives 0, which the reward rows treat as no reward.
int Grid(const Singleton::IntGrid3& g, int item, int t, int s) {
    if (item < 0 || size_t(item) >= g.size() || size_t(t) >= g[size_t(item)].size() ||
        size_t(s) >= g[size_t(item)][size_t(t)].size())
        return 0;
    return g[size_t(item)][size_t(t)][size_t(s)];
}

// The same lookup for icon names; outside the table the name is empty.
std::string Grid(const Singleton::StringGrid3& g, int item, int t, int s) {
    if (item < 0 || size_t(item) >= g.size() || size_t(t) >= g[size_t(item)].size() ||
        size_t(s) >= g[size_t(item)][size_t(t)].size())
        return {};
    return g[size_t(item)][size_t(t)][size_t(s)];
}

// Slot `slot` of a reward row: shown with the one icon `icon` and its text.
void RewardSlot(GameObject* row, int slot, const std::string& icon, const std::string& text) {
    if (!row || slot < 0 || size_t(slot) >= row->childCount()) return;  // a row has 5 slots
    GameObject* cell = row->child(size_t(slot));
    cell->setActive(true);
    // Icons are picked by child name. A name that matches no child leaves the cell shown with its
    // text but without an icon.
    if (GameObject* icons = cell->findChild("ItemIcon"))
        for (size_t i = 0; i < icons->childCount(); ++i) Show(icons->child(i), icons->child(i)->name() == icon);
    SetText(cell->findChild("RewardNumberText"), text);
}

// The info's buttons, stage text and reward rows are looked up under the first child of
// NormalStageBack, so that child has to stay first.
GameObject* NormalStagePanel(GameObject* info) { return FirstChild(info ? info->findChild("NormalStageBack") : nullptr); }

}  // namespace

engine::GameObject* MainScene::StageScrollBar() const {
    return StageScrollView ? StageScrollView->findChild("Scrollbar Vertical") : nullptr;
}

// Works in passes that depend on each other: find the pages, create the stage buttons, dim the
// lines, then light lines and stages from the clear table, and last mark the stage in progress.
// The buttons must exist before the marking passes, which look them up as children of their slots.
// Without a Singleton nothing is built.
void MainScene::StageMenuMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    C_StageAllNumber = 30;
    StageSelectBack = w.find("StageSelectBack");
    Show(StageSelectBack, true);
    GameObject* normal = w.find("NormalStageButton");
    NormalStageButton = normal ? normal->findChild("Button") : nullptr;
    OnClick(NormalStageButton, [this] { NormalStageButtonTouch(); });
    StageBackRoot = w.find("StageBackRoot");
    StageBackRoot1 = w.find("StageBackRoot1");
    GameObject* overlay = FirstChild(StageBackRoot1);
    GameObject* page = FirstChild(StageBackRoot);
    StageInfo = overlay ? overlay->findChild("StageInfo") : nullptr;
    NextUpdateRoot = page ? page->findChild("NextUpdateRoot") : nullptr;
    GameObject* paging = overlay ? overlay->findChild("StagePrevNextRoot") : nullptr;
    // The paging buttons are told apart by position, next first and previous second. With fewer
    // than two children both stay null.
    NextButton = paging && paging->childCount() > 1 ? paging->child(0) : nullptr;
    PrevButton = paging && paging->childCount() > 1 ? paging->child(1) : nullptr;
    OnClick(NextButton, [this] { NextTitleButtonTouch(); });
    OnClick(PrevButton, [this] { PrevTitleButtonTouch(); });
    StageScrollView = page ? page->findChild("StageScrollView") : nullptr;
    OnClick(overlay ? overlay->find("BackButton/Button_BackButton0") : nullptr, [this] { StageBackButtonTouch(); });

    GameObject* pages = FirstChild(StageScrollView);
    const int titles = s->AllTitleNumber;
    // Titles count from 1 and the arrays from 0; the limit of 10 keeps the index within 0 to 9. A
    // title without a page gets null cells, which the later passes skip.
    for (int t = 1; t <= titles && t <= 10; ++t) {
        GameObject* titlePage = pages && size_t(t - 1) < pages->childCount() ? pages->child(size_t(t - 1)) : nullptr;
        StageCell[size_t(t - 1)] = titlePage ? titlePage->findChild("StageCell") : nullptr;
        BattleCell[size_t(t - 1)] = titlePage ? titlePage->findChild("BattleCell") : nullptr;
    }

    for (int t = 1; t <= titles && t <= 10; ++t) {
        GameObject* cell = StageCell[size_t(t - 1)];
        for (int n = 1; cell && n <= C_StageAllNumber; ++n) {
            GameObject* slot = cell->findChild("Stage_" + std::to_string(n));
            GameObject* button = slot ? engine::Resources::instantiate(w, "4UI/StageCellButton", slot) : nullptr;
            if (!button) continue;
            // The button carries only its stage number. The title is read from TitleStageSelect
            // when it is touched, so that value has to agree with the page being shown.
            OnClick(button, [this, n] { StageCellButtonTouch(n); });
            SetText(button->findChild("StageNumberText"), std::to_string(n));
            if (n == 15 || n == 30) Show(button->find("Icon/Icon_Boss"), true);
        }
    }
    if (GameObject* panel = NormalStagePanel(StageInfo)) {
        OnClick(panel->findChild("Button_Close"), [this] { NormalStageInfo_CloseButtonTouch(); });
        OnClick(panel->findChild("PlayButton"), [this] { NormalStagePlayButtonTouch(); });
    }

    for (int t = 1; t <= titles && t <= 10; ++t) {
        GameObject* cell = StageCell[size_t(t - 1)];
        StageLine[size_t(t - 1)] = cell ? cell->findChild("StageLine") : nullptr;
        GameObject* lines = StageLine[size_t(t - 1)];
        StageCount[size_t(t - 1)] = lines ? int(lines->childCount()) : 0;
        // Every line starts dim, so the clear pass below only has to light the ones that were
        // reached.
        for (int i = 0; i < StageCount[size_t(t - 1)]; ++i) LineLook(lines->child(size_t(i)), false);
    }

    for (int t = 1; t <= titles && t <= 10; ++t) {
        GameObject* cell = StageCell[size_t(t - 1)];
        GameObject* lines = StageLine[size_t(t - 1)];
        if (!cell) continue;
        // Finds stage n by position, child n of the cell, while the buttons were created by the
        // name "Stage_n". The children must therefore keep stage order with one other child ahead
        // of them, and the created button must be the slot's second child.
        auto button = [cell](int n) -> GameObject* {
            GameObject* slot = size_t(n) < cell->childCount() ? cell->child(size_t(n)) : nullptr;
            return slot && slot->childCount() > 1 ? slot->child(1) : nullptr;
        };
        // First pass: each cleared stage opens its neighbours along the lines. With stage 3
        // cleared, "Line_3_4_" lights and stage 4 becomes reachable. With only stage 4 cleared,
        // the line stays dim but stage 3 still becomes reachable.
        for (int n = 1; n <= C_StageAllNumber; ++n) {
            if (!Cleared(*s, t, n)) continue;
            for (int i = 0; lines && i < StageCount[size_t(t - 1)]; ++i) {
                GameObject* line = lines->child(size_t(i));
                const StageLineEnds ends = ParseStageLineName(line->name());
                if (!ends.valid) continue;
                // A line lights from the cleared stage it starts at.
                if (ends.a == n) LineLook(line, true);
                if (ends.a == n || ends.b == n) {
                    if (ends.a != n) MakeReachable(button(ends.a));
                    if (ends.b != n) MakeReachable(button(ends.b));
                }
            }
        }
        // Second pass, after all neighbours are opened: two cleared stages on one line have given
        // each other the focus, and this takes it away again. Merged into the first pass, a later
        // neighbour could put the focus back on a finished stage.
        for (int n = 1; n <= C_StageAllNumber; ++n) {
            if (!Cleared(*s, t, n)) continue;
            GameObject* b = button(n);
            if (!b) continue;
            Show(b->findChild("Focus"), false);
            Show(b->findChild("Stage_Active"), true);
            Show(b->findChild("Icon_Clear"), true);
        }
    }

    GameObject* progressCell = s->ProgressTitle >= 1 && s->ProgressTitle <= 10 ? StageCell[size_t(s->ProgressTitle - 1)] : nullptr;
    GameObject* progressSlot = progressCell && s->ProgressStage >= 1 && size_t(s->ProgressStage) < progressCell->childCount()
                                   ? progressCell->child(size_t(s->ProgressStage))
                                   : nullptr;
    // Runs after the clear pass, so the stage in progress keeps its focus even if it is already
    // cleared.
    if (progressSlot && progressSlot->childCount() > 1) MakeReachable(progressSlot->child(1));

    StageScrollBarValueSetting();
    for (size_t i = 0; pages && i < pages->childCount(); ++i)
        if (auto* rt = pages->child(i)->getComponent<engine::RectTransform>()) rt->setSizeY(2880);

    for (int t = 1; t <= titles && t <= 10; ++t) {
        GameObject* battle = BattleCell[size_t(t - 1)];
        GameObject* groups = battle ? battle->findChild("StageLineBattle") : nullptr;
        for (size_t k = 0; groups && k < groups->childCount(); ++k) LineLook(groups->child(k), false);
        // Battle groups 0, 1 and 2 light when stages 10, 20 and 30 of the title are cleared.
        for (int k = 0; groups && k < 3 && size_t(k) < groups->childCount(); ++k)
            if (Cleared(*s, t, 10 * (k + 1))) LineLook(groups->child(size_t(k)), true);
    }

    GameObject* progressPage = pages && s->ProgressTitle >= 1 && size_t(s->ProgressTitle - 1) < pages->childCount()
                                   ? pages->child(size_t(s->ProgressTitle - 1))
                                   : nullptr;
    if (GameObject* arrow = progressPage ? progressPage->findChild("StageArrow") : nullptr) {
        arrow->setActive(true);
        // The arrow takes the slot's position first and is then raised by 50 in local units. The
        // tween is relative, so it has to start after both steps; it then swings between that
        // height and 30 above it.
        if (progressSlot) arrow->setPosition(progressSlot->position());
        arrow->setLocalPosition(arrow->localPosition() + engine::Vector3{0, 50, 0});
        auto& tweens = w.service<engine::TweenRunner>();
        tweens.localMoveY(arrow, 30, 0.3f)->setRelative().setEase(engine::Ease::OutQuad).setLoops(-1, engine::LoopType::Yoyo);
    }
}

void MainScene::NormalStageButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_StagePage;
    s->ButtonSoundSFX();
    Show(FirstChild(StageBackRoot), true);
    Show(FirstChild(StageBackRoot1), true);
    // The fight stage is made only on the first opening. The scroll bar is also reset again a
    // moment later, once the page is showing, in addition to the reset done by StageMenuMake.
    if (!StageFirstCheck) {
        StageFirstCheck = true;
        Step("FightStageMake", [this] { FightStageMake(); });
        invoke("StageScrollBarValueSetting", 0.05f);
    }
    Step("BattleStageNameInfoView", [this] { BattleStageNameInfoView(); });
    Step("StaminaTimerCal 0", [this] { StaminaTimerCal(0); });
    Step("StaminaTimerCal 1", [this] { StaminaTimerCal(1); });
    Show(FirstChild(HeroRoot), false);
    Step("TutorialStageTouch", [this] { TutorialStageTouch(); });
}

void MainScene::StageBackButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Home;
    s->ButtonSoundSFX();
    Show(FirstChild(StageBackRoot), false);
    Show(FirstChild(StageBackRoot1), false);
    Show(FirstChild(HeroRoot), true);
    // Pending stamina timers are cancelled with the page, so they do not keep firing behind the
    // home screen.
    if (isInvoking("StaminaTimer")) cancelInvoke("StaminaTimer");
    if (isInvoking("BattleStaminaTimer")) cancelInvoke("BattleStaminaTimer");
}

void MainScene::StageTitlePageShow() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const int t = s->TitleStageSelect;
    GameObject* pages = FirstChild(StageScrollView);
    // A title outside the pages gives a null page: every page is then hidden and the scroll view
    // keeps its former content.
    GameObject* page = pages && t >= 1 && size_t(t - 1) < pages->childCount() ? pages->child(size_t(t - 1)) : nullptr;
    if (auto* scroll = StageScrollView ? StageScrollView->getComponent<engine::ScrollRect>() : nullptr)
        if (page) scroll->setContent(page);
    for (size_t i = 0; pages && i < pages->childCount(); ++i) Show(pages->child(i), pages->child(i) == page);
    if (t == s->AllTitleNumber) {
        Show(NextButton, false);
        Show(PrevButton, true);
        Show(NextUpdateRoot, true);
    } else if (t == 1) {
        Show(PrevButton, false);
        Show(NextUpdateRoot, false);
        Show(NextButton, true);
    } else {
        Show(PrevButton, true);
        Show(NextButton, true);
    }
    GameObject* overlay = FirstChild(StageBackRoot1);
    // The term key is the fixed prefix with the title number added, so each title needs a term
    // ending in its own number.
    if (GameObject* label = overlay ? overlay->find("TitleBack/TitleText") : nullptr)
        engine::LocalizedText::ensure(*label).setTerm("스테이지타이틀" + std::to_string(t));
}

void MainScene::NextTitleButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // The sound plays even at the last title, but the selection stops there; PrevTitleButtonTouch
    // does the same at title 1.
    if (s->TitleStageSelect >= s->AllTitleNumber) return;
    s->TitleStageSelect += 1;
    StageTitlePageShow();
}

void MainScene::PrevTitleButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (s->TitleStageSelect <= 1) return;
    s->TitleStageSelect -= 1;
    StageTitlePageShow();
}

void MainScene::StageCellButtonTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    const int tutorial = s->TutorialCount;
    s->BackButtonState = eMain_NormalStage;
    GameObject* back = StageInfo ? StageInfo->findChild("NormalStageBack") : nullptr;
    GameObject* panel = FirstChild(back);
    const int t = s->TitleStageSelect;
    // Play is offered only when the stage before is cleared: stage 7 asks for stage 6. Stage 1
    // asks for index 0 of the title's row, so that entry decides whether it can be played.
    Show(panel ? panel->findChild("PlayButton") : nullptr, Cleared(*s, t, num - 1));
    // Set before the reward rows are filled, because StageRewardCode_Search reads the title and
    // stage from the Singleton.
    s->StageSelect = num;
    if (tutorial > 0) {
        Show(back, true);
    } else if (t == 1 && num == 1) {
        Show(back, true);
        TutorialStage1CellTouch();
    }
    if (!panel) return;
    SetText(panel->findChild("StageText"), "STAGE " + std::to_string(t) + "-" + std::to_string(s->StageSelect));
    // The three rows are reused for every stage and RewardSlot only turns cells on, so whatever
    // the previous stage left is hidden first.
    for (const char* rowName : {"RewardRoot", "FirstRewardRoot", "SearchRewardRoot"}) {
        GameObject* row = panel->findChild(rowName);
        for (size_t i = 0; row && i < row->childCount(); ++i) {
            GameObject* cell = row->child(i);
            cell->setActive(false);
            Show(cell->findChild("RewardGet"), false);
            if (GameObject* icons = cell->findChild("ItemIcon"))
                for (size_t k = 0; k < icons->childCount(); ++k) icons->child(k)->setActive(false);
        }
    }
    const int st = s->StageSelect;
    GameObject* every = panel->findChild("RewardRoot");
    // Gold and tokens always take the first two slots, even with an amount of 0; the other two
    // rows leave out amounts below 1.
    RewardSlot(every, 0, "Gold", std::to_string(Grid(s->StageRewardNum_Basic, eItem_Gold, t, st)));
    RewardSlot(every, 1, "Token", std::to_string(Grid(s->StageRewardNum_Basic, eItem_Token, t, st)));
    // Both first-clear lists share this counter and one row. If the first list shows two rewards
    // in slots 0 and 1, the second list goes on at slot 2, without gaps for skipped items.
    StageRewardFNum = 0;
    for (int i = 0; i < s->ItemTypeNumber; ++i)
        StageRewardCode_First(1, Grid(s->StageRewardNum_First, i, t, st), Grid(s->StageRewardName_First, i, t, st));
    for (int i = 0; i < s->ItemTypeNumber; ++i)
        StageRewardCode_First(0, Grid(s->StageRewardNum_First_Normal, i, t, st),
                              Grid(s->StageRewardName_First_Normal, i, t, st));
    StageRewardSearchNum = 0;
    for (int item : {eItem_WordBoss, eItem_Gold, eItem_Gem, eItem_Token}) StageRewardCode_Search(item);
}

void MainScene::StageRewardCode_First(int type, int itemNum, const std::string& itemName) {
    // The honor coins of a held competition stage are paid by the hour elsewhere, not here.
    if (itemNum <= 0 || itemName == "HonorCoinTime") return;
    GameObject* panel = NormalStagePanel(StageInfo);
    RewardSlot(panel ? panel->findChild("FirstRewardRoot") : nullptr, StageRewardFNum, itemName,
               Singleton::ItemRewardStrView(type, itemNum));
    // Counts up even when RewardSlot found no room, so rewards beyond the row's cells are dropped
    // and do not overwrite earlier ones.
    StageRewardFNum += 1;
}

void MainScene::StageRewardCode_Search(int itemNum) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    const int t = s->TitleStageSelect, st = s->StageSelect;
    // The amount decides whether the item takes a slot at all, so the search row stays packed in
    // the order in which the caller lists the items.
    const int v = Grid(s->StageRewardNum_Search, itemNum, t, st);
    if (v < 1) return;
    GameObject* panel = NormalStagePanel(StageInfo);
    RewardSlot(panel ? panel->findChild("SearchRewardRoot") : nullptr, StageRewardSearchNum,
               Grid(s->StageRewardName_Search, itemNum, t, st), Singleton::ItemRewardStrView(2, v));
    StageRewardSearchNum += 1;
}

void MainScene::NormalStageInfo_CloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_StagePage;
    s->ButtonSoundSFX();
    Show(StageInfo ? StageInfo->findChild("NormalStageBack") : nullptr, false);
}

void MainScene::NormalStagePlayButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s || PlayButtonCheck) return;
    // Blocks further touches while the scene is fading out; it stays set until
    // PlayButtonCheckReset.
    PlayButtonCheck = true;
    s->ButtonSoundSFX();
    GameObject* bar = StageScrollBar();
    // The scroll position is stored in the Singleton before the scene change is started.
    if (auto* sb = bar ? bar->getComponent<engine::Scrollbar>() : nullptr) s->StageScrollViewValue = sb->value();
    // The old stage kind is cleared before BasicStageCheck is set; the other way round, the reset
    // could undo the choice.
    StageCheckResetCode();
    s->BasicStageCheck = true;
    s->SceneFadeMake("GameScene", true);
}

void MainScene::StageCheckResetCode() {
    Singleton* s = Singleton::instance;
    if (s) ClearStageKind(*s);
}

void MainScene::PlayButtonCheckReset() { PlayButtonCheck = false; }

void MainScene::StageScrollBarValueSetting() {
    GameObject* bar = StageScrollBar();
    if (auto* sb = bar ? bar->getComponent<engine::Scrollbar>() : nullptr) sb->setValue(0);
}
