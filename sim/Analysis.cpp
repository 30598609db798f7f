// What each decision of a played game cost.
//
// The game's state at the start of cycle k is the one its first k cycles leave, so the best game
// within reach there is what the search finds with those k cycles fixed. The state after cycle k
// is the one at the start of cycle k + 1: n + 1 states for n cycles, the last of them the game's
// end. Each search starts from the game as played, so it never reports less than the game itself
// reached; and since the best game within reach after cycle k is also within reach before it (the
// game's own decision leads there), the figures are made consistent from the end backwards:
// before(k) is the better of what the search from cycle k found and after(k).

#include "sim/Analysis.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "model/GameRunner.h"
#include "sim/Record.h"
#include "sim/Search.h"
#include "sim/Strategy.h"

namespace tarnova {

Decisions CycleCost::better() const {
    if (before.strategy.empty()) return decisions;
    return before.strategy[std::min(std::size_t(cycle - 1), before.strategy.size() - 1)];
}

std::string GrnText(std::int64_t kopecks) {
    const std::int64_t whole = kopecks < 0 ? -kopecks : kopecks;
    char text[48];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", kopecks < 0 ? "-" : "",
                  static_cast<long long>(whole / 100), static_cast<long long>(whole % 100));
    return text;
}

namespace {

using Clock = std::chrono::steady_clock;

// The grade first, then the money.
bool Better(const Reachable& a, const Reachable& b) {
    if (a.grade != b.grade) return a.grade > b.grade;
    return a.kopecks > b.kopecks;
}

// A seed of its own for the search from the start of cycle `k`.
std::uint64_t SeedFor(std::uint64_t seed, int k) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * std::uint64_t(k + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// One search: from the start of cycle `fixed`, with its share of the games.
struct Job {
    int fixed = 0;
    std::uint64_t games = 0;
    std::atomic<std::uint64_t> tried{0};
    Reachable best;
    bool found = false;
};

}  // namespace

Analysis AnalyseGame(const std::vector<Decisions>& record, const AnalysisOptions& options,
                     const std::function<void(double done)>& progress) {
    const Clock::time_point start = Clock::now();
    Analysis analysis;

    // The game as played, and the days of its cycles.
    std::vector<Decisions> lines = record;
    if (lines.empty()) {  // none at all: the decisions a new game starts with
        GameState fresh;
        SilentHost silent;
        NewGame(fresh, silent);
        lines.push_back(DecisionsOf(fresh));
    }
    const GameRecord played = RecordGame(lines);
    const int n = std::clamp(played.cycles, 1, int(MaxCycles));
    std::vector<Decisions> own(std::size_t(n), Decisions{});  // cycle k's decisions
    for (int k = 0; k < n; ++k) own[std::size_t(k)] = lines[std::min(std::size_t(k), lines.size() - 1)];
    analysis.played = {played.grade, played.penaltyPoints, Kopecks(played), own};

    analysis.cycles.resize(std::size_t(n));
    int k = 0;
    for (std::size_t i = 0; i < played.days.size() && k < n; ++i) {
        const DayRecord& day = played.days[i];
        CycleCost& c = analysis.cycles[std::size_t(k)];
        if (c.firstDay == 0) c.firstDay = day.day;
        c.lastDay = day.day;
        if (day.outcome.cycleEnded) ++k;
    }
    for (int j = 0; j < n; ++j) {
        CycleCost& c = analysis.cycles[std::size_t(j)];
        c.cycle = j + 1;
        c.decisions = own[std::size_t(j)];
    }

    // The searches from the start of cycles 0..n-1, each with the games shared out by the cycles
    // it can change (at least a few hundred), largest first.
    std::vector<std::unique_ptr<Job>> jobs;
    const std::uint64_t weights = std::uint64_t(n) * std::uint64_t(n + 1) / 2;
    for (int j = 0; j < n; ++j) {
        auto job = std::make_unique<Job>();
        job->fixed = j;
        job->games = std::max<std::uint64_t>(500, options.games / weights * std::uint64_t(n - j));
        jobs.push_back(std::move(job));
    }
    std::uint64_t total = 0;
    for (const auto& job : jobs) total += job->games;

    std::atomic<std::size_t> next{0};
    std::atomic<unsigned> running{0};
    auto work = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= jobs.size()) break;
            Job& job = *jobs[i];
            SearchOptions search;
            search.seed = SeedFor(options.seed, job.fixed);
            search.seconds = 1e9;  // the games end it
            search.threads = 1;
            search.games = job.games;
            search.interrupt = options.interrupt;
            search.fixed.assign(own.begin(), own.begin() + job.fixed);
            search.from = own;
            const SearchResult r = FindBestStrategy(
                search, [&job](const SearchProgress& p) { job.tried.store(p.games); });
            job.tried.store(r.games);
            if (r.found) {
                job.best = {r.grade, r.penaltyPoints, Kopecks(r.moneyGrn, r.moneyKop), r.cycles};
                job.found = true;
            }
        }
        running.fetch_sub(1);
    };
    const unsigned threads = std::clamp(options.threads, 1u, unsigned(n));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) {
        running.fetch_add(1);
        try {
            pool.emplace_back(work);
        } catch (const std::exception&) {
            running.fetch_sub(1);  // the threads that did start take its share
        }
    }
    if (pool.empty()) {  // not even one: the searches run here
        running.fetch_add(1);
        work();
    }
    Clock::time_point lastShown = start;
    while (running.load() != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (progress && Clock::now() - lastShown >= std::chrono::milliseconds(250)) {
            lastShown = Clock::now();
            std::uint64_t done = 0;
            for (const auto& job : jobs) done += std::min(job->tried.load(), job->games);
            progress(double(done) / double(total));
        }
    }
    for (std::thread& t : pool) t.join();
    if (progress) progress(1.0);

    // From the end backwards: what is within reach after cycle k is within reach before it.
    std::vector<Reachable> best(std::size_t(n) + 1);
    best[std::size_t(n)] = analysis.played;
    for (int j = n - 1; j >= 0; --j) {
        const Job& job = *jobs[std::size_t(j)];
        analysis.games += job.tried.load();
        best[std::size_t(j)] = job.found && Better(job.best, best[std::size_t(j) + 1]) ? job.best
                                                                                    : best[std::size_t(j) + 1];
    }
    for (int j = 0; j < n; ++j) {
        CycleCost& c = analysis.cycles[std::size_t(j)];
        c.before = best[std::size_t(j)];
        c.after = best[std::size_t(j) + 1];
        c.lostGrade = c.before.grade - c.after.grade;
        c.lostKopecks = c.before.kopecks - c.after.kopecks;
    }
    analysis.interrupted = options.interrupt && options.interrupt->load();
    analysis.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return analysis;
}

