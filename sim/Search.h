// The search for the best strategy: the best grade, and among equal grades the most money left;
// or, when the limits are to be kept with room to spare or in June too, the most money among the
// strategies that keep them.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/GameState.h"

namespace tarnova {

// The largest margin a search takes, in per cent of each limit.
inline constexpr double MaxMargin = 50;

struct SearchOptions {
    std::uint64_t seed = 1;
    double seconds = 10;      // stops when this time is up ...
    unsigned threads = 1;     // (never more than the games, when they are limited)
    std::uint64_t games = 0;  // ... or after this many games in all (0: no such limit) ...
    const std::atomic<bool>* interrupt = nullptr;  // ... or when this turns true

    // What a strategy must keep to count. With neither, every strategy counts, ranked by grade.
    bool clean = false;   // no zone breaks a limit on any day, June included
    double margin = 0;    // per cent of each limit kept to spare, 0..MaxMargin: oxygen at least
                          // limit * (1 + margin/100), organic and inorganic matter at most
                          // limit * (1 - margin/100), on the July days (on every day when clean)
    std::int32_t step = 1;  // PumpOut and PumpIn are multiples of this many m3, 1..5000

    // A game already under way (the analysis of a played game): its first `fixed.size()` cycles
    // (at most MaxCycles) play as given, and only the cycles after them change. `from`, when
    // given, is a whole strategy whose first cycles are those, tried first and searched from: the
    // search never reports worse.
    std::vector<Decisions> fixed;
    std::vector<Decisions> from;

    // True when only strategies that keep the limits count.
    bool KeepsLimits() const { return clean || margin > 0; }
};

// The threads a search uses when none are asked for: one per core, at most this many.
inline constexpr unsigned MaxDefaultThreads = 32;
// The threads to use: `asked`, or with 0 one per core, at most MaxDefaultThreads.
unsigned ThreadsFor(unsigned asked);

struct SearchResult {
    std::vector<Decisions> cycles;  // one line per cycle the game plays; empty when none found
    bool found = false;             // a strategy that keeps what the options ask was found
    int grade = 0;
    int penaltyPoints = 0;
    std::int32_t moneyGrn = 0;
    std::int32_t moneyKop = 0;
    std::uint64_t games = 0;  // games tried in all threads
    double seconds = 0;       // time the search took
    unsigned threadsAsked = 0;  // threads the search meant to use
    unsigned threads = 0;     // threads that ran; fewer than asked when some could not start
    std::string threadError;  // why the first thread that could not start did not
    // The options the strategy was searched under, for its header.
    bool clean = false;
    double margin = 0;
    std::int32_t step = 1;
};

// What the search has done so far, for a progress line.
struct SearchProgress {
    double seconds = 0;
    std::uint64_t games = 0;
    bool found = false;  // whether the figures below belong to a strategy found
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
// line that starts with "# "), then what it scores and what it keeps; each line of decisions
// follows a comment line with the dates of the days it plays.
std::string StrategyText(const SearchResult& found, const std::string& origin);
// ... as tarnova-sim --best --seed `seed` found it.
std::string StrategyText(const SearchResult& found, std::uint64_t seed);

}  // namespace tarnova
