/*
 * Turns numbers into label text, and measures or cuts UTF-8 text in UTF-16 units. The float
 * formats settle NaN, infinities and both zeros before any digits are made. The grouped and padded
 * integer formats work on an unsigned magnitude and put the sign back last, so neither commas nor
 * padding count it. The UTF-16 functions walk the text through decodeUtf8, whose length tells them
 * how far to step.
 */
#include "engine/text/Format.h"

#include <charconv>
#include <cfenv>
#include <cmath>
#include <cstdio>

namespace engine::text {

namespace {

// The C library writes exponents as "e+07"; the game's labels use "E+07".
std::string upperExponent(std::string s) {
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

std::string nonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string formatGeneral(float value) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0.0f) return "0";  // no "-0" on a label
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(value));
    return buf;
}

std::string formatShortest(float value) {
    if (!std::isfinite(value)) return nonFinite(value);
    if (value == 0.0f) return "0";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return upperExponent(std::string(buf, r.ptr));
}

std::string formatInt(long long value) { return std::to_string(value); }

std::string formatThousands(long long value) {
    // Work on the magnitude as unsigned so the smallest long long has no overflow.
    bool negative = value < 0;
    // Unsigned subtraction wraps: -5 becomes 2^64 - 5, and 0 minus that is 5.
    unsigned long long mag = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(mag);
    std::string out;
    size_t lead = digits.size() % 3;
    // Six digits would otherwise give an empty first group and a leading comma; 1234567 has a lead
    // of 1 and becomes 1, then ,234 and ,567.
    if (lead == 0) lead = 3;
    out.append(digits, 0, lead);
    for (size_t i = lead; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return negative ? "-" + out : out;
}

std::string formatDigits(long long value, int minDigits) {
    bool negative = value < 0;
    unsigned long long mag = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(mag);
    // The sign test comes first because a negative minDigits cast to size_t would be huge.
    if (minDigits > 0 && digits.size() < static_cast<size_t>(minDigits))
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

long long roundHalfEven(double value) {
    // nearbyint follows the current rounding mode; make sure it is "to nearest, ties to even".
    int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    double r = std::nearbyint(value);
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return static_cast<long long>(r);
}

char32_t decodeUtf8(std::string_view s, size_t pos, size_t& length) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    // Every malformed return leaves this at 1, so callers step past one byte and try again; pos
    // must lie inside s.
    length = 1;
    if (c < 0x80) return c;
    size_t need;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) need = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) need = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) need = 3, cp = c & 0x07;
    else return U'\uFFFD';
    for (size_t i = 1; i <= need; ++i) {
        if (pos + i >= s.size() || (byte(pos + i) & 0xC0) != 0x80) return U'\uFFFD';
        // Each continuation byte adds six bits: EA B0 80 goes 0xA, 0x2B0, 0xAC00.
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the 0x80 minimum for two bytes, so it is refused.
    if (cp < minimum[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return U'\uFFFD';
    length = need + 1;
    return cp;
}

size_t utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t len;
        char32_t cp = decodeUtf8(utf8, i, len);
        units += cp >= 0x10000 ? 2 : 1;
        i += len;
    }
    return units;
}

std::string_view truncateUtf16(std::string_view utf8, size_t maxUnits) {
    size_t units = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t len;
        char32_t cp = decodeUtf8(utf8, i, len);
        size_t u = cp >= 0x10000 ? 2 : 1;
        // Checked before counting, so a two-unit character that would pass the limit is left out
        // whole.
        if (units + u > maxUnits) break;
        units += u;
        i += len;
    }
    return utf8.substr(0, i);
}

}  // namespace engine::text
