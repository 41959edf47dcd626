// The Apple sign-in: the button, the device's sign-in and the server sign-in with its identity
// token (which goes to the server only, never into the log).

#include "core/Singleton.h"
#include "core/login/DeviceSignIn.h"
#include "core/login/LoginScene.h"
#include "core/notices/NoticePopupCodeState.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

// Raises the overlay and the running flag at once, then leaves the work to the method named in the
// invoke 0.1 seconds later.
void LoginScene::AppleLoginButtonTouch() {
    Singleton::instance->ButtonSoundSFX();
    ShowOverlay(true);
    signInRunning_ = true;
    invoke("AppleLoginButtonTouch_delay", 0.1f);
}

void LoginScene::AppleLoginButtonTouch_delay() {
    if (!clientStarted_) return FailWith(서버와접속끊어짐);
    // The answer may come after the scene is gone; the weak reference then yields null and the
    // result is dropped.
    engine::Weak<LoginScene> self(this);
    world().service<DeviceSignIn>().apple().signIn([self](const platform::signin::AppleSignInResult& result) {
        if (LoginScene* scene = self.get()) scene->OnLogin(result);
    });
}

// Handles the device's answer: an error ends the attempt, otherwise the token goes to the server.
// The sign-in kind is saved only after the server accepts, and before LoginCode carries on.
void LoginScene::OnLogin(const platform::signin::AppleSignInResult& result) {
    if (!result.error.empty()) {
        engine::logWarning("login", "애플 로그인 실패: ", result.error);
        return FailWith(서버와접속끊어짐);
    }
    platform::server::Reply reply =
        ServerClient().federatedSignIn(result.identityToken, platform::server::FederationKind::Apple, "siwa");
    if (reply.success) {
        Singleton& s = *Singleton::instance;
        s.LoginStateNumber = eLoginApple;
        s.SaveKey(s.LoginStateNumber_Key);
        s.UserIDStr = "Apple";
        LoginCode();
        return;
    }
    engine::logWarning("login", "애플 로그인 거부: ", reply.statusCode, " ", reply.message);
    // Status 403 gets the blocked-account notice; other refusals are shown as a lost connection.
    if (reply.statusCode == "403") return BlockUserNotic();
    FailWith(서버와접속끊어짐);
}
