#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/FileHandle.h"
#include "platform/FileReading.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int kMostLinks = 40;

std::string Reason(int errorNumber) {
  return std::strerror(errorNumber);
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

struct Target {
  fs::path path;
  std::optional<struct stat> status;  // absent when no file is there yet
};

// `path`, or the file at the end of the chain of links that it is, with its status.
std::optional<Target> FollowLinks(const fs::path& path, std::string& error) {
  fs::path current = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT) return Target{std::move(current), std::nullopt};
      error = Reason(errno);
      return std::nullopt;
    }
    if (!S_ISLNK(status.st_mode)) return Target{std::move(current), status};
    std::error_code failure;
    const fs::path next = fs::read_symlink(current, failure);
    if (failure) {
      error = failure.message();
      return std::nullopt;
    }
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  error = Reason(ELOOP);
  return std::nullopt;
}

// The file a save to `path` replaces, and its status; nullopt with `error` when it must not be
// replaced or cannot be found.
std::optional<Target> SaveTarget(const fs::path& path, std::string& error) {
  if (path.empty() || !path.has_filename()) {
    error = "no file name";
    return std::nullopt;
  }
  std::optional<Target> target = FollowLinks(path, error);
  if (!target || !target->status) return target;
  if (const char* kind = OtherFileKind(target->status->st_mode)) {
    error = target->path.string() + " is " + kind + ", not a regular file";
    return std::nullopt;
  }
  return target;
}

// Creates a file named after `path` with a random suffix, in the same folder, with the
// permissions open(…, mode) gives under the umask; `name` receives its name.
FileHandle CreateTemporaryBeside(const fs::path& path, std::string& name, mode_t mode) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
    std::string hidden(".");
    hidden += path.filename().string();
    hidden += suffix;
    name = (folder / hidden).string();
    FileHandle file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (file.valid() || errno != EEXIST) return file;
  }
  return FileHandle();
}

}  // namespace

std::optional<fs::path> ReplacementTarget(const fs::path& path, std::string& error) {
  std::optional<Target> target = SaveTarget(path, error);
  if (!target) return std::nullopt;
  return std::move(target->path);
}

bool ReplaceFile(const fs::path& path, std::span<const std::string_view> parts, std::string& error,
                 unsigned newFileMode) {
  const std::optional<Target> target = SaveTarget(path, error);
  if (!target) return false;

  std::string temporaryName;
  FileHandle file =
      CreateTemporaryBeside(target->path, temporaryName, static_cast<mode_t>(newFileMode));
  if (!file.valid()) {
    error = Reason(errno);
    return false;
  }

  bool written = !target->status || ::fchmod(file.get(), target->status->st_mode & 07777) == 0;
  for (const std::string_view part : parts) {
    if (written) written = WriteAll(file.get(), part);
  }
  if (written) written = ::fsync(file.get()) == 0;
  const int writeError = errno;
  file.reset();
  if (!written || ::rename(temporaryName.c_str(), target->path.c_str()) != 0) {
    error = Reason(written ? errno : writeError);
    ::unlink(temporaryName.c_str());
    return false;
  }
  return true;
}

bool CheckReplaceable(const fs::path& path, std::string& error) {
  const std::optional<Target> target = SaveTarget(path, error);
  if (!target) return false;
  std::string temporaryName;
  const FileHandle file = CreateTemporaryBeside(target->path, temporaryName, 0600);
  if (!file.valid()) {
    error = Reason(errno);
    return false;
  }
  ::unlink(temporaryName.c_str());
  return true;
}

}  // namespace platform
