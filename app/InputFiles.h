#pragma once

// The files tervane-collect reads besides its options.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "text/Text.h"

namespace app {

// The most an --addresses or an --exclude file may hold.
inline constexpr std::size_t kMaxAddressFileBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxExclusionFileBytes = std::size_t{64} << 20;

// The whole content of the file at `path`, or of standard input for "-"; nullopt with `error`
// saying why when it cannot be read, or when it holds more than `maxBytes` (a multiple of
// 1 MiB). A file that is no regular file (a device, a FIFO, a folder) or is larger is refused
// before it is read; standard input is read no further than the limit.
std::optional<std::string> ReadInputFile(const std::string& path, std::string& error,
                                         std::size_t maxBytes);

// A text file's content as UTF-8: UTF-8, without a byte-order mark if it has one, or UTF-16
// (little- or big-endian) after its byte-order mark, converted. Nothing for anything else.
std::optional<std::string> Utf8Text(std::string content);

struct AddressLines {
  std::vector<text::Text> addresses;     // local text, blanks around each taken off
  std::vector<std::size_t> lineNumbers;  // the line of each address, counted from 1
  // Lines left out because they hold control characters: no address does, and a binary file
  // given by mistake would otherwise become thousands of posts.
  std::size_t skippedLines = 0;
  std::size_t firstSkippedLine = 0;  // counted from 1; 0 when none was skipped
};

// The post addresses of a UTF-8 text, one per line (LF or CR LF). A line break at the very end
// adds no line; empty lines in between stay (they give empty entries, as in the window's
// address box).
AddressLines ReadAddressLines(std::string_view utf8);

}  // namespace app
