// tarnova-plot: the chart program behind tarnova-sim --plot, which starts it with its own
// arguments.

#include "sim/Args.h"
#include "sim/Output.h"
#include "sim/Plot.h"

using namespace tarnova;

int main(int argc, char** argv) {
    const std::optional<Options> options = StartProgram(argc, argv);
    if (!options) return 2;
    if (options->mode != Mode::Plot) {
        Complain("tarnova-plot draws charts only; it is started by tarnova-sim --plot");
        return 2;
    }
    return RunPlot(*options, argc, argv);
}
