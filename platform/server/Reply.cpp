/*
 * Builds the replies that server calls return and reads rows out of them. The named failures all
 * go through failure(), which pairs a status with a fixed error code and leaves the JSON body an
 * empty object, so looking up a key in a failed reply finds nothing instead of throwing.
 */
#include "platform/server/Reply.h"

#include "platform/server/Rendering.h"

namespace platform::server {

Reply Reply::ok(nlohmann::json body, std::string status) {
    Reply r;
    r.success = true;
    r.statusCode = std::move(status);
    r.json = std::move(body);
    return r;
}

Reply Reply::failure(std::string status, std::string errorCode, std::string message) {
    Reply r;
    r.success = false;
    r.statusCode = std::move(status);
    r.errorCode = std::move(errorCode);
    r.message = std::move(message);
    return r;
}

Reply Reply::badRequest(std::string m) { return failure("400", "BadParameterException", std::move(m)); }
Reply Reply::unauthorized(std::string m) { return failure("401", "BadUnauthorizedException", std::move(m)); }
Reply Reply::forbidden(std::string m) { return failure("403", "ForbiddenException", std::move(m)); }
Reply Reply::notFound(std::string m) { return failure("404", "NotFoundException", std::move(m)); }
Reply Reply::conflict(std::string m) { return failure("409", "DuplicatedParameterException", std::move(m)); }
// Takes no message, so the reply cannot carry details of the cause.
Reply Reply::internalError() { return failure("500", "ServerErrorException", "internal server error"); }
Reply Reply::unavailable(std::string m) { return failure("503", "ServiceUnavailableException", std::move(m)); }

// A missing or non-array "rows" gives an empty array, the same as a read that matched nothing. A
// row {"HP": {"N": "5"}} comes out as {"HP": 5}.
nlohmann::json Reply::flatRows() const {
    nlohmann::json out = nlohmann::json::array();
    auto it = json.find("rows");
    if (it == json.end() || !it->is_array()) return out;
    for (const auto& row : *it) out.push_back(flattenRow(row));
    return out;
}

}  // namespace platform::server
