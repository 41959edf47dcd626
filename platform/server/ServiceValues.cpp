#include "engine/core/JsonChecks.h"
#include "platform/server/ServiceDetail.h"

namespace platform::server {

std::optional<std::string> valueProblem(const nlohmann::json& value, const std::string& what) {
    if (auto problem = engine::jsonValueProblem(value, kMaxValueDepth)) return what + " " + *problem;
    return std::nullopt;
}

nlohmann::json parseStored(const std::string& text, const std::string& what) {
    // A row is a map of columns, one level above its values.
    constexpr size_t kMaxStoredDepth = kMaxValueDepth + 1;
    if (engine::jsonTextDepth(text, kMaxStoredDepth) > kMaxStoredDepth)
        throw DamagedValue("stored " + what + " is nested too deeply to be read");
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace platform::server
