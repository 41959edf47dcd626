#pragma once
// Small steps the stage end's server records share.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}

namespace server_records {

// The server clock's "utcTime" text (blocking), or "" when it cannot be read.
std::string ServerTime(engine::World& world);

// A float as the shortest decimal that reads back as the same float (12.35f is 12.35, not
// 12.350000381469727), for numbers stored on the server.
double ShortestDecimal(float v);

// A column of a flat row as a whole number: 0 when it is missing or not a number; a fraction is
// cut toward zero.
long long WholeNumber(const nlohmann::json& row, const std::string& column);

}  // namespace server_records

namespace server_records {

// Sends `bestScore` of the ranking row `rowInDate` to the weekly leaderboard `board`; the reply is
// only logged ("428": the board is being tallied).
void SendRankingScore(engine::World& world, const std::string& board, const std::string& table,
                      const std::string& rowInDate, const std::string& scoreColumn, long long bestScore);

}  // namespace server_records
