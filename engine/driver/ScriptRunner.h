#pragma once
// The headless driver: runs a script of commands against a world, one command a line, '#' starts
// a comment. The commands are listed in docs/headless-driver.md. Game code adds its own commands
// (addCommand) next to the built-in ones.

#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class World;

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    // Returns false and fills `error` when the command fails; the script then stops with status 1.
    using Command = std::function<bool(ScriptRunner&, const Args&, std::string& error)>;

    ScriptRunner(World& world, std::ostream& out, std::ostream& err);

    void addCommand(const std::string& name, Command command);
    // Runs the whole script. 0 when every command succeeded, 1 at the first failure, 3 when the
    // game failed to start (its message goes to the error stream).
    int run(std::istream& in, const std::string& sourceName = "script");
    // Runs one line; false (with `error`) when it failed.
    bool runLine(const std::string& line, std::string& error);
    bool quitRequested() const { return quit_; }

    World& world() { return world_; }
    // The command line being run (comment removed), as written: quotes and all, for commands
    // whose last argument is JSON text. `afterWords(n)` is what follows its first n words.
    const std::string& currentLine() const { return currentLine_; }
    std::string afterWords(size_t n) const;
    std::ostream& out() { return out_; }
    void stepFrames(int frames);
    double frameStep() const { return frameStep_; }
    void setFrameStep(double s) { frameStep_ = s; }

    // Resolves a driver path: an object found by name, then "/NAME" or "/#N" steps into children.
    GameObject* resolve(const std::string& path) const;
    // The node as the driver shows it; with children when `recursive`.
    nlohmann::json describe(const GameObject& object, bool recursive) const;

    // Where a touch on an object lands on the screen; front ends with a camera replace this.
    std::function<std::optional<Vector2>(GameObject&)> screenPointOf;
    // Delivers a touch at a screen point (the `touch X Y` command); replaced once hit testing exists.
    std::function<void(Vector2 screen, int phase)> touchAt;

private:
    bool press(GameObject& target);
    bool release(GameObject& target, bool click);

    World& world_;
    std::string currentLine_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command> commands_;
    double frameStep_ = 1.0 / 60.0;
    bool quit_ = false;
};

// The driver's comparison of a value with an expected one: OP is ==, != (any values) or <, <=, >,
// >= (numbers only; `error` says so otherwise).
bool compareJson(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected,
                 std::string& error);
// Strict number words for commands and options: the whole word must be the number (an optional
// leading '+'); a number must be finite.
std::optional<long long> parseWholeNumber(const std::string& text);
std::optional<double> parseNumber(const std::string& text);

// Splits a command line into words; a word in double quotes may hold spaces.
std::vector<std::string> splitCommandLine(const std::string& line);

}  // namespace engine
