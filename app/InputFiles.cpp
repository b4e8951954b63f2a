#include "app/InputFiles.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/ConsoleText.h"
#include "platform/FileReading.h"
#include "text/TextOps.h"

namespace app {
namespace {

bool HoldsControlCharacter(text::TextView line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::optional<std::string> ReadInputFile(const std::string& path, std::string& error,
                                         std::size_t maxBytes) {
  // One byte more than is taken tells a longer file apart.
  std::optional<std::string> content = path == "-"
                                           ? platform::ReadAll(STDIN_FILENO, error, maxBytes + 1)
                                           : platform::ReadFileContent(path, error, maxBytes + 1);
  if (content && content->size() > maxBytes) {
    error = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return std::nullopt;
  }
  return content;
}

AddressLines ReadAddressLines(std::string_view utf8) {
  const text::Text local = LocalFromUtf8(utf8);
  AddressLines result;
  text::TextView rest = local;
  for (std::size_t number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    text::Text line = text::TrimBlanks(rest.substr(0, end));
    if (HoldsControlCharacter(line)) {
      if (result.skippedLines++ == 0) result.firstSkippedLine = number;
    } else {
      result.addresses.push_back(std::move(line));
      result.lineNumbers.push_back(number);
    }
    if (end == text::TextView::npos) break;
    rest.remove_prefix(end + 1);
  }
  return result;
}

}  // namespace app
