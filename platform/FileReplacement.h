#pragma once

// Writing a file so that a crash or a full disk never leaves it half written.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The file that writing to `path` replaces: `path` itself, or for a symbolic link the file it
// leads to, through every link of the chain (each read relative to its own folder). The file
// need not exist. Nullopt with `error` saying why for a chain that loops or cannot be read, and
// for a file that is there but is no regular file ("/x is a FIFO (named pipe), not a regular
// file"), which must neither be replaced nor read as one (a FIFO would block its reader).
std::optional<std::filesystem::path> ReplacementTarget(const std::filesystem::path& path,
                                                       std::string& error);

// Writes `parts` one after another into a new file in the folder of the file that `path` names
// (the target of a symbolic link, which stays a link), flushes it to the disk and renames it
// over that file: the file then holds either what it held before or all of the new content. An
// existing file that is not a regular file (a device, a FIFO, a socket, a folder) is refused
// and left alone. A file that already exists keeps its permissions; a new one gets
// `newFileMode` less the umask (the temporary file has them from the start, so private content
// is never readable by others). False on any failure, with `error` saying why, and the file is
// left as it was.
bool ReplaceFile(const std::filesystem::path& path, std::span<const std::string_view> parts,
                 std::string& error, unsigned newFileMode = 0666);

// Whether ReplaceFile(path) can succeed as far as can be known before writing: the target is no
// other kind of file, and a file can be made (and is removed again) in its folder. Lets a caller
// refuse a save before it does the work whose result would be saved.
bool CheckReplaceable(const std::filesystem::path& path, std::string& error);

}  // namespace platform
