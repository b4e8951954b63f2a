// The desktop's real dialogs: the save dialog gives a name typed without an extension the
// extension of the chosen filter, opens in the folder it is given and speaks Chinese like the
// window; the help's box fits the screen, its text scrolling; the reasons a file cannot be saved
// are said in Chinese.

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <functional>

#include "support/TestText.h"
#include "ui/common/Desktop.h"
#include "ui/common/FileErrorText.h"
#include "ui/common/HelpText.h"
#include "ui/common/QtTranslations.h"

namespace {

const ui::SaveDialogTexts kTexts{
    QStringLiteral("将采集的结果保存到文件"),
    {QStringLiteral("文本文件 (*.txt)"), QStringLiteral("CSV文件 (*.csv)"),
     QStringLiteral("CSV UTF-8 (Excel) (*.csv)"), QStringLiteral("Excel 工作簿 (*.xlsx)"),
     QStringLiteral("全部文件 (*.*)")},
    QStringLiteral("csv")};

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private:
  // Shows the save dialog of the real desktop in a folder of its own and lets `act` work on it
  // once it is up; gives the name it returned and the filter it was chosen under.
  ui::SaveChoice ChooseSaveFile(const std::function<void(QFileDialog&)>& act,
                                const ui::SaveDialogTexts& texts = kTexts) {
    const QString before = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(m_folder.path().string()));
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    ui::QtDesktop desktop;
    const ui::SaveChoice chosen = desktop.ChooseSaveFile(nullptr, texts);
    QDir::setCurrent(before);
    return chosen;
  }

  test::TempDir m_folder;
  const ui::QtTranslations m_translations;

 private slots:
  void filterDecidesTheExtension_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("chosenFilter");
    QTest::newRow("text file") << 0 << "result"
                               << "result.txt" << 0;
    QTest::newRow("CSV file") << 1 << "result"
                              << "result.csv" << 1;
    QTest::newRow("CSV UTF-8") << 2 << "result"
                               << "result.csv" << 2;
    QTest::newRow("Excel workbook") << 3 << "result"
                                    << "result.xlsx" << 3;
    QTest::newRow("all files: the default extension") << 4 << "result"
                                                      << "result.csv" << 4;
    QTest::newRow("text file, CSV typed") << 0 << "result.csv"
                                          << "result.csv" << 0;
    QTest::newRow("text file, another typed") << 0 << "result.log"
                                              << "result.log" << 0;
    QTest::newRow("Excel workbook, CSV typed") << 3 << "result.csv"
                                               << "result.csv" << 3;
    QTest::newRow("CSV chosen, text file chosen again") << -1 << "result"
                                                        << "result.txt" << 0;
  }
  // The filter is chosen in its box as a user does, with the keyboard; -1 goes to the CSV
  // filter and back. The choice names the filter the name was typed under.
  void filterDecidesTheExtension() {
    QFETCH(int, filter);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(int, chosenFilter);
    const ui::SaveChoice chosen = ChooseSaveFile([&](QFileDialog& dialog) {
      auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      QVERIFY(filters != nullptr);
      for (int step = 0; step < filter; ++step)
        QTest::keyClick(filters, Qt::Key_Down);
      if (filter < 0) {
        QTest::keyClick(filters, Qt::Key_Down);
        QTest::keyClick(filters, Qt::Key_Up);
      }
      auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QVERIFY(name != nullptr);
      name->setText(typed);
      QTest::keyClick(name, Qt::Key_Return);
    });
    QCOMPARE(QFileInfo(chosen.file).fileName(), saved);
    QCOMPARE(chosen.filter, chosenFilter);
  }

  // Qt's own texts in the dialog are Chinese, the kind of a folder and the size and time of a
  // file too, whatever the system's language.
  void saveDialogSpeaksChinese() {
    const QDir folder(QString::fromStdString(m_folder.path().string()));
    folder.mkdir(QStringLiteral("子文件夹"));
    QFile file(folder.filePath(QStringLiteral("结果.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(100, 'x'));
    file.close();
    const QString time = QFileInfo(file).lastModified().toString(QStringLiteral("yyyy/M/d HH:mm"));
    QStringList shown;
    QString folderKind;
    QStringList fileDetails;
    ChooseSaveFile([&](QFileDialog& dialog) {
      for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        shown.append(dialog.findChild<QLabel*>(QString::fromUtf8(name))->text());
      }
      for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isVisible()) shown.append(button->text());
      }
      auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
      QVERIFY(view != nullptr);
      const QAbstractItemModel& model = *view->model();
      const auto cell = [&](const QString& name, int column) {
        for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
          if (model.index(row, 0, view->rootIndex()).data().toString() == name) {
            return model.index(row, column, view->rootIndex()).data().toString();
          }
        }
        return QString();
      };
      QTRY_VERIFY(!cell(QStringLiteral("结果.txt"), 0).isEmpty());
      QTRY_VERIFY(!cell(QStringLiteral("子文件夹"), 0).isEmpty());
      folderKind = cell(QStringLiteral("子文件夹"), 2);
      fileDetails =
          QStringList{cell(QStringLiteral("结果.txt"), 1), cell(QStringLiteral("结果.txt"), 3)};
      for (int column = 0; column < view->model()->columnCount(); ++column) {
        shown.append(view->model()->headerData(column, Qt::Horizontal).toString());
      }
    });
    QCOMPARE(folderKind, QStringLiteral("文件夹"));
    QCOMPARE(fileDetails, (QStringList{QStringLiteral("100 字节"), time}));
    QVERIFY2(shown.contains(QStringLiteral("保存(&S)")), qPrintable(shown.join(u'|')));
    for (const QString& text : shown) {
      QVERIFY2(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0x2E00; }),
               qPrintable(text));
    }
  }

  // The dialog opens in the folder it is given, the last one of its kind.
  void saveDialogOpensInItsFolder() {
    const QString given = QString::fromStdString((m_folder.path() / "上次").string());
    QVERIFY(QDir().mkpath(given));
    ui::SaveDialogTexts texts = kTexts;
    texts.folder = given;
    QString opened;
    ChooseSaveFile([&](QFileDialog& dialog) { opened = dialog.directory().absolutePath(); }, texts);
    QCOMPARE(opened, given);
  }

  // The help is longer than a screen: its box stays within the screen's room, under the title
  // of every message, and the text scrolls inside it; OK closes it.
  void longMessageFitsTheScreenAndScrolls() {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QSize boxSize;
    QString title;
    bool scrolls = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      title = box->windowTitle();
      boxSize = box->frameGeometry().size();
      auto* text = box->findChild<QPlainTextEdit*>();
      QVERIFY(text != nullptr);
      QVERIFY(text->isReadOnly());
      const QScrollBar* bar = text->verticalScrollBar();
      scrolls = bar->isVisible() && bar->maximum() > 0;
      auto* buttons = box->findChild<QDialogButtonBox*>();
      QVERIFY(buttons != nullptr);
      buttons->button(QDialogButtonBox::Ok)->click();
    });
    ui::QtDesktop desktop;
    desktop.ShowLongMessage(nullptr, ui::HelpText(QStringLiteral("weibo.com")));
    QCOMPARE(title, QStringLiteral("信息："));
    QVERIFY2(boxSize.height() <= room.height() && boxSize.width() <= room.width(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(boxSize.width())
                            .arg(boxSize.height())
                            .arg(room.width())
                            .arg(room.height())));
    QVERIFY(scrolls);
  }

  void continueQuestionAnswers_data() {
    QTest::addColumn<QString>("press");  // a button's text, or a key or the close button
    QTest::addColumn<int>("answer");
    QTest::newRow("继续") << "继续" << static_cast<int>(ui::ContinueAnswer::kContinue);
    QTest::newRow("重新开始") << "重新开始" << static_cast<int>(ui::ContinueAnswer::kRestart);
    QTest::newRow("取消") << "取消" << static_cast<int>(ui::ContinueAnswer::kCancel);
    QTest::newRow("Esc") << "Esc" << static_cast<int>(ui::ContinueAnswer::kCancel);
    QTest::newRow("close button") << "close" << static_cast<int>(ui::ContinueAnswer::kCancel);
  }
  // The real box has the three buttons; Esc and closing it never throw the earlier run away.
  void continueQuestionAnswers() {
    QFETCH(QString, press);
    QFETCH(int, answer);
    QStringList buttons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      for (QAbstractButton* button : box->buttons())
        buttons.append(button->text());
      if (press == QStringLiteral("Esc")) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else if (press == QStringLiteral("close")) {
        box->close();
      } else {
        for (QAbstractButton* button : box->buttons()) {
          if (button->text() == press) button->click();
        }
      }
    });
    ui::QtDesktop desktop;
    QCOMPARE(static_cast<int>(desktop.AskToContinue(nullptr, QStringLiteral("是否继续？"))),
             answer);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("继续"),
                                   QStringLiteral("重新开始")}));
  }

  void fileErrorsInChinese_data() {
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    const auto system = [](int number) { return QString::fromLocal8Bit(std::strerror(number)); };
    QTest::newRow("missing") << system(ENOENT) << "文件或文件夹不存在";
    QTest::newRow("no permission") << system(EACCES) << "没有权限";
    QTest::newRow("disk full") << system(ENOSPC) << "磁盘已满";
    QTest::newRow("read-only") << system(EROFS) << "文件系统是只读的";
    QTest::newRow("a folder") << system(EISDIR) << "这是一个文件夹";
    QTest::newRow("not a folder on the way") << system(ENOTDIR) << "路径中有一项不是文件夹";
    QTest::newRow("device") << "/dev/full is a character device, not a regular file"
                            << "/dev/full 是字符设备，不是普通文件";
    QTest::newRow("folder named") << "/tmp/x is a folder, not a regular file"
                                  << "/tmp/x 是文件夹，不是普通文件";
    QTest::newRow("FIFO with blanks in its name")
        << "/tmp/a is b is a FIFO (named pipe), not a regular file"
        << "/tmp/a is b 是命名管道（FIFO），不是普通文件";
    QTest::newRow("settings read first")
        << "cannot read it first: " + system(EACCES) << "保存前未能读取它：没有权限";
    QTest::newRow("no file name") << "no file name"
                                  << "没有文件名";
    QTest::newRow("unknown words are kept") << "Strange failure"
                                            << "系统错误：Strange failure";
  }
  void fileErrorsInChinese() {
    QFETCH(QString, error);
    QFETCH(QString, shown);
    QCOMPARE(ui::FileErrorText(error.toLocal8Bit().toStdString()), shown);
  }
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
