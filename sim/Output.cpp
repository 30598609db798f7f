// Checked writes to the standard streams.

#include "Output.h"

#include <cerrno>
#include <string>

namespace tarnova {

namespace {

int ErrnoOr(int fallback) { return errno != 0 ? errno : fallback; }

}  // namespace

int WriteAll(std::FILE* stream, std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return ErrnoOr(EIO);
    if (std::fflush(stream) != 0) return ErrnoOr(EIO);
    return 0;
}

int CloseStream(std::FILE* stream) {
    errno = 0;
    const bool failedBefore = std::ferror(stream) != 0;
    if (std::fclose(stream) != 0 || failedBefore) return ErrnoOr(EIO);
    return 0;
}

void Complain(std::string_view line) {
    std::string text = "tarnova-sim: ";
    text += line;
    text += '\n';
    // Standard error is the last place left to tell about a failure; nothing to do if it fails.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tarnova
