// The reader parses a table in one pass over views of the text. These tests hold it to the plain
// composition of the format's pieces (SplitLines, SplitFields, unquoting, TypeValue), row for row,
// on every shipped table and on many small random texts full of the characters the rules turn on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/tables/CSVReader.h"

namespace {

// The format written out step by step: every line and field as its own string.
CSVTable plainParse(std::string_view text) {
    CSVTable rows;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    const std::vector<std::string> lines = CSVReader::SplitLines(text);
    if (lines.size() <= 1) return rows;
    const std::vector<std::string> header = CSVReader::SplitFields(lines[0]);
    for (size_t li = 1; li < lines.size(); ++li) {
        const std::vector<std::string> fields = CSVReader::SplitFields(lines[li]);
        if (fields.empty() || fields[0].empty()) continue;
        CSVRow row;
        for (size_t j = 0; j < header.size() && j < fields.size(); ++j) {
            std::string_view f = fields[j];
            while (!f.empty() && f.front() == '"') f.remove_prefix(1);
            while (!f.empty() && f.back() == '"') f.remove_suffix(1);
            std::string clean;
            for (char c : f)
                if (c != '\\') clean.push_back(c);
            row[header[j]] = CSVReader::TypeValue(clean);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Parse, and ParseRow for every row and one past the end, against the plain composition.
void expectSameRows(std::string_view text) {
    const CSVTable expected = plainParse(text);
    const CSVTable rows = CSVReader::Parse(text);
    ASSERT_EQ(rows, expected);
    for (size_t i = 0; i <= expected.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        size_t count = 12345;
        const std::optional<CSVRow> row = CSVReader::ParseRow(text, i, &count);
        EXPECT_EQ(count, expected.size());
        if (i < expected.size()) {
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(*row, expected[i]);
            EXPECT_EQ(CSVReader::ParseRow(text, i), row);  // the same without counting
        } else {
            EXPECT_FALSE(row.has_value());
        }
    }
}

TEST(CsvReaderSameRows, EveryShippedTableParsesAsTheFormatSpellsOut) {
    size_t tables = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(GAME_DATA_DIR)) {
        if (entry.path().extension() != ".csv") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        expectSameRows(text.str());
        ++tables;
    }
    EXPECT_GT(tables, 0u) << "no tables found under " << GAME_DATA_DIR;
}

TEST(CsvReaderSameRows, TrickyTextsParseAsTheFormatSpellsOut) {
    const std::vector<std::string> texts = {
        "",
        "A",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF" "A,B\r\n1,2",
        "A,B\n,\n\"\",x\n,\"\n",           // empty first fields, an odd quote keeps the comma
        "A,\"B,C\",D\n1,\"2,3\",4,5\n",    // quoted comma in the header and a row
        "A,A,B,A\n1,2\n1,2,3\n1,2,3,4,5",  // repeated names in short, full and long rows
        "B,A,C\n\\\"7\\\",\"\\\",x\\y",    // backslashes and quotes around numbers and texts
        "A\r\r\n\n\r\n\n\r1\n\n2\r",       // every kind of break, doubled up
        "A,B\n\"1\"\"\",\"\"2\n",          // quotes inside quotes
        "A,B,C\n 7 ,1e3,-.5e-2\n+3,0x1,1.2.3",
        "Z,Y,X,W\n1,,,\n2,\"\",\"\",\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        expectSameRows(text);
    }
}

TEST(CsvReaderSameRows, RandomTextsParseAsTheFormatSpellsOut) {
    // Mostly the characters the rules treat specially, so quotes, breaks and commas crowd together.
    const std::string alphabet = ",,,\"\"\"\\\r\n\n 1234567890.e-+abAB";
    std::mt19937 random(20261228u);
    for (int round = 0; round < 3000; ++round) {
        std::uniform_int_distribution<size_t> length(0, round < 1500 ? 24 : 200);
        std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
        std::string text(length(random), ' ');
        for (char& c : text) c = alphabet[pick(random)];
        if (round % 7 == 0) text.insert(0, "A,B,A,\"C\",D\n");
        SCOPED_TRACE(testing::PrintToString(text));
        expectSameRows(text);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
