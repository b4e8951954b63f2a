#pragma once

// The controls of the participants page and where they stand: across the top what is collected;
// below it on the left the participant table with its row count and export button, on the right
// the draw.

#include <array>

#include "collector/service/ListingKinds.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace ui {

struct ParticipantsControls {
  static constexpr std::size_t kKinds = collector::kPostListingCount;

  QGroupBox* collectGroup;
  std::array<QCheckBox*, kKinds> kinds;  // the listings to collect, in CollectType order
  QPushButton* startButton;

  QGroupBox* participantsGroup;
  QTableWidget* table;
  QLabel* rowCount;
  QPushButton* exportButton;

  QGroupBox* drawGroup;
  QSpinBox* winners;
  QLineEdit* seed;
  std::array<QCheckBox*, kKinds> required;  // the listings a winner must have taken part in
  QSpinBox* minPosts;
  QPlainTextEdit* excluded;  // user ids never drawn, one a line
  QPushButton* drawButton;
  QPlainTextEdit* winnerList;
  QPushButton* proofButton;
};

// Makes the controls inside `page`, named (ParticipantsPageNames.h), labelled for screen readers
// and laid out to follow the page's size.
ParticipantsControls MakeParticipantsControls(QWidget& page);

}  // namespace ui
