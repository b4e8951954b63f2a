#pragma once

// The named controls of a window or a page under test.

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace test {

// The child of `parent` named `name`. Without one the test program stops, naming the control:
// every step after it would fail for that reason alone.
template <typename Control = QWidget>
Control* NamedControl(const QObject& parent, const char* name) {
  auto* control = parent.findChild<Control*>(QString::fromUtf8(name));
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

}  // namespace test
