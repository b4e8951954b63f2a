#include "ui/participants/ParticipantsPageLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "collector/progress/RunCaptions.h"
#include "ui/common/WidgetText.h"
#include "ui/participants/ParticipantsPageNames.h"
#include "ui/participants/ParticipantsTableView.h"

namespace ui {
namespace {

// The short names of the listings, as the participant table's columns name them.
constexpr const char* kKindWords[] = {"评论", "转发", "点赞"};
static_assert(std::size(kKindWords) == ParticipantsControls::kKinds);

// The most winners and posts a draw asks for; far above any real draw.
constexpr int kMostWinners = 100000;
constexpr int kMostPosts = 10000;
// The draw's column: its fields beside their labels; the exclusion box shows two ids and scrolls
// to the others.
constexpr int kSideWidth = 330;
constexpr int kExcludedBoxHeight = 52;
constexpr int kWinnerListMinHeight = 44;

template <typename Control>
Control* Named(Control* control, const char* name) {
  control->setObjectName(QString::fromUtf8(name));
  return control;
}

// A field's label, which also names the field to a screen reader: Qt would name it after its
// group box.
QLabel* LabelFor(const QString& caption, QWidget* field) {
  auto* label = new QLabel(caption);
  label->setBuddy(field);
  QString name = caption;
  name.remove(QLatin1Char('&'));
  if (name.endsWith(QStringLiteral("："))) name.chop(1);
  field->setAccessibleName(name);
  return label;
}

QSpinBox* SpinBox(const char* name, int most) {
  auto* box = Named(new QSpinBox, name);
  box->setRange(1, most);
  box->setValue(1);
  return box;
}

QPlainTextEdit* TextBox(const char* name) {
  auto* box = Named(new QPlainTextEdit, name);
  box->setTabChangesFocus(true);
  return box;
}

// One check box per listing, in a row. A screen reader names each by `purpose` and its listing
// ("采集评论", "必须参与评论"), so that the two rows, and the collection page's choices, are told
// apart.
QHBoxLayout* KindRow(std::array<QCheckBox*, ParticipantsControls::kKinds>& boxes,
                     const char* const (&names)[ParticipantsControls::kKinds], bool checked,
                     const QString& purpose) {
  auto* row = new QHBoxLayout;
  for (std::size_t kind = 0; kind < ParticipantsControls::kKinds; ++kind) {
    boxes[kind] = Named(new QCheckBox(QString::fromUtf8(kKindWords[kind])), names[kind]);
    boxes[kind]->setAccessibleName(purpose + QString::fromUtf8(kKindWords[kind]));
    boxes[kind]->setChecked(checked);
    row->addWidget(boxes[kind]);
  }
  row->addStretch();
  return row;
}

// Across the page's top: the kinds to collect and the start button in a row, the note below.
void MakeCollectGroup(ParticipantsControls& c) {
  c.collectGroup =
      Named(new QGroupBox(QStringLiteral("采集参与者")), names::kParticipantsCollectGroup);
  auto* layout = new QVBoxLayout(c.collectGroup);
  auto* kinds = KindRow(c.kinds, names::kParticipantsKindBoxes, true, QStringLiteral("采集"));
  kinds->insertWidget(0, new QLabel(QStringLiteral("采集类型：")));
  c.startButton = Named(new QPushButton(QStringFromLocal(collector::kIdleCaption)),
                        names::kParticipantsStartButton);
  kinds->insertWidget(kinds->count() - 1, c.startButton);  // before the stretch
  layout->addLayout(kinds);
  auto* note = Named(new QLabel(QStringLiteral(
                         "微博地址、开始结束页号、延时和接口取自采集面板，各类型一次采完。")),
                     names::kParticipantsSourceNote);
  note->setWordWrap(true);
  layout->addWidget(note);
}

void MakeParticipantsGroup(ParticipantsControls& c) {
  c.participantsGroup = Named(new QGroupBox(QStringLiteral("参与者")), names::kParticipantsGroup);
  auto* layout = new QVBoxLayout(c.participantsGroup);
  c.table = Named(new QTableWidget, names::kParticipantsTable);
  c.table->setAccessibleName(QStringLiteral("参与者表格"));
  PrepareParticipantsView(*c.table);
  layout->addWidget(c.table, 1);
  auto* bottom = new QHBoxLayout;
  c.rowCount = Named(new QLabel(QStringLiteral("共 0 行")), names::kParticipantsCount);
  bottom->addWidget(c.rowCount, 1);
  c.exportButton =
      Named(new QPushButton(QStringLiteral("导出表格")), names::kParticipantsExportButton);
  bottom->addWidget(c.exportButton);
  layout->addLayout(bottom);
}

// A row of the draw's grid: the label, top-aligned beside a box of several lines, and the field.
void AddDrawRow(QGridLayout& grid, QLabel* label, QWidget* field) {
  const int row = grid.rowCount();
  grid.addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
  grid.addWidget(field, row, 1);
}

void AddDrawRow(QGridLayout& grid, QLabel* label, QLayout* fields) {
  const int row = grid.rowCount();
  grid.addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
  grid.addLayout(fields, row, 1);
}

// The draw's fields in a grid beside their labels, the two buttons, and the winners, whose box
// takes the room that is left.
void MakeDrawGroup(ParticipantsControls& c) {
  c.drawGroup = Named(new QGroupBox(QStringLiteral("抽奖")), names::kDrawGroup);
  auto* grid = new QGridLayout(c.drawGroup);
  c.winners = SpinBox(names::kDrawWinners, kMostWinners);
  AddDrawRow(*grid, LabelFor(QStringLiteral("中奖人数："), c.winners), c.winners);
  c.seed = Named(new QLineEdit, names::kDrawSeed);
  c.seed->setToolTip(QStringLiteral("公开的种子文字：任何人都能用它重算抽奖结果"));
  AddDrawRow(*grid, LabelFor(QStringLiteral("种子："), c.seed), c.seed);
  auto* required =
      KindRow(c.required, names::kDrawRequiredBoxes, false, QStringLiteral("必须参与"));
  auto* requiredLabel = new QLabel(QStringLiteral("必须参与："));
  requiredLabel->setBuddy(c.required.front());
  AddDrawRow(*grid, requiredLabel, required);
  c.minPosts = SpinBox(names::kDrawMinPosts, kMostPosts);
  AddDrawRow(*grid, LabelFor(QStringLiteral("最少参与微博数："), c.minPosts), c.minPosts);
  c.excluded = TextBox(names::kDrawExcluded);
  c.excluded->setFixedHeight(kExcludedBoxHeight);
  c.excluded->setToolTip(QStringLiteral("每行一个用户ID"));
  AddDrawRow(*grid, LabelFor(QStringLiteral("排除的ID："), c.excluded), c.excluded);

  auto* buttons = new QHBoxLayout;
  c.drawButton = Named(new QPushButton(QStringLiteral("抽奖")), names::kDrawButton);
  c.proofButton = Named(new QPushButton(QStringLiteral("保存证明")), names::kDrawProofButton);
  c.proofButton->setEnabled(false);  // until a draw was made
  buttons->addWidget(c.drawButton);
  buttons->addWidget(c.proofButton);
  grid->addLayout(buttons, grid->rowCount(), 0, 1, 2);
  c.winnerList = TextBox(names::kDrawWinnerList);
  c.winnerList->setReadOnly(true);
  c.winnerList->setLineWrapMode(QPlainTextEdit::NoWrap);  // one winner a line
  c.winnerList->setMinimumHeight(kWinnerListMinHeight);
  AddDrawRow(*grid, LabelFor(QStringLiteral("中奖者："), c.winnerList), c.winnerList);
  grid->setRowStretch(grid->rowCount() - 1, 1);
}

}  // namespace

ParticipantsControls MakeParticipantsControls(QWidget& page) {
  ParticipantsControls c{};
  MakeCollectGroup(c);
  MakeParticipantsGroup(c);
  MakeDrawGroup(c);

  auto* columns = new QHBoxLayout;
  columns->addWidget(c.participantsGroup, 1);
  columns->addWidget(c.drawGroup);
  c.drawGroup->setFixedWidth(kSideWidth);
  auto* rows = new QVBoxLayout(&page);
  rows->setContentsMargins(8, 4, 8, 8);
  rows->addWidget(c.collectGroup);
  rows->addLayout(columns, 1);
  // Tab goes as the work does: what to collect, the table, then the draw.
  QWidget::setTabOrder(c.startButton, c.table);
  QWidget::setTabOrder(c.table, c.exportButton);
  return c;
}

}  // namespace ui
