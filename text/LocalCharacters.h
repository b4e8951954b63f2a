#pragma once

// Single characters of the local code page to and from UTF-16, looked up in tables that the code
// page converter fills once per character and that every thread shares. For loops that meet the
// same few thousand characters millions of times.

#include <optional>
#include <string>

namespace text::local {

// The UTF-16 unit of the two-byte local character `lead trail` when the converter reads it as
// that one unit and writes the unit back as the same two bytes; nullopt for any other pair
// (no character, or one that does not come back the same), which the caller leaves to the
// converter and its context.
std::optional<char16_t> RoundTripUnit(unsigned char lead, unsigned char trail);

// Appends the local bytes of `unit`, a UTF-16 unit that is no surrogate, as the converter writes
// it: its character, its best-fit fallback, nothing for a default-ignorable character it cannot
// hold, or "?".
void AppendEncoded(char16_t unit, std::string& out);

}  // namespace text::local
