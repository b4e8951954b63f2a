#pragma once

// What the window checks before a collection run: the login cookie's expiry, and, for a run
// that may read the current interface, who the cookies log in as.

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "collector/progress/RunInputs.h"
#include "collector/walk/PageSource.h"
#include "text/Text.h"
#include "web/SessionShare.h"

class QWidget;

namespace ui {

class Desktop;

class LoginGate {
 public:
  // Asks through `pages`, whose cookies `share` holds; messages go through `desktop`, and the
  // login page through `showServicePage`.
  LoginGate(Desktop& desktop, collector::PageSource& pages, web::SessionShare& share,
            text::Text serviceHost, std::function<void(const QString&)> showServicePage);

  // Remembers when the login cookie of the cookies file the store was loaded from expires, as
  // `content`, the file's text as loaded, holds it: a login that expired is gone from the store
  // once it is loaded.
  void NoteCookieFile(const std::filesystem::path& file, std::string_view content);

  // Before a run of `inputs` over `addressList`: tells of a login that has expired or expires
  // within a day, then, when the run may read the current interface, asks who is logged in.
  // False when nobody is: the user was told so and shown the login page, and no run starts.
  bool BeforeRun(QWidget* parent, const collector::RunInputs& inputs,
                 const text::Text& addressList);

 private:
  // The message about the login's expiry, empty when there is nothing to say.
  QString ExpiryMessage() const;

  Desktop& m_desktop;
  collector::PageSource& m_pages;
  web::SessionShare& m_share;
  text::Text m_serviceHost;
  std::function<void(const QString&)> m_showServicePage;
  QString m_cookieFileName;
  std::optional<std::int64_t> m_fileLoginExpiry;
};

}  // namespace ui
