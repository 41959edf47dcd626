#pragma once
// A world with the real "LoginScene", its game server in the user folder, a stand-in "MainScene"
// to arrive in, and helpers to drive the sign-in frame by frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Singleton.h"
#include "core/login/DeviceSignIn.h"
#include "core/login/LoginScene.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/notices/NoticeTemplates.h"
#include "core/scenes/GameScenes.h"
#include "core/save/SavedFields.h"
#include "core/server/AllDataRow.h"
#include "core/server/GameServer.h"
#include "core/singleton/DeploymentSettings.h"
#include "engine/localization/LocalizedText.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/WidgetTemplates.h"
#include "platform/save/SaveStore.h"
#include "platform/server/Client.h"
#include "platform/server/Service.h"
#include "support/TestWorld.h"

namespace login_test {

using json = nlohmann::json;

struct LoginFixture : ::testing::Test {
    testing_support::TestWorld w;

    void SetUp() override {
        engine::registerWidgetComponents();
        RegisterCoreScenes(*w);
        w->registerScene("MainScene", [](engine::World& world, engine::Scene&) {
            NoticeRootMake(world);
            CanvasLoadingMake(world);
        });
    }

    // A new install: a fresh user folder and world.
    void restart() {
        w.world.reset();
        std::error_code ec;
        std::filesystem::remove_all(w.dir, ec);
        w.dir = testing_support::makeTempDir("game-test");
        w.world = std::make_unique<engine::World>(engine::WorldConfig{w.dir});
        SetUp();
    }

    // Loads "LoginScene"; held, it makes the manager and the controller but signs nobody in.
    LoginScene& open(bool held = false) {
        if (held) LoginScene::HoldNextSignIn(*w);
        w->loadScene("LoginScene");
        w.frames(2);
        LoginScene* login = w->findObjectOfType<LoginScene>();
        EXPECT_NE(login, nullptr);
        return *login;
    }
    Singleton& S() { return *Singleton::instance; }
    GameServer& server() { return w->service<GameServer>(); }
    platform::server::Client& client() { return server().client(); }
    platform::server::Service& service() { return *server().service(); }

    // Runs frames (polling, as the scenes do) until the lobby is there or a notice shows.
    void runSignIn(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !inLobby() && notice() < 0; ++i) {
            server().poll();
            w.frames(1);
        }
    }
    bool inLobby() const { return w.world->activeSceneName() == "MainScene" && !w.world->loadPending(); }
    // The code of the modal notice shown, or -1.
    int notice() {
        NoticePopup_Script* n = NoticePopup_Script::Find(*w);
        return n && n->gameObject()->activeSelf() ? n->Type : -1;
    }
    std::string noticeTerm() {
        NoticePopup_Script* n = NoticePopup_Script::Find(*w);
        engine::GameObject* sub = n ? n->gameObject()->findChild("SubText") : nullptr;
        auto* t = sub ? sub->getComponent<engine::LocalizedText>() : nullptr;
        return t ? t->term() : "";
    }
    std::string noticeText() {
        NoticePopup_Script* n = NoticePopup_Script::Find(*w);
        engine::GameObject* sub = n ? n->gameObject()->findChild("SubText") : nullptr;
        auto* t = sub ? sub->getComponent<engine::Text>() : nullptr;
        return t ? t->text() : "";
    }
    bool overlayShown() {
        engine::GameObject* c = w->find("Canvas_Loading");
        return c && c->child(0)->activeSelf();
    }
    bool shown(const std::string& path) {
        engine::GameObject* o = w->findPath(path);
        return o && o->activeInHierarchy();
    }

    // An account on the server, signed in on this world's client; its stamp.
    std::string signUp(const std::string& id) {
        if (!client().isInitialized()) {
            EXPECT_TRUE(client().initialize().success);
        }
        auto r = client().customSignUp(id, "a-long-enough-password");
        EXPECT_TRUE(r.success) << r.message;
        return client().userInDate();
    }
    // Writes an "AllData" row for the signed-in account from the local state, with `changes` on top.
    void insertRow(const json& changes) {
        json cols = all_data::ToMap(all_data::Columns(S(), ""));
        if (changes.is_object()) cols.update(changes);
        auto r = client().insert("AllData", cols);
        ASSERT_TRUE(r.success) << r.message;
    }
    json row() {
        auto r = client().getMyRows("AllData", 1);
        json flat = r.flatRows();
        return flat.empty() ? json() : flat[0];
    }
    json counterRow() {
        auto r = client().getRow("UserNumber", deployment::UserNumberRowInDate, deployment::UserNumberOwnerInDate);
        json flat = r.flatRows();
        return flat.empty() ? json() : flat[0];
    }
    std::string fileText(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

}  // namespace login_test
