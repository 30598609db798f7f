// Runs one settings write as whatever user starts it, for the tests of files that user may not
// write. Usage: settings_probe save|write PATH ZOOM TICK REPORT; exit 0 when the write succeeded,
// 1 when it failed, 2 for bad arguments.

#include <cstdlib>
#include <cstring>

#include "app/Settings.h"

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    const Settings s{std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]) != 0};
    if (std::strcmp(argv[1], "save") == 0) return SaveZoomAtClose(argv[2], s) ? 0 : 1;
    if (std::strcmp(argv[1], "write") == 0) return WriteSettingsFile(argv[2], s) ? 0 : 1;
    return 2;
}
