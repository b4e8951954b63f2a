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

// Writes what `options` ask of the participants in `table`: the table's file, the draw (to
// standard output, with a warning when fewer were eligible than asked for) and its proof.
// Returns false after a failure, said on standard error as "tervane-collect: MESSAGE".
bool ConcludeParticipants(const participants::ParticipantTable& table,
                          const CollectOptions& options,
                          const std::unordered_set<std::string>& excluded,
                          const participants::DrawCircumstances& circumstances);

}  // namespace app
