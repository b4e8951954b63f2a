#pragma once

// A browser profile in a temporary folder of its own, for the windows of one test program.
// Declare it before the windows that use it: it must outlive them.
//
// The profile, and with it the engine's threads, starts at the first use, never when the
// holder is built. A test object's members are built before Qt Test's run begins, and the run
// begins with a setenv; the engine's threads read the environment at any time, and glibc's
// setenv may free the array such a thread is reading.

#include <QWebEngineProfile>
#include <filesystem>
#include <optional>

#include "browser/BrowserProfile.h"
#include "support/TestText.h"
#include "web/Session.h"

namespace test {

class TestBrowserProfile {
 public:
  QWebEngineProfile& profile() { return browser().profile(); }
  browser::BrowserProfile& browser() {
    if (!m_browser) m_browser.emplace(m_folder.path(), m_session.share());
    return *m_browser;
  }
  // The session whose cookies the profile mirrors, for the windows that use the profile.
  web::Session& session() { return m_session; }
  const std::filesystem::path& folder() const { return m_folder.path(); }

 private:
  TempDir m_folder;
  web::Session m_session;
  std::optional<browser::BrowserProfile> m_browser;
};

}  // namespace test
