// The lobby's scene start, GameStart with its menu builders in order, the return after a battle,
// the per-frame step and the app's pause and resume.

#include "core/Singleton.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/server/GameServer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

namespace {

engine::Button* ButtonOf(engine::GameObject* o) { return o ? o->getComponent<engine::Button>() : nullptr; }

// A missing object or one without a Button is ignored, so a scene that lacks a widget still
// starts, with that button left unwired.
void OnClick(engine::GameObject* o, std::function<void()> fn) {
    if (engine::Button* b = ButtonOf(o)) b->onClick.add(std::move(fn));
}

void OnClick(engine::World& w, const char* name, std::function<void()> fn) { OnClick(w.find(name), std::move(fn)); }

engine::Text* TextOf(engine::GameObject* o) { return o ? o->getComponent<engine::Text>() : nullptr; }

void SetText(engine::World& w, const char* name, const std::string& text) {
    if (engine::Text* t = TextOf(w.find(name))) t->setText(text);
}

engine::GameObject* FirstChild(engine::GameObject* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }

}  // namespace

// Sizes the per-stage lists to ten entries, so they can be indexed before the stage menu fills
// them, and registers the methods that are started by name.
MainScene::MainScene() {
    HeroUpgradePrice = {100, 200, 400, 700, 1200, 2000, 3000, 4500, 7000, 10000};
    StageCell.assign(10, nullptr);
    StageLine.assign(10, nullptr);
    BattleCell.assign(10, nullptr);
    StageCount.assign(10, 0);
    // The string has to equal the one given to invoke(); ReturnRouting asks for "StageScrollDelay"
    // by this name.
    bindMethod("StageScrollDelay", [this] { StageScrollDelay(); });
    bindMethod("StageScrollBarValueSetting", [this] { StageScrollBarValueSetting(); });
    bindMethod("PlayButtonCheckReset", [this] { PlayButtonCheckReset(); });
}

// Runs fn at once and ignores the name, which only labels the call. The order of Step calls is
// therefore the order of execution, and an exception from fn reaches the caller.
void MainScene::Step(std::string_view, const std::function<void()>& fn) { fn(); }

// Prepares the screen layout and the clock before GameStart builds the lobby, then installs the
// server handler once the lobby stands.
void MainScene::start() {
    engine::World& w = world();
    Singleton* s = Singleton::instance;
    if (s && s->ScreenRateZFlip) {
        // A tall screen: the lobby weighs width and height alike and the boss page's list grows.
        if (engine::GameObject* canvas = w.find("Canvas"))
            if (auto* scaler = canvas->getComponent<engine::CanvasScaler>()) scaler->setMatchWidthOrHeight(0.5f);
        if (engine::GameObject* boss = FirstChild(w.find("BossStageBackRoot"))) {
            if (engine::GameObject* list = boss->findChild("Scroll View"))
                if (auto* rt = list->getComponent<engine::RectTransform>()) rt->setSizeY(1200);
            if (engine::GameObject* top = boss->findChild("ImageT")) top->setLocalPosition({0, 600, 0});
            if (engine::GameObject* bottom = boss->findChild("ImageB")) bottom->setLocalPosition({0, -605, 0});
        }
    }
    // A battle may have left another speed.
    w.time().timeScale = 1;
    // Depends on the line above. With a leftover speed of 2 the physics step would come out as
    // 0.04 instead of 0.02.
    w.time().fixedDeltaTime = 0.02f * w.time().timeScale;
    if (s) s->SceneFadeInOutMake(0);
    GameStart();
    Step("ServerErrorHandlerMake", [this] { ServerErrorHandlerMake(); });
}

