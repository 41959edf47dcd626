/*
 * Screens outside text and JSON values with loops only. jsonTextDepth() counts brackets in raw
 * text, so it can run ahead of the parser, while jsonValueProblem() goes through a parsed value
 * with its own stack and uses isValidUtf8() for texts and keys.
 */
#include "engine/core/JsonChecks.h"

#include <cmath>
#include <utility>
#include <vector>

namespace engine {

bool isValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        // The lead byte sets the length and narrows the second byte: E0 80 80 fails because 80
        // lies below A0, while E2 82 AC passes as three bytes.
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) len = 3, lo = 0xA0;               // no overlong three-byte forms
        else if (c == 0xED) len = 3, hi = 0x9F;               // no surrogates
        else if (c >= 0xE1 && c <= 0xEF) len = 3;
        else if (c == 0xF0) len = 4, lo = 0x90;               // no overlong four-byte forms
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) len = 4, hi = 0x8F;               // nothing past U+10FFFF
        else return false;                                    // 0x80..0xC1, 0xF5..0xFF
        // A sequence cut off by the end fails here, before the bytes after the lead are read.
        if (n - i < len) return false;
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

size_t jsonTextDepth(std::string_view text, size_t stopAt) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // With stopAt 2, the third open bracket returns 3 and the rest is not read.
            if (deepest > stopAt) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A surplus closing bracket is ignored; otherwise the unsigned depth would wrap.
            --depth;
        }
    }
    return deepest;
}

std::optional<std::string> jsonValueProblem(const nlohmann::json& value, size_t maxDepth) {
    // Each entry is a value and how many containers hold it.
    std::vector<std::pair<const nlohmann::json*, size_t>> todo{{&value, 0}};
    while (!todo.empty()) {
        auto [v, outer] = todo.back();
        todo.pop_back();
        switch (v->type()) {
            case nlohmann::json::value_t::string:
                if (!isValidUtf8(v->get_ref<const std::string&>())) return "holds text that is not valid UTF-8";
                break;
            case nlohmann::json::value_t::number_float:
                if (!std::isfinite(v->get<double>())) return "holds a number that is not finite";
                break;
            case nlohmann::json::value_t::array:
            case nlohmann::json::value_t::object:
                // With maxDepth 1, [[1]] fails: the outer array counts 0 + 1, the inner one 1 + 1.
                // Empty containers count as well.
                if (outer + 1 > maxDepth)
                    return "nests deeper than " + std::to_string(maxDepth) + " levels";
                for (auto it = v->begin(); it != v->end(); ++it) {
                    if (v->is_object() && !isValidUtf8(it.key())) return "holds a key that is not valid UTF-8";
                    todo.emplace_back(&*it, outer + 1);
                }
                break;
            default: break;
        }
    }
    return std::nullopt;
}

}  // namespace engine
