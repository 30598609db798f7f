// The settings file's reading rule, written out on its own from the file format, so that the
// game's reader can be checked against it byte for byte.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <locale>

#include "app/Settings.h"

namespace rule {

// Byte 0: the zoom level is the byte less 73 when that is 0..3, else 0.
// Then "%1x": white space is skipped, at most one hexadecimal digit of either case is taken, and
// a byte that is not one stays for the next field; a value outside 1..12, or no digit, gives 6.
// Then the report flag: off only for the byte '0'; on at the end of the file.
inline Settings SettingsByRule(const unsigned char* b, std::size_t n) {
    const std::locale& c = std::locale::classic();
    Settings r{0, 6, true};
    std::size_t i = 0;
    if (n > 0) {
        const int level = int(b[0]) - 73;
        r.ZoomLevel = level >= 0 && level <= 3 ? level : 0;
        i = 1;
    }
    while (i < n && b[i] < 128 && std::isspace(char(b[i]), c)) ++i;
    if (i < n && b[i] < 128 && std::isxdigit(char(b[i]), c)) {
        const char digit[2] = {char(b[i]), '\0'};
        const long v = std::strtol(digit, nullptr, 16);
        r.TickSetting = v >= 1 && v <= 12 ? int(v) : 6;
        ++i;
    }
    r.ShowReport = !(i < n && b[i] == '0');
    return r;
}

inline bool InRange(const Settings& s) {
    return s.ZoomLevel >= 0 && s.ZoomLevel <= 3 && s.TickSetting >= 1 && s.TickSetting <= 12;
}

inline bool Same(const Settings& a, const Settings& b) {
    return a.ZoomLevel == b.ZoomLevel && a.TickSetting == b.TickSetting && a.ShowReport == b.ShowReport;
}

}  // namespace rule
