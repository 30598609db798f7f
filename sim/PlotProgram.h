// The charts are drawn by a program of their own, tarnova-plot, so that the simulator itself
// starts without loading Qt.
#pragma once

namespace tarnova {

// Runs tarnova-plot in place of this process with the same arguments: beside this program (in
// the build tree) or in its libexec folder (where it is installed). Returns only when it cannot,
// with exit status 2 after one line for the user.
int StartPlotProgram(char** argv);

}  // namespace tarnova
