// The lobby's partial write of the player's row, with its optional game log.

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Client.h"

// Shows the loading overlay, sends the given columns to the player's row through an asynchronous
// client call, and finishes in the reply callback. The callback hides the overlay first, whatever
// the result. A failure then raises and stores the play-time counter and ends there, while a
// success goes on, if logCheck is set, to a second asynchronous call that logs the same columns
// under logtype.
void MainScene::ServerDataSave(const nlohmann::json& param, const std::string& logtype, bool logCheck) {
    using platform::server::Client;
    using platform::server::Reply;
    engine::World& w = world();
    // Held weakly because the scene can be gone when the reply arrives; get() then gives null and
    // the hide is skipped.
    const engine::Weak<engine::GameObject> overlay(LoadingOverlay());
    if (engine::GameObject* o = overlay.get()) o->setActive(true);
    Singleton* s = Singleton::instance;
    const std::string table = s ? s->AllDataTableName : "AllData";
    Client& client = w.service<GameServer>().client();
    client.async([table, param](Client& c) { return c.updateMyRows(table, param); },
                 [overlay, param, logtype, logCheck](const Reply& reply) {
                     if (engine::GameObject* o = overlay.get()) o->setActive(false);
                     Singleton* s = Singleton::instance;
                     if (!s) return;
                     if (!reply.success) {
                         // No message and no retry: the higher counter makes the local copy win
                         // the next sign-in.
                         engine::logWarning("lobby", "서버 저장 실패: ", reply.statusCode);
                         s->PlayTimeNumber += 1;
                         s->SaveKey(s->PlayTimeNumber_Key);
                         return;
                     }
                     if (!logCheck) return;
                     s->world().service<GameServer>().client().async(
                         [logtype, param](Client& c) { return c.insertLog(logtype, param); },
                         [](const Reply& r) { engine::logInfo("lobby", r.success ? "로그남기기 성공" : "로그남기기 실패"); });
                 });
}
