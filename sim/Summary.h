// Many strategies played in one run, one summary row each.
#pragma once

#include <atomic>
#include <cstdint>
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
    std::vector<Decisions> cycles;  // the decisions played, kept to replay the game day by day
    bool inFolder = false;  // found inside a folder named, not named itself: never read through a link
};

// What the teacher's tools call a game: the player's full name or login from a record's header,
// or else the file's name without its folders and ".txt".
std::string PlayerLabel(const std::string& file, const RecordHeader& header);

// The strategies to play for the names given: a file as it is, a folder as its *.txt files and
// those of its folders, each folder's entries in the order of their names (a class folder with a
// folder per student). Links inside a folder are not followed: one to a folder is passed over, one
// to a file gets a row with that error, so that nothing planted reaches outside the folder. No
// folder and no file inside one is read twice, however the names given overlap. Names are kept in
// the order given; hidden files and folders are passed over.
std::vector<SummaryRow> CollectStrategies(const std::vector<std::string>& names);

// Plays every row that has no error yet, or gives it the error of its strategy. With `maxBytes`,
// a file larger than that is not read (no record comes near a megabyte; a file of gigabytes would
// only hold the others up).
// When `stop` turns true, the rows not yet played get an error and the call returns soon.
void PlayStrategies(std::vector<SummaryRow>& rows, std::uint64_t maxBytes = 0,
                    const std::atomic<bool>* stop = nullptr);

// The CSV: a header, then
// "file,grade,penalty,last_day,money_grn,money_kop,nomoney_day,error,player,computer,finished"
// for each row (nomoney_day empty when the money never ran out; the game's fields empty for a
// row with an error; the last three from a record's header, empty for a plain strategy).
std::string SummaryCsv(const std::vector<SummaryRow>& rows);

}  // namespace tarnova
