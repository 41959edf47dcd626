// The automatic nickname of a new account ("Player" or "플레이어" and the next number of the
// shared counter), with its retries, and the one hand-over to the lobby.

#include <climits>

#include "core/Singleton.h"
#include "core/login/LoginScene.h"
#include "core/server/GameServer.h"
#include "core/singleton/DeploymentSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

namespace {

using platform::server::Client;
using platform::server::Reply;
using json = nlohmann::json;

constexpr const char* kCounterTable = "UserNumber";
constexpr const char* kLogType = "닉네임_자동_만들기";

// "UserN" of the counter row; nullopt when the read failed or the value is no 32-bit integer.
std::optional<int> CounterValue(const Reply& reply) {
    if (!reply.success) return std::nullopt;
    const json rows = reply.flatRows();
    if (rows.empty() || !rows[0].is_object()) return std::nullopt;
    auto it = rows[0].find("UserN");
    if (it == rows[0].end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) {
        if (it->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) return std::nullopt;
        return static_cast<int>(it->get<unsigned long long>());
    }
    const long long v = it->get<long long>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

void LoginScene::NickNameAutoMake(const json& userInfo) {
    Singleton& s = *Singleton::instance;
    s.InsertLogTutorialComplete(1);
    const json* row = userInfo.contains("row") ? &userInfo["row"] : nullptr;
    if (row && row->is_object() && row->contains("nickname") && (*row)["nickname"].is_string()) {
        s.NickNameStr = (*row)["nickname"].get<std::string>();
        SceneChange();
        return;
    }
    // The device's own language decides, not the one picked in the game.
    const std::string prefix = world().device().systemLanguage() == "Korean" ? "플레이어" : "Player";
    engine::Weak<LoginScene> self(this);
    ServerClient().async(
        [](Client& c) { return c.getRow(kCounterTable, deployment::UserNumberRowInDate, deployment::UserNumberOwnerInDate); },
        [self, prefix, userInfo](const Reply& read) {
            LoginScene* scene = self.get();
            if (!scene) return;
            std::optional<int> n = CounterValue(read);
            if (!n) {
                engine::logWarning("login", "닉네임 번호 읽기 실패: ", read.statusCode);
                return scene->NicknameAttemptFailed(userInfo);
            }
            const std::string nickname = prefix + std::to_string(*n);
            // The raise's answer does not matter: the number read is the one asked for, and a
            // duplicate is refused by the server and retried.
            scene->ServerClient().async(
                [](Client& c) {
                    return c.updateWithCalculation(kCounterTable, deployment::UserNumberRowInDate,
                                                   {{"UserN", platform::server::CalcOp::Add, 1}});
                },
                [self, nickname, userInfo](const Reply&) {
                    LoginScene* scene = self.get();
                    if (!scene) return;
                    scene->ServerClient().async(
                        [nickname](Client& c) { return c.createNickname(nickname); },
                        [self, nickname, userInfo](const Reply& made) {
                            LoginScene* scene = self.get();
                            if (!scene) return;
                            if (!made.success) {
                                engine::logInfo("login", "닉네임 만들기 실패: ", made.statusCode);
                                return scene->NicknameAttemptFailed(userInfo);
                            }
                            Singleton& s = *Singleton::instance;
                            s.NickNameStr = nickname;
                            const json log{{"닉네임_자동_성공", nickname}};
                            scene->ServerClient().async([log](Client& c) { return c.insertLog(kLogType, log); }, nullptr);
                            s.NickNameAutoUser = true;
                            s.SaveKey(s.NickNameAutoUser_Key);
                            scene->SceneChange();
                        });
                });
        });
}

void LoginScene::NicknameAttemptFailed(const json& userInfo) {
    ++NickNameAutoMake_ErrRepeatCount;
    const json log{{"닉네임_자동_실패", NickNameAutoMake_ErrRepeatCount}};
    ServerClient().async([log](Client& c) { return c.insertLog(kLogType, log); }, nullptr);
    startRoutine(NickNameAutoMake_ErrRepeatDelay(1.0f, userInfo));
}

engine::Routine LoginScene::NickNameAutoMake_ErrRepeatDelay(float time, json userInfo) {
    co_await engine::wait::seconds(time);
    if (NickNameAutoMake_ErrRepeatCount > NickNameAutoMake_ErrRepeatNumber) {
        // The lobby opens without a nickname; the next sign-in tries again.
        ShowOverlay(false);
        SceneChange();
    } else {
        NickNameAutoMake(userInfo);
    }
}

void LoginScene::SceneChange() {
    if (sceneChanged_) return;
    sceneChanged_ = true;
    signInRunning_ = false;
    Singleton::instance->SceneFadeMake("MainScene", true);
}
