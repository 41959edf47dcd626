// The settings panel: its wiring, the two pages, language and frame rate, the full save and the
// log-out, and the confirmation popup that quits the app or starts the account link.

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/localization/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "lobby/shell/MainScene.h"
#include "lobby/shell/settings/SettingsWidgets.h"
#include "platform/server/Client.h"

using engine::GameObject;
using namespace settings_ui;

namespace {

// The index into this list is also the index into kLanguageNames and the value kept in
// LanguageSelect: 2 is JpButton and "일본어". Reordering one list alone would make buttons switch to
// the wrong language, and reordering both would change the meaning of saved choices.
const char* const kLanguageButtons[5] = {"KorButton", "EnButton", "JpButton", "TurkishButton", "TaiwanButton"};
// The localisation service's names of the languages, by LanguageSelect.
const char* const kLanguageNames[5] = {"한국어", "영어", "일본어", "터키어", "대만어"};

// Also used for the labels of the two page tabs, so a change here alters both.
const engine::Color kChosen = engine::Color(1, 1, 1, 1);
const engine::Color kNotChosen = engine::Color(0.5f, 0.5f, 0.5f, 1);

// Marks one choice button as chosen or not: its "SelectImage" white or grey, its "CheckImage".
void MarkChoice(GameObject* button, bool chosen) {
    if (!button) return;
    if (auto* select = ImageOf(button->findChild("SelectImage"))) select->setColor(chosen ? kChosen : kNotChosen);
    Show(button->findChild("CheckImage"), chosen);
}

}  // namespace

// SettingRoot stays as the holder and its first child is the panel that opens and closes. The
// account grid lines are reached through here too.
GameObject* settings_ui::Panel(MainScene& m) { return FirstChild(m.SettingRoot); }

// Wires the panel when the page is built. SettingRoot has to be assigned first, since the helpers
// called further down look everything up through it. Without a panel nothing is wired, the
// nickname change included. Handlers are added to the buttons, so this is meant to run once for a
// given set of objects.
void MainScene::SettingMake() {
    engine::World& w = world();
    Singleton* s = Singleton::instance;
    if (!s) return;
    SettingRoot = w.find("SettingRoot");
    GameObject* panel = FirstChild(SettingRoot);
    if (!panel) return;
    OnClick(panel->findChild("CloseButton"), [this] { SettingCloseTouch(); });
    // A tab's position is the page number it passes on: child 0 opens the account page and child 1
    // the game page. Further children get no handler.
    if (GameObject* tabs = panel->find("Tapbar/Grid"))
        for (int i = 0; i < 2 && size_t(i) < tabs->childCount(); ++i)
            OnClick(tabs->child(size_t(i)), [this, i] { SettingTypeButtonTouch(i); });
    GameObject* account = panel->findChild("AccountSetting");
    if (account) {
        OnClick(account->findChild("SaveButton"), [this] { SettingSaveButtonTouch(); });
        OnClick(account->findChild("LogOutButton"), [this] { SettingLogoutButtonTouch(); });
    }
    OnClick(panel->findChild("EXITButton"), [this] { SettingEXITButtonTouch(); });
    // The popup is a sibling of the panel, not part of it, so it can be visible while the panel is
    // closed. ExitNoTouch allows for that.
    SettingNoticePopup = SettingRoot->findChild("SettingNoticePopup");
    if (SettingNoticePopup) {
        OnClick(SettingNoticePopup->find("Box/YesButton"), [this] { SettingNoticeYesTouch(); });
        OnClick(SettingNoticePopup->find("Box/NoButton"), [this] { ExitNoTouch(); });
        OnClick(SettingNoticePopup->find("Box/CloseButton"), [this] { SettingNoticeCloseButtonTouch(); });
    }
    GameObject* game = panel->findChild("GameSetting");
    if (GameObject* languages = game ? game->findChild("LGrid") : nullptr)
        for (int i = 0; i < 5; ++i)
            OnClick(languages->findChild(kLanguageButtons[i]), [this, i] { SettingLanguageButtonTouch(i); });
    // Marks the stored choice without going through the touch handler, which would play a sound
    // and save again. The frame rate below is treated the same way.
    SettingLanguageActiveCode(s->LanguageSelect);
    if (GameObject* fps = game ? game->findChild("FPSGrid") : nullptr) {
        OnClick(fps->findChild("Button30"), [this] { SettingFPSButtonTouch(0); });
        OnClick(fps->findChild("Button60"), [this] { SettingFPSButtonTouch(1); });
    }
    SettingFPSActiveCode(s->FPSSelect);
    SettingNickNameLineShow();
    // Lines of the account grid are addressed by position: 0 holds the nickname, 1 the account
    // name and 2 the link buttons.
    if (GameObject* links = AccountGridLine(*this, 2)) {
        OnClick(links->findChild("GoogleButton"), [this] { SettingAccountConnectButtonTouch(); });
        OnClick(links->findChild("AppleButton"), [this] { SettingAccountConnectButtonTouch(); });
    }
    // Runs after SettingRoot is set, because the nickname change button is found inside the
    // account grid.
    NickNameMake();
    LoginStateNumberCheckCode();
}

