// "MainScene" as data: a first lobby with the objects the lobby's services look for. The pages,
// bars and tabs join it with their features.

#include "core/notices/NoticeTemplates.h"
#include "core/ui/UiBuild.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "lobby/shell/MainScene.h"

using engine::Color;
using engine::GameObject;

namespace {

void Term(GameObject* o, const char* term) {
    if (o) engine::LocalizedText::ensure(*o).setTerm(term);
}

GameObject* Button(GameObject* parent, const char* name, engine::Vector2 pos, Color color, const char* term) {
    engine::Button* b = ui::MakeButton(parent, name, pos, {460, 100}, color, " ", 32);
    Term(b->gameObject()->findChild("Text"), term);
    return b->gameObject();
}

}  // namespace

void RegisterLobbyScenes(engine::World& world) {
    world.registerScene("MainScene", [](engine::World& w, engine::Scene&) {
        GameObject* canvas = ui::MakeCanvas(w, "Canvas", 0);
        GameObject* back = ui::MakeFullRect(canvas, "BackImage");
        back->addComponent<engine::Image>()->setColor(Color::bytes(30, 44, 40));

        GameObject* top = ui::MakeImage(canvas, "TopBar", {0, 580}, {720, 120}, Color::bytes(18, 26, 24))->gameObject();
        ui::MakeText(top, "NickNameText", {-120, 0}, {440, 80}, "", 34, engine::TextAnchor::MiddleLeft);
        ui::MakeText(top, "VersionText", {270, 0}, {160, 60}, "", 24, engine::TextAnchor::MiddleRight,
                     Color::bytes(170, 180, 175));

        GameObject* menu = ui::MakeRect(canvas, "MenuViewRoot", {0, 0}, {720, 800});
        Button(menu, "DamageCheckMapButton", {0, 150}, Color::bytes(190, 110, 50), "MainScene_DamageCheck");
        Button(menu, "SaveButton", {0, 20}, Color::bytes(70, 120, 200), "MainScene_SettingSaveButton");
        Button(menu, "LogOutButton", {0, -110}, Color::bytes(120, 70, 80), "MainScene_SettingLogOutButton");
        ui::MakeButton(canvas, "BackButton_Test", {300, -580}, {80, 80}, Color::bytes(60, 60, 60), "<", 30)
            ->gameObject()
            ->setActive(false);

        GameObject* rewards = ui::MakeCanvas(w, "RewardRoot", 300);
        ui::MakeFullRect(rewards, "Panel2")->setActive(false);

        NoticeRootMake(w);
        CanvasLoadingMake(w);
        w.createObject("MainScene")->addComponent<MainScene>();
    });
}
