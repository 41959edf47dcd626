#pragma once
// Number and text formats used by the game's labels, in one place so every screen writes numbers
// the same way.
//
//   formatGeneral(0.35f * 100) -> "35"      seven significant digits, no trailing zeros,
//   formatGeneral(1.5f)        -> "1.5"     exponent form "2.097152E+07" outside 1e-5 .. 1e7
//   formatShortest(2.67f)      -> "2.67"    the shortest text that reads back as the same float
//   formatInt(-42)             -> "-42"
//   formatThousands(1234567)   -> "1,234,567"   ("#,##0" / "N0" for whole numbers)
//   formatDigits(5, 2)         -> "05"          ("D2" / "{0:00}"; "-05" for -5)
//   roundHalfEven(2.5)         -> 2             banker's rounding, as the game rounds shown values
//   utf16Length("가a")         -> 2             length in 16-bit units, as word wrap counts

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::text {

std::string formatGeneral(float value);
std::string formatShortest(float value);
std::string formatInt(long long value);
std::string formatThousands(long long value);
std::string formatDigits(long long value, int minDigits);
inline std::string formatD2(long long value) { return formatDigits(value, 2); }

// Rounds half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever rounding mode is set.
long long roundHalfEven(double value);

// Number of UTF-16 code units of a UTF-8 text: characters of the basic plane (Hangul, kana,
// Latin) count 1, characters beyond it (most emoji) count 2. A malformed byte counts 1.
size_t utf16Length(std::string_view utf8);
// The longest prefix of `utf8` that is at most `maxUnits` UTF-16 units and ends on a whole
// character.
std::string_view truncateUtf16(std::string_view utf8, size_t maxUnits);
// Decodes the character at `pos`; sets `length` to its byte count (1 for a malformed byte, whose
// value is then U+FFFD).
char32_t decodeUtf8(std::string_view utf8, size_t pos, size_t& length);

}  // namespace engine::text
