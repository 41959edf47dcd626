#pragma once
// The controller of the lobby "MainScene". It grows with the lobby's features; each keeps its
// fields in a section here and its code in a file of its own. Like GameScene.h, the title line of
// a section names, in its last parentheses, the folder that holds its code
// (tools/checks/check_controller_sections.py holds to it):
//   MainSceneStart.cpp       scene start, GameStart and the per-frame step
//   MainSceneBackButton.cpp  the back key
//   MainSceneServerSave.cpp  the partial write of the player's row (ServerDataSave)
//   MainSceneSettings.cpp    the settings' full save and log-out
//   MainSceneStages.cpp      stage starts (the damage test)
//   MainSceneData.cpp        the scene's objects

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

class MainScene : public engine::Behaviour {
public:
    // ---- frame (lobby/shell) ------------------------------------------------------------------
    bool isPaused = false;
    engine::Weak<engine::GameObject> Canvas_Loading;
    engine::Weak<engine::GameObject> RewardRoot;

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void GameStart();
    void BackButtonTouch();

    // ---- shared services (lobby/shell) --------------------------------------------------------
    // Shows the loading overlay and sends `param` (column name -> value) as an update of the
    // player's "AllData" row. The reply hides the overlay; a failure adds 1 to PlayTimeNumber and
    // saves it (the local copy then wins the next sign-in); a success with logCheck sends a game
    // log of type `logtype` with the same columns.
    void ServerDataSave(const nlohmann::json& param, const std::string& logtype, bool logCheck);
    engine::GameObject* LoadingOverlay() const;

    // ---- settings and account (lobby/shell) ---------------------------------------------------
    void SettingSaveButtonTouch();
    void SettingLogoutButtonTouch();

    // ---- stage starts (lobby/shell) -----------------------------------------------------------
    // Clears the six stage-kind flags a stage start sets (ClearStageKind).
    void StageCheckResetCode();
    void DamageCheckMapButtonTouch();
};

// Registers "MainScene".
void RegisterLobbyScenes(engine::World& world);
