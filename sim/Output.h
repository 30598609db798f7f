// Checked writes to the standard streams.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tarnova {

// Writes all of `text` and flushes the stream. Returns 0, or the errno of the failure.
int WriteAll(std::FILE* stream, std::string_view text);

// Closes the stream, returning 0 or the errno of an error found now or by an earlier write.
int CloseStream(std::FILE* stream);

// Writes all of `text` to standard output and closes it; on failure tells what failed, naming
// `what` ("writing the trace: ...").
bool WriteOutput(std::string_view text, const char* what);

// The grade line of a played game: "grade G, penalty points P\n".
std::string GradeLine(int grade, int penaltyPoints);

// A field of a CSV row: the text, in quotes (doubled inside) when it holds a comma, a quote, a
// tab or a line break; a text that a spreadsheet would take for a formula (one that starts with
// '=', '+', '-' or '@') in quotes after a leading "'", so that it shows as text. Text from outside
// is made printable first (ShownInMessage), so that the CSV stays valid UTF-8.
std::string CsvField(std::string_view text);

// Empty when `path` is free or a regular file, else why nothing can be written there ("out.png:
// cannot write: Is a directory"): a check before the work of making the file's bytes.
std::string RefusedOutput(const std::string& path);

// Writes `bytes` as the file `path`, whole or not at all (io::ReplaceFile); a folder, a device or
// a pipe in its place is refused. Returns an empty string on success, else one line for the user,
// e.g. "out.png: cannot write: Permission denied".
std::string WriteFileWhole(const std::string& path, std::string_view bytes);

// "tarnova-sim: " + line + "\n" on standard error, written by length.
void Complain(std::string_view line);

}  // namespace tarnova
