#pragma once

// Controls made from a layout table and found by their design names.

#include <QFont>
#include <QHash>
#include <QString>
#include <QWidget>
#include <span>

#include "ui/common/ControlTable.h"

namespace ui {

// The design font "宋体" at `pixelSize`, mapped to what Linux has.
QFont DesignFont(int pixelSize);

class ControlSet {
 public:
  // Makes every control of `table` inside `root` (parents come before their children), with its
  // design geometry, font, caption and state.
  ControlSet(QWidget& root, std::span<const ControlEntry> table);

  // Gives each control of `names` its accessible name.
  void SetAccessibleNames(std::span<const AccessibleName> names) const;

  QWidget* Find(const char* name) const { return m_controls.value(QString::fromUtf8(name)); }
  // The control named `name` as a `Control`. A name the table lacks, or a control of another
  // class, is a fault of the program that stops it at once.
  template <typename Control>
  Control* Get(const char* name) const {
    auto* control = dynamic_cast<Control*>(Find(name));
    if (control == nullptr) qFatal("no control %s of the class asked for", name);
    return control;
  }

 private:
  QHash<QString, QWidget*> m_controls;
};

}  // namespace ui
