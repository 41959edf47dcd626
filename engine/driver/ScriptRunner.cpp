/*
 * Runs text commands against a world and turns the first failure into an exit status. run() reads
 * lines and hands each to runLine(), which strips the comment, splits the words, finds the command
 * by the first word and calls it with the rest. The pointer commands feed touches through touchAt,
 * those that name an object also call its behaviours, and then they step frames so that the game
 * reacts before the next line. A handler reports failure by filling its error string and returning
 * false.
 */
#include "engine/driver/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Quotes are dropped and only switch whether blanks split, so they may cover part of a word: tap
// "Main Menu"/Play gives the two words tap and Main Menu/Play.
std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            // A quote marks a word as begun, so an empty pair of quotes still counts as an
            // argument.
            any = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
        }
    }
    if (any) words.push_back(cur);
    return words;
}

std::optional<long long> parseWholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here; the check
    // below then keeps "+-5" from passing as -5.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    if (begin != text.data() && begin != end && *begin == '-') return std::nullopt;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Overflow shows up in ec, trailing characters as ptr short of end: "12x" stops at the x and
    // is refused.
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    if (begin != text.data() && begin != end && *begin == '-') return std::nullopt;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars also reads inf and nan as numbers. NaN compares false with every bound, so range
    // checks in the commands would let it through.
    if (ec != std::errc() || ptr != end || begin == end || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

// Pointer callbacks go to every behaviour of the touched object, as a press on it would.
template <class F>
void forBehaviours(GameObject& target, F&& fn) {
    // The list is built before the first callback because a callback may add or remove components,
    // which would disturb a loop over components(). Each handle is asked again just before its
    // call, so a behaviour destroyed by an earlier one is skipped.
    std::vector<Weak<Behaviour>> list;
    for (auto& c : target.components())
        if (auto* b = asBehaviour(c.get()); b && b->isActiveAndEnabled()) list.push_back(b);
    for (auto& w : list)
        if (Behaviour* b = w.get()) fn(*b);
}

// With exceptions off, a failed parse gives a discarded value and the text itself becomes a JSON
// string: 5 is a number, true a boolean, Play a string.
nlohmann::json parseValue(const std::string& text) {
    nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
    if (v.is_discarded()) return text;
    return v;
}

// Bounds of the commands that run frames: enough for hours of play, small enough that a typo
// cannot hang a script for days.
constexpr long long kMaxFrames = 10'000'000;
constexpr double kMaxSeconds = 100'000;

std::string joinFrom(const ScriptRunner::Args& args, size_t from) {
    std::string s;
    for (size_t i = from; i < args.size(); ++i) {
        if (i > from) s += ' ';
        s += args[i];
    }
    return s;
}

}  // namespace

// False has two meanings: with error left empty the comparison was made and did not hold, with
// error filled it could not be made. Callers must pass in an empty error to tell them apart.
bool compareJson(const nlohmann::json& actual, const std::string& op, const nlohmann::json& expected,
                 std::string& error) {
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    if (!actual.is_number() || !expected.is_number()) {
        error = "'" + op + "' compares numbers only";
        return false;
    }
    double a = actual.get<double>(), b = expected.get<double>();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    error = "unknown comparison '" + op + "'";
    return false;
}

