// What a person running the game sees when it cannot start or is started wrongly: a broken data
// table ends the run with exit status 3 and one line on standard error; bad options and command
// words are refused with a message instead of being half read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 when the process did not exit normally, for example when a signal ended it,
// so it matches none of the expected exit codes.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, not as an error. Binary mode keeps the
// bytes as they are.
std::string readFile(const fs::path& file) {
    std::stringstream ss;
    ss << std::ifstream(file, std::ios::binary).rdbuf();
    return ss.str();
}

// Runs the built executable as a separate process, because exit status and standard error can only
// be judged from outside. Each test gets its own folder for the script, the user data, the
// captured output and the altered copy of the data.
class GameRun : public ::testing::Test {
protected:
    std::string dir = testing_support::makeTempDir("game-start");
    ~GameRun() override {
        // The overload with an error code does not throw, which matters inside a destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the executable with `args` (already quoted where needed) on `script`.
    Outcome run(const std::string& args, const std::string& script = "") {
        const std::string scriptFile = dir + "/test.script";
        std::ofstream(scriptFile) << script;
        // The display variables and GAME_LOG are removed so that the machine running the tests
        // cannot change the result. Paths are put in single quotes for the shell, so they may hold
        // spaces but no single quote.
        std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u GAME_LOG '") + GAME_APP_BIN + "' " + args;
        // A test that passes its own --script gets neither the default script nor --headless
        // added, and must give both itself.
        if (args.find("--script") == std::string::npos) cmd += " --headless --script '" + scriptFile + "'";
        cmd += " --user-dir '" + dir + "/user' >'" + dir + "/out.txt' 2>'" + dir + "/err.txt'";
        Outcome r;
        // The call returns only after the game has ended, so both output files are complete when
        // they are read below.
        int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readFile(dir + "/out.txt");
        r.err = readFile(dir + "/err.txt");
        return r;
    }
    // A copy of the shipped data with one table replaced (or removed when `text` is empty).
    std::string dataWith(const std::string& table, const std::string& text) {
        const fs::path data = fs::path(dir) / "data";
        // The copy from the case before is dropped first; otherwise its broken table would still
        // be there and could be the one reported.
        fs::remove_all(data);
        fs::copy(GAME_SOURCE_DIR "/data", data, fs::copy_options::recursive);
        if (text.empty()) fs::remove(data / table);
        else std::ofstream(data / table, std::ios::binary) << text;
        return data.string();
    }
    static std::string shipped(const std::string& table) { return readFile(fs::path(GAME_SOURCE_DIR "/data") / table); }
    static int lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }
};

