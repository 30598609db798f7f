// The search for the best strategy.
//
// Each thread runs simulated annealing over whole strategies: one change to one decision of one
// cycle, kept when the game scores at least as well, and now and then when it scores a little
// worse, less and less often as a round goes on. A strategy keeps the game state at the start of
// each of its cycles, so a change to cycle k replays the game from there instead of from 1 June:
// strategies that share their first cycles share the days those cycles took.

#include "sim/Search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "model/GameRunner.h"
#include "model/Lake.h"

namespace tarnova {

namespace {

using Clock = std::chrono::steady_clock;

// A small, fast generator with a fixed sequence for a seed (splitmix64).
class Random {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return int(Next() % std::uint64_t(n)); }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state;
};

// A strategy with the game state at the start of each of its cycles and what it scored.
struct Line {
    std::array<Decisions, MaxCycles> cycles{};
    std::array<GameState, MaxCycles> starts{};  // before the decisions of cycle k
    int used = 0;                               // cycles the game played
    int penaltyPoints = 0;
    std::int32_t moneyGrn = 0, moneyKop = 0;  // the money at the end, as the game holds it

    // Plays the game on from the start of cycle `from`, which must be one it played.
    void PlayFrom(int from) {
        GameState g = starts[std::size_t(from)];
        SilentHost silent;
        GameRunner runner(g, silent);
        const GameResult r = runner.PlayOut(cycles, from, [this](int k, const GameState& at) {
            if (k < int(MaxCycles)) starts[std::size_t(k)] = at;
        });
        used = std::min(r.cycles, int(MaxCycles));
        penaltyPoints = r.penaltyPoints;
        moneyGrn = r.moneyGrn;
        moneyKop = r.moneyKop;
    }

    std::int64_t Kopecks() const { return tarnova::Kopecks(moneyGrn, moneyKop); }

    // What the annealing climbs: every penalty point weighs more than all the money there is.
    std::int64_t Score() const { return -std::int64_t(penaltyPoints) * 10'000'000 + Kopecks(); }
};

// The order of the final choice: the grade first, then the money.
bool Better(const Line& a, const Line& b) {
    const int ga = GradeFor(a.penaltyPoints), gb = GradeFor(b.penaltyPoints);
    if (ga != gb) return ga > gb;
    return a.Kopecks() > b.Kopecks();
}

Line NewLine(Random& rng) {
    Line line;
    SilentHost host;
    NewGame(line.starts[0], host);
    for (Decisions& d : line.cycles)
        for (int f = 0; f < 5; ++f)
            d[f] = DecisionRanges[f].min + rng.Below(DecisionRanges[f].max - DecisionRanges[f].min + 1);
    line.PlayFrom(0);
    return line;
}

// Changes one decision of one played cycle, and returns the cycle.
int Mutate(Line& line, Random& rng) {
    const int k = rng.Below(line.used);
    const int f = rng.Below(5);
    const DecisionRange& r = DecisionRanges[f];
    std::int32_t& v = line.cycles[k][f];
    const std::int32_t old = v;
    do {
        const double kind = rng.Unit();
        if (kind < 0.2) {
            v = r.min + rng.Below(r.max - r.min + 1);
        } else if (kind < 0.3) {
            v = r.min;
        } else {
            // A step of about a twentieth of the range, at least one.
            const int width = std::max(1, (r.max - r.min) / 20);
            const int step = int(std::lround((rng.Unit() + rng.Unit() - 1.0) * 2 * width));
            v = std::clamp(old + (step == 0 ? (rng.Below(2) ? 1 : -1) : step), r.min, r.max);
        }
    } while (v == old);
    return k;
}

// One thread's search state and what it shows the others.
struct Worker {
    std::uint64_t seed = 0;
    std::uint64_t games = 0;  // limit for this thread, 0: none
    std::atomic<std::uint64_t> tried{0};
    std::mutex mutex;  // guards best
    Line best;
    bool found = false;
};

void Search(Worker& w, Clock::time_point until, const std::atomic<bool>& stop) {
    Random rng(w.seed);
    constexpr std::uint64_t RoundLength = 20000;
    constexpr double StartTemperature = 300;  // kopecks
    Line bestHere;
    bool haveBest = false;
    std::uint64_t tried = 0;
    auto done = [&] {
        if (w.games != 0 && tried >= w.games) return true;
        return (tried & 15) == 0 && (stop.load(std::memory_order_relaxed) || Clock::now() >= until);
    };
    auto consider = [&](const Line& line) {
        if (haveBest && !Better(line, bestHere)) return;
        bestHere = line;
        haveBest = true;
        std::lock_guard lock(w.mutex);
        w.best = line;
        w.found = true;
    };
    for (std::uint64_t round = 0;; ++round) {
        // Every other round starts again from the best strategy so far, the others afresh.
        Line current = haveBest && round % 2 == 1 ? bestHere : NewLine(rng);
        ++tried;
        consider(current);
        for (std::uint64_t i = 0; i < RoundLength; ++i) {
            if (done()) {
                w.tried.store(tried, std::memory_order_relaxed);
                return;
            }
            Line next = current;
            next.PlayFrom(Mutate(next, rng));
            ++tried;
            if ((tried & 1023) == 0) w.tried.store(tried, std::memory_order_relaxed);
            const double t = StartTemperature * (1.0 - double(i) / RoundLength);
            const std::int64_t delta = next.Score() - current.Score();
            if (delta >= 0 || (t > 0 && rng.Unit() < std::exp(double(delta) / t))) {
                current = next;
                consider(current);
            }
        }
    }
}

std::uint64_t ThreadSeed(std::uint64_t seed, unsigned index) {
    Random mix(seed ^ (0xD1B54A32D192ED03ull * (index + 1)));
    return mix.Next();
}

}  // namespace

