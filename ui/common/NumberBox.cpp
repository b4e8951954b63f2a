/*
 * Makes the number box: a line edit with two auto-repeating arrow buttons placed over its right
 * margin, and an accessibility interface that presents it to screen readers as a spin box. Button
 * clicks, the Up and Down keys and a screen reader's value change all end in setText. StepBy reads
 * Number, adds the step and clamps the result to kMinimum..kMaximum. The accessibility factory is
 * installed by the first box made.
 */
#include "ui/common/NumberBox.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QToolButton>
#include <algorithm>
#include <limits>

#include "text/Conversions.h"
#include "ui/common/WidgetText.h"

namespace ui {
namespace {

// The width of the spinner column. The constructor's right text margin and the button placement in
// resizeEvent both use it, so the text does not run under the buttons.
constexpr int kSpinnerWidth = 14;

// The box as a screen reader sees it: a spin box whose value is the number it reads, told as
// the text it shows.
class NumberBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit NumberBoxAccessible(NumberBox* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return box()->text();
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return box()->Number(); }
  void setCurrentValue(const QVariant& value) override {
    // The value is written as plain digits and is not clamped here. A value out of range stays in
    // the box until the next step clamps it.
    box()->setText(QString::number(value.toLongLong()));
  }
  QVariant maximumValue() const override { return NumberBox::kMaximum; }
  QVariant minimumValue() const override { return NumberBox::kMinimum; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  NumberBox* box() const { return static_cast<NumberBox*>(widget()); }
};

// Qt asks with each class name of the object's, most derived first. Only the name is looked at
// until it is this class's: a widget under destruction is no longer one.
QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(NumberBox::staticMetaObject.className())) return nullptr;
  return new NumberBoxAccessible(static_cast<NumberBox*>(object));
}

QToolButton* SpinnerButton(QWidget* parent, Qt::ArrowType arrow, const QString& name) {
  auto* button = new QToolButton(parent);
  button->setAccessibleName(name);
  button->setArrowType(arrow);
  // Holding a button down keeps emitting clicked, so the number keeps stepping.
  button->setAutoRepeat(true);
  // With no focus of their own, the buttons leave the focus in the text while they are used.
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::ArrowCursor);
  return button;
}

}  // namespace

NumberBox::NumberBox(QWidget* parent)
    : QLineEdit(parent),
      m_up(SpinnerButton(this, Qt::UpArrow, QStringLiteral("增加"))),
      m_down(SpinnerButton(this, Qt::DownArrow, QStringLiteral("减少"))) {
  // A function-local static runs this lambda once per process, so boxes made later do not install
  // the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(MakeAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  setAlignment(Qt::AlignCenter);
  // Removes QLineEdit's default length limit, so long texts are not cut short.
  setMaxLength(std::numeric_limits<int>::max());
  setTextMargins(0, 0, kSpinnerWidth, 0);
  connect(m_up, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(m_down, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

long long NumberBox::Number() const {
  return text::ToInteger(LocalFromQString(text()));
}

void NumberBox::StepBy(int steps) {
  // The end word is left untouched; any other text steps from its Number. Out-of-range results are
  // clamped: 0 stepped by -1 stays 0, and 10000 stepped by +1 stays 10000.
  if (!m_wordForEnd.isEmpty() && text() == m_wordForEnd) return;
  const long long stepped = std::clamp<long long>(Number() + steps, kMinimum, kMaximum);
  setText(QString::number(stepped));
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
  // Up and Down are handled here before QLineEdit sees them, so they step the number instead of
  // moving the cursor. All other keys edit the text as usual.
  if (event->key() == Qt::Key_Up) return StepBy(1);
  if (event->key() == Qt::Key_Down) return StepBy(-1);
  QLineEdit::keyPressEvent(event);
}

void NumberBox::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  // For example, a height of 21 gives half = 10. The up button is 9 pixels high from y 1, and the
  // down button is 10 pixels high from y 10. That leaves one free pixel at the top, at the bottom
  // and at the right.
  const int half = height() / 2;
  m_up->setGeometry(width() - kSpinnerWidth - 1, 1, kSpinnerWidth, half - 1);
  m_down->setGeometry(width() - kSpinnerWidth - 1, half, kSpinnerWidth, height() - half - 1);
}

}  // namespace ui