// Just the panel itself is switched on, so it reopens on the page that was showing when it was
// closed.
void MainScene::SettingButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Setting;
    s->ButtonSoundSFX();
    Show(settings_ui::Panel(*this), true);
}

void MainScene::SettingCloseTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Home;
    s->ButtonSoundSFX();
    Show(settings_ui::Panel(*this), false);
}

void MainScene::SettingTypeButtonTouch(int num) {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    GameObject* panel = settings_ui::Panel(*this);
    // Rejected before either page is touched; otherwise a number such as 2 would hide both pages
    // and leave the panel empty.
    if (!panel || (num != 0 && num != 1)) return;
    Show(panel->findChild("AccountSetting"), num == 0);
    Show(panel->findChild("GameSetting"), num == 1);
    GameObject* tabs = panel->find("Tapbar/Grid");
    // In each tab child 0 is the label and child 1 the mark of the open page. Both are checked, so
    // a tab built without one of them is still handled.
    for (int i = 0; tabs && i < 2 && size_t(i) < tabs->childCount(); ++i) {
        GameObject* tab = tabs->child(size_t(i));
        if (auto* label = TextOf(tab->childCount() > 0 ? tab->child(0) : nullptr))
            label->setColor(i == num ? kChosen : kNotChosen);
        Show(tab->childCount() > 1 ? tab->child(1) : nullptr, i == num);
    }
}

// Switches the language, stores the choice, then moves the mark. For 1 the service is given "영어"
// and EnButton becomes the marked one.
void MainScene::SettingLanguageButtonTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (num >= 0 && num < 5) world().service<engine::Localization>().setLanguage(kLanguageNames[num]);
    s->LanguageSelect = num;
    s->SaveKey(s->LanguageSelect_Key);
    SettingLanguageActiveCode(num);
}

// Clears all five marks before setting one, so two languages cannot appear chosen together. A
// number outside 0 to 4 leaves none marked.
void MainScene::SettingLanguageActiveCode(int num) {
    GameObject* panel = settings_ui::Panel(*this);
    GameObject* languages = panel ? panel->find("GameSetting/LGrid") : nullptr;
    if (!languages) return;
    for (int i = 0; i < 5; ++i) MarkChoice(languages->findChild(kLanguageButtons[i]), false);
    if (num >= 0 && num < 5) MarkChoice(languages->findChild(kLanguageButtons[num]), true);
}

void MainScene::SettingFPSButtonTouch(int num) {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // The window reads FPSSelect for its frame rate: 1 is 60 frames a second, 0 is 30.
    s->FPSSelect = num;
    s->SaveKey(s->FPSSelect_Key);
    SettingFPSActiveCode(num);
}

// For a number other than 0 or 1 the marks stay as they were, unlike the language list, which is
// cleared first.
void MainScene::SettingFPSActiveCode(int num) {
    GameObject* panel = settings_ui::Panel(*this);
    GameObject* fps = panel ? panel->find("GameSetting/FPSGrid") : nullptr;
    if (!fps || (num != 0 && num != 1)) return;
    MarkChoice(fps->findChild("Button30"), num == 0);
    MarkChoice(fps->findChild("Button60"), num == 1);
}

void MainScene::SettingSaveButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // A blocking update of the whole row; it says "saved" (notice 5) or shows notice 2.
    s->Server_SaveData(2, 1, true, LoadingOverlay());
}

// The login state is set to none and saved before the fade to the sign-in scene begins. The
// overlay is not taken down here, so it stays up while the scene is being left.
void MainScene::SettingLogoutButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    Show(LoadingOverlay(), true);
    // Its answer does not matter: the player leaves for the sign-in either way.
    world().service<GameServer>().client().logout();
    s->LoginStateNumber = eLoginNone;
    s->SaveKey(s->LoginStateNumber_Key);
    s->SceneFadeMake("LoginScene", true);
}