// Works in four stages: cache the scene objects and wire the buttons, build the menus, open the
// screen the player returns to, and refresh the counters and daily checks. Without a Singleton it
// does nothing, and the lobby stays unwired.
void MainScene::GameStart() {
    engine::World& w = world();
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Home;
    OnClick(w, "BackButton_Test", [this] { BackButtonTouch(); });
    s->ChangeBGM(s->SoundName_BGM[0], false);
    SetText(w, "VersionText", "v" + w.device().appVersion());
    SetText(w, "NickNameText", s->NickNameStr);
    LimitColorRed = engine::Color(1, 0.5f, 0.47f, 1);
    LimitColorBlue = engine::Color(0.58f, 0.96f, 1, 1);

    MenuViewRoot = w.find("MenuViewRoot");
    GoldText = TextOf(w.find("GoldText"));
    GemText = TextOf(w.find("GemText"));
    if (GoldText) GoldText->setText(Singleton::GetThousandCommaText(s->GoldNumber));
    if (GemText) GemText->setText(Singleton::GetThousandCommaText(s->GemNumber));
    OnClick(w, "GoldPlusButton", [this] { BottomMenuTapTouch(3); });
    OnClick(w, "GemPlusButton", [this] { BottomMenuTapTouch(3); });
    // LoadingOverlay reads this first; until it is set, that method searches the scene by name.
    Canvas_Loading = w.find("Canvas_Loading");

    engine::GameObject* bottomUi = w.find("BottomUI");
    BottomBack = bottomUi ? bottomUi->findChild("BottomBack") : nullptr;
    // The index is captured by value, so each button keeps its own tab number from 0 to 3; a
    // reference would dangle once the loop ends.
    for (int i = 0; i < 4 && BottomBack && size_t(i) < BottomBack->childCount(); ++i)
        OnClick(BottomBack->child(size_t(i))->findChild("Button"), [this, i] { BottomMenuTapTouch(i); });
    // The four pages must be found before the menus are built: ArtifactMake, for one, passes
    // ArtifactSelectBack to the shared page builder and hides it when done.
    StageSelectBack = w.find("StageSelectBack");
    HeroSelectBack = w.find("HeroSelectBack");
    ArtifactSelectBack = w.find("ArtifactSelectBack");
    ShopBack = w.find("ShopBack");

    HeroRoot = w.find("HeroRoot");
    if (engine::GameObject* home = FirstChild(HeroRoot)) home->setActive(true);
    RewardRoot = w.find("RewardRoot");

    ItemAllViewRoot = w.find("ItemAllViewRoot");
    if (ItemAllViewRoot) {
        OnClick(ItemAllViewRoot->findChild("ViewButton"), [this] { ItemAllViewButtonTouch(); });
        engine::GameObject* grid = ItemAllViewRoot->find("ViewBack/Grid");
        // The captured index is also the cell's place in the items table, so the grid's child
        // order decides which name the bubble shows.
        for (int i = 0; i < 7 && grid && size_t(i) < grid->childCount(); ++i)
            OnClick(grid->child(size_t(i))->findChild("ItemNameViewButton"), [this, i] { ItemNameViewButtonTouch(i); });
    }
    if (engine::GameObject* root = w.find("SettingButtonRoot"))
        OnClick(root->findChild("ImageButton"), [this] { SettingButtonTouch(); });
    OnClick(w, "DamageCheckMapButton", [this] { DamageCheckMapButtonTouch(); });

    // The menus, in an order later screens rely on (the map first, the settings last).
    Step("StageMenuMake", [this] { StageMenuMake(); });
    Step("InfiniteTowerMake", [this] { InfiniteTowerMake(); });
    Step("HeroSelectMenuMake", [this] { HeroSelectMenuMake(); });
    Step("HeroUpgradeMake", [this] { HeroUpgradeMake(); });
    Step("ArtifactMake", [this] { ArtifactMake(); });
    Step("ShopMake", [this] { ShopMake(); });
    Step("TimeRewardMake", [this] { TimeRewardMake(); });
    Step("SearchMake", [this] { SearchMake(); });
    Step("TokenBoxMake", [this] { TokenBoxMake(); });
    Step("QuestMake", [this] { QuestMake(); });
    Step("WorldBossMake", [this] { WorldBossMake(); });
    Step("MailMake", [this] { MailMake(); });
    Step("AttendanceMake", [this] { AttendanceMake(); });
    Step("RankingStageMake", [this] { RankingStageMake(); });
    Step("BattlePassMake", [this] { BattlePassMake(); });
    Step("SettingMake", [this] { SettingMake(); });

    // Comes after the builders because it opens screens that they set up.
    ReturnRouting();

    // Gold and gems were already written above; this pass adds the tokens, the tickets and the
    // items list, whose widgets the menus may have prepared in between.
    Step("AllItemReset", [this] { AllItemReset(); });
    Step("StaminaPlusMake", [this] { StaminaPlusMake(); });
    Step("DailyQuestCheckCode", [this] { DailyQuestCheckCode(0, 1); });
    Step("TutorialMake", [this] { TutorialMake(); });
}

// Chooses the screen shown after a battle. A return from a normal stage wins and ends the method;
// otherwise the special stage is tested before the world boss. With none of the flags set the
// lobby stays on its home page.
void MainScene::ReturnRouting() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    if (s->StageToMainCheck) {
        // Cleared before the page opens, so the next lobby start does not take this path again.
        s->StageToMainCheck = false;
        Step("NormalStageButtonTouch", [this] { NormalStageButtonTouch(); });
        StageTitlePageShow();
        // The page's first opening resets the bar after 0.05 s; the restore comes later and wins.
        invoke("StageScrollDelay", 0.1f);
        return;
    }
    // Reached only when the player does not come back from a normal stage; on such a return the
    // title chosen earlier has to survive, because its page is reopened.
    s->TitleStageSelect = 1;
    // The flags stay as the last start left them; the next start clears them.
    if (s->SpecialStageCheck) {
        Step("InfiniteTowerButtonTouchCode", [this] { InfiniteTowerButtonTouchCode(); });
        Step("StaminaTimeCode", [this] { StaminaTimeCode(); });
    } else if (s->WorldBossStageCheck) {
        Step("WordBossStageButtonTouch", [this] { WordBossStageButtonTouch(0); });
    }
}

