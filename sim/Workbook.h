// The class's games as an XLSX workbook that office suites open as it is: one row per game, with
// numbers as numbers and the time a game ended as a date and time.
#pragma once

#include <string>
#include <vector>

#include "sim/Summary.h"

namespace tarnova {

// The columns of the sheet, in order.
enum WorkbookColumn {
    ColumnPlayer,     // the name or login, or the file's name (text)
    ColumnLogin,      // text
    ColumnComputer,   // text
    ColumnFinished,   // the local date and time the game ended, where it was played (date)
    ColumnGrade,      // number
    ColumnPenalty,    // number
    ColumnMoney,      // grn, with the kopecks as hundredths (number)
    ColumnLastDay,    // "30 июля" (text)
    ColumnLastDayNo,  // the last day as the game counts them, 1 to 61 (number)
    ColumnNoMoney,    // the day the money ran out, "22 июля" (text; empty when it never did)
    ColumnFile,       // text
    ColumnError,      // why the file could not be played (text)
    WorkbookColumnCount
};

// The heading of each column, in Russian.
extern const char* const WorkbookHeadings[WorkbookColumnCount];

// Writes the rows as a workbook of one sheet, "Игры", with a heading row, to `path` whole or not
// at all. Returns an empty string on success, else one line for the user.
std::string WriteGamesWorkbook(const std::vector<SummaryRow>& rows, const std::string& path);

}  // namespace tarnova
