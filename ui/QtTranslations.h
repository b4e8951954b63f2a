#pragma once

// Qt's own texts (the buttons of message boxes and dialogs) in the window's language.

#include <QTranslator>
#include <memory>
#include <vector>

namespace ui {

// While it lives, the application shows Qt's standard texts in Chinese, the window's language
// (确定 rather than OK), falling back to the system locale's and then to Qt's English for what
// the Chinese catalogue lacks. Catalogues that are not installed are passed over.
class QtTranslations {
 public:
  QtTranslations();
  ~QtTranslations();
  QtTranslations(const QtTranslations&) = delete;
  QtTranslations& operator=(const QtTranslations&) = delete;

 private:
  std::vector<std::unique_ptr<QTranslator>> m_installed;
};

}  // namespace ui
