/*
 * Drives the participants page. The start button runs one collection over the collection page's
 * addresses into a fresh participant table; the draw button draws winners from that table; the
 * proof and export buttons write the last draw or the table to a file chosen through the shared
 * save folders. Collect stays inside the run's StartOrStopCollection while events are pumped, so a
 * second press reaches StartOrStop nested and only asks the run to stop. A new collection clears
 * the draw, so a proof always pairs a draw with the table it was made from.
 */
#include "ui/participants/ParticipantsPage.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

#include "collector/progress/RecordFanOut.h"
#include "journal/RunJournal.h"
#include "participants/DrawLists.h"
#include "participants/ParticipantRecord.h"
#include "participants/ParticipantSheet.h"
#include "platform/FileReplacement.h"
#include "sheets/Sheet.h"
#include "text/TextOps.h"
#include "ui/collection/CollectionPage.h"
#include "ui/common/AddressCheck.h"
#include "ui/common/ControlNames.h"
#include "ui/common/ControlSet.h"
#include "ui/common/ControlTable.h"
#include "ui/common/Desktop.h"
#include "ui/common/FileErrorText.h"
#include "ui/common/RunJournals.h"
#include "ui/common/SaveFolders.h"
#include "ui/common/WidgetText.h"
#include "ui/participants/ParticipantsTableView.h"