// Handlers get the runner as a parameter, but the default touchAt captures this, so the runner
// must stay where it was built while that hook is in use. In the handlers, the comma operator in
// the usage and error returns first fills e, then returns false.
ScriptRunner::ScriptRunner(World& world, std::ostream& out, std::ostream& err)
    : world_(world), out_(out), err_(err) {
    screenPointOf = [](GameObject&) -> std::optional<Vector2> { return std::nullopt; };
    touchAt = [this](Vector2 p, int phase) {
        Input& in = world_.input();
        if (phase == 0) in.pointerDown(p);
        else if (phase == 1) in.pointerMove(p);
        else in.pointerUp(p);
    };

    addCommand("scene", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: scene NAME", false;
        if (!r.world().hasScene(a[0])) return e = "there is no scene named '" + a[0] + "'", false;
        r.world().loadScene(a[0]);
        r.stepFrames(2);  // the load, then the frame in which its objects start
        return true;
    });
    addCommand("frames", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: frames N", false;
        auto n = parseWholeNumber(a[0]);
        if (!n || *n < 0 || *n > kMaxFrames)
            return e = "frames takes a whole number 0.." + std::to_string(kMaxFrames) + ", not '" + a[0] + "'", false;
        r.stepFrames(static_cast<int>(*n));
        return true;
    });
    addCommand("seconds", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: seconds S", false;
        auto s = parseNumber(a[0]);
        if (!s || *s < 0 || *s > kMaxSeconds)
            return e = "seconds takes a number 0..100000, not '" + a[0] + "'", false;
        // A part of a frame rounds up: at the default step 0.51 seconds is 30.6 frames and runs
        // 31. The small subtraction absorbs division error, so that half a second stays at 30
        // frames and does not become 31.
        const double frames = std::ceil(*s / r.frameStep() - 1e-6);
        // The limit on seconds bounds the frames only for a given step: 100000 seconds is
        // 6,000,000 frames at 1/60, but 100,000,000 at 0.001. This check also keeps the cast to
        // int in range.
        if (frames > static_cast<double>(kMaxFrames))
            return e = "seconds " + a[0] + " is more than " + std::to_string(kMaxFrames) + " frames", false;
        r.stepFrames(static_cast<int>(frames));
        return true;
    });
    addCommand("seed", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: seed N", false;
        auto n = parseWholeNumber(a[0]);
        // Negative numbers are refused because the cast to unsigned would turn them into huge
        // seeds.
        if (!n || *n < 0) return e = "seed takes a whole number of at least 0, not '" + a[0] + "'", false;
        r.world().random().setSeed(static_cast<unsigned long long>(*n));
        return true;
    });
    // Press, release and click all come before the single frame, so with the default touchAt that
    // frame sees touchDown and touchUp both set and touchHeld false.
    addCommand("tap", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: tap PATH", false;
        GameObject* o = r.resolve(a[0]);
        if (!o) return e = "no object at '" + a[0] + "'", false;
        r.press(*o);
        r.release(*o, true);
        r.stepFrames(1);
        return true;
    });
    addCommand("press", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: press PATH", false;
        GameObject* o = r.resolve(a[0]);
        if (!o) return e = "no object at '" + a[0] + "'", false;
        r.press(*o);
        r.stepFrames(1);
        return true;
    });
    addCommand("release", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: release PATH", false;
        GameObject* o = r.resolve(a[0]);
        if (!o) return e = "no object at '" + a[0] + "'", false;
        r.release(*o, false);
        r.stepFrames(1);
        return true;
    });
    addCommand("drag", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 2) return e = "usage: drag FROM TO", false;
        GameObject* from = r.resolve(a[0]);
        GameObject* to = r.resolve(a[1]);
        if (!from) return e = "no object at '" + a[0] + "'", false;
        if (!to) return e = "no object at '" + a[1] + "'", false;
        // Frames run between the steps of the gesture and may destroy either object; the handles
        // tell the later steps whether it is still there.
        Weak<GameObject> fromRef(from), toRef(to);
        r.press(*from);
        r.stepFrames(1);
        if (!toRef.get()) return e = "'" + a[1] + "' went away during the drag", false;
        Vector2 start = r.screenPointOf(*from).value_or(Vector2{});
        // Without a screen point for the target, the end equals the start and the drag has a zero
        // delta, but onDrag is still sent.
        Vector2 end = r.screenPointOf(*to).value_or(start);
        PointerEvent ev;
        ev.pressPosition = start;
        ev.position = end;
        ev.delta = end - start;
        r.touchAt(end, 1);
        if (GameObject* f = fromRef.get()) forBehaviours(*f, [&](Behaviour& b) { b.onDrag(ev); });
        r.stepFrames(1);
        if (GameObject* t = toRef.get()) {
            r.touchAt(end, 2);
            if (GameObject* f = fromRef.get())
                forBehaviours(*f, [&](Behaviour& b) { b.onPointerUp(ev); });
            (void)t;
        }
        r.stepFrames(1);
        return true;
    });
    addCommand("touch", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 2) return e = "usage: touch X Y", false;
        auto x = parseNumber(a[0]), y = parseNumber(a[1]);
        if (!x || !y) return e = "touch takes two numbers (screen pixels), not '" + a[0] + " " + a[1] + "'", false;
        Vector2 p{static_cast<float>(*x), static_cast<float>(*y)};
        // Down and up get a frame each, so the game sees the touch held for one frame before its
        // release. Only touchAt is called here, no behaviour callbacks.
        r.touchAt(p, 0);
        r.stepFrames(1);
        r.touchAt(p, 2);
        r.stepFrames(1);
        return true;
    });
    addCommand("key", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1 || a[0] != "back") return e = "usage: key back", false;
        r.world().input().backKey();
        r.stepFrames(1);
        return true;
    });
    addCommand("app", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1 || (a[0] != "pause" && a[0] != "resume" && a[0] != "quit"))
            return e = "usage: app pause|resume|quit", false;
        if (a[0] == "quit") {
            r.world().sendApplicationQuit();
            return true;
        }
        r.world().sendApplicationPause(a[0] == "pause");
        r.stepFrames(1);
        return true;
    });
    addCommand("dump", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() > 1) return e = "usage: dump [PATH]", false;
        if (a.empty()) {
            nlohmann::json all;
            all["scene"] = r.world().activeSceneName();
            all["roots"] = nlohmann::json::array();
            r.world().forEachRoot([&](GameObject& root) { all["roots"].push_back(r.describe(root, true)); });
            r.out() << all.dump() << '\n';
            return true;
        }
        GameObject* o = r.resolve(a[0]);
        if (!o) return e = "no object at '" + a[0] + "'", false;
        r.out() << r.describe(*o, true).dump() << '\n';
        return true;
    });
    addCommand("expect", [](ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() < 4) return e = "usage: expect PATH KEY OP VALUE", false;
        GameObject* o = r.resolve(a[0]);
        // The node is taken without children, so only the object's own values and those its
        // components describe can be tested. A missing object gives an empty node, for which
        // exists is the one usable key: "expect Enemy exists == false" compares false with the
        // parsed false and succeeds.
        nlohmann::json node = o ? r.describe(*o, false) : nlohmann::json::object();
        node["exists"] = o != nullptr;
        if (!o && a[1] != "exists") return e = "expect: no object at '" + a[0] + "'", false;
        if (!node.contains(a[1])) return e = "expect: '" + a[0] + "' has no value '" + a[1] + "'", false;
        // A text value compares with the words as written ("500" stays text for a label).
        nlohmann::json expected = node[a[1]].is_string() ? nlohmann::json(joinFrom(a, 3)) : parseValue(joinFrom(a, 3));
        std::string cmpError;
        if (compareJson(node[a[1]], a[2], expected, cmpError)) return true;
        if (!cmpError.empty()) return e = "expect: " + cmpError, false;
        e = "expect failed: " + a[0] + " " + a[1] + " is " + node[a[1]].dump() + ", expected " + a[2] + " " +
            expected.dump();
        return false;
    });
    addCommand("log", [](ScriptRunner&, const Args& a, std::string& e) {
        LogLevel l;
        if (a.size() != 1 || !Log::parseLevel(a[0], l)) return e = "usage: log debug|info|warning|error|off", false;
        Log::setLevel(l);
        return true;
    });
    addCommand("echo", [](ScriptRunner& r, const Args& a, std::string&) {
        r.out() << joinFrom(a, 0) << '\n';
        return true;
    });
    addCommand("quit", [](ScriptRunner& r, const Args&, std::string&) {
        // Only the flag is set; run() tests it before reading another line, so the script ends
        // there without counting as failed.
        r.quit_ = true;
        return true;
    });
}

