// Token boxes: the lobby's token gauge and its window. A press on the closed box spends the
// tokens, rolls every box and books the winnings in that one step, so nothing that happens
// during the 1.8 s opening (a kill of the app, a scene change) can keep the spend and lose the
// prizes; the opening sequence only reveals what was already booked.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/sound/SoundSlots.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEffect.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Graphic.h"
#include "lobby/economy/EconomyUi.h"
#include "lobby/economy/tokenbox/TokenBoxRoll.h"
#include "lobby/shell/MainScene.h"

using engine::GameObject;
using namespace economy_ui;

namespace {

// Runs the token window from gauge to prizes. TokenBoxMake finds the objects and wires the
// buttons, TokenOpenButtonTouch opens the window with a closed box, and TokenBoxCountButtonTouch
// chooses between one box and the maximum. TokenBoxOpenButtonTouch then pays, rolls and saves
// before it starts the animation, which calls TokenBoxOpenAfterEffect to show the result.
// TokenBoxWinnings carries the totals between those two, while TokenOpenLoadingCheck holds off a
// second opening and the close button. Part searches below the root's first child, the window, and
// gives null without one.
GameObject* Part(GameObject* root, const char* name) {
    GameObject* window = FirstChild(root);
    return window ? window->findChild(name) : nullptr;
}

}  // namespace

// Meant to run once per scene: the odds cells are added without clearing the list, so a second
// call would show each prize twice.
void MainScene::TokenBoxMake() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    engine::World& w = world();
    const TokenPrizeTable prizes = TokenPrizeTableMake();
    // Kept in members because the roll later builds its table from them; the odds on display and
    // the odds rolled come from the same numbers.
    TokenRewardPer = prizes.per;
    TokenRewardNumberMin = prizes.min;
    TokenRewardNumberMax = prizes.max;

    TokenOpenButton = w.find("TokenOpenButton");
    OnClick(TokenOpenButton, [this] { TokenOpenButtonTouch(); });
    // The tokens one box costs. It is used as a divisor, so it must stay above zero.
    TokenBoxOpenNumber = 100;
    TokenRewardTypeCount = 6;
    TokenText = w.find("TokenText");
    TokenFillImage = w.find("TokenFillImage");
    SetText(TokenText, std::to_string(s->TokenNumber) + "/" + std::to_string(TokenBoxOpenNumber));
    // Cast before dividing: 40 of 100 tokens must give 0.4, where whole numbers would give 0. The
    // value can pass 1, as 250 tokens give 2.5, hence the tests for >= 1.
    const float fill = float(s->TokenNumber) / float(TokenBoxOpenNumber);
    if (auto* image = TokenFillImage ? TokenFillImage->getComponent<engine::Image>() : nullptr) image->setFillAmount(fill);
    if (TokenOpenButton) {
        Show(TokenOpenButton->findChild("FullImage"), fill >= 1);
        Show(TokenOpenButton->findChild("NoticeDot"), fill >= 1);
    }

    TokenBoxOpenRoot = w.find("TokenBoxOpenRoot");
    OnClick(Part(TokenBoxOpenRoot, "boxCloseImage"), [this] { TokenBoxOpenButtonTouch(); });
    OnClick(Part(TokenBoxOpenRoot, "Close_Button"), [this] { TokenBoxCloseButtonTouch(); });
    OnClick(Part(TokenBoxOpenRoot, "ResetButton"), [this] { TokenBoxResetButtonTouch(); });
    GameObject* grid = Part(TokenBoxOpenRoot, "CountGrid");
    if (grid && grid->childCount() >= 2) {
        OnClick(grid->child(0), [this] { TokenBoxCountButtonTouch(0); });
        OnClick(grid->child(1), [this] { TokenBoxCountButtonTouch(1); });
        // "select" works the other way round: it is off on the chosen button and on for the
        // others. Hiding it here marks one box as the choice.
        Show(grid->child(0)->findChild("select"), false);
    }

    // The odds, one cell per prize in code order.
    GameObject* list = FirstChild(FirstChild(Part(TokenBoxOpenRoot, "BoxRewardView")));
    for (int code = 0; list && code < s->ItemTypeNumber && code < int(TokenRewardPer.size()); ++code) {
        // An item that cannot be won gets no cell, so a cell's place in the list is not its item
        // code.
        if (TokenRewardPer[size_t(code)] <= 0) continue;
        GameObject* cell = engine::Resources::instantiate(w, "4UI/SearchItemListCell", list);
        if (!cell) break;
        ShowIcon(cell->findChild("ItemIcon"), s->Item[size_t(code)]);
        SetText(cell->findChild("PerText"), engine::text::formatGeneral(TokenRewardPer[size_t(code)]) + "%");
    }
}

