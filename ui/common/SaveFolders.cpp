#include "ui/common/SaveFolders.h"

#include <QFileInfo>

#include "ui/common/WidgetText.h"

namespace ui {

SaveChoice SaveFolders::Choose(Desktop& desktop, QWidget* parent, SaveKind kind,
                               SaveDialogTexts texts) {
  QString& folder = m_folders[static_cast<std::size_t>(kind)];
  // A folder removed since, or one whose name the settings file's code page could not keep,
  // is no place to open in.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) texts.folder = folder;
  SaveChoice choice = desktop.ChooseSaveFile(parent, texts);
  if (choice.file.isEmpty()) return choice;
  const QString chosen = QFileInfo(choice.file).absolutePath();
  // A folder whose name holds a line break would split its line of the stored value.
  if (!chosen.contains(u'\n') && !chosen.contains(u'\r')) folder = chosen;
  return choice;
}

text::Text SaveFolders::Content() const {
  QStringList lines(m_folders.begin(), m_folders.end());
  while (!lines.isEmpty() && lines.constLast().isEmpty()) {
    lines.removeLast();
  }
  return LocalLines(lines.join(u'\n'));
}

void SaveFolders::SetContent(text::TextView content) {
  const QStringList lines = PlainLines(content).split(u'\n');
  for (std::size_t kind = 0; kind < m_folders.size(); ++kind) {
    m_folders[kind] = lines.value(static_cast<qsizetype>(kind));
  }
}

}  // namespace ui
