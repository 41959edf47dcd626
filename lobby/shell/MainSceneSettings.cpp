// The settings' account actions that reach the server: the full save and the log-out.

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/scene/World.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

void MainScene::SettingSaveButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    // A blocking update of the whole row; it says "saved" (notice 5) or shows notice 2.
    s->Server_SaveData(2, 1, true, LoadingOverlay());
}

void MainScene::SettingLogoutButtonTouch() {
    Singleton* s = Singleton::instance;
    if (!s) return;
    s->ButtonSoundSFX();
    if (engine::GameObject* overlay = LoadingOverlay()) overlay->setActive(true);
    // Its answer does not matter: the player leaves for the sign-in either way.
    world().service<GameServer>().client().logout();
    s->LoginStateNumber = eLoginNone;
    s->SaveKey(s->LoginStateNumber_Key);
    s->SceneFadeMake("LoginScene", true);
}
