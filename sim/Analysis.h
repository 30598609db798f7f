// What each decision of a played game cost: for every cycle, the best outcome still within reach
// before the cycle's decisions and after them, each found by the search from the game state of
// that moment, as a chess engine weighs each move of a game.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/GameState.h"

namespace tarnova {

// A game's end: its grade, penalty points and money, and the whole strategy that plays to it.
struct Reachable {
    int grade = 0;
    int penaltyPoints = 0;
    std::int64_t kopecks = 0;
    std::vector<Decisions> strategy;  // from 1 June; its first cycles are the game's own
};

// One cycle of the game and what its decisions cost.
struct CycleCost {
    int cycle = 0;     // 1 for the first
    int firstDay = 0;  // DayNo of its first and last days
    int lastDay = 0;
    Decisions decisions{};  // the game's own
    Reachable before;       // the best within reach at the start of the cycle ...
    Reachable after;        // ... and at its end; never better than before
    int lostGrade = 0;      // before.grade - after.grade
    std::int64_t lostKopecks = 0;  // before.kopecks - after.kopecks
    // A cycle that lost a grade, and the decision that the best game from its start took instead.
    bool blunder() const { return lostGrade > 0; }
    Decisions better() const;
};

struct AnalysisOptions {
    std::uint64_t seed = 1;
    std::uint64_t games = 3'000'000;  // for the whole analysis, shared out among its searches
    unsigned threads = 1;             // searches run side by side
    const std::atomic<bool>* interrupt = nullptr;  // turning true stops the searches soon
};

// The most games an analysis takes (--games).
inline constexpr std::uint64_t MaxAnalysisGames = 1'000'000'000;

struct Analysis {
    std::vector<CycleCost> cycles;  // the cycles the game played, at most MaxCycles
    Reachable played;               // the game as played
    std::uint64_t games = 0;        // games tried by all the searches
    double seconds = 0;
    bool interrupted = false;  // stopped early: the figures hold, but the searches were cut short
};

// Analyses the game that `record` plays (its decisions, one line per cycle; past the last line the
// last one repeats, as the simulator plays a strategy). Each search gets a share of the games by
// the cycles it can still change, and its own seed from `seed` and the cycle: the same record,
// seed and games give the same analysis whatever the threads. `progress`, when given, is called
// from the calling thread with the part done, 0 to 1, about four times a second.
Analysis AnalyseGame(const std::vector<Decisions>& record, const AnalysisOptions& options,
                     const std::function<void(double done)>& progress = {});

// The analysis for the terminal: a line per cycle with its dates, its decisions, the best within
// reach before and after it and the cost; a blunder marked, with the better decision beside it.
std::string AnalysisText(const Analysis& analysis, const std::string& name);

// The analysis as CSV, a row per cycle under the header
// cycle,first_day,last_day,pump_out,pump_in,aeration2,aeration3,length,before_grade,before_money,
// after_grade,after_money,lost_grade,lost_money (days as DayNo, money in grn with two decimals).
std::string AnalysisCsv(const Analysis& analysis);

// Money in kopecks as grn with two decimals: "168.75", "-0.50".
std::string GrnText(std::int64_t kopecks);

}  // namespace tarnova
