#pragma once

// A collection page on its own, as a window of its own: its runs fetch in a web session of
// their own, and no browser engine is involved.

#include <QString>
#include <optional>

#include "collector/walk/SessionPageSource.h"
#include "ui/collection/CollectionPage.h"
#include "ui/common/QtEventPump.h"
#include "ui/common/WidgetText.h"
#include "web/Session.h"

namespace test {

struct StandalonePage {
  // Each page fetch has `pageTimeLimitSeconds`, 60 s when absent.
  explicit StandalonePage(ui::Desktop& desktop,
                          const QString& serviceHost = QStringLiteral("weibo.com"),
                          std::optional<double> pageTimeLimitSeconds = std::nullopt)
      : pages(session, pump, pageTimeLimitSeconds),
        page(desktop, pump, pages, {.serviceHost = ui::LocalFromQString(serviceHost)},
             serviceHost) {}

  ui::QtEventPump pump;
  web::Session session;
  collector::SessionPageSource pages;
  ui::CollectionPage page;
};

}  // namespace test
