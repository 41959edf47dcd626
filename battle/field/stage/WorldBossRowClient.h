#pragma once
// What the world-boss heartbeat needs of the game server: its clock and a write of the boss
// row's "LimitTime". The battle talks to the server only through this, so a battle can run
// before the server client is part of the game, and tests can answer in its place.

#include <functional>
#include <optional>
#include <string>

class WorldBossRowClient {
public:
    virtual ~WorldBossRowClient() = default;
    // The server's "utcTime" text, or nothing when the clock cannot be read.
    virtual std::optional<std::string> ServerTime() = 0;
    // Writes "LimitTime" of one row of `table`. `reply(success)` runs when the answer arrives,
    // which may be a later frame.
    virtual void UpdateLimitTime(const std::string& table, const std::string& rowInDate, const std::string& limitTime,
                                 std::function<void(bool success)> reply) = 0;
};

// The client of a game that has no server connection: the clock never reads, so the heartbeat
// keeps retrying and never writes.
class OfflineWorldBossRowClient final : public WorldBossRowClient {
public:
    std::optional<std::string> ServerTime() override { return std::nullopt; }
    void UpdateLimitTime(const std::string&, const std::string&, const std::string&,
                         std::function<void(bool)> reply) override {
        if (reply) reply(false);
    }
};
