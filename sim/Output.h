// Checked writes to the standard streams.
#pragma once

#include <cstdio>
#include <string_view>

namespace tarnova {

// Writes all of `text` and flushes the stream. Returns 0, or the errno of the failure.
int WriteAll(std::FILE* stream, std::string_view text);

// Closes the stream, returning 0 or the errno of an error found now or by an earlier write.
int CloseStream(std::FILE* stream);

// "tarnova-sim: " + line + "\n" on standard error, written by length.
void Complain(std::string_view line);

}  // namespace tarnova
