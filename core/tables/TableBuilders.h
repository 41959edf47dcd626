#pragma once
// Turns the rows of the shipped text tables into records. A builder either succeeds with every
// row or fails with the first data error (table, row and column named); it never hands back part
// of a table.

#include <optional>
#include <string>
#include <vector>

#include "core/tables/ArtifactInfoData.h"
#include "core/tables/CSVReader.h"
#include "core/tables/CharacterInfoData.h"
#include "core/tables/HeroOptionData.h"
#include "core/tables/HeroSkillStatInfoData.h"

struct TableError {
    std::string table;
    int row = -1;         // data row (0 = the first line after the header); -1 for the whole table
    std::string column;   // empty when the error is not about one column
    std::string problem;
    std::string text() const;
};

// The tables hold hero ids up to 39 (skill terms, ownership and stat arrays are sized for it)
// and artifact ids up to 49 (the saved artifact arrays hold 50).
constexpr int MaxHeroRows = 40;
constexpr int MaxArtifactRows = 50;

// The tier decides the attack growth per grade; other tiers keep the column's value.
float TierAttackUpValue(int tier, float columnValue);

struct HeroTable {
    std::vector<CharacterInfoData> heroes;
    std::vector<HeroSkillStatInfoData> skillStats;
};

// Column readers with the table's rules: a number column reads the stored value back as text
// and parses it; a text column takes the stored value as text.
std::optional<int> ReadIntColumn(const CSVRow& row, const std::string& column, std::string& problem);
std::optional<float> ReadFloatColumn(const CSVRow& row, const std::string& column, std::string& problem);
std::optional<std::string> ReadTextColumn(const CSVRow& row, const std::string& column, std::string& problem);

std::optional<HeroTable> BuildHeroTable(const CSVTable& rows, TableError& error);
std::optional<std::vector<HeroOptionData>> BuildHeroOptionTable(const CSVTable& rows, TableError& error);
std::optional<std::vector<ArtifactInfoData>> BuildArtifactTable(const CSVTable& rows, TableError& error);
