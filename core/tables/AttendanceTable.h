#pragma once
// The attendance cycle's reward table "AttendanceData": one row per day, columns "day", "item"
// and "count". The calendar indexes its cells by the days taken, so the table must hold the
// whole cycle; the start checks it like the other shipped tables.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/tables/CSVReader.h"
#include "core/tables/TableBuilders.h"

constexpr int AttendanceCycleDays = 30;

// The item codes a calendar day may pay: those the calendar has a name for.
constexpr std::array<const char*, 7> AttendanceItemCodes = {
    "Gold", "Gem", "Token", "NormalHeroTicket", "NormalArtifactStone", "LegendHeroTicket", "LegendArtifactStone"};

struct AttendanceDay {
    int day = 0;
    std::string item;
    int count = 0;
};

// Exactly 30 rows, row i holding day i + 1, an item of AttendanceItemCodes and a count above 0;
// otherwise nothing, with the first error.
std::optional<std::vector<AttendanceDay>> BuildAttendanceTable(const CSVTable& rows, TableError& error);

// Reads the shipped "AttendanceData" and checks it; false with the reason in `error`.
bool AttendanceDataCheck(std::string& error);