// A text that is not found fails the test and comes back unchanged. Without that check, a change
// in the shipped table would quietly turn a broken case into a valid one.
std::string replaceFirst(std::string text, const std::string& what, const std::string& with) {
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

TEST_F(GameRun, ABrokenTableStopsTheStartWithStatusThreeAndOneLine) {
    const std::string stages = shipped("StageData.csv");
    // The first option row's id becomes a word.
    std::string options = shipped("HeroOptionData.csv");
    options.insert(options.find('\n') + 1, "x");
    // Each case replaces one table, and mention is the text the error must contain: the table's
    // name, or the column at fault.
    struct Case {
        const char* what;
        std::string table, text, mention;
    };
    std::string noise;
    // A fixed formula instead of a random source, so each run gets the same bytes: 13 first, then
    // 7932 % 251 = 151. Values stay within 0 to 250.
    for (int i = 0; i < 4096; ++i) noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
    const std::vector<Case> cases = {
        {"missing hero table", "HeroInfoData.csv", "", "HeroInfoData"},
        {"option row with a word for a number", "HeroOptionData.csv", options, "HeroOptionData"},
        {"missing stage table", "StageData.csv", "", "StageData"},
        {"stage table of random bytes", "StageData.csv", noise, "StageData"},
        {"stage table without its Map column", "StageData.csv", replaceFirst(stages, ",Map,", ",Mop,"), "\"Map\""},
        {"stage with a word for its wave count", "StageData.csv", replaceFirst(stages, "\n1,1,10,", "\n1,1,ten,"),
         "WaveCount"},
        {"stage with no waves", "StageData.csv", replaceFirst(stages, "\n1,1,10,", "\n1,1,0,"), "WaveCount"},
        {"wave with a broken group", "StageData.csv", replaceFirst(stages, "\"{10,4}\"", "\"{10 4}\""), "Wave1"},
        {"attendance table with a day out of order", "AttendanceData.csv", replaceFirst(shipped("AttendanceData.csv"), "\n30,", "\n31,"),
         "AttendanceData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string data = dataWith(c.table, c.text);
        // Quiet log or not, the person gets exactly one line.
        for (const char* log : {"", " --log off"}) {
            // The echo comes after the battle command, so its word in the output would mean that
            // the script ran in spite of the broken table.
            Outcome r = run("--data-dir '" + data + "'" + log, "battle normal 1 1\necho after\n");
            EXPECT_EQ(r.status, 3) << r.err;
            // Lines are counted only in the run with the log off; both runs must carry the error
            // text and the mention.
            if (*log) {
                EXPECT_EQ(lines(r.err), 1) << r.err;
            }
            EXPECT_NE(r.err.find("game: data error"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.mention), std::string::npos) << r.err;
            EXPECT_EQ(r.out.find("after"), std::string::npos) << "the script went on";
        }
    }

    // A table saved with a byte order mark still starts.
    const std::string data = dataWith("StageData.csv", "\xEF\xBB\xBF" + stages);
    Outcome r = run("--data-dir '" + data + "'", "battle normal 1 1\nexpect WaveNumberText text == WAVE 1/10\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

// Two exit codes are told apart: 2 for options refused before the script runs, and 1 for a script
// that fails at one of its lines.
TEST_F(GameRun, BadOptionsAndCommandWordsAreRefused) {
    // Apart from abc, these all read as numbers, so the option has to check the range as well:
    // zero, negative, not finite, and 2 as too large.
    for (const char* step : {"abc", "0", "-1", "nan", "inf", "2"}) {
        Outcome r = run(std::string("--frame-step ") + step, "frames 1\n");
        EXPECT_EQ(r.status, 2) << step;
        EXPECT_NE(r.err.find("--frame-step"), std::string::npos) << r.err;
    }
    // The script path here is a folder, which must be refused and not taken for an empty script.
    Outcome folder = run("--headless --script '" + dir + "'");
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("cannot open the script"), std::string::npos) << folder.err;

    // Each line has one fault: letters after a number, a number out of range, a word for a number
    // or an unknown mode. On Linux, writing to /dev/full fails as if the disk were full, so there
    // it is the saving of the picture that must be reported.
    for (const char* line : {"battle normal 1 1abc", "battle normal 10 1", "battle normal 1 0", "battle competition 6 1",
                             "battle tower 0", "battle tower x", "battle ranking 3", "battle dragons",
                             "screenshot /dev/full"}) {
        Outcome r = run("", std::string(line) + "\necho after\n");
        EXPECT_EQ(r.status, 1) << line << ": " << r.err;
        // The message names the script and the line; the faulty command is the first line, hence
        // the 1.
        EXPECT_NE(r.err.find("test.script:1:"), std::string::npos) << line << ": " << r.err;
        EXPECT_EQ(r.out.find("after"), std::string::npos) << line;
    }
}

// The script starts with set, before any scene has been asked for. The second get shows that the
// value is still there once a battle has begun.
TEST_F(GameRun, SetAndGetStartTheManagerWhenAScriptBeginsWithThem) {
    Outcome r = run("", "set TutorialCountKey 3\nget TutorialCountKey\nbattle normal 1 1\nget TutorialCountKey\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole output is compared, so anything else printed to standard output would fail the
    // test.
    EXPECT_EQ(r.out, "3\n3\n");
}

}  // namespace
