#pragma once
// Comma-separated text tables shipped as resources (hero, option, artifact, stage and attendance
// tables). A row becomes a map from column name to a value that is an int, a float or a text.
//
// Format: lines break at CR LF, LF CR, LF or CR; fields split at commas outside double quotes;
// line 0 is the header (taken as it stands, after a UTF-8 byte order mark is skipped); a row whose first field is empty is skipped; every
// field loses its surrounding quotes and all its backslashes, then becomes an int if it reads as
// one, else a float, else a text. Extra fields past the header are dropped; a short row lacks the
// keys of its missing columns; a repeated column name keeps the later value.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using CSVValue = std::variant<int, float, std::string>;
using CSVRow = std::map<std::string, CSVValue>;
using CSVTable = std::vector<CSVRow>;

class CSVReader {
public:
    // The split rules, kept as the patterns they are written from. The reader applies them by
    // hand: a comma splits when the rest of its line holds an even number of quotes.
    static const std::string SPLIT_RE;
    static const std::string LINE_SPLIT_RE;
    static const std::string TRIM_CHARS;

    // Loads the text resource `name` and parses it. A missing resource gives an empty list; pass
    // `error` to learn why.
    static CSVTable Read(const std::string& name, std::string* error = nullptr);
    // Parses table text already in memory.
    static CSVTable Parse(std::string_view text);
    // Row `index` of what Parse(text) gives, without building the other rows; nothing when there
    // is no such row. `rowCount`, when given, learns how many rows Parse would give.
    static std::optional<CSVRow> ParseRow(std::string_view text, size_t index, size_t* rowCount = nullptr);
    // ParseRow of the text resource `name`; a missing resource has no rows, as with Read.
    static std::optional<CSVRow> ReadRow(const std::string& name, size_t index, size_t* rowCount = nullptr,
                                         std::string* error = nullptr);

    // Pieces of the format, public so the rules can be checked one by one.
    static std::vector<std::string> SplitLines(std::string_view text);
    static std::vector<std::string> SplitFields(std::string_view line);
    static CSVValue TypeValue(std::string_view field);

    // Strict number parsing with the table's rules: white space allowed around, optional sign;
    // floats also take a decimal point and an exponent. Out-of-range numbers do not parse.
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    // A stored value as text: ints in decimal, floats in the general format with seven
    // significant digits, as every number written into a text (1E-05, 1.234568).
    static std::string ValueText(const CSVValue& value);
};
