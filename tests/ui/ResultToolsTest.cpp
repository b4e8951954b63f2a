// The four result buttons on the collection page's boxes.

#include <sys/stat.h>

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "RecordingDesktop.h"
#include "StandalonePage.h"
#include "support/TestText.h"
#include "support/XlsxParts.h"
#include "ui/collection/OutputGroup.h"
#include "ui/common/ControlNames.h"
#include "ui/common/WidgetText.h"

namespace {

namespace names = ui::names;

}  // namespace

class ResultToolsTest : public QObject {
  Q_OBJECT

 private:
  QPlainTextEdit* Box(const char* name) {
    return m_page->findChild<QPlainTextEdit*>(QString::fromUtf8(name));
  }
  void Press(const char* name) {
    m_page->findChild<QPushButton*>(QString::fromUtf8(name))->click();
  }
  void SetOutput(const std::string& utf8WithCrLf) {
    Box(names::kOutput)->setPlainText(ui::PlainLines(test::Gbk(utf8WithCrLf)));
  }
  std::string Output() { return test::Utf8(ui::LocalLines(Box(names::kOutput)->toPlainText())); }

  test::TempDir m_folder;
  test::RecordingDesktop m_desktop;
  std::unique_ptr<test::StandalonePage> m_standalone;
  ui::CollectionPage* m_page = nullptr;

 private slots:
  void init() {
    m_desktop = test::RecordingDesktop();
    m_standalone = std::make_unique<test::StandalonePage>(m_desktop);
    m_page = &m_standalone->page;
  }
  void cleanup() {
    m_page = nullptr;
    m_standalone.reset();
  }

