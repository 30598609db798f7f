// The command line of tarnova-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnova {

enum class Mode { Trace, Plot, Summary, Best, Analyse, Help };

struct Options {
    Mode mode = Mode::Trace;
    std::vector<std::string> inputs;  // strategy files (or folders for the summary); "-" is stdin
    std::string plotFile;             // --plot FILE
    int plotWidth = 0;                // --size WxH, in pixels; 0 x 0: the chart's own size
    int plotHeight = 0;
    bool quiet = false;               // --quiet: no trace on standard output with --plot
    std::uint64_t seed = 1;           // --seed N
    double seconds = 10;              // --seconds N
    unsigned threads = 0;             // --threads N; 0: one per core
    std::uint64_t games = 0;          // --games N; 0: no limit but the time (the analysis: its
                                      // own default)
    bool clean = false;               // --clean: no limit broken on any day, June too
    double margin = 0;                // --margin P: per cent of each limit to spare
    std::int32_t step = 1;            // --step N: pumping in multiples of N m3
    bool csv = false;                 // --csv: the analysis as CSV
};

// The most strategies one chart compares.
inline constexpr std::size_t MaxPlotted = 8;

// The sizes a chart may be drawn at (--size), in pixels: from a small projector's up to a print's.
inline constexpr int MinPlotWidth = 640;
inline constexpr int MaxPlotWidth = 4000;
inline constexpr int MinPlotHeight = 480;
inline constexpr int MaxPlotHeight = 3000;

// Reads the arguments (without the program name). On a bad command line returns nothing and
// puts one line for the user into `error`.
std::optional<Options> ParseArguments(const std::vector<std::string>& args, std::string& error);

// The start of both programs: lets a write past a file-size limit fail with EFBIG, to be reported,
// instead of the signal ending the program silently (SIGPIPE keeps its default: a reader that has
// gone away ends the program as it ends any filter), then reads the command line. On a bad one
// says why on standard error and returns nothing; the program then ends with status 2.
std::optional<Options> StartProgram(int argc, char** argv);

extern const char* const Usage;

}  // namespace tarnova
