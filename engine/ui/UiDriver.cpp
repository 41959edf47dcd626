/*
 * Connects a script runner to the widget layer by replacing two of its hooks and adding two text
 * commands. The hooks hold the runner's world by reference, so it must outlive them. The commands
 * report bad arguments through the error string and step frames themselves, so the input is
 * processed before the next command.
 */
#include "engine/ui/UiDriver.h"

#include "engine/driver/ScriptRunner.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerRouter.h"

namespace engine {

namespace {
std::string unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash consumes the next character, so two give one; a single one at the very end
        // is kept.
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'b' ? '\b' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

void attachWidgetsToDriver(ScriptRunner& runner) {
    World& world = runner.world();
    // Copied before the hook is replaced, so the new one can fall back to it without calling
    // itself.
    auto previous = runner.screenPointOf;
    runner.screenPointOf = [&world, previous](GameObject& o) -> std::optional<Vector2> {
        if (auto p = widgetScreenCenter(world, o)) return p;
        return previous ? previous(o) : std::nullopt;
    };
    // tap/press/release/drag already call the target's callbacks; a routed touch would click twice.
    runner.touchAt = [&world](Vector2 p, int phase) {
        Input& in = world.input();
        if (phase == 0) in.pointerDown(p);
        else if (phase == 1) in.pointerMove(p);
        else in.pointerUp(p);
        in.setPointerOverWidget(hitTestWidgets(world, p) != nullptr);
    };
    runner.addCommand("touch", [](ScriptRunner& r, const ScriptRunner::Args& a, std::string& e) {
        if (a.size() != 2) return e = "usage: touch X Y", false;
        auto x = parseNumber(a[0]), y = parseNumber(a[1]);
        if (!x || !y) return e = "touch takes two numbers (screen pixels), not '" + a[0] + " " + a[1] + "'", false;
        Vector2 p{static_cast<float>(*x), static_cast<float>(*y)};
        routeTouch(r.world(), p, 0);
        // Press and release fall in different frames, so code that polls input can see both.
        r.stepFrames(1);
        routeTouch(r.world(), p, 2);
        r.stepFrames(1);
        return true;
    });
    runner.addCommand("type", [](ScriptRunner& r, const ScriptRunner::Args& a, std::string& e) {
        if (a.empty()) return e = "usage: type TEXT", false;
        std::string text;
        for (size_t i = 0; i < a.size(); ++i) text += (i ? " " : "") + a[i];
        r.world().input().text(unescape(text));
        r.stepFrames(1);
        return true;
    });
}

}  // namespace engine
