// The settings file.

#include "app/Settings.h"

#include "io/SafeFile.h"

namespace {

constexpr int ZoomBase = 73;  // 'I' is level 0

int HexValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// White space as the C library's formatted read skips it.
bool IsSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The three bytes of the whole record.
std::string SettingsRecord(const Settings& s) {
    static const char Hex[] = "0123456789abcdef";
    return {char(ZoomBase + s.ZoomLevel), Hex[s.TickSetting & 15], s.ShowReport ? '1' : '0'};
}

}  // namespace

Settings ParseSettings(std::string_view bytes) {
    Settings s;
    std::size_t at = 0;
    auto next = [&]() -> int { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; };

    // Zoom level: the byte less 'I'.
    const int zoom = next() - ZoomBase;
    if (zoom >= 0 && zoom <= 3) s.ZoomLevel = zoom;

    // Day duration: one hexadecimal digit after white space. Anything else is left unread for
    // the report byte; unlike the formatted read "%1x", a sign is not taken either.
    int c = next();
    while (c >= 0 && IsSpace(c)) c = next();
    const int digit = c < 0 ? -1 : HexValue(c);
    if (digit < 0) {
        if (c >= 0) --at;
    } else if (digit >= 1 && digit <= 12) {
        s.TickSetting = digit;
    }

    // Report flag: off only for '0'.
    s.ShowReport = next() != '0';
    return s;
}

bool ReadSettingsFile(const char* path, Settings& s) {
    std::string bytes;
    if (io::ReadFileHead(path, SettingsReadLimit, bytes) != io::ReadStatus::Ok) {
        s = Settings{};
        return false;
    }
    s = ParseSettings(bytes);
    return true;
}


bool SaveZoomAtClose(const char* path, const Settings& s) {
    // An existing file keeps every byte but the first; otherwise it is created whole.
    if (io::Exists(path)) return io::ReplaceFile(path, std::string(1, char(ZoomBase + s.ZoomLevel)), true);
    return io::ReplaceFile(path, SettingsRecord(s));
}

bool WriteSettingsFile(const char* path, const Settings& s) {
    return io::ReplaceFile(path, SettingsRecord(s));
}
