// Writes the local code's tables (LocalTables.h) as a C++ source file, from ICU's GB18030
// converter: every BMP code point but the surrogates is encoded once, and each encoding read
// back into the two-byte and four-byte tables.
//   make_local_tables OUTPUT.cpp

#include <unicode/ucnv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/LocalCode.h"
#include "platform/LocalTables.h"

namespace {

using platform::local_code::tables::kBmpFourByteCount;
using platform::local_code::tables::kPairCount;

bool IsSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Unpacks a first-byte-highest four-byte value. It uses the same arithmetic as LinearIndex in
// LocalCode.cpp, so 0x81308130 gives 0.
std::uint32_t LinearIndex(std::uint32_t packed) {
  const std::uint32_t b1 = packed >> 24, b2 = (packed >> 16) & 0xFF, b3 = (packed >> 8) & 0xFF,
                      b4 = packed & 0xFF;
  return (b1 - 0x81U) * 12600 + (b2 - 0x30U) * 1260 + (b3 - 0x81U) * 10 + (b4 - 0x30U);
}

// Sized like the arrays declared in LocalTables.h and filled with zeros, so any slot no encoding
// fills keeps 0, which the tables read as "none".
struct Tables {
  std::vector<std::uint32_t> encoded = std::vector<std::uint32_t>(0x10000);
  std::vector<char16_t> pairs = std::vector<char16_t>(kPairCount);
  std::vector<char16_t> fourBytes = std::vector<char16_t>(kBmpFourByteCount);
};

bool Make(Tables& tables) {
  std::u16string units;
  // ASCII and surrogates are left out: the loops after the conversion set their kEncoded slots
  // directly.
  for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (!IsSurrogate(c)) units.push_back(static_cast<char16_t>(c));
  }
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, decltype(&ucnv_close)> gb18030(ucnv_open(platform::kGb18030, &status),
                                                             &ucnv_close);
  if (U_FAILURE(status)) return false;
  // Four bytes per unit is GB18030's longest form, so the target can't run out.
  std::string bytes(units.size() * 4, '\0');
  // For each output byte, ICU records the index of the source unit it came from.
  std::vector<int32_t> offsets(bytes.size());
  char* target = bytes.data();
  const char16_t* source = units.data();
  ucnv_fromUnicode(gb18030.get(), &target, bytes.data() + bytes.size(), &source,
                   units.data() + units.size(), offsets.data(), true, &status);
  if (U_FAILURE(status)) return false;
  const auto written = static_cast<std::size_t>(target - bytes.data());
  // Consecutive bytes sharing one offset are one character, packed first byte highest. Example: A2
  // E3 from one unit packs to 0xA2E3 with length 2.
  for (std::size_t i = 0; i < written;) {
    const int32_t from = offsets[i];
    std::uint32_t packed = 0;
    std::size_t length = 0;
    for (; i < written && offsets[i] == from; ++i, ++length) {
      packed = packed << 8 | static_cast<unsigned char>(bytes[i]);
    }
    // Each unit is a single UTF-16 code unit, so the offset indexes `units` directly.
    const char16_t unit = units[static_cast<std::size_t>(from)];
    tables.encoded[unit] = packed;
    // Only two- and four-byte forms feed the reverse tables; one-byte forms land only in kEncoded.
    if (length == 2) {
      tables.pairs[((packed >> 8) - 0x81) * 191 + ((packed & 0xFF) - 0x40)] = unit;
    } else if (length == 4) {
      tables.fourBytes[LinearIndex(packed)] = unit;
    }
  }
  for (char32_t c = 0; c < 0x80; ++c) {
    tables.encoded[c] = c;
  }
  for (char32_t c = 0xD800; c <= 0xDFFF; ++c) {
    tables.encoded[c] = static_cast<unsigned char>(platform::local_code::kUnencodable);
  }
  return true;
}

template <typename Value>
void WriteArray(std::ofstream& out, const char* declaration, const std::vector<Value>& values) {
  out << declaration << " = {";
  char number[16];
  for (std::size_t i = 0; i < values.size(); ++i) {
    // "0xFFFFFFFF," is 11 characters plus the NUL, which fits in 16.
    std::snprintf(number, sizeof number, "0x%X,", static_cast<unsigned>(values[i]));
    // Twelve values per line. The trailing comma after the last value is legal in an initializer.
    out << (i % 12 == 0 ? "\n" : "") << number;
  }
  out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_local_tables OUTPUT.cpp\n");
    // Exit status 2 is for wrong usage and 1 for any failure.
    return 2;
  }
  Tables tables;
  if (!Make(tables)) {
    std::fprintf(stderr, "make_local_tables: ICU has no GB18030 converter\n");
    return 1;
  }
  std::ofstream out(argv[1]);
  out << "// Made by make_local_tables from ICU's GB18030 converter; not to be edited.\n"
         "#include \"platform/LocalTables.h\"\n\n"
         "namespace platform::local_code::tables {\n";
  WriteArray(out, "const std::uint32_t kEncoded[0x10000]", tables.encoded);
  WriteArray(out, "const char16_t kPairs[kPairCount]", tables.pairs);
  WriteArray(out, "const char16_t kFourBytes[kBmpFourByteCount]", tables.fourBytes);
  out << "}  // namespace platform::local_code::tables\n";
  out.close();
  // Checked after close, which also flushes. A file that never opened has failed every write, so
  // it is caught here too.
  if (!out) {
    std::fprintf(stderr, "make_local_tables: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
