/*
 * Splits marked-up text into coloured runs in one left-to-right scan. A stack of colours with the
 * base at the bottom gives the colour of the text being gathered; a recognised tag ends the run
 * and pushes or pops, and everything else is copied as written. Stripping joins the text of the
 * same parse, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <string>

namespace engine {

namespace {

// If an opening tag "<color=#...>" starts at `pos`, returns its length and its colour.
size_t openingTag(std::string_view t, size_t pos, Color& out) {
    static constexpr std::string_view prefix = "<color=";
    if (t.compare(pos, prefix.size(), prefix) != 0) return 0;
    size_t close = t.find('>', pos + prefix.size());
    if (close == std::string_view::npos) return 0;
    std::string value(t.substr(pos + prefix.size(), close - pos - prefix.size()));
    // Quotes come off only as a pair; the size check keeps a lone quote from counting as both.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    Color c;
    if (!Color::fromHex(value.c_str(), c)) return 0;
    out = c;
    return close + 1 - pos;
}

constexpr std::string_view kClosing = "</color>";

}  // namespace

std::vector<TextRun> parseRichText(std::string_view t, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::string cur;
    // Has to run before the stack changes, since the run takes the colour on top.
    auto flush = [&] {
        if (!cur.empty()) runs.push_back({cur, stack.back()});
        cur.clear();
    };
    for (size_t i = 0; i < t.size();) {
        if (t[i] == '<') {
            Color c;
            if (size_t n = openingTag(t, i, c)) {
                flush();
                stack.push_back(c);
                i += n;
                continue;
            }
            // A closing tag without an opening one is shown as written.
            if (stack.size() > 1 && t.compare(i, kClosing.size(), kClosing) == 0) {
                flush();
                stack.pop_back();
                i += kClosing.size();
                continue;
            }
        }
        cur += t[i++];
    }
    flush();
    return runs;
}

std::string stripRichText(std::string_view t) {
    std::string out;
    for (auto& run : parseRichText(t, Color::white())) out += run.text;
    return out;
}

}  // namespace engine
