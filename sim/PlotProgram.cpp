// Handing --plot over to the chart program.

#include "sim/PlotProgram.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "sim/Output.h"
#include "sim/Strategy.h"

namespace tarnova {

int StartPlotProgram(char** argv) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        Complain(std::string("cannot find the chart program: ") + std::strerror(errno));
        return 2;
    }
    std::string folder(self, std::size_t(n));
    folder.erase(folder.rfind('/') + 1);
    const std::string candidates[] = {folder + "tarnova-plot", folder + TARNOVA_PLOT_FROM_BINDIR};
    // The reason told is that of the first candidate that is there at all: a chart program that
    // may not be run says so, not that there is none.
    int error = 0;
    const std::string* failed = &candidates[1];
    for (const std::string& program : candidates) {
        if (::access(program.c_str(), X_OK) == 0) {
            argv[0] = const_cast<char*>(program.c_str());
            ::execv(program.c_str(), argv);
        }
        if (error == 0 || error == ENOENT) {
            error = errno;
            failed = &program;
        }
    }
    Complain("cannot start the chart program " + ShownInMessage(*failed) + ": " + std::strerror(error));
    return 2;
}

}  // namespace tarnova
