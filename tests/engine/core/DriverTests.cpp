// The headless driver, in-process and through the real executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "engine/driver/ScriptRunner.h"
#include "support/RunGame.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts clicks per tile, which shows the tile a tap reached and the ones it left alone.
struct Clicker : Behaviour {
    int clicks = 0;
    void onPointerClick(const PointerEvent&) override { ++clicks; }
};

// Runs a script held in a string and returns the runner's result, 0 for success and 1 for a failed
// script. Both output strings are overwritten on each call, while the world keeps its state, so a
// later script can go on from an earlier one. The name "test" is what error messages begin with,
// as in "test:1:".
int runScript(World& world, const std::string& script, std::string& out, std::string& err) {
    std::ostringstream o, e;
    ScriptRunner runner(world, o, e);
    std::istringstream in(script);
    int rc = runner.run(in, "test");
    out = o.str();
    err = e.str();
    return rc;
}

}  // namespace

TEST(HeadlessDriver, PathsTapsAndExpectations) {
    TestWorld w;
    // Only registers the builder; the objects appear once a script runs "scene Field". The three
    // tiles share one name, so the script tells them apart by index.
    w->registerScene("Field", [](World& world, Scene&) {
        GameObject* ground = world.createObject("CharacterBackGround");
        for (int i = 0; i < 3; ++i) world.createObject("Tile", ground)->addComponent<Clicker>();
    });
    std::string out, err;
    // Indices start at 0, so "#2" is the third tile. An index past the end makes "exists" false
    // and is not a script error.
    int rc = runScript(*w,
                       "scene Field\n"
                       "tap CharacterBackGround/#2   # the third tile\n"
                       "expect CharacterBackGround childCount == 3\n"
                       "expect CharacterBackGround/#9 exists == false\n"
                       "dump CharacterBackGround/#0\n",
                       out, err);
    EXPECT_EQ(rc, 0) << err;
    EXPECT_EQ(w->find("CharacterBackGround")->child(2)->getComponent<Clicker>()->clicks, 1);
    EXPECT_EQ(w->find("CharacterBackGround")->child(0)->getComponent<Clicker>()->clicks, 0);
    EXPECT_NE(out.find("\"name\":\"Tile\""), std::string::npos);

    // Still the scene from the first script, with three tiles, so expecting four must fail. The
    // message gives the script's name and the line of the failed expectation.
    rc = runScript(*w, "expect CharacterBackGround childCount == 4\nframes 1\n", out, err);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("test:1: expect failed"), std::string::npos) << err;

    rc = runScript(*w, "bogus\n", out, err);
    EXPECT_EQ(rc, 1);
    EXPECT_NE(err.find("unknown command 'bogus'"), std::string::npos);
}

TEST(HeadlessDriver, TheGameRunsTheDemoScript) {
    // The target is still off at 0.9 s after the tap and on again at 1.0 s.
    EXPECT_EQ(testing_support::runGameScript("scene DemoScene\n"
                                             "tap DemoButton\n"
                                             "seconds 0.9\n"
                                             "expect DemoTarget active == false\n"
                                             "seconds 0.1\n"
                                             "expect DemoTarget active == true\n"),
              0);
    // At 0.5 s the target is still off, so the expectation fails and the game has to report that
    // as exit code 1.
    EXPECT_EQ(testing_support::runGameScript(
                  "scene DemoScene\ntap DemoButton\nseconds 0.5\nexpect DemoTarget active == true\n", true),
              1);
}

TEST(HeadlessDriver, FramesAndSecondsTakeFiniteBoundedNumbers) {
    TestWorld w;
    std::string out, err;
    for (const char* line : {"frames -1", "frames 1.5", "frames abc", "frames 1e3", "frames 99999999999",
                             "seconds -0.5", "seconds nan", "seconds inf", "seconds 1e9", "seconds 2s", "seed -3",
                             "touch 1 y"}) {
        EXPECT_EQ(runScript(*w, std::string(line) + "\n", out, err), 1) << line;
        EXPECT_NE(err.find("test:1:"), std::string::npos) << line << ": " << err;
    }
    const uint64_t before = w->time().frameCount;
    // Zero and a leading plus are accepted. The frames add up as 0 + 3 + 0 + 3, since 0.05 s at 60
    // frames a second is 3.
    EXPECT_EQ(runScript(*w, "frames 0\nframes +3\nseconds 0\nseconds 0.05\n", out, err), 0) << err;
    EXPECT_EQ(w->time().frameCount - before, 6u);
}
