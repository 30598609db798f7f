// Run by hand: ./build/bench/tarnova-search-speed [SECONDS]
// Games per second of the best-strategy search, which replays a changed strategy from the start
// of the cycle it changed and stops a game as soon as it cannot be taken (each counts as a game),
// against a plain loop that plays whole random strategies from 1 June, on one thread and on every
// core. The money the search finds in a given time: bench/search_money.sh.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "sim/Record.h"
#include "sim/Search.h"
#include "sim/Strategy.h"

using namespace tarnova;

namespace {

// Whole games from day 1 for `seconds` on each of `threads` threads; the games per second.
double PlainLoop(double seconds, unsigned threads) {
    std::vector<std::uint64_t> counts(threads);
    std::vector<std::thread> pool;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            std::uint64_t x = 12345 + t, n = 0;
            std::vector<Decisions> cycles(MaxCycles);
            while (std::chrono::steady_clock::now() < until) {
                for (Decisions& d : cycles)
                    for (int f = 0; f < 5; ++f) {
                        x = x * 6364136223846793005ull + 1442695040888963407ull;
                        const DecisionRange& r = DecisionRanges[f];
                        d[f] = r.min + int((x >> 33) % std::uint64_t(r.max - r.min + 1));
                    }
                n += RecordGame(cycles, false).grade > 0;
            }
            counts[t] = n;
        });
    for (std::thread& t : pool) t.join();
    std::uint64_t all = 0;
    for (std::uint64_t c : counts) all += c;
    return double(all) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned threads : {1u, cores}) {
        const double plain = PlainLoop(seconds, threads);
        SearchOptions o;
        o.seconds = seconds;
        o.threads = threads;
        const SearchResult r = FindBestStrategy(o);
        const double searched = double(r.games) / r.seconds;
        std::printf("%u thread(s): plain loop %.0f games/s, search %.0f games/s (%.2fx); "
                    "best: grade %d, %d points, %d grn %d kop\n",
                    threads, plain, searched, searched / plain, r.grade, r.penaltyPoints,
                    r.moneyGrn, r.moneyKop);
        if (threads == cores) break;
    }
}
