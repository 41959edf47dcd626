/*
 * Supplies the steps the stage-end records share: reading the server clock, converting numbers to
 * and from stored rows, and sending a score to a leaderboard. The clock read holds up its caller,
 * while the score goes out asynchronously and its result is only logged. Bad input yields a plain
 * default such as "" or 0, so callers must allow for those values.
 */
#include "battle/results/records/ServerRecordSteps.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/server/GameServer.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "platform/server/Client.h"

namespace server_records {

std::string ServerTime(engine::World& world) {
    const platform::server::Reply r = world.service<GameServer>().client().utcTime();
    const std::string time = r.success ? r.json.value("utcTime", "") : "";
    if (time.empty()) engine::logInfo("records", "서버시간 받기 실패:", r.message);
    else engine::logInfo("records", "서버시간:", time);
    return time;
}

double ShortestDecimal(float v) {
    char buf[32];
    // to_chars writes no terminator, so one byte is kept free for the '\0' that strtod needs.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf - 1, v);
    if (ec != std::errc()) return v;
    *end = '\0';
    return std::strtod(buf, nullptr);
}

long long WholeNumber(const nlohmann::json& row, const std::string& column) {
    auto it = row.find(column);
    if (it == row.end()) return 0;
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // The bound lies just under the long long limit of about 9.22e18, beyond which the cast
        // would be undefined. -2.7 becomes -2.
        return std::isfinite(v) && std::fabs(v) < 9.0e18 ? static_cast<long long>(v) : 0;
    }
    return 0;
}

}  // namespace server_records

namespace server_records {

void SendRankingScore(engine::World& world, const std::string& board, const std::string& table,
                      const std::string& rowInDate, const std::string& scoreColumn, long long bestScore) {
    // Built before the call and captured by value with the names, since the caller's strings may
    // be gone when the work runs.
    const nlohmann::json params = {{scoreColumn, bestScore}};
    world.service<GameServer>().client().async(
        [=](platform::server::Client& c) { return c.updateUserScore(board, table, rowInDate, params); },
        [](const platform::server::Reply& r) {
            if (r.success) {
                engine::logInfo("records", "랭킹 등록 성공");
                return;
            }
            engine::logInfo("records", "랭킹 등록 실패 : ", r.message);
            if (r.statusCode == "428") engine::logInfo("records", "4~5시 랭킹 집계중");
        });
}

}  // namespace server_records
