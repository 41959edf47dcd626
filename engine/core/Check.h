#pragma once
// One policy for states that cannot happen in a correct program: an index outside its list or
// its tile range, an object handed back under a pool key nobody registered, a table row the
// manager must hold.
//
//     if (!GAME_CHECK(i >= 0 && i < static_cast<int>(list.size()))) return;
//     GAME_CHECK_OR_RETURN(entry != nullptr, nullptr);
//
// GAME_CHECK(cond) is true when cond holds. When it fails, a debug build stops right there, so
// the fault is found where it starts; a release build logs the condition with its file and line
// on the "check" channel and lets the caller take its way out, so a player's game goes on.
// Bad input from outside (a save file, a table, the server, the driver) is not a "cannot
// happen": it gets its own message and is never left to a check.

namespace engine::check {

// Logs the failed condition; stops the program when failures are fatal. Returns false.
bool failed(const char* condition, const char* file, int line);
// Fatal in debug builds, not in release builds.
bool fatal();
void setFatal(bool fatal);

// For a test that drives a "cannot happen" path on purpose: failures only log while it lives.
class ScopedNonFatal {
public:
    ScopedNonFatal() : was_(fatal()) { setFatal(false); }
    ~ScopedNonFatal() { setFatal(was_); }
    ScopedNonFatal(const ScopedNonFatal&) = delete;
    ScopedNonFatal& operator=(const ScopedNonFatal&) = delete;

private:
    bool was_;
};

}  // namespace engine::check

#define GAME_CHECK(cond) (static_cast<bool>(cond) || ::engine::check::failed(#cond, __FILE__, __LINE__))
#define GAME_CHECK_OR_RETURN(cond, ...) \
    do {                                \
        if (!GAME_CHECK(cond)) return __VA_ARGS__; \
    } while (false)
