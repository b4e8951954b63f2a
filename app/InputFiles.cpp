/*
 * Reads the files given besides the options and turns them into addresses. ReadInputFile gets the
 * bytes under a size limit, and Utf8Text settles the encoding from a byte-order mark or a UTF-8
 * check. ReadAddressLines splits the text into trimmed lines, keeping each line's number and
 * leaving out lines with control characters.
 */
#include "app/InputFiles.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/ConsoleText.h"
#include "platform/FileReading.h"
#include "platform/Iconv.h"
#include "platform/LocalCode.h"
#include "text/TextOps.h"

namespace app {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// UTF-16 as UTF-8; nothing for an odd byte at the end or a surrogate without its pair.
std::optional<std::string> Utf8FromUtf16(std::string_view bytes, bool littleEndian) {
  platform::IconvDescriptor converter(littleEndian ? "UTF-16LE" : "UTF-16BE", "UTF-8");
  // A unit gives at most 3 bytes, a pair of units 4.
  std::string utf8(bytes.size() / 2 * 3, '\0');
  char* output = utf8.data();
  std::size_t room = utf8.size();
  if (!converter.valid() ||
      converter.Convert(bytes, output, room) != platform::IconvDescriptor::Outcome::kDone) {
    return std::nullopt;
  }
  // `room` is what the conversion left unused, so taking it off keeps only the bytes written.
  utf8.resize(utf8.size() - room);
  return utf8;
}

bool HoldsControlCharacter(text::TextView line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::optional<std::string> ReadInputFile(const std::string& path, std::string& error,
                                         std::size_t maxBytes) {
  if (path != "-") return platform::ReadRegularFile(path, error, maxBytes);
  // One byte more than is taken tells a longer stream apart.
  std::optional<std::string> content = platform::ReadAll(STDIN_FILENO, error, maxBytes + 1);
  if (content && content->size() > maxBytes) {
    error = platform::LargerThan(maxBytes);
    return std::nullopt;
  }
  return content;
}

std::optional<std::string> Utf8Text(std::string content) {
  // The UTF-8 mark is taken off before the UTF-16 marks are tested.
  if (content.starts_with(kUtf8Mark)) content.erase(0, kUtf8Mark.size());
  const bool littleEndian = content.starts_with("\xFF\xFE");
  if (littleEndian || content.starts_with("\xFE\xFF")) {
    return Utf8FromUtf16(std::string_view(content).substr(2), littleEndian);
  }
  if (!platform::local_code::IsValidUtf8(content)) return std::nullopt;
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
      // The first skipped line is kept for a message; later ones only add to the count.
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
