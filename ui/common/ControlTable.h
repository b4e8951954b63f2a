#pragma once

// Controls as data: what each one is, where it sits and what it shows at first. The window and
// each of its pages lay their controls out from a table of these.

#include <QRect>
#include <span>

namespace ui {

enum class ControlKind {
  kStripBackground,  // white, no picture
  kPictureButton,
  kLinkCaption,
  kSeparator,
  kPageControl,
  kPushButton,
  kLineEdit,
  kNumberBox,
  kAddressList,  // multi-line, vertical scroll bar
  kOutputBox,    // multi-line, both scroll bars
  kLabel,
  kRadioButton,
  kCheckBox,
  kComboBox,  // its items are set by the page that owns it
  kGroupBox,
};

// The design font "宋体" at its two sizes: most controls' text, and the smaller one of link
// captions and group boxes.
inline constexpr int kTextPixels = 15;
inline constexpr int kSmallPixels = 12;

struct ControlEntry {
  const char* name;
  ControlKind kind;
  const char* parent;   // nullptr for the table's own widget
  QRect geometry;       // relative to the parent
  const char* caption;  // UTF-8; nullptr for none or a content set elsewhere
  int fontPixels;
  bool checked;
};

// The name a screen reader gives the control `control`: the visible label beside it, which Qt
// would not find by itself (it would name the field after its group box).
struct AccessibleName {
  const char* control;
  const char* name;  // UTF-8
};

}  // namespace ui
