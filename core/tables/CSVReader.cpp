#include "core/tables/CSVReader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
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
    // Most cells are a few bare digits: nine of them always fit, and need no trimming or sign.
    if (!text.empty() && text.size() <= 9) {
        int value = 0;
        size_t i = 0;
        for (; i < text.size(); ++i) {
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned('0');
            if (digit > 9) break;
            value = value * 10 + static_cast<int>(digit);
        }
        if (i == text.size()) return value;
    }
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

namespace {

// The table text one line at a time, by the same breaks as SplitLines, as views into the text.
// The next CR and the next LF are each looked up once and kept, so a text that only ever uses
// one of the two breaks is still read in one pass.
class LineWalker {
public:
    explicit LineWalker(std::string_view text) : text_(text), nextLf_(find('\n')), nextCr_(find('\r')) {}

    bool next(std::string_view& line) {
        if (done_) return false;
        const size_t n = text_.size();
        if (nextLf_ < pos_) nextLf_ = find('\n');
        if (nextCr_ < pos_) nextCr_ = find('\r');
        const size_t cut = std::min(nextLf_, nextCr_);
        line = text_.substr(pos_, cut - pos_);
        if (cut == n) {
            done_ = true;
            return true;
        }
        // A two-character break (CR LF or LF CR) wins over a single one at the same place.
        size_t step = 1;
        if (cut + 1 < n) {
            const char c = text_[cut], d = text_[cut + 1];
            if ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) step = 2;
        }
        pos_ = cut + step;
        return true;
    }

private:
    size_t find(char c) const {
        const void* at = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
        return at ? static_cast<size_t>(static_cast<const char*>(at) - text_.data()) : text_.size();
    }

    std::string_view text_;
    size_t pos_ = 0;
    // The first LF and the first CR at or after pos_ (the text's size when there is none).
    size_t nextLf_, nextCr_;
    bool done_ = false;
};

size_t countQuotes(std::string_view line) { return static_cast<size_t>(std::count(line.begin(), line.end(), '"')); }

// The fields of `line` by the SplitFields rule, as views, at most `limit` of them (later fields
// are dropped by every caller). A comma splits when the quotes after it are even in number, that
// is when the quotes before it have the parity of the line's count.
void splitFieldViews(std::string_view line, size_t limit, std::vector<std::string_view>& out) {
    out.clear();
    if (limit == 0) return;
    const size_t parity = countQuotes(line) % 2;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* fieldStart = begin;
    const char* p = begin;
    size_t quotesBefore = 0;
    while (p < end) {
        const char* quote = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
        const char* stretchEnd = quote ? quote : end;
        // Every comma up to the next quote has the same count of quotes before it.
        if (quotesBefore % 2 == parity) {
            while (p < stretchEnd) {
                const char* comma = static_cast<const char*>(std::memchr(p, ',', static_cast<size_t>(stretchEnd - p)));
                if (!comma) break;
                out.emplace_back(fieldStart, static_cast<size_t>(comma - fieldStart));
                if (out.size() == limit) return;
                fieldStart = comma + 1;
                p = comma + 1;
            }
        }
        if (!quote) break;
        ++quotesBefore;
        p = quote + 1;
    }
    out.emplace_back(fieldStart, static_cast<size_t>(end - fieldStart));
}

// SplitFields keeps a row whose first field is not empty. The first field is empty when the
// line is, or when it opens with a comma that splits (an even number of quotes after it).
bool firstFieldEmpty(std::string_view line) {
    return line.empty() || (line.front() == ',' && countQuotes(line) % 2 == 0);
}

// A data field as a value: quotes off both ends, then every backslash out, then typed.
CSVValue fieldValue(std::string_view field) {
    const char quote = CSVReader::TRIM_CHARS[0];
    while (!field.empty() && field.front() == quote) field.remove_prefix(1);
    while (!field.empty() && field.back() == quote) field.remove_suffix(1);
    if (field.empty()) return std::string();
    if (!std::memchr(field.data(), '\\', field.size())) return CSVReader::TypeValue(field);
    std::string clean;
    clean.reserve(field.size());
    for (char c : field)
        if (c != '\\') clean.push_back(c);
    if (auto i = CSVReader::ParseInt(clean)) return *i;
    if (auto f = CSVReader::ParseFloat(clean)) return *f;
    return clean;
}

