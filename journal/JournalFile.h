#pragma once

// The journal as a file: made whole under a name of its own and put in place in one step, why
// one cannot be opened in the words a user reads, and whether two names are one file.

#include <filesystem>
#include <functional>
#include <string>

namespace journal {

class Database;

// Why `database` (open or not) cannot serve as a journal, after "it ": in use by another run,
// read-only, on a full disk, no journal, damaged; `detail` is SQLite's own word for the rest.
std::string OpenFailure(const Database& database, const std::string& detail);

// Makes a new file at `path` whole: `write` fills a file of another name in the same folder,
// which is then renamed to `path` unless something took that name meanwhile. A program killed
// on the way leaves no file at `path`, so neither a resume nor a new journal is blocked by half
// a journal. False with `error` when `write` failed or `path` is taken.
bool CreateWhole(const std::filesystem::path& path,
                 const std::function<bool(const std::filesystem::path& temporary)>& write,
                 std::string& error);

// Whether `a` and `b` name one file: the same file through a link or another spelling, or the
// same path once made absolute and normal when neither exists yet.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace journal
