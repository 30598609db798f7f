// The search for the best strategy: the best grade, and among equal grades the most money left.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/GameState.h"

namespace tarnova {

struct SearchOptions {
    std::uint64_t seed = 1;
    double seconds = 10;      // stops when this time is up ...
    unsigned threads = 1;     // (never more than the games, when they are limited)
    std::uint64_t games = 0;  // ... or after this many games in all (0: no such limit) ...
    const std::atomic<bool>* interrupt = nullptr;  // ... or when this turns true
};

// The threads a search uses when none are asked for: one per core, at most this many.
inline constexpr unsigned MaxDefaultThreads = 32;

struct SearchResult {
    std::vector<Decisions> cycles;  // one line per cycle the game plays
    int grade = 0;
    int penaltyPoints = 0;
    std::int32_t moneyGrn = 0;
    std::int32_t moneyKop = 0;
    std::uint64_t games = 0;  // games tried in all threads
    double seconds = 0;       // time the search took
    unsigned threadsAsked = 0;  // threads the search meant to use
    unsigned threads = 0;     // threads that ran; fewer than asked when some could not start
    std::string threadError;  // why the first thread that could not start did not
};

// What the search has done so far, for a progress line.
struct SearchProgress {
    double seconds = 0;
    std::uint64_t games = 0;
    int grade = 0;
    int penaltyPoints = 0;
    std::int64_t kopecks = 0;
};

// Searches with one search state per thread. Each thread starts from its own seed drawn from
// `seed`, and with a limit of games gets its own share of them, so that the same options give the
// same strategy when the games rather than the time end the search. `progress`, when given, is
// called about four times a second from the calling thread.
SearchResult FindBestStrategy(const SearchOptions& options,
                              const std::function<void(const SearchProgress&)>& progress = {});

// The strategy as a strategy file, headed by comment lines: where it comes from (`origin`, a
// line that starts with "# "), then what it scores.
std::string StrategyText(const SearchResult& found, const std::string& origin);
// ... as tarnova-sim --best --seed `seed` found it.
std::string StrategyText(const SearchResult& found, std::uint64_t seed);

}  // namespace tarnova
