// Many strategies played in one run, one summary row each.
#pragma once

#include <string>
#include <vector>

#include "sim/Record.h"
#include "sim/Strategy.h"

namespace tarnova {

struct SummaryRow {
    std::string file;
    GameRecord result;   // without its days
    std::string error;   // why the strategy could not be played; empty when it was
    RecordHeader header; // a record's header lines; none for a plain strategy
};

// The strategies to play for the names given: a file as it is, a folder as its *.txt files and
// those of its folders, each folder's entries in the order of their names (a class folder with a
// folder per student). Links to folders inside are not followed, and no folder is read twice.
// Names are kept in the order given; hidden files and folders are passed over.
std::vector<SummaryRow> CollectStrategies(const std::vector<std::string>& names);

// Plays every row that has no error yet, or gives it the error of its strategy.
void PlayStrategies(std::vector<SummaryRow>& rows);

// The CSV: a header, then
// "file,grade,penalty,last_day,money_grn,money_kop,nomoney_day,error,player,computer,finished"
// for each row (nomoney_day empty when the money never ran out; the game's fields empty for a
// row with an error; the last three from a record's header, empty for a plain strategy).
std::string SummaryCsv(const std::vector<SummaryRow>& rows);

}  // namespace tarnova
