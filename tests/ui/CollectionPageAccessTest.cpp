// The collection page without a mouse and through Qt's accessibility interface, as a screen
// reader reads it: each control's role and name, the order Tab visits them in, and the keys
// that work the boxes, buttons and choices.

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "RecordingDesktop.h"
#include "StandalonePage.h"
#include "support/NamedControl.h"
#include "support/TestText.h"
#include "ui/common/ControlNames.h"
#include "ui/common/NumberBox.h"

namespace {

namespace names = ui::names;

}  // namespace

class CollectionPageAccessTest : public QObject {
  Q_OBJECT

 private:
  struct Page {
    Page() : standalone(desktop) {
      standalone.page.show();
      QApplication::setActiveWindow(&standalone.page);
    }
    template <typename Control = QWidget>
    Control* Get(const char* name) {
      return test::NamedControl<Control>(standalone.page, name);
    }
    test::RecordingDesktop desktop;
    test::StandalonePage standalone;
  };

  static QAccessibleInterface* Accessible(QObject* control) {
    return QAccessible::queryAccessibleInterface(control);
  }
  // The name a screen reader tells: on Linux, a choice box's is its label's.
  static QString NameOf(QAccessibleInterface* control) {
    if (control->role() != QAccessible::ComboBox) return control->text(QAccessible::Name);
    const auto labels = control->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
  }

 private slots:
  void initTestCase() { QAccessible::setActive(true); }

