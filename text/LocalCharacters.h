#pragma once

// Single characters of local text to and from UTF-16, looked up in tables that every thread
// shares. For loops that meet the same few thousand characters millions of times.

#include <optional>
#include <string>

namespace text::local {

// The UTF-16 unit of the two-byte local character `lead trail` when the converter reads it as
// that one unit and writes the unit back as the same two bytes; nullopt for any other pair
// (no character, or one that does not come back the same), which the caller leaves to the
// converter and its context.
std::optional<char16_t> RoundTripUnit(unsigned char lead, unsigned char trail);

// Appends the local bytes of `unit`, a UTF-16 unit that is no surrogate: its GBK pair, or its
// GB18030 form where GBK lacks it (see platform/LocalCode.h).
void AppendEncoded(char16_t unit, std::string& out);

}  // namespace text::local
