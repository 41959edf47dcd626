/*
 * Runs the game server inside the process and opens it lazily: client() and service() both go
 * through open(), which builds the configuration, opens the database, seeds the shared rows and
 * ranking boards and makes the client last. A failed open leaves service_ null and its reason in
 * openError_, yet a client still exists. poll() uses only a client that is already there.
 */
#include "core/server/GameServer.h"

#include <cstdlib>

#include "core/login/DeviceSignIn.h"
#include "core/singleton/DeploymentSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"
#include "platform/server/Service.h"

GameServer::GameServer(engine::World& world) : world_(world) {}
GameServer::~GameServer() = default;

// A variable that is set but empty counts as unset, so the user folder is used.
std::filesystem::path GameServer::DatabasePathFor(const std::string& userDir) {
    if (const char* env = std::getenv("GAME_SERVER_DB"); env && *env) return env;
    return std::filesystem::path(userDir) / kDatabaseName;
}

std::filesystem::path GameServer::databasePath() const { return DatabasePathFor(world_.device().userDir()); }

void GameServer::open() {
    // The client marks that opening was tried. It is made after a failure too, so a database that
    // would not open is not tried again by this object.
    if (client_) return;
    platform::server::ServiceConfig config;
    const std::filesystem::path db = databasePath();
    std::error_code ec;
    // The error_code form keeps a failed mkdir from throwing. A bare file name has no parent
    // folder and skips the step.
    if (db.has_parent_path()) std::filesystem::create_directories(db.parent_path(), ec);
    config.databasePath = db.string();
    engine::Device* device = &world_.device();
    // The service keeps this raw device pointer inside its clock, so the device must outlive it.
    config.clock = [device] { return device->nowMs(); };
    // The device's sign-in stand-ins sign their identity tokens with the install's key.
    config.identityKey = world_.service<DeviceSignIn>().identityKey();
    config.appId = DeviceSignIn::kAppId;
    // The shared nickname counter exists from the start.
    config.seedRows.push_back({"UserNumber", deployment::UserNumberRowInDate, deployment::UserNumberOwnerInDate,
                               nlohmann::json{{"UserN", 1}}});
    // So do the competition stages, without holders.
    for (auto& seed : platform::server::competitionStageSeeds()) config.seedRows.push_back(std::move(seed));
    // The device's offset is read once, at opening; a later change of zone does not reach this
    // setting.
    config.leaderboardUtcOffsetMinutes = deployment::RankingResetInDeviceZone
                                             ? platform::server::localUtcOffsetMinutes(device->nowMs())
                                             : deployment::RankingResetOffsetMinutes;
    service_ = platform::server::Service::open(std::move(config), &openError_);
    if (!service_) engine::logError("server", "게임 서버를 열 수 없음: ", db.string(), ": ", openError_);
    // The weekly leaderboards of both table sets rank the ranking rows' best score and show the
    // deck stored with it; a board that exists already is kept as it is.
    if (service_) {
        for (auto [board, table] : {std::pair{deployment::RankingUUIDKoreaJapan, "RankingTable"},
                                    std::pair{deployment::RankingUUIDWorld, "RankingTable_World"}}) {
            platform::server::Reply r = service_->adminCreateBoard(board, table, "RankingScoreKey", {"Data"});
            // 409 is the answer for a board that exists already. It is no error here, and the
            // reward ranges are still offered to that board below.
            if (!r.success && r.statusCode != "409")
                engine::logError("server", "랭킹 보드를 만들 수 없음: ", board, ": ", r.message);
            std::vector<platform::server::RewardRangeSeed> rewards;
            for (const auto& range : deployment::RankingRewards)
                rewards.push_back({range.startRank, range.endRank, "Gem", range.gems});
            r = service_->adminSeedRewardRanges(board, rewards);
            if (!r.success) engine::logError("server", "랭킹 보상을 정할 수 없음: ", board, ": ", r.message);
        }
    }
    // Made even with a null service, so client() can dereference it without a check.
    client_ = std::make_unique<platform::server::Client>(service_);
}

platform::server::Client& GameServer::client() {
    open();
    return *client_;
}

platform::server::Service* GameServer::service() {
    open();
    return service_.get();
}

void GameServer::poll() {
    if (client_) client_->poll();
}

void GameServer::failNextCalls(int n) {
    // Asking for the service opens the database if nothing has yet; without a service the request
    // is dropped.
    if (auto* s = service()) s->failNextCalls(n);
}
