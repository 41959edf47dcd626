#pragma once
// The developer log. Game code writes a line at nearly every step; the log is quiet unless a
// level is switched on (option --log LEVEL, or the environment variable GAME_LOG), so tests and
// headless runs print only what they ask for. Secrets never go into it: callers pass texts that
// are safe to show.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view channel, std::string_view text)>;

    static void write(LogLevel level, std::string_view channel, std::string_view text);
    static void setLevel(LogLevel level);
    static LogLevel level();
    static bool enabled(LogLevel level) { return level >= Log::level(); }
    // Replaces where lines go (standard error by default); an empty sink restores the default.
    static void setSink(Sink sink);
    // Parses "debug", "info", "warning", "error", "off"; returns false on anything else.
    static bool parseLevel(std::string_view text, LogLevel& out);
    // Applies GAME_LOG from the environment when it is set.
    static void configureFromEnvironment();
};

namespace detail {
template <class... A>
std::string concat(A&&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
}  // namespace detail

template <class... A>
void logDebug(std::string_view channel, A&&... parts) {
    if (Log::enabled(LogLevel::Debug)) Log::write(LogLevel::Debug, channel, detail::concat(parts...));
}
template <class... A>
void logInfo(std::string_view channel, A&&... parts) {
    if (Log::enabled(LogLevel::Info)) Log::write(LogLevel::Info, channel, detail::concat(parts...));
}
template <class... A>
void logWarning(std::string_view channel, A&&... parts) {
    if (Log::enabled(LogLevel::Warning)) Log::write(LogLevel::Warning, channel, detail::concat(parts...));
}
template <class... A>
void logError(std::string_view channel, A&&... parts) {
    if (Log::enabled(LogLevel::Error)) Log::write(LogLevel::Error, channel, detail::concat(parts...));
}

}  // namespace engine
