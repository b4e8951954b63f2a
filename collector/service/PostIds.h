#pragma once

// The numeric id of a post, read from the address a user pasted, without a request.

#include <cstdint>
#include <optional>

#include "text/Text.h"

namespace collector {

// The numeric id a post code stands for: the code cut into groups of four characters from the
// right, each a base-62 number (0-9, a-z, A-Z) written as seven decimal digits, the leftmost
// group unpadded. Nothing for a code with other characters, or too long for 64 bits.
std::optional<std::uint64_t> PostIdOfCode(text::TextView code);

// The numeric post id of a post address of any form the service uses: desktop user and code or
// user and number, desktop detail, mobile status (code or number) and mobile detail, with or
// without a scheme, a query or a fragment; a code in an address has 8 to 10 characters. Nothing
// for any other address.
std::optional<std::uint64_t> PostIdOfAddress(text::TextView address);

// The numeric id of the post's author, when the address names it (a desktop address of user
// and post); else empty.
text::Text AuthorIdOfAddress(text::TextView address);

}  // namespace collector
