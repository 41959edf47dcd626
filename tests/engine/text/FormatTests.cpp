/*
 * Checks how numbers become text, how doubles round to integers and how UTF-8 strings are measured
 * and cut in UTF-16 units. Tables pair inputs with expected results, and a failing row prints its
 * input without hiding the rows after it. The tests share nothing but the floating-point rounding
 * mode, which one of them changes and puts back.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <string>

#include "engine/text/Format.h"

using namespace engine::text;

TEST(TextFormat, GeneralFloatUsesSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.35f * 100, "35"},       // the float product is 35.0000014..., shown as 35
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {1.0f / 3, "0.3333333"},
        {30.0f, "30"},
        {1234567.0f, "1234567"},
        {20971520.0f, "2.097152E+07"},  // seven digits or more switch to the exponent form
        {0.00001f, "1E-05"},
        {-2.5f, "-2.5"},
        {-0.0f, "0"},
    };
    for (auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
}

TEST(TextFormat, ShortestReadsBackAsTheSameFloat) {
    EXPECT_EQ(formatShortest(2.67f), "2.67");
    EXPECT_EQ(formatShortest(3.5f), "3.5");
    EXPECT_EQ(formatShortest(6000.0f), "6000");
    EXPECT_EQ(formatShortest(0.15f * 100), "15.000001");  // where it differs from the general form
    EXPECT_EQ(formatGeneral(0.15f * 100), "15");
}

TEST(TextFormat, IntegersThousandsAndTwoDigitFields) {
    EXPECT_EQ(formatInt(-42), "-42");
    struct Case {
        long long value;
        // LLONG_MIN has no positive counterpart in long long, so simply negating the value would
        // overflow; -999 has three digits and must get no comma after the sign.
        const char* text;
    } thousands[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                     {1234567, "1,234,567"}, {-1234567, "-1,234,567"}, {-999, "-999"},
                     {LLONG_MIN, "-9,223,372,036,854,775,808"}};
    for (auto& c : thousands) EXPECT_EQ(formatThousands(c.value), c.text) << c.value;
    struct Case2 {
        long long value;
        // Two is the least number of digits, with the sign not counted: 123 stays whole and -5
        // becomes -05.
        const char* text;
    } d2[] = {{0, "00"}, {5, "05"}, {59, "59"}, {123, "123"}, {-5, "-05"}};
    for (auto& c : d2) EXPECT_EQ(formatD2(c.value), c.text) << c.value;
}

TEST(TextFormat, RoundsHalfToEvenWhateverTheRoundingMode) {
    struct Case {
        double value;
        long long rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);  // the caller's mode is left as it was
    // The mode belongs to the thread and would carry over into later tests; the checks above are
    // EXPECTs, so a failed one still gets here.
    std::fesetround(FE_TONEAREST);
}

TEST(TextFormat, Utf16LengthCountsAstralCharactersTwice) {
    struct Case {
        const char* text;
        // Each broken byte counts as one unit, so the two bytes of a cut-off three-byte character
        // give 2. The 0xFF literal is split because the letter a would otherwise be read as
        // another hex digit of the escape.
        size_t units;
    } cases[] = {{"", 0}, {"abc", 3}, {"가나다", 3}, {"ヒーロー", 4}, {"😀", 2}, {"a😀가", 4}, {"\xFF" "a", 2}, {"\xEA\xB0", 2}};
    for (auto& c : cases) EXPECT_EQ(utf16Length(c.text), c.units) << c.text;
    EXPECT_EQ(truncateUtf16("가나다", 2), "가나");
    EXPECT_EQ(truncateUtf16("a😀b", 2), "a");  // half an emoji is never kept
    EXPECT_EQ(truncateUtf16("a😀b", 3), "a😀");
}
