#include "browser/EngineSetup.h"

#include <unistd.h>

#include <QLoggingCategory>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

namespace browser {
namespace {

// Adds `flag` to the engine's command line unless it already holds one of `present`.
void AddChromiumFlag(std::string_view flag, std::initializer_list<std::string_view> present) {
  const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
  std::string flags = current ? current : "";
  for (const std::string_view given : present) {
    if (flags.find(given) != std::string::npos) return;
  }
  if (!flags.empty()) flags += ' ';
  flags += flag;
  ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

}  // namespace

void PrepareBrowserEngine() {
  // On Linux the engine hands its pages to screen readers only when asked to.
  ::setenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1", 0);
  // Its error pages and context menu speak the window's language, whatever the system locale.
  AddChromiumFlag("--lang=zh-CN", {"--lang"});
  if (::geteuid() != 0) return;
  ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  AddChromiumFlag("--disable-gpu", {"--disable-gpu"});
}

void QuietenBrowserEngine() {
  // The note on the sandbox comes in the default category, which nothing of ours uses.
  QLoggingCategory::setFilterRules(
      QStringLiteral("qt.webenginecontext.info=false\ndefault.info=false\njs=false"));
  AddChromiumFlag("--log-level=3", {"--log-level", "--enable-logging"});
}

}  // namespace browser
