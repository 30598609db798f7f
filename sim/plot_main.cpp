// tarnova-plot: the chart program behind tarnova-sim --plot, which starts it with its own
// arguments.

#include <csignal>

#include "Args.h"
#include "Output.h"
#include "Plot.h"

using namespace tarnova;

int main(int argc, char** argv) {
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    const std::optional<Options> options =
        ParseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        Complain(error + " (see tarnova-sim --help)");
        return 2;
    }
    if (options->mode != Mode::Plot) {
        Complain("tarnova-plot draws charts only; it is started by tarnova-sim --plot");
        return 2;
    }
    return RunPlot(*options, argc, argv);
}