void ScriptRunner::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void ScriptRunner::stepFrames(int frames) {
    // The quit request is tested before each frame, so a long frames command ends early once the
    // game asks to quit.
    for (int i = 0; i < frames && !world_.quitRequested(); ++i) world_.step(frameStep_);
}

GameObject* ScriptRunner::resolve(const std::string& path) const { return world_.findPath(path); }

nlohmann::json ScriptRunner::describe(const GameObject& o, bool recursive) const {
    nlohmann::json j;
    j["name"] = o.name();
    j["active"] = o.activeInHierarchy();
    j["activeSelf"] = o.activeSelf();
    j["tag"] = o.tag();
    j["layer"] = o.layer();
    Vector3 p = o.position();
    j["position"] = {p.x, p.y, p.z};
    Vector3 lp = o.localPosition();
    j["localPosition"] = {lp.x, lp.y, lp.z};
    j["childCount"] = o.childCount();
    // Components write into the same flat object after the keys above, so one that assigns a key
    // already used replaces its value.
    for (auto& c : o.components())
        if (c->alive()) c->describe(j);
    if (recursive) {
        j["children"] = nlohmann::json::array();
        for (auto& ch : o.children())
            if (ch->alive()) j["children"].push_back(describe(*ch, true));
    }
    return j;
}

