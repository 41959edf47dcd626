// "LoginScene" as data: the global manager's object, the controller, the title, the sign-in
// panel, the first run's language picker, the update popup, the notices and the loading overlay.
// The panel starts shown (an automatic sign-in that fails leaves the player on it); the picker,
// the popup and the overlay start hidden.

#include "core/Singleton.h"
#include "core/login/LoginScene.h"
#include "core/notices/NoticeTemplates.h"
#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::GameObject;
using ui::Term;

namespace {

GameObject* FullScreen(GameObject* parent, const char* name, Color color) {
    GameObject* o = ui::MakeFullRect(parent, name);
    o->addComponent<engine::Image>()->setColor(color);
    return o;
}

void BuildPanel(engine::World& w) {
    GameObject* canvas = ui::MakeCanvas(w, "Canvas", 0);
    FullScreen(canvas, "BackImage", Color::bytes(24, 30, 48));
    ui::MakeImage(canvas, "CastleImage", {0, 150}, {420, 360}, Color::bytes(70, 80, 110));
    engine::Text* title = ui::MakeText(canvas, "TitleTextImage", {0, 420}, {680, 140}, "Castle Heroes", 72);
    title->setColor(Color::bytes(250, 215, 120));

    GameObject* root = ui::MakeFullRect(canvas, "LoginRoot");
    GameObject* panel = ui::MakeRect(root, "LoginPanel", {0, -330}, {560, 360});
    const Color google = Color::bytes(235, 235, 240), apple = Color::bytes(20, 20, 24), guest = Color::bytes(70, 120, 200);
    engine::Button* g = ui::MakeButton(panel, "GoogleLoginButton", {0, 90}, {480, 96}, google, " ", 30);
    g->gameObject()->findChild("Text")->getComponent<engine::Text>()->setColor(Color::bytes(40, 40, 48));
    Term(g->gameObject()->findChild("Text"), "LoginScene_Google");
    Term(ui::MakeButton(panel, "AppleLoginButton", {0, 90}, {480, 96}, apple, " ", 30)->gameObject()->findChild("Text"),
         "LoginScene_Apple");
    Term(ui::MakeButton(panel, "GuestLoginButton", {0, -40}, {480, 96}, guest, " ", 30)->gameObject()->findChild("Text"),
         "LoginScene_Guest");
    panel->findChild("AppleLoginButton")->setActive(false);
}

void BuildLanguagePicker(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "LanguageRoot", 100);
    GameObject* picker = FullScreen(root, "LanguagePanel", Color(0, 0, 0, 0.6f));
    ui::MakeImage(picker, "Window", {0, 0}, {560, 720}, Color::bytes(36, 40, 58, 245));
    Term(ui::MakeText(picker, "TitleText", {0, 290}, {520, 70}, "", 34)->gameObject(), "LoginScene_Language");
    const char* names[] = {"KorButton", "EnButton", "JpButton", "TurkishButton", "TaiwanButton"};
    // Each language is named in its own words, so anyone can find theirs.
    const char* labels[] = {"한국어", "English", "日本語", "Türkçe", "繁體中文"};
    for (int i = 0; i < 5; ++i)
        ui::MakeButton(picker, names[i], {0, 180.f - 110.f * float(i)}, {420, 90}, Color::bytes(70, 120, 200), labels[i], 30);
    picker->setActive(false);
}

void BuildUpdatePopup(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "UpdateNoticRoot", 200);
    GameObject* popup = FullScreen(root, "UpdatePopup", Color(0, 0, 0, 0.6f));
    ui::MakeImage(popup, "Window", {0, 0}, {600, 420}, Color::bytes(36, 40, 58, 245));
    ui::MakeText(popup, "SubText", {0, 60}, {560, 200}, "", 30);
    Term(ui::MakeButton(popup, "OKButton", {0, -130}, {240, 84}, Color::bytes(70, 120, 200), " ", 28)
             ->gameObject()
             ->findChild("Text"),
         "LoginScene_Update");
    GameObject* close = ui::MakeButton(popup, "CloseButton", {255, 165}, {64, 64}, Color::bytes(150, 60, 60), "X", 30)
                            ->gameObject();
    close->setActive(false);
    popup->setActive(false);
}

}  // namespace

void RegisterLoginScene(engine::World& world) {
    world.registerScene("LoginScene", [](engine::World& w, engine::Scene&) {
        // The manager keeps itself across scene loads; a copy made by a later load of this scene
        // removes itself and leaves the first one untouched.
        w.createObject("Singleton")->addComponent<Singleton>();
        BuildPanel(w);
        BuildLanguagePicker(w);
        BuildUpdatePopup(w);
        NoticeRootMake(w);
        CanvasLoadingMake(w);
        w.createObject("LoginScene")->addComponent<LoginScene>();
    });
}
