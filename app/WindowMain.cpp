// tervane: the window program.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowOptions.h"
#include "browser/BrowserProfile.h"
#include "browser/EngineSetup.h"
#include "platform/AllocatorTuning.h"
#include "settings/CollectionSettings.h"
#include "settings/SettingsStore.h"
#include "ui/common/Desktop.h"
#include "ui/common/QtTranslations.h"
#include "web/Session.h"
#include "window/MainWindow.h"

namespace {

// The exit status for option errors, as the usage text states.
constexpr int kBadOptions = 2;

constexpr char kUsage[] = R"(Usage: tervane [options] [Qt options]
Opens the Tervane window.
  --service-host HOST[:PORT]   service host (default weibo.com)
  --settings FILE              settings file (default: tervane.ini beside the
                               program when it is not installed and its folder
                               is writable, else in $XDG_CONFIG_HOME/tervane/)
  --verbose                    also show the browser engine's own messages on
                               standard error (its start-up parameters, the
                               console messages of pages, Chromium's log)
  -h, --help                   show this help
  --version                    show the version
The browser page keeps its storage and the lasting cookies in
$XDG_DATA_HOME/tervane/ (~/.local/share/tervane/ without it), and each run is
recorded in a journal of its own in its runs/ folder; starting a run with the
addresses and choices of a last run that did not finish asks whether to go on.
Exit status: 0 once the window is closed, 1 when there is no display to open
it on (an X server or a Wayland compositor), 2 for bad options.
)";

// The exit status when no display can be reached, matching the usage text.
constexpr int kNoDisplay = 1;

// Returns the status it is given, so callers can print and return in one statement.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "tervane: %s\n", message.c_str());
  return status;
}

// The icon built into the program, in every size it comes in.
QIcon ApplicationIcon() {
  QIcon icon;
  const QDir folder(QStringLiteral(":/icons"));
  // Every file in the :/icons resource folder joins the one icon, so each size built in is
  // offered. An empty folder gives an empty icon.
  for (const QString& name : folder.entryList(QDir::Files)) {
    icon.addFile(folder.filePath(name));
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  // Everything that needs no window is settled before Qt starts: it would abort without a
  // display.
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  app::WindowOptions options;
  const std::optional<std::string> error = app::ParseWindowOptions(arguments, options);
  // Help and version are checked before the parse error. ParseWindowOptions stops at the first bad
  // argument, so "--help --bogus" prints help but "--bogus --help" reports the error.
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("tervane (Tervane) %s\n", TERVANE_VERSION);
    return 0;
  }
  if (error) return Fail(kBadOptions, *error + " (see tervane --help)");
  // The display is checked before QApplication exists, since Qt aborts without one.
  if (const std::optional<std::string> missing = app::MissingDisplay(arguments)) {
    return Fail(kNoDisplay, *missing);
  }
  platform::KeepFreedMemoryForReuse();
  // The engine is prepared, and quietened unless --verbose, before the application object is
  // constructed.
  browser::PrepareBrowserEngine();
  if (!options.verbose) browser::QuietenBrowserEngine();
  // The full argv is handed on so Qt reads its own options, which ParseWindowOptions passed over.
  QApplication application(argc, argv);
  // The desktop entry's name lets Wayland desktops find the window's entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("tervane"));
  QApplication::setWindowIcon(ApplicationIcon());
  // The translations object lives until main returns, so it covers the whole event loop.
  const ui::QtTranslations translations;

  settings::SettingsStore store;
  const std::filesystem::path programFolder =
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  // --settings wins; otherwise the path comes from SettingsFilePath, given the folder holding the
  // executable.
  store.SetFile(options.settingsFile.value_or(settings::SettingsFilePath(programFolder)));

  ui::QtDesktop desktop;
  // The window sets the session's proxy and the browser's from its settings.
  web::Session session;
  // The profile gets the session's shared part, and the same data folder also holds the runs
  // folder for journals.
  browser::BrowserProfile browserProfile(browser::DefaultDataFolder(), session.share());
  ui::MainWindow window(store, desktop, browserProfile.profile(), session,
                        QString::fromStdString(options.serviceHost));
  window.KeepJournalsIn(browser::DefaultDataFolder() / "runs");
  window.NoteCookieFile(browserProfile.cookies());
  window.ShowCentred();
  // The event loop runs until the window closes, and its result becomes the exit status.
  return QApplication::exec();
}
