#include "platform/FileReading.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FileHandle.h"

namespace platform {

std::optional<std::string> ReadAll(int descriptor, std::string& error, std::size_t maxBytes) {
  std::string content;
  char buffer[65536];
  while (content.size() < maxBytes) {
    const std::size_t wanted = std::min(sizeof buffer, maxBytes - content.size());
    const ssize_t got = ::read(descriptor, buffer, wanted);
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

}  // namespace platform
