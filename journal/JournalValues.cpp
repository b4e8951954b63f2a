/*
 * Converts run values to and from the text a journal stores: interface names, the listing text of
 * a run's kinds, the cursor text of a list's position, post state names and two local-time stamps.
 * Each reader reverses its writer. Text that does not match falls back to a default instead of
 * failing: kAuto for an interface, and the inputs' current types for a listing.
 */
#include "journal/JournalValues.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace journal {

using collector::PostState;
using collector::ServiceInterface;

std::string_view InterfaceName(ServiceInterface interface) {
  for (const collector::ServiceInterfaceName& name : collector::kServiceInterfaceNames) {
    if (name.interface == interface) return name.cliName;
  }
  // An interface missing from the name table is written as "auto", which InterfaceOf reads back as
  // kAuto.
  return "auto";
}

ServiceInterface InterfaceOf(std::string_view cliName) {
  for (const collector::ServiceInterfaceName& name : collector::kServiceInterfaceNames) {
    if (name.cliName == cliName) return name.interface;
  }
  return ServiceInterface::kAuto;
}

std::string ListingText(const collector::RunInputs& inputs) {
  std::string listing = collector::CliNames(inputs.Types());
  for (const collector::CollectType type : inputs.Types()) {
    const collector::ListingKind* under = collector::KindReadUnder(type);
    // The "+" and the name of the kind read under a type are appended once for each such type, and
    // only when replies are collected.
    if (inputs.replies && under) listing.append("+").append(under->cliName);
  }
  return listing;
}

void ReadListingText(std::string_view listing, collector::RunInputs& inputs) {
  // Everything before the first '+' is the type names. With no '+', find returns npos and substr
  // keeps the whole text.
  const std::string_view names = listing.substr(0, listing.find('+'));
  const std::vector<collector::CollectType> types =
      collector::TypesByCliNames(names).value_or(inputs.Types());
  // front() needs at least one type. The first becomes `type` and the rest become `moreTypes`.
  inputs.type = types.front();
  inputs.moreTypes.assign(types.begin() + 1, types.end());
  inputs.replies = false;
  for (const collector::CollectType type : types) {
    const collector::ListingKind* under = collector::KindReadUnder(type);
    // Replies are on when the whole text after the '+' equals some type's under-kind name. For
    // "X+replies", names is "X" and the compared rest starts at index 2.
    inputs.replies = inputs.replies || (under && listing.size() > names.size() &&
                                        listing.substr(names.size() + 1) == under->cliName);
  }
}

std::string CursorText(const collector::ListingPosition& next) {
  std::string text = std::to_string(next.cursor);
  // A replyOf of 0 means the list is not inside a comment's replies. So {40, 7, 3} is written as
  // "40 7 3", and {40, 0, 3} as "40".
  if (next.replyOf != 0) {
    text.append(" ").append(std::to_string(next.replyOf));
    text.append(" ").append(std::to_string(next.replyCursor));
  }
  return text;
}

void ReadCursorText(std::string_view text, collector::ListingPosition& position) {
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  // Fields are read in turn, skipping spaces before each. On text such as "40", from_chars fails
  // for the later fields and leaves them as `position` already held them.
  for (std::uint64_t* value : {&position.cursor, &position.replyOf, &position.replyCursor}) {
    while (at != end && *at == ' ') {
      ++at;
    }
    at = std::from_chars(at, end, *value).ptr;
  }
}

std::string PostStateName(PostState state) {
  return std::string(NameOf(kPostStates, state));
}

std::string StartTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char written[32];
  // %z writes the numeric offset from UTC, such as +0200.
  std::strftime(written, sizeof written, "%Y-%m-%dT%H:%M:%S%z", &local);
  return written;
}

std::string JournalFileName() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Only the milliseconds past the whole second are kept: 1234 ms since the epoch gives 234.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char name[64];
  // Fields are zero-padded, and the time uses hyphens, so the name holds no colon.
  std::snprintf(name, sizeof name, "%04d-%02d-%02d %02d-%02d-%02d.%03lld.sqlite",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<long long>(millis));
  return name;
}

}  // namespace journal
