#include "core/tables/CSVReader.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/Format.h"

const std::string CSVReader::SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
const std::string CSVReader::LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
const std::string CSVReader::TRIM_CHARS = "\"";

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Quotes and backslashes come off every data field before it is typed.
std::string cleanField(std::string_view field) {
    const char quote = CSVReader::TRIM_CHARS[0];
    while (!field.empty() && field.front() == quote) field.remove_prefix(1);
    while (!field.empty() && field.back() == quote) field.remove_suffix(1);
    std::string out;
    out.reserve(field.size());
    for (char c : field)
        if (c != '\\') out.push_back(c);
    return out;
}

}  // namespace

std::vector<std::string> CSVReader::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // A two-character break (CR LF or LF CR) wins over a single one at the same place.
            if (i + 1 < text.size()) {
                char d = text[i + 1];
                if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) ++i;
            }
            lines.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> CSVReader::SplitFields(std::string_view line) {
    // A comma splits when the text after it holds an even number of quotes: walking backwards,
    // the count of quotes seen so far is that number.
    std::vector<size_t> cuts;
    size_t quotesAfter = 0;
    for (size_t i = line.size(); i-- > 0;) {
        if (line[i] == '"') ++quotesAfter;
        else if (line[i] == ',' && quotesAfter % 2 == 0) cuts.push_back(i);
    }
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t k = cuts.size(); k-- > 0;) {
        fields.emplace_back(line.substr(start, cuts[k] - start));
        start = cuts[k] + 1;
    }
    fields.emplace_back(line.substr(start));
    return fields;
}

std::optional<int> CSVReader::ParseInt(std::string_view text) {
    std::string_view s = trimSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (!isDigit(c)) return std::nullopt;
    std::int64_t value = 0;
    for (char c : s) {
        value = value * 10 + (c - '0');
        if (value > std::int64_t(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<float> CSVReader::ParseFloat(std::string_view text) {
    std::string_view s = trimSpace(text);
    size_t i = 0;
    std::string_view body = s;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (s.size() > 0 && s[0] == '+') body = s.substr(1);  // from_chars takes no leading plus
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

CSVValue CSVReader::TypeValue(std::string_view field) {
    if (auto i = ParseInt(field)) return *i;
    if (auto f = ParseFloat(field)) return *f;
    return std::string(field);
}

std::string CSVReader::ValueText(const CSVValue& value) {
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) return engine::text::formatGeneral(*f);
    return std::get<std::string>(value);
}

CSVTable CSVReader::Parse(std::string_view text) {
    CSVTable rows;
    // Spreadsheet exports often begin with a UTF-8 byte order mark; it is not part of the first
    // column's name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() <= 1) return rows;
    std::vector<std::string> header = SplitFields(lines[0]);
    for (size_t li = 1; li < lines.size(); ++li) {
        std::vector<std::string> fields = SplitFields(lines[li]);
        if (fields.empty() || fields[0].empty()) continue;
        CSVRow row;
        for (size_t j = 0; j < header.size() && j < fields.size(); ++j)
            row[header[j]] = TypeValue(cleanField(fields[j]));
        rows.push_back(std::move(row));
    }
    return rows;
}

CSVTable CSVReader::Read(const std::string& name, std::string* error) {
    std::optional<std::string> text = engine::Resources::loadText(name);
    if (!text) {
        std::string message = "the table \"" + name + "\" is missing from the resources";
        engine::logError("CSVReader", message);
        if (error) *error = message;
        return {};
    }
    if (error) error->clear();
    return Parse(*text);
}
