// The settings panel as data: "SettingRoot" with the account and game pages, its confirmation
// popup "SettingNoticePopup" (beside the panel, so it shows while the panel is closed), and the
// nickname panel "IDBackRoot".

#include "core/ui/UiBuild.h"
#include "core/ui/Widgets.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;
using ui::Hidden;
using ui::Term;

namespace {

// Builds the widget trees once and binds no click handlers, so what it hands over to the rest of
// the lobby is object names and child order. SettingObjectsMake makes the settings canvas, fills
// its panel through AccountPage and GamePage, adds the popup through NoticePopup, then lets
// NickNamePanel make a second canvas. Labels start blank and get their words from a localisation
// term, while value texts stay empty until other code fills them. The panels and popups start
// hidden. The helpers in SettingsWidgets.h skip null objects, so a renamed part can stop
// responding without any error.
const Color kDim = Color(0, 0, 0, 0.6f);
const Color kPanel = Color::bytes(32, 40, 52, 245);
const Color kLine = Color::bytes(48, 58, 74);
const Color kBlue = Color::bytes(70, 120, 200);
const Color kRed = Color::bytes(140, 70, 80);

// A button with a localised "Text" label.
GameObject* Button(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size, Color color,
                   const char* term, int fontSize = 26) {
    GameObject* b = ui::MakeButton(parent, name, pos, size, color, " ", fontSize)->gameObject();
    // With a null term the label keeps its single space. The popup's YesButton relies on this, as
    // its wording is set each time the popup opens.
    if (term) Term(b->findChild("Text"), term);
    return b;
}

// A choice button: its "SelectImage" shows the choice's colour and its "CheckImage" the mark.
GameObject* Choice(GameObject* parent, const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                   const char* term) {
    GameObject* b = ui::MakeButton(parent, name, pos, size, Color::bytes(40, 48, 60))->gameObject();
    engine::Image* select = ui::MakeImage(b, "SelectImage", {0, 0}, size, Color(0.5f, 0.5f, 0.5f, 1));
    // The colour image covers the whole button, so it is kept out of touch handling.
    select->raycastTarget = false;
    // Made after SelectImage so that the words draw over the colour, not under it.
    engine::Text* label = ui::MakeText(b, "Text", {0, 0}, size, "", 24, engine::TextAnchor::MiddleCenter,
                                       Color::bytes(20, 24, 30));
    Term(label->gameObject(), term);
    // Placed from the button's width: at 280 wide the centre is 140 - 18 = 122, so the 26-wide
    // mark ends at 135, just inside the right edge at 140.
    engine::Image* check = ui::MakeImage(b, "CheckImage", {size.x / 2 - 18, 0}, {26, 26}, Color::bytes(90, 210, 110));
    check->raycastTarget = false;
    check->gameObject()->setActive(false);
    return b;
}

// A line of the account grid: a label, and the value text as the first child of "back".
GameObject* AccountLine(GameObject* grid, const std::string& name, float y, const char* term) {
    GameObject* line = ui::MakeRect(grid, name, {0, y}, {600, 80});
    GameObject* back = ui::MakeImage(line, "back", {80, 0}, {400, 64}, kLine)->gameObject();
    // Rich text is off so that markup characters in a player's name or account show as typed
    // instead of being interpreted.
    ui::MakeText(back, "Text", {0, 0}, {380, 60}, "", 24)->richText = false;
    Term(ui::MakeText(line, "Label", {-210, 0}, {180, 60}, "", 22, engine::TextAnchor::MiddleLeft)->gameObject(), term);
    return line;
}

void AccountPage(GameObject* panel) {
    GameObject* page = ui::MakeRect(panel, "AccountSetting", {0, -20}, {640, 700});
    // AccountGridLine reads these lines by index, so they must be created in the order nickname,
    // account, links. A new line belongs after them, or that numbering shifts.
    GameObject* grid = ui::MakeRect(page, "Grid", {0, 120}, {640, 360});
    GameObject* nick = AccountLine(grid, "NickNameLine", 120, "MainScene_SettingAccount_1");
    Button(nick, "IDChangeButton", {250, 0}, {90, 56}, kBlue, "MainScene_SettingAccount_2", 20);
    AccountLine(grid, "AccountLine", 20, "MainScene_SettingAccount_3");
    GameObject* links = ui::MakeRect(grid, "LinkLine", {0, -90}, {600, 90});
    // Both buttons share one position and start inactive, each with its mark off. Showing both at
    // once would stack them, so whoever activates one must leave the other hidden.
    for (const char* name : {"GoogleButton", "AppleButton"}) {
        GameObject* b = Button(links, name, {0, 0}, {360, 76}, Color::bytes(210, 210, 215), "MainScene_SettingAccount_4", 24);
        if (auto* t = b->findChild("Text")->getComponent<engine::Text>()) t->setColor(Color::bytes(30, 30, 30));
        engine::Image* check = ui::MakeImage(b, "CheckImage", {150, 0}, {30, 30}, Color::bytes(90, 210, 110));
        check->raycastTarget = false;
        check->gameObject()->setActive(false);
        b->setActive(false);
    }
    Button(page, "SaveButton", {-160, -200}, {280, 80}, kBlue, "MainScene_SettingSaveButton", 24);
    Button(page, "LogOutButton", {160, -200}, {280, 80}, kRed, "MainScene_SettingLogOutButton", 24);
}

void GamePage(GameObject* panel) {
    // Starts hidden because the account page is the one open at first, which must agree with the
    // tab lit in SettingObjectsMake.
    GameObject* page = Hidden(ui::MakeRect(panel, "GameSetting", {0, -20}, {640, 700}));
    Term(ui::MakeText(page, "LanguageLabel", {0, 290}, {600, 50}, "", 26)->gameObject(), "MainScene_SettingLanguage");
    GameObject* languages = ui::MakeRect(page, "LGrid", {0, 110}, {600, 300});
    // Paired with kTerms by index: an entry added to, or moved in, one array needs the same change
    // in the other and in the loop's count of 5.
    static const char* const kNames[5] = {"KorButton", "EnButton", "JpButton", "TurkishButton", "TaiwanButton"};
    static const char* const kTerms[5] = {"LanguageName_0", "LanguageName_1", "LanguageName_2", "LanguageName_3",
                                          "LanguageName_4"};
    for (int i = 0; i < 5; ++i) {
        const float x = i % 2 == 0 ? -150.0f : 150.0f;
        // Fills two columns row by row, with i / 2 as whole-number division. For i = 3 that gives
        // x = 150 and y = 110 - 100 = 10; the fifth button, i = 4, sits alone on the left at y =
        // -90.
        Choice(languages, kNames[i], {x, 110.0f - 100.0f * float(i / 2)}, {280, 80}, kTerms[i]);
    }
    Term(ui::MakeText(page, "FPSLabel", {0, -110}, {600, 50}, "", 26)->gameObject(), "MainScene_SettingFPS");
    GameObject* fps = ui::MakeRect(page, "FPSGrid", {0, -200}, {600, 100});
    Choice(fps, "Button30", {-150, 0}, {280, 80}, "MainScene_SettingFPS30");
    Choice(fps, "Button60", {150, 0}, {280, 80}, "MainScene_SettingFPS60");
}

void NoticePopup(GameObject* root) {
    GameObject* popup = Hidden(ui::MakeImage(root, "SettingNoticePopup", {0, 0}, {720, 1280}, kDim)->gameObject());
    GameObject* box = ui::MakeImage(popup, "Box", {0, 0}, {560, 380}, kPanel)->gameObject();
    // Left without a term, like the Yes label: ShowSettingNotice sets both for the question being
    // asked.
    ui::MakeText(box, "SubText", {0, 70}, {500, 160}, "", 28);
    Button(box, "YesButton", {-120, -110}, {200, 80}, kBlue, nullptr, 26);
    Button(box, "NoButton", {120, -110}, {200, 80}, kRed, "MainScene_SettingNo", 26);
    ui::MakeButton(box, "CloseButton", {250, 160}, {56, 56}, Color::bytes(120, 60, 60), "X", 26);
}

void NickNamePanel(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "IDBackRoot", 260);
    // The panel and the IDCheckRoot message inside it are hidden separately, so showing the panel
    // brings up the input page alone.
    GameObject* panel = Hidden(ui::MakeImage(root, "Panel", {0, 0}, {720, 1280}, kDim)->gameObject());
    GameObject* input = ui::MakeImage(panel, "InputPage", {0, 0}, {600, 420}, kPanel)->gameObject();
    Term(ui::MakeText(input, "TitleText", {0, 150}, {540, 60}, "", 30)->gameObject(), "MainScene_NickNameTitle");
    // The entry field is a button with a text inside it; the text has rich text off so that a
    // typed name appears literally.
    GameObject* field = ui::MakeButton(input, "IDInputButton", {0, 40}, {500, 90}, kLine)->gameObject();
    ui::MakeText(field, "IDInputText", {0, 0}, {480, 80}, "", 28)->richText = false;
    Button(input, "IDOKButton", {0, -120}, {240, 80}, kBlue, "NoticeOK", 28);
    ui::MakeButton(input, "CloseButton", {270, 180}, {56, 56}, Color::bytes(120, 60, 60), "X", 26);
    // Made after InputPage so that its full-size dimmer and message draw over the input page.
    GameObject* check = Hidden(ui::MakeImage(panel, "IDCheckRoot", {0, 0}, {720, 1280}, kDim)->gameObject());
    GameObject* box = ui::MakeImage(check, "Box", {0, 0}, {520, 300}, kPanel)->gameObject();
    ui::MakeText(box, "IDCheckText", {0, 50}, {480, 120}, "", 28);
    Button(box, "IDCheckButton", {0, -90}, {220, 80}, kBlue, "NoticeOK", 28);
}

}  // namespace

