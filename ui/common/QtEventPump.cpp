/*
 * Runs the event pump on Qt's event loop. WaitForEvents blocks in processEvents until some event
 * arrives, a one-shot timer fires at the deadline, or Wake calls the dispatcher's wakeUp. Wake
 * also sets an atomic flag.
 */
#include "ui/common/QtEventPump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>

namespace ui {

void QtEventPump::ProcessPendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtEventPump::WaitForEvents(platform::SteadyTime deadline) {
  // A Wake sent since the last wait makes this wait return at once.
  if (m_wakePending.exchange(false)) return;
  // Rounded up, so 0.4 ms left becomes a 1 ms wait rather than an immediate return.
  const auto remaining =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (remaining.count() <= 0) return;
  // The timer's event ends the wait at the deadline; a Wake ends it through the dispatcher.
  QTimer deadlineTimer;
  deadlineTimer.setSingleShot(true);
  deadlineTimer.setTimerType(Qt::PreciseTimer);
  deadlineTimer.start(remaining);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Clears the flag, because a Wake during this wait has already ended it.
  m_wakePending = false;
}

void QtEventPump::Wake() {
  m_wakePending = true;
  if (QAbstractEventDispatcher* dispatcher =
          QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread())) {
    dispatcher->wakeUp();
  }
}

}  // namespace ui
