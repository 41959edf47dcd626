/*
 * Turns the parsed attendance rows into typed day records and refuses the table at the first bad
 * cell. The load check reads the resource, runs the same builder and keeps only whether it
 * succeeded, passing a failure on as one line of text.
 */
#include "core/tables/AttendanceTable.h"

#include <algorithm>

std::optional<std::vector<AttendanceDay>> BuildAttendanceTable(const CSVTable& rows, TableError& error) {
    const std::string table = "AttendanceData";
    if (rows.size() != size_t(AttendanceCycleDays)) {
        error = TableError{table, -1, "",
                           "holds " + std::to_string(rows.size()) + " day rows; the cycle has exactly " +
                               std::to_string(AttendanceCycleDays)};
        return std::nullopt;
    }
    std::vector<AttendanceDay> days;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int index = int(r);
        std::string problem;
        // Returns nullopt itself, so a failing check can record its error and leave the builder in
        // one statement.
        auto fail = [&](const char* column, const std::string& what) {
            error = TableError{table, index, column, what};
            return std::nullopt;
        };
        auto day = ReadIntColumn(rows[r], "day", problem);
        if (!day) return fail("day", problem);
        // Row 0 must be day 1 and row 29 day 30, so a repeated, missing or swapped day fails here.
        if (*day != index + 1) return fail("day", "is " + std::to_string(*day) + "; row " + std::to_string(index) +
                                                      " is day " + std::to_string(index + 1));
        auto item = ReadTextColumn(rows[r], "item", problem);
        if (!item) return fail("item", problem);
        if (std::find(AttendanceItemCodes.begin(), AttendanceItemCodes.end(), *item) == AttendanceItemCodes.end())
            return fail("item", "\"" + *item + "\" is not an item the calendar can pay");
        auto count = ReadIntColumn(rows[r], "count", problem);
        if (!count) return fail("count", problem);
        if (*count <= 0) return fail("count", "is " + std::to_string(*count) + "; a day pays a count above 0");
        days.push_back({*day, *item, *count});
    }
    return days;
}

bool AttendanceDataCheck(std::string& error) {
    CSVTable rows = CSVReader::Read("AttendanceData", &error);
    // Read clears `error` on success, so old text from the caller cannot fail the check. Testing
    // it first also keeps a missing resource from being reported as 0 rows.
    if (!error.empty()) return false;
    TableError tableErr;
    if (BuildAttendanceTable(rows, tableErr)) return true;
    error = tableErr.text();
    return false;
}
