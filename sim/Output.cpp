// Checked writes to the standard streams.

#include "sim/Output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "io/SafeFile.h"
#include "sim/Strategy.h"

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

bool WriteOutput(std::string_view text, const char* what) {
    int error = WriteAll(stdout, text);
    const int closeError = CloseStream(stdout);
    if (error == 0) error = closeError;
    if (error == 0) return true;
    Complain(std::string("writing the ") + what + ": " + std::strerror(error));
    return false;
}

std::string GradeLine(int grade, int penaltyPoints) {
    return "grade " + std::to_string(grade) + ", penalty points " + std::to_string(penaltyPoints) +
           "\n";
}

std::string CsvField(std::string_view text) {
    // A spreadsheet takes a cell that starts with one of these for a formula ("=HYPERLINK(...)",
    // "-1+1"); a leading quote inside the quoted cell makes it show the text instead. A lone "-"
    // (standard input) is no formula.
    const bool formula = text.size() > 1 && std::string_view("=+-@").find(text[0]) != std::string_view::npos;
    if (!formula && text.find_first_of(",\"\r\n\t") == std::string_view::npos) return std::string(text);
    std::string out = formula ? "\"'" : "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string RefusedOutput(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return ShownInMessage(path) + ": cannot write: " +
               (S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    return {};
}

std::string WriteFileWhole(const std::string& path, std::string_view bytes) {
    const std::string shown = ShownInMessage(path);
    if (std::string refused = RefusedOutput(path); !refused.empty()) return refused;
    errno = 0;
    if (!io::ReplaceFile(path.c_str(), bytes)) {
        const int error = ErrnoOr(EIO);
        if (error == EACCES && io::ForeignLink(path))
            return shown + ": cannot write: it is a link that another user put into a shared folder";
        return shown + ": cannot write: " + std::strerror(error);
    }
    return {};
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
