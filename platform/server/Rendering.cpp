/*
 * Converts JSON values between plain form and a form where each value is wrapped in a one-key
 * object naming its kind. toTyped and fromTyped recurse through lists and maps; typedRow and
 * flattenRow apply them to the columns of a row. Reading is lenient: what does not look wrapped
 * comes back unchanged instead of failing.
 */
#include "platform/server/Rendering.h"

#include <charconv>
#include <string>

namespace platform::server {

using nlohmann::json;

json toTyped(const json& v) {
    switch (v.type()) {
        case json::value_t::string: return json{{"S", v}};
        case json::value_t::boolean: return json{{"BOOL", v}};
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        // Numbers travel as their JSON text, so 5 becomes {"N": "5"}; parseNumber turns that text
        // back into a number.
        case json::value_t::number_float: return json{{"N", v.dump()}};
        case json::value_t::array: {
            json list = json::array();
            for (const auto& e : v) list.push_back(toTyped(e));
            return json{{"L", std::move(list)}};
        }
        case json::value_t::object: {
            json map = json::object();
            for (auto it = v.begin(); it != v.end(); ++it) map[it.key()] = toTyped(it.value());
            return json{{"M", std::move(map)}};
        }
        default: return json{{"NULL", true}};
    }
}

namespace {
json parseNumber(const std::string& text) {
    long long i = 0;
    // The whole text must be consumed: for "12.5" from_chars stops at the point, so the JSON
    // parser below reads it as a floating-point number. Integers too large for long long also take
    // that path. With exceptions off, unreadable text yields a discarded value, which is not a
    // number.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    if (ec == std::errc() && p == text.data() + text.size()) return i;
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_number()) return parsed;
    return text;  // keep an unreadable number as its text rather than losing it
}
}  // namespace

json fromTyped(const json& t) {
    if (!t.is_object() || t.size() != 1) return t;
    auto only = t.begin();
    const std::string& kind = only.key();
    const json& v = only.value();
    if (kind == "S" || kind == "BOOL") return v;
    if (kind == "N") return v.is_string() ? parseNumber(v.get<std::string>()) : v;
    if (kind == "NULL") return nullptr;
    if (kind == "L" && v.is_array()) {
        json list = json::array();
        for (const auto& e : v) list.push_back(fromTyped(e));
        return list;
    }
    if (kind == "M" && v.is_object()) {
        json map = json::object();
        for (auto it = v.begin(); it != v.end(); ++it) map[it.key()] = fromTyped(it.value());
        return map;
    }
    return t;
}

json typedRow(const json& flat) {
    json out = json::object();
    for (auto it = flat.begin(); it != flat.end(); ++it) out[it.key()] = toTyped(it.value());
    return out;
}

// The row's own keys are column names, not kinds, so fromTyped must not be applied to the row as a
// whole: a row with the single column "S" would be unwrapped by mistake.
json flattenRow(const json& typed) {
    if (!typed.is_object()) return typed;
    json out = json::object();
    for (auto it = typed.begin(); it != typed.end(); ++it) out[it.key()] = fromTyped(it.value());
    return out;
}

}  // namespace platform::server
