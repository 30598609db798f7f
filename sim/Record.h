// One game played headless from the decisions of a strategy, kept as data: the state after every
// simulated day and how the game ended. The trace, the summary and the chart are written from it.
#pragma once

#include <cstdint>
#include <vector>

#include "GameState.h"
#include "Lake.h"

namespace tarnova {

// The game as the day step left it.
struct DayRecord {
    int day = 0;     // DayNo of the day simulated: 1..30 June, 31..60 July
    int decade = 0;  // its ten-day period
    GameState state;  // after the day (on the last day, the finished game)
    DayOutcome outcome;
};

struct GameRecord {
    std::vector<DayRecord> days;  // empty when the record was made without them
    int penaltyPoints = 0;
    int grade = 0;
    int lastDay = 0;               // the DayNo simulated last
    std::int32_t moneyGrn = 0;     // the money at the end
    std::int32_t moneyKop = 0;
    int noMoneyDay = 0;            // the day on which the money ran out; 0 when it never did
};

// A host for a game played without windows that keeps the finished game when the grade is
// shown, since the model puts a new game in place right after it.
class FinishedGameHost : public SilentHost {
public:
    explicit FinishedGameHost(const GameState& g) : game(g) {}
    void ShowGrade() override { finished = game; }

    const GameState& game;
    GameState finished;
};

// Cycle n uses cycles[n]; once they run out the last one repeats, and none at all plays the
// decisions a new game starts with (0 0 0 0 3). With `keepDays` false only the end is kept.
GameRecord RecordGame(const std::vector<Decisions>& cycles, bool keepDays = true);

// Money in kopecks, for comparing games.
inline std::int64_t Kopecks(std::int32_t grn, std::int32_t kop) {
    return std::int64_t(grn) * 100 + kop;
}

}  // namespace tarnova
