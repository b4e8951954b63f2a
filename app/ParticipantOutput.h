#pragma once

// What tervane-collect makes of a run's participants: the table's file, the draw on standard
// output and the draw's proof.

#include <string>
#include <string_view>
#include <unordered_set>

#include "app/CollectOptions.h"
#include "participants/DrawProof.h"
#include "participants/ParticipantTable.h"

namespace app {

// The ids of an --exclude file, one a line (LF or CR LF, blanks around an id and empty lines
// ignored, a byte-order mark skipped).
std::unordered_set<std::string> ExcludedIds(std::string_view utf8);

// The winners' lines, "rank,昵称,ID,地址" each, in `encoding` (LF for utf-8, CR LF for gbk).
std::string WinnerLines(const participants::ParticipantTable& table,
                        const participants::DrawResult& result, OutputEncoding encoding);

// Writes what `options` ask of the participants in `table`: the table's file, the draw (to
// standard output, with a warning when fewer were eligible than asked for) and its proof.
// Returns false after a failure, said on standard error as "tervane-collect: MESSAGE".
bool ConcludeParticipants(const participants::ParticipantTable& table,
                          const CollectOptions& options,
                          const std::unordered_set<std::string>& excluded,
                          const participants::DrawCircumstances& circumstances);

}  // namespace app
