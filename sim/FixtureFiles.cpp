/*
 * Writes the reference files for a collector run into `folder`. It writes the post addresses one
 * per CR LF line. For each listing it writes four expected-output files: classic and current
 * interface, each with whole times and with dates only. Two more files hold the comments with
 * their replies. Every file is attempted even after an earlier one fails, and the result is false
 * if the folder cannot be made or any write failed.
 */
#include "sim/FixtureFiles.h"

#include <system_error>

#include "sim/CurrentAnswers.h"
#include "text/WholeFile.h"

namespace sim {

bool WriteFixtureFiles(const Fixture& fixture, const std::vector<std::string>& addresses,
                       text::TextView serviceHost, const text::DateTime& today,
                       const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Nothing is written when the folder cannot be made.
  if (error) return false;
  text::Text list;
  for (const std::string& address : addresses) {
    // CR LF after every address, the last one too.
    list += address + "\r\n";
  }
  bool written = text::WriteWholeFile(folder / "addresses.txt", list);
  for (const Listing listing : kListings) {
    const std::string name = std::string("expected-") + ListingName(listing);
    // The write sits before the && so it still runs after an earlier failure; `written` only
    // remembers that some write failed.
    written = text::WriteWholeFile(folder / (name + ".txt"),
                                   fixture.ExpectedLines(listing, serviceHost, false, today)) &&
              written;
    written = text::WriteWholeFile(folder / (name + "-date.txt"),
                                   fixture.ExpectedLines(listing, serviceHost, true, today)) &&
              written;
    // What the current interface gives for the same users, over http.
    const std::string current = std::string("expected-current-") + ListingName(listing);
    const text::Text origin = "http://" + text::Text(serviceHost);
    written = text::WriteWholeFile(folder / (current + ".txt"),
                                   ExpectedCurrentLines(fixture, listing, origin, false)) &&
              written;
    written = text::WriteWholeFile(folder / (current + "-date.txt"),
                                   ExpectedCurrentLines(fixture, listing, origin, true)) &&
              written;
  }
  // The comments with their replies, over http.
  const text::Text origin = "http://" + text::Text(serviceHost);
  // Writes two files: false gives whole times and true gives dates only, both for the comment
  // listing with reply lines.
  for (const bool dateOnly : {false, true}) {
    written = text::WriteWholeFile(folder / (dateOnly ? "expected-current-replies-date.txt"
                                                      : "expected-current-replies.txt"),
                                   ExpectedCurrentLines(fixture, Listing::Comment, origin, dateOnly,
                                                        ExpectedReplies::kLines)) &&
              written;
  }
  return written;
}

}  // namespace sim
