// The games of a class as the lab holds them: each record or strategy file read and played once,
// with what the table shows and what a chart needs to replay it.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "sim/Summary.h"

namespace lab {

struct LabGame {
    tarnova::SummaryRow row;  // the file, the game's end, its decisions; or why it was not played
    QString player;           // the name or login, or the file's name
    QString login;
    QString computer;
    QDateTime finished;       // when the game ended, in the local time where it was played;
                              // invalid for a plain strategy
    QString shownFile;        // the file's path from the folder opened
    QString error;            // in Russian; empty when the game was played
    bool found = false;       // the best strategy that the search found, not a file

    bool played() const { return error.isEmpty(); }
};

// No record comes near this; a larger file is reported, not read.
inline constexpr std::uint64_t MaxRecordBytes = 1 << 20;

// Reads and plays every *.txt file in the folders and their folders (a class folder with a folder
// per student). Anything but a regular file, a link, a file too large, one that cannot be read or
// that holds no decisions gets a game with its error. Nothing is written. Safe to call from any
// thread; when `stop` turns true the files not yet read get that error, and it returns soon.
std::vector<LabGame> LoadGames(const QStringList& folders, const std::atomic<bool>* stop = nullptr);

// The game of the search's best strategy, labelled as found.
LabGame FoundGame(const std::vector<tarnova::Decisions>& cycles);

}  // namespace lab
