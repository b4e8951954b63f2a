#pragma once

// Local text (GBK) to and from what a widget shows, through the local code page both ways (with
// GB18030's four-byte sequences for what GBK cannot hold), so what is collected is what is
// shown, copied and saved.

#include <QString>

#include "text/Text.h"

namespace ui {

text::Text LocalFromQString(const QString& shown);
QString QStringFromLocal(text::TextView local);

// A multi-line box's content as local text, every line break a CR LF.
text::Text LocalLines(const QString& plainText);
// Local text for a multi-line box: CR LF and lone CR become the box's line breaks.
QString PlainLines(text::TextView local);
QString PlainLines(QString shown);

}  // namespace ui
