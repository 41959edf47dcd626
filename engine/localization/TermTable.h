#pragma once
// The term table: one row per term, one column per language, read from a CSV text whose first
// row names the columns ("Key,한국어,영어,일본어,터키어,대만어"; the first column holds the term,
// any further columns are languages). Cells may be quoted ("a, b" / "say ""hi""" / a quoted cell
// may hold line breaks). A malformed table still gives every row that could be read; what was
// wrong is reported line by line.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Splits CSV text into records of cells. Reports an unclosed quote in `problems`.
std::vector<std::vector<std::string>> parseCsv(std::string_view text, std::vector<std::string>& problems);

class TermTable {
public:
    // Replaces the table with the rows of `csv`; returns the problems found (empty when clean).
    std::vector<std::string> parse(std::string_view csv);
    // Adds the rows of another table (its own header, columns matched by language name); a term
    // already present keeps its first row. Lets each feature keep its terms in a file of its own.
    std::vector<std::string> add(std::string_view csv);

    const std::vector<std::string>& languages() const { return languages_; }
    bool hasLanguage(const std::string& language) const;
    bool hasTerm(const std::string& term) const { return rows_.count(term) != 0; }
    size_t size() const { return rows_.size(); }
    // The cell of that term and language, or nullopt when the term, the column or the text is
    // missing (an empty cell counts as missing).
    std::optional<std::string> find(const std::string& term, const std::string& language) const;

private:
    std::vector<std::string> languages_;
    std::map<std::string, std::vector<std::string>> rows_;
};

}  // namespace engine