namespace ui {
namespace {

// The filter order matters: ExportTable reads filter index 1 as the workbook filter.
const QString kCsvFilter = QStringLiteral("CSV UTF-8 (Excel) (*.csv)");
const QString kXlsxFilter = QStringLiteral("Excel 工作簿 (*.xlsx)");

// UTF-8 bytes of the text, the form the posts, the seed and the exclusion list are passed on in.
std::string Utf8(const QString& text) {
  return text.toUtf8().toStdString();
}

// The posts and listings of a run over `addresses` (local text, CR LF lines) of `kinds`.
participants::DrawCircumstances Circumstances(text::TextView addresses,
                                              std::vector<collector::CollectType> kinds) {
  participants::DrawCircumstances circumstances;
  // Each line is trimmed, converted to UTF-8 and kept once, in first-seen order, with blank lines
  // skipped; "a\r\n\r\n a" gives the single post "a".
  for (const text::Text& line : text::Split(addresses, "\r\n")) {
    const std::string post = Utf8(QStringFromLocal(text::TrimBlanks(line)));
    if (!post.empty() && std::find(circumstances.posts.begin(), circumstances.posts.end(), post) ==
                             circumstances.posts.end()) {
      circumstances.posts.push_back(post);
    }
  }
  circumstances.kinds = std::move(kinds);
  // This is the start time of the new run; Collect replaces it with the journal's start time when
  // resuming.
  circumstances.collectedAt = journal::StartTimeNow();
  return circumstances;
}

}  // namespace

ParticipantsPage::ParticipantsPage(Desktop& desktop, platform::EventPump& pump,
                                   collector::PageSource& pages, CollectionPage& source,
                                   collector::RunSetup setup)
    : m_desktop(desktop),
      m_source(source),
      m_controls(MakeParticipantsControls(*this)),
      m_panel(
          source, [this] { return TickedKinds(); },
          {*m_controls.startButton, *m_controls.collectGroup, *m_controls.participantsGroup},
          desktop, *this),
      m_run(m_panel, pump, pages, std::move(setup)) {
  setFont(DesignFont(kTextPixels));
  BindEvents();
}

void ParticipantsPage::BindEvents() {
  connect(m_controls.startButton, &QPushButton::clicked, this, [this] { StartOrStop(); });
  connect(m_controls.drawButton, &QPushButton::clicked, this, [this] { DrawWinners(); });
  connect(m_controls.proofButton, &QPushButton::clicked, this, [this] { SaveProof(); });
  connect(m_controls.exportButton, &QPushButton::clicked, this, [this] { ExportTable(); });
}

std::vector<collector::CollectType> ParticipantsPage::TickedKinds() const {
  std::vector<collector::CollectType> kinds;
  for (std::size_t kind = 0; kind < m_controls.kinds.size(); ++kind) {
    // A box's index is its index in kListingKinds, so the boxes must stay in that order.
    if (m_controls.kinds[kind]->isChecked()) kinds.push_back(collector::kListingKinds[kind].type);
  }
  return kinds;
}

void ParticipantsPage::StartOrStop() {
  // A press nested in the run under way asks it to stop.
  if (m_run.running()) {
    m_run.RequestStop();
    return;
  }
  // Only one run at a time: the collection page's run uses the same inputs and session.
  if (m_source.run().running()) {
    m_desktop.ShowMessage(window(), QStringLiteral("采集面板正在采集：请等它结束后再采集参与者。"));
    return;
  }
  if (TickedKinds().empty()) {
    m_desktop.ShowMessage(window(), QStringLiteral("请至少勾选一种采集类型。"));
    return;
  }
  // An empty message means the address list is usable; any other text is shown and nothing starts.
  if (const QString bad = BadAddressMessage(m_panel.AddressList()); !bad.isEmpty()) {
    m_desktop.ShowMessage(window(), bad);
    return;
  }
  if (!m_source.RunGateOpen()) return;
  Collect();
}

void ParticipantsPage::Collect() {
  const text::Text addresses = m_panel.AddressList();
  const collector::RunInputs inputs = m_panel.Inputs();
  // The run is journalled as the collection page's are: 继续 after a stop, --report of it.
  RunJournals::Prepared journal;
  if (RunJournals* journals = m_source.journals()) {
    journal = journals->Prepare(window(), DescribeRun(addresses, inputs, m_source.serviceHost()));
  }
  // 取消 leaves the table and the draw as they were.
  if (journal.cancelled) return;
  // The old table, draw and winners are cleared and the empty table is shown before the run
  // begins.
  m_table = participants::ParticipantTable();
  m_draw.reset();
  m_controls.proofButton->setEnabled(false);
  m_controls.winnerList->clear();
  ShowTable();
  m_circumstances = Circumstances(addresses, inputs.Types());
  // The record gets the same address lines and inputs as the run, so its listing numbers match the
  // run's.
  participants::ParticipantRecord record(m_table, text::Split(addresses, "\r\n"), inputs);
  if (!journal.resume.empty()) {
    // The table holds the whole run: what the earlier run listed first.
    journal.journal->ForEachItem([&record](text::Index listing, const collector::ListedUser& user,
                                           const journal::ItemOrigin& origin) {
      record.Take(listing, user, participants::ListedAt(origin.fetchedAt));
    });
    // On resume the proof dates the collection from the earlier run's start, not from this one.
    m_circumstances.collectedAt = journal.journal->run().started;
    // The resume point is handed over before StartOrStopCollection, so the run continues instead
    // of starting over.
    m_run.GoOnFrom(std::move(journal.resume));
  }
  // Every record goes both to the journal and to the table's record; the journal pointer is null
  // when the collection page has no journals.
  collector::RecordFanOut records{journal.journal.get(), &record};
  // Until the run ends the table is not whole, the listings must stay those the record numbers
  // the run's listings by, and the collection page's start button would begin a second run in
  // the same session: none of them can be used.
  std::vector<QWidget*> idleDuringRun{
      m_controls.drawGroup, m_controls.exportButton,
      m_source.findChild<QPushButton*>(QString::fromUtf8(names::kStartButton))};
  idleDuringRun.insert(idleDuringRun.end(), m_controls.kinds.begin(), m_controls.kinds.end());
  for (QWidget* control : idleDuringRun) {
    control->setEnabled(false);
  }
  // The collection page's inputs stay locked for the whole run because the run reads them.
  m_source.SetInputsLocked(true);
  m_run.SetRecord(&records);
  m_run.StartOrStopCollection();
  // StartOrStopCollection returns only when the run ends, and records lives in this stack frame,
  // so the pointer is cleared right away.
  m_run.SetRecord(nullptr);
  m_source.SetInputsLocked(false);
  // The journal is ended whether the run finished or was stopped.
  if (RunJournals* journals = m_source.journals()) journals->End(window(), journal.journal.get());
  for (QWidget* control : idleDuringRun) {
    control->setEnabled(true);
  }
  // The table is shown again, now that it is whole.
  ShowTable();
}

void ParticipantsPage::ShowTable() {
  ShowParticipants(*m_controls.table, m_table);
  m_controls.rowCount->setText(QStringLiteral("共 %1 行").arg(m_table.rows().size()));
}

participants::DrawRule ParticipantsPage::RuleFromControls() const {
  participants::DrawRule rule;
  // Both spin boxes have a range starting at 1, so these casts never see a negative value.
  rule.winners = static_cast<std::size_t>(m_controls.winners->value());
  rule.seed = Utf8(m_controls.seed->text());
  for (std::size_t kind = 0; kind < m_controls.required.size(); ++kind) {
    if (m_controls.required[kind]->isChecked()) {
      rule.required.push_back(collector::kListingKinds[kind].type);
    }
  }
  rule.minPosts = static_cast<std::size_t>(m_controls.minPosts->value());
  return rule;
}

void ParticipantsPage::DrawWinners() {
  if (m_table.rows().empty()) {
    m_desktop.ShowMessage(window(), QStringLiteral("还没有参与者：请先采集。"));
    return;
  }
  participants::ExcludedList excluded =
      participants::ExcludedIds(Utf8(m_controls.excluded->toPlainText()));
  // A zero badLine means every line was a user id; any other value is reported as the line number.
  if (excluded.badLine != 0) {
    m_desktop.ShowMessage(window(),
                          QStringLiteral("排除的ID第 %1 行不是用户 ID。").arg(excluded.badLine));
    return;
  }
  participants::DrawRule rule = RuleFromControls();
  rule.excluded = std::move(excluded.ids);
  participants::DrawResult result = participants::Draw(m_table, rule);
  QString winners = QStringFromLocal(participants::WinnerLines(m_table, result, "\n"));
  // For example "a\nb\n" is shown as "a\nb", and text without a final break is kept whole.
  winners.chop(winners.endsWith(u'\n') ? 1 : 0);  // the box ends with the last winner
  m_controls.winnerList->setPlainText(winners);
  m_controls.proofButton->setEnabled(true);
  // Fewer winners than asked means fewer participants met the rule; the message reports how many
  // were eligible.
  if (result.winners.size() < rule.winners) {
    m_desktop.ShowMessage(window(),
                          QStringLiteral("只有 %1 人符合条件，少于要抽的 %2 人：他们全部中奖。")
                              .arg(result.eligible)
                              .arg(rule.winners));
  }
  // The rule is moved into m_draw only here, after the message has read rule.winners.
  m_draw.emplace(std::move(rule), std::move(result));
}

void ParticipantsPage::SaveProof() {
  if (!m_draw) return;
  const SaveChoice choice = m_source.saveFolders().Choose(m_desktop, this, SaveKind::kProof,
                                                          {QStringLiteral("保存抽奖证明"),
                                                           {QStringLiteral("JSON 文件 (*.json)")},
                                                           QStringLiteral("json")});
  if (choice.file.isEmpty()) return;
  const std::string proof =
      participants::DrawProof(m_table, m_draw->first, m_draw->second, m_circumstances);
  // ReplaceFile takes the content as a list of parts; here the proof is the only part.
  const std::string_view parts[] = {proof};
  std::string error;
  // QFile::encodeName gives the chosen path in the file system's 8-bit encoding.
  if (platform::ReplaceFile(QFile::encodeName(choice.file).toStdString(), parts, error)) {
    m_desktop.ShowMessage(window(), QStringLiteral("已保存：") + choice.file);
  } else {
    m_desktop.ShowMessage(
        window(), QStringLiteral("未能保存：%1\n%2").arg(choice.file, FileErrorText(error)));
  }
}

void ParticipantsPage::ExportTable() {
  const SaveChoice choice = m_source.saveFolders().Choose(
      m_desktop, this, SaveKind::kParticipants,
      {QStringLiteral("导出参与者表格"), {kCsvFilter, kXlsxFilter}, QStringLiteral("csv")});
  if (choice.file.isEmpty()) return;
  const std::string path = QFile::encodeName(choice.file).toStdString();
  // The name's extension decides; a name with another one is written as its filter says.
  const sheets::SheetFormat format = sheets::SheetFormatFor(path).value_or(
      choice.filter == 1 ? sheets::SheetFormat::kXlsx : sheets::SheetFormat::kCsvUtf8);
  const sheets::SheetWriteResult written = sheets::WriteSheet(
      path, participants::ParticipantSheet(m_table, ShownOrder(*m_controls.table)), format);
  if (written.ok()) {
    m_desktop.ShowMessage(window(), QStringLiteral("已保存：") + choice.file);
  } else {
    m_desktop.ShowMessage(
        window(),
        QStringLiteral("未能保存：%1\n%2").arg(choice.file, FileErrorText(written.detail)));
  }
}

}  // namespace ui
