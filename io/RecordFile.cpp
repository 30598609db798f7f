// The record of a game played in the window.

#include "io/RecordFile.h"

#include <cstdio>

namespace io {

namespace {

// Every header line has the form "# key: value". An empty value is written as "-", so an empty
// full name gives "# name: -".
void AddLine(std::string& text, const char* key, const std::string& value) {
    text += "# ";
    text += key;
    text += ": ";
    text += value.empty() ? "-" : value;
    text += '\n';
}

// A value from outside (a name from the system) on one line: control characters become blanks.
std::string OneLine(std::string_view value) {
    std::string out;
    // The cast to unsigned char lets the bytes of multi-byte UTF-8 letters through unchanged.
    // Bytes below 0x20 and DEL become blanks, so a value cannot break its line or start a new one.
    for (char c : value) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
    return out;
}

std::string DayValue(int dayNo) {
    // A day number of 0 stands for none and gives "-". Any other number is written first and its
    // date follows in brackets.
    return dayNo == 0 ? "-" : std::to_string(dayNo) + " (" + tarnova::DateText(dayNo) + ")";
}

// Letters, digits, '.', '-' and '_' kept, anything else '_'; never empty, never hidden.
std::string FileNamePart(std::string_view text) {
    std::string out;
    // At most the first 64 bytes are used. Each byte of a non-ASCII letter becomes its own '_', so
    // a two-byte letter gives "__". An empty result becomes "_", and ".x" becomes "_.x".
    for (char c : text.substr(0, 64)) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '-' || c == '_';
        out += kept ? c : '_';
    }
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out;
}

}  // namespace

std::string LocalTimeText(std::time_t t) {
    std::tm local{};
    // A time that localtime_r cannot convert is written as "-", the same as none.
    if (!::localtime_r(&t, &local)) return "-";
    char stamp[32];
    char offset[8];
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local) == 0 ||
        std::strftime(offset, sizeof offset, "%z", &local) != 5)
        return "-";
    // ISO 8601 writes the offset with a colon: +0300 becomes +03:00.
    return std::string(stamp) + std::string(offset, 3) + ":" + std::string(offset + 3, 2);
}

bool ParseLocalTimeText(std::string_view text, LocalTime& out) {
    // Fixed-width digits at fixed places, so that "2026-1-2" or "+3" are refused.
    auto number = [&](std::size_t at, std::size_t width, int& value) {
        if (at + width > text.size()) return false;
        value = 0;
        for (std::size_t i = at; i < at + width; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        return true;
    };
    LocalTime t;
    // The date and time fill positions 0 to 18, "YYYY-MM-DDTHH:MM:SS", with their separators
    // checked at fixed places.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || !number(0, 4, t.year) || !number(5, 2, t.month) ||
        !number(8, 2, t.day) || !number(11, 2, t.hour) || !number(14, 2, t.minute) ||
        !number(17, 2, t.second))
        return false;
    // After the seconds comes either nothing, "Z", or exactly "+hh:mm" / "-hh:mm". The zone's
    // digits are read at positions 20 and 23 of the whole text, which are zone[1] and zone[4].
    const std::string_view zone = text.substr(19);
    if (zone == "Z" || zone.empty()) {
        t.offsetMinutes = 0;
    } else {
        int hours = 0, minutes = 0;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' ||
            !number(20, 2, hours) || !number(23, 2, minutes) || minutes > 59 || hours * 60 + minutes > 14 * 60)
            return false;
        // The offset is at most 14 hours, and its sign applies to the whole amount: "-03:30" gives
        // −210 minutes.
        t.offsetMinutes = (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    }
    // Gregorian leap years: 2028 and 2000 are leap years, 1900 is not.
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    static constexpr int MonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Years before 1970 are refused, and the day is checked against its month's length: 2027-02-29
    // fails, 2028-02-29 passes. A second of 60 is refused.
    if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > MonthDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return false;
    // out is written only when every check has passed.
    out = t;
    return true;
}

std::string RecordText(const RecordInfo& info, const tarnova::GameResult& result,
                       const std::vector<tarnova::Decisions>& cycles) {
    std::string text;
    // The first header line names the format and its version for the tools that read the record
    // back.
    AddLine(text, RecordKeyRecord, "tarnova 1");
    AddLine(text, RecordKeyPlayer, OneLine(info.login));
    AddLine(text, RecordKeyName, OneLine(info.fullName));
    AddLine(text, RecordKeyComputer, OneLine(info.computer));
    AddLine(text, RecordKeyStarted, LocalTimeText(info.started));
    AddLine(text, RecordKeyFinished, LocalTimeText(info.finished));
    AddLine(text, RecordKeyGrade, std::to_string(result.grade));
    AddLine(text, RecordKeyPenalty, std::to_string(result.penaltyPoints));
    AddLine(text, RecordKeyMoney, std::to_string(result.moneyGrn) + " грн " +
                                      std::to_string(result.moneyKop) + " коп");
    AddLine(text, RecordKeyLastDay, DayValue(result.lastDay));
    AddLine(text, RecordKeyNoMoneyDay, DayValue(result.noMoneyDay));
    // A column heading in the header's "# " form precedes the cycles. Each cycle then gives one
    // line with its decisions separated by single blanks.
    text += "# PumpOut PumpIn AerationZone2 AerationZone3 CycleLength\n";
    for (const tarnova::Decisions& d : cycles) {
        for (std::size_t f = 0; f < d.size(); ++f) {
            if (f) text += ' ';
            text += std::to_string(d[f]);
        }
        text += '\n';
    }
    return text;
}

std::string RecordFileName(const RecordInfo& info) {
    std::tm local{};
    // When localtime_r fails, this all-zero stamp keeps the name's shape.
    char stamp[32] = "0000-00-00_00-00-00";
    if (::localtime_r(&info.finished, &local))
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // The login and the computer's name are cleaned separately, so a login "a b" on "pc 1" gives
    // "…_a_b_pc_1.txt".
    return std::string(stamp) + "_" + FileNamePart(info.login) + "_" + FileNamePart(info.computer) +
           ".txt";
}

bool ParseHeaderLine(std::string_view line, std::string& key, std::string& value) {
    // Lines that do not begin with "# " are not headers.
    if (line.size() < 2 || line[0] != '#' || line[1] != ' ') return false;
    std::size_t i = 2;
    const std::size_t keyStart = i;
    while (i < line.size() && ((line[i] >= 'a' && line[i] <= 'z') || line[i] == '_')) ++i;
    // A key is 1 to 32 small letters or '_', followed directly by ':'. The column heading "#
    // PumpOut …" fails at its capital letter, and "# key : x" fails at the blank.
    if (i == keyStart || i - keyStart > 32 || i >= line.size() || line[i] != ':') return false;
    key.assign(line.substr(keyStart, i - keyStart));
    ++i;
    // Blanks and tabs are stripped on both sides of the value, and a trailing CR is dropped too,
    // so files with CRLF line ends read the same. "# key:" gives an empty value and still returns
    // true.
    std::size_t end = line.size();
    while (i < end && (line[i] == ' ' || line[i] == '\t')) ++i;
    while (end > i && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
    value.assign(line.substr(i, end - i));
    return true;
}

}  // namespace io
