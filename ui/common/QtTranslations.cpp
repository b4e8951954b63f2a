/*
 * Installs the qtbase and qtwebengine catalogues for the system locale and then for Chinese, with
 * MissingQtTexts installed last so it is asked first. The destructor removes every translator it
 * installed and restores the default locale that held when the object was made.
 */
#include "ui/common/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "ui/common/MissingQtTexts.h"

namespace ui {

QtTranslations::QtTranslations() {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  // The translator installed last is asked first.
  for (const QLocale& locale : {QLocale::system(), chinese}) {
    for (const QString& catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
      auto translator = std::make_unique<QTranslator>();
      // A catalogue that fails to load or install is dropped together with its translator. Only
      // installed translators are kept, so the destructor removes just those.
      if (translator->load(locale, catalogue, QStringLiteral("_"), folder) &&
          QCoreApplication::installTranslator(translator.get())) {
        m_installed.push_back(std::move(translator));
      }
    }
  }
  auto missing = std::make_unique<MissingQtTexts>();
  // Installed after every catalogue, so its few texts take precedence over theirs.
  if (QCoreApplication::installTranslator(missing.get())) m_installed.push_back(std::move(missing));
  QLocale::setDefault(chinese);
}

QtTranslations::~QtTranslations() {
  QLocale::setDefault(m_previousDefault);
  for (const auto& translator : m_installed) {
    QCoreApplication::removeTranslator(translator.get());
  }
}

}  // namespace ui
