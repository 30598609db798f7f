// tarnova-sim: plays one whole game headless from a strategy file and writes the daily trace as CSV.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Strategy.h"
#include "Output.h"
#include "Trace.h"

using namespace tarnova;

namespace {

const char* const Usage =
    "usage: tarnova-sim [STRATEGY | -]\n"
    "\n"
    "Plays one whole game of Tarnova without a window and writes one CSV row per simulated day\n"
    "to standard output. The strategy is read from the file STRATEGY, or from standard input\n"
    "when it is '-' or not given.\n"
    "\n"
    "Each line that is not blank and does not start with '#' holds the five decisions entered\n"
    "before one cycle:\n"
    "    PumpOut PumpIn AerationZone2 AerationZone3 CycleLength\n"
    "    (0..5000 m3, 0..5000 m3, 0..10 mg/l, 0..10 mg/l, 3..10 days)\n"
    "A line may be at most 4096 bytes long, not counting its end.\n"
    "Cycle n uses line n; once the lines run out the last one repeats. An empty strategy plays\n"
    "0 0 0 0 3. The grade and the penalty points go to standard error at the end.\n"
    "\n"
    "Exit status: 0 when the game was played, 1 when the output could not be written, 2 for a\n"
    "bad strategy or one that cannot be read.\n";

// Writes all of `text` to standard output and closes it; on failure tells what failed.
bool Output(std::string_view text, const char* what) {
    int error = WriteAll(stdout, text);
    const int closeError = CloseStream(stdout);
    if (error == 0) error = closeError;
    if (error == 0) return true;
    Complain(std::string("writing the ") + what + ": " + std::strerror(error));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with EFBIG and is reported, instead of the signal
    // ending the program silently. SIGPIPE keeps its default: a reader that has gone away ends
    // the program as it ends any filter.
    std::signal(SIGXFSZ, SIG_IGN);

    std::string path = "-";
    if (argc > 2) {
        Complain("too many arguments");
        std::fputs(Usage, stderr);
        return 2;
    }
    if (argc == 2) {
        path = argv[1];
        if (path == "--help" || path == "-h") return Output(Usage, "usage") ? 0 : 1;
    }

    std::vector<Decisions> cycles;
    std::string message;
    if (!LoadStrategy(path, cycles, message)) {
        Complain(message);
        return 2;
    }

    const PlayedGame game = PlayGame(cycles);
    if (!Output(game.trace, "trace")) return 1;
    const std::string summary = "grade " + std::to_string(game.grade) + ", penalty points " +
                                std::to_string(game.penaltyPoints) + "\n";
    return WriteAll(stderr, summary) == 0 ? 0 : 1;
}
