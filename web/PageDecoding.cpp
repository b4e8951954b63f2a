#include "web/PageDecoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/MarkerExtraction.h"
#include "web/LocalConversions.h"
#include "web/StrictConversion.h"

namespace web {
namespace {

using text::Text;
using text::TextView;

constexpr TextView kUtf8Mark = "\xEF\xBB\xBF";
constexpr TextView kUtf16LEMark = "\xFF\xFE";
constexpr TextView kUtf16BEMark = "\xFE\xFF";

// Declarations in the quote convention of the marker operations ('' stands for ").
constexpr TextView kUtf8Declarations = "charset=UTF-8[fg]charset=''UTF-8''[fg]charset='UTF-8'";
constexpr TextView kBig5Declarations = "charset=Big5[fg]charset=''Big5''[fg]charset='Big5'";
constexpr TextView kBig5HkscsDeclarations =
    "charset=Big5-HKSCS[fg]charset=''Big5-HKSCS''[fg]charset='Big5-HKSCS'";

bool Declares(TextView tag, TextView declarations) {
  return text::ContainsAlternatives(tag, text::ExpandQuotes(declarations), true);
}

struct Detected {
  TextEncoding encoding;
  TextView content;
};

Detected DetectEncoding(TextView page) {
  if (page.starts_with(kUtf8Mark)) return {TextEncoding::Utf8, page.substr(kUtf8Mark.size())};
  if (page.starts_with(kUtf16LEMark)) {
    return {TextEncoding::Utf16LE, page.substr(kUtf16LEMark.size())};
  }
  if (page.starts_with(kUtf16BEMark)) {
    return {TextEncoding::Utf16BE, page.substr(kUtf16BEMark.size())};
  }
  // The declarations are looked for in the page read as text, which ends at NUL or Ctrl-Z.
  switch (SniffMetaCharset(page.substr(0, std::min(page.find('\0'), page.find('\x1A'))))) {
    case MetaCharset::Utf8:
      return {TextEncoding::Utf8, page};
    case MetaCharset::Big5:
      return {TextEncoding::Big5, page};
    case MetaCharset::Big5Hkscs:
      return {TextEncoding::Big5Hkscs, page};
    case MetaCharset::None:
      break;
  }
  return {TextEncoding::Local, page};
}

// Whether every byte is ASCII other than NUL: bytes that UTF-8, Big5 and GB18030 all read as
// themselves, so that no converter needs to see them. Most answers are, so eight bytes are
// looked at together.
bool IsAsciiWithoutNul(TextView bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    // A high byte shows its high bit; a NUL byte borrows into its high bit when one is taken
    // from every byte. A word without either leaves every high bit clear.
    if ((word | (word - kOnes)) & kHighBits) break;
  }
  for (; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0 || byte >= 0x80) return false;
  }
  return true;
}

Text Convert(const Detected& detected) {
  const bool asciiCompatible =
      detected.encoding != TextEncoding::Utf16LE && detected.encoding != TextEncoding::Utf16BE;
  if (asciiCompatible && IsAsciiWithoutNul(detected.content)) return Text(detected.content);
  switch (detected.encoding) {
    case TextEncoding::Utf8: {
      Text strict = ConvertStrictToLocal(detected.content, "UTF-8");
      return strict.empty() ? LenientUtf8ToLocal(detected.content) : strict;
    }
    case TextEncoding::Utf16LE:
      return ConvertStrictToLocal(detected.content, "UTF-16LE");
    case TextEncoding::Utf16BE:
      return ConvertStrictToLocal(detected.content, "UTF-16BE");
    case TextEncoding::Big5:
    case TextEncoding::Big5Hkscs: {
      Text strict = ConvertStrictToLocal(
          detected.content, detected.encoding == TextEncoding::Big5 ? "BIG5" : "BIG5-HKSCS");
      return strict.empty() ? Big5ToLocal(detected.content) : strict;
    }
    case TextEncoding::Local:
      return ConvertStrictToLocal(detected.content, "UTF-8");
  }
  return {};
}

}  // namespace

MetaCharset SniffMetaCharset(TextView page) {
  Text head = text::TextBetween(page, "<head>", "</head>");
  const TextView area = head.empty() ? page : TextView(head);
  text::Index position = 0;
  for (;;) {
    const Text tag = text::TextBetweenTolerant(area, "<meta", ">", &position);
    if (tag.empty()) return MetaCharset::None;
    if (Declares(tag, kUtf8Declarations)) return MetaCharset::Utf8;
    if (Declares(tag, kBig5Declarations)) return MetaCharset::Big5;
    if (Declares(tag, kBig5HkscsDeclarations)) return MetaCharset::Big5Hkscs;
  }
}

Text DecodePageText(TextView page) {
  Text decoded = Convert(DetectEncoding(page));
  // Nothing fitted: the page is taken as local text already. The whole page is kept; a Ctrl-Z
  // byte inside it is not an end of text here, since that would drop the rest of the page.
  return decoded.empty() ? Text(text::UpToNul(page)) : decoded;
}

}  // namespace web
