/*
 * Loads Qt's own qtbase translations for the system locale and for Chinese (China) from Qt's
 * translation folder. Each translator stays installed for the object's lifetime and is removed on
 * destruction.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace ui {

QtTranslations::QtTranslations() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The translator installed last is asked first.
  for (const QLocale& locale : {QLocale::system(), QLocale(QLocale::Chinese, QLocale::China)}) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator.get())) {
      // Only translators that both loaded and installed are kept, so the destructor removes just
      // those.
      m_installed.push_back(std::move(translator));
    }
  }
}

QtTranslations::~QtTranslations() {
  for (const auto& translator : m_installed) {
    QCoreApplication::removeTranslator(translator.get());
  }
}

}  // namespace ui
