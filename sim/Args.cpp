// The command line of tarnova-sim.

#include "sim/Args.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>

#include "io/SafeFile.h"
#include "sim/Analysis.h"
#include "sim/Output.h"
#include "sim/Search.h"
#include "sim/Strategy.h"

namespace tarnova {

// The help text. The ranges it gives for --threads (1 to 1024) and --seconds (above 0, at most a
// day) are the ones ParseArguments checks.
const char* const Usage =
    "usage: tarnova-sim [STRATEGY | -]\n"
    "       tarnova-sim --plot CHART [--size WxH] [--quiet] STRATEGY...\n"
    "       tarnova-sim --summary STRATEGY|FOLDER...\n"
    "       tarnova-sim --best [--seconds N] [--seed N] [--threads N] [--games N]\n"
    "                          [--clean] [--margin P] [--step N]\n"
    "       tarnova-sim --analyse [--csv] [--games N] [--seed N] [--threads N] RECORD\n"
    "\n"
    "Plays whole games of Tarnova without a window.\n"
    "\n"
    "With a strategy alone, plays one game and writes one CSV row per simulated day to standard\n"
    "output. The strategy is read from the file STRATEGY, or from standard input when it is '-'\n"
    "or not given. The grade and the penalty points go to standard error at the end.\n"
    "\n"
    "--plot CHART  also draws the game into CHART: SVG when the name ends in .svg, PNG\n"
    "              when it ends in .png, PDF (one landscape A4 page) when it ends in .pdf.\n"
    "              --size WxH lays the chart out for W x H pixels (default 1600x1200, from\n"
    "              640x480 to 4000x3000), e.g. 1024x768 for a projector; its texts grow and\n"
    "              shrink with it but stay readable. With up to 8 strategies it draws them all\n"
    "              in one chart, one colour each; the trace then has the file as its first\n"
    "              column. --quiet leaves the trace out.\n"
    "--summary     plays every strategy named, and every *.txt file in a folder named and in\n"
    "              its folders, and writes one CSV row per strategy: file, grade, penalty points,\n"
    "              the last day simulated, the money left, the day the money ran out, the error\n"
    "              for a bad file, and a record's player, computer and finish time.\n"
    "--best        searches for the strategy with the best grade and, among equal grades, the\n"
    "              most money left, and prints it as a strategy file. --seconds sets its time\n"
    "              (default 10), --threads the threads (default: one per core), --seed the start\n"
    "              of its random choices (default 1), --games a number of games after which it\n"
    "              stops. The same seed, threads and --games give the same strategy when the\n"
    "              search ends by its games rather than its time. Ctrl-C or SIGTERM stops it\n"
    "              and prints the best strategy found so far (status 130 or 143).\n"
    "              --clean keeps every limit on every day, June too; --margin P keeps each\n"
    "              limit with P per cent to spare (0 to 50) in July, or on every day with\n"
    "              --clean: oxygen at least limit x (1 + P/100), organic and inorganic matter\n"
    "              at most limit x (1 - P/100). With either, only a strategy that keeps them\n"
    "              is printed; when none is found, the search says so (status 1). --step N\n"
    "              makes every PumpOut and PumpIn a multiple of N m3 (1 to 5000), easy to\n"
    "              type. Each line of the strategy follows a comment with its dates.\n"
    "--analyse     weighs every decision of a played game (a record, or any strategy file):\n"
    "              for each cycle, the best grade and money still within reach at its start\n"
    "              and at its end, each found by the search from the game as it stood then,\n"
    "              and what the cycle's decision cost. A decision that lost a grade is marked\n"
    "              '?\?', with the decision the best game from there took. --csv writes CSV\n"
    "              instead, one row per cycle. --games sets the games all the searches share\n"
    "              (default 3000000), --seed the start of their random choices; the same\n"
    "              record, seed and games give the same analysis. Progress goes to standard\n"
    "              error on a terminal. Ctrl-C or SIGTERM stops the searches early; the\n"
    "              analysis of what they found is still written (status 130 or 143).\n"
    "\n"
    "Each line of a strategy that is not blank and does not start with '#' holds the five\n"
    "decisions entered before one cycle:\n"
    "    PumpOut PumpIn AerationZone2 AerationZone3 CycleLength\n"
    "    (0..5000 m3, 0..5000 m3, 0..10 mg/l, 0..10 mg/l, 3..10 days)\n"
    "A line may be at most 4096 bytes long, not counting its end.\n"
    "Cycle n uses line n; once the lines run out the last one repeats. An empty strategy plays\n"
    "0 0 0 0 3.\n"
    "\n"
    "Exit status: 0 when all went well, 1 when the output could not be written, the memory\n"
    "ran out or --best found no strategy that keeps the limits asked for, 2 for a bad command\n"
    "line, a chart that cannot be written, or a strategy that is bad or cannot be read (with\n"
    "--summary: when any of them is).\n";

namespace {

// The whole text must be the number: "12a" fails, and so does an empty string. A value out of
// range for T fails through the error code. For a floating T, from_chars also takes "inf" and
// "nan", so callers check isfinite.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto res = std::from_chars(text.data(), end, value);
    return res.ec == std::errc() && res.ptr == end && !text.empty();
}

// "1024x768" (or "1024X768") within the sizes a chart may have.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x. "10x20x30" leaves "20x30" as the height, which the digit check then
    // refuses.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // Digits only: from_chars would take a minus sign.
    const auto digits = [](const std::string& part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    };
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    return digits(w) && digits(h) && ParseNumber(w, width) && ParseNumber(h, height) &&
           width >= MinPlotWidth && width <= MaxPlotWidth && height >= MinPlotHeight &&
           height <= MaxPlotHeight;
}

