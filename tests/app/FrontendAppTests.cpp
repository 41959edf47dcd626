// The game executable with the front end: pictures from a headless script, and the window.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestWorld.h"

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs the game on a script with its own user folder; the exit status and standard error.
Outcome runScript(const std::string& dir, const std::string& script) {
    std::string scriptFile = dir + "/test.script", errFile = dir + "/stderr.txt";
    std::ofstream(scriptFile) << script;
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY '") + GAME_APP_BIN + "' --headless --script '" +
                      scriptFile + "' --user-dir '" + dir + "/user' >/dev/null 2>'" + errFile + "'";
    Outcome r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream ss;
    ss << std::ifstream(errFile).rdbuf();
    r.err = ss.str();
    return r;
}

class FrontendApp : public ::testing::Test {
protected:
    std::string dir = testing_support::makeTempDir("frontend-app");
    ~FrontendApp() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(FrontendApp, ScriptEndingWithScreenshotWritesThePictureWithoutADisplay) {
    std::string png = dir + "/shot.png";
    Outcome r = runScript(dir, "scene DemoScene\ntap DemoButton\nscreenshot " + png + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* s = IMG_Load(png.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1080);  // the device's screen size in headless runs
    EXPECT_EQ(s->h, 1920);
    SDL_FreeSurface(s);
}

TEST_F(FrontendApp, ScreenshotThatCannotBeWrittenFailsTheScript) {
    Outcome r = runScript(dir, "scene DemoScene\nscreenshot " + dir + "/no/such/folder/shot.png\necho after\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    Outcome usage = runScript(dir, "screenshot\n");
    EXPECT_EQ(usage.status, 1);
    EXPECT_NE(usage.err.find("usage: screenshot FILE"), std::string::npos) << usage.err;
}

TEST_F(FrontendApp, WindowNeedsADisplayAndPointsToTheDriver) {
    std::string errFile = dir + "/stderr.txt";
    std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '") + GAME_APP_BIN +
                      "' --user-dir '" + dir + "/user' 2>'" + errFile + "'";
    int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    std::stringstream ss;
    ss << std::ifstream(errFile).rdbuf();
    EXPECT_NE(ss.str().find("--headless"), std::string::npos) << ss.str();
}

// Under a virtual display the window opens, keeps running, and ends cleanly on the quit event
// the desktop sends when the window is closed (SDL turns SIGTERM into the same event).
TEST_F(FrontendApp, WindowRunsUnderXvfbAndQuitsWhenClosed) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The display and desktop-bus libraries keep allocations until exit, which a leak check in a
    // sanitizer build would report as ours; our own code's leaks are checked by the other tests.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy xvfb-run -a sh -c '\"$0\" --user-dir \"$1\" 2>/dev/null & pid=$!; "
                                  "sleep 2; kill -0 $pid || exit 3; kill -TERM $pid; wait $pid' '") +
                      GAME_APP_BIN + "' '" + dir + "/user'";
    int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0);
}

}  // namespace
