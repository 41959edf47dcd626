#pragma once
// The controller of "LoginScene": starts the game-server client, checks the app's version against
// the latest published one, signs the player in (again by the saved sign-in kind, or through the
// sign-in buttons), reconciles the local save with the account's "AllData" row, gives a new
// account its automatic nickname and hands over to the lobby, once.
//
// Its operations live by feature: LoginSceneStart.cpp (start, poll, client start), LoginVersion.cpp,
// LoginPanel.cpp (buttons, language picker), LoginGoogle.cpp, LoginApple.cpp, LoginGuest.cpp,
// LoginReconcile.cpp, LoginNickname.cpp; the scene's objects are built in LoginSceneData.cpp.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace platform::server {
class Client;
struct Reply;
}  // namespace platform::server
namespace platform::signin {
struct AppleSignInResult;
}

class LoginScene : public engine::Behaviour {
public:
    std::string CustomId;
    engine::Weak<engine::GameObject> LoginRoot;
    engine::Weak<engine::GameObject> GoogleLoginButton, AppleLoginButton, GuestLoginButton;
    engine::Weak<engine::GameObject> Canvas_Loading;
    engine::Weak<engine::GameObject> LanguageRoot;
    engine::Weak<engine::GameObject> NoticeRoot;
    engine::Weak<engine::GameObject> UpdateNoticRoot;
    bool UpdateCheck = false;
    int NickNameAutoMake_ErrRepeatNumber = 3;
    int NickNameAutoMake_ErrRepeatCount = 0;

    void awake() override;
    void start() override;
    void update() override;

    // ---- client start and version check -------------------------------------------------------
    void ServerClientMake();
    void ServerClientMake2();
    void UpdateCheckMake();
    void UpdateButtonTouch();
    void CancelButtonTouch();
    // Whether the app of version `app` must offer an update to `server` (both "major.minor.patch");
    // nullopt when either cannot be read, which lets the sign-in go on.
    static std::optional<bool> UpdateNeeded(const std::string& app, const std::string& server);

    // ---- sign-in panel ------------------------------------------------------------------------
    void LoginMake();
    void LanguageSelectButtonTouch(int num);

    // ---- the sign-in kinds --------------------------------------------------------------------
    void GoogleLoginButtonTouch();
    void GoogleLoginButtonTouch_delay();
    void GoogleSignInActivate();
    void GoogleSignInLogin();
    void GoogleLoginCode();
    std::string GetTokens();
    void AppleLoginButtonTouch();
    void AppleLoginButtonTouch_delay();
    void OnLogin(const platform::signin::AppleSignInResult& result);
    void GuestLoginButtonTouch();
    void BlockUserNotic();

    // ---- account reconcile and the lobby ------------------------------------------------------
    void LoginCode();
    void NickNameAutoMake(const nlohmann::json& userInfo);
    engine::Routine NickNameAutoMake_ErrRepeatDelay(float time, nlohmann::json userInfo);
    void SceneChange();

    // True while a sign-in runs: from a sign-in button (or the automatic sign-in) to the lobby or
    // the failure that ends it.
    bool SignInRunning() const { return signInRunning_; }
    // The controller's start has run (a held one never signs in), and the lobby was asked for.
    bool Started() const { return started_; }
    bool Held() const { return held_; }
    bool HandedOver() const { return sceneChanged_; }
    // The panel waits for a button: no sign-in runs, no update popup, the client started.
    bool WaitingForButton() const;

    // The next load of "LoginScene" in this world only makes the scene (the driver's own load for
    // `set`, `get` and `battle` needs the manager, not a sign-in).
    static void HoldNextSignIn(engine::World& world);

private:
    platform::server::Client& ServerClient();
    engine::GameObject* Overlay() const;
    void ShowOverlay(bool shown);
    // Hides the overlay and shows the modal notice `code`; the sign-in in progress ends.
    void FailWith(int code);
    void NicknameAttemptFailed(const nlohmann::json& userInfo);
    void FinishReconcile(const std::string& account, const nlohmann::json& userInfo);

    bool held_ = false;
    bool started_ = false;
    bool buttonsBound_ = false, languageBound_ = false;
    bool clientStarted_ = false;
    bool signInRunning_ = false;
    bool sceneChanged_ = false;
};

// Builds "LoginScene" (registered by RegisterCoreScenes).
void RegisterLoginScene(engine::World& world);
