// The collection page: how it reads its boxes and choices, and collections started with its
// start button against the simulator: lines arrive in the output box while the page keeps
// handling events, and a second press stops the run.

#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <sstream>

#include <QCheckBox>
#include <QRadioButton>

#include "RecordingDesktop.h"
#include "SimulatedPage.h"
#include "StandalonePage.h"
#include "support/SimProcess.h"
#include "support/TestText.h"
#include "ui/common/ControlNames.h"
#include "ui/common/WidgetText.h"

namespace {

namespace names = ui::names;
using test::SmallSim;

}  // namespace

class CollectionPageTest : public QObject {
  Q_OBJECT

 private:
  using Setup = test::SimulatedPage;

 private slots:
  // Through either interface; the current one's page count comes from the items the service
  // put on a page (3 here), not from the count a request asks for.
  void startButtonCollectsEveryPageLive_data() {
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("expected");
    QTest::newRow("classic") << QStringLiteral("经典")
                             << QStringLiteral("expected-comment-date.txt");
    QTest::newRow("current") << QStringLiteral("新版")
                             << QStringLiteral("expected-current-comment-date.txt");
  }
  void startButtonCollectsEveryPageLive() {
    QFETCH(QString, interface);
    QFETCH(QString, expected);
    // Each page takes longer than the output group waits for the screen, so each shows.
    Setup setup(SmallSim({"--pages", "4", "--fault", "delay=60@listing"}));
    QVERIFY(setup.sim.running());
    setup.window.findChild<QComboBox*>(QString::fromUtf8(names::kInterfaceChoice))
        ->setCurrentText(interface);
    // While the run is under way, the window's events keep running: this timer sees the output
    // grow page by page and the captions tell the progress.
    QList<int> sizesSeen;
    QStringList captionsSeen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      const int size = static_cast<int>(setup.Output().size());
      if (sizesSeen.isEmpty() || sizesSeen.last() != size) sizesSeen.append(size);
      captionsSeen.append(
          setup.window.findChild<QGroupBox*>(QString::fromUtf8(names::kOutputGroup))->title());
    });
    watch.start(5);
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);  // returns when the run has ended
    watch.stop();

    const std::string lines = test::FileContent(setup.fixtures.path() / expected.toStdString());
    QCOMPARE(setup.Output(), lines);
    QCOMPARE(setup.desktop.messages,
             QStringList{QStringLiteral("采集完成！\n共 2 条微博，采集到 %1 行。")
                             .arg(std::count(lines.begin(), lines.end(), '\n'))});
    QCOMPARE(setup.StartButton()->text(), QStringLiteral("开始采集"));
    QVERIFY2(sizesSeen.size() >= 4, qPrintable(QString::number(sizesSeen.size())));
    QVERIFY(captionsSeen.contains(QStringLiteral("输出结果 - 总 4 页，当前第 3 页，实际已采 3")));
    // The view followed the lines to the end.
    const QScrollBar* scroll =
        setup.window.findChild<QPlainTextEdit*>(QString::fromUtf8(names::kOutput))
            ->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    QTRY_COMPARE(scroll->value(), scroll->maximum());
    const std::string unfired = setup.sim.UnfiredFaults();
    QVERIFY2(unfired.empty(), unfired.c_str());
  }

  void secondPressStopsAfterThePageUnderWork() {
    Setup setup(SmallSim({"--pages", "6", "--fault", "delay=150@listing"}));
    QVERIFY(setup.sim.running());
    QStringList startCaptions;
    QTimer press;
    press.setSingleShot(true);
    QObject::connect(&press, &QTimer::timeout, [&] {
      startCaptions.append(setup.StartButton()->text());
      setup.StartButton()->click();  // nested inside the run
      startCaptions.append(setup.StartButton()->text());
    });
    QTimer pressWhenLinesArrive;
    QObject::connect(&pressWhenLinesArrive, &QTimer::timeout, [&] {
      if (!setup.Output().empty() && !press.isActive() && startCaptions.isEmpty()) press.start(0);
    });
    pressWhenLinesArrive.start(5);
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    pressWhenLinesArrive.stop();

    QCOMPARE(startCaptions, (QStringList{QStringLiteral("停止采集"), QStringLiteral("停止中..")}));
    QCOMPARE(setup.StartButton()->text(), QStringLiteral("开始采集"));
    const text::Text output = setup.Output();
    const auto lines = std::count(output.begin(), output.end(), '\n');
    QCOMPARE(setup.desktop.messages,
             QStringList{QStringLiteral(
                             "采集已按你的要求停止。\n停在第 1 条微博（共 2 条），已采集 %1 行。")
                             .arg(lines)});
    const std::string expected = setup.Expected();
    QVERIFY(!output.empty());
    QVERIFY(output.size() < expected.size() / 2);  // the second post was never started
    QVERIFY(expected.starts_with(output));
    // Whole pages only: 3 lines each.
    QCOMPARE(lines % 3, 0);
    const std::string unfired = setup.sim.UnfiredFaults();
    QVERIFY2(unfired.empty(), unfired.c_str());
  }

  // With journals kept, a run stopped by the user is offered to go on with when the same
  // addresses and choices are started again, naming when it started, its posts and its lines:
  // 取消 starts nothing, 继续 puts its lines back and collects the rest, exactly what an
  // uninterrupted run collects; a finished run is not offered, and 重新开始 starts from the first
  // page.
  void anUnfinishedRunGoesOnWhenAsked() {
    Setup setup(SmallSim({"--pages", "4", "--fault", "delay=100@listing"}));
    QVERIFY(setup.sim.running());
    const test::TempDir journals;
    setup.window.KeepJournalsIn(journals.path());
    const auto stopWhenLinesArrive = [&] {
      auto* stop = new QTimer(&setup.window);
      QObject::connect(stop, &QTimer::timeout, [&setup, stop] {
        if (setup.Output().empty()) return;
        stop->stop();
        setup.StartButton()->click();  // nested inside the run: it stops after this page
        stop->deleteLater();
      });
      stop->start(5);
    };
    stopWhenLinesArrive();
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    const text::Text stoppedAt = setup.Output();
    QVERIFY(!stoppedAt.empty() && stoppedAt.size() < setup.Expected().size());
    QVERIFY(setup.desktop.questions.isEmpty());

    // 取消 starts nothing and keeps the earlier run to go on with.
    setup.desktop.nextContinue = ui::ContinueAnswer::kCancel;
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    QCOMPARE(setup.desktop.questions.size(), 1);
    QCOMPARE(setup.Output(), stoppedAt);
    QCOMPARE(setup.desktop.messages.size(), 1);  // the stop's message, and no end message

    setup.desktop.nextContinue = ui::ContinueAnswer::kContinue;
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    QCOMPARE(setup.desktop.questions.size(), 2);
    const QString started = setup.desktop.questions[1].section(QStringLiteral("开始于 "), 1, 1);
    QVERIFY2(QDateTime::fromString(started.left(16), QStringLiteral("yyyy-MM-dd HH:mm")).isValid(),
             qPrintable(setup.desktop.questions[1]));
    QCOMPARE(setup.desktop.questions[1],
             QStringLiteral("是否继续上次未完成的采集？\n开始于 %1，共 2 条微博，已采集 %2 行。")
                 .arg(started.left(16))
                 .arg(std::count(stoppedAt.begin(), stoppedAt.end(), '\n')));
    QCOMPARE(setup.Output(), setup.Expected());

    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);  // the last run finished
    QCOMPARE(setup.desktop.questions.size(), 2);
    QCOMPARE(setup.Output(), setup.Expected());

    stopWhenLinesArrive();
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    setup.desktop.nextContinue = ui::ContinueAnswer::kRestart;
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    QCOMPARE(setup.desktop.questions.size(), 3);
    QCOMPARE(setup.Output(), setup.Expected());
    const std::string unfired = setup.sim.UnfiredFaults();
    QVERIFY2(unfired.empty(), unfired.c_str());
  }

  void inputsAreLockedWhileARunGoes_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("run to its end") << false;
    QTest::newRow("stopped") << true;
  }
  // What decides the run cannot change under it; 停止 stays live; all comes back after the run,
  // whether it finished or was stopped.
  void inputsAreLockedWhileARunGoes() {
    QFETCH(bool, stop);
    Setup setup(SmallSim({"--pages", "3", "--fault", "delay=60@listing"}));
    QVERIFY(setup.sim.running());
    const std::vector<const char*> locked{
        names::kCommentRadio, names::kRepostRadio, names::kLikeRadio,    names::kRepliesBox,
        names::kDateOnlyBox,  names::kPasteButton, names::kStartPage,    names::kEndPage,
        names::kDelay1,       names::kDelay2,      names::kLineTemplate, names::kInterfaceChoice,
        names::kProxyChoice};
    const auto states = [&] {
      QStringList live;
      for (const char* name : locked) {
        if (setup.window.findChild<QWidget*>(QString::fromUtf8(name))->isEnabled())
          live.append(QString::fromUtf8(name));
      }
      if (!setup.window.findChild<QPlainTextEdit*>(QString::fromUtf8(names::kAddressList))
               ->isReadOnly())
        live.append(QString::fromUtf8(names::kAddressList));
      return live;
    };
    QStringList liveDuringRun{QStringLiteral("none seen")};
    bool startLive = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (setup.Output().empty()) return;
      watch.stop();
      liveDuringRun = states();
      startLive = setup.StartButton()->isEnabled();
      if (stop) setup.StartButton()->click();
    });
    watch.start(5);
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    QCOMPARE(liveDuringRun, QStringList());
    QVERIFY(startLive);
    QCOMPARE(states().size(), static_cast<qsizetype>(locked.size() + 1));
    QCOMPARE(setup.desktop.messages.size(), 1);
    QCOMPARE(setup.desktop.messages[0].startsWith(QStringLiteral("采集已按你的要求停止。")), stop);
  }

  // A journal folder that cannot be made: the user is told before the run, which collects
  // everything all the same.
  void aJournalThatCannotBeMadeIsToldAndTheRunGoesOn() {
    Setup setup(SmallSim({}));
    QVERIFY(setup.sim.running());
    const test::TempDir temp;
    const std::filesystem::path blocker = temp.path() / "not-a-folder";
    std::ofstream(blocker) << "x";
    setup.window.KeepJournalsIn(blocker / "runs");
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);
    QCOMPARE(setup.Output(), setup.Expected());
    QCOMPARE(setup.desktop.messages.size(), 2);
    QVERIFY2(setup.desktop.messages[0].startsWith(QStringLiteral("无法在 ")) &&
                 setup.desktop.messages[0].contains(QStringLiteral("中断后不能从中断处继续")),
             qPrintable(setup.desktop.messages[0]));
    QVERIFY(setup.desktop.messages[1].startsWith(QStringLiteral("采集完成！")));
  }

  // A page count at the 32-bit limit: the pages (empty past the third) run on until the stop
  // button, and the captions count as far as they went.
  void pageCountAtTheLimitRunsUntilStopped() {
    Setup setup(SmallSim({"--pages", "3", "--fault", "totalpage=2147483647@1"}));
    QVERIFY(setup.sim.running());
    const QRegularExpression progress(
        QStringLiteral("^输出结果 - 总 2147483647 页，当前第 (\\d+) 页"));
    const auto shownPage = [&] {
      const QRegularExpressionMatch match = progress.match(
          setup.window.findChild<QGroupBox*>(QString::fromUtf8(names::kOutputGroup))->title());
      return match.hasMatch() ? match.captured(1).toInt() : 0;
    };
    int stoppedAt = 0;
    QTimer stopFromPage40;
    QObject::connect(&stopFromPage40, &QTimer::timeout, [&] {
      if (shownPage() < 40) return;
      stoppedAt = shownPage();
      stopFromPage40.stop();
      setup.StartButton()->click();
    });
    stopFromPage40.start(1);
    QTest::mouseClick(setup.StartButton(), Qt::LeftButton);

    QVERIFY(stoppedAt >= 40);
    QCOMPARE(setup.desktop.messages,
             QStringList{QStringLiteral(
                 "采集已按你的要求停止。\n停在第 1 条微博（共 2 条），已采集 9 行。")});
    // The first post's three pages of three users, and the second post never started.
    const std::string expected = setup.Expected();
    std::size_t firstPost = 0;
    for (int line = 0; line < 9; ++line) {
      firstPost = expected.find("\r\n", firstPost) + 2;
    }
    QCOMPARE(setup.Output(), expected.substr(0, firstPost));
    const std::string unfired = setup.sim.UnfiredFaults();
    QVERIFY2(unfired.empty(), unfired.c_str());
  }

  // Emoji in nicknames and comments are drawn with a font that has them (the colour emoji font
  // that install-deps installs and the package recommends), not as empty boxes; a character no
  // font has shows how an empty box looks to this test.
  void emojiAreDrawnNotBoxes_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("thumbs up") << QStringLiteral("👍") << true;
    QTest::newRow("cat face") << QStringLiteral("小😺猫") << true;
    QTest::newRow("flag") << QStringLiteral("🇨🇳") << true;
    QTest::newRow("in no font") << QStringView(QChar::fromUcs4(0x10FFFD)).toString() << false;
  }
  void emojiAreDrawnNotBoxes() {
    QFETCH(QString, shown);
    QFETCH(bool, drawn);
    test::RecordingDesktop desktop;
    test::StandalonePage standalone(desktop);
    auto* output = standalone.page.findChild<QPlainTextEdit*>(QString::fromUtf8(names::kOutput));
    QTextLayout layout(shown, output->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool everyGlyph = true;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      for (const quint32 glyph : run.glyphIndexes()) {
        if (glyph == 0) everyGlyph = false;  // the font's "no such character" box
      }
    }
    QVERIFY(!layout.glyphRuns().isEmpty());
    QCOMPARE(everyGlyph, drawn);
  }

  // The page shows the run's default inputs and reads them back unchanged.
  void showsAndReadsTheDefaultInputs() {
    test::RecordingDesktop desktop;
    test::StandalonePage standalone(desktop);
    const collector::RunInputs shown = standalone.page.Inputs();
    const collector::RunInputs defaults;
    QVERIFY(shown.type == defaults.type);
    QVERIFY(shown.ItemShapeToRead(shown.type) == defaults.ItemShapeToRead(defaults.type));
    QVERIFY(shown.lineTemplate == defaults.lineTemplate);
    QCOMPARE(shown.startPage, defaults.startPage);
    QCOMPARE(shown.endPage, defaults.endPage);
    QCOMPARE(shown.delay1Ms, defaults.delay1Ms);
    QCOMPARE(shown.delay2Ms, defaults.delay2Ms);
    QCOMPARE(shown.dateOnly, defaults.dateOnly);
    QCOMPARE(Box(standalone.page, names::kEndPage)->text(), QStringLiteral("尾页"));
  }

  // The boxes take any text; a run reads the number it starts with, full-width digits too, and
  // 0 (to the last page, no delay) for a text without one.
  void boxesAreReadAsTheNumbersTheyStartWith_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<long long>("read");
    QTest::newRow("plain") << QStringLiteral("12") << 12LL;
    QTest::newRow("last page") << QStringLiteral("尾页") << 0LL;
    QTest::newRow("empty") << QString() << 0LL;
    QTest::newRow("full-width digits") << QStringLiteral("３５") << 35LL;
    QTest::newRow("trailing text") << QStringLiteral("7页") << 7LL;
    QTest::newRow("negative") << QStringLiteral("-4") << -4LL;
  }
  void boxesAreReadAsTheNumbersTheyStartWith() {
    QFETCH(QString, shown);
    QFETCH(long long, read);
    test::RecordingDesktop desktop;
    test::StandalonePage standalone(desktop);
    for (const char* name : {names::kStartPage, names::kEndPage, names::kDelay1, names::kDelay2}) {
      Box(standalone.page, name)->setText(shown);
    }
    const collector::RunInputs inputs = standalone.page.Inputs();
    QCOMPARE(inputs.startPage, read);
    QCOMPARE(inputs.endPage, read);
    QCOMPARE(inputs.delay1Ms, read);
    QCOMPARE(inputs.delay2Ms, read);
  }

  // The listing comes from the choices, the way the settings file may leave them too: with no
  // choice, comments; with reposts and likes both chosen, the repost listing read as like items.
  void choicesGiveTheListingAndHowItIsRead() {
    test::RecordingDesktop desktop;
    test::StandalonePage standalone(desktop);
    using collector::CollectType;
    using collector::ItemShape;
    struct Case {
      bool comment, repost, like;
      CollectType type;
      ItemShape shape;
    };
    const Case cases[] = {
        {true, false, false, CollectType::Comment, ItemShape::kUserLink},
        {false, true, false, CollectType::Repost, ItemShape::kUserLink},
        {false, false, true, CollectType::Like, ItemShape::kLiker},
        {false, false, false, CollectType::Comment, ItemShape::kUserLink},
        {false, true, true, CollectType::Repost, ItemShape::kLiker},
        {true, false, true, CollectType::Like, ItemShape::kLiker},
    };
    // Two choices or none come from a settings file, which sets each choice on its own.
    for (const char* name : {names::kCommentRadio, names::kRepostRadio, names::kLikeRadio}) {
      standalone.page.findChild<QRadioButton*>(QString::fromUtf8(name))->setAutoExclusive(false);
    }
    for (const Case& c : cases) {
      standalone.page.findChild<QRadioButton*>(QString::fromUtf8(names::kCommentRadio))
          ->setChecked(c.comment);
      standalone.page.findChild<QRadioButton*>(QString::fromUtf8(names::kRepostRadio))
          ->setChecked(c.repost);
      standalone.page.findChild<QRadioButton*>(QString::fromUtf8(names::kLikeRadio))
          ->setChecked(c.like);
      const collector::RunInputs inputs = standalone.page.Inputs();
      QVERIFY(inputs.type == c.type);
      QVERIFY(inputs.ItemShapeToRead(inputs.type) == c.shape);
    }
    standalone.page.findChild<QCheckBox*>(QString::fromUtf8(names::kDateOnlyBox))
        ->setChecked(false);
    QVERIFY(!standalone.page.Inputs().dateOnly);
  }

  // 含回复 is a box of its own under 评论区: it asks for replies without changing the listing,
  // and choosing a listing leaves it as it is. The post's listings stand in the table's order in
  // one line inside their group, none over another, and the replies' box under the comments'
  // choice, above the address row; each caption shows whole.
  void repliesBoxStandsBesideTheListingChoices() {
    test::RecordingDesktop desktop;
    test::StandalonePage standalone(desktop);
    auto* replies = standalone.page.findChild<QCheckBox*>(QString::fromUtf8(names::kRepliesBox));
    auto* repost = standalone.page.findChild<QRadioButton*>(QString::fromUtf8(names::kRepostRadio));
    QVERIFY(replies != nullptr && repost != nullptr);
    QVERIFY(!standalone.page.Inputs().replies);
    replies->setChecked(true);
    QVERIFY(standalone.page.Inputs().replies);
    QVERIFY(standalone.page.Inputs().type == collector::CollectType::Comment);
    QTest::mouseClick(repost, Qt::LeftButton);
    QVERIFY(replies->isChecked());
    QVERIFY(standalone.page.Inputs().type == collector::CollectType::Repost);

    const auto* group =
        standalone.page.findChild<QGroupBox*>(QString::fromUtf8(names::kCollectGroup));
    int right = 0;
    const QWidget* addressLabel = nullptr;
    for (QWidget* child : group->findChildren<QWidget*>()) {
      if (child->objectName() == QString::fromUtf8(names::kAddressLabel)) addressLabel = child;
    }
    QVERIFY(addressLabel != nullptr);
    for (const collector::ListingKind& kind : collector::kListingKinds) {
      const auto* choice =
          standalone.page.findChild<QAbstractButton*>(QString::fromUtf8(kind.windowChoice));
      QVERIFY(choice != nullptr);
      QCOMPARE(choice->parentWidget(), group);
      QCOMPARE(choice->text(), QString::fromUtf8(kind.windowCaption));
      QStyleOptionButton option;
      option.initFrom(choice);
      option.text = choice->text();
      const QRect contents = choice->style()->subElementRect(
          kind.IsPostListing() ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
          &option, choice);
      QVERIFY2(contents.width() >= choice->fontMetrics().horizontalAdvance(choice->text()),
               kind.windowCaption);
      if (kind.IsPostListing()) {
        QVERIFY2(choice->x() >= right, kind.windowCaption);
        right = choice->x() + choice->width();
        continue;
      }
      const auto* under = standalone.page.findChild<QAbstractButton*>(
          QString::fromUtf8(collector::KindOf(*kind.readUnder).windowChoice));
      QCOMPARE(choice->x(), under->x());
      QVERIFY(choice->y() >= under->y() + under->height());
      QVERIFY(choice->y() + choice->height() <= addressLabel->y());
    }
    QVERIFY(right <= group->width());
  }

 private:
  static QLineEdit* Box(ui::CollectionPage& page, const char* name) {
    return page.findChild<QLineEdit*>(QString::fromUtf8(name));
  }
};

QTEST_MAIN(CollectionPageTest)
#include "CollectionPageTest.moc"
