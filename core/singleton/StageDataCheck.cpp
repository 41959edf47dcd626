// The wave table is read by the battle, row by row; start-up checks all of it so that a broken
// table stops the game before any battle instead of playing a stage with missing waves.

#include "core/Singleton.h"
#include "core/tables/CSVReader.h"
#include "core/tables/StageDataTable.h"

bool Singleton::StageDataCheck() {
    std::string error;
    CSVTable rows = CSVReader::Read("StageData", &error);
    if (!error.empty()) return tableError(error);
    TableError tableErr;
    if (!CheckStageDataTable(rows, AllTitleNumber, OneTilteAllStageNumber, tableErr)) return tableError(tableErr.text());
    return true;
}
