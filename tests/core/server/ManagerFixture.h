#pragma once
// A world with the global manager started from its user folder, a scene with a notice root and a
// loading overlay, and (when asked) a player signed in on the world's own game server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/server/GameServer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "platform/save/SaveStore.h"
#include "platform/server/Client.h"
#include "platform/server/Service.h"
#include "support/TestWorld.h"

namespace manager_test {

struct ManagerFixture : ::testing::Test {
    testing_support::TestWorld w;

    void SetUp() override {
        w->registerScene("LoginScene", [](engine::World& world, engine::Scene&) {
            world.createObject("Singleton")->addComponent<Singleton>();
        });
        w->registerScene("TestScene", [](engine::World& world, engine::Scene&) {
            engine::GameObject* root = world.createObject("NoticeRoot");
            world.createObject("NoticePopup", root)->setActive(false);
            world.createObject("NoticeSimple", root)->setActive(false);
            engine::GameObject* canvas = world.createObject("Canvas_Loading");
            world.createObject("Loading", canvas)->setActive(false);
        });
    }

    // Writes a save file into the user folder before the manager starts.
    void writeSave(const nlohmann::json& entries) {
        platform::save::SaveStore store(saveFile());
        ASSERT_TRUE(store.saveMany(entries)) << store.lastError();
    }
    std::filesystem::path saveFile() const { return std::filesystem::path(w.dir) / "SaveData1"; }
    nlohmann::json savedValue(const std::string& key) const {
        return platform::save::SaveStore(saveFile()).load(key, nlohmann::json());
    }

    Singleton& start() {
        w->loadScene("LoginScene");
        w.frames(1);
        EXPECT_NE(Singleton::instance, nullptr);
        w->loadScene("TestScene");
        w.frames(1);
        return *Singleton::instance;
    }

    platform::server::Client& client() { return w->service<GameServer>().client(); }
    void signIn(const std::string& id = "player-1") {
        ASSERT_TRUE(client().initialize().success);
        auto r = client().customSignUp(id, "a-long-enough-password");
        ASSERT_TRUE(r.success) << r.message;
    }
    void poll() { w->service<GameServer>().poll(); }

    engine::GameObject* popup() { return w->find("NoticeRoot")->findChild("NoticePopup"); }
    engine::GameObject* overlay() { return w->find("Canvas_Loading")->child(0); }
};

}  // namespace manager_test
