// Reading a strategy file, and the bytes of the input shown safely in messages.

#include "sim/Strategy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "io/RecordFile.h"

namespace tarnova {

std::ptrdiff_t DescriptorSource::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0 && limit_ != 0 && (read_ += std::uint64_t(n)) > limit_) {
            errno = EFBIG;
            return -1;
        }
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // A descriptor left non-blocking by whoever handed it over: wait for the bytes.
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, -1) < 0 && errno != EINTR) return -1;
            continue;
        }
        return -1;
    }
}

std::ptrdiff_t MemorySource::Read(char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, chunk_, rest_.size()});
    std::memcpy(buffer, rest_.data(), n);
    rest_.remove_prefix(n);
    return static_cast<std::ptrdiff_t>(n);
}

namespace {

// Messages show the bytes of the input as text that stays on one line whatever the bytes are.

// How many bytes of a token a message quotes before it cuts it short with "...".
constexpr std::size_t QuotedTokenLength = 40;

// The length of the valid UTF-8 sequence that starts at s[i] and its code point, or 0 when the
// byte there does not start one (stray continuation bytes, overlong forms, surrogates, code points
// above U+10FFFF, sequences cut short).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead < 0xC2) {
        return 0;
    } else if (lead < 0xE0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead < 0xF0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead < 0xF5) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (s.size() - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Characters that a terminal does not show as themselves: the controls, and the invisible ones
// that break the line, reorder the text around them or show nothing at all (a byte-order mark
// in the middle of a line among them).
bool ShownEscaped(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF || cp == 0xFFFE || cp == 0xFFFF;
}

void PutEscaped(std::string& out, unsigned char byte) {
    static const char Hex[] = "0123456789abcdef";
    out += "\\x";
    out += Hex[byte >> 4];
    out += Hex[byte & 0xF];
}

// The bytes as printable text on one line: control bytes (NUL, the other C0 controls, DEL, the C1
// controls), bytes that are not part of valid UTF-8 and the invisible characters that would hide or
// reorder text on a terminal are written as \xNN, a backslash as \\. Other valid UTF-8 stays as is.
std::string Printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(bytes, i, cp);
        if (length == 0) {
            PutEscaped(out, static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        if (cp == '\\')
            out += "\\\\";
        else if (ShownEscaped(cp))
            for (std::size_t k = 0; k < length; ++k)
                PutEscaped(out, static_cast<unsigned char>(bytes[i + k]));
        else
            out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

// A token of the input for a message: at most QuotedTokenLength bytes of it, cut between two
// characters and followed by "..." when it is longer, then made Printable.
std::string TokenForMessage(std::string_view token) {
    if (token.size() <= QuotedTokenLength) return Printable(token);
    // Cut before the first character that would not fit whole; a byte that is not valid UTF-8
    // counts as a character of its own.
    std::size_t cut = 0;
    for (;;) {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(token, cut, cp);
        const std::size_t step = length == 0 ? 1 : length;
        if (cut + step > QuotedTokenLength) break;
        cut += step;
    }
    return Printable(token.substr(0, cut)) + "...";
}

// Splits the input into lines through a buffer of fixed size. A line is kept only up to the limit,
// so a line that is too long is found without reading the rest of it.
class LineReader {
public:
    enum class Status { Line, End, TooLong, Failed };

    explicit LineReader(ByteSource& in) : in_(in) { line_.reserve(MaxLineLength + 1); }

    // The next line into line(), without its end.
    Status Next() {
        if (!started_) {
            started_ = true;
            while (end_ < Bom.size() && !eof_)
                if (!Fill()) return Status::Failed;
            if (end_ >= Bom.size() && std::memcmp(buffer_.data(), Bom.data(), Bom.size()) == 0)
                pos_ = Bom.size();
        }
        line_.clear();
        bool any = false;
        for (;;) {
            if (pos_ == end_) {
                if (eof_) return any ? Finish() : Status::End;
                if (!Fill()) return Status::Failed;
                continue;
            }
            any = true;
            const char* start = buffer_.data() + pos_;
            const char* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - pos_));
            const std::size_t take = newline ? std::size_t(newline - start) : end_ - pos_;
            // One byte over the limit may still be the '\r' of a "\r\n"; Finish decides.
            if (line_.size() + take > MaxLineLength + 1) return Status::TooLong;
            line_.append(start, take);
            pos_ += take;
            if (newline) {
                ++pos_;
                return Finish();
            }
        }
    }

    std::string_view line() const { return line_; }
    int error() const { return error_; }

private:
    static constexpr std::string_view Bom = "\xEF\xBB\xBF";

    Status Finish() {
        if (!line_.empty() && line_.back() == '\r') line_.pop_back();
        return line_.size() > MaxLineLength ? Status::TooLong : Status::Line;
    }

    // Reads more after the bytes not yet taken (the buffer is empty except at the very start).
    bool Fill() {
        if (pos_ == end_) pos_ = end_ = 0;
        const std::ptrdiff_t n = in_.Read(buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0) {
            error_ = errno != 0 ? errno : EIO;
            return false;
        }
        if (n == 0) eof_ = true;
        end_ += static_cast<std::size_t>(n);
        return true;
    }

    ByteSource& in_;
    std::array<char, 16384> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool started_ = false;
    bool eof_ = false;
    int error_ = 0;
    std::string line_;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A whole token of an optional sign and decimal digits. The value stops growing far beyond any
// decision's range, so that a long run of digits is out of range rather than not an integer.
bool ParseInt(std::string_view token, std::int64_t& value) {
    const bool negative = !token.empty() && token[0] == '-';
    std::size_t i = (!token.empty() && (token[0] == '+' || token[0] == '-')) ? 1 : 0;
    if (i == token.size()) return false;
    constexpr std::int64_t Saturated = std::int64_t{1} << 40;
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        if (magnitude < Saturated) magnitude = magnitude * 10 + (token[i] - '0');
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

std::string FieldName(std::size_t field) {
    return "field " + std::to_string(field + 1) + " (" + DecisionRanges[field].name + ")";
}

enum class LineKind { Skipped, Decisions, Bad };

// One line of the file: skipped, five decisions into `d`, or bad with the reason in `why`.
LineKind ParseLine(std::string_view line, Decisions& d, std::string& why) {
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    if (first == line.size() || line[first] == '#') return LineKind::Skipped;

    // The five fields and, if there is one, the first value too many.
    std::array<std::string_view, 6> tokens;
    std::size_t count = 0;
    for (std::size_t i = first; i < line.size() && count < tokens.size();) {
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        tokens[count++] = line.substr(start, i - start);
        while (i < line.size() && IsBlank(line[i])) ++i;
    }

    for (std::size_t f = 0; f < d.size(); ++f) {
        if (f >= count) {
            why = FieldName(f) + " is missing; a line holds five integers";
            return LineKind::Bad;
        }
        std::int64_t value = 0;
        if (!ParseInt(tokens[f], value)) {
            why = FieldName(f) + ": '" + TokenForMessage(tokens[f]) + "' is not an integer";
            return LineKind::Bad;
        }
        const DecisionRange& r = DecisionRanges[f];
        if (value < r.min || value > r.max) {
            why = FieldName(f) + ": " + TokenForMessage(tokens[f]) + " is outside " +
                  std::to_string(r.min) + ".." + std::to_string(r.max);
            return LineKind::Bad;
        }
        d[f] = static_cast<std::int32_t>(value);
    }
    if (count > d.size()) {
        why = "field " + std::to_string(d.size() + 1) + ": '" + TokenForMessage(tokens[d.size()]) +
              "' is one value too many; a line holds five integers";
        return LineKind::Bad;
    }
    return LineKind::Decisions;
}

// The header of a record is short; a file with more key lines than this keeps the first ones.
constexpr std::size_t MaxHeaderLines = 64;

void KeepHeaderLine(std::string_view line, RecordHeader& header) {
    std::string key, value;
    if (header.size() >= MaxHeaderLines || !io::ParseHeaderLine(line, key, value)) return;
    for (const auto& kept : header)
        if (kept.first == key) return;
    header.emplace_back(std::move(key), std::move(value));
}

}  // namespace

std::string HeaderValue(const RecordHeader& header, std::string_view key) {
    for (const auto& [k, v] : header)
        if (k == key) return v;
    return {};
}

std::string HeaderField(const RecordHeader& header, std::string_view key) {
    std::string value = HeaderValue(header, key);
    if (value == "-") value.clear();
    return value;
}

std::string ShownInMessage(std::string_view text) { return Printable(text); }

std::string ArgumentInMessage(std::string_view argument) { return TokenForMessage(argument); }

Strategy ReadStrategy(ByteSource& in) {
    Strategy result;
    LineReader reader(in);
    auto fail = [&](std::string why) {
        result.cycles.clear();
        result.error = std::move(why);
        return result;
    };
    for (unsigned long long lineNo = 1;; ++lineNo) {
        switch (reader.Next()) {
        case LineReader::Status::End:
            return result;
        case LineReader::Status::Failed:
            result.cycles.clear();
            result.readErrno = reader.error();
            return result;
        case LineReader::Status::TooLong:
            return fail("line " + std::to_string(lineNo) + " is longer than " +
                        std::to_string(MaxLineLength) + " bytes");
        case LineReader::Status::Line:
            break;
        }
        Decisions d{};
        std::string why;
        switch (ParseLine(reader.line(), d, why)) {
        case LineKind::Skipped:
            if (result.cycles.empty()) KeepHeaderLine(reader.line(), result.header);
            break;
        case LineKind::Bad:
            return fail("line " + std::to_string(lineNo) + ": " + why);
        case LineKind::Decisions:
            if (result.cycles.size() < MaxCycles) result.cycles.push_back(d);
            break;
        }
    }
}

Strategy ReadStrategy(std::string_view bytes) {
    MemorySource in(bytes);
    return ReadStrategy(in);
}

Strategy ReadStrategyFd(int fd, std::uint64_t maxBytes) {
    DescriptorSource in(fd, maxBytes);
    return ReadStrategy(in);
}

bool LoadStrategy(const std::string& path, std::vector<Decisions>& cycles, std::string& message,
                  RecordHeader* header, bool regularOnly, bool noFollow, std::uint64_t maxBytes) {
    Strategy strategy;
    std::string shown = "<stdin>";
    if (path == "-") {
        strategy = ReadStrategyFd(STDIN_FILENO);
        if (strategy.readErrno != 0) {
            message = "<stdin>: cannot read the strategy: " +
                      std::string(std::strerror(strategy.readErrno));
            return false;
        }
    } else {
        shown = Printable(path);
        int fd = -1;
        do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0) | (noFollow ? O_NOFOLLOW : 0));
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            message = "cannot open strategy file '" + shown + "': " + std::strerror(errno);
            return false;
        }
        struct stat st {};
        if (regularOnly && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            message = "'" + shown + "' is not a regular file";
            return false;
        }
        strategy = ReadStrategyFd(fd, maxBytes);
        ::close(fd);
        if (strategy.readErrno != 0) {
            message = "cannot read strategy file '" + shown + "': " +
                      std::string(std::strerror(strategy.readErrno));
            return false;
        }
    }
    if (!strategy.error.empty()) {
        message = shown + ": " + strategy.error;
        return false;
    }
    cycles = std::move(strategy.cycles);
    if (header) *header = std::move(strategy.header);
    return true;
}

std::string DecisionsLine(const Decisions& d) {
    std::string line;
    for (std::size_t f = 0; f < d.size(); ++f) {
        if (f) line += ' ';
        line += std::to_string(d[f]);
    }
    return line;
}

}  // namespace tarnova
