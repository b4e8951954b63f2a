#include "ui/common/ClickableLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {
namespace {

// A clickable label as a screen reader sees it: one that takes the focus is a button named by
// its text, with a press action; a picture that does not is a graphic.
class ClickableLabelAccessible : public QAccessibleWidget {
 public:
  explicit ClickableLabelAccessible(ClickableLabel* label) : QAccessibleWidget(label) {}

  QAccessible::Role role() const override {
    if (focusable()) return QAccessible::Button;
    return label()->text().isEmpty() ? QAccessible::Graphic : QAccessible::StaticText;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return label()->text();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    if (!focusable()) return QAccessibleWidget::actionNames();
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (focusable() && action == pressAction()) return label()->Activate();
    QAccessibleWidget::doAction(action);
  }

 private:
  ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
  bool focusable() const { return widget()->focusPolicy() != Qt::NoFocus; }
};

// Qt asks with each class name of the object's, most derived first. Only the name is looked at
// until it is this class's: a widget under destruction is no longer one.
QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
  if (className != QLatin1String(ClickableLabel::staticMetaObject.className())) return nullptr;
  return new ClickableLabelAccessible(static_cast<ClickableLabel*>(object));
}

}  // namespace

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(MakeAccessible);
    return true;
  }();
  Q_UNUSED(installed);
  setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::Activate() {
  emit leftPressed();
  emit clicked();
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mousePressEvent(event);
  m_leftDown = true;
  emit leftPressed();
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLabel::mouseReleaseEvent(event);
  const bool wasDown = m_leftDown;
  m_leftDown = false;
  if (wasDown && rect().contains(event->position().toPoint())) emit clicked();
}

void ClickableLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    if (!event->isAutoRepeat()) Activate();
    return;
  }
  QLabel::keyPressEvent(event);
}

}  // namespace ui
