#pragma once
// The normal stages' wave table "StageData": one row per stage, title-major, each wave a chunk
// count "Div<k>" and a run of {spawn number,count} groups "Wave<k>". The battle reads the row of
// its stage; start-up checks the whole table first, so a broken table never reaches a battle.

#include <string>

#include "core/tables/CSVReader.h"
#include "core/tables/TableBuilders.h"

// Waves a row may hold: the table has columns for thirty.
constexpr int MaxStageWaves = 30;

// True when every one of titles x stages rows is there in order ("Title" and "Stage" as
// expected) and each holds a wave count 1..30, a map id of at least 1, and for each of its waves
// a chunk count of at least 1 and at least one group, every group a well-formed
// {spawn number,count} with a positive count. Otherwise false with the first error.
bool CheckStageDataTable(const CSVTable& rows, int titles, int stagesPerTitle, TableError& error);
