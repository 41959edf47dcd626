// The lobby's scene start, GameStart and per-frame step.

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

namespace {

void OnClick(engine::World& w, const char* name, std::function<void()> fn) {
    engine::GameObject* o = w.find(name);
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

void SetText(engine::World& w, const char* name, const std::string& text) {
    engine::GameObject* o = w.find(name);
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->setText(text);
}

}  // namespace

void MainScene::start() {
    engine::World& w = world();
    // A battle may have left another speed.
    w.time().timeScale = 1;
    w.time().fixedDeltaTime = 0.02f;
    if (Singleton* s = Singleton::instance) s->SceneFadeInOutMake(0);
    GameStart();
}

void MainScene::GameStart() {
    engine::World& w = world();
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = 1;
    OnClick(w, "BackButton_Test", [this] { BackButtonTouch(); });
    s->ChangeBGM(s->SoundName_BGM[0], false);
    SetText(w, "VersionText", "v" + w.device().appVersion());
    SetText(w, "NickNameText", s->NickNameStr);
    Canvas_Loading = w.find("Canvas_Loading");
    RewardRoot = w.find("RewardRoot");
    OnClick(w, "DamageCheckMapButton", [this] { DamageCheckMapButtonTouch(); });
    OnClick(w, "SaveButton", [this] { SettingSaveButtonTouch(); });
    OnClick(w, "LogOutButton", [this] { SettingLogoutButtonTouch(); });
    // The menu builders, the return routing and the counters come with their screens.
}

void MainScene::update() {
    engine::World& w = world();
    GameServer& server = w.service<GameServer>();
    platform::server::Client& client = server.client();
    // Replies to what the lobby (or the sign-in before it) asked for arrive here and nowhere else.
    if (client.isInitialized()) server.poll();
    if (w.input().backKeyDown()) BackButtonTouch();
}

void MainScene::onApplicationPause(bool paused) {
    // Nothing is saved on a pause; the resume steps come with the screens that need them.
    if (paused) isPaused = true;
    else if (isPaused) isPaused = false;
}

engine::GameObject* MainScene::LoadingOverlay() const {
    engine::GameObject* root = Canvas_Loading.get();
    if (!root) root = world().find("Canvas_Loading");
    return root && root->childCount() > 0 ? root->child(0) : nullptr;
}
