// The sign-in scene's start, its per-frame poll and the start of the game-server client.

#include "core/Singleton.h"
#include "core/login/LoginScene.h"
#include "core/notices/Canvas_Loading_Script.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

namespace {

// Set by HoldNextSignIn, cleared by the next controller that wakes.
struct LoginSceneHold {
    explicit LoginSceneHold(engine::World&) {}
    bool holdNext = false;
};

}  // namespace

// The request is kept in a service of the world because the controller it is meant for does not
// exist until the scene loads.
void LoginScene::HoldNextSignIn(engine::World& world) { world.service<LoginSceneHold>().holdNext = true; }

// Takes the hold and clears it in the same step, so one request covers one load and the next
// controller signs in normally.
void LoginScene::awake() {
    LoginSceneHold& hold = world().service<LoginSceneHold>();
    held_ = hold.holdNext;
    hold.holdNext = false;
    bindMethod("GoogleLoginButtonTouch_delay", [this] { GoogleLoginButtonTouch_delay(); });
    bindMethod("AppleLoginButtonTouch_delay", [this] { AppleLoginButtonTouch_delay(); });
}

void LoginScene::start() {
    started_ = true;
    // A held controller stops here with clientStarted_ still false, so update() does not poll and
    // WaitingForButton() stays false, although Started() is already true.
    if (held_) return;
    Singleton* s = Singleton::instance;
    if (s && s->ScreenRateZFlip)
        if (engine::GameObject* title = world().find("TitleTextImage")) title->setLocalScale({0.5f, 0.5f, 0});
    ServerClientMake();
}

void LoginScene::update() {
    if (clientStarted_) world().service<GameServer>().poll();
}

platform::server::Client& LoginScene::ServerClient() { return world().service<GameServer>().client(); }

// Canvas_Loading is filled only by LoginMake; before that the object is looked up by name. Null
// when the canvas is missing or has no child.
engine::GameObject* LoginScene::Overlay() const {
    engine::GameObject* root = Canvas_Loading.get();
    if (!root) root = world().find("Canvas_Loading");
    return root && root->childCount() > 0 ? root->child(0) : nullptr;
}

void LoginScene::ShowOverlay(bool shown) {
    if (engine::GameObject* overlay = Overlay()) overlay->setActive(shown);
}

// The sign-in is ended even when the scene has no notice to show, so the panel can accept a button
// again.
void LoginScene::FailWith(int code) {
    ShowOverlay(false);
    signInRunning_ = false;
    if (NoticePopup_Script* notice = NoticePopup_Script::Find(world())) notice->NoticePopup(code);
}

bool LoginScene::WaitingForButton() const { return clientStarted_ && !UpdateCheck && !signInRunning_ && !sceneChanged_; }

void LoginScene::ServerClientMake() {
    platform::server::Client& client = ServerClient();
    // A client that is already initialized is used as it is. When initialization fails,
    // clientStarted_ stays false and neither polling nor the version check follows.
    if (!client.isInitialized()) {
        platform::server::Reply r = client.initialize();
        if (!r.success) {
            engine::logError("login", "서버 초기화 실패: ", r.errorCode, " ", r.message);
            if (NoticePopup_Script* notice = NoticePopup_Script::Find(world())) notice->NoticePopup(서버와접속끊어짐);
            return;
        }
    }
    clientStarted_ = true;
    ServerClientMake2();
}

void LoginScene::ServerClientMake2() {
    // There is no editor build of this game: the version check always runs.
    UpdateCheckMake();
    // UpdateCheckMake answers through this field: true means the popup is open, and LoginMake then
    // waits for CancelButtonTouch.
    if (UpdateCheck) return;
    LoginMake();
}
