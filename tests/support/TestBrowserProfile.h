#pragma once

// A browser profile in a temporary folder of its own, for the windows of one test program.
// Declare it before the windows that use it: it must outlive them. Make it once the test run
// is under way (in initTestCase or a test function), never as a member built with the test
// object: Qt Test sets an environment variable as the run starts, and the engine's threads,
// started with the first profile, read the environment at any time; glibc's setenv may then
// free the array another thread is reading.

#include <QWebEngineProfile>
#include <filesystem>

#include "browser/BrowserProfile.h"
#include "support/TestText.h"

namespace test {

class TestBrowserProfile {
 public:
  TestBrowserProfile() : m_browser(m_folder.path()) {}

  QWebEngineProfile& profile() { return m_browser.profile(); }
  browser::BrowserProfile& browser() { return m_browser; }
  const std::filesystem::path& folder() const { return m_folder.path(); }

 private:
  TempDir m_folder;
  browser::BrowserProfile m_browser;
};

}  // namespace test
