#include "platform/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <optional>

namespace platform {
namespace {

// Runs one ICU conversion direction over the whole input, appending to `out` and growing it on
// overflow. `convert` is ucnv_toUnicode or ucnv_fromUnicode with the converter bound.
template <typename Out, typename In, typename Convert>
bool AppendConverted(const In* source, std::size_t length, std::size_t expected, Out& out,
                     Convert convert) {
  const std::size_t start = out.size();
  out.resize(start + expected + 16);
  auto* target = out.data() + start;
  const In* sourceEnd = source + length;
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    convert(&target, out.data() + out.size(), &source, sourceEnd, &status);
    const auto used = static_cast<std::size_t>(target - out.data());
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.resize(out.size() * 2);
      target = out.data() + used;
      continue;
    }
    out.resize(U_FAILURE(status) ? start : used);
    return U_SUCCESS(status);
  }
}

// A four-byte GB18030 sequence at `i`: a byte 0x81-0xFE, a digit, a byte 0x81-0xFE, a digit.
bool IsFourByteSequenceAt(std::string_view bytes, std::size_t i) {
  const auto highAt = [&](std::size_t k) {
    const auto byte = static_cast<unsigned char>(bytes[k]);
    return byte >= 0x81 && byte <= 0xFE;
  };
  const auto digitAt = [&](std::size_t k) { return bytes[k] >= '0' && bytes[k] <= '9'; };
  return i + 3 < bytes.size() && highAt(i) && digitAt(i + 1) && highAt(i + 2) && digitAt(i + 3);
}

// The from-Unicode callback of the local code page's encoder at the boundary: a character it
// cannot hold is written as its GB18030 bytes (`context` is a GB18030 converter), a lone
// surrogate as "?".
void WriteUnmappableAsGb18030(const void* context, UConverterFromUnicodeArgs* args,
                              const UChar* units, int32_t length, UChar32 /*codePoint*/,
                              UConverterCallbackReason reason, UErrorCode* error) {
  if (reason != UCNV_UNASSIGNED && reason != UCNV_ILLEGAL && reason != UCNV_IRREGULAR) return;
  char bytes[8];
  int32_t written = 0;
  if (reason == UCNV_UNASSIGNED) {
    UErrorCode status = U_ZERO_ERROR;
    auto* gb18030 = static_cast<UConverter*>(const_cast<void*>(context));
    written = ucnv_fromUChars(gb18030, bytes, sizeof bytes, units, length, &status);
    if (U_FAILURE(status)) written = 0;
  }
  if (written == 0) {
    bytes[0] = '?';
    written = 1;
  }
  *error = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, bytes, written, 0, error);
}

}  // namespace

void CodePageConverter::Closer::operator()(UConverter* converter) const {
  ucnv_close(converter);
}

CodePageConverter::CodePageConverter(const char* codePage) {
  UErrorCode status = U_ZERO_ERROR;
  m_converter.reset(ucnv_open(codePage, &status));
  if (U_FAILURE(status)) {
    m_converter.reset();
    return;
  }
  ucnv_setSubstChars(m_converter.get(), "?", 1, &status);
  ucnv_setFallback(m_converter.get(), true);
}

CodePageConverter::~CodePageConverter() = default;

bool CodePageConverter::Decode(std::string_view input, std::u16string& out, bool flush) {
  if (!m_converter) return false;
  // One byte never yields more than one UTF-16 unit in the code pages used here, so the first
  // buffer is usually the last.
  return AppendConverted(input.data(), input.size(), input.size(), out,
                         [&](char16_t** target, char16_t* targetEnd, const char** source,
                             const char* sourceEnd, UErrorCode* status) {
                           ucnv_toUnicode(m_converter.get(), target, targetEnd, source, sourceEnd,
                                          nullptr, flush, status);
                         });
}

bool CodePageConverter::Encode(std::u16string_view input, std::string& out, bool flush) {
  if (!m_converter) return false;
  return AppendConverted(input.data(), input.size(), input.size() * 2, out,
                         [&](char** target, const char* targetEnd, const char16_t** source,
                             const char16_t* sourceEnd, UErrorCode* status) {
                           ucnv_fromUnicode(m_converter.get(), target, targetEnd, source, sourceEnd,
                                            nullptr, flush, status);
                         });
}

std::u16string ComposeMarks(std::u16string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return std::u16string(text);
  std::u16string out;
  out.reserve(text.size());
  std::size_t lastStart = 0;  // where the last code point of `out` begins
  UChar32 last = U_SENTINEL;
  for (std::size_t i = 0; i < text.size();) {
    UChar32 c = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    const UChar32 composed = last == U_SENTINEL ? U_SENTINEL : unorm2_composePair(nfc, last, c);
    if (composed >= 0) {
      out.resize(lastStart);
      c = composed;
    }
    lastStart = out.size();
    if (U_IS_BMP(c)) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      out.push_back(U16_LEAD(c));
      out.push_back(U16_TRAIL(c));
    }
    last = c;
  }
  return out;
}

bool CodePageConverter::EncodeUnmappableThrough(CodePageConverter& other) {
  if (!m_converter || !other.m_converter) return false;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(m_converter.get(), WriteUnmappableAsGb18030, other.m_converter.get(),
                        nullptr, nullptr, &status);
  return U_SUCCESS(status);
}

std::u16string DecodeLocalText(std::string_view local) {
  CodePageConverter gbk(kLocalCodePage);
  std::optional<CodePageConverter> gb18030;  // made at the first four-byte sequence
  std::u16string out;
  out.reserve(local.size());
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < local.size();) {
    const auto byte = static_cast<unsigned char>(local[i]);
    if (byte < 0x81 || byte == 0xFF) {
      ++i;
    } else if (IsFourByteSequenceAt(local, i)) {
      gbk.Decode(local.substr(runStart, i - runStart), out);
      if (!gb18030) gb18030.emplace(kGb18030);
      gb18030->Decode(local.substr(i, 4), out);
      i += 4;
      runStart = i;
    } else {
      i += 2;
    }
  }
  gbk.Decode(local.substr(runStart), out);
  return out;
}

std::string EncodeLocalText(std::u16string_view text) {
  CodePageConverter gbk(kLocalCodePage);
  CodePageConverter gb18030(kGb18030);
  std::string out;
  if (gbk.EncodeUnmappableThrough(gb18030)) gbk.Encode(text, out);
  return out;
}

std::u16string DecodeCodePage(std::string_view bytes, const char* codePage) {
  std::u16string out;
  CodePageConverter(codePage).Decode(bytes, out);
  return out;
}

std::string EncodeCodePage(std::u16string_view text, const char* codePage) {
  std::string out;
  CodePageConverter(codePage).Encode(text, out);
  return out;
}

}  // namespace platform