// Puts the stage list back where Singleton remembers it. It runs by name from the timer set in
// ReturnRouting, and does nothing if the bar is not there.
void MainScene::StageScrollDelay() {
    Singleton* s = Singleton::instance;
    engine::GameObject* bar = StageScrollBar();
    auto* scrollbar = bar ? bar->getComponent<engine::Scrollbar>() : nullptr;
    if (s && scrollbar) scrollbar->setValue(s->StageScrollViewValue);
}

// Registers the notice for a sign-in on another device. With an uninitialised client it leaves
// before setting ErrorHandlerPollCheck, so update() does not poll for errors either.
void MainScene::ServerErrorHandlerMake() {
    platform::server::Client& client = world().service<GameServer>().client();
    if (!client.isInitialized()) return;
    ErrorHandlerPollCheck = true;
    // The handler outlives this scene: it holds only the world and finds the notice of whatever
    // scene is current when it fires.
    engine::World* w = &world();
    client.setSignedInElsewhereHandler([w] {
        if (NoticePopup_Script* notice = NoticePopup_Script::Find(*w)) notice->NoticePopup(서버와접속끊어짐);
    });
}

// Finds the two battle-pass windows and wires their close buttons. The flag makes a second call
// harmless: the handlers are not added twice.
void MainScene::BattlePassMake() {
    if (BattlePassFirstOpen) return;
    BattlePassFirstOpen = true;
    engine::World& w = world();
    BattlePassRoot = w.find("BattlePassRoot");
    PassPointInfoRoot = w.find("PassPointInfoRoot");
    if (engine::GameObject* panel = FirstChild(BattlePassRoot))
        OnClick(panel->findChild("CloseButton"), [this] { BattlePassCloseButtonTouch(); });
    if (engine::GameObject* panel = FirstChild(PassPointInfoRoot))
        OnClick(panel->findChild("CloseButton"), [this] { BattlePointInfoCloseButtonTouch(); });
}

void MainScene::BattlePassCloseButtonTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    // Only the panel inside is hidden; the root stays as it was, so the cached BattlePassRoot
    // keeps leading to the same panel.
    if (engine::GameObject* panel = FirstChild(BattlePassRoot)) panel->setActive(false);
}

void MainScene::BattlePointInfoCloseButtonTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    if (engine::GameObject* panel = FirstChild(PassPointInfoRoot)) panel->setActive(false);
}

// Each frame delivers server replies first, then connection errors, then input, so a back key is
// handled with this frame's replies already applied.
void MainScene::update() {
    engine::World& w = world();
    GameServer& server = w.service<GameServer>();
    platform::server::Client& client = server.client();
    // Replies to what the lobby (or the sign-in before it) asked for arrive here and nowhere else.
    if (client.isInitialized()) server.poll();
    if (ErrorHandlerPollCheck) client.pollErrorHandler();
    KeyboardCheckUpdate();
    // The back key (Escape in the window, `key back` in the driver) on every platform.
    if (w.input().backKeyDown()) BackButtonTouch();
}

// Pausing only sets a flag; the work is done on resume, where countdowns are recalculated and the
// daily quest check is repeated because the day may have changed meanwhile.
void MainScene::onApplicationPause(bool paused) {
    // Nothing is saved on a pause.
    if (paused) {
        isPaused = true;
        return;
    }
    // A resume with no pause before it is ignored, so the timers are not recalculated for nothing.
    if (!isPaused) return;
    isPaused = false;
    // Only the pools whose countdown runs are re-synced, each from the server clock.
    static const char* const kTimers[3] = {"StaminaTimer", "BattleStaminaTimer", "WorldBossStaminaTimer"};
    for (int pool = 0; pool < 3; ++pool) {
        if (!isInvoking(kTimers[pool])) continue;
        // The pending tick is dropped before the recalculation, so it cannot fire on top of the
        // new count.
        cancelInvoke(kTimers[pool]);
        Step(std::string("StaminaTimerCal ") + std::to_string(pool), [this, pool] { StaminaTimerCal(pool); });
    }
    Step("StaminaTimeCode", [this] { StaminaTimeCode(); });
    Step("DailyQuestCheckCode", [this] { DailyQuestCheckCode(0, 1); });
}

// Returns the child that is switched on and off, not the canvas itself. The lookup by name serves
// calls made before GameStart has cached the canvas. The result can be null, so callers check it.
engine::GameObject* MainScene::LoadingOverlay() const {
    engine::GameObject* root = Canvas_Loading.get();
    if (!root) root = world().find("Canvas_Loading");
    return FirstChild(root);
}
