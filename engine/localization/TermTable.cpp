/*
 * Turns CSV text into a lookup of texts by term and language. A character scanner splits the text
 * into records; the first record fixes the column order, and later ones become rows padded or cut
 * to that width. The equal width lets a lookup use a column's position as an index into a row.
 * Merging parses the second table separately, then moves its cells into this table's column order.
 * Problems are returned as text rather than thrown.
 */
#include "engine/localization/TermTable.h"

#include <algorithm>

namespace engine {

namespace {
std::string trim(std::string s) {
    auto ws = [](unsigned char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && ws(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && ws(s[i])) ++i;
    return s.substr(i);
}
}  // namespace

std::vector<std::vector<std::string>> parseCsv(std::string_view text, std::vector<std::string>& problems) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte-order mark from a spreadsheet
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string cell;
    bool quoted = false, any = false;
    int line = 1, quoteLine = 0;
    auto endCell = [&] {
        record.push_back(std::move(cell));
        cell.clear();
    };
    auto endRecord = [&] {
        endCell();
        // A blank line still yields one empty cell, so it is recognised here and dropped; a line
        // of just a comma has two cells and is kept.
        bool blank = record.size() == 1 && record[0].empty();
        if (!blank) records.push_back(std::move(record));
        record.clear();
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    cell += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                cell += c;
            }
            continue;
        }
        // A quote opens a quoted cell only at the cell's start; in 5"x the cell already holds 5,
        // so the quote is kept as text.
        if (c == '"' && cell.empty()) {
            quoted = true;
            quoteLine = line;
            any = true;
        } else if (c == ',') {
            endCell();
            any = true;
        } else if (c == '\r' || c == '\n') {
            // CR LF counts as one line end; taken separately, the LF would move the line count on
            // a second time.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            endRecord();
            ++line;
        } else {
            cell += c;
            any = true;
        }
    }
    if (quoted) problems.push_back("line " + std::to_string(quoteLine) + ": a quote is never closed; the rest of the text is one cell");
    // The last record is still open when the text lacks a final line break; after one, nothing is
    // pending and no record is added.
    if (any || !cell.empty() || !record.empty()) endRecord();
    return records;
}

std::vector<std::string> TermTable::parse(std::string_view csv) {
    std::vector<std::string> problems;
    languages_.clear();
    rows_.clear();
    auto records = parseCsv(csv, problems);
    if (records.empty()) {
        problems.push_back("the table is empty; it needs a header row naming the languages");
        return problems;
    }
    for (size_t i = 1; i < records[0].size(); ++i) languages_.push_back(trim(records[0][i]));
    for (size_t r = 1; r < records.size(); ++r) {
        auto& rec = records[r];
        std::string key = trim(rec[0]);
        if (key.empty()) continue;
        if (rec.size() > languages_.size() + 1)
            problems.push_back("term '" + key + "' has " + std::to_string(rec.size() - 1) + " texts for " +
                               std::to_string(languages_.size()) + " languages; the extra cells are ignored");
        if (rows_.count(key)) {
            problems.push_back("term '" + key + "' appears twice; the first row is used");
            continue;
        }
        // Fits the row to the header: with two languages, a record of four cells keeps cells 1 and
        // 2, and one of two cells gets an empty second text from the resize.
        std::vector<std::string> cells(rec.begin() + 1, rec.begin() + std::min(rec.size(), languages_.size() + 1));
        cells.resize(languages_.size());
        rows_.emplace(std::move(key), std::move(cells));
    }
    return problems;
}

std::vector<std::string> TermTable::add(std::string_view csv) {
    // A table with nothing in it takes the other's header as its own, since there are no columns
    // to match yet.
    if (languages_.empty() && rows_.empty()) return parse(csv);
    TermTable more;
    auto problems = more.parse(csv);
    for (auto& [key, cells] : more.rows_) {
        if (rows_.count(key)) {
            problems.push_back("term '" + key + "' appears in two tables; the first row is used");
            continue;
        }
        std::vector<std::string> mine(languages_.size());
        for (size_t i = 0; i < more.languages_.size() && i < cells.size(); ++i) {
            // Columns are matched by name: with languages en, ko here and ko, en there, cells[0]
            // goes to mine[1]. A language this table lacks is not taken over, and one the other
            // lacks stays empty.
            auto col = std::find(languages_.begin(), languages_.end(), more.languages_[i]);
            if (col != languages_.end()) mine[static_cast<size_t>(col - languages_.begin())] = cells[i];
        }
        rows_.emplace(key, std::move(mine));
    }
    return problems;
}

bool TermTable::hasLanguage(const std::string& language) const {
    return std::find(languages_.begin(), languages_.end(), language) != languages_.end();
}

std::optional<std::string> TermTable::find(const std::string& term, const std::string& language) const {
    auto row = rows_.find(term);
    if (row == rows_.end()) return std::nullopt;
    auto col = std::find(languages_.begin(), languages_.end(), language);
    if (col == languages_.end()) return std::nullopt;
    const std::string& cell = row->second[static_cast<size_t>(col - languages_.begin())];
    if (cell.empty()) return std::nullopt;
    return cell;
}

}  // namespace engine
