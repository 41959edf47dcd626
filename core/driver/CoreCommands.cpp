/*
 * Registers script commands that read, change and check saved fields, shift the device clock, make
 * server calls fail and change scenes. Commands that use saved fields or the fade first pass
 * through EnsureGlobalManager, which loads the sign-in scene if there is no manager; clock and
 * server work on the world directly. Each handler returns false with its reason in the error
 * string, mostly through the comma form "return e = ..., false".
 */
#include "core/driver/CoreCommands.h"

#include <cctype>
#include <cstdlib>
#include <ostream>

#include "core/Singleton.h"
#include "core/login/LoginScene.h"
#include "core/save/SavedFields.h"
#include "core/server/GameServer.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/scene/World.h"
#include "platform/save/SaveStore.h"
#include "platform/server/Clock.h"

namespace {

using Args = engine::ScriptRunner::Args;

// Joins the words from index `from` on with one space each: {"K", "A", "B"} from 1 gives "A B". An
// index past the end gives an empty string.
std::string joinFrom(const Args& a, size_t from) {
    std::string value;
    for (size_t i = from; i < a.size(); ++i) value += (i > from ? " " : "") + a[i];
    return value;
}

// "2024-05-06T12:53:20Z" or with milliseconds, "2024-05-06T12:53:20.250Z".
bool parseTime(const std::string& text, int64_t& ms) {
    if (platform::server::parseUtc(text, ms)) return true;
    // Without milliseconds the text is 20 characters long, so the first 19 are kept and the
    // missing part is put in: "2024-05-06T12:53:20Z" becomes "2024-05-06T12:53:20.000Z".
    if (text.size() == 20 && text.back() == 'Z') return platform::server::parseUtc(text.substr(0, 19) + ".000Z", ms);
    return false;
}

// A whole number with a unit: ms, s, m, h or d ("90s", "-1h", "3d").
bool parseDuration(const std::string& text, int64_t& ms) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // A bare sign or a bare unit has no digits and is refused, as are more than 12 digits; the
    // sign is not counted.
    if (i == digits || i - digits > 12) return false;
    // The prefix keeps its sign, so "-1h" gives n = -1 and the unit "h", hence -3,600,000 ms.
    const long long n = std::strtoll(text.substr(0, i).c_str(), nullptr, 10);
    const std::string unit = text.substr(i);
    long long scale = 0;
    if (unit == "ms") scale = 1;
    else if (unit == "s") scale = 1000;
    else if (unit == "m") scale = 60'000;
    else if (unit == "h") scale = 3'600'000;
    else if (unit == "d") scale = 86'400'000;
    else return false;
    ms = n * scale;
    return true;
}

}  // namespace

bool EnsureGlobalManager(engine::ScriptRunner& r, std::string& e) {
    if (!Singleton::instance) {
        // Checked before the hold is set, so a missing scene leaves no hold waiting for some later
        // sign-in.
        if (!r.world().hasScene("LoginScene")) return e = "there is no LoginScene to make the manager", false;
        // The driver wants the manager, not a sign-in.
        LoginScene::HoldNextSignIn(r.world());
        r.world().loadScene("LoginScene");
        // The load is carried out by the next frame, so the manager can't be looked for before
        // this step.
        r.stepFrames(1);
    }
    // Also reached when the manager already existed, so a recorded startup failure makes every
    // later call fail too.
    if (!Singleton::instance || !r.world().startupFailure().empty()) return e = "the global manager did not start", false;
    return true;
}

// The manager must exist, since the instance is used unchecked; the commands call
// EnsureGlobalManager first. A manager that is attached to no world gives false, because the flush
// needs the world's save service.
bool SaveKeysForScript(const std::vector<std::string>& keys) {
    Singleton& s = *Singleton::instance;
    if (!s.SaveKeys(keys)) return false;
    engine::World* w = s.worldIfAttached();
    return w && w->service<platform::save::SaveFiles>().flush(s.SaveFilePath());
}

