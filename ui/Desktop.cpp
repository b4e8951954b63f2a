/*
 * Qt dialogs behind QtDesktop. Message and question boxes are application-modal and take their
 * title from MessageTitle. The save-file dialog keeps its default suffix in step with the selected
 * name filter through SuffixOfFilter, setting it once before the dialog opens and again on each
 * filterSelected.
 */
#include "ui/Desktop.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

namespace ui {

QString MessageTitle() {
  return QStringLiteral("信息：");
}

void QtDesktop::ShowMessage(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, MessageTitle(), message, QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

ContinueAnswer QtDesktop::AskToContinue(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, MessageTitle(), question, QMessageBox::NoButton, parent);
  QPushButton* goOn = box.addButton(QStringLiteral("继续"), QMessageBox::AcceptRole);
  QPushButton* restart = box.addButton(QStringLiteral("重新开始"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  // Enter chooses to continue.
  box.setDefaultButton(goOn);
  // Esc and the close button must never throw the earlier run away.
  box.setEscapeButton(cancel);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  if (box.clickedButton() == goOn) return ContinueAnswer::kContinue;
  if (box.clickedButton() == restart) return ContinueAnswer::kRestart;
  // Any close that clicks none of the added buttons, such as Esc mapped to cancel, falls through
  // to kCancel.
  return ContinueAnswer::kCancel;
}

QString SuffixOfFilter(const QString& filter, const QString& defaultSuffix) {
  // The first pattern in the brackets, as "*.txt".
  static const QRegularExpression pattern(QStringLiteral("\\(\\s*\\*\\.([^*?\\s()]+)[\\s)]"));
  const QRegularExpressionMatch match = pattern.match(filter);
  // "Text (*.txt *.csv)" gives "txt", and a filter such as "All (*)" with no "*.ext" pattern gives
  // defaultSuffix.
  return match.hasMatch() ? match.captured(1) : defaultSuffix;
}

SaveChoice QtDesktop::ChooseSaveFile(QWidget* parent, const SaveDialogTexts& texts) {
  QFileDialog dialog(parent, texts.title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(texts.filters);
  // The chosen filter decides the extension of a name typed without one.
  const auto followFilter = [&](const QString& filter) {
    dialog.setDefaultSuffix(SuffixOfFilter(filter, texts.defaultSuffix));
  };
  // The filter selected at the start is applied here, because the connection below reacts only to
  // later choices.
  followFilter(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
  dialog.setWindowModality(Qt::ApplicationModal);
  // A cancelled dialog or an empty selection gives a default SaveChoice.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return {dialog.selectedFiles().constFirst(),
          std::max<qsizetype>(texts.filters.indexOf(dialog.selectedNameFilter()), 0)};
}

}  // namespace ui
