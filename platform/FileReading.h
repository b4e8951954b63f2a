#pragma once

// Reading a whole file or stream into memory, with the reason when it fails.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace platform {

// What kind of file a status's `mode` names when it is no regular file ("a folder", "a
// character device", "a FIFO (named pipe)"); null for a regular file.
const char* OtherFileKind(mode_t mode);

// Everything `descriptor` yields up to its end, but no more than `maxBytes`: a caller that must
// tell a longer stream apart asks for a byte more than it takes, and an endless one (a device,
// a pipe) ends there. Nothing on a read error, with `error` saying why.
std::optional<std::string> ReadAll(int descriptor, std::string& error,
                                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The whole content of the file at `path`, read as ReadAll reads; nothing when it cannot be
// opened or read (a folder cannot), with `error` saying why.
std::optional<std::string> ReadFileContent(
    const std::filesystem::path& path, std::string& error,
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The whole content of the regular file at `path` when it holds at most `maxBytes`. Anything
// else is refused before a byte is read, with `error` saying why: another kind of file (a
// device or a FIFO could go on without end; it is opened without waiting for a writer), or a
// larger file ("larger than N MiB", for a `maxBytes` of whole MiB). A file that grows while it
// is read is read no further than that either.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::string& error,
                                           std::size_t maxBytes);

// The message for content over `maxBytes` (whole MiB): "larger than N MiB".
std::string LargerThan(std::size_t maxBytes);

}  // namespace platform
