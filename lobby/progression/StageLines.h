#pragma once
// The stage map's line names: "Line_a_b_" joins stage a and stage b of one title.

#include <charconv>
#include <string_view>

struct StageLineEnds {
    bool valid = false;
    int a = 0;
    int b = 0;
};

// "Line_3_4_" -> {true, 3, 4}; anything else (a missing part, a number outside 1..30, text after
// the last "_") is not a line.
inline StageLineEnds ParseStageLineName(std::string_view name) {
    constexpr std::string_view prefix = "Line_";
    if (name.substr(0, prefix.size()) != prefix || name.empty() || name.back() != '_') return {};
    std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    const size_t cut = rest.find('_');
    if (cut == std::string_view::npos) return {};
    auto number = [](std::string_view part, int& out) {
        if (part.empty()) return false;
        auto [end, err] = std::from_chars(part.data(), part.data() + part.size(), out);
        return err == std::errc() && end == part.data() + part.size() && out >= 1 && out <= 30;
    };
    StageLineEnds ends;
    ends.valid = number(rest.substr(0, cut), ends.a) && number(rest.substr(cut + 1), ends.b);
    return ends;
}
