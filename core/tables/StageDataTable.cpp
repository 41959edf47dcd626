/*
 * Checks the stage table without building anything from it. The row count is tested first, then
 * each needed row in order: its place in the title and stage sequence, its wave count and map, and
 * then the waves that count announces. Each wave's text goes through a small hand-written scanner.
 * The first problem found fills the error and ends the check.
 */
#include "core/tables/StageDataTable.h"

#include <array>
#include <string_view>

namespace {

// A wave text must be nothing but groups; anything left out of a group would be silently
// dropped by the battle, so it is refused here.
bool CheckWaveText(std::string_view text, std::string& problem) {
    // For "{3,10} {4,5}" the scan reads 3 and 10, moves past the first "}", skips the space, reads
    // the second group and ends with groups at 2.
    int groups = 0;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipSpace();
    while (i < text.size()) {
        // The comma operator stores the message first and then yields false as the result.
        if (text[i] != '{') return problem = "\"" + std::string(text) + "\" holds text outside a {spawn,count} group", false;
        const size_t comma = text.find(',', i + 1);
        const size_t close = text.find('}', i + 1);
        // In "{3}{4,5}" the first comma found belongs to the second group. It lies after the first
        // "}", so the first group is refused instead of borrowing that comma.
        if (comma == std::string_view::npos || close == std::string_view::npos || comma > close)
            return problem = "\"" + std::string(text) + "\" has a group without its \",\" or \"}\"", false;
        // ParseInt trims white space, so "{ 3 , 10 }" passes. In "{3,4,5}" the second part is
        // "4,5", which is no number, so the group fails.
        auto id = CSVReader::ParseInt(text.substr(i + 1, comma - i - 1));
        auto count = CSVReader::ParseInt(text.substr(comma + 1, close - comma - 1));
        if (!id || !count)
            return problem = "\"" + std::string(text.substr(i, close - i + 1)) + "\" is not two whole numbers", false;
        if (*id <= 0 || *count <= 0)
            return problem = "\"" + std::string(text.substr(i, close - i + 1)) + "\" needs a positive spawn number and count", false;
        ++groups;
        i = close + 1;
        skipSpace();
    }
    // Reached with no groups only when the text is empty or blank.
    if (groups == 0) return problem = "the wave has no {spawn,count} group", false;
    return true;
}

}  // namespace

bool CheckStageDataTable(const CSVTable& rows, int titles, int stagesPerTitle, TableError& error) {
    const std::string table = "StageData";
    // Widened before multiplying, so the product is not computed in int. Rows past this number are
    // allowed but not looked at.
    const size_t wanted = static_cast<size_t>(titles) * static_cast<size_t>(stagesPerTitle);
    if (rows.size() < wanted) {
        error = TableError{table, -1, "",
                           "holds " + std::to_string(rows.size()) + " stage rows; " + std::to_string(wanted) + " are needed"};
        return false;
    }
    // The wave columns' names, made once for every row.
    struct WaveColumns {
        // Slot 0 stays empty so that the wave number, which starts at 1, is the index.
        std::array<std::string, MaxStageWaves + 1> div, wave;
        WaveColumns() {
            for (int k = 1; k <= MaxStageWaves; ++k) {
                div[static_cast<size_t>(k)] = "Div" + std::to_string(k);
                wave[static_cast<size_t>(k)] = "Wave" + std::to_string(k);
            }
        }
    };
    static const WaveColumns columns;
    for (size_t r = 0; r < wanted; ++r) {
        const CSVRow& row = rows[r];
        const int index = static_cast<int>(r);
        auto fail = [&](const std::string& column, const std::string& problem) {
            error = TableError{table, index, column, problem};
            return false;
        };
        std::string problem;
        // With 10 stages per title, row 23 gives title 23 / 10 + 1 = 3 and stage 23 % 10 + 1 = 4.
        const int title = index / stagesPerTitle + 1, stage = index % stagesPerTitle + 1;
        auto t = ReadIntColumn(row, "Title", problem);
        if (!t) return fail("Title", problem);
        auto s = ReadIntColumn(row, "Stage", problem);
        if (!s) return fail("Stage", problem);
        if (*t != title || *s != stage)
            return fail("", "is stage " + std::to_string(*t) + "-" + std::to_string(*s) + " where stage " +
                                std::to_string(title) + "-" + std::to_string(stage) + " belongs");
        auto waves = ReadIntColumn(row, "WaveCount", problem);
        if (!waves) return fail("WaveCount", problem);
        // Must come before the wave loop, which uses the count to index the column names.
        if (*waves < 1 || *waves > MaxStageWaves)
            return fail("WaveCount", std::to_string(*waves) + " is outside 1.." + std::to_string(MaxStageWaves));
        auto map = ReadIntColumn(row, "Map", problem);
        if (!map) return fail("Map", problem);
        if (*map < 1) return fail("Map", std::to_string(*map) + " is not a map id");
        for (int k = 1; k <= *waves; ++k) {
            const std::string& divColumn = columns.div[static_cast<size_t>(k)];
            const std::string& waveColumn = columns.wave[static_cast<size_t>(k)];
            auto div = ReadIntColumn(row, divColumn, problem);
            if (!div) return fail(divColumn, problem);
            if (*div < 1) return fail(divColumn, std::to_string(*div) + " chunks: at least 1 is needed");
            auto text = ReadTextColumn(row, waveColumn, problem);
            if (!text) return fail(waveColumn, problem);
            if (!CheckWaveText(*text, problem)) return fail(waveColumn, problem);
        }
    }
    return true;
}