  // From the chosen listing, Tab visits every control once, in the order they stand on the
  // screen, and comes back; each has the role and the name a screen reader tells.
  void tabVisitsEveryControlByRoleAndName() {
    Page page;
    QVERIFY(QTest::qWaitForWindowActive(&page.standalone.page));
    struct Row {
      const char* control;
      QAccessible::Role role;
      const char* name;
    };
    const Row rows[] = {
        {names::kCommentRadio, QAccessible::RadioButton, "评论区"},
        {names::kRepliesBox, QAccessible::CheckBox, "含回复"},
        {names::kDateOnlyBox, QAccessible::CheckBox, "时间只取日期部分"},
        {names::kPasteButton, QAccessible::Button, "粘贴"},
        {names::kAddressList, QAccessible::EditableText, "微博地址"},
        {names::kStartPage, QAccessible::SpinBox, "开始页"},
        {names::kEndPage, QAccessible::SpinBox, "结束页"},
        {names::kDelay1, QAccessible::SpinBox, "最小延时"},
        {names::kDelay2, QAccessible::SpinBox, "最大延时"},
        {names::kProxyChoice, QAccessible::ComboBox, "代理"},  // its address box is off
        {names::kStartButton, QAccessible::Button, "开始采集"},
        {names::kLineTemplate, QAccessible::EditableText, "采集格式"},
        {names::kOutput, QAccessible::EditableText, "输出结果"},
        {names::kDedupeButton, QAccessible::Button, "去除重复"},
        {names::kCopyButton, QAccessible::Button, "复制"},
        {names::kSaveAsButton, QAccessible::Button, "另存为"},
        {names::kInterfaceChoice, QAccessible::ComboBox, "接口"},
    };
    page.Get(names::kCommentRadio)->setFocus(Qt::TabFocusReason);
    for (const Row& row : rows) {
      QWidget* focused = QApplication::focusWidget();
      QVERIFY(focused != nullptr);
      QCOMPARE(focused->objectName(), QString::fromUtf8(row.control));
      QAccessibleInterface* accessible = Accessible(focused);
      QCOMPARE(accessible->role(), row.role);
      QCOMPARE(NameOf(accessible), QString::fromUtf8(row.name));
      QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), page.Get(names::kCommentRadio));
    // Backwards the same way, through the boxes too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), page.Get(names::kInterfaceChoice));
  }

  // A run's progress in a group's caption is the group's name (Qt tells screen readers its
  // every change) and stays out of its fields' names.
  void progressCaptionsAreToldAndStayOutOfTheFieldNames() {
    Page page;
    page.standalone.page.SetCollectGroupCaption(test::Gbk("采集操作 - 总 2 条微博，当前第 1 条"));
    page.standalone.page.SetOutputGroupCaption(test::Gbk("输出结果 - 第 1 页"));
    QTRY_COMPARE(Accessible(page.Get(names::kOutputGroup))->text(QAccessible::Name),
                 QStringLiteral("输出结果 - 第 1 页"));
    QCOMPARE(Accessible(page.Get(names::kCollectGroup))->text(QAccessible::Name),
             QStringLiteral("采集操作 - 总 2 条微博，当前第 1 条"));
    QCOMPARE(Accessible(page.Get(names::kStartPage))->text(QAccessible::Name),
             QStringLiteral("开始页"));
    QCOMPARE(Accessible(page.Get(names::kAddressList))->text(QAccessible::Name),
             QStringLiteral("微博地址"));
  }

  // Tab and Shift+Tab leave the address box and the output box and type nothing into them.
  void tabLeavesTheMultiLineBoxes() {
    Page page;
    QVERIFY(QTest::qWaitForWindowActive(&page.standalone.page));
    struct Case {
      const char* box;
      const char* next;
      const char* previous;
    };
    const Case cases[] = {{names::kAddressList, names::kStartPage, names::kPasteButton},
                          {names::kOutput, names::kDedupeButton, names::kLineTemplate}};
    for (const Case& c : cases) {
      auto* box = page.Get<QPlainTextEdit>(c.box);
      const QString before = box->toPlainText();
      box->setFocus(Qt::TabFocusReason);
      QTest::keyClick(box, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), page.Get(c.next));
      box->setFocus(Qt::TabFocusReason);
      QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), page.Get(c.previous));
      QCOMPARE(box->toPlainText(), before);
    }
  }

  // The arrow keys move among the listing choices and choose the one they reach.
  void arrowKeysChooseTheListing() {
    Page page;
    QVERIFY(QTest::qWaitForWindowActive(&page.standalone.page));
    auto* comment = page.Get<QRadioButton>(names::kCommentRadio);
    auto* repost = page.Get<QRadioButton>(names::kRepostRadio);
    auto* like = page.Get<QRadioButton>(names::kLikeRadio);
    comment->setFocus(Qt::TabFocusReason);
    QTest::keyClick(comment, Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), repost);
    QVERIFY(repost->isChecked() && !comment->isChecked() && !like->isChecked());
    QVERIFY(page.standalone.page.Inputs().type == collector::CollectType::Repost);
    QTest::keyClick(repost, Qt::Key_Down);  // Down and Up as Right and Left
    QCOMPARE(QApplication::focusWidget(), like);
    QVERIFY(like->isChecked() && !repost->isChecked());
    QVERIFY(page.standalone.page.Inputs().type == collector::CollectType::Like);
    QTest::keyClick(like, Qt::Key_Up);
    QTest::keyClick(repost, Qt::Key_Left);
    QVERIFY(comment->isChecked() && !repost->isChecked() && !like->isChecked());
    // Tab from the chosen one goes on past the others, to the replies' box beside them.
    QTest::keyClick(comment, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), page.Get(names::kRepliesBox));
  }

  // Enter presses the focused button: 复制 copies the output and says what it copied.
  void enterPressesTheFocusedButton() {
    Page page;
    QVERIFY(QTest::qWaitForWindowActive(&page.standalone.page));
    page.Get<QPlainTextEdit>(names::kOutput)->setPlainText(QStringLiteral("@甲,1\n@乙,2"));
    QGuiApplication::clipboard()->clear();
    auto* copy = page.Get<QPushButton>(names::kCopyButton);
    copy->setFocus(Qt::TabFocusReason);
    QTest::keyClick(copy, Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("@甲,1\n@乙,2"));
    QCOMPARE(Accessible(copy)->text(QAccessible::Description), QStringLiteral("已复制 2 行"));
    auto* dedupe = page.Get<QPushButton>(names::kDedupeButton);
    page.Get<QPlainTextEdit>(names::kOutput)->setPlainText(QStringLiteral("a\na"));
    dedupe->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dedupe, Qt::Key_Enter);
    QCOMPARE(page.Get<QPlainTextEdit>(names::kOutput)->toPlainText(), QStringLiteral("a"));
  }

  // The number boxes are spin boxes with their value; the spinner's buttons are named, and
  // stepping leaves "尾页" as it is.
  void numberBoxesAreSpinBoxesWithTheirValue() {
    Page page;
    auto* start = page.Get<ui::NumberBox>(names::kStartPage);
    start->setText(QStringLiteral("7"));
    QAccessibleInterface* accessible = Accessible(start);
    QCOMPARE(accessible->role(), QAccessible::SpinBox);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("7"));
    QAccessibleValueInterface* value = accessible->valueInterface();
    QVERIFY(value != nullptr);
    QCOMPARE(value->currentValue().toLongLong(), 7LL);
    QCOMPARE(value->maximumValue().toInt(), ui::NumberBox::kMaximum);
    value->setCurrentValue(12);
    QCOMPARE(start->text(), QStringLiteral("12"));
    QStringList buttons;
    for (const QToolButton* button : start->findChildren<QToolButton*>()) {
      buttons.append(Accessible(const_cast<QToolButton*>(button))->text(QAccessible::Name));
    }
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("减少"), QStringLiteral("增加")}));

    auto* end = page.Get<ui::NumberBox>(names::kEndPage);
    QCOMPARE(Accessible(end)->text(QAccessible::Value), QStringLiteral("尾页"));
    QTest::keyClick(end, Qt::Key_Up);
    QCOMPARE(end->text(), QStringLiteral("尾页"));
    QTest::keyClick(end, Qt::Key_Down);
    QCOMPARE(end->text(), QStringLiteral("尾页"));
    end->setText(QStringLiteral("3"));
    QTest::keyClick(end, Qt::Key_Up);
    QCOMPARE(end->text(), QStringLiteral("4"));
  }
};

QTEST_MAIN(CollectionPageAccessTest)
#include "CollectionPageAccessTest.moc"
