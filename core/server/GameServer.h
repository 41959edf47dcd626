#pragma once
// The game's game-server service and its client, one per world. The service runs embedded on an
// SQLite file in the user folder ("game-server.db"; $GAME_SERVER_DB names another file), the file
// game-admin opens too, so a player's row survives a restart. It is opened on first use; its clock
// is the device's clock, so moving one moves both.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class World;
}
namespace platform::server {
class Client;
class Service;
}

class GameServer {
public:
    static constexpr const char* kDatabaseName = "game-server.db";

    explicit GameServer(engine::World& world);
    ~GameServer();

    // The client of this world. When the database cannot be opened, every call it makes fails.
    platform::server::Client& client();
    // The service, or nullptr when its database could not be opened (openError() says why).
    platform::server::Service* service();
    const std::string& openError() const { return openError_; }
    std::filesystem::path databasePath() const;

    // Hands waiting replies to their handlers; the scenes that talk to the server call it every
    // frame, so a reply is always handled in whatever scene is current.
    void poll();
    // Test and driver switch: the next n calls to the service fail ("503").
    void failNextCalls(int n);

    // The database file for a user folder: $GAME_SERVER_DB when set, else DIR/game-server.db.
    static std::filesystem::path DatabasePathFor(const std::string& userDir);

private:
    void open();

    engine::World& world_;
    std::shared_ptr<platform::server::Service> service_;
    std::unique_ptr<platform::server::Client> client_;
    std::string openError_;
};
