/*
 * Converts test text between UTF-8 and GBK through the platform's code pages, splits text and
 * reads files, and makes a temporary folder that removes itself.
 */
#include "support/TestText.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/CodePage.h"

namespace test {

text::Text Gbk(std::string_view utf8) {
  return platform::EncodeLocalText(platform::DecodeCodePage(utf8, platform::kUtf8));
}

std::string Utf8(std::string_view gbk) {
  return platform::EncodeCodePage(platform::DecodeLocalText(gbk), platform::kUtf8);
}

std::vector<std::string> SplitLines(const std::string& text, const std::string& separator) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(separator, start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    // For "a\r\nb\r\n" the pieces are "a" and "b": after the last separator, start equals the size
    // and the loop ends.
    start = end + separator.size();
  }
  return lines;
}

std::string FileContent(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tervane-test-XXXXXX").string();
  // mkdtemp fills in the Xs in place; when it fails, m_path stays empty and the destructor removes
  // nothing.
  if (::mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

}  // namespace test
