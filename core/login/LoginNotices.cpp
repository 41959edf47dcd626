/*
 * Reports sign-in trouble on the scene's modal notice: the notice is found, opened by code, and
 * then its "SubText" child is changed. Where a scene has no notice, nothing is shown, but the
 * token read still returns its empty result.
 */
#include "core/login/LoginNotices.h"

#include "core/login/DeviceSignIn.h"
#include "core/notices/NoticePopup_Script.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

namespace login_ui {

void NoticeWithDetail(engine::World& world, int code, const std::string& extra) {
    NoticePopup_Script* notice = NoticePopup_Script::Find(world);
    if (!notice) return;
    notice->NoticePopup(code);
    engine::GameObject* sub = notice->gameObject()->findChild("SubText");
    // Reads the text as it stands after NoticePopup(code), so that call has to come first.
    if (auto* text = sub ? sub->getComponent<engine::Text>() : nullptr) text->setText(text->text() + extra);
}

void BlockedNotice(engine::World& world) {
    NoticePopup_Script* notice = NoticePopup_Script::Find(world);
    if (!notice) return;
    // A code whose closing just hides the notice, with the blocked-account text in place of its own.
    notice->NoticePopup(로그인실패);
    if (engine::GameObject* sub = notice->gameObject()->findChild("SubText"))
        engine::LocalizedText::ensure(*sub).setTerm("MainScene_BlockUser");
}

std::string GoogleIdTokenOrNotice(engine::World& world) {
    platform::signin::LocalGoogleSignIn& google = world.service<DeviceSignIn>().google();
    if (google.isAuthenticated()) {
        std::string token = google.idToken();
        // An empty token falls through to the same failure as nobody being signed in, so a caller
        // only has to test for an empty string.
        if (!token.empty()) return token;
    }
    NoticeWithDetail(world, 로그인실패, "\n(GetToken: fail)");
    return {};
}

}  // namespace login_ui
