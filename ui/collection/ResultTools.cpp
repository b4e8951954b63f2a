/*
 * Implements the whole-box tools: removing duplicate output lines, copying the output, pasting
 * addresses and saving the output. Output text goes through LocalLines into local text for the
 * collector's duplicate removal and line-file writer, and comes back through PlainLines. The
 * save's dialog and result messages go through Desktop, and its folder comes from SaveFolders.
 */
#include "ui/collection/ResultTools.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <string>

#include "collector/lines/LineFile.h"
#include "collector/lines/ResultLines.h"
#include "ui/collection/OutputGroup.h"
#include "ui/common/Desktop.h"
#include "ui/common/FileErrorText.h"
#include "ui/common/SaveFolders.h"
#include "ui/common/WidgetText.h"

namespace ui {
namespace {

// The filter list and the UTF-8 test both use this one string, so the test can only match the
// exact entry offered in the dialog.
const QString kCsvUtf8Filter = QStringLiteral("CSV UTF-8 (Excel) (*.csv)");

}  // namespace

ResultTools::ResultTools(OutputGroup& output, QPlainTextEdit& addressList,
                         const QLineEdit& lineTemplate, Desktop& desktop, SaveFolders& folders,
                         QWidget& parent)
    : m_output(output),
      m_addressList(addressList),
      m_lineTemplate(lineTemplate),
      m_desktop(desktop),
      m_folders(folders),
      m_parent(parent) {}

void ResultTools::RemoveDuplicateLines() {
  // The removal works on a copy, so the output box is rewritten only when a line actually went;
  // the caption and Flush happen either way.
  const text::Text before = LocalLines(m_output.Text());
  text::Text lines = before;
  const collector::DuplicateLines counted = collector::RemoveDuplicateLines(lines);
  if (lines != before) m_output.SetText(PlainLines(lines));
  m_output.SetCaption(QStringLiteral("输出结果 - 去除重复：删除了 %1 行重复的，剩下 %2 行")
                          .arg(counted.removed)
                          .arg(counted.left));
  m_output.Flush();
}

qsizetype ResultTools::CopyOutput() {
  const QString text = m_output.Text();
  QGuiApplication::clipboard()->setText(text);
  if (text.isEmpty()) return 0;
  // Counts newlines, plus one for an unterminated last line: "a\nb" gives 1 + 1 = 2, and "a\nb\n"
  // gives 2 + 0 = 2.
  return text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

void ResultTools::PasteAddresses() {
  m_addressList.setPlainText(PlainLines(QGuiApplication::clipboard()->text()));
}

void ResultTools::SaveOutputAs() {
  const SaveDialogTexts texts{
      QStringLiteral("将采集的结果保存到文件"),
      {QStringLiteral("文本文件 (*.txt)"), QStringLiteral("CSV文件 (*.csv)"), kCsvUtf8Filter,
       QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("全部文件 (*.*)")},
      QStringLiteral("csv")};
  const SaveChoice choice = m_folders.Choose(m_desktop, &m_parent, SaveKind::kLines, texts);
  if (choice.file.isEmpty()) return;

  // The name decides the file's layout, the filter its encoding: UTF-8 under "CSV UTF-8" alone.
  const std::filesystem::path path(QFile::encodeName(choice.file).toStdString());
  // QStringList::value gives an empty string for an index outside the list, so only a choice made
  // under the exact UTF-8 filter turns on UTF-8.
  const bool utf8 = texts.filters.value(choice.filter) == kCsvUtf8Filter;
  const text::Text lines = LocalLines(m_output.Text());
  // SaveLines takes a list of text parts; the whole output is passed as one part.
  const text::TextView parts[] = {lines};
  std::string error;
  if (collector::SaveLines(path, collector::LineFileKindFor(path.native(), utf8),
                           LocalFromQString(m_lineTemplate.text()), parts, error)) {
    m_desktop.ShowMessage(&m_parent, QStringLiteral("已保存：") + choice.file);
  } else {
    m_desktop.ShowMessage(
        &m_parent, QStringLiteral("未能保存：%1\n%2").arg(choice.file, FileErrorText(error)));
  }
}

}  // namespace ui
