// The driver's `signin guest`: the install's guest signs in (as the guest button does) and the
// run goes on once the lobby is reached.

#include <ostream>

#include "core/Singleton.h"
#include "core/driver/CoreCommands.h"
#include "core/login/LoginScene.h"
#include "core/notices/NoticePopup_Script.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/scene/World.h"

namespace {

// Long enough for a slow first sign-up (the password hash) on a busy machine.
constexpr int kMaxFrames = 60 * 60;

LoginScene* Controller(engine::World& w) { return w.findObjectOfType<LoginScene>(); }

bool NoticeShown(engine::World& w, std::string& what) {
    NoticePopup_Script* notice = NoticePopup_Script::Find(w);
    if (!notice || !notice->gameObject()->activeInHierarchy()) return false;
    what = "notice " + std::to_string(notice->Type) + " (" + NoticePopup_Script::TermFor(notice->Type) + ")";
    return true;
}

}  // namespace

void AddSignInDriverCommands(engine::ScriptRunner& runner) {
    runner.addCommand("signin", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        if (a.size() != 1 || a[0] != "guest") return e = "usage: signin guest", false;
        engine::World& w = r.world();
        if (w.activeSceneName() == "MainScene" && !w.loadPending()) return true;
        LoginScene* login = w.activeSceneName() == "LoginScene" ? Controller(w) : nullptr;
        if (login && !login->Started()) {
            r.stepFrames(1);
            login = Controller(w);
        }
        if (!login || login->Held() || (!login->SignInRunning() && !login->HandedOver() && !login->WaitingForButton())) {
            // No sign-in here that could go on: a fresh visit of the sign-in scene.
            if (!w.hasScene("LoginScene")) return e = "there is no LoginScene", false;
            w.loadScene("LoginScene");
            r.stepFrames(2);  // the load, then the controller's start
            login = Controller(w);
            if (!login) return e = "LoginScene has no sign-in", false;
        }
        // Kind 3 signs in by itself; otherwise the guest button is pressed.
        if (!login->SignInRunning() && !login->HandedOver()) {
            if (!login->WaitingForButton()) return e = "the sign-in does not wait for a button (an update?)", false;
            login->GuestLoginButtonTouch();
        }
        for (int i = 0; i < kMaxFrames; ++i) {
            if (w.activeSceneName() == "MainScene" && !w.loadPending()) {
                r.stepFrames(1);  // the lobby's start, so its buttons answer the next command
                return true;
            }
            std::string what;
            if (w.activeSceneName() == "LoginScene" && NoticeShown(w, what))
                return e = "the sign-in stopped with " + what, false;
            r.stepFrames(1);
        }
        return e = "the lobby was not reached", false;
    });
}
