// The account reconcile after every successful sign-in: the local save and the account's "AllData"
// row are brought together (the newer copy wins, a new account gets its row, another account's
// data replaces the local copy), then the account stamp is kept and the nickname step runs.

#include <charconv>
#include <climits>
#include <filesystem>

#include "core/Singleton.h"
#include "core/login/AccountReset.h"
#include "core/login/LoginScene.h"
#include "core/notices/NoticePopupCodeState.h"
#include "core/server/AllDataRow.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

namespace {

using json = nlohmann::json;

// The row's change counter: "PlayTime" of the typed row, a number written as text that must fit
// 32 bits. nullopt for anything else.
std::optional<int> RowPlayTime(const json& typedRow) {
    if (!typedRow.is_object()) return std::nullopt;
    auto pt = typedRow.find("PlayTime");
    if (pt == typedRow.end() || !pt->is_object()) return std::nullopt;
    auto n = pt->find("N");
    if (n == pt->end() || !n->is_string()) return std::nullopt;
    const std::string text = n->get<std::string>();
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

}  // namespace

void LoginScene::LoginCode() {
    Singleton& s = *Singleton::instance;
    signInRunning_ = true;
    ShowOverlay(true);
    platform::server::Client& client = ServerClient();

    platform::server::Reply info = client.userInfo();
    const json* row = info.success && info.json.contains("row") ? &info.json["row"] : nullptr;
    if (!row || !row->is_object() || !row->contains("inDate") || !(*row)["inDate"].is_string()) {
        engine::logError("login", "사용자 정보 읽기 실패: ", info.statusCode);
        return FailWith(서버와접속끊어짐);
    }
    const std::string account = (*row)["inDate"].get<std::string>();
    const std::string stamp = s.UserIDSave;
    const json userInfo = info.json;

    platform::server::Reply own = client.getMyRows(s.AllDataTableName, 1);
    if (!own.success) {
        engine::logError("login", "서버 데이터 읽기 실패: ", own.statusCode);
        return FailWith(서버와접속끊어짐);
    }
    const json& typedRows = own.json.contains("rows") && own.json["rows"].is_array() ? own.json["rows"] : json::array();
    const bool hasRow = !typedRows.empty();
    std::optional<int> serverCounter;
    if (hasRow) {
        serverCounter = RowPlayTime(typedRows[0]);
        if (!serverCounter) {
            engine::logError("login", "서버 데이터의 PlayTime 오류: 로그인 중단");
            return FailWith(서버와접속끊어짐);
        }
    }

    enum class Action { Write, Load, Keep } action;
    if (stamp == "0") {
        // The first sign-in of this install: the account's own copy wins when it has one.
        action = hasRow ? Action::Load : Action::Write;
    } else if (stamp == account) {
        if (!hasRow) action = Action::Write;
        else if (*serverCounter == -1) action = Action::Keep;
        else if (s.PlayTimeNumber >= *serverCounter) action = Action::Write;
        else action = Action::Load;
    } else {
        // Another account played here last: its local copy is put aside and never merged.
        if (hasRow) {
            std::string why;
            if (!all_data::Check(s, own.flatRows()[0], typedRows[0], why)) {
                engine::logError("login", "서버 데이터 거부: ", why);
                return FailWith(서버와접속끊어짐);
            }
        }
        if (!ResetForAnotherAccount(s)) {
            engine::logError("login", "다른 계정의 데이터를 비울 수 없음");
            return FailWith(서버와접속끊어짐);
        }
        action = hasRow ? Action::Load : Action::Write;
    }
    engine::logInfo("login", "계정 맞추기: ", action == Action::Write ? "쓰기" : action == Action::Load ? "읽기" : "그대로",
                    hasRow ? " (행 있음)" : " (행 없음)");

    switch (action) {
        case Action::Keep: FinishReconcile(account, userInfo); return;
        case Action::Write: {
            // The row carries the account it belongs to; the local stamp follows only a success.
            s.UserIDSave = account;
            if (!s.Server_SaveData(0, hasRow ? 1 : 0, true, Overlay())) {
                s.UserIDSave = stamp;
                signInRunning_ = false;  // the save showed its notice and hid the overlay
                return;
            }
            FinishReconcile(account, userInfo);
            return;
        }
        case Action::Load: {
            engine::Weak<LoginScene> self(this);
            s.Server_LoadData(true, Overlay(), [self, account, userInfo, stamp](bool applied) {
                LoginScene* scene = self.get();
                if (!scene) return;
                if (!applied) {
                    if (Singleton::instance) Singleton::instance->UserIDSave = stamp;
                    return scene->FailWith(서버와접속끊어짐);
                }
                scene->FinishReconcile(account, userInfo);
            });
            return;
        }
    }
}

void LoginScene::FinishReconcile(const std::string& account, const json& userInfo) {
    Singleton& s = *Singleton::instance;
    s.UserIDSave = account;
    s.SaveKey(s.UserIDSave_Key);
    ShowOverlay(true);
    NickNameAutoMake(userInfo);
}
