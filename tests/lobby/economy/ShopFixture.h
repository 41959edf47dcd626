/*
 * Puts a signed-in player into MainScene on a chosen server day and gives the tests short ways to
 * press and read the shop. lobby() has to run first, since it loads the scene and stores the main
 * pointer that openShop() uses. Results can then be read from the live objects, from the server's
 * log table and from the local save file.
 */
#pragma once
// A signed-in player in the real lobby with the server clock set, and the shop page at hand.

#include "core/login/LoginFixture.h"
#include "core/notices/NoticeSimple_Script.h"
#include "core/server/ServerDay.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "lobby/shell/MainScene.h"
#include "platform/server/Sqlite.h"

namespace shop_test {

using json = nlohmann::json;

struct ShopFixture : login_test::LoginFixture {
    MainScene* main = nullptr;

    void SetUp() override {
        LoginFixture::SetUp();
        RegisterLobbyScenes(*w);
    }
    // The device's (and so the server's) clock at this UTC time.
    void setClock(const std::string& utc) {
        long long ms = 0;
        ASSERT_TRUE(ServerTimeParse(utc, ms)) << utc;
        engine::Device& d = w->device();
        // nowMs() includes the offset in force, so that is taken off first to get the raw clock.
        // With nowMs() at 1000 and an offset of 200 the raw time is 800, and a target of 5000 sets
        // the offset to 4200, whatever was set before.
        d.setClockOffsetMs(ms - (d.nowMs() - d.clockOffsetMs()));
    }
    // A player with a row, in the lobby, on this day.
    MainScene& lobby(const std::string& utc = "2026-01-05T10:30:15.000Z") {
        open(true);
        signUp("shop-player");
        insertRow({});
        // Set before the scene loads, so MainScene starts on the chosen day.
        setClock(utc);
        w->loadScene("MainScene");
        w.frames(2);
        main = w->findObjectOfType<MainScene>();
        return *main;
    }
    void openShop() {
        main->BottomMenuTapTouch(3);
        frames(1);
    }
    void frames(int n) { w.frames(n); }
    engine::GameObject* at(const std::string& path) { return w->findPath(path); }
    engine::Text* text(const std::string& path) {
        engine::GameObject* o = at(path);
        return o ? o->getComponent<engine::Text>() : nullptr;
    }
    bool interactable(engine::GameObject* o) {
        auto* b = o ? o->getComponent<engine::Button>() : nullptr;
        // A missing object or button also gives false, so a true result is the one that proves the
        // path exists.
        return b && b->interactable();
    }
    engine::GameObject* slot(const char* root, int i) { return at(std::string(root) + "/BuyContent/#" + std::to_string(i)); }
    engine::GameObject* confirmBox() { return at("ShopContentRoot/BuyView/#0/Box"); }
    void confirm() { confirmBox()->findChild("BuyWindowButton")->getComponent<engine::Button>()->onClick.invoke(); }
    bool shortNoticeShown() {
        engine::GameObject* n = w->findPath("NoticeRoot/NoticeSimple");
        return n && n->activeSelf();
    }
    int logs(const std::string& type) {
        platform::server::Sqlite db(GameServer::DatabasePathFor(w.dir).string());
        auto s = db.prepare("SELECT COUNT(*) FROM logs WHERE type = ?1");
        s.bind(1, type).step();
        return int(s.integer(0));
    }
    int saved(const std::string& key) {
        // The fallback of -1 keeps a key that was never saved apart from a saved 0.
        return platform::save::SaveStore(S().SaveFilePath()).load(key, -1);
    }
};

}  // namespace shop_test
