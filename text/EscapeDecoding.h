#pragma once

#include "text/Text.h"

namespace text {

// Decodes the escaped markup of a listing answer into local text: the text is read as the body
// of a single-quoted ECMAScript (3rd edition) string literal, octal escapes included, and the
// result is passed through `unescape`, with backslash-u escapes resolved in that second stage.
// Apostrophes and CR LF line breaks come back as they were. A bare CR or LF, which a literal
// cannot hold, stands for itself; a text that ends in a lone backslash gives the empty text. A
// decoded NUL is dropped, so a listed comment holding "%00" cannot hide the users listed after
// it. The text is read once, byte by byte, while every two-byte character in it comes back from
// the code page as the same two bytes.
Text DecodeEscapes(TextView escaped);

namespace detail {
// DecodeEscapes as it reads a text with bytes that are no such character (stray bytes, lone
// lead bytes): the whole text is turned into UTF-16 units first. Tests show that both ways give
// the same result.
Text DecodeEscapesThroughUnits(TextView escaped);
}  // namespace detail

}  // namespace text