void MainScene::TokenOpenButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // Checked before the window is touched. The reset button comes through here too, so with too
    // few tokens the last result simply stays on show.
    if (s->TokenNumber < TokenBoxOpenNumber) {
        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(재화부족);
        engine::logInfo("lobby", "티켓상자 수량부족");
        return;
    }
    // TokenBoxCloseButtonTouch sets this back to eMain_Home.
    s->BackButtonState = eMain_Token;
    engine::logInfo("lobby", "티켓상자 열기");
    Show(FirstChild(TokenBoxOpenRoot), true);
    Show(Part(TokenBoxOpenRoot, "OpenText"), true);
    Show(Part(TokenBoxOpenRoot, "boxCloseImage"), true);
    // Hides what an earlier opening revealed, since this method serves the reset as well as the
    // first opening.
    for (const char* name : {"boxOpenImage", "RewardItemBack", "RewardItemGrid", "ResetButton", "BoxOpenEffect"})
        Show(Part(TokenBoxOpenRoot, name), false);
    TokenOpenLoadingCheck = false;

    GameObject* grid = Part(TokenBoxOpenRoot, "CountGrid");
    // Whatever was chosen last time, the window starts with one box; the marks and
    // TokenBoxCountNumber have to agree.
    for (size_t i = 0; grid && i < 3 && i < grid->childCount(); ++i) Show(grid->child(i)->findChild("select"), true);
    if (grid && grid->childCount() > 0) Show(grid->child(0)->findChild("select"), false);
    TokenBoxCountNumber = 0;

    // Whole boxes only: 250 tokens give 2 and show "Max (2)", with 50 left over.
    TokenBoxOpenCount = s->TokenNumber / TokenBoxOpenNumber;
    if (grid && grid->childCount() > 1)
        SetText(grid->child(1)->findChild("MaxText"), "Max (" + std::to_string(TokenBoxOpenCount) + ")");
}

// Starting over needs the same token check and the same clean window as opening.
void MainScene::TokenBoxResetButtonTouch() { TokenOpenButtonTouch(); }

void MainScene::TokenBoxCountButtonTouch(int num) {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    GameObject* grid = Part(TokenBoxOpenRoot, "CountGrid");
    if (!grid) return;
    for (size_t i = 0; i < 3 && i < grid->childCount(); ++i) Show(grid->child(i)->findChild("select"), true);
    if (num != 0 && num != 1) return;
    TokenBoxCountNumber = num;
    if (size_t(num) < grid->childCount()) Show(grid->child(size_t(num))->findChild("select"), false);
}

