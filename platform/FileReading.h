#pragma once

// Reading a whole file or stream into memory, with the reason when it fails.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace platform {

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

}  // namespace platform
