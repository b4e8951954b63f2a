#pragma once

// The participant table in a table widget that sorts by any column: counts as numbers, ids as
// the numbers they are, texts by their characters.

#include <vector>

#include "participants/ParticipantTable.h"

class QTableWidget;

namespace ui {

// Sets up `view` for participants: the columns of the participant header, whole rows selected,
// sorting by a click on a column's header or, from the keyboard, by the entries of the table's
// menu.
void PrepareParticipantsView(QTableWidget& view);

// Replaces `view`'s rows by one row per participant of `table`, in the table's order (the sort
// order the user chose is kept).
void ShowParticipants(QTableWidget& view, const participants::ParticipantTable& table);

// The table's rows as `view` shows them, top to bottom: the index of each in the table's rows.
std::vector<std::size_t> ShownOrder(const QTableWidget& view);

}  // namespace ui
