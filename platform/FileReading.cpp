/*
 * Reads files and descriptors whole through POSIX calls, reporting each failure as text in
 * `error`. ReadAll is the shared read loop; ReadFileContent opens a path and hands it over, while
 * ReadRegularFile first checks the open file's kind with OtherFileKind and its reported size, then
 * reads one byte past the limit to catch a file that grew.
 */
#include "platform/FileReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/FileHandle.h"

namespace platform {

const char* OtherFileKind(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

std::string LargerThan(std::size_t maxBytes) {
  // Shifting by 20 counts whole MiB, rounding down: 67108864 gives "64".
  return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

std::optional<std::string> ReadAll(int descriptor, std::string& error, std::size_t maxBytes) {
  std::string content;
  char buffer[65536];
  while (content.size() < maxBytes) {
    // Each read asks for no more than the buffer and the remaining allowance, so `content` never
    // exceeds `maxBytes`.
    const std::size_t wanted = std::min(sizeof buffer, maxBytes - content.size());
    const ssize_t got = ::read(descriptor, buffer, wanted);
    // A read interrupted by a signal is retried instead of being reported as an error.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  return content;
}

std::optional<std::string> ReadFileContent(const std::filesystem::path& path, std::string& error,
                                           std::size_t maxBytes) {
  const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return ReadAll(file.get(), error, maxBytes);
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::string& error,
                                           std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  // fstat on the open descriptor checks the very file that is then read, not whatever the path
  // names afterwards.
  if (!file.valid() || ::fstat(file.get(), &status) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  if (const char* kind = OtherFileKind(status.st_mode)) {
    error = std::string("it is ") + kind + ", not a regular file";
    return std::nullopt;
  }
  // One byte more than is taken tells a file that grew apart.
  std::optional<std::string> content;
  // A reported size over the limit skips reading, leaving `content` empty for the size error
  // below. With `maxBytes` of 1 MiB, up to 1048577 bytes are read, and a 1048577th byte marks
  // growth.
  if (static_cast<std::uintmax_t>(status.st_size) <= maxBytes) {
    content = ReadAll(file.get(), error, maxBytes + 1);
    if (!content) return std::nullopt;
  }
  if (!content || content->size() > maxBytes) {
    error = LargerThan(maxBytes);
    return std::nullopt;
  }
  return content;
}

}  // namespace platform
