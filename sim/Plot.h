// tarnova-sim --plot: plays the strategies, draws their chart and writes their trace.
#pragma once

#include "sim/Args.h"

namespace tarnova {

// Plays the strategies of `o`, draws them into o.plotFile and writes the trace to standard output
// (unless o.quiet): one strategy's as a plain run writes it, several as one table with the file
// in front of each row. Returns the exit status.
int RunPlot(const Options& o, int argc, char** argv);

}  // namespace tarnova
