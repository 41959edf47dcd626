#pragma once
// Shared pieces of the service's implementation files.
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/server/Service.h"

namespace platform::server {

// A stored value the service cannot read back safely (it was stored before its checks existed).
struct DamagedValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A database or internal fault becomes a generic 500; the detail goes to the developer log only.
template <class F>
Reply Service::guarded(F&& body) {
    std::lock_guard lock(mutex_);
    if (failNext_ > 0) {
        if (passBeforeFail_ > 0) {
            --passBeforeFail_;
        } else {
            --failNext_;
            return Reply::unavailable("service unavailable");
        }
    }
    try {
        return body();
    } catch (const SqliteError& e) {
        if (e.isBusy()) return Reply::unavailable("the server is busy; try again");
        std::fprintf(stderr, "[server] internal error: %s\n", e.what());
        return Reply::internalError();
    } catch (const DamagedValue& e) {
        std::fprintf(stderr, "[server] %s\n", e.what());
        return Reply::failure("500", "ServerErrorException", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[server] internal error: %s\n", e.what());
        return Reply::internalError();
    }
}

template <class F>
Reply Service::withCaller(const std::string& session, F&& body) {
    return guarded([&]() -> Reply {
        Caller caller;
        if (auto refused = authorize(session, caller)) return *refused;
        return body(caller);
    });
}

inline constexpr int kMaxPageSize = 100;
inline constexpr size_t kMaxRowBytes = 256 * 1024;
// How deeply a column value may nest lists and maps; the game's records need three. Reading
// renders values recursively, so deeper ones are refused on write and never rendered.
inline constexpr size_t kMaxValueDepth = 32;

// Why a value from a player cannot be stored (text that is not UTF-8, a number that is not
// finite, nesting deeper than kMaxValueDepth), naming `what`; nothing when it can.
std::optional<std::string> valueProblem(const nlohmann::json& value, const std::string& what);

// A JSON number that is whole and fits 64 signed bits (a stored 2^64 - 1 would otherwise read as -1).
bool isWhole64(const nlohmann::json& v);

// The account's nickname, "" when it has none yet.
std::string accountNickname(Sqlite& db, const std::string& account);

// Stored JSON text parsed for reading; DamagedValue when it nests deeper than rendering allows.
nlohmann::json parseStored(const std::string& text, const std::string& what);

}  // namespace platform::server
