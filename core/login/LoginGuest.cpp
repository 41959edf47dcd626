// The guest sign-in: the install's own account, signed up the first time. Its password is the
// install's secret (GuestCredentials), which never leaves this file but to the server.

#include "core/Singleton.h"
#include "core/login/GuestCredentials.h"
#include "core/login/LoginScene.h"
#include "core/notices/NoticePopupCodeState.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

void LoginScene::GuestLoginButtonTouch() {
    using platform::server::Reply;
    ShowOverlay(true);
    signInRunning_ = true;
    // A tap before the client started must not leave the player under the overlay.
    if (!clientStarted_) return FailWith(서버와접속끊어짐);
    GuestCredentials guest = GuestCredentials::ForInstall(world());
    if (guest.id.empty() || guest.secret.empty()) return FailWith(서버와접속끊어짐);

    engine::Weak<LoginScene> self(this);
    auto signedIn = [self] {
        LoginScene* scene = self.get();
        if (!scene) return;
        Singleton& s = *Singleton::instance;
        s.LoginStateNumber = eLoginGuest;
        s.SaveKey(s.LoginStateNumber_Key);
        scene->LoginCode();
    };
    const std::string id = guest.id, secret = guest.secret;
    ServerClient().async([id, secret](platform::server::Client& c) { return c.customSignIn(id, secret); },
                   [self, id, secret, signedIn](const Reply& reply) {
                       LoginScene* scene = self.get();
                       if (!scene) return;
                       if (reply.success) return signedIn();
                       if (reply.statusCode == "403") return scene->BlockUserNotic();
                       if (reply.statusCode != "401") {
                           engine::logWarning("login", "게스트 로그인 실패: ", reply.statusCode);
                           return scene->FailWith(서버와접속끊어짐);
                       }
                       // No such account yet: this install's first sign-in.
                       scene->ServerClient().async(
                           [id, secret](platform::server::Client& c) { return c.customSignUp(id, secret); },
                           [self, signedIn](const Reply& up) {
                               LoginScene* s = self.get();
                               if (!s) return;
                               if (up.success) return signedIn();
                               // "409": the id is taken, so this install's secret is not the one
                               // it was made with; nothing here can mend that.
                               engine::logWarning("login", "게스트 가입 실패: ", up.statusCode);
                               s->FailWith(서버와접속끊어짐);
                           });
                   });
}
