#pragma once

// The command line of tervane-collect.

#include <optional>
#include <string>
#include <vector>

#include "collector/progress/RunInputs.h"
#include "text/Text.h"
#include "web/ProxySetting.h"

namespace app {

enum class OutputEncoding { kUtf8, kGbk };

struct CollectOptions {
  std::string serviceHost = "weibo.com";
  collector::RunInputs inputs;             // the window's defaults unless given
  std::vector<text::Text> addresses;       // local text, from the arguments
  std::optional<std::string> addressFile;  // "-" for standard input
  std::optional<std::string> cookieFile;
  bool checkLogin = false;    // only ask who the cookies log in as
  bool noLoginCheck = false;  // collect without asking first who is logged in
  double timeoutSeconds = 60;
  // --proxy's address, or direct with --no-proxy; the environment's proxy when neither is given.
  web::ProxySetting proxy{web::ProxySetting::Source::kEnvironment};
  bool dedupe = false;
  bool replies = false;  // --replies, which RunInputs::replies takes once the type is known
  std::optional<std::string> saveFile;
  OutputEncoding saveEncoding = OutputEncoding::kGbk;  // of a text or CSV --save file
  OutputEncoding encoding = OutputEncoding::kUtf8;
  bool quiet = false;
  std::optional<std::string> journalFile;       // record the run in a new journal there
  std::optional<std::string> resumeFile;        // go on with the run that journal records
  std::optional<std::string> reportFile;        // print that journal's table, with no request
  std::optional<std::string> participantsFile;  // write the participant table there
  // The draw: how many winners, the seed (UTF-8), what makes a user eligible, and where its
  // proof goes.
  std::optional<std::size_t> drawWinners;
  std::optional<std::string> seed;
  std::vector<collector::CollectType> required;
  std::size_t minPosts = 1;
  std::optional<std::string> excludeFile;
  std::optional<std::string> proofFile;
  std::vector<std::string> fromJournals;  // the participants of these journals, with no request
  std::vector<std::string> given;         // the options given, by name
};

struct ParsedCommandLine {
  enum class Action { kCollect, kHelp, kVersion, kError };
  Action action = Action::kCollect;
  CollectOptions options;
  std::string error;  // one line, for kError
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// What --help prints.
std::string Usage();
// The long options that ParseCommandLine takes besides --help and --version, each of which
// Usage names.
std::vector<std::string> OptionNames();

}  // namespace app
