// Many strategies played in one run, one summary row each.
#pragma once

#include <string>
#include <vector>

#include "sim/Record.h"

namespace tarnova {

struct SummaryRow {
    std::string file;
    GameRecord result;   // without its days
    std::string error;   // why the strategy could not be played; empty when it was
};

// The strategies to play for the names given: a file as it is, a folder as its *.txt files in
// the order of their names. Names are kept in the order given.
std::vector<SummaryRow> CollectStrategies(const std::vector<std::string>& names);

// Plays every row that has no error yet, or gives it the error of its strategy.
void PlayStrategies(std::vector<SummaryRow>& rows);

// The CSV: a header, then "file,grade,penalty,last_day,money_grn,money_kop,nomoney_day,error"
// for each row (nomoney_day empty when the money never ran out; the game's fields empty for a
// row with an error).
std::string SummaryCsv(const std::vector<SummaryRow>& rows);

}  // namespace tarnova
