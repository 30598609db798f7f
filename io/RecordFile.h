// The record of a game played in the window: the decisions of every cycle as a strategy file that
// tarnova-sim replays, headed by what a teacher needs to know about the game.
//
//   # record: tarnova 1
//   # player: ivanov
//   # name: Иван Иванов
//   # computer: class-pc-12
//   # started: 2026-12-12T09:05:11+03:00
//   # finished: 2026-12-12T09:31:40+03:00
//   # grade: 5
//   # penalty: 0
//   # money: 162 грн 0 коп
//   # last_day: 60 (30 июля)
//   # nomoney_day: -
//   # PumpOut PumpIn AerationZone2 AerationZone3 CycleLength
//   194 1279 0 0 7
//   ...
//
// Each header line is "# key: value": a fixed key the tools read back, a value a person reads
// too. A value starts with the figure the tools take (the days as DayNo); "-" stands for none.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "model/GameRunner.h"
#include "model/GameState.h"

namespace io {

// Header keys.
inline constexpr const char* RecordKeyRecord = "record";
inline constexpr const char* RecordKeyPlayer = "player";
inline constexpr const char* RecordKeyName = "name";
inline constexpr const char* RecordKeyComputer = "computer";
inline constexpr const char* RecordKeyStarted = "started";
inline constexpr const char* RecordKeyFinished = "finished";
inline constexpr const char* RecordKeyGrade = "grade";
inline constexpr const char* RecordKeyPenalty = "penalty";
inline constexpr const char* RecordKeyMoney = "money";
inline constexpr const char* RecordKeyLastDay = "last_day";
inline constexpr const char* RecordKeyNoMoneyDay = "nomoney_day";

// Who played, and where.
struct Player {
    std::string login;     // the player's login
    std::string fullName;  // as the system knows it; may be empty
    std::string computer;  // the computer's name
};

// Who played, where and when.
struct RecordInfo : Player {
    std::time_t started = 0;   // when the game's first cycle was started
    std::time_t finished = 0;  // when the game ended
};

// The record's text: the header, then one line of five decisions per cycle played.
std::string RecordText(const RecordInfo& info, const tarnova::GameResult& result,
                       const std::vector<tarnova::Decisions>& cycles);

// A local time as ISO 8601 with its offset from UTC, "2026-12-12T09:31:40+03:00".
std::string LocalTimeText(std::time_t t);

// A time as a record writes it: the local date and time where the game was played, and that
// place's offset from UTC.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int offsetMinutes = 0;  // east of UTC
};

// Reads "2026-12-12T09:31:40+03:00" (also with "Z" or no offset, taken as UTC). False for anything
// else, or for a date or time that does not exist.
bool ParseLocalTimeText(std::string_view text, LocalTime& out);

// The file name of a record: the local date and time it finished, the login and the computer,
// "2026-12-12_09-31-40_ivanov_class-pc-12.txt". Anything but letters, digits, '.', '-' and '_'
// in the login or the computer's name becomes '_'.
std::string RecordFileName(const RecordInfo& info);

// One header line "# key: value" with a key of small letters and '_': true with both parts (the
// value without its surrounding blanks); false for any other line.
bool ParseHeaderLine(std::string_view line, std::string& key, std::string& value);

}  // namespace io
