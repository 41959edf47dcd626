// The sign-in panel: the buttons by platform, the first run's language picker, and the sign-in
// again by the kind saved last time.

#include "core/Singleton.h"
#include "core/login/LoginScene.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "platform/save/SaveStore.h"

namespace {

// Adds `fn` beside the handlers already on the button instead of replacing them, so callers must
// bind once. A null object or one without a Button is skipped.
void OnClick(engine::GameObject* o, std::function<void()> fn) {
    if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.add(std::move(fn));
}

engine::GameObject* FirstChild(const engine::Weak<engine::GameObject>& root) {
    engine::GameObject* r = root.get();
    return r && r->childCount() > 0 ? r->child(0) : nullptr;
}

}  // namespace

// Reached from ServerClientMake2 when no update is offered, or from CancelButtonTouch once the
// update popup is closed. It looks up the scene's objects first, because the sign-in paths started
// at its end use them.
void LoginScene::LoginMake() {
    Singleton& s = *Singleton::instance;
    engine::World& w = world();
    s.MacroDetectionCount_Day = 0;
    CustomId = w.device().uniqueIdentifier();
    s.CustomId = CustomId;

    LoginRoot = w.find("LoginRoot");
    NoticeRoot = w.find("NoticeRoot");
    engine::GameObject* panel = FirstChild(LoginRoot);
    GoogleLoginButton = panel ? panel->findChild("GoogleLoginButton") : nullptr;
    AppleLoginButton = panel ? panel->findChild("AppleLoginButton") : nullptr;
    GuestLoginButton = panel ? panel->findChild("GuestLoginButton") : nullptr;
    // Without the flag a second run would add the handlers again and one tap would start two
    // sign-ins. It is set only when the panel was found, so a run without a panel leaves the
    // binding to a later one.
    if (panel && !buttonsBound_) {
        buttonsBound_ = true;
        OnClick(GoogleLoginButton.get(), [this] { GoogleLoginButtonTouch(); });
        OnClick(AppleLoginButton.get(), [this] { AppleLoginButtonTouch(); });
        OnClick(GuestLoginButton.get(), [this] { GuestLoginButtonTouch(); });
        s.AddEventTrggerMake_ButtonSoundSFX_Up(AppleLoginButton.get());
        s.AddEventTrggerMake_ButtonSoundSFX_Up(GuestLoginButton.get());
    }

    // Android and any other platform offer Google, an iPhone Apple; the guest button is always there.
    const bool iPhone = w.device().platform() == "iPhone";
    if (engine::GameObject* g = GoogleLoginButton.get()) g->setActive(!iPhone);
    if (engine::GameObject* a = AppleLoginButton.get()) a->setActive(iPhone);

    Canvas_Loading = w.find("Canvas_Loading");
    LanguageRoot = w.find("LanguageRoot");

    // A saved kind signs in again at once. Apple and guest go through the same handlers as a tap;
    // Google enters at GoogleSignInActivate, so the overlay and the running flag are set here
    // first.
    switch (s.LoginStateNumber) {
        case eLoginGoogle:
            ShowOverlay(true);
            signInRunning_ = true;
            GoogleSignInActivate();
            break;
        case eLoginApple: AppleLoginButtonTouch(); break;
        case eLoginGuest: GuestLoginButtonTouch(); break;
        default: {
            if (panel) panel->setActive(true);
            platform::save::SaveStore& store = w.service<platform::save::SaveFiles>().open(s.SaveFilePath());
            // The picker is offered only while the save has no language key.
            // LanguageSelectButtonTouch writes that key, so a choice ends the offer.
            if (!store.hasKey(s.LanguageSelect_Key)) {
                engine::GameObject* picker = FirstChild(LanguageRoot);
                if (picker && !languageBound_) {
                    languageBound_ = true;
                    const char* names[] = {"KorButton", "EnButton", "JpButton", "TurkishButton", "TaiwanButton"};
                    // The index is captured by value and must match the order of the names in
                    // LanguageSelectButtonTouch: "JpButton" is 2, and 2 there is "일본어".
                    for (int i = 0; i < 5; ++i) OnClick(picker->findChild(names[i]), [this, i] { LanguageSelectButtonTouch(i); });
                }
                if (picker) picker->setActive(true);
            }
            break;
        }
    }
}

void LoginScene::LanguageSelectButtonTouch(int num) {
    Singleton& s = *Singleton::instance;
    s.ButtonSoundSFX();
    static const char* names[] = {"한국어", "영어", "일본어", "터키어", "대만어"};
    // A number outside 0 to 4 selects "영어" instead of reading past the table.
    world().service<engine::Localization>().setLanguage(num >= 0 && num < 5 ? names[num] : "영어");
    if (engine::GameObject* picker = FirstChild(LanguageRoot)) picker->setActive(false);
    s.LanguageSelect = num;
    // SaveKey is given only the key, so the field has to hold the new value before this call.
    s.SaveKey(s.LanguageSelect_Key);
}
