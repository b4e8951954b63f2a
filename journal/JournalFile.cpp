#include "journal/JournalFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "journal/Sqlite.h"

namespace journal {

std::string OpenFailure(const Database& database, const std::string& detail) {
  switch (database.LastCode() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "is in use by another run (a run holds its journal until it ends)";
    case SQLITE_READONLY:
      return "is read-only (" + detail + ")";
    case SQLITE_FULL:
      return "cannot be written: the disk is full";
    case SQLITE_IOERR:
      return "cannot be written (" + detail + ")";
    case SQLITE_NOTADB:
      return "is not a run journal";
    case SQLITE_CORRUPT:
      return "is damaged (" + detail + ")";
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return "cannot be opened: permission denied";
    default:
      return "cannot be opened (" + detail + ")";
  }
}

bool CreateWhole(const std::filesystem::path& path,
                 const std::function<bool(const std::filesystem::path& temporary)>& write,
                 std::string& error) {
  std::filesystem::path temporary = path;
  // A hidden name that no listing of journals takes for one, unique to this process.
  temporary.replace_filename("." + path.filename().string() + ".new-" + std::to_string(::getpid()));
  const auto removeTemporary = [&temporary] {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::error_code ignored;
      std::filesystem::remove(temporary.string() + suffix, ignored);
    }
  };
  removeTemporary();  // left by a killed process of the same number
  if (!write(temporary)) {
    removeTemporary();
    return false;
  }
  // Renamed only if nothing took the name meanwhile: a journal is never overwritten.
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  int why = errno;
  // A file system without the no-replace rename: a hard link fails the same way on a taken name.
  if (why == EINVAL) {
    if (::link(temporary.c_str(), path.c_str()) == 0) {
      removeTemporary();
      return true;
    }
    why = errno;
  }
  removeTemporary();
  error = why == EEXIST ? "it exists already; a journal is never overwritten"
                        : "it cannot be put in place (" + std::string(std::strerror(why)) + ")";
  return false;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error)) {
    return std::filesystem::equivalent(a, b, error);
  }
  const std::filesystem::path x = std::filesystem::weakly_canonical(a, error);
  const std::filesystem::path y = std::filesystem::weakly_canonical(b, error);
  return !x.empty() && x == y;
}

}  // namespace journal
