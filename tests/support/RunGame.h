#pragma once
// Runs the real `game` executable on a driver script, in a fresh user folder, and gives its exit
// status (0 ok, 1 a failed command, 2 bad options; -1 when it did not exit normally).

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestWorld.h"

namespace testing_support {

inline int runGameScript(const std::string& script, bool quiet = false) {
    std::string dir = makeTempDir("game-run");
    std::string file = dir + "/test.script";
    std::ofstream(file) << script;
    std::string cmd = "GAME_USER_DIR=" + dir + " " + GAME_APP_BIN + " --headless --script " + file;
    if (quiet) cmd += " 2>/dev/null";
    int status = std::system(cmd.c_str());
    std::filesystem::remove_all(dir);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
