// The account link: a guest account becomes a Google-federated one on the server, through the
// device's Google sign-in. The identity token goes to the server only, never into the log.

#include "core/Singleton.h"
#include "core/login/DeviceSignIn.h"
#include "core/login/GuestCredentials.h"
#include "core/login/LoginNotices.h"
#include "core/notices/NoticePopupCodeState.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/settings/SettingsWidgets.h"
#include "platform/server/Client.h"

using engine::GameObject;
using namespace settings_ui;

namespace {

void Notice(engine::World& w, int code) {
    if (NoticePopup_Script* notice = NoticePopup_Script::Find(w)) notice->NoticePopup(code);
}

}  // namespace

GameObject* settings_ui::AccountGridLine(MainScene& m, int n) {
    GameObject* panel = Panel(m);
    GameObject* grid = panel ? panel->find("AccountSetting/Grid") : nullptr;
    return grid && n >= 0 && size_t(n) < grid->childCount() ? grid->child(size_t(n)) : nullptr;
}

void settings_ui::ShowSettingNotice(MainScene& m, const std::string& subTerm, const std::string& yesTerm) {
    GameObject* popup = m.SettingNoticePopup;
    if (!popup) return;
    SetTerm(popup->find("Box/SubText"), subTerm);
    SetTerm(popup->find("Box/YesButton/Text"), yesTerm);
    Show(popup, true);
}

void MainScene::SettingAccountConnectButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_AccountConnect;
    s->ButtonSoundSFX();
    SettingNoticeType = 1;
    ShowSettingNotice(*this, "MainScene_SettingAccount_8", "연동하기");
}

void MainScene::AccountConnect() {
    engine::World& w = world();
    Show(SettingNoticePopup, false);
    Show(LoadingOverlay(), true);
    // E-mail and identity token; the stand-in has no debug log to switch on.
    platform::signin::LocalGoogleSignIn& google = w.service<DeviceSignIn>().google();
    google.configure(true, true);
    google.activate();
    if (google.isAuthenticated()) {
        // Another Google user may be signed in on the device: start from a clean sign-in, and make
        // sure the server session is this install's guest account, the one to be linked.
        google.signOut();
        GuestCredentials guest = GuestCredentials::ForInstall(w);
        platform::server::Reply again = guest.id.empty() || guest.secret.empty()
                                            ? platform::server::Reply{}
                                            : w.service<GameServer>().client().customSignIn(guest.id, guest.secret);
        if (!again.success) {
            engine::logWarning("lobby", "연동 전 게스트 로그인 실패: ", again.statusCode);
            Show(LoadingOverlay(), false);
            return Notice(w, 로그인실패);
        }
    }
    ChangeAccountConnect();
}

void MainScene::ChangeAccountConnect() {
    engine::Weak<MainScene> self(this);
    world().service<DeviceSignIn>().google().authenticate([self](bool success) {
        if (MainScene* m = self.get()) m->AccountConnectResult(success);
    });
}

std::string MainScene::GetTokens() { return login_ui::GoogleIdTokenOrNotice(world()); }

void MainScene::AccountConnectResult(bool authenticated) {
    engine::World& w = world();
    Singleton* s = Singleton::instance;
    struct HideOverlay {
        MainScene& m;
        ~HideOverlay() { Show(m.LoadingOverlay(), false); }
    } hide{*this};
    if (!s) return;
    if (!authenticated) return Notice(w, 로그인실패);
    const std::string token = GetTokens();
    // Without a token the server would only refuse; GetTokens has said why.
    if (token.empty()) return;
    platform::signin::LocalGoogleSignIn& google = w.service<DeviceSignIn>().google();
    platform::server::Reply reply = w.service<GameServer>().client().changeCustomToFederation(
        token, platform::server::FederationKind::Google, "gpgs");
    if (reply.success) {
        s->UserIDStr = google.email();
        GameObject* line = AccountGridLine(*this, 1);
        if (engine::Text* t = TextOf(FirstChild(line ? line->findChild("back") : nullptr))) t->setText(s->UserIDStr);
        s->LoginStateNumber = eLoginGoogle;
        s->SaveKey(s->LoginStateNumber_Key);
        LoginStateNumberCheckCode();
        return Notice(w, 계정연동완료);
    }
    engine::logWarning("lobby", "계정 연동 실패: ", reply.statusCode);
    if (reply.statusCode == "400") return Notice(w, 잘못된요청);
    if (reply.statusCode == "409") return Notice(w, 이미가입된계정);
    Notice(w, 로그인실패);
}
