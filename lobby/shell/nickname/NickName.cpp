// The nickname change: offered once to a player whose nickname the game chose. The panel takes
// the on-screen keyboard's text, checks its length, asks the server and shows its verdict.

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/scene/World.h"
#include "engine/text/Format.h"
#include "engine/ui/ScreenKeyboard.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/settings/SettingsWidgets.h"
#include "platform/server/Client.h"

using engine::GameObject;
using namespace settings_ui;

namespace {

// Nicknames are 2 to 12 text units long (a character outside the basic plane counts 2).
constexpr size_t kNickNameMin = 2;
constexpr size_t kNickNameMax = 12;

// The root's first child is the part that is shown and hidden. It is looked up on each call, so it
// gives no panel until NickNameMake has found the root.
GameObject* NickNamePanel(MainScene& m) { return FirstChild(m.IDBackRoot); }

// This button belongs to the settings panel, on the first line of its account grid. SettingRoot
// therefore has to be set before NickNameMake runs, as SettingMake does.
GameObject* ChangeButton(MainScene& m) {
    GameObject* line = AccountGridLine(m, 0);
    return line ? line->findChild("IDChangeButton") : nullptr;
}

void ShowResult(MainScene& m, const char* term) {
    Show(m.IDCheckRoot, true);
    if (m.IDCheckRoot) SetTerm(m.IDCheckRoot->find("Box/IDCheckText"), term);
}

}  // namespace

// Finds the panel's parts by position, child 0 for the input and child 1 for the result box, so
// their order in the scene matters. Handlers are added, not replaced, so a second run on the same
// objects would make each press act twice.
void MainScene::NickNameMake() {
    Singleton* s = Singleton::instance;
    IDBackRoot = world().find("IDBackRoot");
    GameObject* panel = NickNamePanel(*this);
    if (!panel) return;
    GameObject* input = panel->childCount() > 0 ? panel->child(0) : nullptr;
    Show(input, true);
    IDCheckRoot = panel->childCount() > 1 ? panel->child(1) : nullptr;
    if (input) {
        OnClick(input->findChild("IDOKButton"), [this] { IDOKButtonTouch(); });
        GameObject* field = input->findChild("IDInputButton");
        OnClick(field, [this] { IDInputButtonTouch(); });
        IDInputText = TextOf(field ? field->findChild("IDInputText") : nullptr);
        // What the player types is shown as typed.
        if (IDInputText) IDInputText->richText = false;
        OnClick(input->findChild("CloseButton"), [this] { NickNameMakeCloseButtonTouch(); });
    }
    if (IDCheckRoot) OnClick(IDCheckRoot->find("Box/IDCheckButton"), [this] { IDCheckButtonTouch(); });
    GameObject* change = ChangeButton(*this);
    OnClick(change, [this] { NickNameChangeButtonTouch(); });
    // A player who has already chosen a name gets no change button.
    if (s && !s->NickNameAutoUser) Show(change, false);
}

void MainScene::NickNameChangeButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_NickName;
    s->ButtonSoundSFX();
    NickNameBackOpen();
}

void MainScene::NickNameBackOpen() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    Show(NickNamePanel(*this), true);
}

// The keyboard opens with the text entered so far, so a rejected name can be corrected instead of
// retyped.
void MainScene::IDInputButtonTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    Keyboard = engine::ScreenKeyboard::open(world(), InputText);
}

// Polls the open keyboard. Until its status is Done nothing changes; then the text is copied out
// before the keyboard is released, and later calls return at once.
void MainScene::KeyboardCheckUpdate() {
    if (!Keyboard || Keyboard->status() != engine::ScreenKeyboard::Status::Done) return;
    InputText = Keyboard->text();
    if (IDInputText) IDInputText->setText(InputText);
    Keyboard.reset();
}

// The loading overlay goes up first and has to come down on both ways out: here when the length is
// wrong, otherwise in NickNameReply.
void MainScene::IDOKButtonTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    Show(LoadingOverlay(), true);
    // Counted in UTF-16 units, not bytes: "가나" counts 2 and passes, while seven emoji of 2 units
    // each count 14 and are refused.
    const size_t length = engine::text::utf16Length(InputText);
    if (length < kNickNameMin || length > kNickNameMax) {
        ShowResult(*this, "12글자입력가능");
        Show(LoadingOverlay(), false);
        return;
    }
    // The answer may arrive after the scene is gone, so it goes through a weak handle. The request
    // works on its own copy of the name and does not touch the scene.
    engine::Weak<MainScene> self(this);
    const std::string name = InputText;
    world().service<GameServer>().client().async(
        [name](platform::server::Client& c) { return c.updateNickname(name); },
        [self](const platform::server::Reply& reply) {
            if (MainScene* m = self.get()) m->NickNameReply(reply.statusCode, reply.success);
        });
}

// Status 409 reports a name already in use and 400 a malformed one; other failures share a general
// message. A failure leaves NickNameAutoUser set, so the player can try again.
void MainScene::NickNameReply(const std::string& statusCode, bool success) {
    Singleton* s = Singleton::instance;
    Show(IDCheckRoot, true);
    if (success) {
        // Tells IDCheckButtonTouch that confirming the result should close the whole panel, not
        // just the result box.
        NextSceneCheck = true;
        ShowResult(*this, "닉네임설정완료");
        if (s) {
            s->NickNameAutoUser = false;
            s->NickNameStr = InputText;
            // The cleared flag is saved so that NickNameMake hides the change button the next time
            // the page is built.
            s->SaveKey(s->NickNameAutoUser_Key);
        }
        Show(ChangeButton(*this), false);
    } else if (statusCode == "409") {
        ShowResult(*this, "중복된닉네임");
    } else if (statusCode == "400") {
        ShowResult(*this, "잘못된닉네임");
    } else {
        ShowResult(*this, "닉네임만들기실패");
    }
    Show(LoadingOverlay(), false);
}

void MainScene::IDCheckButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_NickName;
    s->ButtonSoundSFX();
    // After a success the panel closes and the settings line is refreshed. After a refusal only
    // the result box closes, leaving the input open for another attempt.
    if (NextSceneCheck) {
        Show(NickNamePanel(*this), false);
        SettingNickNameLineShow();
    }
    Show(IDCheckRoot, false);
}

// Leaves without asking the server. InputText is kept, so reopening the keyboard brings the same
// text back.
void MainScene::NickNameMakeCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Setting;
    s->ButtonSoundSFX();
    Show(NickNamePanel(*this), false);
}
