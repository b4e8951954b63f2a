#pragma once

// Which lines of an address list can be post addresses, known before any request.

#include <cstddef>
#include <vector>

#include "text/Text.h"

namespace collector {

// Whether `address` (a line of an address list, blanks trimmed) can be a post address: an http or
// https address (a line without a scheme is asked for over http) whose host a request can go to,
// with a port from 1 to 65535 when it names one, and a path that names something on it
// ("/2803301701/Kx3vB7pQm", "/detail/4910815147462302"). Which post that is, only its page or
// the service can say.
bool IsPostAddress(text::TextView address);

// The first line of an address list that is not blank, blanks trimmed: the address a request
// about the service as a whole (who is logged in) takes its scheme from. Empty when every line
// is blank.
text::Text FirstAddress(const std::vector<text::Text>& lines);

// A line of an address list that is no post address.
struct BadAddressLine {
  std::size_t number;  // from 1
  text::Text line;
};

// The lines of an address list (blanks trimmed) that are neither blank nor a post address. A
// blank line is left to the run, which names it as a post with nothing to fetch.
std::vector<BadAddressLine> BadAddressLines(const std::vector<text::Text>& lines);

}  // namespace collector
