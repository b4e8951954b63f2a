// Writes the seed inputs of the fuzz targets, each in the form its target reads, from the
// simulator's posts and listing answers and the settings the window stores:
//   fuzz_seeds CORPUS_FOLDER
// Every seed is named "seed-…"; inputs kept for a fault that was found are named otherwise and
// are never touched.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "collector/lines/EntryLine.h"
#include "settings/CollectionSettings.h"
#include "settings/IniText.h"
#include "settings/SettingsStore.h"
#include "sim/Fixture.h"
#include "text/ByteStream.h"
#include "text/EscapeDecoding.h"
#include "text/TextOps.h"
#include "web/PageDecoding.h"

namespace {

namespace fs = std::filesystem;
using text::Text;

// One input: `head` (the switch and number bytes the target reads first), then `texts`
// separated by NUL bytes.
std::string Input(std::string_view head, std::initializer_list<std::string_view> texts) {
  std::string input(head);
  bool first = true;
  for (const std::string_view part : texts) {
    if (!first) input += '\0';
    input += part;
    first = false;
  }
  return input;
}

// The head of a marker-extraction input: plain or tolerant, forward, quotes as given, no
// shifts, from the start.
constexpr std::string_view kPlainCut("\0\0\0\0\0\0", 6);
constexpr std::string_view kTolerantCut("\x01\0\0\0\0\0", 6);
constexpr std::string_view kQuotedCut("\0\0\x01\0\0\0", 6);

class SeedWriter {
 public:
  explicit SeedWriter(fs::path root) : m_root(std::move(root)) {}

  void Write(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path folder = m_root / target;
    fs::create_directories(folder);
    std::ofstream(folder / ("seed-" + name), std::ios::binary) << bytes;
    ++m_count;
  }
  int count() const { return m_count; }

 private:
  fs::path m_root;
  int m_count = 0;
};

// The listing answer as the collector holds it before reading items: decoded page text, escapes
// resolved, escaped quotes and slashes plain.
Text DecodedListing(const std::string& answer) {
  const Text decoded = text::DecodeEscapes(web::DecodePageText(answer));
  return text::ReplaceText(text::ReplaceText(decoded, "\\\"", "\""), "\\/", "/");
}

void WriteListingSeeds(SeedWriter& seeds, const sim::Fixture& fixture) {
  for (const sim::Post& post : fixture.posts()) {
    for (const sim::Listing listing : sim::kListings) {
      const std::string name =
          std::string(sim::ListingName(listing)) + "-" + std::to_string(post.index);
      const std::string answer = fixture.ListingAnswer(post, listing, 1);
      const Text decoded = DecodedListing(answer);
      const char switches = listing == sim::Listing::Like ? 5 : 4;
      seeds.Write("listing_page", name, Input(std::string_view(&switches, 1), {decoded}));
      seeds.Write("escapes", name, web::DecodePageText(answer));
      seeds.Write("page_decoding", "listing-" + name, answer);
      const bool like = listing == sim::Listing::Like;
      seeds.Write("marker_extraction", "items-" + name,
                  Input(kPlainCut, {like ? "<li" : "<dl", like ? "</li>" : "</dl>", decoded}));
      seeds.Write("marker_extraction", "total-" + name,
                  Input(kTolerantCut, {"{''totalpage'':", ",", decoded}));
      seeds.Write("split", name,
                  Input("", {"\r\n", fixture.ExpectedPageLines(post, listing, 1, "weibo.com", true,
                                                               text::DateTime{})}));
    }
    // A template of every placeholder in mixed case, and a comment page read with it.
    const std::string lineTemplate = Text(collector::kNicknamePlaceholder) + "|#id#|" +
                                     Text(collector::kTimePlaceholder) + "\t" +
                                     Text(collector::kCommentPlaceholder);
    seeds.Write("listing_page", "template-" + std::to_string(post.index),
                Input("\x0C", {lineTemplate, DecodedListing(fixture.ListingAnswer(
                                                 post, sim::Listing::Comment, 2))}));
    const Text page = web::DecodePageText(fixture.PostPage(post));
    seeds.Write("page_decoding", "post-" + std::to_string(post.index), fixture.PostPage(post));
    seeds.Write("marker_extraction", "mid-" + std::to_string(post.index),
                Input(kQuotedCut, {"mid=''", "''", page}));
    seeds.Write("marker_extraction", "query-" + std::to_string(post.index),
                Input(kTolerantCut, {"mid=", "&", page}));
  }
}

void WriteTextSeeds(SeedWriter& seeds) {
  // Switches and limit, then separator, finds, replacements and the text.
  seeds.Write("replace_many", "brackets",
              Input(std::string_view("\0\0\0", 3), {"", "(|)", "",
                                                    " (12\xD4\xC2"
                                                    "3\xC8\xD5 10:21) "}));
  seeds.Write("replace_many", "fill", Input("\x01\x01\x02", {";", "a;B;c", "x;;", "abcABCabc"}));
  const std::pair<const char*, const char*> numbers[] = {
      {"plain", "12"},
      {"signed-exponent", " -3.5e2x"},
      {"fullwidth", "\xA3\xB1\xA3\xB2\xA3\xB3"},  // １２３
      {"largest", "2147483647"},
      {"too-small", "-99999999999"},
      {"hexadecimal", "0x1F"},
      {"too-large", "1e400"},
      {"last-page", "\xCE\xB2\xD2\xB3"},  // 尾页
  };
  for (const auto& [name, number] : numbers) {
    seeds.Write("numbers", name, Input(std::string_view("\0", 1), {number}));
  }
}

void WriteSettingsSeeds(SeedWriter& seeds) {
  Text content = "; tervane\r\n";
  for (const text::TextView key : settings::kTextKeys) {
    content = settings::WithIniValue(content, settings::kSettingsSection, key,
                                     Text("1") + Text(settings::kLineBreakMarker) + "2");
  }
  content = settings::WithIniValue(content, "other", "k", "v");
  // Section, key and value to write, then the file's content.
  seeds.Write("settings_file", "window",
              Input("", {settings::kSettingsSection, settings::kTextKeys[4], "3", content}));
}

void WriteRecordSeeds(SeedWriter& seeds) {
  text::ByteStream stream = text::OpenMemoryStream();
  text::StreamWriteData(stream, {text::ToBytes("GET"), text::ToBytes("http://weibo.com/"),
                                 text::ByteBuffer{}, text::ToBytes("Cookie: a=b")});
  text::StreamSeekToStart(stream);
  const text::ByteBuffer bytes = text::StreamReadBytes(stream, text::StreamLength(stream));
  const std::string record(bytes.begin(), bytes.end());
  seeds.Write("records", "request", Input("\x04", {record}));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds CORPUS_FOLDER\n");
    return 2;
  }
  SeedWriter seeds(argv[1]);
  // Small pages keep each fuzz run fast; every post shape and listing body is among them.
  const sim::Fixture fixture({.seed = 3, .posts = 3, .pages = 2, .usersPerPage = 3});
  WriteListingSeeds(seeds, fixture);
  WriteTextSeeds(seeds);
  WriteSettingsSeeds(seeds);
  WriteRecordSeeds(seeds);
  std::printf("wrote %d seeds into %s\n", seeds.count(), argv[1]);
  return 0;
}
