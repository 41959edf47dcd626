#pragma once
// What every server call answers. Nothing throws out of the client: a failure is a reply.
#include <nlohmann/json.hpp>
#include <string>

namespace platform::server {

struct Reply {
    bool success = false;
    std::string statusCode;  // "200", "400", "401", "403", "404", "409", "500", "503", ...
    std::string errorCode;   // e.g. "NotFoundException"; empty on success
    std::string message;
    nlohmann::json json = nlohmann::json::object();  // "rows", "row", "postList", "utcTime", ...

    static Reply ok(nlohmann::json body = nlohmann::json::object(), std::string status = "200");
    static Reply badRequest(std::string message);        // 400 BadParameterException
    static Reply unauthorized(std::string message);      // 401 BadUnauthorizedException
    static Reply forbidden(std::string message);         // 403 ForbiddenException
    static Reply notFound(std::string message);          // 404 NotFoundException
    static Reply conflict(std::string message);          // 409 DuplicatedParameterException
    static Reply internalError();                        // 500 ServerErrorException
    static Reply unavailable(std::string message);       // 503 ServiceUnavailableException
    static Reply failure(std::string status, std::string errorCode, std::string message);

    // The "rows" of a read reply in the flattened rendering (plain JSON values per column).
    nlohmann::json flatRows() const;
};

}  // namespace platform::server
