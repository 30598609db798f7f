// One game played headless from the decisions of a strategy, kept as data: the state after every
// simulated day and how the game ended. The trace, the summary and the chart are written from it.
#pragma once

#include <vector>

#include "model/GameRunner.h"
#include "model/GameState.h"
#include "model/Lake.h"

namespace tarnova {

// The game as the day step left it.
struct DayRecord {
    int day = 0;     // DayNo of the day simulated: 1..30 June, 31..60 July
    int decade = 0;  // its ten-day period
    GameState state;  // after the day (on the last day, the finished game)
    DayOutcome outcome;
};

// How the game ended, and its days unless the record was made without them.
struct GameRecord : GameResult {
    std::vector<DayRecord> days;
};

// Cycle n uses cycles[n]; once they run out the last one repeats, and none at all plays the
// decisions a new game starts with (0 0 0 0 3). With `keepDays` false only the end is kept.
GameRecord RecordGame(const std::vector<Decisions>& cycles, bool keepDays = true);

}  // namespace tarnova
