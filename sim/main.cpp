// tarnova-sim: plays whole games headless from strategy files: the daily trace as CSV, a chart of
// the games, a summary of many strategies, or the search for the best strategy.

#include <unistd.h>

#include <atomic>
#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "sim/Analysis.h"
#include "sim/Args.h"
#include "sim/Output.h"
#include "sim/PlotProgram.h"
#include "sim/Search.h"
#include "sim/Strategy.h"
#include "sim/Summary.h"
#include "sim/Trace.h"

using namespace tarnova;

namespace {

// Reads the one strategy named, or says in one line why it cannot.
bool LoadOne(const Options& o, std::vector<Decisions>& cycles) {
    std::string message;
    if (LoadStrategy(o.inputs[0], cycles, message)) return true;
    Complain(message);
    return false;
}

int RunTrace(const Options& o) {
    std::vector<Decisions> cycles;
    if (!LoadOne(o, cycles)) return 2;
    const GameRecord record = RecordGame(cycles);
    if (!WriteOutput(TraceCsv(record), "trace")) return 1;
    return WriteAll(stderr, GradeLine(record.grade, record.penaltyPoints)) == 0 ? 0 : 1;
}

int RunSummary(const Options& o) {
    std::vector<SummaryRow> rows = CollectStrategies(o.inputs);
    PlayStrategies(rows);
    if (!WriteOutput(SummaryCsv(rows), "summary")) return 1;
    for (const SummaryRow& row : rows)
        if (!row.error.empty()) return 2;
    return 0;
}

// Set by SIGINT and SIGTERM while the search runs: it then stops and still prints its best.
std::atomic<bool> interrupted{false};
std::atomic<int> interruptSignal{0};

void Interrupt(int signal) {
    interruptSignal.store(signal);
    interrupted.store(true);
}

// Lets SIGINT and SIGTERM stop a search, which then still gives what it found.
void CatchInterrupts() {
    struct sigaction action {};
    action.sa_handler = Interrupt;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
}

int RunBest(const Options& o) {
    SearchOptions search;
    search.seed = o.seed;
    search.seconds = o.seconds;
    search.games = o.games;
    search.clean = o.clean;
    search.margin = o.margin;
    search.step = o.step;
    search.threads = ThreadsFor(o.threads);
    search.interrupt = &interrupted;
    CatchInterrupts();

    // Progress only where somebody watches: on a terminal, one line rewritten in place. It is a
    // courtesy: a standard error that cannot be written changes nothing of the outcome.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::function<void(const SearchProgress&)> progress;
    if (terminal)
        progress = [](const SearchProgress& p) {
            char line[160];
            const double rate = p.seconds > 0 ? double(p.games) / p.seconds : 0.0;
            if (p.found)
                std::snprintf(line, sizeof line,
                              "\r%6.1f s  %9.0f games/s  best: grade %d, penalty points %d, %.2f grn ",
                              p.seconds, rate, p.grade, p.penaltyPoints, double(p.kopecks) / 100);
            else
                std::snprintf(line, sizeof line,
                              "\r%6.1f s  %9.0f games/s  nothing that keeps the limits yet ",
                              p.seconds, rate);
            WriteAll(stderr, line);
        };
    const SearchResult found = FindBestStrategy(search, progress);
    if (terminal) WriteAll(stderr, "\n");
    if (found.threads == 0) {
        Complain("cannot start a thread for the search: " + found.threadError);
        return 1;
    }
    if (found.threads < found.threadsAsked)
        Complain("started " + std::to_string(found.threads) + " of " +
                 std::to_string(found.threadsAsked) + " threads (" + found.threadError +
                 "); searching with those");
    char stats[160];
    std::snprintf(stats, sizeof stats, "searched %llu games in %.1f s (%.0f games/s) on %u threads\n",
                  static_cast<unsigned long long>(found.games), found.seconds,
                  found.seconds > 0 ? double(found.games) / found.seconds : 0.0, found.threads);
    // Nothing is printed rather than a strategy that breaks what was asked (there may be none:
    // on 1 June zone 1 already holds more inorganic matter than a few per cent below its limit).
    if (!found.found) {
        char margin[64] = "";
        if (o.margin > 0) std::snprintf(margin, sizeof margin, " with %g %% to spare", o.margin);
        Complain("no strategy found that keeps every limit" + std::string(margin) +
                 (o.clean ? " on every day" : " in July") + " (searched " +
                 std::to_string(found.games) + " games); there may be none: try " +
                 (o.margin > 0 ? "a smaller --margin or " : "") + "more --seconds");
        return 1;
    }
    // Stopped by a signal, the search still gives the best strategy it found, whole.
    if (!WriteOutput(StrategyText(found, o.seed), "strategy")) return 1;
    WriteAll(stderr, stats);
    return interrupted.load() ? 128 + interruptSignal.load() : 0;
}

int RunAnalyse(const Options& o) {
    std::vector<Decisions> cycles;
    if (!LoadOne(o, cycles)) return 2;
    AnalysisOptions analyse;
    analyse.seed = o.seed;
    if (o.games != 0) analyse.games = o.games;
    analyse.threads = ThreadsFor(o.threads);
    analyse.interrupt = &interrupted;
    CatchInterrupts();
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    std::function<void(double)> progress;
    if (terminal)
        progress = [](double done) {
            char line[64];
            std::snprintf(line, sizeof line, "\ranalysing: %3.0f %% ", 100 * done);
            WriteAll(stderr, line);
        };
    const Analysis analysis = AnalyseGame(cycles, analyse, progress);
    if (terminal) WriteAll(stderr, "\n");
    const std::string name = o.inputs[0] == "-" ? "standard input" : o.inputs[0];
    if (!WriteOutput(o.csv ? AnalysisCsv(analysis) : AnalysisText(analysis, name), "analysis")) return 1;
    char stats[128];
    std::snprintf(stats, sizeof stats, "searched %llu games in %.1f s\n",
                  static_cast<unsigned long long>(analysis.games), analysis.seconds);
    WriteAll(stderr, stats);
    return interrupted.load() ? 128 + interruptSignal.load() : 0;
}

int Run(const Options& o, char** argv) {
    switch (o.mode) {
    case Mode::Help: return WriteOutput(Usage, "usage") ? 0 : 1;
    case Mode::Trace: return RunTrace(o);
    case Mode::Plot: return StartPlotProgram(argv);
    case Mode::Summary: return RunSummary(o);
    case Mode::Best: return RunBest(o);
    case Mode::Analyse: return RunAnalyse(o);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = StartProgram(argc, argv);
    if (!options) return 2;
    try {
        return Run(*options, argv);
    } catch (const std::bad_alloc&) {
        Complain("out of memory");
    } catch (const std::exception& e) {
        Complain(e.what());
    }
    return 1;
}
