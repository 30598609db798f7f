// libFuzzer target: the strategy reader on arbitrary bytes, through the same line reading as a file.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/Strategy.h"

using namespace tarnova;

namespace {

void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// A message is one line of printable text: no line end, no other raw control byte.
bool OnePrintableLine(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

// Strict UTF-8: a message never holds a character cut in two or a stray byte.
bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3
                           : lead < 0xF5 ? 4 : 0;
        if (length == 0 || text.size() - i < length) return false;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Every line, as the reader counts it, within the length limit.
bool LinesWithinLimit(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > MaxLineLength) return false;
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Strategy whole = ReadStrategy(bytes);

    Check(whole.readErrno == 0);  // memory can always be read
    if (whole.ok()) {
        Check(whole.cycles.size() <= MaxCycles);
        for (const Decisions& d : whole.cycles)
            for (std::size_t f = 0; f < d.size(); ++f)
                Check(d[f] >= DecisionRanges[f].min && d[f] <= DecisionRanges[f].max);
        Check(LinesWithinLimit(bytes));
    } else {
        Check(whole.cycles.empty());
        Check(std::string_view(whole.error).substr(0, 5) == "line ");
        Check(OnePrintableLine(whole.error));
        Check(ValidUtf8(whole.error));
    }

    // The same bytes arriving in small pieces read the same: lines, the byte-order mark and the
    // length limit do not depend on where the reads split the input.
    MemorySource pieces(bytes, size == 0 ? 1 : data[size - 1] % 7 + 1);
    const Strategy split = ReadStrategy(pieces);
    Check(split.cycles == whole.cycles);
    Check(split.error == whole.error);
    Check(split.readErrno == 0);
    return 0;
}
