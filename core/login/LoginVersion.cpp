// The app-version check against the latest version the server publishes, and the update popup.

#include <charconv>
#include <vector>

#include "core/Singleton.h"
#include "core/login/LoginScene.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "platform/server/Client.h"

namespace {

// Keeps empty parts: "1..2" gives "1", "" and "2", and an empty text gives one empty part, so the
// result has at least one element.
std::vector<std::string> SplitDots(const std::string& text) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        size_t dot = text.find('.', from);
        parts.push_back(text.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
        if (dot == std::string::npos) return parts;
        from = dot + 1;
    }
}

// Digits only: "1", "012"; not "", "+1", "1a", "-2".
std::optional<long long> VersionPart(const std::string& text) {
    // At most nine digits are accepted, so the value is far from overflowing.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops quietly at the first character that is no digit, so "1a" is caught by the
    // end test; it also accepts a leading minus, which needs its own test.
    if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-') return std::nullopt;
    return v;
}

engine::GameObject* Popup(const engine::Weak<engine::GameObject>& root) {
    engine::GameObject* r = root.get();
    return r && r->childCount() > 0 ? r->child(0) : nullptr;
}

}  // namespace

// Compares major, then minor, as numbers. App "1.9.3" against server "1.10.0" gives true, because
// 10 is above 9 where a text comparison would say otherwise; app "2.0.0" against "1.9.0" gives
// false. The server's text may leave out the patch, the app's may not.
std::optional<bool> LoginScene::UpdateNeeded(const std::string& app, const std::string& server) {
    const std::vector<std::string> p = SplitDots(app), s = SplitDots(server);
    if (p.size() < 3 || s.size() < 2) return std::nullopt;
    // Equal texts need no update and are settled before any parsing, so even parts that are not
    // numbers pass here.
    if (s[0] == p[0] && s[1] == p[1]) return false;
    auto sMajor = VersionPart(s[0]), sMinor = VersionPart(s[1]);
    auto pMajor = VersionPart(p[0]), pMinor = VersionPart(p[1]);
    if (!sMajor || !sMinor || !pMajor || !pMinor) return std::nullopt;
    // The patch part never asks for an update; an app newer than the server's needs none.
    return *sMajor > *pMajor || (*sMajor == *pMajor && *sMinor > *pMinor);
}

// UpdateCheck starts false and turns true only when the popup is really opened. Each early return
// (no popup, no published version, versions that cannot be compared, no update needed) therefore
// lets ServerClientMake2 go on to LoginMake.
void LoginScene::UpdateCheckMake() {
    UpdateCheck = false;
    if (!UpdateNoticRoot) UpdateNoticRoot = world().find("UpdateNoticRoot");
    engine::GameObject* popup = Popup(UpdateNoticRoot);
    if (!popup) return;
    engine::GameObject* ok = popup->findChild("OKButton");
    engine::GameObject* close = popup->findChild("CloseButton");
    if (auto* b = ok ? ok->getComponent<engine::Button>() : nullptr) b->onClick.add([this] { UpdateButtonTouch(); });
    if (auto* b = close ? close->getComponent<engine::Button>() : nullptr) b->onClick.add([this] { CancelButtonTouch(); });

    platform::server::Reply reply = ServerClient().latestVersion();
    if (!reply.success || !reply.json.contains("version") || !reply.json["version"].is_string()) {
        engine::logInfo("login", "최신 버전 없음: 확인 생략");
        return;
    }
    const std::string server = reply.json["version"].get<std::string>();
    const std::string app = world().device().appVersion();
    std::optional<bool> needed = UpdateNeeded(app, server);
    if (!needed) {
        engine::logWarning("login", "버전 비교 불가: 앱 ", app, ", 서버 ", server);
        return;
    }
    if (!*needed) return;
    // Only the text "2" forces the update; a missing type or the number 2 leaves it optional. A
    // forced one hides the close button, which is the way to CancelButtonTouch and so to the
    // sign-in.
    const bool forced = reply.json.contains("type") && reply.json["type"] == "2";
    if (engine::GameObject* sub = popup->findChild("SubText"))
        engine::LocalizedText::ensure(*sub).setTerm(forced ? "새로운업데이트2" : "새로운업데이트1");
    UpdateCheck = true;
    popup->setActive(true);
    if (close) close->setActive(!forced);
}

void LoginScene::UpdateButtonTouch() {
    // The popup stays: the player comes back to a game that still needs the update.
    if (Singleton* s = Singleton::instance) world().device().openURL(s->StorePageAddress());
}

// Resumes the start that ServerClientMake2 broke off. UpdateCheck is cleared because
// WaitingForButton() stays false while it is set.
void LoginScene::CancelButtonTouch() {
    if (engine::GameObject* popup = Popup(UpdateNoticRoot)) popup->setActive(false);
    UpdateCheck = false;
    LoginMake();
}
