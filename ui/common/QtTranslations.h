#pragma once

// Qt's own texts (the buttons of message boxes, the file dialog) in the window's language.

#include <QLocale>
#include <QTranslator>
#include <memory>
#include <vector>

namespace ui {

// While it lives, the application shows Qt's standard texts in Chinese, the window's language
// (确定 rather than OK, 文件夹 rather than Folder), falling back to the system locale's and then to
// Qt's English for what the Chinese catalogue lacks, and Chinese is the default locale (the file
// dialog names types of file in it); the browser engine's own catalogue is loaded alike. Catalogues
// that are not installed (Debian's qt6-translations-l10n holds them) are passed over.
class QtTranslations {
 public:
  QtTranslations();
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

 private:
  std::vector<std::unique_ptr<QTranslator>> m_installed;
  QLocale m_previousDefault;
};

}  // namespace ui
