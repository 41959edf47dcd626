#pragma once
// A world with the global manager started from its user folder, a scene with a notice root and a
// loading overlay, and (when asked) a player signed in on the world's own game server.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/notices/Canvas_Loading_Script.h"
#include "core/notices/NoticePopup_Script.h"
#include "core/notices/NoticeTemplates.h"
#include "core/scenes/GameScenes.h"
#include "core/server/GameServer.h"
#include "engine/ui/WidgetTemplates.h"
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
        engine::registerWidgetComponents();
        RegisterCoreScenes(*w);
        // A scene after the sign-in, with the notices and the overlay every scene has.
        w->registerScene("TestScene", [](engine::World& world, engine::Scene&) {
            NoticeRootMake(world);
            CanvasLoadingMake(world);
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

    NoticePopup_Script* popup() { return NoticePopup_Script::Find(*w); }
    engine::GameObject* overlay() { return Canvas_Loading_Script::Overlay(*w); }
};

}  // namespace manager_test