void MainScene::TokenBoxOpenButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // The flag is set below before anything is spent, so a quick second press cannot pay twice.
    if (TokenOpenLoadingCheck) return;
    const int n = TokenBoxCountNumber == 0 ? 1 : s->TokenNumber / TokenBoxOpenNumber;
    // The tokens may have changed since the window opened.
    if (n < 1 || s->TokenNumber < TokenBoxOpenNumber * n) {
        if (NoticeSimple_Script* notice = NoticeSimple_Script::Find(world())) notice->NoticeSimple(재화부족);
        return;
    }
    TokenBoxOpenCount = n;
    s->PlaySFX(s->SoundName_SFX[eSound_토큰상자오픈1], s->SFXVolume * 0.7f, false, 1);
    TokenOpenLoadingCheck = true;

    engine::World& w = world();
    auto& tweens = w.service<engine::TweenRunner>();
    if (GameObject* use = Part(TokenBoxOpenRoot, "TokenUseEffect")) {
        SetText(use->findChild("TokenNumText"), "-" + std::to_string(TokenBoxOpenNumber * n));
        use->setActive(true);
        // Set anew each time, because the rise leaves the object 70 higher.
        use->setLocalPosition({-40, 250, 0});
        auto rise = tweens.sequence();
        rise->append(tweens.localMoveY(use, 250 + 70, 0.7f)).appendCallback([use] { use->setActive(false); });
    }

    // Spend, roll and book together.
    s->ItemConnectCode_Add_Save("Token", -TokenBoxOpenNumber * n);
    AllItemReset();
    // The quest calls receive the number of boxes, so opening three at once passes 3.
    s->QuestCompleteCode(1, eQuest_TokenBoxOpen, n);
    s->QuestCompleteCode(0, eQuest_TokenBoxOpen, n);
    engine::Random& random = w.random();
    // The roll gets its chance as two functions: a number from 0.01 to 100, on the same percent
    // scale as the odds, and a whole number from a given range.
    const TokenRollDraws draws{[&random] { return random.range(0.01f, 100.0f); },
                               [&random](int min, int max) { return random.range(min, max); }};
    const TokenPrizeTable prizes{TokenRewardPer, TokenRewardNumberMin, TokenRewardNumberMax};
    // Totals by item code over all n boxes, kept in a member because the reveal reads them later.
    TokenBoxWinnings = TokenBoxRoll(prizes, n, draws);
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    for (int code = 0; code < s->ItemTypeNumber && code < int(TokenBoxWinnings.size()); ++code) {
        const int total = TokenBoxWinnings[size_t(code)];
        if (total <= 0) continue;
        s->ItemConnectCode_Add_Save(s->Item[size_t(code)], total);
        record[s->Item[size_t(code)]] = total;
    }
    // Filled after the spend and the prizes are booked; built any earlier, it would send the old
    // balances.
    nlohmann::ordered_json columns = nlohmann::ordered_json::object();
    columns[s->TokenNumber_Key] = s->TokenNumber;
    columns[s->GemNumber_Key] = s->GemNumber;
    columns[s->GemNumberUse_Key] = s->GemNumberUse;
    columns[s->GemNumberGet_Key] = s->GemNumberGet;
    columns[s->GoldNumber_Key] = s->GoldNumber;
    columns[s->NormalHeroTicketNumber_Key] = s->NormalHeroTicketNumber;
    columns[s->LegendHeroTicketNumber_Key] = s->LegendHeroTicketNumber;
    columns[s->NormalArtifactStoneNumber_Key] = s->NormalArtifactStoneNumber;
    columns[s->LegendArtifactStoneNumber_Key] = s->LegendArtifactStoneNumber;
    ServerDataSave(columns, "TokenSave", false);
    LogInsertCode(record, "TokenSave");

    // The opening: shake, squash, open, glow and flash; the rewards show at 1.8 s.
    GameObject* box = Part(TokenBoxOpenRoot, "boxCloseImage");
    GameObject* open = Part(TokenBoxOpenRoot, "boxOpenImage");
    GameObject* white = Part(TokenBoxOpenRoot, "FullWhite");
    GameObject* glow = Part(TokenBoxOpenRoot, "BoxOpenEffect");
    engine::Image* whiteImage = white ? white->getComponent<engine::Image>() : nullptr;
    if (whiteImage) whiteImage->setColor(engine::Color(1, 1, 1, 0));
    if (glow) {
        // The sequence leaves the glow at scale 10, so it has to go back to 0 before it can grow
        // again.
        glow->setLocalScale({0, 0, 0});
        glow->setActive(true);
        if (auto* particles = glow->getComponent<engine::ParticleEffect>()) particles->play();
    }
    auto seq = tweens.sequence();
    seq->setTarget(this);
    if (box) {
        // Six turns of 0.09 s, alternating between 7 and -7 degrees, take 0.54 s. With the steps
        // that follow (0.05, 0.15, 0.2 and 0.1) the closed box gives way to the open one at 1.04
        // s.
        for (int i = 0; i < 6; ++i) seq->append(tweens.localRotate(box, {0, 0, i % 2 == 0 ? 7.0f : -7.0f}, 0.09f));
        seq->append(tweens.localRotate(box, {0, 0, 0}, 0.05f));
        seq->append(tweens.scale(box, {0.9f, 0.7f, 0.9f}, 0.15f)).appendInterval(0.2f).append(tweens.scale(box, 1, 0.1f));
        seq->appendCallback([box, open] {
            box->setActive(false);
            if (open) open->setActive(true);
            if (Singleton* s = Singleton::instance)
                s->PlaySFX(s->SoundName_SFX[eSound_토큰상자오픈2], s->SFXVolume * 0.5f, false, 1);
        });
        if (open) seq->append(tweens.scale(open, 1.1f, 0.1f)).append(tweens.scale(open, 1, 0.1f));
    }
    // insert places a step by time from the start, beside the appended chain, so the glow grows
    // from 0.7 to 1.3 s across the change of boxes.
    if (glow) seq->insert(0.7f, tweens.scale(glow, 10, 0.6f));
    // Both functions use whiteImage without a test, so they may only be handed on where it is
    // known to exist.
    auto alphaOf = [whiteImage] { return whiteImage->color(); };
    auto setAlpha = [whiteImage](engine::Color c) { whiteImage->setColor(c); };
    if (whiteImage) seq->insert(1.2f, tweens.tweenAlpha(whiteImage, alphaOf, setAlpha, 1, 0.5f));
    // Placed by time and not appended, so the reveal comes at 1.8 s even without a box to animate,
    // and with it the release of TokenOpenLoadingCheck. The white is full from 1.7 s, which covers
    // the switch to the rewards.
    seq->insertCallback(1.8f, [this] { TokenBoxOpenAfterEffect(); });
    if (whiteImage) seq->insert(1.8f, tweens.tweenAlpha(whiteImage, alphaOf, setAlpha, 0, 0.1f));
}

