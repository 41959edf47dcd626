/*
 * Checks the CSV reader against hand-written expectations, from whole tables down to its separate
 * steps. Parse is tested on short texts with the exact typed rows they must give; SplitFields,
 * ParseInt, TypeValue and ValueText are then tested alone, so a failure there points to the step
 * at fault. The last tests cover a byte order mark and a resource that can't be found.
 */
#include <gtest/gtest.h>

#include "core/tables/CSVReader.h"

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    CSVTable expected;
};

// Lets the expected rows be written as braced lists. The literal's type matters: 7 expects a
// stored int and 7.5f a stored float.
CSVRow row(std::initializer_list<std::pair<const std::string, CSVValue>> values) { return CSVRow(values); }

TEST(CsvReader, ParsesTablesByTheFormatRules) {
    const std::vector<ParseCase> cases = {
        {"header only", "ID,Name", {}},
        {"empty text", "", {}},
        {"typed values", "A,B,C,D\n7,7.5,abc,\n",
         {row({{"A", 7}, {"B", 7.5f}, {"C", std::string("abc")}, {"D", std::string()}})}},
        {"spaces around an int", "A\n 7 \n", {row({{"A", 7}})}},
        {"trailing empty lines and empty first field skipped", "A,B\n1,2\n,3\n\n\n", {row({{"A", 1}, {"B", 2}})}},
        {"CR LF, LF CR and CR each break once", "A\r\n1\n\r2\r3", {row({{"A", 1}}), row({{"A", 2}}), row({{"A", 3}})}},
        {"quoted comma stays one field", "A,B\n\"x,y\",2", {row({{"A", std::string("x,y")}, {"B", 2}})}},
        {"backslashes removed anywhere", "A\na\\b\\", {row({{"A", std::string("ab")}})}},
        {"quoted number is typed after the quotes go", "A\n\"12\"", {row({{"A", 12}})}},
        {"extra fields dropped", "A\n1,2,3", {row({{"A", 1}})}},
        {"short row lacks keys", "A,B,C\n1", {row({{"A", 1}})}},
        {"repeated column keeps the later value", "A,A\n1,2", {row({{"A", 2}})}},
        {"header not trimmed", "\"A\", B\n1,2", {row({{"\"A\"", 1}, {" B", 2}})}},
        {"exponent and sign make a float", "A,B\n-1e2,+.5", {row({{"A", -100.0f}, {"B", 0.5f}})}},
        {"out-of-range int becomes a float", "A\n3000000000", {row({{"A", 3e9f}})}},
        {"not quite numbers stay text", "A,B,C\n1.2.3,1e,0x10",
         {row({{"A", std::string("1.2.3")}, {"B", std::string("1e")}, {"C", std::string("0x10")}})}},
    };
    for (const ParseCase& c : cases) {
        // Names the failing case, since all of them share the one comparison below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSVReader::Parse(c.text), c.expected);
    }
}

TEST(CsvReader, CommaSplitsOnlyWithAnEvenNumberOfQuotesAfterIt) {
    // a,"b,c",d : the middle comma has one quote after it (odd) and stays; the others have 2 and 0.
    EXPECT_EQ(CSVReader::SplitFields("a,\"b,c\",d"), (std::vector<std::string>{"a", "\"b,c\"", "d"}));
    // One stray quote: every comma before it has an odd count after it and does not split.
    EXPECT_EQ(CSVReader::SplitFields("a,b\",c"), (std::vector<std::string>{"a,b\"", "c"}));
    // An empty line is one empty field, not zero fields.
    EXPECT_EQ(CSVReader::SplitFields(""), (std::vector<std::string>{""}));
}

// The cases cluster around the int limits: 2147483647 fits and one more gives no value, which is
// why Parse stores 3000000000 as a float. Length alone must not decide, as 00000000000012 has
// fourteen digits and is still 12. The characters '/' and ':' stand directly before '0' and after
// '9', so they catch a digit range that is off by one.
TEST(CsvReader, WholeNumbersReadTheSameShortOrLongBareOrPadded) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"0", 0},
        {"7", 7},
        {"007", 7},
        {"999999999", 999999999},
        {"1234567890", 1234567890},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"00000000000012", 12},
        {" 12", 12},
        {"12\t", 12},
        {"+5", 5},
        {"-0", 0},
        {"", std::nullopt},
        {"1a", std::nullopt},
        {"12/", std::nullopt},
        {":", std::nullopt},
        {"1 2", std::nullopt},
        {"\xD9\xA1", std::nullopt},  // a digit of another script is not a digit here
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CSVReader::ParseInt(text), expected) << '"' << text << '"';
}

TEST(CsvReader, ValueTextRoundTripsStoredNumbers) {
    // The value survives, not its spelling: "07" is typed as the int 7 and comes back without the
    // zero.
    EXPECT_EQ(CSVReader::ValueText(CSVReader::TypeValue("07")), "7");
    EXPECT_EQ(CSVReader::ValueText(CSVReader::TypeValue("1.50")), "1.5");
    EXPECT_EQ(CSVReader::ValueText(CSVReader::TypeValue("1.74")), "1.74");
    EXPECT_EQ(CSVReader::ValueText(CSVReader::TypeValue("abc")), "abc");
    // Floats read back as text the way every number is written into a text: seven significant
    // digits in the general format.
    EXPECT_EQ(CSVReader::ValueText(CSVReader::TypeValue("0.00001")), "1E-05");
    EXPECT_EQ(CSVReader::ValueText(CSVReader::TypeValue("1.2345678")), "1.234568");
    EXPECT_EQ(CSVReader::ValueText(CSVReader::TypeValue("123456789.5")), "1.234568E+08");
}

TEST(CsvReader, AByteOrderMarkBeforeTheHeaderIsSkipped) {
    const CSVTable rows = CSVReader::Parse("\xEF\xBB\xBFID,Name\n7,x\n");
    ASSERT_EQ(rows.size(), 1u);
    // If the mark were kept, its three bytes would become part of the first column name and a
    // lookup of "ID" would find nothing.
    EXPECT_EQ(rows[0].count("ID"), 1u);
    EXPECT_EQ(std::get<int>(rows[0].at("ID")), 7);
}

TEST(CsvReader, MissingResourceGivesEmptyTableAndReason) {
    std::string error;
    // A table with only a header is empty too, so the error text is what tells a failed read
    // apart; it must contain the requested name.
    EXPECT_TRUE(CSVReader::Read("NoSuchTableAnywhere", &error).empty());
    EXPECT_NE(error.find("NoSuchTableAnywhere"), std::string::npos);
}

}  // namespace
