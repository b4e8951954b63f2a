#include "ui/common/ControlSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <limits>

#include "ui/common/ClickableLabel.h"
#include "ui/common/ControlNames.h"
#include "ui/common/NumberBox.h"
#include "ui/common/PageControl.h"
#include "ui/common/PushButton.h"
#include "ui/common/ToolbarPictures.h"

namespace ui {
namespace {

ToolbarPicture PictureOf(const QString& name) {
  static const QHash<QString, ToolbarPicture> pictures = {
      {QString::fromUtf8(names::kHelpPicture), ToolbarPicture::kHelp},
      {QString::fromUtf8(names::kSavePicture), ToolbarPicture::kSave},
      {QString::fromUtf8(names::kHomePicture), ToolbarPicture::kHome},
      {QString::fromUtf8(names::kContactPicture), ToolbarPicture::kContact},
      {QString::fromUtf8(names::kMoreSoftwarePicture), ToolbarPicture::kMoreSoftware},
      {QString::fromUtf8(names::kLogoPicture), ToolbarPicture::kLogo},
  };
  return pictures.value(name);
}

QPlainTextEdit* MultiLineBox(QWidget* parent, bool wrap) {
  auto* box = new QPlainTextEdit(parent);
  box->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  // An address or a result line never holds a tab, so Tab and Shift+Tab leave the box.
  box->setTabChangesFocus(true);
  return box;
}

QWidget* MakeControl(const ControlEntry& entry, QWidget* parent) {
  const QString caption = entry.caption ? QString::fromUtf8(entry.caption) : QString();
  switch (entry.kind) {
    case ControlKind::kStripBackground: {
      auto* strip = new QWidget(parent);
      strip->setAutoFillBackground(true);
      QPalette palette = strip->palette();
      palette.setColor(QPalette::Window, Qt::white);
      strip->setPalette(palette);
      return strip;
    }
    case ControlKind::kPictureButton: {
      auto* picture = new ClickableLabel(parent);
      picture->setPixmap(DrawToolbarPicture(PictureOf(QString::fromUtf8(entry.name))));
      picture->setAlignment(Qt::AlignCenter);
      return picture;
    }
    case ControlKind::kLinkCaption: {
      auto* link = new ClickableLabel(parent);
      link->setText(caption);
      link->setAlignment(Qt::AlignCenter);
      // The caption is the keyboard's way to the picture above it.
      link->setFocusPolicy(Qt::StrongFocus);
      link->setStyleSheet(
          QStringLiteral("QLabel { color: #1a5fb4; text-decoration: underline; }"
                         "QLabel:focus { border: 1px dotted #1a5fb4; }"));
      return link;
    }
    case ControlKind::kSeparator: {
      auto* line = new QFrame(parent);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      return line;
    }
    case ControlKind::kPageControl:
      return new PageControl(parent);
    case ControlKind::kPushButton:
      return new PushButton(caption, parent);
    case ControlKind::kLineEdit: {
      auto* box = new QLineEdit(caption, parent);
      box->setMaxLength(std::numeric_limits<int>::max());
      return box;
    }
    case ControlKind::kNumberBox: {
      auto* box = new NumberBox(parent);
      box->setText(caption);
      return box;
    }
    case ControlKind::kAddressList:
      return MultiLineBox(parent, true);
    case ControlKind::kOutputBox:
      return MultiLineBox(parent, false);
    case ControlKind::kLabel:
      return new QLabel(caption, parent);
    case ControlKind::kRadioButton: {
      // The radio buttons of one parent form one group: one Tab stop, the arrow keys move and
      // choose, and screen readers tell them as radio buttons.
      auto* radio = new QRadioButton(caption, parent);
      radio->setChecked(entry.checked);
      return radio;
    }
    case ControlKind::kCheckBox: {
      auto* box = new QCheckBox(caption, parent);
      box->setChecked(entry.checked);
      return box;
    }
    case ControlKind::kComboBox:
      return new QComboBox(parent);
    case ControlKind::kGroupBox:
      return new QGroupBox(caption, parent);
  }
  return nullptr;
}

// The design font "宋体" (SimSun) is not installed on Linux; Noto's CJK serif is its closest
// relative, with the sans face as a fall-back.
void MapDesignFont() {
  QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("Noto Serif CJK SC"),
                                                      QStringLiteral("Noto Sans CJK SC")});
}

}  // namespace

QFont DesignFont(int pixelSize) {
  MapDesignFont();
  QFont font(QStringLiteral("宋体"));
  font.setPixelSize(pixelSize);
  return font;
}

ControlSet::ControlSet(QWidget& root, std::span<const ControlEntry> table) {
  for (const ControlEntry& entry : table) {
    QWidget* parent = entry.parent ? Find(entry.parent) : &root;
    QWidget* control = MakeControl(entry, parent);
    control->setObjectName(QString::fromUtf8(entry.name));
    control->setGeometry(entry.geometry);
    control->setFont(DesignFont(entry.fontPixels));
    m_controls.insert(control->objectName(), control);
  }
}

void ControlSet::SetAccessibleNames(std::span<const AccessibleName> names) const {
  for (const AccessibleName& named : names) {
    QWidget* control = Find(named.control);
    const QString name = QString::fromUtf8(named.name);
    control->setAccessibleName(name);
    // On Linux Qt names a choice box by its value and leaves its name to the label it is the
    // buddy of; a box shown without one gets a label that only screen readers see.
    if (qobject_cast<QComboBox*>(control) != nullptr) {
      auto* label = new QLabel(name, control->parentWidget());
      label->setBuddy(control);
      label->hide();
    }
  }
}

}  // namespace ui
