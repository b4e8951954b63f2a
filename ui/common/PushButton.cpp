/*
 * Gives a push button a rightPressed signal, sent on a right mouse press or on a keyboard request
 * for its context menu, and makes Return and Enter click it.
 */
#include "ui/common/PushButton.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

void PushButton::mousePressEvent(QMouseEvent* event) {
  // The press still goes on to QPushButton, so its usual handling runs as well.
  if (event->button() == Qt::RightButton) emit rightPressed();
  QPushButton::mousePressEvent(event);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
  // Only the first press of a held key clicks; its repeats are not turned into clicks.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void PushButton::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Keyboard) {
    emit rightPressed();
    return;
  }
  QPushButton::contextMenuEvent(event);
}

}  // namespace ui
