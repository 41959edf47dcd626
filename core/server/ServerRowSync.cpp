// The player's row "AllData" on the game server: the full write in its blocking and queued forms,
// the game logs that go with it, and the full read back into the local state.

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/server/AllDataRow.h"
#include "core/server/GameServer.h"
#include "core/server/ServerNotices.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

namespace {

using platform::server::Client;
using platform::server::Reply;
using json = nlohmann::json;

constexpr int kNoticeServerConnectF = 2;  // the connection was lost; closing it returns to sign-in
constexpr int kNoticeSettingSave = 5;     // saved

// The entry a write adds to its "AllData" log: 64 hyphens, "저장", the attempt's number.
std::string Marker(int reNum) { return std::string(64, '-') + "저장" + std::to_string(reNum); }

}  // namespace

bool Singleton::Server_SaveData(int num, int typeNum, bool loadingCheck, engine::GameObject* loading) {
    engine::World* w = worldIfAttached();
    if (!w) return false;
    Client& client = w->service<GameServer>().client();
    const json param = all_data::ToMap(all_data::Columns(*this, client.nickname()));
    bool written = false;
    if (num == 0 || num == 2) written = DataInsertORUpdate(AllDataTableName, num, typeNum, param, SaveFailNumer, loadingCheck, loading);
    else if (num == 1) Server_SaveDataAsync(AllDataTableName, num, typeNum, param, SaveFailNumer, loadingCheck, loading);
    else engine::logError("server", "알 수 없는 저장 방식: ", num);

    // The gem audit: gained minus spent must equal the gems held; the server checks the balance.
    const int calculated = GemNumberGet - GemNumberUse;
    const std::string type = calculated == GemNumber ? "보석_획득사용계산" : "보석_획득사용계산_조작";
    const json gems{{"다이아획득", GemNumberGet},
                    {"다이아사용", GemNumberUse},
                    {"(획득-사용)=계산값", calculated},
                    {"현재다이아", GemNumber}};
    client.async([type, gems](Client& c) { return c.insertLog(type, gems); }, nullptr);
    return written;
}

bool Singleton::DataInsertORUpdate(const std::string& table, int num, int type, const json& param, int reNum,
                                   bool loadingCheck, engine::GameObject* loading) {
    engine::World& w = world();
    if (reNum <= 0) {
        server_ui::NoticePopup(w, kNoticeServerConnectF);
        if (loadingCheck) server_ui::SetLoading(loading, false);
        return false;
    }
    Client& client = w.service<GameServer>().client();
    // Blocks the frame until the server answers.
    Reply reply = type == 0 ? client.insert(table, param) : client.updateMyRows(table, param);
    DataInsertORUpdateCode(table, num, type, param, reNum - 1, reply, loadingCheck, loading);
    return reply.success;
}

void Singleton::DataInsertORUpdateCode(const std::string&, int num, int, json param, int reNum, const Reply& reply,
                                       bool loadingCheck, engine::GameObject* loading) {
    engine::World& w = world();
    param[Marker(reNum)] = reply.success ? "성공" : "실패";
    if (reply.success) {
        engine::logInfo("server", "전체 저장 성공");
        if (num == 2) {
            server_ui::NoticePopup(w, kNoticeSettingSave);
            if (loadingCheck) server_ui::SetLoading(loading, false);
        }
        // Mode 0 leaves the overlay to its caller, which goes on with its own steps.
    } else {
        engine::logError("server", "전체 저장 실패: ", reply.message);
        server_ui::NoticePopup(w, kNoticeServerConnectF);
        if (loadingCheck) server_ui::SetLoading(loading, false);
    }
    // No second attempt follows a failure; the number only names the attempt in the log.
    Reply logged = w.service<GameServer>().client().insertLog("AllData", param);
    if (!logged.success) engine::logWarning("server", "AllData 로그 실패: ", logged.message);
}

void Singleton::Server_SaveDataAsync(const std::string& table, int num, int typeNum, const json& param, int reNum,
                                     bool loadingCheck, engine::GameObject* loading) {
    if (reNum <= 0) return;
    engine::World& w = world();
    const int kept = reNum - 1;
    const engine::Weak<engine::GameObject> overlay(loading);
    if (typeNum != 0 && loadingCheck) server_ui::SetLoading(overlay, true);
    auto done = [table, num, typeNum, param, kept, loadingCheck, overlay](const Reply& reply) {
        // The reply may come in a later scene: the manager outlives scenes, the overlay may not.
        if (Singleton* s = Singleton::instance)
            s->Server_SaveDataAsyncCode(table, num, typeNum, param, kept, reply, loadingCheck, overlay.get());
    };
    if (typeNum != 0)
        w.service<GameServer>().client().async([table, param](Client& c) { return c.updateMyRows(table, param); },
                                               done);
    else
        w.service<GameServer>().client().async([table, param](Client& c) { return c.insert(table, param); }, done);
}

void Singleton::Server_SaveDataAsyncCode(const std::string&, int, int, json param, int reNum, const Reply& reply,
                                         bool loadingCheck, engine::GameObject* loading) {
    engine::World& w = world();
    param[Marker(reNum)] = reply.success ? "성공" : "실패";
    if (!reply.success) {
        engine::logError("server", "전체 저장 실패: ", reply.message);
        server_ui::NoticePopup(w, kNoticeServerConnectF);
    }
    if (loadingCheck) server_ui::SetLoading(loading, false);
    w.service<GameServer>().client().async([param](Client& c) { return c.insertLog("AllData", param); },
                                           [](const Reply& r) {
                                               if (!r.success) engine::logWarning("server", "AllData 로그 실패: ", r.message);
                                           });
}

void Singleton::Server_LoadData(bool loadingCheck, engine::GameObject* loading, std::function<void(bool)> done) {
    engine::World& w = world();
    const engine::Weak<engine::GameObject> overlay(loading);
    if (loadingCheck) server_ui::SetLoading(overlay, true);
    const std::string table = AllDataTableName;
    w.service<GameServer>().client().async(
        [table](Client& c) { return c.getMyRows(table, 1); },
        [loadingCheck, overlay, done](const Reply& reply) {
            bool applied = false;
            Singleton* s = Singleton::instance;
            if (!reply.success) {
                engine::logError("server", "서버 데이터 읽기 실패: ", reply.errorCode);
            } else if (s) {
                const json flat = reply.flatRows();
                const json& typed = reply.json.contains("rows") ? reply.json["rows"] : json();
                std::string error;
                if (!flat.is_array() || flat.empty() || !typed.is_array() || typed.empty())
                    engine::logError("server", "서버 데이터 없음");
                else if (!(applied = all_data::Apply(*s, flat[0], typed[0], error)))
                    engine::logError("server", "서버 데이터 거부 (바뀐 것 없음): ", error);
                else
                    engine::logInfo("server", "서버 데이터 적용");
            }
            if (loadingCheck) server_ui::SetLoading(overlay, false);
            // The caller (the sign-in) enters the lobby from here, once.
            if (done) done(applied);
        });
}
