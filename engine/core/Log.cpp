/*
 * Filters messages by one global level and hands the rest to the installed sink, or prints them to
 * stderr when there is none. The level starts at Off and is changed by setLevel(), directly or
 * through configureFromEnvironment().
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
LogLevel g_level = LogLevel::Off;
Log::Sink g_sink;

const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "off";
    }
}
}  // namespace

void Log::write(LogLevel level, std::string_view channel, std::string_view text) {
    // Off is a setting rather than a severity: a message written at Off is dropped whatever the
    // level.
    if (level < g_level || level == LogLevel::Off) return;
    if (g_sink) {
        g_sink(level, channel, text);
        return;
    }
    // The views need not end in a zero byte, so their lengths are passed along.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", levelName(level), static_cast<int>(channel.size()), channel.data(),
                 static_cast<int>(text.size()), text.data());
}

void Log::setLevel(LogLevel level) { g_level = level; }
LogLevel Log::level() { return g_level; }
void Log::setSink(Sink sink) { g_sink = std::move(sink); }

bool Log::parseLevel(std::string_view text, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {{"debug", LogLevel::Debug},
                                                                  {"info", LogLevel::Info},
                                                                  {"warning", LogLevel::Warning},
                                                                  {"error", LogLevel::Error},
                                                                  {"off", LogLevel::Off}};
    // Matches exact lower-case names; out keeps its value when none fits.
    for (auto& [name, level] : names) {
        if (name == text) {
            out = level;
            return true;
        }
    }
    return false;
}

void Log::configureFromEnvironment() {
    // An unset variable or an unknown name leaves the level as it was.
    if (const char* env = std::getenv("GAME_LOG")) {
        LogLevel l;
        if (parseLevel(env, l)) setLevel(l);
    }
}

}  // namespace engine
