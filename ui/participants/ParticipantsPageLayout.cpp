#include "ui/participants/ParticipantsPageLayout.h"

#include <QCheckBox>
#include <QFormLayout>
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
// The right column's width: the draw's fields and the collection's choices; the exclusion box
// shows three ids.
constexpr int kSideWidth = 330;
constexpr int kExcludedBoxHeight = 64;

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

// One check box per listing, in a row.
QHBoxLayout* KindRow(std::array<QCheckBox*, ParticipantsControls::kKinds>& boxes,
                     const char* const (&names)[ParticipantsControls::kKinds], bool checked) {
  auto* row = new QHBoxLayout;
  for (std::size_t kind = 0; kind < ParticipantsControls::kKinds; ++kind) {
    boxes[kind] = Named(new QCheckBox(QString::fromUtf8(kKindWords[kind])), names[kind]);
    boxes[kind]->setChecked(checked);
    row->addWidget(boxes[kind]);
  }
  row->addStretch();
  return row;
}

void MakeCollectGroup(ParticipantsControls& c) {
  c.collectGroup =
      Named(new QGroupBox(QStringLiteral("采集参与者")), names::kParticipantsCollectGroup);
  auto* layout = new QVBoxLayout(c.collectGroup);
  auto* kinds = KindRow(c.kinds, names::kParticipantsKindBoxes, true);
  kinds->insertWidget(0, new QLabel(QStringLiteral("采集类型：")));
  layout->addLayout(kinds);
  auto* note = Named(new QLabel(QStringLiteral(
                         "微博地址、开始结束页号、延时和接口取自采集面板，各类型一次采完。")),
                     names::kParticipantsSourceNote);
  note->setWordWrap(true);
  layout->addWidget(note);
  c.startButton = Named(new QPushButton(QStringFromLocal(collector::kIdleCaption)),
                        names::kParticipantsStartButton);
  layout->addWidget(c.startButton);
}

void MakeParticipantsGroup(ParticipantsControls& c) {
  c.participantsGroup = Named(new QGroupBox(QStringLiteral("参与者")), names::kParticipantsGroup);
  auto* layout = new QVBoxLayout(c.participantsGroup);
  c.table = Named(new QTableWidget, names::kParticipantsTable);
  c.table->setAccessibleName(QStringLiteral("参与者"));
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

void MakeDrawGroup(ParticipantsControls& c) {
  c.drawGroup = Named(new QGroupBox(QStringLiteral("抽奖")), names::kDrawGroup);
  auto* layout = new QVBoxLayout(c.drawGroup);
  auto* form = new QFormLayout;
  c.winners = SpinBox(names::kDrawWinners, kMostWinners);
  form->addRow(LabelFor(QStringLiteral("中奖人数："), c.winners), c.winners);
  c.seed = Named(new QLineEdit, names::kDrawSeed);
  c.seed->setToolTip(QStringLiteral("公开的种子文字：任何人都能用它重算抽奖结果"));
  form->addRow(LabelFor(QStringLiteral("种子："), c.seed), c.seed);
  auto* required = KindRow(c.required, names::kDrawRequiredBoxes, false);
  auto* requiredLabel = new QLabel(QStringLiteral("必须参与："));
  requiredLabel->setBuddy(c.required.front());
  form->addRow(requiredLabel, required);
  c.minPosts = SpinBox(names::kDrawMinPosts, kMostPosts);
  form->addRow(LabelFor(QStringLiteral("最少参与微博数："), c.minPosts), c.minPosts);
  c.excluded = TextBox(names::kDrawExcluded);
  c.excluded->setFixedHeight(kExcludedBoxHeight);
  form->addRow(LabelFor(QStringLiteral("排除的ID："), c.excluded), c.excluded);
  c.excluded->setToolTip(QStringLiteral("每行一个用户ID"));
  layout->addLayout(form);

  auto* buttons = new QHBoxLayout;
  c.drawButton = Named(new QPushButton(QStringLiteral("抽奖")), names::kDrawButton);
  c.proofButton = Named(new QPushButton(QStringLiteral("保存证明")), names::kDrawProofButton);
  c.proofButton->setEnabled(false);  // until a draw was made
  buttons->addWidget(c.drawButton);
  buttons->addWidget(c.proofButton);
  layout->addLayout(buttons);
  c.winnerList = TextBox(names::kDrawWinnerList);
  c.winnerList->setReadOnly(true);
  c.winnerList->setLineWrapMode(QPlainTextEdit::NoWrap);  // one winner a line
  layout->addWidget(LabelFor(QStringLiteral("中奖者："), c.winnerList));
  layout->addWidget(c.winnerList, 1);
}

}  // namespace

ParticipantsControls MakeParticipantsControls(QWidget& page, int tabRowHeight) {
  ParticipantsControls c{};
  MakeCollectGroup(c);
  MakeParticipantsGroup(c);
  MakeDrawGroup(c);

  auto* side = new QVBoxLayout;
  side->addWidget(c.collectGroup);
  side->addWidget(c.drawGroup, 1);
  auto* columns = new QHBoxLayout(&page);
  columns->setContentsMargins(8, tabRowHeight + 6, 8, 8);
  columns->addWidget(c.participantsGroup, 1);
  columns->addLayout(side);
  c.collectGroup->setFixedWidth(kSideWidth);
  c.drawGroup->setFixedWidth(kSideWidth);
  // Tab goes as the work does: what to collect, the table, then the draw.
  QWidget::setTabOrder(c.startButton, c.table);
  QWidget::setTabOrder(c.table, c.exportButton);
  return c;
}

}  // namespace ui
