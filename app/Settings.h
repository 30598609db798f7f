// The settings file "tarnova.ini": three bytes for the zoom level, the day duration and the
// end-of-cycle report, in the working folder. Plain C++, so that the exhaustive and fuzz tests
// reach the reader without windows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr const char* SettingsFileName = "tarnova.ini";

struct Settings {
    int ZoomLevel = 0;      // 0..3, stored as 'I'..'L'
    int TickSetting = 6;    // quarter seconds 1..12, stored as one hexadecimal digit
    bool ShowReport = true; // stored as '1' or '0'
};

// The day timer's interval in milliseconds for a day duration of `tickSetting` quarter seconds.
inline constexpr int DayInterval(int tickSetting) { return tickSetting * 250; }

// The message texts, UTF-8.
inline constexpr const char* LoadErrorText =
    "Ошибка при открытии файла \"tarnova.ini\".  Установки программы будут установлены по умолчанию.";
inline constexpr const char* SaveErrorText =
    "Ошибка при открытии файла \"tarnova.ini\". Установки программы не будут сохранены.";
inline constexpr const char* CreateErrorText =
    "Ошибка при создании файла \"tarnova.ini\". Установки программы не будут сохранены.";

// How much of the file the reader looks at. The record is three bytes; only white space before
// the day digit can push a meaningful byte further, and beyond this much it counts as the end.
inline constexpr std::size_t SettingsReadLimit = 64 * 1024;

// The settings that the bytes of a file give: each missing or bad byte takes its default.
Settings ParseSettings(std::string_view bytes);

// Reads the file into `s`. A short or malformed file gives the default for each missing or bad
// byte. Returns false, with all defaults, when the file cannot be opened or read at all; anything
// but a regular file (a folder, a named pipe, a device) counts as such, and nothing blocks.
bool ReadSettingsFile(const char* path, Settings& s);

// At exit: rewrites only the zoom byte of an existing file, or creates the file with the whole
// record. Returns false when the file could not be written; the old file is then unchanged.
bool SaveZoomAtClose(const char* path, const Settings& s);

// The setup dialog: replaces the file with the whole record. Returns false when the file could not
// be written; the old file is then unchanged.
bool WriteSettingsFile(const char* path, const Settings& s);
