/*
 * Shows a modal notice chosen by code and handles its closing. NoticePopup activates the object,
 * keeps the code in Type and sets the text; the OK button bound in awake leads to
 * NoticePopupClose, which reads Type to choose between hiding the object and leaving for
 * "LoginScene". BackButton_Popup on the Singleton goes up on show and down on close, so the two
 * calls belong together.
 */
#include "core/notices/NoticePopup_Script.h"

#include "core/Singleton.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

std::string NoticePopup_Script::TermFor(int type) {
    switch (type) {
        case 스태미너부족: return "스태미너부족";
        case 아이템부족: return "아이템부족";
        case 서버와접속끊어짐: return "MainScene_ServerConnectF";
        case 응답실패: return "MainScene_Post4";
        case 재화부족: return "재화부족";
        case 데이터저장완료: return "MainScene_SettingSave";
        case 로그인실패: return "로그인실패";
        case 계정연동완료: return "MainScene_SettingAccount_9";
        case 잘못된요청: return "MainScene_SettingAccount_11";
        case 이미가입된계정: return "MainScene_SettingAccount_10";
        default: return {};
    }
}

NoticePopup_Script* NoticePopup_Script::Find(engine::World& world) {
    engine::GameObject* root = world.find("NoticeRoot");
    engine::GameObject* popup = root ? root->findChild("NoticePopup") : nullptr;
    return popup ? popup->getComponent<NoticePopup_Script>() : nullptr;
}

void NoticePopup_Script::awake() {
    // Bound on the first activation, which comes before any press can reach the button.
    if (bound_) return;
    bound_ = true;
    if (engine::GameObject* ok = gameObject()->findChild("OKButton"))
        if (auto* button = ok->getComponent<engine::Button>()) button->onClick.add([this] { NoticePopupClose(); });
}

void NoticePopup_Script::NoticePopup(int type) {
    if (Singleton::instance) Singleton::instance->BackButton_Popup = true;
    engine::logInfo("notice", "알림 팝업 코드 ", type);
    gameObject()->setActive(true);
    // Stored before the early return below, because NoticePopupClose decides by it even for a code
    // that has no text.
    Type = type;
    std::string term = TermFor(type);
    // Codes such as 13 have no modal term: the popup is already open by now and "SubText" keeps
    // its previous content.
    if (term.empty()) return;
    if (engine::GameObject* sub = gameObject()->findChild("SubText")) engine::LocalizedText::ensure(*sub).setTerm(term);
    if (type == 서버와접속끊어짐) {
        // The template puts the title and the network image at the same position, so one has to go
        // before the other appears.
        if (engine::GameObject* title = gameObject()->findChild("TitleText")) title->setActive(false);
        if (engine::GameObject* net = gameObject()->findChild("NetImage")) net->setActive(true);
    }
}

void NoticePopup_Script::NoticePopupClose() {
    Singleton* s = Singleton::instance;
    if (s) {
        s->BackButton_Popup = false;
        s->ButtonSoundSFX();
    }
    if (Type == 서버와접속끊어짐) {
        // The notice stays up under the fade; the sign-in starts over in "LoginScene".
        if (s) s->SceneFadeMake("LoginScene", true);
        else world().loadScene("LoginScene");
        return;
    }
    gameObject()->setActive(false);
}
