#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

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

}  // namespace platform_test
