#pragma once
// A signed-in player with a server row, in the real lobby, on a device clock the test sets.

#include <functional>
#include <string>

#include "core/login/LoginFixture.h"
#include "engine/ui/Button.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Clock.h"
#include "platform/server/Sqlite.h"

namespace lobby_test {

using json = nlohmann::json;

// The lobby's scenes on a started device, and the way in that the lobby tests share.
struct LobbyBase : login_test::LoginFixture {
    void SetUp() override {
        LoginFixture::SetUp();
        RegisterLobbyScenes(*w);
    }
    // Signs `id` up with a row, past the lobby tutorial, lets `beforeStart` change the manager and
    // enters the lobby.
    MainScene& enterLobby(const std::string& id, const std::function<void()>& beforeStart) {
        open(true);
        signUp(id);
        insertRow({});
        S().TutorialCount = 3;
        if (beforeStart) beforeStart();
        w->loadScene("MainScene");
        w.frames(2);
        return *w->findObjectOfType<MainScene>();
    }
    void frames(int n) { w.frames(n); }
    // How many funnel log lines of `type` the server holds.
    int logs(const std::string& type) {
        platform::server::Sqlite db(GameServer::DatabasePathFor(w.dir).string());
        auto s = db.prepare("SELECT COUNT(*) FROM logs WHERE type = ?1");
        s.bind(1, type).step();
        return int(s.integer(0));
    }
};

struct LobbyFixture : LobbyBase {
    MainScene& lobby(const std::string& id = "lobby-player", const std::function<void()>& beforeStart = {}) {
        return enterLobby(id, beforeStart);
    }
    // Moves the device's clock (which the game server reads) to a UTC time "2024-05-06T12:00:00.000Z".
    void clockAt(const std::string& utc) {
        int64_t target = 0;
        ASSERT_TRUE(platform::server::parseUtc(utc, target)) << utc;
        engine::Device& d = w->device();
        d.setClockOffsetMs(d.clockOffsetMs() + (target - d.nowMs()));
    }
    // The same, with the clock stopped there: a page that reads it after a slow start still
    // sees this time.
    void clockHeldAt(const std::string& utc) {
        int64_t target = 0;
        ASSERT_TRUE(platform::server::parseUtc(utc, target)) << utc;
        w->device().holdClockAt(target);
    }
    engine::GameObject* at(const std::string& path) {
        engine::GameObject* o = w->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    std::string text(const std::string& path) {
        engine::GameObject* o = at(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    std::string term(const std::string& path) {
        engine::GameObject* o = at(path);
        auto* t = o ? o->getComponent<engine::LocalizedText>() : nullptr;
        return t ? t->term() : "<no term>";
    }
    bool interactable(const std::string& path) {
        engine::GameObject* o = at(path);
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        return b && b->interactable();
    }
    void click(const std::string& path) {
        engine::GameObject* o = at(path);
        if (auto* b = o ? o->getComponent<engine::Button>() : nullptr) b->onClick.invoke();
    }
    template <class T>
    T saved(const std::string& key, T fallback) {
        return platform::save::SaveStore(S().SaveFilePath()).load(key, fallback);
    }
};

}  // namespace lobby_test
