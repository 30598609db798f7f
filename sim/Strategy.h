// Reading a strategy file: the decisions entered before each cycle, one line per cycle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/GameState.h"

namespace tarnova {

// The longest line a strategy may hold, not counting its end ("\n" or "\r\n").
inline constexpr std::size_t MaxLineLength = 4096;

// The bytes of a strategy, as they arrive.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Puts up to `size` bytes into `buffer` and returns how many: 0 at the end of the input,
    // -1 with errno set when the input cannot be read.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
};

// An open file descriptor, read with read(2); the caller keeps it and closes it.
class DescriptorSource : public ByteSource {
public:
    // With `limit`, more than that many bytes fail as a read with EFBIG: a file that grows while
    // it is read is not read for ever.
    explicit DescriptorSource(int fd, std::uint64_t limit = 0) : fd_(fd), limit_(limit) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override;

private:
    int fd_;
    std::uint64_t limit_;
    std::uint64_t read_ = 0;
};

// Bytes in memory, handed out at most `chunk` bytes at a time (to try the reading across every
// kind of split).
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes, std::size_t chunk = SIZE_MAX)
        : rest_(bytes), chunk_(chunk == 0 ? 1 : chunk) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override;

private:
    std::string_view rest_;
    std::size_t chunk_;
};

// The decisions of the first MaxCycles cycles in file order. On failure `cycles` is empty and
// either `error` names the line and the field, or `readErrno` tells why the input could not be read.
// The "# key: value" lines at the head of a record (io/RecordFile.h), in file order.
using RecordHeader = std::vector<std::pair<std::string, std::string>>;

// The value of a header key, or empty.
std::string HeaderValue(const RecordHeader& header, std::string_view key);
// The same, empty also where the record wrote "-" for none.
std::string HeaderField(const RecordHeader& header, std::string_view key);

struct Strategy {
    std::vector<Decisions> cycles;
    RecordHeader header;  // the header lines before the first decisions; each key once
    std::string error;  // one printable line such as "line 3: field 2 (PumpIn): ...", or empty
    int readErrno = 0;

    bool ok() const { return error.empty() && readErrno == 0; }
};

// A UTF-8 byte-order mark at the very start is skipped. Lines that are blank or start with '#' are
// skipped; every other line holds the five decisions
// "PumpOut PumpIn AerationZone2 AerationZone3 CycleLength" as integers within the decision
// dialog's ranges. Every line is checked, however many there are; memory stays bounded by the
// line length and MaxCycles whatever the input, and reading stops at the first bad line.
Strategy ReadStrategy(ByteSource& in);
Strategy ReadStrategy(std::string_view bytes);
Strategy ReadStrategyFd(int fd, std::uint64_t maxBytes = 0);

// One line of decisions as a strategy file holds it: "4431 4068 1 1 3".
std::string DecisionsLine(const Decisions& d);

// Text from outside (a file name, an argument) made safe for a one-line message: control bytes,
// invalid UTF-8 and invisible characters as \xNN. An argument is also cut after 40 bytes.
std::string ShownInMessage(std::string_view text);
std::string ArgumentInMessage(std::string_view argument);

// Reads the strategy named on the command line, or standard input for "-". On failure returns
// false with one line for the user in `message`, e.g. "plan.txt: line 3: field 2 (PumpIn): ...".
// With `header`, the record's header lines too. With `regularOnly`, anything but a regular file
// (a named pipe, a device, even one swapped in after a look) is refused without waiting on it.
// With `noFollow`, a symbolic link in the file's place is not followed (ELOOP). With `maxBytes`, a
// file that holds more (even one that grows while it is read) fails with EFBIG.
bool LoadStrategy(const std::string& path, std::vector<Decisions>& cycles, std::string& message,
                  RecordHeader* header = nullptr, bool regularOnly = false, bool noFollow = false,
                  std::uint64_t maxBytes = 0);

}  // namespace tarnova