SearchResult FindBestStrategy(const SearchOptions& options,
                              const std::function<void(const SearchProgress&)>& progress) {
    // More threads than games would each play a game of their own all the same.
    unsigned threads = std::max(1u, options.threads);
    if (options.games != 0 && options.games < threads) threads = unsigned(options.games);
    const Clock::time_point start = Clock::now();
    const Clock::time_point until =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
    std::vector<std::unique_ptr<Worker>> workers;
    for (unsigned i = 0; i < threads; ++i) {
        auto w = std::make_unique<Worker>();
        w->seed = ThreadSeed(options.seed, i);
        if (options.games != 0)
            w->games = std::max<std::uint64_t>(1, options.games / threads + (i < options.games % threads));
        workers.push_back(std::move(w));
    }
    std::atomic<bool> stop{false};
    std::atomic<unsigned> running{0};
    std::vector<std::thread> pool;
    SearchResult result;
    // A thread that cannot start (a limit on processes or memory) leaves its share undone; the
    // search goes on with those that did start.
    pool.reserve(threads);
    result.threadsAsked = threads;
    for (auto& w : workers) {
        running.fetch_add(1);
        try {
            pool.emplace_back([&, worker = w.get()] {
                Search(*worker, until, stop);
                running.fetch_sub(1);
            });
        } catch (const std::system_error& e) {
            running.fetch_sub(1);
            if (result.threadError.empty()) result.threadError = e.code().message();
        } catch (const std::bad_alloc&) {
            running.fetch_sub(1);
            if (result.threadError.empty()) result.threadError = std::strerror(ENOMEM);
        }
    }
    result.threads = unsigned(pool.size());

    auto bestSoFar = [&](Line& best) {
        bool any = false;
        for (auto& w : workers) {
            std::lock_guard lock(w->mutex);
            if (w->found && (!any || Better(w->best, best))) best = w->best, any = true;
        }
        return any;
    };
    auto tried = [&] {
        std::uint64_t n = 0;
        for (auto& w : workers) n += w->tried.load(std::memory_order_relaxed);
        return n;
    };
    Clock::time_point lastShown = start;
    while (running.load() != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (options.interrupt && options.interrupt->load()) stop.store(true);
        if (progress && Clock::now() - lastShown >= std::chrono::milliseconds(250)) {
            lastShown = Clock::now();
            Line best;
            if (bestSoFar(best))
                progress({std::chrono::duration<double>(Clock::now() - start).count(), tried(),
                          GradeFor(best.penaltyPoints), best.penaltyPoints, best.Kopecks()});
        }
    }
    for (std::thread& t : pool) t.join();

    // The threads in order, the first of equals kept: the same for the same options.
    Line best;
    if (!bestSoFar(best)) return result;  // no thread started
    result.cycles.assign(best.cycles.begin(), best.cycles.begin() + best.used);
    result.penaltyPoints = best.penaltyPoints;
    result.grade = GradeFor(best.penaltyPoints);
    result.moneyGrn = best.moneyGrn;
    result.moneyKop = best.moneyKop;
    result.games = tried();
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
}

std::string StrategyText(const SearchResult& found, std::uint64_t seed) {
    return StrategyText(found, "# The best strategy found by tarnova-sim --best --seed " + std::to_string(seed));
}

std::string StrategyText(const SearchResult& found, const std::string& origin) {
    std::string text = origin + "\n";
    text += "# grade " + std::to_string(found.grade) + ", penalty points " +
            std::to_string(found.penaltyPoints) + ", money left " + std::to_string(found.moneyGrn) +
            " grn " + std::to_string(found.moneyKop) + " kop\n";
    text += "# PumpOut PumpIn AerationZone2 AerationZone3 CycleLength\n";
    for (const Decisions& d : found.cycles) {
        for (int f = 0; f < 5; ++f) {
            if (f) text += ' ';
            text += std::to_string(d[f]);
        }
        text += '\n';
    }
    return text;
}

}  // namespace tarnova