// How a row is filled from its fields: the columns in name order, so each key is added at the
// map's end without a search. A name repeated in the header takes the last of its fields the
// row has.
class RowPlan {
public:
    explicit RowPlan(std::string_view headerLine) {
        std::vector<std::string_view> names;
        splitFieldViews(headerLine, std::numeric_limits<size_t>::max(), names);
        header_.assign(names.begin(), names.end());
        std::vector<size_t> order(header_.size());
        for (size_t j = 0; j < order.size(); ++j) order[j] = j;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return header_[a] < header_[b]; });
        for (size_t j : order) {
            if (!columns_.empty() && header_[columns_.back().first] == header_[j]) columns_.back().second.push_back(j);
            else columns_.push_back({j, {j}});
        }
    }

    size_t width() const { return header_.size(); }

    CSVRow build(const std::vector<std::string_view>& fields) const {
        CSVRow row;
        const size_t have = fields.size();  // never more than the header's width
        for (const auto& [nameAt, places] : columns_) {
            // The last place of this name that the row reaches.
            size_t k = places.size();
            while (k > 0 && places[k - 1] >= have) --k;
            if (k == 0) continue;
            row.emplace_hint(row.end(), header_[nameAt], fieldValue(fields[places[k - 1]]));
        }
        return row;
    }

private:
    std::vector<std::string> header_;
    // Each distinct name (by its first place in the header) with every place it has, in order.
    std::vector<std::pair<size_t, std::vector<size_t>>> columns_;
};

// Spreadsheet exports often begin with a UTF-8 byte order mark; it is not part of the first
// column's name.
std::string_view skipByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace

CSVTable CSVReader::Parse(std::string_view text) {
    CSVTable rows;
    LineWalker lines(skipByteOrderMark(text));
    std::string_view line;
    if (!lines.next(line)) return rows;
    const RowPlan plan(line);
    std::vector<std::string_view> fields;
    fields.reserve(plan.width());
    while (lines.next(line)) {
        if (firstFieldEmpty(line)) continue;
        splitFieldViews(line, plan.width(), fields);
        rows.push_back(plan.build(fields));
    }
    return rows;
}

std::optional<CSVRow> CSVReader::ParseRow(std::string_view text, size_t index, size_t* rowCount) {
    std::optional<CSVRow> found;
    size_t count = 0;
    LineWalker lines(skipByteOrderMark(text));
    std::string_view line;
    if (lines.next(line)) {
        const std::string_view headerLine = line;
        while (lines.next(line)) {
            if (firstFieldEmpty(line)) continue;
            if (count == index) {
                const RowPlan plan(headerLine);
                std::vector<std::string_view> fields;
                splitFieldViews(line, plan.width(), fields);
                found = plan.build(fields);
                if (!rowCount) return found;
            }
            ++count;
        }
    }
    if (rowCount) *rowCount = count;
    return found;
}

namespace {

std::optional<std::string> loadTable(const std::string& name, std::string* error) {
    std::optional<std::string> text = engine::Resources::loadText(name);
    if (!text) {
        std::string message = "the table \"" + name + "\" is missing from the resources";
        engine::logError("CSVReader", message);
        if (error) *error = message;
        return std::nullopt;
    }
    if (error) error->clear();
    return text;
}

}  // namespace

CSVTable CSVReader::Read(const std::string& name, std::string* error) {
    std::optional<std::string> text = loadTable(name, error);
    return text ? Parse(*text) : CSVTable();
}

std::optional<CSVRow> CSVReader::ReadRow(const std::string& name, size_t index, size_t* rowCount, std::string* error) {
    std::optional<std::string> text = loadTable(name, error);
    if (!text) {
        if (rowCount) *rowCount = 0;
        return std::nullopt;
    }
    return ParseRow(*text, index, rowCount);
}