// What --size takes, for its messages.
std::string SizeRange() {
    return "WIDTHxHEIGHT in pixels, from " + std::to_string(MinPlotWidth) + "x" +
           std::to_string(MinPlotHeight) + " to " + std::to_string(MaxPlotWidth) + "x" +
           std::to_string(MaxPlotHeight);
}

// The largest margin, as the messages write it.
std::string PercentRange() {
    // %g writes a whole value without decimals, as 50 rather than 50.000000.
    char text[16];
    std::snprintf(text, sizeof text, "%g", MaxMargin);
    return text;
}

}  // namespace

// Reads the arguments in one pass, collecting options and inputs. Then it checks what depends on
// the mode, because the mode may come after the options it governs. On failure it returns nothing
// and sets `error`.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool seenMode = false, seenSearchOption = false, seenSize = false, onlyFiles = false;
    // Only --clean, --seconds, --margin and --step set this. --seed, --threads and --games only
    // set seenSearchOption, which lets them go with --analyse.
    std::string bestOnly;  // the last option seen that goes with --best only
    // The mode options exclude each other, even repeated: "--best --best" fails.
    auto setMode = [&](Mode m, const std::string& arg) {
        if (seenMode) {
            error = "'" + arg + "' cannot be combined with another of --plot, --summary, --best, --analyse";
            return false;
        }
        seenMode = true;
        o.mode = m;
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-", an empty argument and anything not starting with '-' is an input. After "--" every
        // argument is, so a file named "-x" can be given there.
        if (onlyFiles || arg == "-" || arg.empty() || arg[0] != '-') {
            o.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyFiles = true;
            continue;
        }
        // Returns at once, so arguments after it are not checked, while an error before it still
        // fails.
        if (arg == "--help" || arg == "-h") {
            o.mode = Mode::Help;
            return o;
        }
        if (arg == "--quiet") {
            o.quiet = true;
            continue;
        }
        if (arg == "--clean") {
            o.clean = true;
            seenSearchOption = true;
            bestOnly = arg;
            continue;
        }
        if (arg == "--csv") {
            o.csv = true;
            continue;
        }
        if (arg == "--summary" || arg == "--best" || arg == "--analyse") {
            if (!setMode(arg == "--summary" ? Mode::Summary : arg == "--best" ? Mode::Best : Mode::Analyse,
                         arg))
                return {};
            continue;
        }
        // The options that take a value.
        const bool known = arg == "--plot" || arg == "--size" || arg == "--seed" ||
                           arg == "--seconds" || arg == "--threads" || arg == "--games" ||
                           arg == "--margin" || arg == "--step";
        if (!known) {
            error = "unknown option '" + ArgumentInMessage(arg) + "'";
            return {};
        }
        if (i + 1 == args.size()) {
            error = arg == "--plot"   ? "--plot needs the name of the chart file"
                    : arg == "--size" ? "--size needs " + SizeRange() + ", such as 1024x768"
                                      : arg + " needs a number";
            return {};
        }
        // Consumes the value, so the loop goes on after it.
        const std::string& value = args[++i];
        if (arg == "--plot") {
            if (!setMode(Mode::Plot, arg)) return {};
            if (value.empty()) {
                error = "--plot needs the name of the chart file";
                return {};
            }
            o.plotFile = value;
            continue;
        }
        if (arg == "--size") {
            seenSize = true;
            if (!ParseSize(value, o.plotWidth, o.plotHeight)) {
                error = "--size needs " + SizeRange() + ", not '" + ArgumentInMessage(value) + "'";
                return {};
            }
            continue;
        }
        // From here on the option is one of --seed, --seconds, --threads, --games, --margin and
        // --step.
        seenSearchOption = true;
        if (arg == "--seconds" || arg == "--margin" || arg == "--step") bestOnly = arg;
        bool ok = false;
        if (arg == "--seed") {
            ok = ParseNumber(value, o.seed);
        } else if (arg == "--seconds") {
            // isfinite refuses the "inf" and "nan" that from_chars accepts. The upper bound is
            // 86400 seconds.
            ok = ParseNumber(value, o.seconds) && std::isfinite(o.seconds) && o.seconds > 0 &&
                 o.seconds <= 24 * 3600;
        } else if (arg == "--threads") {
            ok = ParseNumber(value, o.threads) && o.threads >= 1 && o.threads <= 1024;
        } else if (arg == "--margin") {
            ok = ParseNumber(value, o.margin) && std::isfinite(o.margin) && o.margin >= 0 &&
                 o.margin <= MaxMargin;
        } else if (arg == "--step") {
            // A step may be as large as the largest PumpOut.
            ok = ParseNumber(value, o.step) && o.step >= 1 && o.step <= DecisionRanges[DecPumpOut].max;
        } else {
            ok = ParseNumber(value, o.games) && o.games >= 1;
        }
        if (!ok) {
            error = arg + " needs " +
                    (arg == "--seconds"   ? "a number of seconds above 0, at most a day"
                     : arg == "--threads" ? "a whole number from 1 to 1024"
                     : arg == "--margin"  ? "a percentage from 0 to " + PercentRange() + ", such as 5"
                     : arg == "--step"    ? "a whole number of m3 from 1 to " +
                                             std::to_string(DecisionRanges[DecPumpOut].max)
                     : arg == "--games"   ? "a whole number above 0"
                                          : "a whole number from 0 to 18446744073709551615") +
                    ", not '" + ArgumentInMessage(value) + "'";
            return {};
        }
    }

    // These checks follow the loop, because the mode can be named after the option.
    if (o.quiet && o.mode != Mode::Plot) {
        error = "--quiet goes with --plot only";
        return {};
    }
    if (seenSize && o.mode != Mode::Plot) {
        error = "--size goes with --plot only";
        return {};
    }
    // Passes for --best, or for --analyse when no --best-only option came. "--analyse --seed 5 r"
    // passes, "--analyse --seconds 3 r" fails. The message names only the last such option seen.
    if (seenSearchOption && o.mode != Mode::Best && (o.mode != Mode::Analyse || !bestOnly.empty())) {
        error = o.mode == Mode::Analyse
                    ? bestOnly + " goes with --best only; --analyse takes --games, --seed and --threads"
                    : "--seed, --seconds, --threads, --games, --clean, --margin and --step go with "
                      "--best only (--games, --seed and --threads also with --analyse)";
        return {};
    }
    if (o.csv && o.mode != Mode::Analyse) {
        error = "--csv goes with --analyse only";
        return {};
    }
    // --games has a lower ceiling with --analyse than with --best.
    if (o.mode == Mode::Analyse && o.games > MaxAnalysisGames) {
        error = "--games with --analyse needs a whole number from 1 to " + std::to_string(MaxAnalysisGames);
        return {};
    }
    // Standard input can be read only once, so it may be named only once.
    if (std::count(o.inputs.begin(), o.inputs.end(), "-") > 1) {
        error = "standard input ('-') can be read only once";
        return {};
    }
    switch (o.mode) {
    case Mode::Trace:
        if (o.inputs.size() > 1) {
            error = "too many arguments";
            return {};
        }
        // With no file named, the strategy comes from standard input; --plot does the same below.
        if (o.inputs.empty()) o.inputs.push_back("-");
        break;
    case Mode::Plot:
        if (o.inputs.empty()) o.inputs.push_back("-");
        if (o.inputs.size() > MaxPlotted) {
            error = "--plot draws at most " + std::to_string(MaxPlotted) + " strategies, not " +
                    std::to_string(o.inputs.size());
            return {};
        }
        break;
    case Mode::Summary:
        if (o.inputs.empty()) {
            error = "--summary needs at least one strategy file or folder";
            return {};
        }
        break;
    case Mode::Best:
        if (!o.inputs.empty()) {
            error = "--best takes no strategy file";
            return {};
        }
        break;
    case Mode::Analyse:
        if (o.inputs.size() != 1) {
            error = o.inputs.empty() ? "--analyse needs the record of a game ('-': standard input)"
                                     : "--analyse takes one record, not " + std::to_string(o.inputs.size());
            return {};
        }
        break;
    case Mode::Help: break;
    }
    return o;
}

std::optional<Options> StartProgram(int argc, char** argv) {
    // With SIGXFSZ ignored, a write past the file size limit fails with an error instead of ending
    // the process.
    std::signal(SIGXFSZ, SIG_IGN);
    io::RemoveTemporaryFilesOnSignals();
    std::string error;
    std::optional<Options> options =
        ParseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    // The message points to --help. The caller gets nothing, which tells it the command line was
    // refused.
    if (!options) Complain(error + " (see tarnova-sim --help)");
    return options;
}

}  // namespace tarnova