void MainScene::SettingEXITButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Quit;
    s->ButtonSoundSFX();
    // The same popup serves quitting and account linking, and its Yes button knows them apart by
    // this number alone: 0 quits, 1 links. It has to be set each time the popup is opened, or the
    // previous question's action would run.
    SettingNoticeType = 0;
    ShowSettingNotice(*this, "게임종료알림", "종료하기");
}

// Carries out whichever action SettingNoticeType names; a value other than 0 or 1 does nothing
// beyond the sound. AccountConnect hides the popup itself.
void MainScene::SettingNoticeYesTouch() {
    if (Singleton* s = Singleton::instance) s->ButtonSoundSFX();
    if (SettingNoticeType == 1) return AccountConnect();
    // Quitting saves nothing: every change was saved when it was made.
    if (SettingNoticeType == 0) world().requestQuit();
}

void MainScene::ExitNoTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    GameObject* panel = settings_ui::Panel(*this);
    // The popup may lie over the open settings panel or over the home page, so the state to return
    // to depends on whether the panel is active.
    s->BackButtonState = panel && panel->activeSelf() ? eMain_Setting : eMain_Home;
    s->ButtonSoundSFX();
    Show(SettingNoticePopup, false);
}

void MainScene::SettingNoticeCloseButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->BackButtonState = eMain_Setting;
    s->ButtonSoundSFX();
    Show(SettingNoticePopup, false);
}

// The name is read from the server client, not from NickNameStr. SettingMake calls this when
// building, and IDCheckButtonTouch calls it again once a new name has been accepted and confirmed.
void MainScene::SettingNickNameLineShow() {
    GameObject* line = AccountGridLine(*this, 0);
    engine::Text* text = TextOf(FirstChild(line ? line->findChild("back") : nullptr));
    // A player chose this name: it is shown as typed, tags and all.
    if (text) {
        text->richText = false;
        text->setText(world().service<GameServer>().client().nickname());
    }
}

// Brings the account line and the link buttons into step with LoginStateNumber, at building and
// again after a successful link. It shows buttons but hides none, so a button not concerned keeps
// the state it had.
void MainScene::LoginStateNumberCheckCode() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    GameObject* accountLine = AccountGridLine(*this, 1);
    engine::Text* accountText = TextOf(FirstChild(accountLine ? accountLine->findChild("back") : nullptr));
    GameObject* links = AccountGridLine(*this, 2);
    GameObject* google = links ? links->findChild("GoogleButton") : nullptr;
    GameObject* apple = links ? links->findChild("AppleButton") : nullptr;
    // Shows a link as done: button visible, check mark on, text changed. The button is also
    // disabled, so a linked account cannot start the linking again.
    auto linked = [](GameObject* button) {
        if (!button) return;
        Show(button, true);
        Show(button->findChild("CheckImage"), true);
        SetTerm(button->findChild("Text"), "MainScene_SettingAccount_5");
        if (auto* b = button->getComponent<engine::Button>()) b->setInteractable(false);
    };
    switch (s->LoginStateNumber) {
        case eLoginGuest: {
            if (accountText) accountText->setText(s->CustomId);
            // A guest is offered one button, chosen by the device: the Apple one on an iPhone, the
            // Google one elsewhere. It is made interactable here, while the other button is left
            // untouched.
            GameObject* offered = world().device().platform() == "iPhone" ? apple : google;
            Show(offered, true);
            if (offered) SetTerm(offered->findChild("Text"), "MainScene_SettingAccount_4");
            if (auto* b = offered ? offered->getComponent<engine::Button>() : nullptr) b->setInteractable(true);
            break;
        }
        case eLoginApple:
            // This state shows a fixed word in place of an address, and it is stored in UserIDStr
            // before the line is filled.
            s->UserIDStr = "Apple";
            if (accountText) accountText->setText(s->UserIDStr);
            linked(apple);
            break;
        case eLoginGoogle:
            // AccountConnectResult stores the e-mail in UserIDStr before it calls this method, so
            // a fresh link shows the new address at once.
            if (accountText) accountText->setText(s->UserIDStr);
            linked(google);
            break;
        // Other states, eLoginNone among them, leave the line and both buttons as they are.
        default: break;
    }
}
