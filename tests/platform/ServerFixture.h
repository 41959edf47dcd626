#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/server/Client.h"
#include "platform/signin/LocalDeviceSignIn.h"

namespace platform_test {

using namespace platform::server;
namespace signin = platform::signin;

// One in-memory service at a fixed time, with players signed in as guests.
struct ServerFixture : ::testing::Test {
    ManualClock clock{1'715'000'000'000};  // 2024-05-06T12:53:20Z, a Monday
    signin::IdentityKey key = signin::IdentityKey::random();
    std::shared_ptr<Service> service;

    void SetUp() override {
        ServiceConfig config;
        config.clock = clock.clock();
        config.identityKey = key;
        config.passwordCost = PasswordCost::Minimum;
        std::string error;
        service = Service::open(config, &error);
        ASSERT_TRUE(service) << error;
    }

    std::unique_ptr<Client> player(const std::string& id) {
        auto c = std::make_unique<Client>(service);
        EXPECT_TRUE(c->initialize().success);
        Reply r = c->customSignUp(id, id);
        EXPECT_TRUE(r.success) << r.message;
        return c;
    }

    signin::LocalProviderSettings providerSettings() {
        return {key, "castle-defence", clock.clock(), 3'600'000};
    }
};

// A database file shared by several connections, as two devices, or the game and the admin tool,
// share it.
struct SharedFileServer : ::testing::Test {
    std::filesystem::path dir;
    std::string db;
    void SetUp() override {
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        dir = std::filesystem::temp_directory_path() /
              ("server_file_" + std::to_string(unit.random_seed()) + "_" + unit.current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = (dir / "game-server.db").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // nullptr when the file stayed locked past the wait.
    std::shared_ptr<Service> connect(PasswordCost cost = PasswordCost::Minimum, std::vector<SeedRow> seeds = {}) {
        ServiceConfig config;
        config.databasePath = db;
        config.passwordCost = cost;
        config.seedRows = std::move(seeds);
        return Service::open(config);
    }
};

}  // namespace platform_test
