// The daily trace of a played game as CSV.
#pragma once

#include <string>

#include "sim/Record.h"

namespace tarnova {

// The CSV header and one row per simulated day.
std::string TraceCsv(const GameRecord& record);

}  // namespace tarnova
