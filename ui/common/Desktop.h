#pragma once

// What the window asks of the desktop and waits for: a message the user reads and dismisses, and
// a file name for a save. Tests put their own answers in its place, so nothing blocks them.

#include <QString>
#include <QStringList>

class QWidget;

namespace ui {

// The texts of the dialog that asks where to save the collected lines.
struct SaveDialogTexts {
  QString title;
  QStringList filters;    // "文本文件 (*.txt)" and the like, the first one selected
  QString defaultSuffix;  // added to a name typed without one when the filter names none
  QString folder{};       // where the dialog opens; Qt's choice when empty
};

// What the user chose in the save dialog: the file's full name (empty when the dialog was
// cancelled) and the filter it was chosen under, as an index into SaveDialogTexts::filters.
struct SaveChoice {
  QString file;
  qsizetype filter = 0;
};

// The extension a save under `filter` gives a name typed without one: the filter's own
// ("文本文件 (*.txt)" gives "txt"), else `defaultSuffix` ("全部文件 (*.*)").
QString SuffixOfFilter(const QString& filter, const QString& defaultSuffix);

// The answers to the question whether to go on with an unfinished run.
enum class ContinueAnswer {
  kContinue,  // 继续: go on where the earlier run stopped
  kRestart,   // 重新开始: a new run; the earlier one is left behind
  kCancel,    // 取消, Esc or the close button: nothing starts, nothing is discarded
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Shows `message` under the title "信息：" with one OK button, modal to the application, and
  // returns once the user has closed it.
  virtual void ShowMessage(QWidget* parent, const QString& message) = 0;
  // As ShowMessage, for a text longer than a screen (the help): the box fits the available room
  // of the parent's screen and the text scrolls inside it.
  virtual void ShowLongMessage(QWidget* parent, const QString& message) = 0;
  // The file the user chose and the filter it was chosen under.
  virtual SaveChoice ChooseSaveFile(QWidget* parent, const SaveDialogTexts& texts) = 0;
  // Asks `question` under the title "信息：" with the buttons 继续, 重新开始 and 取消.
  virtual ContinueAnswer AskToContinue(QWidget* parent, const QString& question) = 0;
  // The existing files the user chose to open (none when the dialog was cancelled), in a dialog
  // titled `title` showing the files of `filters`, opened in `folder` (Qt's choice when empty).
  virtual QStringList ChooseOpenFiles(QWidget* parent, const QString& title,
                                      const QStringList& filters, const QString& folder) = 0;
};

// The real thing: QMessageBox and QFileDialog, Qt's own dialog showing the sizes and times of
// files in Chinese.
class QtDesktop final : public Desktop {
 public:
  void ShowMessage(QWidget* parent, const QString& message) override;
  void ShowLongMessage(QWidget* parent, const QString& message) override;
  SaveChoice ChooseSaveFile(QWidget* parent, const SaveDialogTexts& texts) override;
  ContinueAnswer AskToContinue(QWidget* parent, const QString& question) override;
  QStringList ChooseOpenFiles(QWidget* parent, const QString& title, const QStringList& filters,
                              const QString& folder) override;
};

// The title of every message the window shows.
QString MessageTitle();

}  // namespace ui
