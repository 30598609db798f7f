// Playing one whole game from the decisions of a strategy and writing its daily trace as CSV.
#pragma once

#include <string>
#include <vector>

#include "GameState.h"
#include "Record.h"

namespace tarnova {

struct PlayedGame {
    std::string trace;  // the CSV header and one row per simulated day
    int penaltyPoints = 0;
    int grade = 0;
};

// The CSV header and one row per simulated day.
std::string TraceCsv(const GameRecord& record);

// Cycle n uses cycles[n]; once they run out the last one repeats, and none at all plays 0 0 0 0 3.
PlayedGame PlayGame(const std::vector<Decisions>& cycles);

}  // namespace tarnova
