/*
 * Writes the participant table to a sheet file, draws winners and writes a proof of the draw, each
 * only when the options ask for it. Every step runs even after an earlier one fails. Each failure
 * is reported on standard error through Complain and turns the single return value false. The
 * winner lines go to standard output either in the local encoding or converted to UTF-8.
 */
#include "app/ParticipantOutput.h"

#include <cstdio>

#include "app/ConsoleText.h"
#include "participants/DrawLists.h"
#include "participants/ParticipantSheet.h"
#include "platform/FileReplacement.h"
#include "sheets/Sheet.h"

namespace app {
namespace {

void Complain(const std::string& message) {
  // Messages include file names and error details, so control characters are escaped.
  std::fprintf(stderr, "tervane-collect: %s\n", EscapeControls(message).c_str());
}

}  // namespace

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
  // Without a draw, the result is only the sheet's, and no proof is ever written.
  if (!options.drawWinners) return written;
  // One rule object feeds both Draw and DrawProof, so the proof describes exactly the draw that
  // was made.
  const participants::DrawRule rule{.winners = *options.drawWinners,
                                    .seed = options.seed.value_or(""),
                                    .required = options.required,
                                    .minPosts = options.minPosts,
                                    .excluded = excluded};
  const participants::DrawResult result = participants::Draw(table, rule);
  // For example, 5 winners asked for with 3 eligible users gives this warning, and the output goes
  // on.
  if (result.winners.size() < rule.winners) {
    Complain("warning: only " + std::to_string(result.eligible) +
             " users are eligible, fewer than the " + std::to_string(rule.winners) +
             " winners asked for: all of them win");
  }
  // GBK output keeps the local text and ends lines with CRLF; otherwise lines end with LF and are
  // converted to UTF-8.
  const text::Text local = participants::WinnerLines(
      table, result, options.encoding == OutputEncoding::kGbk ? "\r\n" : "\n");
  const std::string lines = options.encoding == OutputEncoding::kGbk ? local : Utf8FromLocal(local);
  if (std::fputs(lines.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    Complain("cannot write to standard output");
    written = false;
  }
  if (options.proofFile) {
    const std::string proof = participants::DrawProof(table, rule, result, circumstances);
    // ReplaceFile takes a list of parts; the proof is its only part.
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
