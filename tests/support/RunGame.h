#pragma once
// Runs the real `game` executable on a driver script, in a fresh user folder (--user-dir), and
// gives its exit status (0 ok, 1 a failed command, 2 bad options; -1 when it did not exit normally).

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestWorld.h"

namespace testing_support {

// Runs the script with `userDir` as the user folder, which the caller prepared and removes; the
// driver's standard output goes to `outFile` when one is given.
inline int runGameScriptIn(const std::string& userDir, const std::string& script, bool quiet = false,
                           const std::string& outFile = "") {
    std::string dir = makeTempDir("game-script");
    std::string file = dir + "/test.script";
    std::ofstream(file) << script;
    std::string cmd = std::string("'") + GAME_APP_BIN + "' --headless --script '" + file + "' --user-dir '" + userDir + "'";
    if (!outFile.empty()) cmd += " > '" + outFile + "'";
    if (quiet) cmd += " 2>/dev/null";
    int status = std::system(cmd.c_str());
    std::filesystem::remove_all(dir);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int runGameScript(const std::string& script, bool quiet = false) {
    std::string dir = makeTempDir("game-run");
    int status = runGameScriptIn(dir, script, quiet);
    std::filesystem::remove_all(dir);
    return status;
}

}  // namespace testing_support
