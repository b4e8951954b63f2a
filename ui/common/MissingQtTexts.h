#pragma once

// Qt's own texts that its Chinese catalogue lacks.

#include <QTranslator>

namespace ui {

// The file dialog's names of kinds of file ("Folder", "Drive"), which Qt 6 asks for under a
// context that its Chinese catalogue of Qt 6.4 does not have yet.
class MissingQtTexts final : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
};

}  // namespace ui
