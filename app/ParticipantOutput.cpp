#include "app/ParticipantOutput.h"

#include <cstdio>

#include "app/ConsoleText.h"
#include "participants/ParticipantSheet.h"
#include "platform/FileReplacement.h"
#include "sheets/Sheet.h"

namespace app {
namespace {

void Complain(const std::string& message) {
  std::fprintf(stderr, "tervane-collect: %s\n", EscapeControls(message).c_str());
}

}  // namespace

std::unordered_set<std::string> ExcludedIds(std::string_view utf8) {
  if (utf8.starts_with("\xEF\xBB\xBF")) utf8.remove_prefix(3);
  std::unordered_set<std::string> ids;
  while (!utf8.empty()) {
    const std::size_t end = std::min(utf8.find('\n'), utf8.size());
    std::string_view line = utf8.substr(0, end);
    utf8.remove_prefix(std::min(end + 1, utf8.size()));
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) continue;
    line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
    ids.emplace(line);
  }
  return ids;
}

std::string WinnerLines(const participants::ParticipantTable& table,
                        const participants::DrawResult& result, OutputEncoding encoding) {
  text::Text lines;  // local text, as the collected lines are
  for (const participants::Winner& winner : result.winners) {
    const participants::Participant& row = table.rows()[winner.row];
    lines += std::to_string(winner.rank) + "," + row.nickname + "," + row.userId + "," +
             row.profileAddress;
    lines += encoding == OutputEncoding::kGbk ? "\r\n" : "\n";
  }
  return encoding == OutputEncoding::kGbk ? lines : Utf8FromLocal(lines);
}

bool ConcludeParticipants(const participants::ParticipantTable& table,
                          const CollectOptions& options,
                          const std::unordered_set<std::string>& excluded,
                          const participants::DrawCircumstances& circumstances) {
  bool written = true;
  if (options.participantsFile) {
    const sheets::SheetWriteResult result =
        sheets::WriteSheet(*options.participantsFile, participants::ParticipantSheet(table),
                           *sheets::SheetFormatFor(*options.participantsFile));
    if (!result.ok()) {
      Complain("cannot write the participants to " + *options.participantsFile + ": " +
               result.detail);
      written = false;
    }
  }
  if (!options.drawWinners) return written;
  const participants::DrawRule rule{.winners = *options.drawWinners,
                                    .seed = options.seed.value_or(""),
                                    .required = options.required,
                                    .minPosts = options.minPosts,
                                    .excluded = excluded};
  const participants::DrawResult result = participants::Draw(table, rule);
  if (result.winners.size() < rule.winners) {
    Complain("warning: only " + std::to_string(result.eligible) +
             " users are eligible, fewer than the " + std::to_string(rule.winners) +
             " winners asked for: all of them win");
  }
  const std::string lines = WinnerLines(table, result, options.encoding);
  if (std::fputs(lines.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    Complain("cannot write to standard output");
    written = false;
  }
  if (options.proofFile) {
    const std::string proof = participants::DrawProof(table, rule, result, circumstances);
    const std::string_view parts[] = {proof};
    std::string error;
    if (!platform::ReplaceFile(*options.proofFile, parts, error)) {
      Complain("cannot write the proof to " + *options.proofFile + ": " + error);
      written = false;
    }
  }
  return written;
}

}  // namespace app
