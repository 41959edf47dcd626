// The Google games sign-in: the button, the device's authentication and the server sign-in with
// the identity token (which goes to the server only, never into the log).

#include "core/Singleton.h"
#include "core/login/DeviceSignIn.h"
#include "core/login/LoginNotices.h"
#include "core/login/LoginScene.h"
#include "core/notices/NoticePopupCodeState.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

// Same start as the Apple button: overlay and running flag first, the named method 0.1 seconds
// later.
void LoginScene::GoogleLoginButtonTouch() {
    Singleton::instance->ButtonSoundSFX();
    ShowOverlay(true);
    signInRunning_ = true;
    invoke("GoogleLoginButtonTouch_delay", 0.1f);
}

void LoginScene::GoogleLoginButtonTouch_delay() {
    if (!clientStarted_) return FailWith(서버와접속끊어짐);
    GoogleSignInActivate();
}

// Sets up and activates the device's sign-in before GoogleSignInLogin asks it whether anyone is
// signed in.
void LoginScene::GoogleSignInActivate() {
    platform::signin::LocalGoogleSignIn& google = world().service<DeviceSignIn>().google();
    google.configure(true, true);
    google.activate();
    GoogleSignInLogin();
}

void LoginScene::GoogleSignInLogin() {
    platform::signin::LocalGoogleSignIn& google = world().service<DeviceSignIn>().google();
    // A player the device already knows skips authentication and goes straight to the server step.
    if (google.isAuthenticated()) return GoogleLoginCode();
    engine::Weak<LoginScene> self(this);
    // Runs when the device answers; a scene that has gone by then is left alone.
    google.authenticate([self](bool success) {
        LoginScene* scene = self.get();
        if (!scene) return;
        if (success) scene->GoogleLoginCode();
        else scene->FailWith(로그인실패);
    });
}

std::string LoginScene::GetTokens() { return login_ui::GoogleIdTokenOrNotice(world()); }

// Both the known player and the newly authenticated one arrive here. The e-mail and sign-in kind
// are stored only once the server has accepted the token.
void LoginScene::GoogleLoginCode() {
    platform::signin::LocalGoogleSignIn& google = world().service<DeviceSignIn>().google();
    const std::string token = GetTokens();
    platform::server::Reply reply =
        ServerClient().federatedSignIn(token, platform::server::FederationKind::Google, "gpgs");
    if (reply.success) {
        Singleton& s = *Singleton::instance;
        s.UserIDStr = google.email();
        s.LoginStateNumber = eLoginGoogle;
        s.SaveKey(s.LoginStateNumber_Key);
        LoginCode();
        return;
    }
    engine::logWarning("login", "구글 로그인 거부: ", reply.statusCode, " ", reply.message);
    if (reply.statusCode == "403") return BlockUserNotic();
    // Signing out makes the next press authenticate afresh instead of taking the isAuthenticated
    // shortcut with the refused sign-in. The overlay and flag are cleared so that the buttons can
    // be used again.
    google.signOut();
    ShowOverlay(false);
    signInRunning_ = false;
    login_ui::NoticeWithDetail(world(), 로그인실패, "\n(" + reply.message + ")");
}

// Shared ending for status 403 in the Google, Apple and guest sign-ins: it ends the running state
// before showing the notice.
void LoginScene::BlockUserNotic() {
    ShowOverlay(false);
    signInRunning_ = false;
    login_ui::BlockedNotice(world());
}
