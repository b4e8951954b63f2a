/*
 * Carries out the output box's tools: removing duplicate lines, copying the output to the
 * clipboard, pasting addresses from it, and saving the output to a file the user picks. Each tool
 * works on the widgets and the Desktop passed to the constructor by reference, so all of them must
 * outlive this object. Text moves between Qt strings and the local text type through LocalLines
 * and PlainLines.
 */
#include "ui/ResultTools.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>
#include <string>
#include <string_view>

#include "collector/ResultLines.h"
#include "platform/FileReplacement.h"
#include "ui/Desktop.h"
#include "ui/FileErrorText.h"
#include "ui/OutputGroup.h"
#include "ui/WidgetText.h"

namespace ui {

ResultTools::ResultTools(OutputGroup& output, QPlainTextEdit& addressList,
                         const QLineEdit& lineTemplate, Desktop& desktop, QWidget& parent)
    : m_output(output),
      m_addressList(addressList),
      m_lineTemplate(lineTemplate),
      m_desktop(desktop),
      m_parent(parent) {}

void ResultTools::RemoveDuplicateLines() {
  const text::Text before = LocalLines(m_output.Text());
  text::Text lines = before;
  collector::RemoveDuplicateLines(lines);
  // The box is rewritten only when collector::RemoveDuplicateLines removed something, so an output
  // with no duplicates is left untouched.
  if (lines != before) m_output.SetText(PlainLines(lines));
}

qsizetype ResultTools::CopyOutput() {
  const QString text = m_output.Text();
  // The clipboard is set even when the text is empty, so copying an empty box clears the clipboard
  // and returns 0.
  QGuiApplication::clipboard()->setText(text);
  if (text.isEmpty()) return 0;
  // Counts lines so that a last line without a newline still counts and a trailing newline adds
  // none: "a\nb" gives 1+1=2, and "a\nb\n" gives 2+0=2.
  return text.count(QLatin1Char('\n')) + (text.endsWith(QLatin1Char('\n')) ? 0 : 1);
}

void ResultTools::PasteAddresses() {
  m_addressList.setPlainText(PlainLines(QGuiApplication::clipboard()->text()));
}

void ResultTools::SaveOutputAs() {
  const SaveDialogTexts texts{QStringLiteral("将采集的结果保存到文件"),
                              {QStringLiteral("文本文件 (*.txt)"),
                               QStringLiteral("CSV文件 (*.csv)"), QStringLiteral("全部文件 (*.*)")},
                              QStringLiteral("csv")};
  const QString name = m_desktop.ChooseSaveFile(&m_parent, texts);
  if (name.isEmpty()) return;

  const std::filesystem::path path(QFile::encodeName(name).toStdString());
  // A CSV name gets a header line built from the line template and ended with CRLF. Any other name
  // gets no header.
  const text::Text header =
      collector::IsCsvFileName(path.native())
          ? collector::CsvHeaderLine(LocalFromQString(m_lineTemplate.text())) + "\r\n"
          : text::Text();
  const text::Text lines = LocalLines(m_output.Text());
  // The header and the lines are passed as two parts of one file replacement.
  const std::string_view parts[] = {header, lines};
  std::string error;
  if (platform::ReplaceFile(path, parts, error)) {
    m_desktop.ShowMessage(&m_parent, QStringLiteral("已保存：") + name);
  } else {
    m_desktop.ShowMessage(&m_parent,
                          QStringLiteral("未能保存：%1\n%2").arg(name, FileErrorText(error)));
  }
}

}  // namespace ui
