/*
 * Sets up the journal of each run. DescribeRun turns the address box and the inputs into a run
 * description. Prepare either offers an unfinished earlier journal that matches the run for
 * continuing, or starts a new one and tells the user when that fails. End reports a journal that
 * could not be written in full. Questions and messages go through Desktop, and the shelf decides
 * where journals are kept.
 */
#include "ui/common/RunJournals.h"

#include <QWidget>
#include <algorithm>

#include "text/TextOps.h"
#include "ui/common/Desktop.h"

namespace ui {

journal::RunDescription DescribeRun(text::TextView addresses, const collector::RunInputs& inputs,
                                    text::TextView serviceHost) {
  journal::RunDescription run;
  run.inputs = inputs;
  run.serviceHost = text::Text(serviceHost);
  // Each line split at CR LF is trimmed of blanks and kept in order. ContinueQuestion counts only
  // the non-empty ones as posts.
  for (const text::Text& address : text::Split(addresses, "\r\n")) {
    run.addresses.push_back(text::TrimBlanks(address));
  }
  run.started = journal::StartTimeNow();
  return run;
}

namespace {

// The question whether to go on with `earlier`: when it started, how many posts, how many lines
// it has so far.
QString ContinueQuestion(journal::RunJournal& earlier) {
  // "2026-12-13T14:05:07+0800" shows as "2026-12-13 14:05".
  QString started = QString::fromStdString(earlier.run().started).left(16);
  started.replace(QLatin1Char('T'), QLatin1Char(' '));
  // Empty addresses are not posts, so this count can be lower than the size of the address list.
  const auto posts = std::ranges::count_if(
      earlier.run().addresses, [](const text::Text& address) { return !address.empty(); });
  return QStringLiteral("是否继续上次未完成的采集？\n开始于 %1，共 %2 条微博，已采集 %3 行。")
      .arg(started)
      .arg(posts)
      .arg(earlier.LineCount());
}

}  // namespace

RunJournals::Prepared RunJournals::Prepare(QWidget* parent, const journal::RunDescription& run) {
  Prepared prepared;
  // Only an unfinished journal that matches this run is offered. With none, a new journal is
  // started without asking.
  if (std::unique_ptr<journal::RunJournal> earlier = m_shelf.UnfinishedLike(run)) {
    switch (m_desktop.AskToContinue(parent, ContinueQuestion(*earlier))) {
      case ContinueAnswer::kContinue:
        // Resume is read before the journal moves into the result, because `earlier` is empty
        // after the move.
        prepared.resume = earlier->Resume();
        prepared.journal = std::move(earlier);
        return prepared;
      case ContinueAnswer::kCancel:
        prepared.cancelled = true;
        return prepared;
      case ContinueAnswer::kRestart:
        // Restart leaves the switch and starts a new journal below, just as when there was no
        // earlier run.
        break;
    }
  }
  // A run whose journal cannot be made still runs; it only cannot be resumed.
  std::string error;
  // On failure the journal is null; the run still proceeds, and the message names the shelf's
  // folder.
  prepared.journal = m_shelf.Start(run, error);
  if (!prepared.journal) {
    m_desktop.ShowMessage(parent,
                          QStringLiteral("无法在 %1 建立采集记录。本次采集照常进行，但中断后"
                                         "不能从中断处继续。")
                              .arg(QString::fromStdString(m_shelf.folder().string())));
  }
  return prepared;
}

void RunJournals::End(QWidget* parent, const journal::RunJournal* journal) {
  // A null journal, from a run that went unrecorded, gives no message here, because Prepare has
  // already told the user.
  if (journal && !journal->writeError().empty()) {
    m_desktop.ShowMessage(
        parent, QStringLiteral("采集记录没能写完整，这次采集中断后可能不能从中断处继续。"));
  }
}

}  // namespace ui
