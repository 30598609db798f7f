// tarnova-plot: the chart program behind tarnova-sim --plot, which starts it with its own
// arguments.

#include <exception>
#include <new>
#include <string>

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
    // Short of memory, Qt and the drawing throw: one message, and the old chart stays as it was.
    try {
        return RunPlot(*options, argc, argv);
    } catch (const std::bad_alloc&) {
        Complain("out of memory: the chart was not drawn");
    } catch (const std::exception& e) {
        Complain(std::string("the chart was not drawn: ") + e.what());
    }
    return 1;
}