void MainScene::TokenBoxOpenAfterEffect() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    Show(Part(TokenBoxOpenRoot, "boxCloseImage"), false);
    Show(Part(TokenBoxOpenRoot, "OpenText"), false);
    for (const char* name : {"boxOpenImage", "RewardItemBack", "RewardItemGrid"}) Show(Part(TokenBoxOpenRoot, name), true);
    GameObject* grid = Part(TokenBoxOpenRoot, "RewardItemGrid");
    // Limited by both the grid and TokenRewardTypeCount; without a grid it is 0, which keeps the
    // loops below from touching a null pointer.
    const size_t cells = grid ? std::min<size_t>(grid->childCount(), size_t(TokenRewardTypeCount)) : 0;
    for (size_t i = 0; i < cells; ++i) {
        // The cells still hold the last opening's prizes, so they are emptied first.
        grid->child(i)->setActive(false);
        ShowIcon(grid->child(i)->findChild("ItemIcon"), "");
    }
    auto& tweens = world().service<engine::TweenRunner>();
    size_t p = 0;
    // p counts filled cells and code counts items; they drift apart because items without winnings
    // are skipped. Prizes beyond the last cell are not shown but are booked all the same.
    for (int code = 0; code < s->ItemTypeNumber && code < int(TokenBoxWinnings.size()) && p < cells; ++code) {
        const int total = TokenBoxWinnings[size_t(code)];
        if (total <= 0) continue;
        GameObject* cell = grid->child(p);
        cell->setActive(true);
        ShowIcon(cell->findChild("ItemIcon"), s->Item[size_t(code)]);
        SetText(cell->findChild("RewardNumberText"), std::to_string(total));
        cell->setLocalScale({0, 0, 0});
        auto pop = tweens.sequence();
        // The cells pop one after another, starting at 0.1, 0.4, 0.7 s and so on, each growing to
        // 1.2 before it settles at 1.
        pop->appendInterval(float(p) * 0.3f + 0.1f).append(tweens.scale(cell, 1.2f, 0.2f)).append(tweens.scale(cell, 1, 0.1f));
        ++p;
    }
    AllItemReset();
    // Offered only when the tokens left after the spend pay for another box.
    Show(Part(TokenBoxOpenRoot, "ResetButton"), s->TokenNumber >= TokenBoxOpenNumber);
    TokenOpenLoadingCheck = false;
}

void MainScene::TokenBoxCloseButtonTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    // While the opening runs the window must stay, since the reveal is still to come.
    if (TokenOpenLoadingCheck) return;
    if (Singleton* s = Singleton::instance) s->BackButtonState = eMain_Home;
    Show(FirstChild(TokenBoxOpenRoot), false);
    Show(Part(TokenBoxOpenRoot, "BoxOpenEffect"), false);
}