void SettingObjectsMake(engine::World& w) {
    GameObject* root = ui::MakeCanvas(w, "SettingRoot", 250);
    // Must stay the first child of "SettingRoot", since the settings helpers find the panel by
    // that position.
    GameObject* panel = Hidden(ui::MakeImage(root, "Panel", {0, 0}, {720, 1280}, kDim)->gameObject());
    // Only a backdrop: the pages and buttons are its siblings, made later so that they draw over
    // it.
    GameObject* box = ui::MakeImage(panel, "Box", {0, 0}, {680, 960}, kPanel)->gameObject();
    (void)box;
    ui::MakeButton(panel, "CloseButton", {300, 440}, {64, 64}, Color::bytes(120, 60, 60), "X", 28);
    GameObject* tabs = ui::MakeRect(panel, "Tapbar", {0, 380}, {640, 80});
    GameObject* grid = ui::MakeRect(tabs, "Grid", {0, 0}, {640, 80});
    static const char* const kTabTerms[2] = {"MainScene_SettingTabAccount", "MainScene_SettingTabGame"};
    for (int i = 0; i < 2; ++i) {
        GameObject* tab = ui::MakeButton(grid, "Tab" + std::to_string(i), {i == 0 ? -160.0f : 160.0f, 0}, {300, 70},
                                         Color::bytes(40, 48, 60))
                              ->gameObject();
        // Tab 0 starts white with its highlight on and tab 1 grey with it off, matching the page
        // that is visible at first.
        engine::Text* label = ui::MakeText(tab, "Text", {0, 0}, {300, 70}, "", 26, engine::TextAnchor::MiddleCenter,
                                           i == 0 ? Color::white() : Color(0.5f, 0.5f, 0.5f, 1));
        Term(label->gameObject(), kTabTerms[i]);
        engine::Image* mark = ui::MakeImage(tab, "Highlight", {0, -32}, {300, 6}, Color::bytes(240, 200, 80));
        mark->raycastTarget = false;
        mark->gameObject()->setActive(i == 0);
    }
    AccountPage(panel);
    GamePage(panel);
    Button(panel, "EXITButton", {0, -420}, {300, 70}, Color::bytes(90, 60, 60), "MainScene_SettingExit", 24);
    // Added after the panel, which keeps the panel first and draws the popup over it.
    NoticePopup(root);
    NickNamePanel(w);
}
