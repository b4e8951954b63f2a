// Any bytes read as a record of length-prefixed buffers: a failed read leaves the position and
// the buffers alone, and a record that was read is written back byte for byte.

#include "FuzzInput.h"
#include "text/ByteStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::size_t count = input.Byte() % 8;
  const std::string_view bytes = input.Rest();

  text::ByteStream stream = text::OpenMemoryStream();
  fuzz::Require(text::StreamWriteBuffer(stream, bytes.data(), bytes.size()), "memory takes bytes");
  fuzz::Require(text::StreamSeekToStart(stream), "memory seeks");
  const text::Index start = text::StreamPosition(stream);
  std::vector<text::ByteBuffer> buffers(count, text::ByteBuffer{'x'});
  const std::vector<text::ByteBuffer> before = buffers;
  if (!text::StreamReadData(stream, buffers)) {
    fuzz::Require(text::StreamPosition(stream) == start && buffers == before,
                  "a failed read undoes");
    return 0;
  }
  const text::Index consumed = text::StreamPosition(stream) - start;
  text::ByteStream copy = text::OpenMemoryStream();
  fuzz::Require(text::StreamWriteData(copy, buffers), "a read record is written");
  fuzz::Require(text::StreamSeekToStart(copy), "memory seeks");
  const text::ByteBuffer written = text::StreamReadBytes(copy, consumed + 1);
  fuzz::Require(std::string_view(reinterpret_cast<const char*>(written.data()), written.size()) ==
                    bytes.substr(0, static_cast<std::size_t>(consumed)),
                "the record is written back as it was read");
  return 0;
}
