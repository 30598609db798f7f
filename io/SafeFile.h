// Careful reading and writing of the small files the programs keep: anything but a regular file is
// refused without blocking, reads are bounded, and a write either completes or leaves the old file
// as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace io {

enum class ReadStatus {
    Ok,
    CannotOpen,  // missing, no permission, a dangling link
    NotRegular,  // a folder, a named pipe, a device, a socket
    TooLarge,    // larger than the caller's bound (whole-file reads only)
    ReadFailed,  // opened, but reading failed part of the way
};

// Reads a whole regular file of at most `limit` bytes into `out`. Opening never blocks, so a
// named pipe or a device in the file's place is refused at once.
ReadStatus ReadWholeFile(const char* path, std::size_t limit, std::string& out);

// Reads at most the first `limit` bytes of a regular file into `out`; a longer file is not an error.
ReadStatus ReadFileHead(const char* path, std::size_t limit, std::string& out);

// Whether `path`, followed through its links, names an existing file of any kind.
bool Exists(const char* path);

// Whether `path` is a symbolic link that the files here never follow: one in a sticky,
// world-writable folder that belongs neither to this user nor to the folder's owner (the kernel's
// rule for such folders, kept whatever the machine's setting). Writes through such a link fail
// with EACCES.
bool ForeignLink(const std::string& path);

// Removes the temporary file of a write under way when SIGINT, SIGTERM or SIGHUP ends the program
// (a signal that is ignored stays ignored).
void RemoveTemporaryFilesOnSignals();

// Replaces the file named by `path` (through its links) with `bytes`: they go to a temporary file
// in the same folder, which is flushed to disk, closed and renamed over the old file. With
// `keepTail` the old file's bytes beyond the first bytes.size() stay after the new ones. An
// existing file must be a regular file that this user may write; its permissions are kept. On any
// failure the temporary file is removed, the old file is untouched and the result is false.
bool ReplaceFile(const char* path, std::string_view bytes, bool keepTail = false);

// Creates the file `path` with `bytes`, never replacing anything that stands at that name (not
// even a dangling link): the bytes go to a temporary file in the same folder, which is flushed to
// disk, closed and then given the name only if it is free. On failure the temporary file is
// removed, nothing else changes, the result is false and errno tells why (EEXIST: the name is
// taken).
bool CreateNewFile(const std::string& path, std::string_view bytes);

// Makes the folder `path` unless it is there already (through a link, too). False with errno
// when it cannot be made, or when something else than a folder stands there (ENOTDIR).
bool MakeFolder(const std::string& path);

}  // namespace io