// The touch is delivered before the behaviours are called, so with the default touchAt a handler
// that reads Input already finds the press there.
bool ScriptRunner::press(GameObject& target) {
    Vector2 p = screenPointOf(target).value_or(Vector2{});
    touchAt(p, 0);
    PointerEvent ev;
    ev.position = ev.pressPosition = p;
    forBehaviours(target, [&](Behaviour& b) { b.onPointerDown(ev); });
    return true;
}

bool ScriptRunner::release(GameObject& target, bool click) {
    Vector2 p = screenPointOf(target).value_or(Vector2{});
    touchAt(p, 2);
    PointerEvent ev;
    ev.position = ev.pressPosition = p;
    // onPointerUp may destroy the object, so the click reaches it through the weak handle.
    Weak<GameObject> ref(&target);
    forBehaviours(target, [&](Behaviour& b) { b.onPointerUp(ev); });
    if (click)
        if (GameObject* t = ref.get()) forBehaviours(*t, [&](Behaviour& b) { b.onPointerClick(ev); });
    return true;
}

bool ScriptRunner::runLine(const std::string& rawLine, std::string& error) {
    std::string line = rawLine;
    if (size_t hash = line.find('#'); hash != std::string::npos) {
        // '#' starts a comment, except inside a path step such as "Root/#3".
        size_t i = 0;
        // Only a '#' at the start or after a blank cuts the line. In "tap Root/#3 # open it" the
        // first one follows a slash and is kept, the second follows a space, which leaves "tap
        // Root/#3 ".
        while ((i = line.find('#', i)) != std::string::npos) {
            if (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t') {
                line = line.substr(0, i);
                break;
            }
            ++i;
        }
    }
    Args words = splitCommandLine(line);
    // Blank and comment-only lines succeed and leave currentLine_ at the last real command.
    if (words.empty()) return true;
    currentLine_ = line;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
        error = "unknown command '" + words[0] + "'";
        return false;
    }
    Args args(words.begin() + 1, words.end());
    // A standard exception from a handler, such as a JSON type error, becomes an ordinary command
    // failure and does not end the program.
    try {
        return it->second(*this, args, error);
    } catch (const std::exception& ex) {
        error = words[0] + ": bad argument (" + ex.what() + ")";
        return false;
    }
}

// Returns the rest of the line with its quotes, which the split words have lost. For the line: set
// Player {"hp": 5} and n = 2, the loop passes set and Player and the result is {"hp": 5}. With no
// more than n words on the line the result is empty.
std::string ScriptRunner::afterWords(size_t n) const {
    // Walks the words the way splitCommandLine reads them.
    size_t i = 0;
    const std::string& line = currentLine_;
    for (size_t word = 0; word < n; ++word) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '"') quoted = !quoted;
            ++i;
        }
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t end = line.size();
    while (end > i && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
    return line.substr(i, end - i);
}

int ScriptRunner::run(std::istream& in, const std::string& sourceName) {
    std::string line;
    int number = 0;
    // Both quit flags are tested before getline, so nothing after the quitting command is read.
    while (!quit_ && !world_.quitRequested() && std::getline(in, line)) {
        ++number;
        std::string error;
        const bool ok = runLine(line, error);
        // A start-up failure outranks whatever the command made of it.
        if (!world_.startupFailure().empty()) break;
        if (!ok) {
            err_ << sourceName << ":" << number << ": " << error << '\n';
            return 1;
        }
    }
    // Asked again because the loop may end without running its body, for example on an empty
    // script.
    if (!world_.startupFailure().empty()) {
        err_ << "game: " << world_.startupFailure() << '\n';
        return 3;
    }
    // getline fails alike at the end of the script and on a read error; bad() tells them apart, so
    // a script cut short does not pass as a success.
    if (in.bad()) {
        err_ << sourceName << ": the script could not be read to its end\n";
        return 1;
    }
    return 0;
}

}  // namespace engine
