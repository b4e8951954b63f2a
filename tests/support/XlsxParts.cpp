/*
 * Reads a written workbook back for tests: unzip extracts one part as text, and regular
 * expressions pick a cell or a shared string out of the XML without a parser.
 */
#include "support/XlsxParts.h"

#include <cstring>
#include <regex>
#include <utility>

#include "support/ChildProcess.h"

namespace test {

std::optional<std::string> XlsxPart(const std::filesystem::path& path, const std::string& member) {
  ChildProcess unzip(TERVANE_UNZIP_PATH, {"-p", path.string(), member});
  // unzip -p writes the part to standard output; a program that did not start or exits non-zero
  // gives nothing.
  if (!unzip.started() || unzip.Finish() != 0) return std::nullopt;
  return unzip.output();
}

std::optional<XlsxCell> CellAt(const std::string& worksheetXml, const std::string& reference) {
  // The quote after the reference keeps B2 from matching B20; group 1 holds the other attributes,
  // and group 3 the content, which stays empty for a self-closing cell, leaving value empty.
  const std::regex cell("<c r=\"" + reference + "\"" + R"(( [^>]*?)?(/>|>([\s\S]*?)</c>))");
  std::smatch found;
  if (!std::regex_search(worksheetXml, found, cell)) return std::nullopt;
  XlsxCell result;
  std::smatch attribute;
  const std::string attributes = found[1].str();
  if (std::regex_search(attributes, attribute, std::regex(" t=\"([^\"]*)\""))) {
    result.type = attribute[1].str();
  }
  std::smatch value;
  const std::string content = found[3].str();
  if (std::regex_search(content, value, std::regex(R"(<v>([\s\S]*?)</v>)")))
    result.value = value[1].str();
  return result;
}

namespace {

// `xml`'s text with the five entities of XML read.
std::string Unescaped(const std::string& xml) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  std::string text;
  for (std::size_t at = 0; at < xml.size();) {
    bool read = false;
    for (const auto& [entity, character] : kEntities) {
      if (xml.compare(at, std::strlen(entity), entity) == 0) {
        text += character;
        at += std::strlen(entity);
        read = true;
        break;
      }
    }
    // Each entity is read once and the result never rescanned: "&amp;lt;" becomes "&lt;", not "<".
    if (!read) text += xml[at++];
  }
  return text;
}

}  // namespace

std::optional<std::string> SharedString(const std::string& sharedStringsXml, int index) {
  const std::regex item(R"(<si><t[^>]*>([\s\S]*?)</t></si>)");
  int at = 0;
  for (auto it = std::sregex_iterator(sharedStringsXml.begin(), sharedStringsXml.end(), item);
       it != std::sregex_iterator(); ++it, ++at) {
    // Items are counted from 0 in the order they appear; an index past the last, or a negative
    // one, gives nothing.
    if (at == index) return Unescaped((*it)[1].str());
  }
  return std::nullopt;
}

}  // namespace test
