#pragma once

// The participant table in a table widget that sorts by any column: counts as numbers, ids as
// the numbers they are, texts by their characters.

#include "participants/ParticipantTable.h"

class QTableWidget;

namespace ui {

// Sets up `view` for participants: the columns of the participant header, whole rows selected,
// sorting by a click on a column's header.
void PrepareParticipantsView(QTableWidget& view);

// Replaces `view`'s rows by one row per participant of `table`, in the table's order (the sort
// order the user chose is kept).
void ShowParticipants(QTableWidget& view, const participants::ParticipantTable& table);

}  // namespace ui