  void removeDuplicateLines_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("left");
    QTest::newRow("last of each stays") << "a\r\nb\r\na\r\nc\r\n"
                                        << "b\r\na\r\nc" << 1 << 3;
    QTest::newRow("single line keeps its break") << "a\r\n"
                                                 << "a\r\n"
                                                 << 0 << 1;
    QTest::newRow("empty box") << ""
                               << "" << 0 << 0;
    QTest::newRow("no duplicates") << "a\r\nb"
                                   << "a\r\nb" << 0 << 2;
    QTest::newRow("empty lines count") << "\r\na\r\n\r\nb\r\n\r\n"
                                       << "a\r\nb\r\n"
                                       << 2 << 3;
    QTest::newRow("letter case counts") << "Ab\r\nab\r\nAb\r\n"
                                        << "ab\r\nAb" << 1 << 2;
    QTest::newRow("double-byte lines") << "@张三,1\r\n@李四,2\r\n@张三,1"
                                       << "@李四,2\r\n@张三,1" << 1 << 2;
    QTest::newRow("no final break") << "x\r\ny"
                                    << "x\r\ny" << 0 << 2;
  }
  // The lines left, and the output group's caption saying what was done, also when nothing was.
  void removeDuplicateLines() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, removed);
    QFETCH(int, left);
    SetOutput(before.toStdString());
    Press(names::kDedupeButton);
    QCOMPARE(QString::fromStdString(Output()), after);
    QCOMPARE(m_page->findChild<QGroupBox*>(QString::fromUtf8(names::kOutputGroup))->title(),
             QStringLiteral("输出结果 - 去除重复：删除了 %1 行重复的，剩下 %2 行")
                 .arg(removed)
                 .arg(left));
  }

  // 去除重复 during a run leaves the box without a final line break; the next page the run
  // appends still starts on a line of its own, as does one after text the user typed.
  void linesAppendedAfterRemovingDuplicatesStayApart() {
    ui::CollectionPage& panel = *m_page;
    SetOutput("a\r\nb\r\na\r\n");
    Press(names::kDedupeButton);
    QCOMPARE(QString::fromStdString(Output()), QStringLiteral("b\r\na"));
    panel.AppendOutput("c\r\nd\r\n");
    QTRY_COMPARE(QString::fromStdString(Output()), QStringLiteral("b\r\na\r\nc\r\nd\r\n"));
    Box(names::kOutput)->moveCursor(QTextCursor::End);
    Box(names::kOutput)->insertPlainText(QStringLiteral("typed"));
    panel.AppendOutput("e\r\n");
    QTRY_COMPARE(QString::fromStdString(Output()),
                 QStringLiteral("b\r\na\r\nc\r\nd\r\ntyped\r\ne\r\n"));
    panel.ClearOutput();
    panel.AppendOutput("f\r\n");
    QTRY_COMPARE(QString::fromStdString(Output()), QStringLiteral("f\r\n"));
  }

  // Collected text shows as what it is and is saved as it was collected: the euro sign is
  // GB18030's A2E3 both ways, and the single byte 0x80 of windows-936 still shows as it.
  void euroSignCrossesTheBoundaryBothWays() {
    QCOMPARE(ui::QStringFromLocal("\x80 5"), QStringLiteral("€ 5"));
    QCOMPARE(ui::QStringFromLocal("\xA2\xE3 5"), QStringLiteral("€ 5"));
    QCOMPARE(ui::LocalFromQString(QStringLiteral("€ 5")), text::Text("\xA2\xE3 5"));
    ui::CollectionPage& panel = *m_page;
    panel.ClearOutput();
    panel.AppendOutput("@\xA2\xE3,1\r\n");
    QTRY_COMPARE(Box(names::kOutput)->toPlainText(), QStringLiteral("@€,1\n"));
    const std::filesystem::path path = m_folder.path() / "euro.txt";
    m_desktop.nextSaveFile = QString::fromStdString(path.string());
    Press(names::kSaveAsButton);
    QCOMPARE(test::FileContent(path), std::string("@\xA2\xE3,1\r\n"));
  }

  // 100 000 lines, half of them repeats, go through the box and back in one piece.
  void removeDuplicateLinesOnALargeOutput() {
    std::string lines;
    for (int i = 0; i < 100000; ++i) {
      lines += "@user" + std::to_string(i % 50000) + ",1\r\n";
    }
    SetOutput(lines);
    Press(names::kDedupeButton);
    const std::string result = Output();
    QCOMPARE(std::count(result.begin(), result.end(), '\n'), 49999);
    QVERIFY(result.starts_with("@user0,1\r\n@user1,1\r\n"));
    QVERIFY(result.ends_with("@user49999,1"));
  }

  // Pages appended during a run reach the box once a frame, not one by one; a tool that reads or
  // replaces the box sees every page appended before it, and a clear drops the pages waiting.
  void pagesWaitingForTheBoxReachEveryTool() {
    ui::CollectionPage& panel = *m_page;
    const std::filesystem::path saved = m_folder.path() / "saved.txt";
    struct Case {
      const char* button;
      std::function<std::string()> seen;  // what the tool made of the box
      std::string expected;
    };
    const Case cases[] = {
        {names::kCopyButton,
         [] { return test::Utf8(ui::LocalLines(QGuiApplication::clipboard()->text())); },
         "p1\r\np2\r\n"},
        {names::kSaveAsButton, [&] { return test::FileContent(saved); }, "p1\r\np2\r\n"},
        // Its result has no break after the last line.
        {names::kDedupeButton, [&] { return Output(); }, "p1\r\np2"},
    };
    for (const Case& c : cases) {
      panel.ClearOutput();
      panel.AppendOutput("p1\r\n");
      panel.AppendOutput("p2\r\n");
      QVERIFY(Box(names::kOutput)->toPlainText().isEmpty());  // no events ran: not drawn yet
      m_desktop.nextSaveFile = QString::fromStdString(saved.string());
      Press(c.button);
      QCOMPARE(c.seen(), c.expected);
    }
    panel.AppendOutput("late\r\n");
    panel.SetOutputGroupCaption(test::Gbk("输出结果 - 总 9 页，当前第 1 页，实际已采 1"));
    panel.SetOutputGroupCaption(test::Gbk("输出结果 - 总 9 页，当前第 2 页，实际已采 2"));
    panel.ClearOutput();
    QTest::qWait(3 * ui::OutputGroup::kFrameMs);
    QCOMPARE(Box(names::kOutput)->toPlainText(), QString());
    // Only the latest caption is ever drawn.
    QCOMPARE(m_page->findChild<QGroupBox*>(QString::fromUtf8(names::kOutputGroup))->title(),
             QStringLiteral("输出结果 - 总 9 页，当前第 2 页，实际已采 2"));
  }

  void copyAndPasteThroughTheClipboard() {
    // A character outside GBK survives the way into local text and back.
    Box(names::kOutput)->setPlainText(QStringLiteral("@𠀀,2\n@张三,1\n@𠀀,2\n"));
    Press(names::kDedupeButton);
    Press(names::kCopyButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("@张三,1\n@𠀀,2"));

    QGuiApplication::clipboard()->setText(QStringLiteral("http://a/1/B\r\nhttp://a/1/C"));
    Press(names::kPasteButton);
    QCOMPARE(Box(names::kAddressList)->toPlainText(), QStringLiteral("http://a/1/B\nhttp://a/1/C"));
    QGuiApplication::clipboard()->clear();
    Press(names::kPasteButton);
    QCOMPARE(Box(names::kAddressList)->toPlainText(), QString());
  }

  void saveAs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lineTemplate");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("file");
    const QString lines = QStringLiteral("@张三,1\r\n@李四,2\r\n");
    QTest::newRow(".csv") << "result.csv"
                          << "@#昵称#,#ID#" << lines << "昵称,ID\r\n@张三,1\r\n@李四,2\r\n";
    QTest::newRow(".CSV") << "result.CSV"
                          << "@#昵称#,#ID#" << lines << "昵称,ID\r\n@张三,1\r\n@李四,2\r\n";
    QTest::newRow(".txt") << "result.txt"
                          << "@#昵称#,#ID#" << lines << lines;
    QTest::newRow("other extension") << "result.csv.bak"
                                     << "@#昵称#" << lines << lines;
    QTest::newRow("empty template") << "empty.csv"
                                    << "" << lines << "\r\n@张三,1\r\n@李四,2\r\n";
    QTest::newRow("empty output") << "empty.txt"
                                  << "@#昵称#"
                                  << ""
                                  << "";
  }
  // The file holds the GBK bytes with CR LF, no byte-order mark, header first for ".csv".
  void saveAs() {
    QFETCH(QString, name);
    QFETCH(QString, lineTemplate);
    QFETCH(QString, output);
    QFETCH(QString, file);
    const std::filesystem::path path = m_folder.path() / name.toStdString();
    m_desktop.nextSaveFile = QString::fromStdString(path.string());
    m_page->findChild<QLineEdit*>(QString::fromUtf8(names::kLineTemplate))->setText(lineTemplate);
    SetOutput(output.toStdString());
    Press(names::kSaveAsButton);
    QCOMPARE(m_desktop.lastDialog.title, QStringLiteral("将采集的结果保存到文件"));
    QCOMPARE(
        m_desktop.lastDialog.filters,
        (QStringList{QStringLiteral("文本文件 (*.txt)"), QStringLiteral("CSV文件 (*.csv)"),
                     QStringLiteral("CSV UTF-8 (Excel) (*.csv)"),
                     QStringLiteral("Excel 工作簿 (*.xlsx)"), QStringLiteral("全部文件 (*.*)")}));
    QCOMPARE(m_desktop.lastDialog.defaultSuffix, QStringLiteral("csv"));
    QCOMPARE(test::FileContent(path), test::Gbk(file.toStdString()));
    QCOMPARE(m_desktop.messages, QStringList{QStringLiteral("已保存：") + m_desktop.nextSaveFile});
  }

  void saveAsUtf8_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    const QString lines = QStringLiteral("@张三€,1\r\n@李四,2\r\n");
    QTest::newRow("CSV UTF-8") << 2 << "result.csv"
                               << QByteArray("\xEF\xBB\xBF昵称,ID\r\n@张三€,1\r\n@李四,2\r\n");
    // The filter gives the encoding; a name of another kind keeps its own layout.
    QTest::newRow("CSV UTF-8, text typed")
        << 2 << "result.txt" << QByteArray("@张三€,1\r\n@李四,2\r\n");
    QTest::newRow("GBK CSV") << 1 << "result.csv"
                             << QByteArray::fromStdString(test::Gbk("昵称,ID\r\n") +
                                                          test::Gbk(lines.toStdString()));
  }
  // The encoding follows the filter the name was chosen under, not the name alone.
  void saveAsUtf8() {
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    const std::filesystem::path path = m_folder.path() / name.toStdString();
    m_desktop.nextSaveFile = QString::fromStdString(path.string());
    m_desktop.nextSaveFilter = filter;
    m_page->findChild<QLineEdit*>(QString::fromUtf8(names::kLineTemplate))
        ->setText(QStringLiteral("@#昵称#,#ID#"));
    SetOutput("@张三€,1\r\n@李四,2\r\n");
    Press(names::kSaveAsButton);
    QCOMPARE(QByteArray::fromStdString(test::FileContent(path)), file);
    QCOMPARE(m_desktop.messages, QStringList{QStringLiteral("已保存：") + m_desktop.nextSaveFile});
  }

  // A name ending in .xlsx makes a workbook under any filter: the default template's values in
  // columns of text cells, a line the user typed in the first column.
  void saveAsWorkbook() {
    const std::filesystem::path path = m_folder.path() / "result.xlsx";
    m_desktop.nextSaveFile = QString::fromStdString(path.string());
    m_desktop.nextSaveFilter = 0;
    SetOutput("@张三,1234567890123456,5月1日,http://h/u/1234567890123456,好,很好\r\n自己写的\r\n");
    Press(names::kSaveAsButton);
    QCOMPARE(m_desktop.messages, QStringList{QStringLiteral("已保存：") + m_desktop.nextSaveFile});
    const std::string sheet = test::XlsxPart(path, "xl/worksheets/sheet1.xml").value_or("");
    const std::string strings = test::XlsxPart(path, "xl/sharedStrings.xml").value_or("");
    const auto textAt = [&](const char* reference) {
      const std::optional<test::XlsxCell> cell = test::CellAt(sheet, reference);
      return cell && cell->type == "s"
                 ? QString::fromStdString(
                       test::SharedString(strings, std::stoi(cell->value)).value_or("?"))
                 : QString();
    };
    QCOMPARE(textAt("B1"), QStringLiteral("ID"));
    QCOMPARE(textAt("A2"), QStringLiteral("张三"));
    QCOMPARE(textAt("B2"), QStringLiteral("1234567890123456"));
    QCOMPARE(textAt("E2"), QStringLiteral("好,很好"));
    QCOMPARE(textAt("A3"), QStringLiteral("自己写的"));
    QVERIFY(!test::CellAt(sheet, "B3"));
  }

  void saveAsCancelled() {
    SetOutput("a\r\n");
    Press(names::kSaveAsButton);  // cancelled: no file, no message
    QVERIFY(m_desktop.messages.isEmpty());
  }

  // Why a save failed, in Chinese; nothing is made where it failed.
  void saveAsFailing_data() {
    QTest::addColumn<QString>("name");  // "FOLDER" stands for the test's folder
    QTest::addColumn<QString>("why");
    QTest::newRow("missing folder") << "FOLDER/missing/x.txt"
                                    << "文件或文件夹不存在";
    QTest::newRow("a folder") << "FOLDER"
                              << "FOLDER 是文件夹，不是普通文件";
    QTest::newRow("a device") << "/dev/full"
                              << "/dev/full 是字符设备，不是普通文件";
    QTest::newRow("workbook in a missing folder") << "FOLDER/missing/x.xlsx"
                                                  << "文件或文件夹不存在";
  }
  void saveAsFailing() {
    QFETCH(QString, name);
    QFETCH(QString, why);
    const QString folder = QString::fromStdString(m_folder.path().string());
    SetOutput("a\r\n");
    m_desktop.nextSaveFile = name.replace(QStringLiteral("FOLDER"), folder);
    Press(names::kSaveAsButton);
    QCOMPARE(m_desktop.messages,
             QStringList{
                 QStringLiteral("未能保存：%1\n%2")
                     .arg(m_desktop.nextSaveFile, why.replace(QStringLiteral("FOLDER"), folder))});
    QVERIFY(!std::filesystem::exists(m_folder.path() / "missing"));
  }

  // A FIFO (or a link to one) is refused and left alone; a link to a file saves into the file.
  void saveAsFollowsLinksAndRefusesOtherFiles() {
    SetOutput("a\r\n");
    const std::filesystem::path fifo = m_folder.path() / "fifo.txt";
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, m_folder.path() / "to-fifo.txt");
    for (const char* name : {"fifo.txt", "to-fifo.txt"}) {
      m_desktop.messages.clear();
      m_desktop.nextSaveFile = QString::fromStdString((m_folder.path() / name).string());
      Press(names::kSaveAsButton);
      QCOMPARE(
          m_desktop.messages,
          QStringList{QStringLiteral("未能保存：%1\n%2 是命名管道（FIFO），不是普通文件")
                          .arg(m_desktop.nextSaveFile, QString::fromStdString(fifo.string()))});
      QCOMPARE(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    }
    const std::filesystem::path target = m_folder.path() / "target.txt";
    std::ofstream(target) << "old";
    std::filesystem::create_symlink(target, m_folder.path() / "link.txt");
    m_desktop.nextSaveFile = QString::fromStdString((m_folder.path() / "link.txt").string());
    Press(names::kSaveAsButton);
    QVERIFY(std::filesystem::is_symlink(m_folder.path() / "link.txt"));
    QCOMPARE(test::FileContent(target), std::string("a\r\n"));
  }
};

QTEST_MAIN(ResultToolsTest)
#include "ResultToolsTest.moc"