void AddCoreDriverCommands(engine::ScriptRunner& runner) {
    runner.addCommand("set", [](engine::ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() < 2) return e = "usage: set KEY VALUE", false;
        if (!EnsureGlobalManager(r, e)) return false;
        // Lists and records are JSON: they keep their quotes.
        std::string value = r.afterWords(2);
        // Anything that does not start with [ or { is taken from the split words instead, so "set
        // KEY A B" stores "A B".
        if (value.empty() || (value[0] != '[' && value[0] != '{')) value = joinFrom(a, 1);
        if (!SavedFields::setFromText(a[0], value, e)) {
            // Supplies a message when the setter refused the value without giving one.
            if (e.empty()) e = "cannot set '" + a[0] + "'";
            return false;
        }
        // As a feature does: the changed key goes to the save file at once.
        if (!SaveKeysForScript({a[0]})) return e = "'" + a[0] + "' was set but the save file was not written", false;
        return true;
    });
    runner.addCommand("get", [](engine::ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 1) return e = "usage: get KEY", false;
        if (!EnsureGlobalManager(r, e)) return false;
        auto v = SavedFields::getJson(*Singleton::instance, a[0]);
        if (!v) return e = "there is no saved field '" + a[0] + "'", false;
        r.out() << v->dump() << '\n';
        return true;
    });
    runner.addCommand("expect-saved", [](engine::ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() < 3) return e = "usage: expect-saved KEY OP VALUE", false;
        if (!EnsureGlobalManager(r, e)) return false;
        auto v = SavedFields::getJson(*Singleton::instance, a[0]);
        if (!v) return e = "there is no saved field '" + a[0] + "'", false;
        const std::string text = joinFrom(a, 2);
        nlohmann::json expected = text;
        // A string field is compared with the words as typed, so 5 stays the text "5". For other
        // fields the words are read as JSON, so 5 becomes a number; words that don't parse stay
        // text.
        if (!v->is_string()) {
            expected = nlohmann::json::parse(text, nullptr, false);
            if (expected.is_discarded()) expected = text;
        }
        std::string cmpError;
        if (engine::compareJson(*v, a[1], expected, cmpError)) return true;
        // A filled cmpError means the comparison itself could not be made; an empty one means it
        // was made and did not hold, which is reported with both values.
        if (!cmpError.empty()) return e = "expect-saved: " + cmpError, false;
        e = "expect-saved failed: " + a[0] + " is " + v->dump() + ", expected " + a[1] + " " + expected.dump();
        return false;
    });
    runner.addCommand("clock", [](engine::ScriptRunner& r, const Args& a, std::string& e) {
        if (a.size() != 2 || (a[0] != "set" && a[0] != "add")) return e = "usage: clock set TIME | clock add DURATION", false;
        engine::Device& device = r.world().device();
        int64_t ms = 0;
        if (a[0] == "set") {
            if (!parseTime(a[1], ms)) return e = "clock set takes a UTC time such as 2024-05-06T12:00:00Z", false;
            // The service reads the device's clock, so both move together.
            device.setClockOffsetMs(device.clockOffsetMs() + (ms - device.nowMs()));
        } else {
            if (!parseDuration(a[1], ms)) return e = "clock add takes a whole number with ms, s, m, h or d", false;
            device.setClockOffsetMs(device.clockOffsetMs() + ms);
        }
        return true;
    });
    runner.addCommand("server", [](engine::ScriptRunner& r, const Args& a, std::string& e) {
        // A wrong word or word count leaves n empty, so it ends in the same usage message as a bad
        // number. The upper limit also keeps the later cast to int in range; 0 is accepted.
        std::optional<long long> n = a.size() == 2 && a[0] == "fail" ? engine::parseWholeNumber(a[1]) : std::nullopt;
        if (!n || *n < 0 || *n > 1'000'000) return e = "usage: server fail N", false;
        GameServer& server = r.world().service<GameServer>();
        if (!server.service()) return e = "the game server could not be opened: " + server.openError(), false;
        server.failNextCalls(int(*n));
        return true;
    });
    runner.addCommand("fade", [](engine::ScriptRunner& r, const engine::ScriptRunner::Args& a, std::string& e) {
        if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "0" && a[1] != "1"))
            return e = "usage: fade NAME [0|1]", false;
        // The name is checked before the manager is made, so a mistyped scene does not load the
        // sign-in scene first.
        if (!r.world().hasScene(a[0])) return e = "there is no scene named '" + a[0] + "'", false;
        if (!EnsureGlobalManager(r, e)) return false;
        Singleton::instance->SceneFadeMake(a[0], a.size() == 2 && a[1] == "1");
        return true;
    });
}