// ---------------------------------------------------------------------------------------------
// The reports

namespace {

// The text padded with spaces to `width` characters (UTF-8 counted by characters, not bytes).
std::string Padded(const std::string& text, std::size_t width) {
    std::size_t chars = 0;
    for (unsigned char ch : text) chars += (ch & 0xC0) != 0x80;
    return chars >= width ? text : text + std::string(width - chars, ' ');
}

std::string OutcomeText(const Reachable& r) {
    char text[64];
    std::snprintf(text, sizeof text, "grade %d, %s grn", r.grade, GrnText(r.kopecks).c_str());
    return text;
}

}  // namespace

std::string AnalysisText(const Analysis& a, const std::string& name) {
    std::string text = "Analysis of " + name + ": " + std::to_string(a.cycles.size()) +
                       (a.cycles.size() == 1 ? " cycle" : " cycles") + "; as played: grade " +
                       std::to_string(a.played.grade) + ", penalty points " +
                       std::to_string(a.played.penaltyPoints) + ", " + GrnText(a.played.kopecks) +
                       " grn left\n";
    if (!a.cycles.empty())
        text += "The best game within reach from 1 June: " + OutcomeText(a.cycles.front().before) + "\n";
    text += "\n" + Padded("cycle", 7) + Padded("dates", 18) + Padded("decisions", 24) +
            Padded("best before", 22) + Padded("best after", 22) + "cost\n";
    int blunders = 0;
    for (const CycleCost& c : a.cycles) {
        char cycle[16];
        std::snprintf(cycle, sizeof cycle, "%s%3d", c.blunder() ? "?? " : "   ", c.cycle);
        std::string cost = "-";
        if (c.lostGrade != 0 || c.lostKopecks != 0) {
            cost = GrnText(c.lostKopecks) + " grn";
            if (c.lostGrade != 0)
                cost = std::to_string(c.lostGrade) + (c.lostGrade == 1 ? " grade, " : " grades, ") + cost;
        }
        text += Padded(cycle, 7) + Padded(DatesText(c.firstDay, c.lastDay), 18) +
                Padded(DecisionsLine(c.decisions), 24) + Padded(OutcomeText(c.before), 22) +
                Padded(OutcomeText(c.after), 22) + cost + "\n";
        if (c.blunder()) {
            ++blunders;
            text += "       a blunder: the best game from here took " + DecisionsLine(c.better()) + "\n";
        }
    }
    text += blunders == 0 ? "\nNo decision lost a grade.\n"
                          : "\n" + std::to_string(blunders) +
                                (blunders == 1 ? " decision lost a grade (marked ?\?).\n"
                                               : " decisions lost a grade (marked ?\?).\n");
    return text;
}

std::string AnalysisCsv(const Analysis& a) {
    std::string csv =
        "cycle,first_day,last_day,pump_out,pump_in,aeration2,aeration3,length,before_grade,"
        "before_money,after_grade,after_money,lost_grade,lost_money\n";
    for (const CycleCost& c : a.cycles) {
        const Decisions& d = c.decisions;
        char row[256];
        std::snprintf(row, sizeof row, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%s,%d,%s,%d,%s\n", c.cycle,
                      c.firstDay, c.lastDay, d[DecPumpOut], d[DecPumpIn], d[DecAerationZone2],
                      d[DecAerationZone3], d[DecCycleLength], c.before.grade,
                      GrnText(c.before.kopecks).c_str(), c.after.grade,
                      GrnText(c.after.kopecks).c_str(), c.lostGrade, GrnText(c.lostKopecks).c_str());
        csv += row;
    }
    return csv;
}

}  // namespace tarnova
