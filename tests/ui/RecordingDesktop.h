#pragma once

// A desktop that answers the window's dialogs at once and keeps what they would have shown.

#include <QString>
#include <QStringList>

#include "ui/common/Desktop.h"

namespace test {

class RecordingDesktop final : public ui::Desktop {
 public:
  void ShowMessage(QWidget*, const QString& message) override { messages.append(message); }
  void ShowLongMessage(QWidget*, const QString& message) override { longMessages.append(message); }
  ui::SaveChoice ChooseSaveFile(QWidget*, const ui::SaveDialogTexts& texts) override {
    dialogs.append(texts.title);
    lastDialog = texts;
    return {nextSaveFile, nextSaveFilter};
  }

  ui::ContinueAnswer AskToContinue(QWidget*, const QString& question) override {
    questions.append(question);
    return nextContinue;
  }

  QStringList ChooseOpenFiles(QWidget*, const QString& title, const QStringList&,
                              const QString&) override {
    dialogs.append(title);
    return nextOpenFiles;
  }

  QStringList messages;
  QStringList longMessages;  // those shown in the box whose text scrolls
  QStringList questions;
  ui::ContinueAnswer nextContinue = ui::ContinueAnswer::kContinue;  // the next question's answer
  QStringList dialogs;
  ui::SaveDialogTexts lastDialog;
  QString nextSaveFile;          // empty: the user cancels
  qsizetype nextSaveFilter = 0;  // the filter it is chosen under
  QStringList nextOpenFiles;     // the files the next open dialog chooses; empty: cancelled
};

}  // namespace test
