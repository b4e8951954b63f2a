#include "web/StrictConversion.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Iconv.h"
#include "platform/LocalCode.h"

namespace web {
namespace {

// The output buffer starts at the input's length and grows by half of it plus this much each
// time it runs out, at most kMaxGrowths times; no encoding used here comes near needing that.
constexpr std::size_t kGrowthSlack = 128;
constexpr int kMaxGrowths = 11;

// A descriptor from `from` into UTF-8, reset. Opening one looks the encodings' tables up,
// which costs more than converting a nickname, so each thread keeps those it opened.
platform::IconvDescriptor& ConverterFrom(const char* from) {
  thread_local std::vector<std::pair<std::string, std::unique_ptr<platform::IconvDescriptor>>>
      opened;
  for (auto& [name, descriptor] : opened) {
    if (name == from) {
      descriptor->Reset();
      return *descriptor;
    }
  }
  opened.emplace_back(from, std::make_unique<platform::IconvDescriptor>(from, "UTF-8"));
  return *opened.back().second;
}

// `content` in UTF-8, strictly; nothing when it holds an invalid sequence.
std::optional<std::string> StrictUtf8(text::TextView content, const char* from) {
  platform::IconvDescriptor& converter = ConverterFrom(from);
  if (!converter.valid()) return std::nullopt;
  const std::size_t growth = content.size() / 2 + kGrowthSlack;
  std::string out(content.size(), '\0');
  std::size_t used = 0;
  for (int growths = 0;; ++growths) {
    char* target = out.data() + used;
    std::size_t left = out.size() - used;
    const auto outcome = converter.Convert(content, target, left);
    used = out.size() - left;
    if (outcome == platform::IconvDescriptor::Outcome::kDone) break;
    if (outcome == platform::IconvDescriptor::Outcome::kInvalidInput || growths == kMaxGrowths) {
      return std::nullopt;
    }
    out.resize(out.size() + growth);
  }
  out.resize(used);
  return out;
}

}  // namespace

text::Text ConvertStrictToLocal(text::TextView content, const char* from) {
  const text::TextView upToNul = text::UpToNul(content);
  text::Text local;
  // UTF-8 needs no converter: it is checked and read in one pass of our own.
  if (std::string_view(from) == "UTF-8") {
    if (!platform::local_code::IsValidUtf8(upToNul)) return {};
    platform::local_code::AppendLocal(upToNul, local);
    return local;
  }
  const std::optional<std::string> utf8 = StrictUtf8(content, from);
  if (!utf8) return {};
  platform::local_code::AppendLocal(text::UpToNul(*utf8), local);
  return local;
}

}  // namespace web
