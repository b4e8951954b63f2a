#include "ui/common/Desktop.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QIdentityProxyModel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {
namespace {

// The file dialog's list with the sizes and times of files in Chinese: Qt's file model writes
// them in the system's language, whatever the language of the rest of the dialog.
class ChineseFileDetails final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  static constexpr int kSizeColumn = 1;
  static constexpr int kTimeColumn = 3;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    if (index.column() == kSizeColumn && !files->isDir(source)) {
      return chinese.formattedDataSize(files->size(source));
    }
    if (index.column() == kTimeColumn) {
      return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
  }
};

}  // namespace

QString MessageTitle() {
  return QStringLiteral("信息：");
}

void QtDesktop::ShowMessage(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::NoIcon, MessageTitle(), message, QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void QtDesktop::ShowLongMessage(QWidget* parent, const QString& message) {
  QDialog box(parent);
  box.setWindowTitle(MessageTitle());
  auto* text = new QPlainTextEdit(message);
  text->setReadOnly(true);  // selectable, so that an example address can be copied
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(text);
  layout->addWidget(buttons);
  // Wide enough for the longest line to wrap a few times, and never past the screen's room:
  // the frame the window manager adds must fit too, hence the tenth left over.
  const QScreen* screen = parent != nullptr && parent->screen() != nullptr
                              ? parent->screen()
                              : QGuiApplication::primaryScreen();
  const QRect room = screen->availableGeometry();
  constexpr QSize kFullSize{560, 720};
  const QSize fitted(std::min(kFullSize.width(), room.width() * 9 / 10),
                     std::min(kFullSize.height(), room.height() * 9 / 10));
  box.setMaximumSize(room.size());
  box.resize(fitted);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

ContinueAnswer QtDesktop::AskToContinue(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Question, MessageTitle(), question, QMessageBox::NoButton, parent);
  QPushButton* goOn = box.addButton(QStringLiteral("继续"), QMessageBox::AcceptRole);
  QPushButton* restart = box.addButton(QStringLiteral("重新开始"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
  box.setDefaultButton(goOn);
  // Esc and the close button must never throw the earlier run away.
  box.setEscapeButton(cancel);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
  if (box.clickedButton() == goOn) return ContinueAnswer::kContinue;
  if (box.clickedButton() == restart) return ContinueAnswer::kRestart;
  return ContinueAnswer::kCancel;
}

QString SuffixOfFilter(const QString& filter, const QString& defaultSuffix) {
  // The first pattern in the brackets, as "*.txt".
  static const QRegularExpression pattern(QStringLiteral("\\(\\s*\\*\\.([^*?\\s()]+)[\\s)]"));
  const QRegularExpressionMatch match = pattern.match(filter);
  return match.hasMatch() ? match.captured(1) : defaultSuffix;
}

SaveChoice QtDesktop::ChooseSaveFile(QWidget* parent, const SaveDialogTexts& texts) {
  QFileDialog dialog(parent, texts.title, texts.folder);
  // Qt's own dialog, whose every text the window's translations and the model below make
  // Chinese; a desktop's native one speaks the desktop's language.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new ChineseFileDetails(&dialog));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(texts.filters);
  // The chosen filter decides the extension of a name typed without one.
  const auto followFilter = [&](const QString& filter) {
    dialog.setDefaultSuffix(SuffixOfFilter(filter, texts.defaultSuffix));
  };
  followFilter(dialog.selectedNameFilter());
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return {dialog.selectedFiles().constFirst(),
          std::max<qsizetype>(texts.filters.indexOf(dialog.selectedNameFilter()), 0)};
}

QStringList QtDesktop::ChooseOpenFiles(QWidget* parent, const QString& title,
                                       const QStringList& filters, const QString& folder) {
  QFileDialog dialog(parent, title, folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new ChineseFileDetails(&dialog));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilters(filters);
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace ui
